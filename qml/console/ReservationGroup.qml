import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values
import "../components/Press.js" as Press

// One customer group of the reservations list. A lone booking is drawn as a
// row alone; a customer with several bookings on the page gets a header
// (who, how many bookings over which dates, whether any waits for the venue)
// that opens and closes the group, and, while open, the bookings in their
// package bands. The page keeps which groups are open, by customer. A group
// with a header ends in a band of the page's surface, open or closed, so that
// the booking after it never reads as one of its own.
Column {
    id: group

    required property var record
    // Open: the page's choice for this customer.
    property bool open: false
    property bool wide: true
    property string busyId: ""
    property real actionWidth: 158
    // Rows of another view, shown while the view asked for loads: no action.
    property bool stale: false

    signal toggled(string key)
    signal openDetail(var r)
    signal verify()
    signal release(var r)
    signal checkIn(var r)
    signal complete(var r)

    readonly property string key: Values.field(record, "key")
    readonly property var rows: record && Array.isArray(record.rows) ? record.rows : []
    readonly property var subGroups: record && Array.isArray(record.subGroups) ? record.subGroups : []
    readonly property bool lone: rows.length === 1
    // Several bookings: a header and an end band.
    readonly property bool several: rows.length > 1
    readonly property int attention: {
        const n = Number(record ? record.attention : 0)
        return isFinite(n) ? Math.trunc(n) : 0
    }

    // A lone booking has neither header nor end band: they are made only for
    // a group of several.
    Loader {
        active: group.several
        visible: active
        width: group.width
        sourceComponent: AbstractButton {
            id: header
            objectName: "groupHeader"
            height: 52
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            padding: 0
            leftPadding: Theme.space2xl
            rightPadding: Theme.space2xl
            Accessible.name: Values.field(group.record, "name") + ", " + group.rows.length + " bookings"
            Keys.onReturnPressed: (event) => Press.key(header, event)
            Keys.onEnterPressed: (event) => Press.key(header, event)
            onClicked: group.toggled(group.key)

            background: Rectangle {
                color: Qt.alpha(header.hovered ? Theme.bg2 : Theme.panel2, 0.7)
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.line2
                }
                FocusRing {
                    anchors.margins: Theme.space2xs
                    controlRadius: 0
                    shown: header.visualFocus
                }
            }

            contentItem: RowLayout {
                spacing: Theme.spaceMd

                VelmIcon {
                    objectName: "chevron"
                    name: "chevron-right"
                    size: Theme.icon
                    color: Theme.dim
                    rotation: group.open ? 90 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: 120 }
                    }
                }
                Text {
                    objectName: "groupName"
                    Layout.maximumWidth: group.wide ? 320 : 180
                    text: Values.field(group.record, "name")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontSm + 1
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Chip {
                    objectName: "packageChip"
                    visible: Values.field(group.record, "packageName") !== ""
                    text: Values.field(group.record, "packageName")
                    tone: "brand"
                    dot: false
                }
                Text {
                    objectName: "groupFacts"
                    Layout.fillWidth: true
                    text: group.rows.length + " bookings \u00b7 " + Values.isolate(Values.field(group.record, "span"))
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontXs
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Chip {
                    objectName: "attentionChip"
                    visible: group.attention > 0
                    text: group.attention + " needs action"
                    tone: "amber"
                    dot: false
                }
            }
        }
    }

    // A lone booking is its row alone.
    Loader {
        active: group.lone
        visible: active
        width: group.width
        sourceComponent: BookingRow {
            r: group.rows[0]
            indent: 0
        }
    }

    // The bookings of a customer with several, by package, while the group is open.
    Loader {
        active: group.several
        visible: active
        width: group.width
        sourceComponent: Column {
            Repeater {
                objectName: "subGroups"
                model: group.open ? group.subGroups : []
                delegate: Column {
                    id: sub
                    required property var modelData
                    readonly property string label: Values.field(modelData, "label")
                    readonly property var subRows: modelData && Array.isArray(modelData.rows) ? modelData.rows : []
                    width: group.width

                    // A package's band; an unlabelled sub-group (one kind of booking) has none.
                    Loader {
                        active: sub.label !== ""
                        visible: active
                        width: sub.width
                        sourceComponent: Rectangle {
                            objectName: "packageBand"
                            height: 34
                            color: Qt.alpha(Theme.panel2, 0.4)
                            Row {
                                x: 48
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: Theme.spaceSm
                                VelmIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "boxes"
                                    size: Theme.iconXs
                                    color: Theme.dim
                                }
                                Text {
                                    objectName: "bandText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Values.isolate(sub.label) + "  \u00b7 " + sub.subRows.length
                                          + (sub.subRows.length === 1 ? " session" : " sessions")
                                    textFormat: Text.PlainText
                                    color: Theme.muted
                                    font.pixelSize: Theme.fontXs
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                    Repeater {
                        model: sub.subRows
                        delegate: BookingRow {
                            required property var modelData
                            r: modelData
                            indent: sub.label !== "" ? 2 : 1
                        }
                    }
                }
            }
        }
    }

    Loader {
        active: group.several
        visible: active
        width: group.width
        sourceComponent: Rectangle {
            objectName: "groupEnd"
            height: Theme.space
            color: Theme.bg
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.line2
            }
        }
    }

    // A booking of this group, wired to the group's signals.
    component BookingRow: ReservationRow {
        objectName: "row:" + Values.field(r, "id")
        width: group.width
        wide: group.wide
        actionWidth: group.actionWidth
        enabled: !group.stale
        busy: group.busyId !== "" && Values.field(r, "id") === group.busyId
        onOpenDetail: (rr) => group.openDetail(rr)
        onVerify: group.verify()
        onRelease: (rr) => group.release(rr)
        onCheckIn: (rr) => group.checkIn(rr)
        onComplete: (rr) => group.complete(rr)
    }
}
