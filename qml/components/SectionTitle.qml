import QtQuick
import QtQuick.Layouts
import BrivelApp

// The small upper-case heading over a group of lines, with an optional icon.
RowLayout {
    id: title

    property string text: ""
    property string iconName: ""

    spacing: Theme.spaceSm

    VelmIcon {
        Layout.alignment: Qt.AlignVCenter
        visible: title.iconName !== ""
        name: title.iconName
        size: Theme.iconInlineSm
        color: Theme.dim
    }
    Text {
        Layout.alignment: Qt.AlignVCenter
        text: title.text.toUpperCase()
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.8
    }
}
