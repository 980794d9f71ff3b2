import QtQuick
import BrivelApp

// A status or payment pill in one tone word. Filled tones draw a rounded pill
// with a ring and an optional dot; "danger", "muted" and "dim" are bare text.
// Given less width than it wants (a table cell binds
// `width: Math.min(implicitWidth, parent.width)`), its text elides inside it.
Rectangle {
    id: chip

    property string text: ""
    property string tone: "gray"
    property bool dot: true
    readonly property bool plain: tone === "danger" || tone === "muted" || tone === "dim"
    readonly property color fg: Theme.toneText(tone)

    readonly property bool dotShown: dot && !plain
    // The pill's ends and the dot with its spacing, beside the text.
    readonly property real chrome: plain ? 0 : 2 * Theme.spaceMd + (dotShown ? dotMark.width + (text !== "" ? row.spacing : 0) : 0)

    implicitHeight: plain ? label.implicitHeight : 24
    implicitWidth: label.implicitWidth + chrome
    radius: plain ? 0 : height / 2
    color: plain ? "transparent" : Theme.toneBg(tone)
    border.width: plain ? 0 : 1
    border.color: plain ? "transparent" : Theme.toneRing(tone)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spaceSm

        Rectangle {
            id: dotMark
            objectName: "dot"
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.dotShown
            width: 6
            height: 6
            radius: 3
            color: chip.fg
            opacity: 0.7
        }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.fg
            font.pixelSize: Theme.fontXs
            font.weight: chip.tone === "muted" || chip.tone === "dim" ? Font.Normal : Font.DemiBold
            width: Math.max(0, Math.min(implicitWidth, chip.width - chip.chrome))
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }
}
