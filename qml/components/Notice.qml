import QtQuick
import QtQuick.Controls.Basic
import BrivelApp

// An inline message box in one of four notice tones; hidden while its text
// is empty. The caller gives the width; the box grows down with the text.
// Optionally an icon before the text, an action button (`actionText`, which
// emits `actionTriggered()`) and a dismiss button (`dismissible`, which emits
// `dismissed()`); icon and buttons stand level with the first line of text.
//
//     Notice { text: Requests.error; actionText: "Try again"; actionIcon: "refresh-cw"
//              onActionTriggered: Requests.refresh() }
//     Notice { tone: "info"; iconName: "info"; dismissible: true; text: Requests.notice
//              onDismissed: Requests.clearNotice() }
Rectangle {
    id: root

    property string text: ""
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

    // The height of one line of the text: what icon and buttons line up with.
    readonly property real firstLineHeight: probe.implicitHeight
    readonly property bool hasButtons: actionText !== "" || dismissible

    visible: text !== ""
    implicitHeight: Math.max(label.implicitHeight + 24, hasButtons ? buttons.height + 12 : 0)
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

    // One line in the label's font, never shown.
    Label {
        id: probe
        visible: false
        text: "X"
        font: label.font
    }

    VelmIcon {
        id: icon
        objectName: "icon"
        visible: root.iconName !== ""
        x: 12
        y: Math.round(label.y + (root.firstLineHeight - height) / 2)
        name: root.iconName
        size: 16
        color: root.ink
    }

    Label {
        id: label
        objectName: "label"
        x: icon.visible ? icon.x + icon.width + 10 : 12
        // Centred in the box, which is the label's height plus 12 above and
        // below unless the buttons make it taller.
        y: Math.round((root.height - height) / 2)
        width: Math.max(0, (root.hasButtons ? buttons.x - 10 : root.width - 12) - x)
        height: implicitHeight
        text: root.text
        textFormat: Text.PlainText
        color: root.ink
        font.pixelSize: Theme.fontSm
        font.weight: Font.Normal
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    Row {
        id: buttons
        visible: root.hasButtons
        x: root.width - width - 6
        y: Math.max(6, Math.round(label.y + root.firstLineHeight / 2 - height / 2))
        spacing: 4

        VelmButton {
            objectName: "actionButton"
            visible: root.actionText !== ""
            variant: "secondary"
            iconName: root.actionIcon
            implicitHeight: 32
            leftPadding: 12
            rightPadding: 12
            font.pixelSize: Theme.fontSm
            text: root.actionText
            onClicked: root.actionTriggered()
        }
        VelmButton {
            objectName: "dismissButton"
            visible: root.dismissible
            variant: "ghost"
            iconName: "x"
            implicitHeight: 32
            Accessible.name: "Dismiss"
            onClicked: root.dismissed()
        }
    }
}
