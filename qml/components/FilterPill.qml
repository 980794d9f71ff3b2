import QtQuick
import QtQuick.Controls.Basic
import BrivelApp
import "Press.js" as Press

// One tab of a filter row, with an optional count pill and an amber dot for a
// queue that waits. It never changes `selected` itself: callers bind it.
AbstractButton {
    id: pill

    property bool selected: false
    property int count: -1
    property bool urgent: false

    implicitHeight: Theme.controlMd
    implicitWidth: row.implicitWidth + 28
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Keys.onReturnPressed: (event) => Press.key(pill, event)
    Keys.onEnterPressed: (event) => Press.key(pill, event)

    background: Rectangle {
        radius: Theme.radius
        color: pill.selected ? Theme.brand : Theme.panel
        border.width: pill.selected ? 0 : 1
        border.color: pill.hovered && !pill.selected ? Theme.brandLine : Theme.line

        FocusRing {
            shown: pill.visualFocus
        }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.space

            Rectangle {
                objectName: "urgentDot"
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.urgent && !pill.selected && pill.count > 0
                width: 6
                height: 6
                radius: 3
                color: Theme.urgent
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: pill.text
                textFormat: Text.PlainText
                color: pill.selected ? Theme.brandInk : pill.hovered ? Theme.text : Theme.muted
                font.pixelSize: Theme.fontSm + 1
                font.weight: pill.selected ? Font.Bold : Font.DemiBold
                wrapMode: Text.NoWrap
            }
            Rectangle {
                objectName: "countPill"
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.count > 0
                height: 20
                width: Math.max(20, countLabel.implicitWidth + 12)
                radius: 10
                color: pill.selected ? Theme.panel : Theme.panel2

                Text {
                    id: countLabel
                    objectName: "countLabel"
                    anchors.centerIn: parent
                    text: String(pill.count)
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontXs
                    font.weight: Font.Bold
                }
            }
        }
    }
}
