import QtQuick
import QtQuick.Controls.Basic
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

    Loader {
        id: screen
        objectName: "screen"
        anchors.fill: parent
        // The loader is a focus scope: the screen's own first field gets the
        // keyboard only while the loader holds the focus.
        focus: true
        // Depends on Update.updateRequired and Auth.state only; the loader
        // keeps the current screen while the chosen component stays the same.
        sourceComponent: {
            if (Update.updateRequired)
                return updateRequired
            switch (Auth.state) {
            case Auth.SignedIn: return shell
            case Auth.MustChangePassword: return changePassword
            case Auth.Unreachable: return unreachable
            case Auth.SignedOut: return login
            default: return starting
            }
        }
    }

    Component { id: starting; StartingPage {} }
    Component { id: login; LoginPage {} }
    Component { id: changePassword; ChangePasswordPage {} }
    Component { id: unreachable; UnreachablePage {} }
    Component { id: updateRequired; UpdateRequiredPage {} }
    Component { id: shell; Shell {} }
}
