pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The venue's answer to one customer request: a reply to an enquiry, or the
// approval or decline of a cancellation or a move. It closes itself when the
// answer for its own request succeeds.
ContentDialog {
    id: dialog

    property var item: ({})
    readonly property string kind: field("kind")
    readonly property bool enquiry: kind === "enquiry"
    readonly property bool busy: Requests.busyId !== "" && Requests.busyId === field("id")
    readonly property bool hasMessage: message.text.replace(/^[\s\u00a0]+|[\s\u00a0]+$/g, "") !== ""

    function field(key) {
        return Values.field(dialog.item, key)
    }

    maxWidth: 600
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    onAboutToShow: {
        message.text = ""
        Requests.clearActionError()
    }

    Connections {
        target: Requests
        function onResponded(requestId) {
            if (dialog.opened && requestId === dialog.field("id"))
                dialog.close()
        }
    }

    header: RowLayout {
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 24
            Layout.topMargin: 20
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: Theme.radius
            color: Theme.brandSoft
            VelmIcon {
                objectName: "headerIcon"
                anchors.centerIn: parent
                name: dialog.field("_kindIcon") !== "" ? dialog.field("_kindIcon") : "message-square"
                size: 22
                color: Theme.brand600
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 20
            spacing: 2
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: dialog.field("_kindLabel")
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontLg
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "subtitle"
                Layout.fillWidth: true
                text: dialog.field("contact_name") + " · " + dialog.field("entity_name") + " · " + dialog.field("reservation_ref")
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        VelmButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 12
            Layout.rightMargin: 12
            variant: "ghost"
            iconName: "x"
            enabled: !dialog.busy
            onClicked: dialog.close()
        }
    }

    contentItem: Flickable {
        id: body
        objectName: "body"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        implicitHeight: bodyColumn.implicitHeight + 40
        contentHeight: bodyColumn.implicitHeight + 40
        ScrollBar.vertical: ScrollBar { policy: body.contentHeight > body.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        ColumnLayout {
            id: bodyColumn
            x: 24
            y: 20
            width: body.width - 48
            spacing: 16

            Rectangle {
                objectName: "theirWords"
                visible: dialog.field("message") !== ""
                Layout.fillWidth: true
                implicitHeight: words.implicitHeight + 28
                color: Theme.panel2
                radius: Theme.radius
                ColumnLayout {
                    id: words
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 6
                    SectionTitle { text: "In their words" }
                    Text {
                        Layout.fillWidth: true
                        text: dialog.field("message")
                        textFormat: Text.PlainText
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                DefRow { Layout.fillWidth: true; label: "Booked for"; value: dialog.field("current_label") }
                DefRow {
                    objectName: "askedFor"
                    Layout.fillWidth: true
                    visible: dialog.field("proposed_label") !== ""
                    label: "They've asked for"
                    value: dialog.field("proposed_label")
                    strong: true
                }
                DefRow { Layout.fillWidth: true; label: "Guests"; value: dialog.field("_guests") }
                DefRow { Layout.fillWidth: true; label: "Total"; value: dialog.field("_total") }
                DefRow {
                    objectName: "contact"
                    Layout.fillWidth: true
                    label: "Contact"
                    value: dialog.field("contact_email")
                           + (dialog.field("contact_phone") !== "" ? " · " + dialog.field("contact_phone") : "")
                }
            }

            Rectangle {
                objectName: "consequence"
                visible: !dialog.enquiry
                Layout.fillWidth: true
                implicitHeight: consequenceRow.implicitHeight + 24
                color: "#fffbeb"
                border.width: 1
                border.color: "#fde68a"
                radius: Theme.radius
                RowLayout {
                    id: consequenceRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    VelmIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "triangle-alert"
                        size: 15
                        color: Theme.warning
                    }
                    Text {
                        objectName: "consequenceText"
                        Layout.fillWidth: true
                        textFormat: Text.StyledText
                        color: "#92400e"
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
                spacing: 8
                VelmIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "fingerprint"
                    size: 16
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
        }
    }

    footer: ColumnLayout {
        spacing: 8

        Text {
            objectName: "actionError"
            visible: Requests.actionError !== "" && !dialog.busy
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: Requests.actionError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }

        Flow {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 4
            Layout.bottomMargin: 20
            spacing: 10
            layoutDirection: Qt.RightToLeft

            VelmButton {
                objectName: "sendReply"
                visible: dialog.enquiry
                text: "Send reply"
                iconName: "send"
                busy: dialog.busy
                enabled: dialog.hasMessage && !dialog.busy
                onClicked: Requests.respond(dialog.field("id"), "answered", message.text)
            }
            VelmButton {
                objectName: "approve"
                visible: !dialog.enquiry
                text: dialog.kind === "cancellation" ? "Approve & cancel booking" : "Approve & move booking"
                iconName: dialog.field("_kindIcon")
                busy: dialog.busy
                enabled: !dialog.busy
                onClicked: Requests.respond(dialog.field("id"), "approved", message.text)
            }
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
                    onClicked: Requests.respond(dialog.field("id"), "declined", message.text)
                }
                // A disabled button takes no hover: watch the pointer above it.
                HoverHandler { id: declineHover }
                VelmToolTip {
                    visible: declineHover.hovered && !dialog.hasMessage
                    text: "Say why first — the customer is told this"
                }
            }
            VelmButton {
                objectName: "notYet"
                text: "Not yet"
                variant: "ghost"
                enabled: !dialog.busy
                onClicked: dialog.close()
            }
        }
    }
}
