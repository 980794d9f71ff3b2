import QtQuick
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values
import "ReservationColumns.js" as Columns

// One booking of the reservations list: on a wide page one line of the
// bookings table, its cells under the page's column headings; on a narrow
// one a three-line card with the same facts. It shows only what the decorated
// reservation carries and calls nothing: every click ends in one of its
// signals, and the page decides what follows.
//
// Under a customer's group header the page steps rows in (`indent` 1, or 2
// under a package band) and the row leaves the customer's name out. On a
// wide row only the reference and the reviewer's line open the booking; a
// narrow card opens it on a tap anywhere but its action button, which keeps
// its own clicks and is the only part of the row that takes keyboard focus.
Rectangle {
    id: row

    property var r: ({})
    property int indent: 0
    property bool wide: true
    property bool busy: false
    // The widest action button of the page, so that the columns of every
    // row come out the same whatever its own action.
    property real actionWidth: 158

    signal openDetail(var r)
    signal verify()
    signal release(var r)
    signal checkIn(var r)
    signal complete(var r)

    // Each fact of the record, read once; a missing, empty, 0 or false value
    // reads as empty text (the guests as 0).
    readonly property string f_ref: Values.present(r, "_ref")
    readonly property string f_when: Values.present(r, "_when")
    readonly property string f_amount: Values.present(r, "_amount")
    readonly property string f_payLabel: Values.present(r, "_payLabel")
    readonly property string f_payTone: Values.present(r, "_payTone")
    readonly property string f_statusLabel: Values.present(r, "_statusLabel")
    readonly property string f_statusTone: Values.present(r, "_statusTone")
    readonly property string f_who: Values.present(r, "_who")
    readonly property string f_reviewLine: Values.present(r, "_reviewLine")
    readonly property int fGuests: {
        const n = Number(Values.present(r, "num_guests"))
        return isFinite(n) ? Math.trunc(n) : 0
    }
    readonly property string fPhone: Values.present(r, "guest_phone")
    readonly property int leftPad: 20 + Columns.indentStep * indent

    // The name shows at indent 0 only: a group's header already carries it.
    readonly property bool showsName: indent === 0 && f_who !== ""
    readonly property var cells: {
        const w = Columns.widths(width, actionWidth)
        w[0] = w[0] - Columns.indentStep * indent
        return w
    }

    implicitWidth: 960
    implicitHeight: wide ? Math.max(60, table.implicitHeight + 24) : card.implicitHeight + 24
    color: hover.hovered ? Theme.panel2 : Theme.panel

    HoverHandler {
        id: hover
    }

    // A narrow card is one big target; the action button above it keeps its press.
    MouseArea {
        objectName: "cardTap"
        anchors.fill: parent
        enabled: !row.wide
        cursorShape: row.wide ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: row.openDetail(row.r)
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line2
    }

    // ---- the table line ----
    // Only the form on show is made: the table line on a wide page, the card
    // on a narrow one.
    Loader {
        id: table
        objectName: "tableLine"
        active: row.wide
        visible: active
        x: row.leftPad
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: Row {
            spacing: Columns.gap

            Column {
                objectName: "reservationCell"
                width: row.cells[0]
                spacing: Theme.space2xs
                LinkText {
                    objectName: "refLink"
                    text: row.f_ref
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: Theme.fontSm
                    width: Math.min(implicitWidth, parent.width)
                    elide: Text.ElideRight
                    onActivated: row.openDetail(row.r)
                }
                Text {
                    id: nameLine
                    objectName: "nameLine"
                    visible: row.showsName
                    width: parent.width
                    text: row.fPhone === "" ? row.f_who : Values.isolate(row.f_who) + "  " + Values.isolate(row.fPhone)
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontSm
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: "whenCell"
                width: row.cells[1]
                anchors.verticalCenter: parent.verticalCenter
                text: row.f_when
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.fontSm
                elide: Text.ElideRight
            }
            Item {
                objectName: "guestsCell"
                width: row.cells[2]
                height: guests.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    id: guests
                    spacing: Theme.spaceXs
                    VelmIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "users"
                        size: Theme.iconSm
                        color: Theme.dim
                    }
                    Text {
                        objectName: "guestsText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(row.fGuests)
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.pixelSize: Theme.fontSm
                    }
                }
            }
            Text {
                objectName: "amountCell"
                width: row.cells[3]
                anchors.verticalCenter: parent.verticalCenter
                text: row.f_amount
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontSm + 1
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Column {
                objectName: "paymentCell"
                width: row.cells[4]
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spaceXs
                Chip {
                    objectName: "payChip"
                    width: Math.min(implicitWidth, parent.width)
                    text: row.f_payLabel
                    tone: row.f_payTone
                    dot: false
                }
                // Made only when someone reviewed the payment.
                Loader {
                    active: row.f_reviewLine !== ""
                    visible: active
                    sourceComponent: Row {
                        objectName: "reviewLine"
                        spacing: Theme.spaceXs
                        VelmIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "user-check"
                            size: Theme.iconXs
                            color: Theme.dim
                        }
                        LinkText {
                            objectName: "reviewLink"
                            text: row.f_reviewLine
                            font.pixelSize: Theme.fontXs
                            width: Math.min(implicitWidth, 130, row.cells[4] - 16)
                            elide: Text.ElideRight
                            onActivated: row.openDetail(row.r)
                        }
                    }
                }
            }
            Item {
                objectName: "statusCell"
                width: row.cells[5]
                height: statusChip.height
                anchors.verticalCenter: parent.verticalCenter
                Chip {
                    id: statusChip
                    objectName: "statusChip"
                    width: Math.min(implicitWidth, parent.width)
                    text: row.f_statusLabel
                    tone: row.f_statusTone
                }
            }
        }
    }

    Loader {
        active: row.wide
        visible: active
        anchors.right: parent.right
        anchors.rightMargin: Columns.margin
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: ActionButton {
            objectName: "tableAction"
            r: row.r
            busy: row.busy
            onVerify: row.verify()
            onRelease: row.release(row.r)
            onCheckIn: row.checkIn(row.r)
            onComplete: row.complete(row.r)
        }
    }

    // ---- the card ----
    Loader {
        id: card
        objectName: "card"
        active: !row.wide
        visible: active
        x: 16 + 16 * row.indent
        width: row.width - x - 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: ColumnLayout {
            spacing: Theme.space

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spaceMd
                Text {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: row.showsName ? row.f_who : row.f_when
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontMd
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "cardAmount"
                    text: row.f_amount
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontMd
                    font.weight: Font.DemiBold
                }
            }
            Text {
                objectName: "cardDetails"
                Layout.fillWidth: true
                text: (row.showsName ? Values.isolate(row.f_when) + " \u00b7 " : "")
                      + row.fGuests + (row.fGuests === 1 ? " guest" : " guests")
                      + " \u00b7 " + Values.isolate(row.f_ref)
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.space
                Chip {
                    objectName: "cardStatusChip"
                    text: row.f_statusLabel
                    tone: row.f_statusTone
                }
                Chip {
                    objectName: "cardPayChip"
                    text: row.f_payLabel
                    tone: row.f_payTone
                    dot: false
                }
                Item {
                    Layout.fillWidth: true
                }
                ActionButton {
                    objectName: "cardAction"
                    r: row.r
                    busy: row.busy
                    onVerify: row.verify()
                    onRelease: row.release(row.r)
                    onCheckIn: row.checkIn(row.r)
                    onComplete: row.complete(row.r)
                }
            }
        }
    }
}
