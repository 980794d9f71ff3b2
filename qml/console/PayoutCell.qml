import QtQuick
import QtQuick.Layouts
import BrivelApp
import "PayoutColumns.js" as Columns

// A text cell of the payout table in the column of `rule` (PayoutColumns.js),
// in the heading row as in every row, so that they line up: at the rule's
// width while there is room, down to its least width on a narrow table; a
// rule without a width (the period's) takes what is left.
Text {
    property var rule: Columns.period

    Layout.fillWidth: true
    Layout.minimumWidth: rule.least
    Layout.preferredWidth: rule.width ?? rule.least
    Layout.maximumWidth: rule.width ?? Number.POSITIVE_INFINITY
    Layout.alignment: Qt.AlignVCenter
    textFormat: Text.PlainText
    color: Theme.text
    font.pixelSize: Theme.fontSm
}
