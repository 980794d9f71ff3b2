import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// One customer request on the requests page: what is asked, for which
// booking, the customer's words, the venue's reply and who gave it. It reads
// only its own row (`record`), so a refresh that leaves the row alone leaves
// the card alone.
Rectangle {
    id: card

    required property var record
    property bool wide: true

    signal answer(var request)

    function field(key) {
        return Values.field(card.record, key)
    }

    // Outside text joined into the card's own styled text: escaped, and its
    // line breaks kept (styled text folds them into spaces).
    function styled(value) {
        return App.escapeHtml(value).replace(/\r\n|\r|\n/g, "<br>")
    }

    color: Theme.panel
    border.width: 1
    border.color: Theme.line2
    radius: Theme.radiusLg
    implicitHeight: row.implicitHeight + 40

    // Width of the facts' label column: the widest of the four labels.
    readonly property real labelWidth: Math.max(bookedMetrics.width, askedMetrics.width,
                                                totalMetrics.width, contactMetrics.width)
    TextMetrics { id: bookedMetrics; font.pixelSize: Theme.fontSm; text: "Booked for" }
    TextMetrics { id: askedMetrics; font.pixelSize: Theme.fontSm; text: "Asked for" }
    TextMetrics { id: totalMetrics; font.pixelSize: Theme.fontSm; text: "Total" }
    TextMetrics { id: contactMetrics; font.pixelSize: Theme.fontSm; text: "Contact" }

    Item {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        implicitHeight: main.implicitHeight

        Rectangle {
            id: tile
            visible: card.wide
            width: 40
            height: 40
            radius: Theme.radius
            color: Theme.panel2
            VelmIcon {
                anchors.centerIn: parent
                name: card.field("_kindIcon")
                size: 18
                color: Theme.muted
            }
        }

        Column {
            id: main
            x: card.wide ? tile.width + 16 : 0
            width: row.width - x
            spacing: 10

            Flow {
                width: parent.width
                spacing: 10
                Text {
                    objectName: "kindLabel"
                    text: card.field("_kindLabel")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.bodyFamily
                    font.pixelSize: Theme.fontMd
                    font.bold: true
                    height: Math.max(implicitHeight, chip.height)
                    verticalAlignment: Text.AlignVCenter
                }
                Chip {
                    id: chip
                    objectName: "statusChip"
                    text: card.field("_statusLabel")
                    tone: card.field("_statusTone")
                    dot: false
                }
            }

            // Who, where, and the booking reference in a monospace face of
            // its own (styled text ignores font faces).
            Flow {
                objectName: "context"
                width: parent.width
                spacing: 4
                // The two faces stand on one baseline.
                FontMetrics { id: contextMetrics; font: contextText.font }
                FontMetrics { id: referenceMetrics; font: reference.font }
                Text {
                    id: contextText
                    objectName: "contextText"
                    topPadding: Math.max(0, Math.round(referenceMetrics.ascent - contextMetrics.ascent))
                    width: Math.min(implicitWidth, parent.width)
                    text: card.field("contact_name") + " · " + card.field("entity_name") + " ·"
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
                Text {
                    id: reference
                    objectName: "reference"
                    topPadding: Math.max(0, Math.round(contextMetrics.ascent - referenceMetrics.ascent))
                    visible: text !== ""
                    width: Math.min(implicitWidth, parent.width)
                    text: card.field("reservation_ref")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.WrapAnywhere
                }
            }

            Column {
                objectName: "facts"
                width: parent.width
                spacing: 4
                FactRow { objectName: "bookedFor"; label: "Booked for"; value: card.field("current_label") }
                FactRow {
                    objectName: "askedFor"
                    visible: card.field("proposed_label") !== ""
                    label: "Asked for"
                    value: card.field("proposed_label")
                    valueColor: Theme.text
                    valueWeight: Font.DemiBold
                }
                FactRow { objectName: "total"; label: "Total"; value: card.field("_total") }
                FactRow { objectName: "contact"; label: "Contact"; value: card.field("contact_email"); elide: true }
            }

            Item {
                objectName: "message"
                visible: card.field("message") !== ""
                width: parent.width
                height: messageText.implicitHeight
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
                width: parent.width
                height: replyText.implicitHeight + 20
                radius: Theme.radius
                color: Theme.panel2
                Text {
                    id: replyText
                    x: 10
                    y: 10
                    width: parent.width - 20
                    objectName: "replyText"
                    textFormat: Text.StyledText
                    text: "<b>Your reply:</b> " + card.styled(card.field("response_message"))
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }

            Provenance {
                objectName: "responder"
                visible: card.record !== undefined && card.record !== null && card.record._responder !== undefined
                width: parent.width
                p: visible ? card.record._responder : ({})
                verb: visible ? Values.field(card.record._responder, "verb") : ""
            }

            VelmButton {
                objectName: "answerButton"
                visible: card.field("status") === "open"
                text: "Answer this request"
                onClicked: card.answer(card.record)
            }
        }
    }

    // One line of the facts: a label in the label column and its value in the rest.
    component FactRow: Item {
        id: fact
        property string label: ""
        property string value: ""
        property color valueColor: Theme.muted
        property int valueWeight: Font.Normal
        property bool elide: false
        width: parent ? parent.width : 0
        height: visible ? Math.max(labelText.implicitHeight, valueText.implicitHeight) : 0
        Text {
            id: labelText
            width: card.labelWidth
            text: fact.label
            textFormat: Text.PlainText
            color: Theme.dim
            font.pixelSize: Theme.fontSm
        }
        Text {
            id: valueText
            x: card.labelWidth + 16
            width: fact.width - x
            text: fact.value
            textFormat: Text.PlainText
            color: fact.valueColor
            font.pixelSize: Theme.fontSm
            font.weight: fact.valueWeight
            wrapMode: fact.elide ? Text.NoWrap : Text.Wrap
            elide: fact.elide ? Text.ElideRight : Text.ElideNone
        }
    }
}
