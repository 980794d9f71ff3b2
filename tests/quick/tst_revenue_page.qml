import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The revenue page against the stand-in: its four figures, the tile grid
// by width, a failed load and "Try again", and the way to the payouts.
Item {
    id: root
    width: 1100
    height: 800

    Component { id: pageComponent; RevenuePage { anchors.fill: parent } }
    Component { id: shellComponent; Shell { anchors.fill: parent } }

    PageTestCase {
        name: "RevenuePage"

        function init() {
            root.width = 1100
            signInAs(TestPlatform.ownerEmail)
        }
        function cleanup() {
            leave()
            TestPlatform.clearScripts()
        }

        function tile(key) { return child(page, "tile_" + key) }
        function valueOf(key) { return child(tile(key), "value").text }

        function test_the_demo_figures() {
            TestPlatform.delay("GET", "/tenant/revenue", 400)
            openPage(pageComponent, root)
            // Before the first answer of the session: "…" in every tile.
            compare(valueOf("totalPaid"), "\u2026")
            tryVerify(() => !Money.revenueLoading, 5000)
            compare(valueOf("totalPaid"), "\u20b1186,450.00")
            compare(valueOf("collectedDirect"), "\u20b1142,300.00")
            compare(valueOf("totalPayouts"), "\u20b138,720.50")
            compare(valueOf("pendingPayout"), "\u20b15,429.50")
            verify(tile("totalPaid").accent)
            verify(!tile("collectedDirect").accent)
            verify(child(page, "figures").visible)
            verify(child(page, "settlement").visible)
            verify(!child(page, "failure").visible)
            // A long hint wraps inside its tile.
            const hint = child(tile("collectedDirect"), "hint")
            verify(hint.width <= tile("collectedDirect").width - 36)
            verify(hint.lineCount > 1)
        }

        function test_tile_columns_data() {
            return [
                { tag: "1500", width: 1500, columns: 4, x: 28, column: 1100 },
                { tag: "1100", width: 1100, columns: 4, x: 28, column: 1044 },
                { tag: "1099", width: 1099, columns: 2, x: 28, column: 1043 },
                { tag: "900", width: 900, columns: 2, x: 28, column: 844 },
                { tag: "899", width: 899, columns: 2, x: 16, column: 867 },
                { tag: "600", width: 600, columns: 2, x: 16, column: 568 },
                { tag: "599", width: 599, columns: 1, x: 16, column: 567 },
            ]
        }
        function test_tile_columns(data) {
            root.width = data.width
            openPage(pageComponent, root)
            tryVerify(() => !Money.revenueLoading, 5000)
            const grid = child(page, "figures")
            compare(grid.columns, data.columns)
            const column = child(page, "column")
            compare(column.x, data.x)
            compare(column.width, data.column)
            waitForItemPolished(grid)
            // Tiles of one row stand level and are as tall as each other
            // (once the grid has laid out the texts' final sizes: under a
            // busy machine that can take one polish more).
            const a = tile("totalPaid"), b = tile("collectedDirect")
            if (data.columns > 1) {
                tryVerify(() => a.y === b.y && a.height === b.height, 2000,
                          "level: " + a.y + "/" + b.y + ", " + a.height + "/" + b.height)
            } else {
                verify(b.y > a.y)
            }
        }

        // A failed load shows the failure alone, and "Try again" brings the
        // figures back; the figures held before never show beside it.
        function test_failed_load() {
            openPage(pageComponent, root)
            tryVerify(() => !Money.revenueLoading && !Money.revenueFailed, 5000)
            TestPlatform.fail("GET", "/tenant/revenue", 500, "down")
            Money.loadRevenue()
            tryVerify(() => Money.revenueFailed, 5000)
            const failure = child(page, "failure")
            verify(failure.visible)
            compare(child(failure, "label").text, "Could not load your revenue summary.")
            verify(!child(page, "figures").visible)
            verify(!child(page, "settlement").visible)
            verify(Money.revenue.totalPaid !== undefined, "the controller keeps the old figures")

            TestPlatform.clearScripts()
            TestPlatform.delay("GET", "/tenant/revenue", 300)
            const retry = child(failure, "actionButton")
            retry.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(retry.text, "Loading\u2026")
            tryVerify(() => !Money.revenueFailed, 5000)
            verify(!failure.visible)
            verify(child(page, "figures").visible)
        }

        // Staff are refused the revenue; the page says it could not load.
        function test_staff_are_refused() {
            signInAs(TestPlatform.staffEmail)
            openPage(pageComponent, root)
            tryVerify(() => Money.revenueFailed, 5000)
            verify(child(page, "failure").visible)
        }

        // The link asks for the payout history, and in the shell the payouts
        // section becomes current.
        function test_to_the_payouts() {
            openPage(pageComponent, root)
            let asked = []
            page.navigate.connect(href => asked.push(href))
            const link = child(page, "payoutsLink")
            link.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(asked, ["/tenant/payouts"])

            page = null
            const shell = createTemporaryObject(shellComponent, root)
            shell.go("/tenant/revenue")
            const revenue = findChild(shell, "revenuePage")
            verify(revenue !== null, "the revenue section is native")
            press(findChild(revenue, "payoutsLink"))
            compare(shell.current, "/tenant/payouts")
        }
    }
}
