pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// What the venue has earned, what customers paid it directly, what the
// platform has paid out and what it still owes: four figures of the server's,
// already written as money by Money, and how settlement works, with the way
// to the payout history. A failed load shows that it failed, with "Try
// again", and none of the figures.
Item {
    id: page
    objectName: "revenuePage"

    signal navigate(string href)

    // A figure of Money.revenue, or "…" before one has loaded.
    function figure(key) {
        const value = Values.text(Money.revenue[key])
        return value !== "" ? value : "\u2026"
    }

    Component.onCompleted: Money.loadRevenue()

    PageColumn {
        id: scroller
        anchors.fill: parent
        maxWidth: Theme.pageMaxWidth
        spacing: Theme.space3xl

        Text {
            objectName: "intro"
            Layout.fillWidth: true
            text: "What you've earned, what's been settled, and what's still to come."
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }

        Notice {
            objectName: "failure"
            Layout.fillWidth: true
            text: Money.revenueFailed ? "Could not load your revenue summary." : ""
            actionText: Money.revenueLoading ? "Loading\u2026" : "Try again"
            actionIcon: "refresh-cw"
            onActionTriggered: {
                if (!Money.revenueLoading)
                    Money.loadRevenue()
            }
        }

        GridLayout {
            id: grid
            objectName: "figures"
            visible: !Money.revenueFailed
            Layout.fillWidth: true
            columns: page.width >= 1100 ? 4 : page.width >= 600 ? 2 : 1
            columnSpacing: Theme.spaceLg
            rowSpacing: Theme.spaceLg
            readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

            Repeater {
                model: [
                    { key: "totalPaid", accent: true, label: "Total verified payments",
                      hint: "Every payment confirmed for your entities, net of refunds." },
                    { key: "collectedDirect", accent: false, label: "Collected by you directly",
                      hint: "Transfers customers sent straight to your GCash, Maya or bank account. This money is already yours \u2014 Velmora never held it, so it is never paid out." },
                    { key: "totalPayouts", accent: false, label: "Paid out to you",
                      hint: "Net amount Velmora has transferred to you, across all completed payouts." },
                    { key: "pendingPayout", accent: false, label: "Awaiting payout",
                      hint: "Online payments Velmora collected and hasn't transferred yet. Direct transfers are excluded \u2014 they never passed through Velmora." }
                ]
                delegate: StatTile {
                    required property var modelData
                    objectName: "tile_" + modelData.key
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: grid.cellWidth
                    Layout.alignment: Qt.AlignTop
                    accent: modelData.accent
                    label: modelData.label
                    value: page.figure(modelData.key)
                    hint: modelData.hint
                    hintWraps: true
                }
            }
        }

        Panel {
            objectName: "settlement"
            visible: !Money.revenueFailed
            Layout.fillWidth: true
            implicitHeight: settlement.implicitHeight + 2 * Theme.panelPadding

            ColumnLayout {
                id: settlement
                x: Theme.panelPadding
                y: Theme.panelPadding
                width: parent.width - 2 * Theme.panelPadding
                spacing: Theme.spaceMd

                Text {
                    Layout.fillWidth: true
                    text: "How settlement works"
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontLg
                    font.bold: true
                }
                Text {
                    objectName: "direct"
                    Layout.fillWidth: true
                    text: "Customers currently transfer to <b>your own</b> GCash, Maya or bank account and upload a proof of payment, which you verify under Verify Payments. That money reaches you directly \u2014 Velmora never holds it, owes you no payout for it, and cannot refund it, so cancellations and refunds on those bookings are settled by you under your published cancellation policy."
                    textFormat: Text.StyledText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: "Payments Velmora collects online (when online checkout is enabled) work the other way: Velmora deducts the platform fee and transfers the balance to your registered bank account, and each transfer appears in your payout history with its reference number."
                    textFormat: Text.PlainText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                VelmButton {
                    objectName: "payoutsLink"
                    variant: "secondary"
                    iconName: "wallet"
                    text: "View payout history \u2192"
                    onClicked: page.navigate("/tenant/payouts")
                }
            }
        }
    }
}
