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
    readonly property real chrome: plain ? 0 : 2 * Theme.spaceMd + dotRoom

    implicitHeight: plain ? label.implicitHeight : 24
    implicitWidth: label.implicitWidth + chrome
    radius: plain ? 0 : height / 2
    color: plain ? "transparent" : Theme.toneBg(tone)
    border.width: plain ? 0 : 1
    border.color: plain ? "transparent" : Theme.toneRing(tone)

    // The text stands in the middle, moved right by half the dot and its
    // gap, so that the two together are centred; the dot hangs off the
    // text's left edge (no positioner between them: one object fewer in every chip).
    readonly property real dotRoom: dotShown ? dotMark.width + (text !== "" ? Theme.spaceSm : 0) : 0

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: chip.dotRoom / 2
        text: chip.text
        textFormat: Text.PlainText
        color: chip.fg
        font.pixelSize: Theme.fontXs
        font.weight: chip.tone === "muted" || chip.tone === "dim" ? Font.Normal : Font.DemiBold
        width: Math.max(0, Math.min(implicitWidth, chip.width - chip.chrome))
        wrapMode: Text.NoWrap
        elide: Text.ElideRight

        Rectangle {
            id: dotMark
            objectName: "dot"
            x: -chip.dotRoom
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.dotShown
            width: 6
            height: 6
            radius: 3
            color: chip.fg
            opacity: 0.7
        }
    }
}
