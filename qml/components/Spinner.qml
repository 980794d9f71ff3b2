import QtQuick
import BrivelApp

// The console's one busy indicator. The turn runs only while the item is
// really visible (an ancestor hidden stops it too) and restarts from 0 each
// time it shows again.
VelmIcon {
    id: spinner

    name: "refresh-cw"

    RotationAnimator on rotation {
        objectName: "turn"
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible
    }
}
