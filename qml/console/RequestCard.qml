import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend

// One customer request on the requests page: what is asked, for which
// booking, the customer's words, the venue's reply and who gave it.
Rectangle {
    id: card

    required property var request
    property bool wide: true

    signal answer(var request)

    function field(key) {
        const v = card.request ? card.request[key] : undefined
        return v === undefined || v === null ? "" : String(v)
    }

    color: Theme.panel
    border.width: 1
    border.color: Theme.line2
    radius: Theme.radiusLg
    implicitHeight: row.implicitHeight + 40

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Rectangle {
            visible: card.wide
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: Theme.radius
            color: Theme.panel2
            VelmIcon {
                anchors.centerIn: parent
                name: card.field("_kindIcon")
                size: 18
                color: Theme.muted
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 10

            Flow {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "kindLabel"
                    text: card.field("_kindLabel")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.bodyFamily
                    font.pixelSize: Theme.fontMd
                    font.bold: true
                }
                Chip {
                    objectName: "statusChip"
                    text: card.field("_statusLabel")
                    tone: card.field("_statusTone")
                    dot: false
                }
            }

            Text {
                objectName: "context"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: App.escapeHtml(card.field("contact_name")) + " · " + App.escapeHtml(card.field("entity_name"))
                      + " · <font face=\"monospace\">" + App.escapeHtml(card.field("reservation_ref")) + "</font>"
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 16
                rowSpacing: 4

                FactLabel { text: "Booked for" }
                FactValue { objectName: "bookedFor"; text: card.field("current_label"); Layout.fillWidth: true; wrapMode: Text.Wrap }

                FactLabel { text: "Asked for"; visible: card.field("proposed_label") !== "" }
                FactValue {
                    objectName: "askedFor"
                    visible: card.field("proposed_label") !== ""
                    text: card.field("proposed_label")
                    color: Theme.text
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }

                FactLabel { text: "Total" }
                FactValue { objectName: "total"; text: card.field("_total") }

                FactLabel { text: "Contact" }
                FactValue { objectName: "contact"; text: card.field("contact_email"); Layout.fillWidth: true; elide: Text.ElideRight }
            }

            Item {
                objectName: "message"
                visible: card.field("message") !== ""
                Layout.fillWidth: true
                implicitHeight: messageText.implicitHeight
                Rectangle {
                    width: 3
                    height: parent.height
                    radius: 1.5
                    color: Theme.brandLine
                }
                Text {
                    id: messageText
                    x: 12
                    width: parent.width - 12
                    text: card.field("message")
                    textFormat: Text.PlainText
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                objectName: "reply"
                visible: card.field("response_message") !== ""
                Layout.fillWidth: true
                implicitHeight: replyText.implicitHeight + 20
                radius: Theme.radius
                color: Theme.panel2
                Text {
                    id: replyText
                    anchors.fill: parent
                    anchors.margins: 10
                    textFormat: Text.StyledText
                    text: "<b>Your reply:</b> " + App.escapeHtml(card.field("response_message"))
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }

            Provenance {
                objectName: "responder"
                visible: card.request !== undefined && card.request !== null && card.request._responder !== undefined
                Layout.fillWidth: true
                p: visible ? card.request._responder : ({})
                verb: visible ? String(card.request._responder.verb || "") : ""
            }

            VelmButton {
                objectName: "answerButton"
                visible: card.field("status") === "open"
                text: "Answer this request"
                onClicked: card.answer(card.request)
            }
        }
    }

    component FactLabel: Text {
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: Theme.fontSm
    }
    component FactValue: Text {
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSm
    }
}
