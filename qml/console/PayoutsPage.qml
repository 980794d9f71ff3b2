pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "PayoutColumns.js" as Columns

// The payout history, read-only and paged: what Velm has transferred to the
// venue's bank account. A table under a heading row on a wide page, cards
// of three lines on a narrow one, the pager at the panel's foot.
PagedListFrame {
    id: page
    objectName: "payoutsPage"

    controller: Payouts
    intro: "Transfers Velm has sent to your registered bank account."
    // The server's reason stays out of sight: the sentence says what failed.
    errorText: Payouts.error !== "" ? "Could not load your payout history." : ""
    emptyIcon: "wallet"
    emptyTitle: "No payouts yet"
    emptyBody: "Once Velm settles your collected revenue, each transfer will be listed here with its reference number."

    wideWidth: 820
    framed: true
    // The rows hold nothing to focus: the table itself takes Tab and scrolls by keys.
    scrollsByKeys: true
    rowSpacing: 0
    rowsHeader: wide && rowCount > 0 ? heading : null

    delegate: PayoutRow {
        width: page.rowWidth
        wide: page.wide
        lineBelow: page.pagerShown || index < page.recordCount - 1
    }

    // A column heading: small capitals in the dim ink, in the column of
    // its `rule`, as the rows' cells below it.
    component Head: PayoutCell {
        color: Theme.dim
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        // A narrow column takes its heading on two lines.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Component {
        id: heading
        Item {
            objectName: "headingRow"
            implicitHeight: Theme.controlMd

            // The panel's rounded top, filled inside its border.
            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                anchors.bottomMargin: 0
                radius: Theme.radiusLg - 1
                color: Theme.panel2
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                height: parent.height / 2
                color: Theme.panel2
            }

            RowLayout {
                objectName: "headings"
                anchors.fill: parent
                anchors.leftMargin: Columns.inset
                anchors.rightMargin: Columns.inset
                spacing: Columns.gap
                Head { text: "Period"; rule: Columns.period }
                Head { text: "Gross"; rule: Columns.amount; horizontalAlignment: Text.AlignRight }
                Head { text: "Platform fee"; rule: Columns.amount; horizontalAlignment: Text.AlignRight }
                Head { text: "Net"; rule: Columns.amount; horizontalAlignment: Text.AlignRight }
                Head { text: "Status"; rule: Columns.status }
                Head { text: "Reference"; rule: Columns.reference }
            }
        }
    }
}
