import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "Scroll.js" as Scroll

// A labelled multi-line field whose text is capped in UTF-8 bytes, because the
// server counts free text in bytes. Every change is capped, whatever its source
// (typing, pasting, an input method, or a page writing `text`); the beginning
// of the text is always kept. The area grows with its text and has no scroll
// of its own: while it has the keyboard, the page or dialog body around it
// scrolls to keep the caret in view. Tab and Shift+Tab move the focus on and
// back, as everywhere else; they never type a tab character.
ColumnLayout {
    id: root

    property alias text: area.text
    property string label: ""
    property string hint: ""
    property string helper: ""
    property string placeholder: ""
    property int maxBytes: 1000
    property int rows: 3

    // Gives the keyboard to the field, the caret after its text.
    function takeFocus(reason) {
        area.cursorPosition = area.length
        area.forceActiveFocus(reason === undefined ? Qt.OtherFocusReason : reason)
    }

    spacing: Theme.spaceSm

    RowLayout {
        visible: root.label !== ""
        spacing: Theme.spaceXs

        Text {
            text: root.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            font.weight: Font.DemiBold
            wrapMode: Text.NoWrap
        }
        Text {
            visible: root.hint !== ""
            text: root.hint
            textFormat: Text.PlainText
            color: Theme.dim
            font.pixelSize: Theme.fontSm
            wrapMode: Text.NoWrap
        }
    }

    TextArea {
        id: area
        objectName: "area"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, root.rows * 22 + 24,
                                         placeholder.implicitHeight + topPadding + bottomPadding)
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: Theme.text
        font.pixelSize: Theme.fontMd
        padding: Theme.spaceLg
        selectByMouse: true
        Accessible.description: root.placeholder

        // The style's placeholder stays on one line and is cut; this one
        // wraps, and the area grows to hold it.
        Text {
            id: placeholder
            objectName: "placeholder"
            x: area.leftPadding
            y: area.topPadding
            width: Math.max(0, area.width - area.leftPadding - area.rightPadding)
            visible: area.length === 0 && area.preeditText === ""
            text: root.placeholder
            textFormat: Text.PlainText
            font: area.font
            color: Theme.dim
            wrapMode: Text.Wrap
        }

        Keys.onPressed: (event) => {
            const back = event.key === Qt.Key_Backtab
                         || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier))
            if (!back && (event.key !== Qt.Key_Tab || (event.modifiers & Qt.ControlModifier)))
                return
            event.accepted = true
            const next = area.nextItemInFocusChain(!back)
            if (next && next !== area)
                next.forceActiveFocus(back ? Qt.BacktabFocusReason : Qt.TabFocusReason)
        }

        function followCaret() {
            if (activeFocus)
                Scroll.revealCaret(Scroll.flickableOf(root), area, 4)
        }
        onCursorRectangleChanged: followCaret()
        onActiveFocusChanged: followCaret()
        onHeightChanged: followCaret()


        background: Rectangle {
            radius: Theme.radius
            color: Theme.panel
            border.width: area.activeFocus ? 2 : 1
            border.color: area.activeFocus ? Theme.brand : Theme.line
        }

        onTextChanged: {
            if (App.utf8Length(text) <= root.maxBytes)
                return
            const p = cursorPosition
            const kept = App.clampUtf8(text, root.maxBytes)
            // The kept text is a beginning of the old one, so cutting the tail
            // is the same replacement and keeps the edit history. The removal
            // runs this handler once more, which then finds the text within the cap.
            remove(kept.length, length)
            cursorPosition = Math.min(p, length)
        }
    }

    Text {
        visible: root.helper !== ""
        Layout.fillWidth: true
        text: root.helper
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: Theme.fontXs
        wrapMode: Text.Wrap
    }
}
