import QtQuick
import QtQuick.Controls.Basic
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// One customer request on the requests page: what is asked, for which
// booking, the customer's words, the venue's reply and who gave it. It reads
// only its own row (`record`), so a refresh that leaves the row alone leaves
// the card alone. Blocks a request does not have (the customer's words, a
// reply, who answered, the answer button) are not built at all.
Panel {
    id: card

    required property var record
    property bool wide: true
    // Measures every card of a page shares, taken once by the page: the width
    // of the facts' label column, and the padding that sets the context line
    // and the monospace reference on one baseline.
    property real labelWidth: 72
    property real contextPad: 0
    property real referencePad: 0

    signal answer(var request)

    implicitHeight: main.implicitHeight + 2 * Theme.panelPadding

    Rectangle {
        id: tile
        visible: card.wide
        x: Theme.panelPadding
        y: Theme.panelPadding
        width: 40
        height: 40
        radius: Theme.radius
        color: Theme.panel2
        VelmIcon {
            anchors.centerIn: parent
            name: Values.field(card.record, "_kindIcon")
            size: Theme.iconMd
            color: Theme.muted
        }
    }

    Column {
        id: main
        x: card.wide ? tile.x + tile.width + Theme.space2xl : Theme.panelPadding
        y: Theme.panelPadding
        width: Math.max(0, card.width - x - Theme.panelPadding)
        spacing: Theme.spaceMd

        Flow {
            width: parent.width
            spacing: Theme.spaceMd
            Text {
                objectName: "kindLabel"
                text: Values.field(card.record, "_kindLabel")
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
                text: Values.field(card.record, "_statusLabel")
                tone: Values.field(card.record, "_statusTone")
                dot: false
            }
        }

        // Who, where, and the booking reference in a monospace face of its
        // own (styled text ignores font faces). The dot before the reference
        // shows only while the reference follows on the same line: the text
        // keeps room for it at its end, and the dot stands there.
        Flow {
            id: context
            objectName: "context"
            width: parent.width
            spacing: Theme.spaceXs
            Text {
                objectName: "contextText"
                width: Math.min(implicitWidth, parent.width)
                topPadding: card.contextPad
                rightPadding: reference.visible ? separator.implicitWidth + context.spacing : 0
                text: Values.isolate(Values.field(card.record, "contact_name")) + " · " + Values.isolate(Values.field(card.record, "entity_name"))
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }
            Text {
                id: reference
                objectName: "reference"
                visible: text !== ""
                width: Math.min(implicitWidth, parent.width)
                topPadding: card.referencePad
                text: Values.field(card.record, "reservation_ref")
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: "monospace"
                font.pixelSize: Theme.fontSm
                wrapMode: Text.WrapAnywhere

                Text {
                    id: separator
                    objectName: "referenceSeparator"
                    // At a line's start the reference needs no dot before it.
                    visible: reference.x > 0
                    x: -implicitWidth - context.spacing
                    topPadding: card.contextPad
                    text: "·"
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }
        }

        Column {
            objectName: "facts"
            width: parent.width
            spacing: Theme.spaceXs
            FactRow { objectName: "bookedFor"; label: "Booked for"; value: Values.field(card.record, "current_label") }
            FactRow {
                objectName: "askedFor"
                visible: value !== ""
                label: "Asked for"
                value: Values.field(card.record, "proposed_label")
                valueColor: Theme.text
                valueWeight: Font.DemiBold
            }
            FactRow { objectName: "total"; label: "Total"; value: Values.field(card.record, "_total") }
            FactRow { objectName: "contact"; label: "Contact"; value: Values.field(card.record, "contact_email"); elide: true }
        }

        Loader {
            objectName: "message"
            active: Values.field(card.record, "message") !== ""
            visible: active
            width: parent.width
            sourceComponent: Item {
                height: messageText.implicitHeight
                Rectangle {
                    width: 3
                    height: parent.height
                    radius: 1.5
                    color: Theme.brandLine
                }
                Text {
                    id: messageText
                    objectName: "messageText"
                    x: Theme.spaceLg
                    width: parent.width - 12
                    text: Values.field(card.record, "message")
                    textFormat: Text.PlainText
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }
        }

        Loader {
            objectName: "reply"
            active: Values.field(card.record, "response_message") !== ""
            visible: active
            width: parent.width
            sourceComponent: Rectangle {
                height: replyText.implicitHeight + 20
                radius: Theme.radius
                color: Theme.panel2
                Text {
                    id: replyText
                    objectName: "replyText"
                    x: Theme.spaceMd
                    y: Theme.spaceMd
                    width: parent.width - 20
                    textFormat: Text.StyledText
                    text: "<b>Your reply:</b> " + Values.styled(Values.field(card.record, "response_message"))
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }
        }

        Loader {
            objectName: "responder"
            active: card.record !== undefined && card.record !== null && card.record._responder !== undefined
            visible: active
            width: parent.width
            sourceComponent: Provenance {
                p: card.record._responder
                verb: Values.field(card.record._responder, "verb")
            }
        }

        Loader {
            active: Values.field(card.record, "status") === "open"
            visible: active
            sourceComponent: VelmButton {
                objectName: "answerButton"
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
