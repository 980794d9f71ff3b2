import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"
import "support/Find.js" as Find

// The payouts section as a venue's owner uses it, against the stand-in's
// demo venue: the table on a wide page and the cards on a narrow one, the
// pager, the first load, failed loads that claim nothing, odd records from
// the server, the keyboard, and staff, whom the platform refuses.
Item {
    id: root
    width: 1000
    height: 760

    PageTestCase {
        id: test
        name: "PayoutsPage"

        Component { id: pageComponent; PayoutsPage { anchors.fill: parent } }

        readonly property string listPath: "/tenant/payouts"

        function init() {
            root.width = 1000
            root.height = 760
            signInAs(TestPlatform.ownerEmail)
        }

        function cleanup() {
            leave()
        }

        function listOf(rows, pages, total) {
            return { success: true, data: { items: rows, total: total === undefined ? rows.length : total,
                                            total_pages: pages || 1 } }
        }
        function payout(id, extra) {
            return Object.assign({ id: id, status: "paid", period_start: "2025-03-01", period_end: "2025-03-07",
                                   gross_amount: 12500, platform_fee: 625, net_amount: 11875,
                                   reference_no: "VPO-" + id }, extra || {})
        }
        function text(item, name) {
            return child(item, name).text
        }

        // ---- the table and the cards ------------------------------------------

        function test_table_on_a_wide_page() {
            openPage(pageComponent, root)
            verify(page.wide)
            const heading = child(page, "headingRow")
            verify(heading.visible)
            compare(heading.height, 40)
            const heads = child(heading, "headings").children
            const titles = []
            for (let i = 0; i < heads.length; ++i)
                titles.push(heads[i].text)
            compare(titles, ["Period", "Gross", "Platform fee", "Net", "Status", "Reference"])
            for (let i = 0; i < heads.length; ++i)
                compare(heads[i].font.capitalization, Font.AllUppercase)

            const rows = cards()
            compare(rows.length, 20)
            const first = rows[0]
            const r = Payouts.items[0]
            verify(child(first, "cells").visible)
            verify(!child(first, "card").visible)
            compare(first.height, 52)
            compare(text(first, "periodCell"), r._period)
            compare(text(first, "grossCell"), r._gross)
            compare(text(first, "feeCell"), r._fee)
            compare(text(first, "netCell"), r._net)
            compare(child(first, "statusChip").text, r._statusLabel)
            compare(child(first, "statusChip").tone, r._statusTone)
            compare(text(first, "referenceCell"), r._ref)
            compare(child(first, "referenceCell").font.family, "monospace")

            // The cells stand under their headings.
            waitForItemPolished(first)
            for (const [cell, head] of [["grossCell", 1], ["netCell", 3], ["referenceCell", 5]]) {
                const c = child(first, cell)
                const h = heads[head]
                compare(c.mapToItem(page, 0, 0).x, h.mapToItem(page, 0, 0).x, cell)
                compare(c.width, h.width, cell)
            }
            const pager = child(page, "pager")
            verify(pager.visible)
            compare(pager.total, Payouts.total)
            compare(pager.totalPages, Payouts.totalPages)
        }

        // The table from 820 px of page, the cards below; the margins are
        // the page area's (roomy from 900 px, as the shell's header).
        function test_breakpoint_data() {
            return [
                { tag: "900 is a roomy table", width: 900, wide: true, margin: 28 },
                { tag: "820 is a table", width: 820, wide: true, margin: 16 },
                { tag: "819 is cards", width: 819, wide: false, margin: 16 },
                { tag: "the smallest window's page", width: 760, wide: false, margin: 16 },
            ]
        }
        function test_breakpoint(d) {
            root.width = d.width
            openPage(pageComponent, root)
            compare(page.wide, d.wide)
            compare(child(page, "column").x, d.margin)
            compare(Find.byName(page, "headingRow") !== null && Find.byName(page, "headingRow").visible, d.wide)
            const first = cards()[0]
            compare(child(first, "cells").visible, d.wide)
            compare(child(first, "card").visible, !d.wide)
            if (d.wide) {
                // Even at its narrowest the table keeps room for a period and a reference.
                const period = child(first, "periodCell")
                const reference = child(first, "referenceCell")
                waitForItemPolished(first)
                verify(!period.truncated, period.text)
                verify(!reference.truncated, reference.text)
            } else {
                const card = child(first, "card")
                tryVerify(() => first.height === card.implicitHeight + 24)
            }
        }

        function test_card_lines() {
            TestPlatform.answer("GET", listPath, 200, listOf([payout("c1")]))
            root.width = 700
            openPage(pageComponent, root)
            const card = cards()[0]
            compare(text(card, "cardPeriod"), "1\u20137 Mar 2025")
            compare(text(card, "cardNet"), "\u20b111,875.00")
            compare(text(card, "cardAmounts"), "\u20b112,500.00  \u2212\u20b1625.00")
            compare(child(card, "cardStatus").text, "Paid")
            compare(child(card, "cardStatus").tone, "green")
            compare(text(card, "cardReference"), "VPO-c1")
            verify(!child(card, "rowLine").visible, "the one row has no line under it")
        }

        // A row's line below depends on its place in the page, not on how
        // many rows are built yet: no row changes while the rest come in.
        function test_lines_stay_while_rows_come_in() {
            const many = []
            for (let i = 0; i < 20; ++i)
                many.push(payout("f" + i))
            TestPlatform.answer("GET", listPath, 200, listOf(many))
            let changes = 0
            let partly = false
            const p = createTemporaryObject(pageComponent, root, { buildBudgetMs: 1 })
            p.cards.itemAdded.connect((i, item) => {
                if (p.building)
                    partly = true
                item.lineBelowChanged.connect(() => { changes += 1 })
            })
            page = p
            waitLoaded(Payouts)
            const rows = cards()
            compare(rows.length, 20)
            verify(partly, "the rows came in over more than one frame")
            compare(changes, 0)
            for (let i = 0; i < 20; ++i)
                compare(rows[i].lineBelow, i < 19, "row " + i)
        }

        // A long reference is cut in the table, with the whole of it on
        // hover, and shown whole on a card.
        function test_long_reference() {
            const longRef = "INSTAPAY-BDO-20250305-000000044119283-CASA-ALON-RESORT-WEEKLY-SETTLEMENT"
            TestPlatform.answer("GET", listPath, 200, listOf([payout("l1", { reference_no: longRef })]))
            openPage(pageComponent, root)
            const row = cards()[0]
            const cell = child(row, "referenceCell")
            waitForItemPolished(row)
            compare(cell.text, longRef)
            verify(cell.truncated)
            verify(cell.width <= 150)
            compare(row.referenceTip, null, "no tip is made before the pointer comes")
            frame()
            mouseMove(cell, 5, 5)
            tryVerify(() => row.referenceTip !== null && row.referenceTip.visible, 5000, "the whole reference on hover")
            compare(row.referenceTip.text, longRef)
            mouseMove(page, 5, 5)
            tryVerify(() => row.referenceTip === null, 5000, "the tip goes with the pointer")

            root.width = 600
            tryVerify(() => !page.wide)
            const onCard = child(row, "cardReference")
            waitForItemPolished(row)
            verify(!onCard.truncated)
            verify(onCard.lineCount >= 2, "it breaks over lines")
            verify(onCard.mapToItem(page, onCard.width, 0).x <= page.width - 16)
        }

        // A status longer than its column elides inside it, at the table's
        // widest and narrowest, and never runs into the reference beside it.
        function test_long_status_stays_in_its_column_data() {
            return [
                { tag: "1000", width: 1000 },
                { tag: "820, the least widths", width: 820 },
            ]
        }
        function test_long_status_stays_in_its_column(d) {
            root.width = d.width
            TestPlatform.answer("GET", listPath, 200, listOf([
                payout("s1", { status: "under investigation by the payments team" }),
                payout("s2")
            ]))
            openPage(pageComponent, root)
            verify(page.wide)
            const row = cards()[0]
            waitForItemPolished(row)
            const chip = child(row, "statusChip")
            const column = chip.parent
            const label = child(chip, "label")
            verify(label.truncated, "the long status elides")
            verify(chip.mapToItem(column, chip.width, 0).x <= column.width + 0.5, "the chip ends inside its column")
            verify(label.mapToItem(column, label.width, 0).x <= column.width + 0.5, "its text ends inside the column")
            const reference = child(row, "referenceCell")
            verify(label.mapToItem(row, label.width, 0).x <= reference.mapToItem(row, 0, 0).x, "clear of the reference")
            const brief = child(cards()[1], "statusChip")
            verify(!child(brief, "label").truncated, "a short status stays whole")
            compare(brief.width, brief.implicitWidth)
        }

        // What the server sends is shown as given, never as markup; figures
        // are pesos whatever the record's currency, and a figure that does
        // not read shows a dash, never zero.
        function test_odd_records() {
            TestPlatform.answer("GET", listPath, 200, listOf([
                payout("o1", { currency: "USD", gross_amount: "1500.50", platform_fee: "75", net_amount: "1425.50" }),
                payout("o2", { gross_amount: "1,000", platform_fee: -210, net_amount: null, reference_no: "" }),
                payout("o3", { status: "<b>held</b>", reference_no: "<i>ref</i>\u202e", period_start: "<u>soon</u>" })
            ]))
            openPage(pageComponent, root)
            const rows = cards()
            compare(text(rows[0], "grossCell"), "\u20b11,500.50")
            compare(text(rows[0], "feeCell"), "\u2212\u20b175.00")
            compare(text(rows[1], "grossCell"), "\u2014")
            compare(text(rows[1], "feeCell"), "\u2212\u20b1210.00")
            compare(text(rows[1], "netCell"), "\u20b10.00")
            compare(text(rows[1], "referenceCell"), "\u2014")
            compare(child(rows[2], "statusChip").text, "<b>held</b>")
            compare(child(rows[2], "statusChip").tone, "gray")
            compare(child(rows[2], "referenceCell").textFormat, Text.PlainText)
            verify(text(rows[2], "referenceCell").startsWith("<i>ref</i>"))
            compare(child(rows[2], "periodCell").textFormat, Text.PlainText)
            compare(text(rows[2], "periodCell"), "<u>soon</u> \u2013 2025-03-07")
        }

        // ---- loading and failing ---------------------------------------------

        // The first load with no row shows the spinner alone; a reload over
        // rows changes nothing on screen.
        function test_first_load_and_reload() {
            TestPlatform.stall("GET", listPath, 1)
            const sent = TestPlatform.requestsTo(listPath).length
            page = createTemporaryObject(pageComponent, root)
            // The stall is for the first load: the reload below must not
            // reach the platform before it and take it.
            tryVerify(() => Payouts.loading && TestPlatform.requestsTo(listPath).length > sent)
            verify(child(page, "emptyBlock").visible)
            verify(child(page, "emptySpinner").visible)
            verify(!child(page, "emptyTitle").visible)
            verify(!child(page, "errorNotice").visible)
            verify(Find.byName(page, "headingRow") === null, "no heading over no rows")
            verify(!child(page, "pager").visible)
            Payouts.refresh()
            waitLoaded()
            const before = cards()
            verify(before.length > 0)

            TestPlatform.delay("GET", listPath, 300)
            Payouts.refresh()
            verify(Payouts.loading)
            verify(!child(page, "emptyBlock").visible, "nothing signals a reload")
            verify(!child(page, "errorNotice").visible)
            waitLoaded()
            const after = cards()
            for (let i = 0; i < after.length; ++i)
                verify(after[i] === before[i], "row " + i + " kept")
            TestPlatform.delay("GET", listPath, 0)
        }

        // A failed load with no row shows the failure, in the page's own
        // words, and never "No payouts yet" beside it; Try again loads.
        function test_failed_load_with_no_rows() {
            TestPlatform.fail("GET", listPath, 503, "upstream <b>timeout</b> at 10.0.0.7", "", 1)
            page = createTemporaryObject(pageComponent, root)
            tryVerify(() => !Payouts.loading && Payouts.error !== "")
            const error = child(page, "errorNotice")
            verify(error.visible)
            compare(child(error, "label").text, "Could not load your payout history.")
            verify(!child(page, "emptyBlock").visible, "no empty state beside the failure")
            verify(!child(page, "rowsPanel").visible, "no empty table either")
            compare(Payouts.items.length, 0)
            press(child(error, "actionButton"))
            waitLoaded()
            verify(!error.visible)
            verify(cards().length > 0)
        }

        // A failed reload keeps the rows on show under the notice, which
        // goes with the next good load.
        function test_failed_reload_keeps_the_rows() {
            openPage(pageComponent, root)
            const before = cards()
            TestPlatform.fail("GET", listPath, 500, "Down.", "", 1)
            Payouts.refresh()
            tryVerify(() => !Payouts.loading && Payouts.error !== "")
            verify(child(page, "errorNotice").visible)
            const after = cards()
            compare(after.length, before.length)
            verify(after[0] === before[0])
            Payouts.refresh()
            tryVerify(() => !Payouts.loading && Payouts.error === "")
            verify(!child(page, "errorNotice").visible)
        }

        function test_empty_history() {
            TestPlatform.answer("GET", listPath, 200, listOf([]))
            openPage(pageComponent, root)
            verify(child(page, "emptyBlock").visible)
            verify(!child(page, "emptySpinner").visible)
            compare(text(page, "emptyTitle"), "No payouts yet")
            compare(text(page, "emptyBody"), "Once Velm settles your collected revenue, each transfer will be listed here with its reference number.")
            compare(child(page, "emptyIcon").name, "wallet")
            verify(!child(page, "pager").visible)
            verify(Find.byName(page, "headingRow") === null)
        }

        // ---- pages ---------------------------------------------------------

        function test_pager_shows_from_two_pages() {
            TestPlatform.answer("GET", listPath, 200, listOf([payout("a")], 1), 0, 1)
            openPage(pageComponent, root)
            verify(!child(page, "pager").visible)
            verify(!child(cards()[0], "rowLine").visible)
            TestPlatform.answer("GET", listPath, 200, listOf([payout("a")], 2, 21), 0, 1)
            Payouts.refresh()
            tryVerify(() => !Payouts.loading && Payouts.totalPages === 2)
            verify(child(page, "pager").visible)
            verify(child(cards()[0], "rowLine").visible, "a line between the last row and the pager")
        }

        // Next asks for the next page; leaving the section on page 3 and
        // coming back shows page 3 at once and loads it again.
        function test_pages_and_coming_back() {
            openPage(pageComponent, root)
            const pager = child(page, "pager")
            scrollToEnd(page.scroller, child(pager, "nextButton"))
            press(child(pager, "nextButton"))
            tryVerify(() => !Payouts.loading && Payouts.page === 2)
            compare(TestPlatform.requestsTo(listPath).pop().query.page, "2")
            Payouts.setPage(3)
            tryVerify(() => !Payouts.loading && Payouts.page === 3)
            const third = Payouts.items.map(r => r.id)
            page.destroy()
            wait(0)

            TestPlatform.delay("GET", listPath, 300)
            const asked = TestPlatform.requestsTo(listPath).length
            page = createTemporaryObject(pageComponent, root)
            waitBuilt()
            compare(cards().map(c => c.record.id), third, "page 3 at once")
            compare(child(page, "pager").page, 3)
            tryVerify(() => TestPlatform.requestsTo(listPath).length > asked)
            const last = TestPlatform.requestsTo(listPath).pop()
            compare(last.query.page, "3")
            compare(last.query.page_size, "20")
            compare(Object.keys(last.query).length, 2, "no filter of any kind")
            waitLoaded()
            TestPlatform.delay("GET", listPath, 0)
        }

        // ---- keyboard ------------------------------------------------------

        // Tab reaches the table, which scrolls by keys, then the pager's
        // Next, which Return presses.
        function test_keyboard() {
            root.height = 600
            openPage(pageComponent, root)
            const scroller = page.scroller
            const ring = child(page, "listFocusRing")
            page.forceActiveFocus()
            tab()
            verify(scroller.activeFocus, "the table takes Tab")
            verify(ring.visible)
            keyClick(Qt.Key_PageDown)
            verify(scroller.contentY > 0)
            keyClick(Qt.Key_Home)
            compare(scroller.contentY, 0)
            tab()
            const next = child(child(page, "pager"), "nextButton")
            verify(next.activeFocus)
            verify(!ring.visible)
            const p = next.mapToItem(page, 0, 0)
            verify(p.y >= 0 && p.y + next.height <= page.height, "Next is in view")
            keyClick(Qt.Key_Return)
            tryVerify(() => !Payouts.loading && Payouts.page === 2)
            compare(scroller.contentY, 0, "the new page starts at its top")
        }

        // ---- staff ---------------------------------------------------------

        // Staff never see payouts: the platform refuses them, and a page
        // reached by a path shows the failure, nothing else.
        function test_staff_are_refused() {
            signInAs(TestPlatform.staffEmail)
            page = createTemporaryObject(pageComponent, root)
            tryVerify(() => TestPlatform.answeredCount("GET", listPath) > 0 && !Payouts.loading)
            verify(Payouts.error !== "")
            verify(child(page, "errorNotice").visible)
            verify(!child(page, "emptyBlock").visible)
            verify(!child(page, "rowsPanel").visible)
            compare(Payouts.items.length, 0)
        }

        // Signing out empties the history: the next account sees nothing of it.
        function test_sign_out_forgets_the_rows() {
            openPage(pageComponent, root)
            verify(Payouts.items.length > 0)
            Auth.signOut()
            compare(Payouts.items.length, 0)
            verify(!Payouts.loaded)
            compare(Payouts.page, 1)
        }
    }
}
