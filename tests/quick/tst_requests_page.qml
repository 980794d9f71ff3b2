import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The requests section as a venue's staff use it, against the stand-in's
// demo venue: the tabs and the open tab's count, answering an enquiry,
// approving and declining, a refused answer, the dialog's caps, keyboard and
// disabled states, failed loads, and cards that survive a refresh.
Item {
    id: root
    width: 1100
    height: 800

    PageTestCase {
        id: test
        name: "RequestsPage"

        Component { id: pageComponent; RequestsPage { anchors.fill: parent } }

        function init() {
            signInAs(TestPlatform.staffEmail)
            openPage(pageComponent, root)
            verify(Requests.items.length > 0)
        }

        function cleanup() {
            leave()
            root.width = 1100
        }

        function respond() { return dialogOf("respondDialog") }
        function area(dialog) { return child(dialog.contentItem, "area") }

        function openDialogFor(kind) {
            const c = cardWhere(r => r.kind === kind && r.status === "open")
            verify(c !== null, "an open " + kind)
            // The card's own button opens the dialog on that card's request.
            child(c, "answerButton").clicked()
            const dialog = respond()
            tryCompare(dialog, "opened", true)
            settle(dialog)
            return dialog
        }

        // A list reply of the given rows, as the platform sends it.
        function listOf(rows, pages) {
            return { success: true, data: { items: rows, total: rows.length * (pages || 1), total_pages: pages || 1 } }
        }
        function someRequests(n, prefix) {
            const out = []
            for (let i = 0; i < n; ++i)
                out.push({ id: prefix + i, kind: "enquiry", status: "open", contact_name: "Guest " + i,
                           entity_name: "Garden Villa", reservation_ref: "VLM-" + (1000 + i),
                           current_label: "Sat, Feb 1", message: "Is breakfast included?" })
            return out
        }
        // The rows on show as the platform would send them again.
        function rawItems() {
            return Requests.items.map(r => {
                const raw = {}
                for (const k in r)
                    if (k[0] !== "_")
                        raw[k] = r[k]
                return raw
            })
        }

        function test_every_tab_loads() {
            tabsLoad()
        }

        function test_open_tab_shows_its_count() {
            const pill = child(page, "tab_open")
            compare(pill.text, "Waiting on you (" + Requests.total + ")")
            verify(child(page, "tab_all").text === "All")
            press(child(page, "tab_all"))
            compare(Requests.tab, "all")
            compare(pill.text, "Waiting on you")
            waitLoaded()
            const last = TestPlatform.requestsTo("/tenant/reservation-requests").pop()
            verify(last.query.status === undefined, JSON.stringify(last.query))
        }

        function test_answer_an_enquiry() {
            const before = Requests.total
            const dialog = openDialogFor("enquiry")
            const send = child(dialog.footer, "sendReply")
            verify(send.visible)
            verify(!send.enabled, "no reply yet")
            verify(!child(dialog.contentItem, "consequence").visible)
            area(dialog).text = "  \n "
            verify(!send.enabled, "white space is no reply")
            area(dialog).text = "  Parking is free on site. \n"
            verify(send.enabled)
            const id = dialog.item.id
            settle(dialog)   // the reply's second line grew the dialog
            press(send)
            tryCompare(dialog, "opened", false)
            const sent = TestPlatform.requestsTo("/tenant/reservation-requests/" + id + "/respond")
            compare(JSON.parse(sent[sent.length - 1].body).message, "  Parking is free on site. \n")
            const notice = child(page, "notice")
            tryCompare(child(notice, "label"), "text", "Reply sent to the customer.")
            compare(notice.tone, "info")
            verify(child(notice, "icon").visible)
            tryVerify(() => !Requests.loading && Requests.total === before - 1)
            // The notice stays through a tab change until dismissed.
            page.scrollToTop()
            press(child(page, "tab_approved"))
            waitLoaded()
            verify(notice.visible)
            press(child(notice, "dismissButton"))
            verify(!notice.visible)
            compare(Requests.notice, "")
        }

        function test_cancellation_approve_and_decline_states() {
            const dialog = openDialogFor("cancellation")
            const approve = child(dialog.footer, "approve")
            const decline = child(dialog.footer, "decline")
            compare(approve.text, "Approve & cancel booking")
            compare(approve.iconName, "circle-x")
            verify(approve.enabled, "approving needs no message")
            verify(!decline.enabled, "declining needs a reason")
            verify(child(dialog.contentItem, "consequenceText").text.indexOf("cancels this booking") >= 0)
            area(dialog).text = "We can't resell the slot."
            verify(decline.enabled)
            settle(dialog)
            press(approve)
            tryCompare(dialog, "opened", false)
            tryCompare(Requests, "notice", "Booking cancelled. A refund you owe is now open under Refunds.")
        }

        function test_refused_answer_keeps_the_dialog_open() {
            const dialog = openDialogFor("reschedule")
            compare(child(dialog.footer, "approve").text, "Approve & move booking")
            const id = dialog.item.id
            TestPlatform.answer("POST", "/tenant/reservation-requests/" + id + "/respond", 409,
                                { success: false, error: "The new slot was taken meanwhile." }, 800)
            area(dialog).text = "Moving you as asked."
            child(dialog.footer, "approve").clicked()
            verify(dialog.busy)
            // Nothing closes it while the answer is out.
            keyClick(Qt.Key_Escape)
            verify(dialog.opened, "Escape")
            press(root, 4, 4)
            verify(dialog.opened, "a press outside")
            verify(!child(dialog.header, "closeButton").enabled)
            verify(!child(dialog.footer, "notYet").enabled)
            verify(child(dialog.footer, "approve").busy, "the approve button shows the spinner")
            tryVerify(() => !dialog.busy)
            const error = child(dialog.footer, "actionError")
            tryCompare(error, "visible", true)
            compare(error.text, "The new slot was taken meanwhile.")
            verify(dialog.opened)
            compare(area(dialog).text, "Moving you as asked.")
            // Reopening starts clean.
            dialog.close()
            tryCompare(dialog, "opened", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            settle(dialog)
            compare(area(dialog).text, "")
            verify(!child(dialog.footer, "actionError").visible)
            compare(Requests.actionError, "")
        }

        function test_responded_for_another_request_leaves_it_open() {
            const dialog = openDialogFor("enquiry")
            dialog.succeeded("someone-else")
            verify(dialog.opened)
            dialog.succeeded(dialog.item.id)
            tryCompare(dialog, "opened", false)
        }

        function test_message_is_capped_in_bytes() {
            const dialog = openDialogFor("enquiry")
            let text = ""
            for (let i = 0; i < 700; ++i)
                text += "\u20b1"
            area(dialog).text = text
            compare(area(dialog).text.length, 666)
        }

        // ---- the dialog by keyboard --------------------------------------

        function test_tab_in_the_message_moves_focus_on() {
            const dialog = openDialogFor("cancellation")
            const a = area(dialog)
            press(a)
            verify(a.activeFocus)
            keyClick(Qt.Key_A)
            tab()
            verify(!a.activeFocus, "Tab left the message")
            compare(a.text, "a", "no tab character reaches the customer")
            verify(focusedItem() !== null && focusedItem().focusPolicy !== undefined, "a control took focus")
            backtab()
            verify(a.activeFocus, "Shift+Tab comes back")
        }

        function test_reopening_focuses_nothing() {
            const dialog = openDialogFor("enquiry")
            press(area(dialog))
            verify(area(dialog).activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "opened", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            settle(dialog)
            verify(!area(dialog).activeFocus, "the message is not focused again")
            const f = focusedItem()
            verify(f === null || f.focusPolicy === undefined || !(f.focusPolicy & Qt.TabFocus),
                   "no control has focus: " + f)
            // Tab goes in reading order: the close button, the message, the buttons.
            tab()
            verify(child(dialog.header, "closeButton").activeFocus, "first the close button")
            tab()
            verify(area(dialog).activeFocus, "then the message")
            tab()
            verify(child(dialog.footer, "sendReply").activeFocus || focusedItem().objectName === "notYet",
                   "then the buttons: " + focusedItem())
            // Escape still closes it: the dialog holds the keyboard.
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "opened", false)
        }

        // Typing line after line, the caret stays in view above the footer,
        // and the footer stands on its divider while the body scrolls.
        function test_body_follows_the_caret() {
            const dialog = openDialogFor("cancellation")
            const body = dialog.contentItem
            const a = area(dialog)
            press(a)
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_L)
                keyClick(Qt.Key_Return)
            }
            keyClick(Qt.Key_End)
            settle(dialog)
            verify(body.overflows, "the body scrolls at this size")
            compare(child(dialog.footer, "footerDivider").opacity, 1)
            const r = a.cursorRectangle
            const p = a.mapToItem(body, r.x, r.y)
            verify(p.y >= 0 && p.y + r.height <= body.height,
                   "the caret at " + p.y + " lies inside the body's " + body.height + " px")
            // Reopening starts at the top of the body.
            dialog.close()
            tryCompare(dialog, "opened", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(body.contentY, 0)
        }

        // ---- what the cards show -------------------------------------------

        function test_server_text_is_never_markup() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf([{
                id: "x1", kind: "enquiry", status: "answered", contact_name: "<b>Ann & Co</b>",
                entity_name: "Villa", reservation_ref: "<i>R1</i>", response_message: "<font color='red'>hi</font>",
                message: "<b>loud</b>" }]))
            press(child(page, "tab_all"))
            tryVerify(() => !Requests.loading && Requests.items.length === 1 && Requests.items[0].id === "x1")
            const c = cards()[0]
            const context = child(c, "contextText")
            compare(context.textFormat, Text.PlainText)
            compare(context.text, "\u2068<b>Ann & Co</b>\u2069 · \u2068Villa\u2069")
            compare(child(c, "reference").text, "<i>R1</i>")
            const reply = child(c, "replyText").text
            verify(reply.indexOf("&lt;font color=&#39;red&#39;&gt;hi&lt;/font&gt;") >= 0, reply)
        }

        // The reference is a plain text item of its own in a monospace face.
        function test_reference_is_monospace() {
            const c = cardWhere(r => r.reservation_ref !== "")
            const ref = child(c, "reference")
            compare(ref.text, c.record.reservation_ref)
            compare(ref.textFormat, Text.PlainText)
            compare(ref.font.family, "monospace")
            verify(child(c, "contextText").text.indexOf(c.record.reservation_ref) < 0)
        }

        // The dot before the reference stands only where the reference
        // follows on the same line: never at a line's end when it wraps, and
        // not at all without a reference.
        function test_meta_line_never_ends_in_a_dot() {
            const place = "Casa Alon Beach Resort and Garden Villas, the north wing by the pool"
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf([
                { id: "m1", kind: "enquiry", status: "open", contact_name: "Ann", entity_name: "Villa",
                  reservation_ref: "VLM-1001" },
                { id: "m2", kind: "enquiry", status: "open", contact_name: "Maria Teresita Concepcion Dela Rosa",
                  entity_name: place, reservation_ref: "VLM-20250305-000000044119283" },
                { id: "m3", kind: "enquiry", status: "open", contact_name: "Ann", entity_name: "Villa" }
            ]))
            root.width = 640
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items.length === 3 && Requests.items[0].id === "m1")
            const [follows, wraps, none] = cards()
            for (const c of [follows, wraps, none])
                waitForItemPolished(c)
            const ref = child(follows, "reference")
            verify(ref.x > 0, "a short reference follows on the line")
            verify(child(follows, "referenceSeparator").visible, "with its dot")
            const text = child(follows, "contextText")
            verify(child(follows, "referenceSeparator").mapToItem(text.parent, 0, 0).x >= text.x + text.contentWidth,
                   "the dot stands after the text")
            const longRef = child(wraps, "reference")
            compare(longRef.x, 0, "the long reference wraps to a line of its own")
            verify(!child(wraps, "referenceSeparator").visible, "no dot is left at the end of the line above")
            verify(!child(none, "reference").visible)
            verify(!child(none, "referenceSeparator").visible)
            compare(child(none, "contextText").rightPadding, 0, "no room kept for a dot")
        }

        // A reply written on several lines shows on as many lines.
        function test_reply_keeps_its_line_breaks() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf([{
                id: "x2", kind: "enquiry", status: "answered", contact_name: "Ann",
                response_message: "Yes, parking is free.\nBreakfast is at 7.\r\nSee you <then>!" }]))
            press(child(page, "tab_all"))
            tryVerify(() => !Requests.loading && Requests.items.length === 1 && Requests.items[0].id === "x2")
            const reply = child(cards()[0], "replyText")
            compare(lineCount(reply), 3)
            verify(reply.text.indexOf("&lt;then&gt;") >= 0, reply.text)
        }

        function test_empty_tab_texts() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf([]))
            press(child(page, "tab_open"))
            tryVerify(() => !Requests.loading && Requests.items.length === 0)
            compare(child(page, "tab_open").text, "Waiting on you (0)")
            verify(child(page, "emptyBlock").visible)
            compare(child(page, "emptyTitle").text, "Nothing waiting for you")
            press(child(page, "tab_declined"))
            waitLoaded()
            compare(child(page, "emptyTitle").text, "No requests here yet")
            verify(!child(page, "pager").visible)
        }

        // ---- failed loads invent nothing -------------------------------------

        function test_failed_tab_load_claims_nothing() {
            press(child(page, "tab_all"))
            waitLoaded()
            TestPlatform.fail("GET", "/tenant/reservation-requests", 500, "The requests could not be loaded.", "", 1)
            press(child(page, "tab_open"))
            tryVerify(() => !Requests.loading)
            const error = child(page, "errorNotice")
            verify(error.visible)
            compare(child(error, "label").text, "The requests could not be loaded.")
            compare(child(page, "tab_open").text, "Waiting on you", "no count for a tab that did not load")
            verify(!child(page, "emptyBlock").visible, "no empty state claims there is nothing")
            const again = child(error, "actionButton")
            verify(again.visible)
            compare(again.text, "Try again")
            press(again)
            waitLoaded()
            verify(!error.visible)
            compare(child(page, "tab_open").text, "Waiting on you (" + Requests.total + ")")
            verify(cards().length > 0)
        }

        // After a failed page load, Next asks for that page again.
        function test_pager_after_a_failed_page_load() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(someRequests(20, "p1-"), 3), 0, 1)
            TestPlatform.fail("GET", "/tenant/reservation-requests", 503, "Try again in a moment.", "", 1)
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(someRequests(20, "p2-"), 3), 0, 1)
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items.length === 20 && Requests.items[0].id === "p1-0")
            const pager = child(page, "pager")
            verify(pager.visible)
            const next = child(pager, "nextButton")
            next.clicked()
            tryVerify(() => !Requests.loading)
            compare(Requests.page, 1, "the page on show")
            compare(pager.page, 1)
            verify(child(page, "errorNotice").visible)
            next.clicked()
            tryVerify(() => !Requests.loading && Requests.items[0].id === "p2-0")
            compare(Requests.page, 2)
            compare(TestPlatform.requestsTo("/tenant/reservation-requests").pop().query.page, "2")
        }

        // ---- cards through refreshes ---------------------------------------

        // A refresh that brings the same records rebuilds no card; a changed
        // record changes its own card alone; focus stays where it was.
        function test_refresh_keeps_the_cards() {
            const before = cards()
            verify(before.length >= 2)
            const button = child(before[0], "answerButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.activeFocus)

            TestPlatform.clearRequests()
            Requests.refresh()
            tryVerify(() => TestPlatform.requestsTo("/tenant/reservation-requests").length === 1 && !Requests.loading)
            const after = cards()
            compare(after.length, before.length)
            for (let i = 0; i < after.length; ++i)
                verify(after[i] === before[i], "card " + i + " is the same item")
            verify(button.activeFocus, "focus stayed on the card's button")

            const rows = rawItems()
            rows[1].message = "We changed our mind about the dates."
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200,
                                { success: true, data: { items: rows, total: Requests.total, total_pages: Requests.totalPages } }, 0, 1)
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items[1].message === "We changed our mind about the dates.")
            const changed = cards()
            for (let i = 0; i < changed.length; ++i)
                verify(changed[i] === before[i], "card " + i + " kept")
            compare(changed[1].record.message, "We changed our mind about the dates.")
            verify(child(changed[1], "message").visible)
            verify(button.activeFocus)
        }

        // A changed page starts at its top; a refresh keeps the place.
        function test_changed_page_starts_at_its_top() {
            // The header reads the same path for its count: quiet, it takes
            // none of the scripted answers.
            Console.active = false
            // Each page's answer stands until the next is scripted, so a GET
            // that Qt sends again under load cannot use up the next page's.
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(someRequests(20, "a-"), 2))
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items.length === 20 && Requests.items[0].id === "a-0")
            waitBuilt()
            const scroller = page.scroller
            const next = child(child(page, "pager"), "nextButton")
            scrollToEnd(scroller, next)
            verify(scroller.contentY > scroller.height)
            const bottom = scroller.contentY
            Requests.refresh()   // the same page again
            tryVerify(() => !Requests.loading)
            compare(scroller.contentY, bottom, "a refresh keeps the place")
            TestPlatform.clearScripts()
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(someRequests(20, "b-"), 2))
            press(next)
            tryVerify(() => !Requests.loading && Requests.items[0].id === "b-0")
            compare(scroller.contentY, 0)
        }

        // A card answered by keyboard leaves the tab: the keyboard goes on to
        // the card now in its place, or the one above it when it was the
        // last, or the tab's pill when none is left; focus a click gave is
        // not carried on.
        function test_focus_moves_on_when_its_card_goes_data() {
            return [
                { tag: "first card", at: 0, kept: [1, 2], want: "f-1" },
                { tag: "middle card", at: 1, kept: [0, 2], want: "f-2" },
                { tag: "last card", at: 2, kept: [0, 1], want: "f-1" },
                { tag: "only card", at: 0, kept: [], want: "pill" },
                { tag: "clicked, not tabbed", at: 0, kept: [1, 2], want: "", mouse: true }
            ]
        }
        function test_focus_moves_on_when_its_card_goes(d) {
            Console.active = false
            const rows = someRequests(3, "f-")
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(rows), 0, 1)
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items.length === 3 && Requests.items[0].id === "f-0")
            waitBuilt()
            const gone = child(cardWhere(r => r.id === "f-" + d.at), "answerButton")
            gone.forceActiveFocus(d.mouse ? Qt.MouseFocusReason : Qt.TabFocusReason)
            verify(gone.activeFocus)

            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(d.kept.map(i => rows[i])), 0, 1)
            Requests.refresh()
            tryVerify(() => !Requests.loading && cards().length === d.kept.length)
            waitBuilt()
            if (d.want === "") {
                wait(100)
                const f = focusedItem()
                verify(!f || f.activeFocusOnTab !== true, "no control was given the keyboard, " + f)
                return
            }
            const want = d.want === "pill" ? child(page, "tab_open")
                                           : child(cardWhere(r => r.id === d.want), "answerButton")
            tryVerify(() => want.activeFocus, 2000, "the keyboard went on to " + d.want + ", not " + focusedItem())
            verify(want.visualFocus, "with its focus ring")
            keyClick(Qt.Key_Tab)
            verify(focusedItem() !== want && focusedItem().activeFocusOnTab, "and Tab goes on from there")
        }

        // Tab through a page longer than the window: what has focus is in view.
        function test_keyboard_focus_stays_in_view() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, listOf(someRequests(20, "k-"), 1), 0, 1)
            Requests.refresh()
            tryVerify(() => !Requests.loading && Requests.items.length === 20 && Requests.items[0].id === "k-0")
            const last = child(cards()[19], "answerButton")
            last.forceActiveFocus(Qt.TabFocusReason)
            const p = last.mapToItem(page, 0, 0)
            verify(p.y >= 0 && p.y + last.height <= page.height, "the last card's button at " + p.y + " is in view")
        }
    }
}
