import QtQuick
import BrivelApp

// The small upper-case heading over a group of lines, with an optional icon
// level with it.
Row {
    id: title

    property string text: ""
    property string iconName: ""

    spacing: Theme.spaceSm

    // Level with the text, in whole pixels.
    VelmIcon {
        y: Math.round((title.height - height) / 2)
        visible: title.iconName !== ""
        name: title.iconName
        size: Theme.iconInlineSm
        color: Theme.dim
    }
    Text {
        y: Math.round((title.height - height) / 2)
        text: title.text.toUpperCase()
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.8
    }
}
