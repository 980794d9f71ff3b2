import QtQuick
import BrivelApp

// An inline message box in one of four notice tones; hidden while its text
// is empty. The caller gives the width; the box grows down with the text.
// Optionally a bold title line above the text, an icon before them, an
// action button (`actionText`, which emits `actionTriggered()`) and a dismiss
// button (`dismissible`, which emits `dismissed()`); icon and buttons stand
// level with the first line (the title's, when there is one).
//
//     Notice { text: Requests.error; actionText: "Try again"; actionIcon: "refresh-cw"
//              onActionTriggered: Requests.refresh() }
//     Notice { tone: "info"; iconName: "info"; dismissible: true; text: Requests.notice
//              onDismissed: Requests.clearNotice() }
//     Notice { tone: "warning"; title: "Verify your identity first"; text: "..."
//              actionText: "Verify my identity →"; onActionTriggered: App.openWeb(...) }
Rectangle {
    id: root

    property string text: ""
    property string title: ""
    property string tone: "danger"
    property string iconName: ""
    property string actionText: ""
    property string actionIcon: ""
    property bool dismissible: false
    readonly property color ink: tone === "danger" ? Theme.danger
                               : tone === "warning" ? Theme.warning
                               : tone === "success" ? Theme.success
                               : Theme.info

    signal actionTriggered()
    signal dismissed()

    // The height of the first line: what icon and buttons line up with.
    readonly property real firstLineHeight: probe.implicitHeight
    readonly property bool hasButtons: actionText !== "" || dismissible

    visible: text !== ""
    implicitHeight: Math.max(titleBlock + label.implicitHeight + 24, hasButtons ? buttons.height + 12 : 0)
    radius: Theme.radius
    color: tone === "danger" ? Theme.dangerSoft
         : tone === "warning" ? Theme.warningSoft
         : tone === "success" ? Theme.successSoft
         : Theme.infoSoft
    border.width: 1
    border.color: tone === "danger" ? Theme.dangerLine
                : tone === "warning" ? Theme.warningLine
                : tone === "success" ? Theme.successLine
                : Theme.infoLine

    // One line in the first line's font, never shown.
    Text {
        id: probe
        visible: false
        text: "X"
        font: titleLine.item ? titleLine.item.font : label.font
    }

    // The icon and the title are made only when asked for; each places
    // itself in the box.
    Loader {
        id: iconLine
        active: root.iconName !== ""
        visible: active
        sourceComponent: VelmIcon {
            objectName: "icon"
            x: Theme.spaceLg
            y: Math.round(root.textTop + (root.firstLineHeight - height) / 2)
            name: root.iconName
            size: Theme.icon
            color: root.ink
        }
    }

    // The title and the text, one above the other, centred in the box as
    // one block: its height plus 12 above and below, unless the buttons make
    // the box taller.
    readonly property real textX: iconLine.item ? iconLine.item.x + iconLine.item.width + 10 : 12
    readonly property real textWidth: Math.max(0, (hasButtons ? buttons.x - 10 : width - 12) - textX)
    readonly property real titleBlock: titleLine.item ? titleLine.item.implicitHeight + 2 : 0
    readonly property real textTop: Math.round((height - titleBlock - label.implicitHeight) / 2)

    Loader {
        id: titleLine
        active: root.title !== ""
        visible: active
        sourceComponent: Text {
            objectName: "title"
            x: root.textX
            y: root.textTop
            width: root.textWidth
            text: root.title
            textFormat: Text.PlainText
            color: root.ink
            font.pixelSize: Theme.fontMd
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
    }

    Text {
        id: label
        objectName: "label"
        x: root.textX
        y: root.textTop + root.titleBlock
        width: root.textWidth
        height: implicitHeight
        text: root.text
        textFormat: Text.PlainText
        color: root.ink
        font.pixelSize: Theme.fontSm
        font.weight: Font.Normal
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    // The buttons are made only while they are asked for: most notices have none.
    Loader {
        id: buttons
        active: root.hasButtons
        visible: active
        x: root.width - width - 6
        y: Math.max(6, Math.round(root.textTop + root.firstLineHeight / 2 - height / 2))
        sourceComponent: Row {
            spacing: Theme.spaceXs

            Loader {
                active: root.actionText !== ""
                visible: active
                sourceComponent: VelmButton {
                    objectName: "actionButton"
                    variant: "secondary"
                    iconName: root.actionIcon
                    implicitHeight: Theme.controlXs
                    leftPadding: Theme.spaceLg
                    rightPadding: Theme.spaceLg
                    font.pixelSize: Theme.fontSm
                    text: root.actionText
                    onClicked: root.actionTriggered()
                }
            }
            Loader {
                active: root.dismissible
                visible: active
                sourceComponent: VelmButton {
                    objectName: "dismissButton"
                    variant: "ghost"
                    iconName: "x"
                    implicitHeight: Theme.controlXs
                    Accessible.name: "Dismiss"
                    onClicked: root.dismissed()
                }
            }
        }
    }
}
