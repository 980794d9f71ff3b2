import QtQuick
import QtQuick.Layouts
import BrivelApp
import "Values.js" as Values

// One figure in a tile: caption, the figure in large type and an optional
// hint, on one line unless `hintWraps`. The caller's layout gives the width.
Panel {
    id: tile

    property string label: ""
    property var value: ""
    property string hint: ""
    property bool accent: false
    property bool hintWraps: false

    implicitHeight: column.implicitHeight + 36
    color: accent ? Theme.brandSoft : Theme.panel
    border.color: accent ? Theme.brandLine : Theme.line2

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.space3xl
        spacing: Theme.spaceSm

        Text {
            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
            text: tile.label
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: Theme.fontSm
        }
        Text {
            objectName: "value"
            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
            text: Values.text(tile.value)
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontXl + 4
            font.bold: true
        }
        Text {
            objectName: "hint"
            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
            Layout.fillWidth: tile.hintWraps
            visible: tile.hint !== ""
            wrapMode: tile.hintWraps ? Text.Wrap : Text.NoWrap
            text: tile.hint
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: Theme.fontXs
        }
    }
}
