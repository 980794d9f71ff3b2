import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The sign-in form. It holds no session logic: what the user typed goes to
// Auth exactly as typed, Auth's busy flag drives the button and its error
// text the notice. A failed sign-in keeps both fields as they were.
AuthCard {
    id: page
    objectName: "loginPage"

    function submit() {
        Auth.signIn(email.text, password.text)
    }

    Component.onCompleted: email.field.forceActiveFocus()

    BrandLockup {}

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spaceSm
        ScreenHeading { text: "Sign in to your venue" }
        ScreenText { text: "Use the same email and password as the Velm web console." }
    }

    VelmField {
        id: email
        objectName: "emailField"
        Layout.fillWidth: true
        label: "Email"
        placeholder: "frontdesk@casaalon.ph"
        inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        onAccepted: password.field.forceActiveFocus()
    }

    VelmField {
        id: password
        objectName: "passwordField"
        Layout.fillWidth: true
        label: "Password"
        password: true
        onAccepted: page.submit()
    }

    Notice {
        objectName: "notice"
        Layout.fillWidth: true
        text: Values.text(Auth.error)
    }

    VelmButton {
        objectName: "signInButton"
        Layout.fillWidth: true
        text: "Sign in"
        busy: Auth.busy
        onClicked: page.submit()
    }

    LinkText {
        objectName: "forgotLink"
        Layout.alignment: Qt.AlignHCenter
        text: "Forgot your password?"
        onActivated: App.openWeb("/auth/forgot-password")
    }
}
