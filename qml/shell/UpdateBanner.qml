import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// Announces an optional update inside the signed-in console. A required update
// replaces the whole shell with its own screen, so the banner stays out of the
// way then. Closing it lasts as long as the shell that holds it.
Rectangle {
    id: root

    property bool dismissed: false

    // The banner's own condition, independent of whether an ancestor is shown.
    readonly property bool shown: Update.updateAvailable && !Update.updateRequired && !dismissed

    visible: shown
    implicitHeight: shown ? 48 : 0
    color: Theme.brandSoft

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.space4xl
        anchors.rightMargin: Theme.space
        spacing: Theme.spaceLg

        VelmIcon {
            name: "download"
            size: Theme.iconMd
            color: Theme.brand600
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            objectName: "bannerText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: "Brivel " + Values.isolate(Update.latestVersion) + " is available."
                  + (App.isMobile ? " Ask your Velm contact for the new build." : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
        }

        VelmButton {
            objectName: "downloadButton"
            variant: "ghost"
            text: "Download"
            implicitHeight: Theme.controlSm
            visible: Update.canDownload && !App.isMobile
            Layout.alignment: Qt.AlignVCenter
            onClicked: Update.openDownload()
        }

        VelmButton {
            objectName: "dismissButton"
            variant: "ghost"
            iconName: "x"
            text: ""
            implicitHeight: Theme.controlSm
            Accessible.name: "Dismiss"
            Layout.alignment: Qt.AlignVCenter
            onClicked: root.dismissed = true
        }
    }
}
