import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The reservations section as a venue's staff use it, against the stand-in's
// demo venue: the view pills and their counts, customer groups with their
// bands, the row actions (release asks first), what opens the booking and
// what does not, the pager, the empty and failed states, the keyboard, and a
// refresh that keeps the list where it was.
Item {
    id: root
    width: 1300
    height: 860

    PageTestCase {
        id: test
        name: "ReservationsPage"

        Component { id: pageComponent; ReservationsPage { anchors.fill: parent } }
        Component {
            id: spyComponent
            SignalSpy {}
        }

        property var details: null
        property var navigations: null

        function init() {
            signInAs(TestPlatform.staffEmail)
            openPage(pageComponent, root)
            details = createTemporaryObject(spyComponent, test, { target: page, signalName: "openDetail" })
            navigations = createTemporaryObject(spyComponent, test, { target: page, signalName: "navigate" })
        }

        function cleanup() {
            leave()
            root.width = 1300
            root.height = 860
        }

        function show(view) {
            press(child(page, "pill_" + view))
            compare(Reservations.view, view)
            waitLoaded()
            laidOut()
        }
        // The list's positioners have placed the rows, so a press lands on
        // what it aims at.
        function laidOut() {
            frame()
        }

        // The decorated reservation of a reference on show, and its row.
        function booking(ref) {
            for (const g of Reservations.groups)
                for (const r of g.rows)
                    if (r._ref === ref)
                        return r
            verify(false, "no booking " + ref + " on show")
            return null
        }
        function rowOf(ref) {
            return child(page.list, "row:" + booking(ref).id)
        }
        function groupOf(name) {
            for (let i = 0; i < page.groupRepeater.count; ++i) {
                const g = page.groupRepeater.itemAt(i)
                if (g.record.name === name && g.rows.length > 1)
                    return g
            }
            verify(false, "no group of " + name)
            return null
        }
        function actionOf(row) {
            return child(row, row.wide ? "tableAction" : "cardAction")
        }
        function clickAction(row) {
            const button = child(actionOf(row), "actionButton")
            verify(button.visible, "the row has an action")
            page.list.contentY = Math.max(0, row.mapToItem(page.list.contentItem, 0, 0).y - 40)
            press(button)
        }
        function plain(text) {
            return String(text).replace(/[\u2068\u2069]/g, "")
        }
        // A page of the list as the platform sends it.
        function listOf(rows, total, pages) {
            return { success: true, data: { items: rows, total: total === undefined ? rows.length : total,
                                            total_pages: pages === undefined ? 1 : pages } }
        }
        function customerRow(id, extra) {
            const r = { id: id, contact_email: "ana@example.ph", contact_name: "Ana Reyes", status: "confirmed",
                        slot_date: "2030-05-0" + (id.length % 9 + 1), start_time: "14:00:00", total_amount: 1000, num_guests: 2 }
            for (const k in extra)
                r[k] = extra[k]
            return r
        }

        function test_pills_and_counts() {
            TestPlatform.answer("GET", "/tenant/reservations/summary", 200,
                                { success: true, data: { needs_action: 2, today: 0, upcoming: 5, staying: "many",
                                                         past: 9, cancelled: 3, all: 40 } })
            Reservations.refresh()
            tryCompare(child(page, "pill_upcoming"), "count", 5)
            const expected = { needs_action: 2, today: 0, upcoming: 5, staying: 0, past: -1, cancelled: -1, all: -1 }
            for (const v of page.views) {
                const pill = child(page, "pill_" + v.id)
                compare(pill.text, v.label)
                compare(pill.count, expected[v.id], v.id)
                compare(child(pill, "countPill").visible, expected[v.id] > 0, v.id + " count shown")
            }
            const urgent = child(page, "pill_needs_action")
            verify(urgent.selected)
            verify(!child(urgent, "urgentDot").visible, "no dot while selected")
            show("today")
            verify(child(urgent, "urgentDot").visible, "the dot while another view is on show")
            for (const v of ["today", "upcoming", "staying"])
                verify(!child(child(page, "pill_" + v), "urgentDot").visible)
            const packages = child(page, "pill_packages")
            compare(packages.count, -1)
            verify(!packages.selected)
            TestPlatform.clearOpened()
            press(packages)
            compare(TestPlatform.opened, [App.webUrl + "/tenant/reservations"])
            compare(Reservations.view, "today", "Packages is not a view")
        }

        function test_every_view_loads_and_says_what_it_is() {
            for (const v of page.views) {
                const before = TestPlatform.requestsTo("/tenant/reservations").length
                show(v.id)
                const sent = TestPlatform.requestsTo("/tenant/reservations")
                verify(sent.length > before)
                compare(sent[sent.length - 1].query.view, v.id)
                compare(Reservations.error, "")
                verify(page.groupRepeater.count > 0, v.id + " has bookings in the demo")
            }
        }

        function test_current_pill_collapses_and_reloads_without_counts() {
            show("upcoming")
            const carlo = groupOf("Carlo Mendoza")
            press(child(carlo, "groupHeader"))
            verify(carlo.open)
            const counts = TestPlatform.requestsTo("/tenant/reservations/summary").length
            const pages = TestPlatform.requestsTo("/tenant/reservations").length
            press(child(page, "pill_upcoming"))
            verify(!groupOf("Carlo Mendoza").open, "every group closes")
            waitLoaded()
            compare(TestPlatform.requestsTo("/tenant/reservations").length, pages + 1)
            compare(TestPlatform.requestsTo("/tenant/reservations/summary").length, counts)
        }

        // A customer's several bookings: a header that says who, how many,
        // when and what waits; opened, the package bands and stepped rows.
        function test_group_header_and_bands() {
            show("upcoming")
            const carlo = groupOf("Carlo Mendoza")
            const header = child(carlo, "groupHeader")
            verify(header.visible)
            compare(header.height, 52)
            compare(child(header, "groupName").text, "Carlo Mendoza")
            verify(plain(child(header, "groupFacts").text).startsWith("2 bookings \u00b7 "))
            verify(!child(header, "attentionChip").visible)
            verify(!child(header, "packageChip").visible, "two kinds of booking: no one package")
            verify(!carlo.open)
            compare(child(carlo, "subGroups").count, 0, "groups start closed")

            press(header)
            laidOut()
            verify(carlo.open)
            tryCompare(child(header, "chevron"), "rotation", 90)
            const bands = []
            for (let i = 0; i < child(carlo, "subGroups").count; ++i)
                bands.push(plain(child(child(carlo, "subGroups").itemAt(i), "bandText").text))
            compare(bands.sort(), ["5 Surf Lessons  \u00b7 1 session", "Single bookings  \u00b7 1 session"])
            const lesson = rowOf("VLM-4813")
            compare(lesson.indent, 2)
            verify(!child(lesson, "nameLine").visible, "the header names the customer")

            const miguel = groupOf("Miguel Santos")
            compare(child(child(miguel, "groupHeader"), "attentionChip").text, "1 needs action")
            press(child(miguel, "groupHeader"))
            laidOut()
            verify(!shows(child(miguel, "subGroups").itemAt(0), "packageBand"), "one kind: no band")
            compare(rowOf("VLM-4831").indent, 1)
            verify(carlo.open, "opening one group leaves the other open")

            // Expansion is by customer: it survives a page reload.
            Reservations.refresh()
            waitLoaded()
            verify(groupOf("Carlo Mendoza").open)
            press(child(groupOf("Carlo Mendoza"), "groupHeader"))
            laidOut()
            verify(!groupOf("Carlo Mendoza").open)
        }

        function test_groups_in_a_view_that_does_not_split() {
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf([
                customerRow("a1", { package_name: "Spa Days", from_package: true }),
                customerRow("a22", { status: "pending_payment", payment_status: "awaiting_verification" }),
                customerRow("a333", { package_name: "Spa Days", from_package: true }),
                { id: "lone1", contact_name: "Lone Package", package_name: "Spa Days", status: "confirmed" }
            ]))
            show("staying")
            const ana = groupOf("Ana Reyes")
            const header = child(ana, "groupHeader")
            verify(plain(child(header, "groupFacts").text).startsWith("3 bookings \u00b7 2030-05-"))
            compare(child(header, "attentionChip").text, "1 needs action")
            press(header)
            compare(child(ana, "subGroups").count, 1)
            verify(!shows(child(ana, "subGroups").itemAt(0), "packageBand"))
            for (const id of ["a1", "a22", "a333"])
                compare(child(page.list, "row:" + id).indent, 1)
            // One booking never gets a header, whatever its package.
            const lone = child(page.list, "group:lone1")
            verify(!shows(lone, "groupHeader"))
            compare(child(lone, "row:lone1").indent, 0)
        }

        function test_release_asks_first() {
            const hold = rowOf("VLM-4831")
            compare(child(actionOf(hold), "actionButton").text, "Release slot")
            const confirm = dialogOf("releaseConfirm")
            TestPlatform.clearRequests()
            clickAction(hold)
            tryCompare(confirm, "opened", true)
            compare(confirm.title, "Release this slot?")
            compare(confirm.body, "Release this slot? The booking will be cancelled and the customer told their payment wasn't received.")
            compare(child(confirm.footer, "confirmButton").text, "Release slot")
            compare(child(confirm.footer, "confirmButton").variant, "danger")
            keyClick(Qt.Key_Escape)
            tryCompare(confirm, "visible", false)
            compare(TestPlatform.requests().filter(r => r.method === "POST").length, 0, "nothing posted")

            clickAction(rowOf("VLM-4831"))
            tryCompare(confirm, "opened", true)
            settle(confirm)
            press(child(confirm.footer, "confirmButton"))
            tryCompare(Reservations, "notice", "Slot released. The customer has been told their payment wasn't received.")
            const posts = TestPlatform.requests().filter(r => r.method === "POST")
            compare(posts.length, 1)
            verify(posts[0].path.endsWith("/release"))
            compare(JSON.parse(posts[0].body), { note: "" })
            compare(child(page, "outcomeNotice").tone, "success")
            waitLoaded()
            verify(!Reservations.groups.some(g => g.rows.some(r => r._ref === "VLM-4831")), "the hold left the view")
        }

        function test_check_in_and_complete_act_at_once_data() {
            return [
                { tag: "check in", view: "today", ref: "VLM-4907", label: "Check In", path: "/check-in", notice: "Checked in." },
                { tag: "complete", view: "staying", ref: "VLM-4841", label: "Mark completed", path: "/complete", notice: "Marked completed." },
            ]
        }
        function test_check_in_and_complete_act_at_once(data) {
            show(data.view)
            const row = rowOf(data.ref)
            compare(child(actionOf(row), "actionButton").text, data.label)
            TestPlatform.clearRequests()
            clickAction(row)
            verify(!dialogOf("releaseConfirm").opened, "no question asked")
            tryCompare(Reservations, "notice", data.notice)
            compare(child(page, "outcomeNotice").tone, "success")
            const posts = TestPlatform.requests().filter(r => r.method === "POST")
            compare(posts.length, 1)
            verify(posts[0].path.endsWith(data.path))
            compare(JSON.parse(posts[0].body), {})
            compare(details.count, 0, "acting opens no booking")
        }

        // By keyboard: the button is busy (and so disabled) while the
        // check-in runs, and has the keyboard back, with its ring, after it.
        function test_check_in_by_keyboard_keeps_the_focus() {
            show("today")
            const button = child(actionOf(rowOf("VLM-4907")), "actionButton")
            compare(button.text, "Check In")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(Reservations, "notice", "Checked in.")
            const now = child(actionOf(rowOf("VLM-4907")), "actionButton")
            tryVerify(() => now.activeFocus && now.enabled, 2000, "the row's button has the keyboard, not " + focusedItem())
            verify(now.visualFocus, "with its focus ring")
        }

        function test_refused_action_shows_a_warning_whatever_its_words() {
            show("today")
            const id = booking("VLM-4907").id
            TestPlatform.fail("POST", "/tenant/reservations/" + id + "/check-in", 409,
                              "Checked in already on another device.", "invalid_status", 1)
            clickAction(rowOf("VLM-4907"))
            tryCompare(Reservations, "notice", "Checked in already on another device.")
            const notice = child(page, "outcomeNotice")
            compare(notice.tone, "warning")
            compare(child(notice, "icon").name, "triangle-alert")
            press(child(notice, "dismissButton"))
            compare(Reservations.notice, "")
        }

        function test_verify_goes_to_payments() {
            TestPlatform.clearRequests()
            clickAction(rowOf("VLM-4802"))
            compare(navigations.count, 1)
            compare(navigations.signalArguments[0][0], "/tenant/payments")
            compare(TestPlatform.requests().filter(r => r.method === "POST").length, 0)
        }

        // Wide, only the links open the booking; narrow, the whole card but
        // its action button.
        function test_what_opens_the_booking() {
            const row = rowOf("VLM-4802")
            verify(row.wide)
            press(child(row, "amountCell"))
            press(child(row, "statusChip"))
            press(child(row, "whenCell"))
            compare(details.count, 0)
            press(child(row, "refLink"))
            compare(details.count, 1)
            compare(details.signalArguments[0][0].id, booking("VLM-4802").id)

            root.width = 960
            tryCompare(page, "wide", false)
            const card = rowOf("VLM-4831")
            verify(!child(page, "columnHeadings").visible)
            press(child(card, "cardAmount"))
            compare(details.count, 2)
            press(card, card.width / 2, 6)
            compare(details.count, 3)
            clickAction(card)   // Release slot: the question, not the booking
            compare(details.count, 3)
            tryCompare(dialogOf("releaseConfirm"), "opened", true)
        }

        // A group with a header ends in a band, open or closed, so that the
        // lone booking after it reads as someone else's; a lone booking has
        // no band of its own.
        function test_a_group_ends_visibly() {
            show("upcoming")
            const g = groupOf("Miguel Santos")
            const end = child(g, "groupEnd")
            verify(!g.open)
            verify(end.visible && end.height >= Theme.space, "a closed group ends in a band")
            compare(end.mapToItem(g, 0, 0).y, child(g, "groupHeader").height, "right under its header")
            press(child(g, "groupHeader"))
            laidOut()
            verify(g.open)
            verify(end.visible)
            compare(end.mapToItem(g, 0, end.height).y, g.height, "at the foot of its bookings")
            let lones = 0
            for (let i = 0; i < page.groupRepeater.count; ++i) {
                const lone = page.groupRepeater.itemAt(i)
                if (lone.lone) {
                    ++lones
                    verify(!shows(lone, "groupEnd"), "a lone booking has no band")
                }
            }
            verify(lones > 0, "a lone booking to look at")
        }

        function test_wide_from_980() {
            root.width = 979
            tryCompare(page, "wide", false)
            verify(!child(page, "columnHeadings").visible)
            verify(child(rowOf("VLM-4802"), "card").visible)
            root.width = 980
            tryCompare(page, "wide", true)
            verify(child(page, "columnHeadings").visible)
            verify(child(rowOf("VLM-4802"), "tableLine").visible)
        }

        // Every cell stands under its heading, at every indent and width.
        function test_cells_stand_under_their_headings_data() {
            return [ { tag: "roomy", width: 1300 }, { tag: "the smallest wide page", width: 980 } ]
        }
        function test_cells_stand_under_their_headings(data) {
            root.width = data.width
            show("upcoming")
            press(child(groupOf("Carlo Mendoza"), "groupHeader"))
            laidOut()
            press(child(groupOf("Miguel Santos"), "groupHeader"))
            laidOut()
            const headings = child(page, "columnHeadings")
            const when = child(headings, "heading_1").mapToItem(page, 0, 0).x
            const status = child(headings, "heading_5").mapToItem(page, 0, 0).x
            for (const ref of ["VLM-4903", "VLM-4831", "VLM-4813"]) {
                const row = rowOf(ref)
                compare(child(row, "whenCell").mapToItem(page, 0, 0).x, when, ref)
                compare(child(row, "statusCell").mapToItem(page, 0, 0).x, status, ref)
                const action = child(row, "tableAction")
                verify(action.mapToItem(page, 0, 0).x >= child(row, "statusCell").mapToItem(page, 0, 0).x + 124, "the action clears the status")
            }
            compare(rowOf("VLM-4903").indent, 0)
            compare(rowOf("VLM-4831").indent, 1)
            compare(rowOf("VLM-4813").indent, 2)
        }

        function test_pager() {
            const rows = []
            for (let i = 0; i < 3; ++i)
                rows.push({ id: "p" + i, contact_name: "Guest " + i, status: "confirmed" })
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(rows, 41, 3))
            show("all")
            const pager = child(page, "pager")
            verify(pager.visible)
            compare(child(pager, "pagerText").text, "Page 1 of 3 \u00b7 41 total")
            verify(!child(pager, "previousPage").enabled)
            verify(child(pager, "nextPage").enabled)
            press(child(pager, "nextPage"))
            waitLoaded()
            compare(TestPlatform.requestsTo("/tenant/reservations").pop().query.page, "2")
            compare(child(pager, "pagerText").text, "Page 2 of 3 \u00b7 41 total")
            verify(child(pager, "previousPage").enabled)
            press(child(pager, "nextPage"))
            waitLoaded()
            verify(!child(pager, "nextPage").enabled, "the last page")

            TestPlatform.clearScripts()
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(rows, 3, 1))
            show("past")
            verify(!pager.visible, "one page: no pager")
        }

        // While another view loads, none of the last view's figures show:
        // no "Page 1 of 3 · 41 total", no "Next".
        function test_a_loading_view_shows_no_pager() {
            const rows = []
            for (let i = 0; i < 3; ++i)
                rows.push({ id: "p" + i, contact_name: "Guest " + i, status: "confirmed" })
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(rows, 41, 3), 0, 1)
            show("all")
            const pager = child(page, "pager")
            verify(pager.visible)
            TestPlatform.delay("GET", "/tenant/reservations", 600)
            press(child(page, "pill_cancelled"))
            verify(Reservations.loading)
            verify(!pager.visible, "no pager of the last view")
            waitLoaded()
            TestPlatform.delay("GET", "/tenant/reservations", 0)
        }

        // A reload over rows on show, the minute's one included, turns no
        // spinner: the rows stay until the answer replaces them.
        function test_reload_shows_no_spinner() {
            show("all")
            verify(page.groupRepeater.count > 0)
            TestPlatform.delay("GET", "/tenant/reservations", 600)
            Reservations.refresh()
            verify(Reservations.loading)
            verify(!child(page, "updating").visible, "no spinner over the rows")
            verify(!child(child(page, "emptyState"), "emptySpinner").visible)
            waitLoaded()
            TestPlatform.delay("GET", "/tenant/reservations", 0)
        }

        function test_empty_state_of_each_view_data() {
            return [
                { tag: "needs_action", title: "Nothing needs you right now.", body: "Try another filter above." },
                { tag: "today", title: "No arrivals or departures today.", body: "Try another filter above." },
                { tag: "upcoming", title: "Nothing coming up yet.", body: "Try another filter above." },
                { tag: "staying", title: "Nobody is checked in.", body: "Try another filter above." },
                { tag: "past", title: "No past bookings yet.", body: "Try another filter above." },
                { tag: "cancelled", title: "No cancellations.", body: "Try another filter above." },
                { tag: "all", title: "No reservations yet.", body: "Bookings will appear here as guests reserve." },
            ]
        }
        function test_empty_state_of_each_view(data) {
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf([]))
            if (Reservations.view === data.tag) {
                press(child(page, "pill_" + data.tag))
                waitLoaded()
            } else {
                show(data.tag)
            }
            const empty = child(page, "emptyState")
            tryCompare(empty, "visible", true)
            verify(!child(empty, "emptySpinner").visible)
            compare(child(empty, "emptyTitle").text, data.title)
            compare(child(empty, "emptyBody").text, data.body)
            verify(!child(page, "pager").visible)
        }

        // A failed load of another view shows its error with "Try again":
        // none of the old view's rows, no empty state, no pager.
        function test_failed_load() {
            verify(page.groupRepeater.count > 0)
            TestPlatform.fail("GET", "/tenant/reservations", 503, "The bookings could not be loaded.", "", 1)
            press(child(page, "pill_past"))
            tryVerify(() => !Reservations.loading && Reservations.error !== "")
            const error = child(page, "errorNotice")
            verify(error.visible)
            compare(child(error, "label").text, "The bookings could not be loaded.")
            compare(page.groupRepeater.count, 0)
            verify(!child(page, "emptyState").visible, "no empty state for what never loaded")
            verify(!child(page, "pager").visible)
            press(child(error, "actionButton"))
            waitLoaded()
            verify(!error.visible)
            verify(page.groupRepeater.count > 0)
            compare(Reservations.view, "past")
        }

        // While another view loads, the rows on show fade and take no action.
        function test_slow_view_change_keeps_the_list() {
            TestPlatform.delay("GET", "/tenant/reservations", 600)
            const before = page.groupRepeater.count
            press(child(page, "pill_all"))
            verify(Reservations.loading)
            compare(page.groupRepeater.count, before, "the list is not blanked")
            verify(child(page, "updating").visible)
            verify(page.groupRepeater.itemAt(0).stale, "the old view's rows take no action")
            waitLoaded()
            verify(!child(page, "updating").visible)
            TestPlatform.delay("GET", "/tenant/reservations", 0)
        }

        // A page's groups come in over frames, the first at once and the rest
        // after it, in their order; the same bookings again build none anew.
        function test_groups_come_in_over_frames() {
            const rows = []
            for (let i = 0; i < 20; ++i)
                rows.push(customerRow("f" + i, { contact_email: "guest" + i + "@example.ph", contact_name: "Guest " + i }))
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(rows))
            page.buildBudgetMs = 1
            let partly = false
            const watch = () => {
                const n = page.groupRepeater.count
                if (page.building && n > 0 && n < 20)
                    partly = true
            }
            page.groupRepeater.countChanged.connect(watch)
            Reservations.refresh()
            waitLoaded()
            page.groupRepeater.countChanged.disconnect(watch)
            verify(partly, "some groups were on show before the rest")
            compare(page.groupRepeater.count, 20)
            for (let i = 0; i < 20; ++i)
                compare(page.groupRepeater.itemAt(i).record.name, "Guest " + i)
            const first = page.groupRepeater.itemAt(0)
            const last = page.groupRepeater.itemAt(19)
            Reservations.refresh()
            waitLoaded()
            verify(!page.building)
            verify(page.groupRepeater.itemAt(0) === first && page.groupRepeater.itemAt(19) === last,
                   "the same groups are kept")
        }

        // A refresh that brings the same bookings keeps every row and the
        // list's place.
        function test_refresh_keeps_the_place() {
            root.height = 560
            show("all")
            const list = page.list
            verify(list.contentHeight > list.height, "the list scrolls")
            list.contentY = list.contentHeight - list.height
            const y = list.contentY
            const first = page.groupRepeater.itemAt(0)
            Reservations.refresh()
            waitLoaded()
            wait(50)
            compare(list.contentY, y)
            verify(page.groupRepeater.itemAt(0) === first, "the same rows")
            press(child(page, "pill_past"))
            waitLoaded()
            compare(list.contentY, 0, "another view starts at the top")
            root.height = 860
        }

        // A booking acted on by keyboard that leaves the view hands the
        // keyboard to the booking now in its place, and to the view's pill
        // when none is left.
        function test_focus_moves_on_when_its_booking_goes_data() {
            return [
                { tag: "first of three", at: 0, kept: [1, 2], want: "bk1" },
                { tag: "last of three", at: 2, kept: [0, 1], want: "bk1" },
                { tag: "the only one", at: 0, kept: [], want: "pill" }
            ]
        }
        function test_focus_moves_on_when_its_booking_goes(d) {
            const rows = [0, 1, 2].map(i => customerRow("bk" + i, {
                contact_email: "guest" + i + "@example.ph", contact_name: "Guest " + i, slot_date: "2030-05-0" + (i + 1) }))
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(rows), 0, 1)
            Reservations.refresh()
            tryVerify(() => !Reservations.loading && shows(page.list, "row:bk2"), 5000)
            waitBuilt()
            laidOut()
            const gone = child(actionOf(child(page.list, "row:bk" + d.at)), "actionButton")
            gone.forceActiveFocus(Qt.TabFocusReason)
            verify(gone.activeFocus)

            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf(d.kept.map(i => rows[i])), 0, 1)
            Reservations.refresh()
            tryVerify(() => !Reservations.loading && !shows(page.list, "row:bk" + d.at), 5000)
            const want = d.want === "pill" ? child(page, "pill_" + Reservations.view) : child(page.list, "row:" + d.want)
            tryVerify(() => focusedItem() && focusedItem().activeFocusOnTab && focusIsIn(want), 2000,
                      "the keyboard went on to " + d.want + ", not " + focusedItem())
            verify(focusedItem().visualFocus, "with its focus ring")
        }

        // Keyboard only: Tab reaches each row's action, Enter acts, a group
        // opens with Enter, Escape closes the release question.
        function test_keyboard() {
            show("today")
            const buttons = []
            for (let i = 0; i < page.groupRepeater.count; ++i) {
                const g = page.groupRepeater.itemAt(i)
                const row = child(g, "row:" + g.rows[0].id)
                const b = child(child(row, "tableAction"), "actionButton")
                if (b.visible)
                    buttons.push(b)
            }
            verify(buttons.length >= 4)
            child(page, "pill_packages").forceActiveFocus(Qt.TabFocusReason)
            for (const b of buttons) {
                tab()
                verify(b.activeFocus, "Tab reaches " + b.text)
                verify(child(b, "focusRing").visible)
            }
            // Enter on "Check In" checks the guest in.
            const checkIn = buttons.find(b => b.text === "Check In")
            checkIn.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(Reservations, "notice", "Checked in.")

            show("needs_action")
            const release = child(child(rowOf("VLM-4831"), "tableAction"), "actionButton")
            release.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const confirm = dialogOf("releaseConfirm")
            tryCompare(confirm, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(confirm, "visible", false)
            compare(Reservations.view, "needs_action")
            verify(Reservations.groups.some(g => g.rows.some(r => r._ref === "VLM-4831")), "nothing released")

            // Tab reaches the question's buttons; Enter on "Release slot" releases.
            keyClick(Qt.Key_Return)
            tryCompare(confirm, "opened", true)
            const yes = child(confirm.footer, "confirmButton")
            for (let i = 0; i < 3 && !yes.activeFocus; ++i)
                tab()
            verify(yes.activeFocus, "Tab reaches Release slot")
            keyClick(Qt.Key_Return)
            tryCompare(Reservations, "notice", "Slot released. The customer has been told their payment wasn't received.")

            show("upcoming")
            const header = child(groupOf("Carlo Mendoza"), "groupHeader")
            header.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(groupOf("Carlo Mendoza").open)
            tab()
            verify(child(child(rowOf("VLM-4815"), "tableAction"), "actionButton").activeFocus
                   || child(child(rowOf("VLM-4813"), "tableAction"), "actionButton").activeFocus,
                   "the group's first row is next")
        }

        // A pill out of sight in a narrow strip scrolls into view when Tab
        // reaches it, and stays there when counts arriving widen the pills
        // before it or the window narrows further.
        function test_pill_strip_follows_the_keyboard() {
            TestPlatform.answer("GET", "/tenant/reservations/summary", 200,
                                { success: true, data: { needs_action: 0, today: 0, upcoming: 0, staying: 0,
                                                         past: 0, cancelled: 0, all: 0 } })
            Reservations.refresh()
            waitLoaded()
            root.width = 600
            const strip = child(page, "pillStrip")
            tryVerify(() => strip.width <= 600 - 32, 5000, "the page laid out at its new width")
            verify(strip.contentWidth > strip.width, "the pills overflow")
            compare(strip.contentX, 0)
            const packages = child(page, "pill_packages")
            function inView() {
                const x = packages.mapToItem(strip, 0, 0).x
                return strip.contentX > 0 && x >= 0 && x + packages.width <= strip.width
            }
            child(page, "pill_all").forceActiveFocus(Qt.TabFocusReason)
            tab()
            verify(packages.activeFocus)
            tryVerify(inView, 5000, "the strip brought the focused pill into view")

            const before = strip.contentWidth
            TestPlatform.clearScripts()
            TestPlatform.answer("GET", "/tenant/reservations/summary", 200,
                                { success: true, data: { needs_action: 12, today: 34, upcoming: 56, staying: 78,
                                                         past: 9, cancelled: 3, all: 400 } })
            Reservations.refresh()
            tryVerify(() => strip.contentWidth > before, 5000, "the counts widened the pills")
            tryVerify(inView, 5000, "the focused pill stayed in view as the pills widened")
            root.width = 480
            tryVerify(() => strip.width <= 480 - 32, 5000, "the page narrowed")
            tryVerify(inView, 5000, "the focused pill stayed in view in a narrower window")
        }

        // At the smallest window the pills run past the strip's edge: the
        // edge says there is more, and the wheel (up, down or sideways)
        // moves the strip to the end and back.
        function test_wheel_moves_the_pill_strip() {
            root.width = 1024 - 264   // the page beside the sidebar in the smallest window
            const strip = child(page, "pillStrip")
            tryVerify(() => strip.width <= root.width - 32, 5000, "the page laid out at its new width")
            tryVerify(() => strip.contentWidth > strip.width, 5000, "the pills with their counts overflow")
            compare(strip.contentX, 0)
            mouseWheel(strip, strip.width / 2, strip.height / 2, 0, -120)
            tryVerify(() => strip.contentX > 0, 2000, "the wheel moved the strip")
            const before = child(page, "moreBefore")
            const after = child(page, "moreAfter")
            verify(before.visible && after.visible, "pills lie past both edges, and both fade")
            for (let i = 0; i < 40 && after.visible; ++i)
                mouseWheel(strip, strip.width / 2, strip.height / 2, 0, -120)
            compare(strip.contentX, strip.contentWidth - strip.width, "the wheel stops at the end")
            verify(!after.visible)
            const packages = child(page, "pill_packages")
            verify(packages.mapToItem(strip, packages.width, 0).x <= strip.width + 0.5, "Packages is in view")
            mouseWheel(strip, strip.width / 2, strip.height / 2, 120, 0)
            tryVerify(() => strip.contentX < strip.contentWidth - strip.width, 2000, "a sideways wheel moves it back")
            for (let i = 0; i < 40 && before.visible; ++i)
                mouseWheel(strip, strip.width / 2, strip.height / 2, 0, 120)
            compare(strip.contentX, 0, "and back to the start")
            verify(!before.visible && after.visible, "only the end with more pills fades")
            // A press still reaches a pill under the wheel's area.
            press(child(page, "pill_all"))
            compare(Reservations.view, "all")
        }

        // A long name elides in its cell; a booking in another currency
        // shows its own currency, whole.
        function test_long_name_and_another_currency() {
            const name = "Maria Teresita Concepcion Dela Rosa-Villanueva y Bautista"
            TestPlatform.answer("GET", "/tenant/reservations", 200, listOf([
                { id: "usd1", contact_name: name, guest_phone: "+1 415 555 0134", status: "confirmed",
                  total_amount: 230, currency: "USD", slot_date: "2030-01-15", start_time: "14:00:00", num_guests: 2 }
            ]))
            show("all")
            const row = child(page.list, "row:usd1")
            const line = child(row, "nameLine")
            compare(plain(line.text), name + "  +1 415 555 0134")
            verify(line.truncated, "the line elides in its cell")
            compare(child(row, "amountCell").text, "USD 230.00")
            verify(!child(row, "amountCell").truncated)
            root.width = 900
            tryCompare(page, "wide", false)
            const title = child(row, "cardTitle")
            const amount = child(row, "cardAmount")
            compare(title.text, name)
            compare(amount.text, "USD 230.00")
            verify(title.mapToItem(row, title.width, 0).x <= amount.mapToItem(row, 0, 0).x, "the name leaves the amount its room")
        }
    }
}
