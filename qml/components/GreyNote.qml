import QtQuick
import BrivelApp

// A grey box of wrapped muted text: a note kept with a record (why a refund
// differed, what the customer was told, a reviewer's note). `textName` names
// the text inside it for those who look it up.
Rectangle {
    id: note

    property string text: ""
    property string textName: "noteText"

    implicitHeight: noteText.implicitHeight + 2 * Theme.spaceMd
    radius: Theme.radius
    color: Theme.panel2

    Text {
        id: noteText
        objectName: note.textName
        x: Theme.spaceMd
        y: Theme.spaceMd
        width: parent.width - 2 * Theme.spaceMd
        text: note.text
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSm
        wrapMode: Text.Wrap
    }
}
