import QtQuick
import QtQuick.Controls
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

    // Placed by hand as a row would place them, which costs a layout per
    // entry less: 2 px, the icon, the label taking the rest, the count when
    // there is one, 4 px, with spaceLg between them; each centred on whole
    // pixels.
    contentItem: Item {
        implicitWidth: label.x + label.implicitWidth + (badge.visible ? Theme.spaceLg + badge.implicitWidth : 0)
                       + Theme.spaceLg + 4
        implicitHeight: Math.max(icon.implicitHeight, label.implicitHeight, badge.visible ? badge.implicitHeight : 0)

        VelmIcon {
            id: icon
            x: 2 + Theme.spaceLg
            y: Math.round((parent.height - height) / 2)
            name: root.iconName
            size: Theme.iconMd
            color: root.active ? Theme.brand600 : Theme.muted
        }

        Text {
            id: label
            x: icon.x + icon.width + Theme.spaceLg
            y: Math.round((parent.height - height) / 2)
            width: Math.max(0, (badge.visible ? badge.x - Theme.spaceLg : parent.width - 4 - Theme.spaceLg) - x)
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
            id: badge
            x: parent.width - 4 - Theme.spaceLg - width
            y: Math.round((parent.height - height) / 2)
            count: root.count
        }
    }
}
