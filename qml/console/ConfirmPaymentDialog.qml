pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// Where a reviewer declares that the money behind one proof of payment has
// really arrived in the venue's own account, and only then approves it: the
// amount, what it pays for, both references, the customer and the payer,
// what confirming does, on whose account it is recorded, an internal note
// and the acknowledgement that enables the approval. While the proof has not
// been opened in this run it warns, and "View it first" closes the dialog
// and opens the proof on its card (viewProof). It closes when the approval
// of its own proof succeeds; every opening starts with no note and no tick.
RowActionDialog {
    id: dialog

    readonly property bool pack: item !== null && item !== undefined && item._isPack === true
    readonly property var proof: {
        const p = itemId !== "" ? Payments.proofs[itemId] : undefined
        return p === undefined || p === null ? ({}) : p
    }
    // Seen once its image showed or its file went to the browser (the card's
    // viewer says so), not when a link merely arrived.
    readonly property bool proofSeen: proof.seen === true
    readonly property bool purged: item !== null && item !== undefined && item.proof_purged === true
    readonly property string subject: pack ? "package" : "booking"
    readonly property string email: Values.field(dialog.item, "customer_email")

    signal viewProof(var item)


    controller: Payments
    maxWidth: 600
    iconName: "shield-check"
    title: "Confirm you received this payment"
    subtitle: "Please check the details below against your own account before you confirm."
    subtitleWraps: true

    onAboutToShow: {
        note.text = ""
        tick.checked = false
    }

    Connections {
        target: Payments
        function onApproved(submissionId) { dialog.succeeded(submissionId) }
    }

    // ---- the amount, and what to look at first ----------------------------
    Rectangle {
        objectName: "amountBox"
        Layout.fillWidth: true
        implicitHeight: amountColumn.implicitHeight + 32
        radius: Theme.radius
        color: Theme.panel2

        ColumnLayout {
            id: amountColumn
            x: Theme.space2xl
            y: Theme.space2xl
            width: parent.width - 32
            spacing: Theme.space

            SectionTitle { text: "You are confirming you received" }
            Text {
                objectName: "amount"
                Layout.fillWidth: true
                text: Values.field(dialog.item, "_amount")
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontHero
                font.bold: true
                wrapMode: Text.Wrap
            }
            Notice {
                objectName: "mismatch"
                Layout.fillWidth: true
                tone: "warning"
                text: dialog.item !== null && dialog.item !== undefined && dialog.item.amount_mismatch === true
                      ? "This is not what the " + dialog.subject + " costs (" + Values.field(dialog.item, "_owed")
                        + "). Confirming accepts the amount above as settled in full."
                      : ""
            }
            Rectangle {
                objectName: "unopenedWarning"
                visible: !dialog.proofSeen && !dialog.purged
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 20
                radius: Theme.radius
                color: Theme.cautionFill
                border.width: 1
                border.color: Theme.cautionLine
                RowLayout {
                    id: warningRow
                    x: Theme.spaceMd
                    y: Theme.spaceMd
                    width: parent.width - 20
                    spacing: Theme.space
                    VelmIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "triangle-alert"
                        size: Theme.iconSm
                        color: Theme.warning
                    }
                    Text {
                        objectName: "unopenedText"
                        Layout.fillWidth: true
                        text: "You haven't opened the proof for this " + dialog.subject + "."
                        textFormat: Text.PlainText
                        color: Theme.warning
                        font.pixelSize: Theme.fontSm
                        wrapMode: Text.Wrap
                    }
                    LinkText {
                        objectName: "viewFirst"
                        Layout.alignment: Qt.AlignTop
                        text: "View it first"
                        keyboard: true
                        color: Theme.warning
                        font.underline: true
                        onActivated: {
                            const it = dialog.item
                            dialog.close()
                            dialog.viewProof(it)
                        }
                    }
                }
            }
        }
    }

    // ---- what is being confirmed -------------------------------------------
    ColumnLayout {
        objectName: "details"
        Layout.fillWidth: true
        spacing: Theme.space
        DefRow { objectName: "listing"; Layout.fillWidth: true; label: "Listing"; value: Values.field(dialog.item, "entity_name") }
        DefRow {
            objectName: "subjectLine"
            Layout.fillWidth: true
            label: dialog.pack ? "Package" : "Booking"
            value: dialog.pack ? Values.field(dialog.item, "_packLine") : Values.field(dialog.item, "_bookingLine")
        }
        DefRow { objectName: "ourReference"; Layout.fillWidth: true; label: "Reference"; value: Values.field(dialog.item, "_refLower"); mono: true }
        DefRow {
            objectName: "customer"
            Layout.fillWidth: true
            label: "Customer"
            value: Values.isolate(Values.field(dialog.item, "customer_name"))
                   + (dialog.email !== "" ? " · " + Values.isolate(dialog.email) : "")
        }
        DefRow { objectName: "paidInto"; Layout.fillWidth: true; label: "Paid into"; value: Values.field(dialog.item, "method_label") }
        DefRow { objectName: "theirReference"; Layout.fillWidth: true; label: "Their reference"; value: Values.field(dialog.item, "reference_no"); mono: true }
        DefRow {
            objectName: "sentOn"
            Layout.fillWidth: true
            label: "Sent on"
            value: Values.field(dialog.item, "paid_on")
                   + (Values.field(dialog.item, "payer_name") !== "" ? " by " + Values.isolate(Values.field(dialog.item, "payer_name")) : "")
        }
    }

    // ---- what confirming does ----------------------------------------------
    Rectangle {
        objectName: "consequences"
        Layout.fillWidth: true
        implicitHeight: consequenceColumn.implicitHeight + 28
        radius: Theme.radius
        color: Theme.brandSoft
        border.width: 1
        border.color: Theme.brandLine

        ColumnLayout {
            id: consequenceColumn
            x: Theme.spaceXl
            y: Theme.spaceXl
            width: parent.width - 28
            spacing: Theme.spaceMd

            SectionTitle { text: "What confirming does" }
            Bullet {
                objectName: "emailBullet"
                icon: "mail"
                // Without an email on record nobody can be emailed: the line
                // says so rather than promise a receipt to no one.
                text: dialog.email === ""
                      ? (dialog.pack
                         ? "There is no email address on record, so nobody is emailed; the sessions are ready to book all the same."
                         : "There is no email address on record, so no receipt is emailed; the booking is confirmed all the same.")
                      : (dialog.pack
                         ? "We email <b>" + Values.inSentence(dialog.email) + "</b> to say their sessions are ready to book."
                         : "We email <b>" + Values.inSentence(dialog.email) + "</b> a receipt saying you have received their payment and their booking is confirmed.")
            }
            Bullet {
                objectName: "effectBullet"
                icon: dialog.pack ? "boxes" : "badge-check"
                text: dialog.pack
                      ? "<b>" + Values.inSentence(Values.field(dialog.item, "_sessionsLine")) + "</b> go onto their account, to book whenever they like — with no further payment at the desk."
                      : "The reservation becomes <b>Confirmed</b> and the slot is committed to this customer — you are agreeing to honour it."
            }
            Bullet {
                objectName: "finalBullet"
                icon: "triangle-alert"
                text: "This can't be undone here, and Velmora can't reverse the money — it went straight to your account, so any refund or change is between you and the customer."
            }
        }
    }

    // ---- on whose account ------------------------------------------------------
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space
        VelmIcon {
            Layout.alignment: Qt.AlignTop
            name: "fingerprint"
            size: Theme.icon
            color: Theme.dim
        }
        Text {
            objectName: "recorded"
            Layout.fillWidth: true
            textFormat: Text.StyledText
            color: Theme.muted
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
            text: "This confirmation is recorded against <b>"
                  + (Auth.fullName !== "" ? Values.inSentence(Auth.fullName) : "your account") + "</b>"
                  + (Auth.role !== "" ? " (" + Values.inSentence(Auth.role.replace("_", " ")) + ")" : "")
                  + " with the date and time, your IP address and your device. The venue owner can see it on the reservation."
        }
    }

    VelmTextArea {
        id: note
        objectName: "note"
        Layout.fillWidth: true
        label: "Internal note"
        hint: "(optional)"
        placeholder: "e.g. Matched to the 14:05 GCash transfer in the front-desk account."
        helper: "Kept with this record for your team. It is not emailed to the customer."
        maxBytes: 1000
        rows: 2
    }

    CheckRow {
        id: tick
        objectName: "tick"
        Layout.fillWidth: true
        text: "I have checked our <b>" + Values.inSentence(Values.field(dialog.item, "method_label")) + "</b> account and <b>"
              + Values.inSentence(Values.field(dialog.item, "_amount"))
              + "</b> has actually arrived. I have reviewed the details above and they are correct."
    }

    buttons: [
        VelmButton {
            objectName: "confirmButton"
            text: "Confirm payment & notify customer"
            iconName: "badge-check"
            busy: dialog.busy
            enabled: tick.checked && !dialog.busy
            onClicked: Payments.approve(dialog.itemId, note.text)
        },
        VelmButton {
            objectName: "notYet"
            text: "Not yet"
            variant: "ghost"
            enabled: !dialog.busy
            onClicked: dialog.close()
        }
    ]

    // One line of "What confirming does": an icon and styled text.
    component Bullet: RowLayout {
        id: bullet
        property string icon: ""
        property string text: ""
        Layout.fillWidth: true
        spacing: Theme.space
        VelmIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: bullet.icon
            size: Theme.iconInlineMd
            color: Theme.brand600
        }
        Text {
            objectName: "bulletText"
            Layout.fillWidth: true
            text: bullet.text
            textFormat: Text.StyledText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }
    }
}
