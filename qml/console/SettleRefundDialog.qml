pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The owner closes one owed refund: records the refund already sent from one
// of the venue's own accounts (amount, date, account, reference, the proof
// of the transfer, a note when the amount differs from the policy's, and a
// tick that it has really gone), or says that no refund is due, with the
// reason the customer is sent word for word. Either way the customer is
// e-mailed; nothing recorded here can be undone from the console. Every
// opening starts from a fresh form; the dialog closes when its refund was
// settled or declined.
RowActionDialog {
    id: dialog

    // "send" (record a sent refund) or "decline" (no refund is due).
    property string mode: "send"
    readonly property real policy: number("policy_amount")
    readonly property real paid: number("amount_paid")
    readonly property string currency: Values.field(dialog.item, "currency") !== "" ? Values.field(dialog.item, "currency") : "PHP"

    // The accepted proof: its file URL and name; the last refusal.
    property string proofUrl: ""
    property string proofName: ""
    property string fileError: ""

    // The venue's payment channels, and the chosen one, kept by its id so
    // that a new list keeps the owner's choice.
    readonly property var methodsList: Refunds.methods
    property string chosenId: ""
    // The owner chose a row by hand since the dialog opened.
    property bool choseByHand: false
    readonly property int methodIndex: indexOfMethod(chosenId)
    readonly property string methodId: methodIndex >= 0 ? Values.field(methodsList[methodIndex], "id") : ""
    readonly property string methodLabel: methodIndex >= 0 ? Values.field(methodsList[methodIndex], "label") : ""

    readonly property var chk: Refunds.check(policy, paid, amount.text, methodId, reference.text, sentOn.text,
                                             proofUrl !== "", variance.text, ack.checked)
    readonly property string amountShown: chk.valid ? App.money(chk.amount, currency) : ""
    readonly property bool hasReason: !Values.isBlank(reason.text)

    function number(key) {
        const v = dialog.item ? Number(dialog.item[key]) : 0
        return isFinite(v) ? v : 0
    }
    function indexOfMethod(id) {
        if (id === "" || !methodsList)
            return -1
        for (let i = 0; i < methodsList.length; ++i)
            if (Values.field(methodsList[i], "id") === id)
                return i
        return -1
    }
    // The first channel customers see, else the first of all.
    function defaultMethodId() {
        for (let i = 0; i < methodsList.length; ++i)
            if (methodsList[i] && methodsList[i].is_active === true)
                return Values.field(methodsList[i], "id")
        return methodsList.length > 0 ? Values.field(methodsList[0], "id") : ""
    }
    // Read here rather than through methodIndex, whose binding may not have
    // seen a new list yet.
    function chooseDefault() {
        if (!choseByHand && indexOfMethod(chosenId) < 0 && methodsList && methodsList.length > 0)
            chosenId = defaultMethodId()
    }

    // A picked file: accepted, or refused with the reason (which also drops
    // a file accepted before).
    function attach(fileUrl) {
        const url = Values.text(fileUrl)
        const refusal = Refunds.checkProofFile(url)
        if (refusal !== "") {
            fileError = refusal
            proofUrl = ""
            proofName = ""
            return
        }
        fileError = ""
        proofUrl = url
        proofName = Refunds.fileNameOf(url)
    }

    function switchTo(newMode) {
        Refunds.clearActionError()
        mode = newMode
    }

    function send() {
        Refunds.settle(itemId, policy, paid, amount.text, methodId, reference.text, sentOn.text, proofUrl,
                       variance.text, ack.checked)
    }

    controller: Refunds
    maxWidth: 640
    iconName: "hand-coins"
    title: mode === "send" ? "Record the refund you sent" : "No refund for this booking"
    subtitle: mode === "send" ? "Send the money first, then record it here — we email the customer as soon as you do."
                              : "Tell the customer why. They are sent your reason word for word."
    subtitleWraps: true

    onAboutToShow: {
        mode = policy > 0 ? "send" : "decline"
        amount.text = policy > 0 ? String(policy) : ""
        sentOn.text = Refunds.today()
        reference.text = ""
        variance.text = ""
        reason.text = ""
        ack.checked = false
        proofUrl = ""
        proofName = ""
        fileError = ""
        chosenId = ""
        choseByHand = false
        Refunds.loadMethods()
        chooseDefault()
    }
    onMethodsListChanged: chooseDefault()

    Connections {
        target: Refunds
        function onSettled(refundId) { dialog.succeeded(refundId) }
        function onDeclined(refundId) { dialog.succeeded(refundId) }
    }

    // The console's file picker, over this dialog: the accepted kinds in
    // any case of their endings, or all files (the content check decides),
    // from the user's pictures folder, else home, else the last folder.
    readonly property alias picker: picker
    FilePicker {
        id: picker
        objectName: "picker"
        title: "Attach the transfer receipt"
        acceptText: "Attach"
        nameFilters: Refunds.proofFilters()
        onAboutToShow: folder = Refunds.proofFolder()
        onPicked: function (fileUrl) {
            Refunds.notePickedProof(fileUrl.toString())
            dialog.attach(fileUrl.toString())
        }
    }

    // The policy's figure, never the typed amount.
    Rectangle {
        objectName: "policyBox"
        Layout.fillWidth: true
        implicitHeight: policyColumn.implicitHeight + 28
        radius: Theme.radius
        color: Theme.panel2
        ColumnLayout {
            id: policyColumn
            x: Theme.spaceXl
            y: Theme.spaceXl
            width: parent.width - 28
            spacing: Theme.spaceXs
            SectionTitle {
                objectName: "policyHeading"
                text: dialog.policy > 0 ? "Refundable under your policy" : "Nothing due under your policy"
            }
            Text {
                objectName: "policyFigure"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                font.family: Theme.displayFamily
                color: Theme.text
                wrapMode: Text.Wrap
                text: "<font size='5'><b>" + Values.inSentence(Values.field(dialog.item, "_policy")) + "</b></font> "
                      + "<font color='" + Theme.mutedName + "'>of " + Values.inSentence(Values.field(dialog.item, "_paid")) + " paid</font>"
            }
            Text {
                objectName: "policyNote"
                visible: text !== ""
                Layout.fillWidth: true
                text: Values.field(dialog.item, "policy_note")
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }
        }
    }

    ColumnLayout {
        objectName: "facts"
        Layout.fillWidth: true
        spacing: Theme.space
        DefRow { Layout.fillWidth: true; label: "Listing"; value: Values.field(dialog.item, "entity_name") }
        DefRow { Layout.fillWidth: true; label: "Was booked for"; value: Values.field(dialog.item, "period_label") }
        DefRow { Layout.fillWidth: true; label: "Booking"; value: Values.field(dialog.item, "reservation_ref"); mono: true }
        DefRow {
            objectName: "customer"
            Layout.fillWidth: true
            label: "Customer"
            value: Values.isolate(Values.field(dialog.item, "contact_name")) + " · " + Values.isolate(Values.field(dialog.item, "contact_email"))
        }
        DefRow {
            visible: value !== ""
            Layout.fillWidth: true
            label: "They paid by"
            value: Values.field(dialog.item, "paid_with_label")
        }
        DefRow {
            visible: value !== ""
            Layout.fillWidth: true
            label: "Cancelled because"
            value: Values.field(dialog.item, "cancel_reason")
        }
    }

    GridLayout {
        objectName: "sendForm"
        visible: dialog.mode === "send"
        Layout.fillWidth: true
        columns: dialog.width > 560 ? 2 : 1
        columnSpacing: Theme.spaceXl
        rowSpacing: Theme.spaceLg

        VelmField {
            id: amount
            objectName: "amount"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Amount you sent"
            inputHints: Qt.ImhFormattedNumbersOnly
        }
        VelmField {
            id: sentOn
            objectName: "sentOn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Date sent"
            placeholder: "YYYY-MM-DD"
            inputHints: Qt.ImhDate
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spaceSm
            Text {
                text: "Sent from"
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.fontSm
                font.weight: Font.DemiBold
            }
            VelmComboBox {
                id: methodBox
                objectName: "methodBox"
                Layout.fillWidth: true
                model: {
                    const rows = ["Choose an account\u2026"]
                    const list = dialog.methodsList || []
                    for (let i = 0; i < list.length; ++i)
                        rows.push(Values.field(list[i], "label")
                                  + (list[i] && list[i].is_active === false ? " (hidden from customers)" : ""))
                    return rows
                }
                currentIndex: dialog.methodIndex + 1
                // A new model sets the box back to its first row: the row of
                // the chosen channel is bound again.
                onModelChanged: currentIndex = Qt.binding(() => dialog.methodIndex + 1)
                onActivated: function (index) {
                    dialog.choseByHand = true
                    dialog.chosenId = index > 0 ? Values.field(dialog.methodsList[index - 1], "id") : ""
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spaceXs
            VelmField {
                id: reference
                objectName: "reference"
                Layout.fillWidth: true
                label: "Your transfer reference"
                placeholder: "e.g. 0091234567890"
                Component.onCompleted: field.maximumLength = 100
            }
            Text {
                Layout.fillWidth: true
                text: "Emailed to the customer — it is the only thing they can check against their own statement."
                textFormat: Text.PlainText
                color: Theme.dim
                font.pixelSize: Theme.fontXs
                wrapMode: Text.Wrap
            }
        }
    }

    Notice {
        objectName: "overpaid"
        Layout.fillWidth: true
        visible: dialog.mode === "send" && dialog.chk.overpaid === true
        text: "That is more than the " + Values.isolate(Values.field(dialog.item, "_paid")) + " this customer paid."
    }

    VelmTextArea {
        id: variance
        objectName: "variance"
        visible: dialog.mode === "send" && dialog.chk.variance === true && dialog.chk.overpaid !== true
        Layout.fillWidth: true
        label: "Why is this different from " + Values.isolate(Values.field(dialog.item, "_policy")) + "?"
        hint: "(the customer is told this)"
        placeholder: "e.g. Kept \u20b1200 for the transfer fee, as agreed on the phone."
        maxBytes: 1000
        rows: 2
    }

    ColumnLayout {
        objectName: "proof"
        visible: dialog.mode === "send"
        Layout.fillWidth: true
        spacing: Theme.spaceSm

        Text {
            text: "Proof of the transfer"
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            font.weight: Font.DemiBold
        }

        // The whole box opens the file picker, by pointer or by keyboard.
        AbstractButton {
            id: proofBox
            objectName: "proofBox"
            readonly property bool attached: dialog.proofUrl !== ""
            Layout.fillWidth: true
            implicitHeight: 72
            padding: Theme.spaceXl
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.name: attached ? dialog.proofName : "Attach the transfer receipt"
            Keys.onReturnPressed: (event) => { event.accepted = true; proofBox.clicked() }
            Keys.onEnterPressed: (event) => { event.accepted = true; proofBox.clicked() }
            onClicked: picker.open()

            background: Rectangle {
                radius: Theme.radius
                color: proofBox.attached ? Theme.attachedFill : Theme.panel
                border.width: 1.5
                border.color: proofBox.attached ? Theme.attachedLine : proofBox.hovered ? Theme.brandLine : Theme.line
                FocusRing { shown: proofBox.visualFocus }
            }
            contentItem: RowLayout {
                spacing: Theme.spaceLg
                VelmIcon {
                    objectName: "proofIcon"
                    name: proofBox.attached ? "circle-check" : "file"
                    size: Theme.iconLg
                    color: proofBox.attached ? Theme.success : Theme.muted
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.space2xs
                    Text {
                        objectName: "proofTitle"
                        Layout.fillWidth: true
                        text: proofBox.attached ? dialog.proofName : "Attach the transfer receipt"
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.weight: Font.DemiBold
                        elide: Text.ElideMiddle
                    }
                    Text {
                        objectName: "proofHint"
                        Layout.fillWidth: true
                        text: proofBox.attached ? "Click to choose a different file" : "JPEG, PNG, WebP or PDF, up to 10 MB"
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontXs
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Text {
            objectName: "fileError"
            visible: text !== ""
            Layout.fillWidth: true
            text: dialog.fileError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: "Kept privately for your records and never shown to the customer — only your team can open it, and every view is logged."
            textFormat: Text.PlainText
            color: Theme.dim
            font.pixelSize: Theme.fontXs
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        objectName: "explanation"
        visible: dialog.mode === "send"
        Layout.fillWidth: true
        implicitHeight: explanationColumn.implicitHeight + 28
        radius: Theme.radius
        color: Theme.brandSoft
        border.width: 1
        border.color: Theme.brandLine
        ColumnLayout {
            id: explanationColumn
            x: Theme.spaceXl
            y: Theme.spaceXl
            width: parent.width - 28
            spacing: Theme.spaceMd
            SectionTitle { text: "What recording this does" }
            Bullet {
                objectName: "mailLine"
                icon: "mail"
                text: "We email <b>" + Values.inSentence(Values.field(dialog.item, "contact_email")) + "</b> to say you have sent "
                      + (dialog.chk.valid ? Values.inSentence(dialog.amountShown) : "the refund")
                      + ", with your reference so they can look for it."
            }
            Bullet {
                icon: "shield-check"
                text: "Your revenue figures drop by this amount — refunded money is never paid out."
            }
            Bullet {
                icon: "triangle-alert"
                text: "This can't be undone here. Velmora never held this money, so it can't recall a transfer — only tell the customer you made one."
            }
        }
    }

    VelmTextArea {
        id: reason
        objectName: "reason"
        visible: dialog.mode === "decline"
        Layout.fillWidth: true
        label: "Why is no refund being issued?"
        hint: "(sent to the customer verbatim)"
        placeholder: "e.g. The booking was cancelled on the day of arrival, and our posted policy keeps the payment as a cancellation fee inside 24 hours."
        helper: "\u201cNo\u201d on its own leaves the customer with nothing to do next. Say which part of your policy applies."
        maxBytes: 1000
        rows: 4
    }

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
            text: (dialog.mode === "send" ? "This is recorded against <b>" : "This decision is recorded against <b>")
                  + Values.inSentence(Auth.fullName !== "" ? Auth.fullName : "your account") + "</b>"
                  + (Auth.role !== "" ? " (" + Values.inSentence(Auth.role.replace("_", " ")) + ")" : "")
                  + " with the date and time, your IP address and your device."
        }
    }

    CheckRow {
        id: ack
        objectName: "ack"
        visible: dialog.mode === "send"
        Layout.fillWidth: true
        text: "I have actually sent <b>" + (dialog.chk.valid ? Values.inSentence(dialog.amountShown) : "this refund")
              + "</b> from our <b>" + (dialog.methodLabel !== "" ? Values.inSentence(dialog.methodLabel) : "account")
              + "</b> to this customer, and the details above are correct."
    }

    buttons: [
        VelmButton {
            objectName: "sendButton"
            visible: dialog.mode === "send"
            iconName: "hand-coins"
            text: "Refund sent — notify customer"
            busy: dialog.busy
            enabled: dialog.chk.canSend === true && !dialog.busy
            onClicked: dialog.send()
        },
        VelmButton {
            objectName: "noRefundButton"
            visible: dialog.mode === "send"
            variant: "ghost"
            iconName: "circle-x"
            text: "No refund is due"
            enabled: !dialog.busy
            onClicked: dialog.switchTo("decline")
        },
        VelmButton {
            objectName: "declineButton"
            visible: dialog.mode === "decline"
            variant: "danger"
            text: "Tell the customer no refund is due"
            busy: dialog.busy
            enabled: dialog.hasReason && !dialog.busy
            onClicked: Refunds.decline(dialog.itemId, reason.text)
        },
        VelmButton {
            objectName: "backButton"
            visible: dialog.mode === "decline"
            variant: "ghost"
            text: "Back"
            enabled: !dialog.busy
            onClicked: dialog.switchTo("send")
        }
    ]

    // One line of the explanation box: an icon and styled text.
    component Bullet: RowLayout {
        property string icon: ""
        property string text: ""
        Layout.fillWidth: true
        spacing: Theme.space
        VelmIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: parent.icon
            size: Theme.iconInlineMd
            color: Theme.brand600
        }
        Text {
            objectName: "bulletText"
            Layout.fillWidth: true
            text: parent.text
            textFormat: Text.StyledText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }
    }
}
