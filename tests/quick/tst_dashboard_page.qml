import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"
import "support/Find.js" as Find

// The dashboard as owner and staff use it, against the stand-in's demo
// venue: the greeting and its name, the verify button and its count, the
// tiles of each role, the recent bookings opening the booking dialog, the
// checklist, a slow and a failing network, a venue with no bookings yet,
// the layout by width and the keyboard.
Item {
    id: root
    width: 1280
    height: 820

    PageTestCase {
        id: test
        name: "DashboardPage"

        Component { id: pageComponent; DashboardPage { anchors.fill: parent } }
        Component { id: shellComponent; Shell { anchors.fill: parent } }
        Component { id: spyComponent; SignalSpy {} }
        // Stands in for the shell's booking dialog until it arrives.
        Component {
            id: fakeDialogComponent
            QtObject {
                property var reservation: null
                property int opens: 0
                function open() { opens += 1 }
            }
        }

        function cleanup() {
            leave()
            TestPlatform.clearScripts()
            root.width = 1280
            root.height = 820
        }

        function open(email) {
            signInAs(email)
            openPage(pageComponent, root)
            tryVerify(() => !Dashboard.loading && Dashboard.recentLoaded, 5000, "the dashboard loaded")
            frame(page)
            return page
        }
        function tileValue(name) { return child(child(page, name), "value").text }
        // Every recent booking, built and laid out.
        function recentRows() {
            waitBuilt()
            const repeater = child(page, "recentRows")
            waitForItemPolished(repeater.parent)
            const out = []
            for (let i = 0; i < repeater.count; ++i)
                out.push(repeater.itemAt(i))
            return out
        }
        function spy(signalName) {
            return createTemporaryObject(spyComponent, test, { target: page, signalName: signalName })
        }

        function test_owner_sees_everything() {
            open(TestPlatform.ownerEmail)
            compare(child(page, "heading").text, "Welcome back, \u2068Marisol\u2069")
            verify(child(page, "addEntity").visible)
            for (const name of ["tile_total", "tile_confirmed", "tile_revenue", "tile_payout"])
                verify(child(page, name).visible, name)
            compare(tileValue("tile_total"), String(Dashboard.totalReservations))
            verify(Dashboard.totalReservations > 5)
            compare(tileValue("tile_confirmed"), String(Dashboard.confirmedRecent))
            compare(tileValue("tile_revenue"), "\u20b1186,450")
            compare(tileValue("tile_payout"), "\u20b15,429.50")
            verify(child(page, "tile_payout").accent)
            compare(child(child(page, "tile_payout"), "hint").text, "Online payments not yet settled")
            verify(Dashboard.toVerify > 0)
            compare(child(page, "verifyButton").text, "Verify payments  (" + Dashboard.toVerify + ")")
            verify(child(page, "checklist").visible)
            verify(!child(page, "failure").visible)
            verify(!child(page, "emptyRecent").visible)

            // The rows: the id's first 8 characters, the date as sent, the
            // status chip and the amount.
            const rows = recentRows()
            compare(rows.length, 5)
            const first = Dashboard.recent[0]
            compare(child(rows[0], "id").text, first.id.substring(0, 8))
            compare(child(rows[0], "date").text, first.slot_date)
            compare(child(rows[0], "status").text, first._statusLabel)
            compare(child(rows[0], "amount").text, first._amount)
            compare(rows[0].height, 52)

            compare(child(page, "tiles").columns, 4)
        }

        function test_staff_see_their_part() {
            open(TestPlatform.staffEmail)
            compare(child(page, "heading").text, "Welcome back, \u2068Jun\u2069")
            verify(!child(page, "addEntity").visible)
            verify(child(page, "tile_total").visible)
            verify(child(page, "tile_confirmed").visible)
            verify(!child(page, "tile_revenue").visible)
            verify(!child(page, "tile_payout").visible)
            verify(!child(page, "checklist").visible)
            compare(child(page, "checklist").height, 0)
            compare(TestPlatform.requestsTo("/tenant/setup").length, 0)
            compare(TestPlatform.requestsTo("/tenant/revenue").length, 0)
            // Two tiles side by side.
            const a = child(page, "tile_total"), b = child(page, "tile_confirmed")
            compare(a.y, b.y)
            verify(b.x > a.x)
            compare(child(page, "verifyButton").text, "Verify payments  (" + Dashboard.toVerify + ")")
        }

        function test_greeting_name_data() {
            return [
                { tag: "two words", name: "Ana Cruz", heading: "Welcome back, \u2068Ana\u2069" },
                { tag: "empty", name: "", heading: "Dashboard" },
                { tag: "leading space", name: " Ana Cruz", heading: "Dashboard" },
                { tag: "a tab is no separator", name: "Ana\tCruz", heading: "Welcome back, \u2068Ana\tCruz\u2069" },
                { tag: "markup is text", name: "<b>Ana</b> Cruz", heading: "Welcome back, \u2068<b>Ana</b>\u2069" },
            ]
        }
        function test_greeting_name(data) {
            signInAs(TestPlatform.ownerEmail)   // a fresh venue, then the name for the next sign-in
            TestPlatform.setAccountName(TestPlatform.ownerEmail, data.name)
            Auth.signOut()
            Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn, 5000)
            openPage(pageComponent, root)
            compare(child(page, "heading").text, data.heading)
            compare(child(page, "heading").textFormat, Text.PlainText)
        }

        // A very long single name stays on one line inside the column.
        function test_long_name() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.setAccountName(TestPlatform.ownerEmail, "Maximilianamariadelosangelesconcepcion-Villanueva-Dacanay Reyes")
            Auth.signOut()
            Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn, 5000)
            root.width = 760
            openPage(pageComponent, root)
            frame(page)
            const heading = child(page, "heading")
            verify(heading.truncated)
            verify(heading.width <= child(page, "column").width)
            const verify_ = child(page, "verifyButton")
            verify(verify_.mapToItem(page, 0, 0).x >= 0)
        }

        function test_verify_button_count_data() {
            return [
                { tag: "none", total: 0, text: "Verify payments" },
                { tag: "three", total: 3, text: "Verify payments  (3)" },
                { tag: "nonsense", total: -4, text: "Verify payments" },
            ]
        }
        function test_verify_button_count(data) {
            signInAs(TestPlatform.staffEmail)
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200,
                                { success: true, data: { items: [], total: data.total, total_pages: 1 } })
            openPage(pageComponent, root)
            tryVerify(() => !Dashboard.loading && Dashboard.toVerifyLoaded, 5000)
            compare(child(page, "verifyButton").text, data.text)
        }

        // The buttons and the link lead where they say, by keyboard:
        // Tab reaches the verify button, each recent booking and the link.
        function test_keyboard_and_where_things_lead() {
            open(TestPlatform.ownerEmail)
            const navigations = spy("navigate")
            const paths = spy("openPath")
            const details = spy("openDetail")

            const verifyButton = child(page, "verifyButton")
            verifyButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(navigations.signalArguments[0][0], "/tenant/payments")
            tab()
            compare(focusedItem(), child(page, "addEntity"))
            keyClick(Qt.Key_Enter)
            compare(paths.signalArguments[0][0], "/tenant/entities/new")
            tab()
            compare(focusedItem(), child(page, "viewAll"))
            keyClick(Qt.Key_Return)
            compare(navigations.signalArguments[1][0], "/tenant/reservations")
            const rows = recentRows()
            for (let i = 0; i < rows.length; ++i) {
                tab()
                compare(focusedItem(), rows[i], "row " + i)
                verify(child(rows[i], "focusRing").visible)
            }
            keyClick(Qt.Key_Return)
            compare(details.count, 1)
            compare(details.signalArguments[0][0], Dashboard.recent[4])
            backtab(5)
            compare(focusedItem(), child(page, "viewAll"))
        }

        // The checklist's actions are reached by Tab and pass their path on.
        function test_checklist_actions() {
            open(TestPlatform.ownerEmail)
            const paths = spy("openPath")
            const checklist = child(page, "checklist")
            verify(checklist.expanded, "a venue that is not ready sees its steps")
            compare(child(checklist, "stepRows").count, 6)
            const toggle = child(checklist, "toggle")
            toggle.forceActiveFocus(Qt.TabFocusReason)
            tab()
            const next = focusedItem()
            compare(next.text, "Add bank account")
            compare(next.variant, "primary")
            keyClick(Qt.Key_Return)
            compare(paths.signalArguments[0][0], "/tenant/payouts")
            tab()
            compare(focusedItem().text, "Invite staff")
            keyClick(Qt.Key_Return)
            compare(paths.signalArguments[1][0], "/tenant/staff")
            tab()
            compare(focusedItem(), child(page, "verifyButton"))
        }

        // An owner whose every step is done sees no checklist.
        function test_all_done_hides_the_checklist() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.answer("GET", "/tenant/setup", 200, { success: true, data: {
                steps: [{ key: "a", title: "A", done: true, required: true }, { key: "b", title: "B", done: true }],
                ready: true, completed: 1, total: 1, next_key: "" } })
            openPage(pageComponent, root)
            tryVerify(() => !Dashboard.loading && Dashboard.setup.steps !== undefined, 5000)
            verify(!child(page, "checklist").visible)
            compare(child(page, "checklist").height, 0)
            compare(child(page, "greeting").y, 0, "the greeting comes first")
        }

        // The slow first load: "…" in the figures, neither rows nor the
        // empty state; then the figures.
        function test_slow_first_load() {
            signInAs(TestPlatform.ownerEmail)
            for (const p of ["/tenant/reservations", "/tenant/payment-submissions", "/tenant/revenue", "/tenant/setup"])
                TestPlatform.delay("GET", p, 600)
            openPage(pageComponent, root)
            verify(Dashboard.loading)
            compare(tileValue("tile_total"), "\u2026")
            compare(tileValue("tile_confirmed"), "\u2026")
            compare(tileValue("tile_revenue"), "\u2026")
            compare(tileValue("tile_payout"), "\u2026")
            compare(recentRows().length, 0)
            const empty = child(page, "emptyRecent")
            verify(empty.visible)
            verify(child(empty, "emptySpinner").visible, "it loads")
            verify(!child(empty, "emptyTitle").visible, "no claim that there is nothing")
            compare(child(page, "verifyButton").text, "Verify payments")
            tryVerify(() => !Dashboard.loading, 5000)
            verify(tileValue("tile_total") !== "\u2026")
            compare(recentRows().length, 5)
            verify(!empty.visible)
        }

        // A slow refresh keeps what is on show, and turns a spinner.
        function test_slow_refresh_keeps_the_figures() {
            open(TestPlatform.ownerEmail)
            const total = tileValue("tile_total")
            const firstRow = recentRows()[0]
            TestPlatform.delay("GET", "/tenant/reservations", 600)
            Dashboard.refresh()
            verify(child(page, "refreshing").visible)
            compare(tileValue("tile_total"), total)
            compare(tileValue("tile_revenue"), "\u20b1186,450")
            compare(recentRows().length, 5)
            tryVerify(() => !Dashboard.loading, 5000)
            verify(!child(page, "refreshing").visible)
            compare(recentRows()[0], firstRow, "the same rows are kept, not built again")
        }

        // A failing network: the figures on show stay, the failure says so
        // and "Try again" asks again; nothing is invented.
        function test_failing_refresh() {
            open(TestPlatform.ownerEmail)
            const total = tileValue("tile_total")
            for (const p of ["/tenant/reservations", "/tenant/payment-submissions", "/tenant/revenue", "/tenant/setup"])
                TestPlatform.fail("GET", p, 503, "Down for maintenance.")
            Dashboard.refresh()
            tryVerify(() => !Dashboard.loading, 5000)
            const failure = child(page, "failure")
            verify(failure.visible)
            compare(failure.title, "Could not refresh the dashboard")
            verify(failure.text.indexOf("The figures below are from the last time they loaded.") >= 0)
            compare(tileValue("tile_total"), total)
            compare(tileValue("tile_revenue"), "\u20b1186,450")
            compare(recentRows().length, 5)
            verify(child(page, "checklist").visible)

            TestPlatform.clearScripts()
            const retry = child(failure, "actionButton")
            retry.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => !Dashboard.loading && !Dashboard.failed, 5000)
            verify(!failure.visible)
        }

        function test_failing_first_load() {
            signInAs(TestPlatform.ownerEmail)
            for (const p of ["/tenant/reservations", "/tenant/payment-submissions", "/tenant/revenue", "/tenant/setup"])
                TestPlatform.fail("GET", p, 500, "Server error.")
            openPage(pageComponent, root)
            tryVerify(() => !Dashboard.loading, 5000)
            const failure = child(page, "failure")
            verify(failure.visible)
            compare(failure.title, "Could not load the dashboard")
            for (const name of ["tile_total", "tile_confirmed", "tile_revenue", "tile_payout"])
                compare(tileValue(name), "\u2014", name)
            verify(!child(page, "emptyRecent").visible, "no claim that there are no bookings")
            compare(recentRows().length, 0)
            verify(!child(page, "checklist").visible)
        }

        // A new venue: no bookings yet, so the empty state and 0.
        function test_new_venue() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.answer("GET", "/tenant/reservations", 200,
                                { success: true, data: { items: [], total: 0, total_pages: 1 } })
            TestPlatform.answer("GET", "/tenant/revenue", 200,
                                { success: true, data: { total_paid: 0, pending_payout: 0 } })
            openPage(pageComponent, root)
            tryVerify(() => !Dashboard.loading && Dashboard.recentLoaded, 5000)
            compare(tileValue("tile_total"), "0")
            compare(tileValue("tile_confirmed"), "0")
            compare(tileValue("tile_revenue"), "\u20b10")
            const empty = child(page, "emptyRecent")
            verify(empty.visible)
            compare(child(empty, "emptyTitle").text, "No reservations yet")
            compare(child(empty, "emptyBody").text, "Bookings will appear here as guests reserve your entities.")
            verify(!child(empty, "emptySpinner").visible)
        }

        function test_layout_by_width_data() {
            return [
                { tag: "1400", width: 1400, x: 28, columns: 4, beside: true },
                { tag: "1100", width: 1100, x: 28, columns: 4, beside: true },
                { tag: "1016 (1280 window)", width: 1016, x: 28, columns: 2, beside: true },
                { tag: "900", width: 900, x: 28, columns: 2, beside: true },
                { tag: "760 (1024 window)", width: 760, x: 16, columns: 2, beside: false },
            ]
        }
        function test_layout_by_width(data) {
            root.width = data.width
            open(TestPlatform.ownerEmail)
            const column = child(page, "column")
            compare(column.x, data.x)
            compare(column.width, Math.min(1100, data.width - 2 * data.x))
            compare(child(page, "tiles").columns, data.columns)
            waitForItemPolished(child(page, "tiles"))
            const tiles = ["tile_total", "tile_confirmed", "tile_revenue", "tile_payout"].map(n => child(page, n))
            if (data.columns === 4)
                compare(tiles[3].y, tiles[0].y)
            else
                verify(tiles[2].y > tiles[0].y)
            for (const t of tiles)
                verify(t.x + t.width <= column.width + 0.5)
            const heading = child(page, "heading")
            const button = child(page, "verifyButton")
            const h = heading.mapToItem(column, 0, 0), b = button.mapToItem(column, 0, 0)
            if (data.beside) {
                verify(b.y < h.y + heading.height, "the buttons beside the greeting")
                verify(b.x > h.x)
            } else {
                verify(b.y > h.y + heading.height, "the buttons under the greeting")
                compare(b.x, 0)
            }
            // The card's rows fit the column.
            for (const r of recentRows()) {
                const amount = child(r, "amount")
                verify(amount.mapToItem(r, 0, 0).x + amount.width <= r.width - 17)
            }
        }

        // In the shell: the dashboard is the first page, a booking opens the
        // one booking dialog with its row, and the checklist's toggle is
        // forgotten when the page is left.
        function test_in_the_shell() {
            signInAs(TestPlatform.ownerEmail)
            const shell = createTemporaryObject(shellComponent, root)
            compare(shell.current, "/tenant/dashboard")
            let dash = Find.byName(shell, "dashboardPage")
            verify(dash !== null, "the dashboard is native")
            tryVerify(() => !Dashboard.loading && Dashboard.recentLoaded, 5000)
            waitBuilt(dash)
            frame(dash)
            const dialog = createTemporaryObject(fakeDialogComponent, test)
            shell.bookingDialog = dialog
            const scroller = Find.byName(dash, "scroller")
            const row = Find.byName(dash, "recent_1")
            scrollToEnd(scroller, row)
            press(row)
            compare(dialog.opens, 1)
            compare(dialog.reservation, Dashboard.recent[1])

            scroller.contentY = 0
            frame(dash)
            let checklist = Find.byName(dash, "checklist")
            press(Find.byName(checklist, "toggle"))
            verify(!checklist.expanded)
            shell.go("/tenant/reservations")
            verify(Find.byName(shell, "dashboardPage") === null)
            verify(!Dashboard.polling, "leaving the page stops the minute's refresh")
            shell.go("/tenant/dashboard")
            dash = Find.byName(shell, "dashboardPage")
            tryVerify(() => !Dashboard.loading, 5000)
            checklist = Find.byName(dash, "checklist")
            verify(checklist.expanded, "the toggle was forgotten")

            // "Add entity" opens the web console; a step's section path moves the shell.
            TestPlatform.clearOpened()
            Find.byName(dash, "addEntity").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(TestPlatform.opened, [App.webUrl + "/tenant/entities/new"])
            frame(dash)
            const steps = Find.byName(checklist, "stepRows")
            press(Find.byName(steps.itemAt(3), "action"))
            compare(shell.current, "/tenant/payouts")
        }
    }
}
