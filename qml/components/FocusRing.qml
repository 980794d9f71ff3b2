import QtQuick
import BrivelApp

// The keyboard focus ring every control shows: 2 px of Theme.focusRing, 3 px
// outside the item it is placed in (the control's background), with the
// control's corners rounded 3 px further. The control binds `shown` to its
// visualFocus, so a click never shows it. The ring is made only while it
// shows: most controls never have the keyboard's focus, and a ring made and
// hidden cost each of them about 10 KiB.
Loader {
    id: ring

    property bool shown: false
    property real controlRadius: Theme.radius

    anchors.fill: parent
    anchors.margins: -3
    active: shown
    visible: active
    sourceComponent: Rectangle {
        objectName: "focusRing"
        radius: ring.controlRadius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
    }
}
