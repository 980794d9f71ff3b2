import QtQuick
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values
import "PayoutColumns.js" as Columns

// One payout of the history, read-only: a table row on a wide page, its
// cells (PayoutCell) in the columns of the page's heading row, or a
// card of three lines on a narrow one. Every text is the controller's own,
// ready to show.
Item {
    id: row

    required property var record
    required property int index
    property bool wide: true
    // No line under the last row when nothing follows it in the panel.
    property bool lineBelow: true
    // The whole reference, over a cell too narrow for it, while the pointer
    // is on it (on the table line; none while the row is a card).
    readonly property var referenceTip: cells.item ? cells.item.referenceTip.item : null

    readonly property string period: Values.field(record, "_period")
    readonly property string gross: Values.field(record, "_gross")
    readonly property string fee: Values.field(record, "_fee")
    readonly property string net: Values.field(record, "_net")
    readonly property string statusLabel: Values.field(record, "_statusLabel")
    readonly property string statusTone: Values.field(record, "_statusTone") || "gray"
    readonly property string reference: Values.field(record, "_ref")

    implicitHeight: wide ? 52 : card.implicitHeight + 24

    // An amount: right-aligned, never cut; one too long for its column shrinks.
    component Figure: PayoutCell {
        rule: Columns.amount
        horizontalAlignment: Text.AlignRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontXs - 2
    }

    Accessible.role: Accessible.Row
    Accessible.name: period + ", net " + net + ", gross " + gross + ", platform fee " + fee
                     + ", " + statusLabel + ", reference " + reference

    Rectangle {
        objectName: "rowLine"
        visible: row.lineBelow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line2
    }

    // Only the form on show is made: the table line on a wide page, the card
    // on a narrow one.
    Loader {
        id: cells
        objectName: "cells"
        active: row.wide
        visible: active
        anchors.fill: parent
        anchors.leftMargin: Columns.inset
        anchors.rightMargin: Columns.inset
        sourceComponent: RowLayout {
            readonly property alias referenceTip: referenceTip
            spacing: Columns.gap

            PayoutCell {
                objectName: "periodCell"
                text: row.period
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Figure {
                objectName: "grossCell"
                text: row.gross
            }
            Figure {
                objectName: "feeCell"
                text: row.fee
                color: Theme.dim
            }
            Figure {
                objectName: "netCell"
                text: row.net
                font.bold: true
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: Columns.status.least
                Layout.preferredWidth: Columns.status.width
                Layout.maximumWidth: Columns.status.width
                Layout.preferredHeight: 24
                Layout.alignment: Qt.AlignVCenter
                Chip {
                    objectName: "statusChip"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width)
                    text: row.statusLabel
                    tone: row.statusTone
                }
            }
            PayoutCell {
                id: referenceCell
                objectName: "referenceCell"
                rule: Columns.reference
                text: row.reference
                color: Theme.muted
                font.family: "monospace"
                elide: Text.ElideRight
                maximumLineCount: 1

                // A reference too long for its column shows whole on hover;
                // the tip is made only then.
                HoverHandler { id: referenceHover }
                Loader {
                    id: referenceTip
                    anchors.fill: parent
                    active: referenceHover.hovered && referenceCell.truncated
                    sourceComponent: VelmToolTip {
                        objectName: "referenceTip"
                        visible: true
                        text: row.reference
                    }
                }
            }
        }
    }

    Loader {
        id: card
        objectName: "card"
        active: !row.wide
        visible: active
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.space2xl
        anchors.rightMargin: Theme.space2xl
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: ColumnLayout {
            spacing: Theme.spaceXs

            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    objectName: "cardPeriod"
                    Layout.fillWidth: true
                    text: row.period
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "cardNet"
                    Layout.alignment: Qt.AlignTop
                    text: row.net
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.bold: true
                }
            }
            Text {
                objectName: "cardAmounts"
                Layout.fillWidth: true
                text: row.gross + "  " + row.fee
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                Chip {
                    objectName: "cardStatus"
                    Layout.alignment: Qt.AlignTop
                    text: row.statusLabel
                    tone: row.statusTone
                }
                Text {
                    objectName: "cardReference"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: row.reference
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.family: "monospace"
                    font.pixelSize: Theme.fontSm
                    // Never cut: a long reference breaks where it must.
                    wrapMode: Text.WrapAnywhere
                }
            }
        }
    }
}
