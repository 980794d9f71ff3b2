import QtQuick
import QtQuick.Templates as T
import "Scroll.js" as Scroll

// Whatever had the keyboard before a popup opened has it again once the
// popup has closed, so that someone working by keyboard carries on where
// they were. A control reached by Tab gets its focus back as by Tab, and so
// shows its focus ring again; one that was clicked does not. A control gone
// from view in the meantime (its row removed, its page left) is not given
// focus.
//
//     readonly property FocusReturn focusReturn: FocusReturn { popup: dialog }
QtObject {
    id: focusReturn

    required property T.Popup popup

    property Item _returnTo: null
    property bool _byKeyboard: false

    readonly property Connections _watch: Connections {
        target: focusReturn.popup

        function onAboutToShow() {
            const parentItem = focusReturn.popup.parent
            const window = parentItem ? parentItem.Window.window : null
            const focused = window ? window.activeFocusItem : null
            focusReturn._returnTo = focused
            focusReturn._byKeyboard = Scroll.byKeyboard(focused)
        }

        function onClosed() {
            const back = focusReturn._returnTo
            focusReturn._returnTo = null
            if (!back || !back.visible || !back.Window.window)
                return
            const reason = focusReturn._byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason
            // In an application window the control has the focus back
            // already, given by the popup as it closed: only how it came
            // back is said again, which is what decides its focus ring.
            if (back.activeFocus && back.focusReason !== undefined)
                back.focusReason = reason
            else
                back.forceActiveFocus(reason)
        }
    }
}
