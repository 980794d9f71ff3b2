import QtQuick
import BrivelApp

// The keyboard focus ring every control shows: 2 px of Theme.focusRing, 3 px
// outside the item it is placed in (the control's background), with the
// control's corners rounded 3 px further. The control binds `visible` to its
// visualFocus, so a click never shows it.
Rectangle {
    property real controlRadius: Theme.radius

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
}
