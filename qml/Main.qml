import QtQuick
import QtQuick.Controls.Basic
import BrivelApp
import BrivelApp.Backend

// The one application window. It shows a single screen at a time: the update
// screen whenever the running version is no longer supported, otherwise the
// screen of the session state. A change of choice rebuilds the screen, so
// every sign-in starts a fresh shell and every sign-in form starts empty.
ApplicationWindow {
    id: root

    title: Console.businessName !== "" ? Console.businessName + " \u00b7 Brivel" : "Brivel"
    visible: true
    width: 1280
    height: 820
    minimumWidth: App.isMobile ? 0 : 1024
    minimumHeight: App.isMobile ? 0 : 680
    visibility: App.isMobile ? Window.Maximized : Window.Windowed
    color: Theme.bg
    font.family: Theme.bodyFamily

    // Set by the program while the window has not drawn its first picture:
    // that picture is the starting screen, even when the keychain said
    // meanwhile that no session is stored (it is asked while the documents
    // load), and the sign-in screen comes with the next one.
    property bool holdStartingScreen: false

    Loader {
        id: screen
        objectName: "screen"
        anchors.fill: parent
        // The loader is a focus scope: the screen's own first field gets the
        // keyboard only while the loader holds the focus.
        focus: true
        // Depends on Update.updateRequired, Auth.state and
        // holdStartingScreen only; the loader
        // keeps the current screen while the chosen document stays the same.
        // Each screen's document is compiled only when it is first chosen,
        // so the window's first frame waits for the starting screen alone.
        source: {
            if (Update.updateRequired)
                return "pages/UpdateRequiredPage.qml"
            if (root.holdStartingScreen)
                return "pages/StartingPage.qml"
            switch (Auth.state) {
            case Auth.SignedIn: return "shell/Shell.qml"
            case Auth.MustChangePassword: return "pages/ChangePasswordPage.qml"
            case Auth.Unreachable: return "pages/UnreachablePage.qml"
            case Auth.SignedOut: return "pages/LoginPage.qml"
            default: return "pages/StartingPage.qml"
            }
        }
    }
}
