import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// A stored session exists but the service did not answer. Offline is not
// signed out: the screen offers a retry and a sign-out, never the sign-in
// form, and keeps the technical detail selectable for copying.
AuthCard {
    id: page
    objectName: "unreachablePage"

    VelmIcon {
        name: "wifi-off"
        color: Theme.muted
        size: Theme.iconXl
    }

    ScreenHeading { text: "Can't reach Velm" }

    ScreenText {
        objectName: "message"
        text: Values.text(Auth.error) || "Check your internet connection and try again."
    }

    VelmButton {
        objectName: "retryButton"
        Layout.fillWidth: true
        text: "Try again"
        iconName: "refresh-cw"
        busy: Auth.busy
        onClicked: Auth.start()
    }

    VelmButton {
        objectName: "signOutButton"
        Layout.fillWidth: true
        text: "Sign out"
        variant: "ghost"
        enabled: true
        onClicked: Auth.signOut()
    }

    LinkText {
        id: detailsLink
        objectName: "detailsLink"
        // The technical details show only while this is true; a new screen
        // always starts with them closed.
        property bool open: false
        Layout.alignment: Qt.AlignHCenter
        visible: Auth.errorDetail !== ""
        text: open ? "Hide technical details" : "Technical details"
        onActivated: open = !open
    }

    TextEdit {
        objectName: "details"
        Layout.fillWidth: true
        visible: detailsLink.open && Auth.errorDetail !== ""
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        textFormat: TextEdit.PlainText
        font.family: "monospace"
        font.pixelSize: Theme.fontXs
        color: Theme.muted
        selectionColor: Theme.brandSoft
        selectedTextColor: Theme.text
        text: Auth.errorDetail + "\n" + "Brivel " + App.version + " \u00b7 " + App.platform + " \u00b7 " + App.apiUrl
    }
}
