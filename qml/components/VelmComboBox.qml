import QtQuick
import QtQuick.Controls.Basic
import BrivelApp
import "Values.js" as Values

// A choice among a few rows, in the look of the console's text fields: a
// field-high panel with a chevron, its list dropping below it. Rows are
// plain text (the model's strings, or `textRole` of its records). The
// keyboard works as in any combo box: Space opens the list, Up and Down
// move the choice, Enter takes the highlighted row, Escape closes the list.
ComboBox {
    id: control

    implicitHeight: Theme.touch
    leftPadding: Theme.spaceXl
    rightPadding: 40
    font.pixelSize: Theme.fontMd
    hoverEnabled: true

    contentItem: Text {
        objectName: "shown"
        text: Values.text(control.displayText)
        textFormat: Text.PlainText
        color: Theme.text
        font: control.font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: VelmIcon {
        x: control.width - width - 14
        y: (control.height - height) / 2
        // The icon set's chevron, turned to point down.
        name: "chevron-right"
        rotation: 90
        size: Theme.iconMd
        color: Theme.muted
    }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.panel
        border.width: control.visualFocus || control.popup.visible ? 2 : 1
        border.color: control.visualFocus || control.popup.visible ? Theme.brand
                     : control.hovered ? Theme.brandLine : Theme.line
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : 0
        implicitHeight: Theme.controlMd
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: Values.text(control.textRole !== "" && row.modelData ? row.modelData[control.textRole] : row.modelData)
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontMd
            font.weight: control.currentIndex === row.index ? Font.DemiBold : Font.Normal
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: row.highlighted ? Theme.panel2 : "transparent"
        }
    }

    popup: Popup {
        y: control.height + 4
        width: control.width
        height: Math.min(contentItem.implicitHeight + 12, control.Window.height - topMargin - bottomMargin)
        topMargin: Theme.spaceSm
        bottomMargin: Theme.spaceSm
        padding: Theme.spaceSm

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: Theme.radius
            color: Theme.panel
            border.width: 1
            border.color: Theme.line
        }
    }
}
