pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values

// The history of one booking or one package, oldest first as given: one
// entry per decorated event, a round marker in the event's tone with a rail
// down to the next entry's marker, then the server's summary and detail, the
// time and who did it. The words are the server's; the marker and the time
// and person lines come from the event's decoration.
ColumnLayout {
    id: root

    property var events: []
    property string emptyText: "Nothing has happened to this booking yet."
    readonly property int count: events && events.length !== undefined ? events.length : 0

    spacing: 0

    Text {
        objectName: "emptyText"
        visible: root.count === 0
        Layout.fillWidth: true
        text: root.emptyText
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSm
        wrapMode: Text.Wrap
    }

    Repeater {
        id: entries
        objectName: "entries"
        model: root.count

        delegate: RowLayout {
            id: entry
            required property int index
            readonly property var event: root.events[index] || ({})
            readonly property string tone: entry.event._marker ? Values.text(entry.event._marker.tone) : ""
            readonly property string detail: Values.field(entry.event, "detail")
            readonly property string by: Values.field(entry.event, "_by")
            readonly property bool last: index === root.count - 1

            objectName: "entry:" + index
            Layout.fillWidth: true
            spacing: Theme.spaceLg

            Item {
                Layout.preferredWidth: 32
                Layout.fillHeight: true
                Layout.minimumHeight: 32

                Rectangle {
                    objectName: "marker"
                    width: 32
                    height: 32
                    radius: 16
                    color: Theme.markerFill(entry.tone)
                    border.width: 1
                    border.color: Theme.markerRing(entry.tone)
                    VelmIcon {
                        objectName: "markerIcon"
                        anchors.centerIn: parent
                        name: entry.event._marker ? Values.text(entry.event._marker.icon) : ""
                        size: Theme.iconInlineMd
                        color: Theme.markerInk(entry.tone)
                    }
                }
                Rectangle {
                    objectName: "rail"
                    visible: !entry.last
                    x: 15.5
                    y: 32
                    width: 1
                    height: Math.max(0, parent.height - 32)
                    color: Theme.line
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.bottomMargin: Theme.space2xl
                spacing: Theme.space2xs

                Text {
                    objectName: "summary"
                    Layout.fillWidth: true
                    text: Values.field(entry.event, "summary")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontSm
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "detail"
                    visible: entry.detail !== ""
                    Layout.fillWidth: true
                    text: entry.detail
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "stamp"
                    Layout.fillWidth: true
                    text: Values.field(entry.event, "_stamp")
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "person"
                    visible: entry.by !== ""
                    Layout.fillWidth: true
                    text: entry.by
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                    wrapMode: Text.WrapAnywhere
                }
            }
        }
    }
}
