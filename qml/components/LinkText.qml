import QtQuick
import QtQuick.Controls.Basic
import BrivelApp

// A small text link. Its hit area reaches 10 px beyond the text on every
// side; only the primary button (or a tap) activates it, and it takes no
// keyboard focus.
Label {
    id: link

    signal activated()

    color: area.containsMouse ? Theme.brand600 : Theme.muted
    font.pixelSize: Theme.fontSm
    font.underline: area.containsMouse
    textFormat: Text.PlainText

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -10
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
