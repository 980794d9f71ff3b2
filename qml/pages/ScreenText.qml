import QtQuick
import QtQuick.Layouts
import BrivelApp

// A wrapping paragraph of a signed-out card in the body face, filling the
// card's width. Shows what it is given as plain text.
Text {
    Layout.fillWidth: true
    color: Theme.muted
    font.family: Theme.bodyFamily
    font.pixelSize: Theme.fontMd
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
