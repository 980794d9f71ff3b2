pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The venue's answer to one customer request: a reply to an enquiry, or the
// approval or decline of a cancellation or a move. It closes itself when the
// answer for its own request succeeds; opening it empties the message.
RowActionDialog {
    id: dialog

    readonly property string kind: Values.field(dialog.item, "kind")
    readonly property bool enquiry: kind === "enquiry"
    readonly property bool hasMessage: !Values.isBlank(message.text)

    controller: Requests
    maxWidth: 600
    iconName: Values.field(dialog.item, "_kindIcon") !== "" ? Values.field(dialog.item, "_kindIcon") : "message-square"
    title: Values.field(dialog.item, "_kindLabel")
    subtitle: Values.isolate(Values.field(dialog.item, "contact_name")) + " · " + Values.isolate(Values.field(dialog.item, "entity_name")) + " · "
              + Values.isolate(Values.field(dialog.item, "reservation_ref"))

    onAboutToShow: message.text = ""

    Connections {
        target: Requests
        function onResponded(requestId) { dialog.succeeded(requestId) }
    }

    Rectangle {
        objectName: "theirWords"
        visible: Values.field(dialog.item, "message") !== ""
        Layout.fillWidth: true
        implicitHeight: words.implicitHeight + 28
        color: Theme.panel2
        radius: Theme.radius
        ColumnLayout {
            id: words
            anchors.fill: parent
            anchors.margins: Theme.spaceXl
            spacing: Theme.spaceSm
            SectionTitle { text: "In their words" }
            Text {
                Layout.fillWidth: true
                text: Values.field(dialog.item, "message")
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.space
        DefRow { Layout.fillWidth: true; label: "Booked for"; value: Values.field(dialog.item, "current_label") }
        DefRow {
            objectName: "askedFor"
            Layout.fillWidth: true
            visible: Values.field(dialog.item, "proposed_label") !== ""
            label: "They've asked for"
            value: Values.field(dialog.item, "proposed_label")
            strong: true
        }
        DefRow { Layout.fillWidth: true; label: "Guests"; value: Values.field(dialog.item, "_guests") }
        DefRow { Layout.fillWidth: true; label: "Total"; value: Values.field(dialog.item, "_total") }
        DefRow {
            objectName: "contact"
            Layout.fillWidth: true
            label: "Contact"
            value: Values.field(dialog.item, "contact_email")
                   + (Values.field(dialog.item, "contact_phone") !== "" ? " · " + Values.field(dialog.item, "contact_phone") : "")
        }
    }

    Rectangle {
        objectName: "consequence"
        visible: !dialog.enquiry
        Layout.fillWidth: true
        implicitHeight: consequenceRow.implicitHeight + 24
        color: Theme.cautionFill
        border.width: 1
        border.color: Theme.cautionLine
        radius: Theme.radius
        RowLayout {
            id: consequenceRow
            anchors.fill: parent
            anchors.margins: Theme.spaceLg
            spacing: Theme.space
            VelmIcon {
                Layout.alignment: Qt.AlignTop
                name: "triangle-alert"
                size: Theme.iconInlineMd
                color: Theme.warning
            }
            Text {
                objectName: "consequenceText"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                color: Theme.cautionInk
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
                text: dialog.kind === "cancellation"
                      ? "Approving <b>cancels this booking</b>, puts the slot back on sale and emails the customer straight away. Your cancellation terms then decide the money: if it is cancelled early enough to be refundable and they paid you directly, <b>a refund you owe is opened under Refunds</b> and the customer is told you will send it back from your own account. A package session goes back on their package, or is kept, on the same terms."
                      : "Approving <b>moves this booking</b> to the dates above and emails the customer. Your calendar is re-checked at that moment, so if the slot has been taken since they asked, nothing moves and you can decline or agree another date. If the new dates price differently, collect or return the difference directly — Velmora holds none of this money."
            }
        }
    }

    VelmTextArea {
        id: message
        objectName: "message"
        Layout.fillWidth: true
        maxBytes: 2000
        rows: 4
        label: dialog.enquiry ? "Your reply" : "Message to the customer"
        hint: dialog.enquiry ? "" : "(required if you decline)"
        placeholder: dialog.enquiry
                     ? "Yes — parking is free on site, just tell the gate your booking reference."
                     : "We're fully booked that week and can't resell the slot, so we can't cancel free of charge."
        helper: "This goes to the customer word for word, by email and on their booking page."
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
            text: "Recorded against <b>" + App.escapeHtml(Auth.fullName !== "" ? Auth.fullName : "your account")
                  + "</b>, with the date, your IP address and your device — visible to the venue owner on this booking."
        }
    }

    buttons: [
        VelmButton {
            objectName: "sendReply"
            visible: dialog.enquiry
            text: "Send reply"
            iconName: "send"
            busy: dialog.busy
            enabled: dialog.hasMessage && !dialog.busy
            onClicked: Requests.respond(dialog.itemId, "answered", message.text)
        },
        VelmButton {
            objectName: "approve"
            visible: !dialog.enquiry
            text: dialog.kind === "cancellation" ? "Approve & cancel booking" : "Approve & move booking"
            iconName: Values.field(dialog.item, "_kindIcon")
            busy: dialog.busy
            enabled: !dialog.busy
            onClicked: Requests.respond(dialog.itemId, "approved", message.text)
        },
        Item {
            objectName: "declineHolder"
            visible: !dialog.enquiry
            implicitWidth: decline.implicitWidth
            implicitHeight: decline.implicitHeight
            width: implicitWidth
            height: implicitHeight
            VelmButton {
                id: decline
                objectName: "decline"
                anchors.fill: parent
                text: "Decline"
                variant: "danger"
                enabled: dialog.hasMessage && !dialog.busy
                onClicked: Requests.respond(dialog.itemId, "declined", message.text)
            }
            // A disabled button takes no hover: watch the pointer above it.
            HoverHandler { id: declineHover }
            VelmToolTip {
                visible: declineHover.hovered && !dialog.hasMessage
                text: "Say why first — the customer is told this"
            }
        },
        VelmButton {
            objectName: "notYet"
            text: "Not yet"
            variant: "ghost"
            enabled: !dialog.busy
            onClicked: dialog.close()
        }
    ]
}
