import QtQuick
import QtQuick.Layouts
import BrivelApp

// The heading of a signed-out card: one line in the display face, at its
// natural width at the card's left.
Text {
    Layout.alignment: Qt.AlignLeft
    color: Theme.text
    font.family: Theme.displayFamily
    font.pixelSize: Theme.fontXl
    font.bold: true
    textFormat: Text.PlainText
}
