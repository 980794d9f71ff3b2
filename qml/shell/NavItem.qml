import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrivelApp
import "../components/Press.js" as Press

// One entry of the sidebar: icon, label and count, drawn as selected when it
// is the current section. The sidebar sets its width; its height is 44.
AbstractButton {
    id: root

    property string iconName: ""
    property bool active: false
    property int count: 0

    implicitHeight: Theme.controlLg
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0

    Keys.onReturnPressed: (event) => Press.key(root, event)
    Keys.onEnterPressed: (event) => Press.key(root, event)

    background: Rectangle {
        radius: Theme.radiusSm
        color: root.active ? Theme.brandSoft
             : root.pressed ? Theme.bg2
             : root.hovered ? Theme.panel2
             : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.brandLine
    }

    contentItem: RowLayout {
        spacing: Theme.spaceLg

        Item { Layout.preferredWidth: 2 }

        VelmIcon {
            name: root.iconName
            size: Theme.iconMd
            color: root.active ? Theme.brand600 : Theme.muted
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.bodyFamily
            font.pixelSize: Theme.fontMd - 1
            font.weight: root.active ? Font.DemiBold : Font.Medium
            color: root.active ? Theme.text : Theme.muted
        }

        CountBadge {
            count: root.count
            Layout.alignment: Qt.AlignVCenter
        }

        Item { Layout.preferredWidth: 4 }
    }
}
