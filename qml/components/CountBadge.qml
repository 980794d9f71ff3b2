import QtQuick
import BrivelApp

// The sidebar's count of outstanding work: hidden at zero, capped at "99+".
Rectangle {
    id: badge

    property int count: 0

    visible: count > 0
    implicitHeight: 22
    implicitWidth: Math.max(22, label.implicitWidth + 12)
    radius: 11
    color: Theme.brand

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: badge.count > 99 ? "99+" : String(badge.count)
        textFormat: Text.PlainText
        color: Theme.brandInk
        font.pixelSize: Theme.fontXs
        font.weight: Font.Bold
    }
}
