import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// Blocks the console while the platform's minimum version is above this
// build. The session underneath is left alone; the screen goes away when a
// later check lifts the requirement.
AuthCard {
    id: page
    objectName: "updateRequiredPage"

    // A download is offered only on the desktop and only for an address that
    // will open (https); otherwise the screen says whom to ask.
    readonly property bool offersDownload: Update.canDownload && !App.isMobile
    // The platform's web domain, a build setting: named as it stands, even
    // when the web console's address is overridden for this run.
    readonly property string webDomain: App.webDomain

    VelmIcon {
        name: "download"
        color: Theme.brand
        size: Theme.iconXl
    }

    ScreenHeading { text: "Update Brivel to continue" }

    ScreenText {
        objectName: "versionLine"
        text: "This version (" + App.version + ") is no longer supported"
              + (Update.latestVersion !== "" ? ". Version " + Values.isolate(Update.latestVersion) + " is available." : ".")
    }

    ScreenText {
        objectName: "notes"
        visible: Update.notes !== ""
        color: Theme.text
        text: Values.text(Update.notes)
    }

    VelmButton {
        objectName: "downloadButton"
        Layout.fillWidth: true
        visible: page.offersDownload
        text: "Download the update"
        iconName: "download"
        onClicked: Update.openDownload()
    }

    ScreenText {
        objectName: "noDownload"
        visible: !page.offersDownload
        text: "Ask your Velm contact for the latest build. Until then, the web console at "
              + page.webDomain + " works as usual."
    }

    VelmButton {
        objectName: "webButton"
        Layout.fillWidth: true
        text: "Open the web console"
        iconName: "external-link"
        variant: "secondary"
        onClicked: App.openWeb("/tenant/dashboard")
    }
}
