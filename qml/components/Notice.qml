import QtQuick
import QtQuick.Controls.Basic
import BrivelApp

// An inline message box in one of four notice tones; hidden while its text
// is empty. The caller gives the width; the box grows down with the text.
Rectangle {
    id: root

    property string text: ""
    property string tone: "danger"
    readonly property color ink: tone === "danger" ? Theme.danger
                               : tone === "warning" ? Theme.warning
                               : tone === "success" ? Theme.success
                               : Theme.info

    visible: text !== ""
    implicitHeight: label.implicitHeight + 24
    radius: Theme.radius
    color: Qt.rgba(ink.r, ink.g, ink.b, 0.08)
    border.width: 1
    border.color: Qt.rgba(ink.r, ink.g, ink.b, 0.25)

    Label {
        id: label
        objectName: "label"
        anchors.fill: parent
        anchors.margins: 12
        text: root.text
        textFormat: Text.PlainText
        color: root.ink
        font.pixelSize: Theme.fontSm
        font.weight: Font.Normal
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
}
