import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend

// A labelled multi-line field whose text is capped in UTF-8 bytes, because the
// server counts free text in bytes. Every change is capped, whatever its source
// (typing, pasting, an input method, or a page writing `text`); the beginning
// of the text is always kept.
ColumnLayout {
    id: root

    property alias text: area.text
    property string label: ""
    property string hint: ""
    property string helper: ""
    property string placeholder: ""
    property int maxBytes: 1000
    property int rows: 3

    spacing: 6

    RowLayout {
        visible: root.label !== ""
        spacing: 4

        Label {
            text: root.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            font.weight: Font.DemiBold
            wrapMode: Text.NoWrap
        }
        Label {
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
        Layout.preferredHeight: Math.max(implicitHeight, root.rows * 22 + 24)
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: Theme.text
        font.pixelSize: Theme.fontMd
        placeholderText: root.placeholder
        placeholderTextColor: Theme.dim
        padding: 12
        selectByMouse: true

        // Tab moves focus on rather than typing a tab into the text.
        Keys.onTabPressed: function (event) {
            area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }
        Keys.onBacktabPressed: function (event) {
            area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            event.accepted = true
        }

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

    Label {
        visible: root.helper !== ""
        Layout.fillWidth: true
        text: root.helper
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: Theme.fontXs
        wrapMode: Text.Wrap
    }
}
