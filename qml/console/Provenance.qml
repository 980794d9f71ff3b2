import QtQuick
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// Who performed a recorded act, when, by which channel, and from which
// address and device. The container gives the provenance map and the verb and
// hides the panel when a record has no actor; the panel only shows.
Rectangle {
    id: root

    // label, stamp, method, reference, ip, device; missing keys read as empty.
    property var p: ({})
    property string verb: "Payment verified"

    readonly property string method: Values.field(root.p, "method")
    readonly property string reference: Values.field(root.p, "reference")
    readonly property string ip: Values.field(root.p, "ip")
    readonly property string device: Values.field(root.p, "device")

    color: Theme.panel2
    radius: Theme.radius
    implicitHeight: column.height + 28

    Column {
        id: column
        x: Theme.spaceXl
        y: Theme.spaceXl
        width: Math.max(0, root.width - 28)
        spacing: Theme.spaceSm

        SectionTitle {
            text: root.verb
            iconName: "fingerprint"
        }

        Text {
            objectName: "actorLine"
            width: column.width
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            color: Theme.text
            font.pixelSize: Theme.fontSm
            text: "<b>" + App.escapeHtml(Values.field(root.p, "label")) + "</b>"
                  + "<font color=\"" + Theme.mutedName + "\"> · " + App.escapeHtml(Values.field(root.p, "stamp")) + "</font>"
        }

        Text {
            objectName: "channelLine"
            width: column.width
            visible: root.method !== "" || root.reference !== ""
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: Theme.fontSm
            text: Values.isolate(root.method) + (root.reference !== "" ? " · ref " + Values.isolate(root.reference) : "")
        }

        Item {
            width: column.width
            height: 5

            Rectangle {
                y: 4
                width: parent.width
                height: 1
                color: Theme.line
            }
        }

        Row {
            spacing: Theme.spaceSm

            VelmIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "globe"
                size: Theme.iconXs
                color: Theme.dim
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "IP"
                color: Theme.muted
                font.pixelSize: Theme.fontXs
            }
            Text {
                objectName: "ipText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.ip !== "" ? root.ip : "not recorded"
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontXs
                font.family: "monospace"
            }
        }

        Row {
            width: column.width
            spacing: Theme.spaceSm

            VelmIcon {
                id: deviceIcon
                name: "monitor"
                size: Theme.iconXs
                color: Theme.dim
            }
            Text {
                objectName: "deviceText"
                width: Math.max(0, column.width - deviceIcon.width - 6)
                text: root.device !== "" ? root.device : "device not recorded"
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.muted
                font.pixelSize: Theme.fontXs
                font.family: "monospace"
            }
        }
    }
}
