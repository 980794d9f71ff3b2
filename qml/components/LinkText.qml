import QtQuick
import BrivelApp

// A small text link. Its hit area reaches 10 px beyond the text on every
// side; only the primary button (or a tap) activates it. It takes no
// keyboard focus unless `keyboard` is set: then Tab reaches it, it shows the
// focus ring, and Space, Enter or Return activates it.
Text {
    id: link

    property bool keyboard: false

    signal activated()

    activeFocusOnTab: keyboard
    Keys.onPressed: (event) => {
        if (!link.keyboard || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter))
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            link.activated()
    }

    color: area.containsMouse ? Theme.brand600 : Theme.muted
    font.pixelSize: Theme.fontSm
    font.underline: area.containsMouse
    textFormat: Text.PlainText

    FocusRing {
        shown: link.keyboard && link.activeFocus
        controlRadius: 4
    }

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
