import QtQuick
import QtQuick.Layouts
import BrivelApp

// One labelled line: the label at the left on one line, the value right
// aligned in the rest of the width, wrapping onto further lines.
RowLayout {
    id: row

    property string label: ""
    property string value: ""
    property bool strong: false
    property bool mono: false
    property color valueColor: Theme.text

    spacing: Theme.space2xl

    Text {
        Layout.alignment: Qt.AlignTop
        text: row.label
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSm
        wrapMode: Text.NoWrap
    }
    Text {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        text: row.value
        textFormat: Text.PlainText
        color: row.valueColor
        font.pixelSize: Theme.fontSm
        font.weight: row.strong ? Font.Bold : Font.DemiBold
        font.family: row.mono ? "monospace" : Theme.bodyFamily
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
    }
}
