import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// One payment channel on the payment setup page: its kind (and bank), the
// number customers send to, the registered name with the name customers
// see, its instructions, and its edit and remove buttons. A channel hidden
// from customers is filled grey and says so. It reads only its own row
// (`record`), so a reload that leaves the channel alone leaves the row alone.
Rectangle {
    id: row

    required property var record
    readonly property bool shown: record ? record.is_active === true : false

    signal edit(var method)
    signal remove(var method)

    implicitHeight: content.implicitHeight + 28
    radius: Theme.radius
    color: shown ? Theme.panel : Theme.panel2
    border.width: 1
    border.color: Theme.line2

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spaceXl
        spacing: Theme.spaceLg

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3

            Flow {
                Layout.fillWidth: true
                spacing: Theme.spaceSm

                VelmIcon {
                    objectName: "kindIcon"
                    name: Values.field(row.record, "kind") === "bank_transfer" ? "landmark" : "wallet"
                    size: Theme.iconInlineSm
                    color: Theme.brand600
                    height: Math.max(size, kindLine.implicitHeight, hiddenChip.visible ? hiddenChip.height : 0)
                    y: 0
                }
                Text {
                    id: kindLine
                    objectName: "kindLine"
                    height: Math.max(implicitHeight, hiddenChip.visible ? hiddenChip.height : 0)
                    verticalAlignment: Text.AlignVCenter
                    text: (Money.kindLabel(Values.field(row.record, "kind"))
                           + (Values.field(row.record, "bank_name") !== "" ? " \u00b7 " + Values.isolate(Values.field(row.record, "bank_name")) : ""))
                          .toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.brand600
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 0.6
                }
                Chip {
                    id: hiddenChip
                    objectName: "hiddenChip"
                    visible: !row.shown
                    text: "Hidden"
                    tone: "gray"
                    dot: false
                }
            }

            Text {
                objectName: "accountNumber"
                Layout.fillWidth: true
                text: Values.field(row.record, "account_number")
                textFormat: Text.PlainText
                color: Theme.text
                font.family: "monospace"
                font.bold: true
                wrapMode: Text.WrapAnywhere
            }

            Text {
                objectName: "names"
                Layout.fillWidth: true
                text: App.escapeHtml(Values.field(row.record, "account_name")) + " <font color=\"" + Theme.dimName + "\">("
                      + App.escapeHtml(Values.field(row.record, "label")) + ")</font>"
                textFormat: Text.StyledText
                color: Theme.text
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "instructions"
                visible: text !== ""
                Layout.fillWidth: true
                text: Values.field(row.record, "instructions")
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontXs
                wrapMode: Text.Wrap
            }
        }

        VelmButton {
            objectName: "editButton"
            Layout.alignment: Qt.AlignTop
            variant: "ghost"
            iconName: "file-text"
            text: ""
            enabled: !Money.busy
            Accessible.name: "Edit channel"
            onClicked: row.edit(row.record)
            VelmToolTip {
                visible: parent.hovered
                text: "Edit channel"
            }
        }

        VelmButton {
            objectName: "removeButton"
            Layout.alignment: Qt.AlignTop
            variant: "ghost"
            iconName: "x"
            text: ""
            enabled: !Money.busy
            Accessible.name: "Remove channel"
            onClicked: row.remove(row.record)
            VelmToolTip {
                visible: parent.hovered
                text: "Remove channel"
            }
        }
    }
}
