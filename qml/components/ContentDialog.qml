import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import BrivelApp

// The frame every content dialog shares: modal and centred in the window,
// as wide as `maxWidth` allows inside its parent less 32, at most 92 % of the
// parent's height, no padding, a panel with large corners over a dimmed window.
// What had the keyboard before it opened has it again when it closes.
Dialog {
    id: frame

    readonly property FocusReturn focusReturn: FocusReturn { popup: frame }

    property int maxWidth: 600
    readonly property real parentWidth: parent ? parent.width : maxWidth
    readonly property real parentHeight: parent ? parent.height : 900

    modal: true
    dim: true
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(maxWidth, parentWidth - 32)
    height: Math.min(implicitHeight, 0.92 * parentHeight)
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0

    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    background: Rectangle {
        radius: Theme.radiusLg
        color: Theme.panel
    }
}
