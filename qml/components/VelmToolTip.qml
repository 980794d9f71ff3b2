import QtQuick
import QtQuick.Controls.Basic
import BrivelApp

// The console's tool tip: a short dark label over the control it explains.
// Declare it inside that control and bind `visible` (usually to `hovered`);
// it shows after a short pause, so a pointer passing by raises nothing.
ToolTip {
    id: tip

    delay: 500
    // Long texts wrap instead of running across the window.
    width: Math.min(implicitWidth, 320)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    padding: 0
    topPadding: Theme.spaceSm
    bottomPadding: Theme.spaceSm
    leftPadding: Theme.spaceMd
    rightPadding: Theme.spaceMd
    margins: Theme.space
    font.family: Theme.bodyFamily
    font.pixelSize: Theme.fontXs
    font.weight: Font.Medium

    contentItem: Text {
        objectName: "toolTipText"
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        color: Theme.panel
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: Theme.radiusSm
        color: Theme.text
    }
}
