import QtQuick
import BrivelApp

// Shown while the stored session is restored: the brand and a turning
// spinner, nothing to press. It ends when the session state changes.
Item {
    id: page
    objectName: "startingPage"

    Column {
        anchors.centerIn: parent
        spacing: Theme.space5xl

        BrandLockup {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Spinner {
            objectName: "startingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            size: Theme.iconLg
            color: Theme.muted
        }
    }
}
