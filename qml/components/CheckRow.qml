import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "Values.js" as Values

// A check box with styled text beside it, bordered or bare. The whole row is
// the hit target; by keyboard, Tab reaches the box (with its focus ring) and
// Space, Enter or Return flips it. Its text is styled text: a page that puts
// an outside value into it passes that value through escapeHtml() first.
Rectangle {
    id: root

    property alias checked: box.checked
    property string text: ""
    property bool bordered: true

    // HTML-escapes a value for use inside `text`.
    function escapeHtml(value) {
        return Values.inSentence(value)
    }

    color: bordered ? (checked ? Theme.brandSoft : Theme.panel) : "transparent"
    border.width: bordered ? 1 : 0
    border.color: checked ? Theme.brandLine : Theme.line
    radius: Theme.radius
    implicitHeight: row.implicitHeight + (bordered ? 24 : 0)

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.bordered ? 12 : 0
        spacing: Theme.spaceMd

        CheckBox {
            id: box
            objectName: "box"
            Layout.alignment: Qt.AlignTop
            padding: 0
            spacing: 0
            text: ""
            implicitWidth: indicator.implicitWidth
            implicitHeight: indicator.implicitHeight
            Keys.onReturnPressed: (event) => root.keyToggle(event)
            Keys.onEnterPressed: (event) => root.keyToggle(event)
            indicator: Rectangle {
                implicitWidth: 22
                implicitHeight: 22
                x: 0
                y: 0
                radius: 6
                color: box.checked ? Theme.brand : Theme.panel
                border.width: box.checked ? 0 : 1.5
                border.color: Theme.dim

                VelmIcon {
                    anchors.centerIn: parent
                    visible: box.checked
                    name: "check"
                    color: Theme.brandInk
                    size: Theme.icon
                }
                FocusRing {
                    shown: box.visualFocus
                    controlRadius: 6
                }
            }
            contentItem: Item {}
        }

        Text {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.StyledText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }
    }

    // A held key flips the box once.
    function keyToggle(event) {
        event.accepted = true
        if (!event.isAutoRepeat)
            box.toggle()
    }

    TapHandler {
        onTapped: (eventPoint) => {
            // A tap on the box is the box's own click; flipping here too would undo it.
            const p = box.mapFromItem(root, eventPoint.position.x, eventPoint.position.y)
            if (!box.contains(p))
                box.toggle()
        }
    }
}
