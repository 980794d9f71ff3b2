import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The forced change of a temporary password. The screen's one rule of its
// own is that the new password and its confirmation match exactly; the
// length rule and everything else belong to Auth.
AuthCard {
    id: page
    objectName: "changePasswordPage"

    // The mismatch text; shown in preference to Auth.error until the next
    // submit empties it.
    property string localError: ""

    function submit() {
        localError = ""
        if (newPassword.text !== confirmation.text) {
            localError = "The two new passwords don't match."
            return
        }
        Auth.changePassword(current.text, newPassword.text)
    }

    Component.onCompleted: current.field.forceActiveFocus()

    BrandLockup {}

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spaceSm
        ScreenHeading { text: "Set your own password" }
        ScreenText {
            text: "Your account was set up with a temporary password. Choose your own to continue. It works on the web console too."
        }
    }

    VelmField {
        id: current
        objectName: "currentField"
        Layout.fillWidth: true
        label: "Temporary password"
        password: true
        onAccepted: newPassword.field.forceActiveFocus()
    }

    VelmField {
        id: newPassword
        objectName: "newField"
        Layout.fillWidth: true
        label: "New password"
        placeholder: "At least 8 characters"
        password: true
        onAccepted: confirmation.field.forceActiveFocus()
    }

    VelmField {
        id: confirmation
        objectName: "confirmField"
        Layout.fillWidth: true
        label: "Confirm new password"
        password: true
        onAccepted: page.submit()
    }

    Notice {
        objectName: "notice"
        Layout.fillWidth: true
        text: page.localError !== "" ? page.localError : Values.text(Auth.error)
    }

    VelmButton {
        objectName: "saveButton"
        Layout.fillWidth: true
        text: "Save password"
        busy: Auth.busy
        onClicked: page.submit()
    }

    VelmButton {
        objectName: "signOutButton"
        Layout.fillWidth: true
        text: "Sign out"
        variant: "ghost"
        enabled: !Auth.busy
        onClicked: Auth.signOut()
    }
}
