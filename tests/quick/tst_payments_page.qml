import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The payments section as a venue's staff use it, against the stand-in's
// demo venue: the queue's tabs and count, approving by keyboard after the
// tick, rejecting with and without freeing the slot, the unopened-proof
// warning and "View it first" on a PDF, the busy lock, a reject reason that
// survives a refresh, an expired proof link fetched again, what the card and
// dialog show of outside text, and sign-out.
Item {
    id: root
    width: 1100
    height: 800

    PageTestCase {
        id: test
        name: "PaymentsPage"

        Component { id: pageComponent; PaymentsPage { anchors.fill: parent } }

        function init() {
            TestPlatform.clearOpened()
            signInAs(TestPlatform.staffEmail)
            openPage(pageComponent, root)
            verify(Payments.items.length > 0)
        }

        function cleanup() {
            TestPlatform.setFileLinkLifetime(300)
            leave()
            root.height = 800
        }

        function confirm() { return dialogOf("confirmDialog") }
        function cardOf(id) {
            waitBuilt()
            const c = page.cardFor(id)
            verify(c !== null, "a card for " + id)
            return c
        }
        function pressed(button) {
            verify(button.visible && button.enabled, button.objectName + " can be pressed")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
        }
        function openConfirm(id) {
            const c = cardOf(id)
            pressed(child(c, "approveButton"))
            const d = confirm()
            tryCompare(d, "opened", true)
            settle(d)
            compare(d.item.id, id)
            return d
        }
        function openRejectForm(id) {
            const c = cardOf(id)
            pressed(child(c, "rejectChoice"))
            tryVerify(() => c.rejecting)
            return c
        }
        function reasonArea(c) { return child(child(c, "reason"), "area") }
        // A list reply of the given rows, as the platform sends it.
        function listOf(rows) {
            return { success: true, data: { items: rows, total: rows.length, total_pages: 1 } }
        }
        function proofOf(id) { return Payments.proofs[id] || ({}) }
        // Ticks a check row by keyboard: its box takes the focus, Space flips it.
        function tickOn(row) {
            verify(!row.checked)
            child(row, "box").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(row.checked)
        }
        // Presses a tab pill, from wherever the page was scrolled to.
        function pressTab(id) {
            page.scrollToTop()
            press(child(page, "tab_" + id))
        }

        // ---- the queue -----------------------------------------------------

        function test_every_tab_loads_and_the_queue_counts() {
            const pill = child(page, "tab_submitted")
            compare(pill.text, "Awaiting review (5)")
            tabsLoad()
            for (const t of ["approved", "rejected", "all"]) {
                press(child(page, "tab_" + t))
                waitLoaded()
                compare(child(page, "tab_" + t).text, t === "approved" ? "Verified" : t === "rejected" ? "Rejected" : "All")
                compare(TestPlatform.requestsTo("/tenant/payment-submissions").pop().query.status, t)
            }
            compare(pill.text, "Awaiting review")
            // While a load is out the queue's count is not shown.
            TestPlatform.delay("GET", "/tenant/payment-submissions", 500)
            press(pill)
            verify(Payments.loading)
            compare(pill.text, "Awaiting review")
            waitLoaded()
            compare(pill.text, "Awaiting review (5)")
            verify(child(page, "pager").visible === false)
        }

        function test_empty_tabs_say_so() {
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, listOf([]))
            Payments.refresh()
            tryVerify(() => !Payments.loading && Payments.items.length === 0)
            compare(child(page, "tab_submitted").text, "Awaiting review (0)")
            compare(child(page, "emptyTitle").text, "Nothing waiting for you")
            compare(child(page, "emptyBody").text,
                    "Proofs of payment appear here as customers upload them. We also email you whenever one arrives.")
            pressTab("rejected")
            waitLoaded()
            compare(child(page, "emptyTitle").text, "No records here yet")
            compare(child(page, "emptyBody").text, "Reviewed proofs of payment will show up under this filter.")
        }

        // ---- approving -------------------------------------------------------

        // By keyboard alone: Enter on the card's button, Tab to the tick,
        // Space, Tab on to the confirm button, Enter.
        function test_approve_after_the_tick_by_keyboard() {
            const before = Payments.total
            const d = openConfirm("sub_2005")
            const button = child(d.footer, "confirmButton")
            verify(!button.enabled, "nothing confirms before the tick")
            compare(button.opacity, 0.5)
            const tick = child(d.contentItem, "tick")
            const box = child(tick, "box")
            while (!box.activeFocus && focusedItem() !== button)
                tab()
            verify(box.activeFocus, "Tab reaches the tick")
            keyClick(Qt.Key_Space)
            verify(tick.checked)
            verify(button.enabled)
            keyClick(Qt.Key_Return)
            verify(!tick.checked, "Enter flips the tick too")
            keyClick(Qt.Key_Return)
            verify(tick.checked)
            while (focusedItem() !== button)
                tab()
            TestPlatform.clearRequests()
            keyClick(Qt.Key_Return)
            tryCompare(d, "opened", false)
            const sent = TestPlatform.requestsTo("/tenant/payment-submissions/sub_2005/approve")
            compare(sent.length, 1)
            compare(sent[0].json, { note: "" }, "the acknowledgement is not sent, the empty note is")
            tryCompare(child(child(page, "notice"), "label"), "text",
                       "Payment verified and the booking confirmed. The customer has been emailed.")
            tryVerify(() => !Payments.loading && Payments.total === before - 1)
            verify(page.cardFor("sub_2005") === null, "the proof left the queue")
            tryVerify(() => TestPlatform.requestsTo("/tenant/site-content").length > 0, 5000, "the header's counts refresh")
            // The notice stays through reloads until a tab is pressed.
            Payments.refresh()
            tryVerify(() => !Payments.loading)
            verify(child(page, "notice").visible)
            pressTab("submitted")
            compare(Payments.notice, "")
        }

        // Approving the last proof of a scrolled page: the outcome comes into view.
        function test_outcome_in_view_after_acting_further_down() {
            root.height = 560
            const last = cards()[cards().length - 1]
            const id = last.record.id
            scrollToEnd(page.scroller, last)
            verify(page.scroller.contentY > 200, "the page scrolled down to the last proof")
            const d = openConfirm(id)
            child(d.contentItem, "tick").checked = true
            press(child(d.footer, "confirmButton"))
            tryCompare(d, "opened", false)
            const notice = child(page, "notice")
            tryVerify(() => notice.visible && shownIn(page.scroller, notice), 3000, "the outcome is in view")
        }

        // Tab in the dialog follows reading order: through the body, then
        // the footer's buttons left to right; and every control it reaches
        // is scrolled into view, "View it first" in the warning included.
        function test_tab_reads_the_dialog_in_order_and_keeps_focus_in_view() {
            root.height = 560
            const d = openConfirm("sub_2003")
            const body = d.bodyArea
            verify(body.contentHeight > body.height + 100, "the body scrolls")
            child(d.contentItem, "tick").checked = true
            const link = child(d.contentItem, "viewFirst")
            const notYet = child(d.footer, "notYet")
            const confirmButton = child(d.footer, "confirmButton")
            verify(notYet.mapToItem(null, 0, 0).x < confirmButton.mapToItem(null, 0, 0).x, "Not yet stands left")
            // Forwards from the top: every stop is in view; the footer comes
            // last, left to right.
            const stops = []
            child(d.header, "closeButton").forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 12 && stops.indexOf(confirmButton) < 0; ++i) {
                tab()
                const f = focusedItem()
                stops.push(f)
                if (insideOf(f, body.contentItem))
                    tryVerify(() => shownIn(body, f), 1000, (f.objectName || f) + " is in view")
            }
            verify(stops.indexOf(link) >= 0, "Tab reaches View it first")
            compare(stops.indexOf(confirmButton) - stops.indexOf(notYet), 1, "Not yet, then the confirm button")
            // Backwards after the body has scrolled to its end: the link
            // further up comes back into view.
            body.contentY = body.contentHeight - body.height
            verify(!shownIn(body, link))
            for (let i = 0; i < 12 && focusedItem() !== link; ++i)
                backtab()
            compare(focusedItem(), link, "Shift+Tab reaches View it first")
            tryVerify(() => shownIn(body, link), 1000, "View it first is in view")
        }
        function insideOf(item, ancestor) {
            for (let p = item; p; p = p.parent)
                if (p === ancestor)
                    return true
            return false
        }

        function test_confirm_dialog_for_a_package_and_a_booking_data() {
            return [
                { tag: "package", id: "sub_2004", subjectLabel: "Package", subject: "package",
                  icons: ["mail", "boxes", "triangle-alert"], effect: "<b>\u20688 sessions of 90 minutes\u2069</b> go onto" },
                { tag: "booking sent short", id: "sub_2003", subjectLabel: "Booking", subject: "booking",
                  icons: ["mail", "badge-check", "triangle-alert"], effect: "The reservation becomes <b>Confirmed</b>" },
            ]
        }
        function test_confirm_dialog_for_a_package_and_a_booking(data) {
            const d = openConfirm(data.id)
            const row = child(d.contentItem, "subjectLine")
            compare(row.label, data.subjectLabel)
            compare(row.value, data.subject === "package" ? d.item._packLine : d.item._bookingLine)
            compare(child(d.contentItem, "unopenedText").text, "You haven't opened the proof for this " + data.subject + ".")
            const icons = ["emailBullet", "effectBullet", "finalBullet"].map(n => child(d.contentItem, n).icon)
            compare(icons, data.icons)
            verify(child(child(d.contentItem, "effectBullet"), "bulletText").text.indexOf(data.effect) >= 0)
            const mismatch = child(d.contentItem, "mismatch")
            compare(mismatch.visible, d.item.amount_mismatch === true)
            if (mismatch.visible)
                compare(mismatch.text, "This is not what the booking costs (" + d.item._owed
                        + "). Confirming accepts the amount above as settled in full.")
            compare(child(d.contentItem, "ourReference").mono, true)
            compare(child(d.contentItem, "theirReference").mono, true)
            const recorded = child(d.contentItem, "recorded").text
            verify(recorded.indexOf("<b>\u2068" + Auth.fullName + "\u2069</b> (\u2068staff\u2069)") >= 0, recorded)
        }

        // Without an email address on record the dialog promises no receipt.
        function test_no_email_no_receipt_promised() {
            const d = openConfirm("sub_2006")
            const line = child(child(d.contentItem, "emailBullet"), "bulletText").text
            compare(line, "There is no email address on record, so no receipt is emailed; the booking is confirmed all the same.")
            compare(child(d.contentItem, "customer").value, "\u2068Noel Garcia\u2069")
        }

        // While its approval is out nothing closes the dialog; a refusal
        // keeps it open with the note and the tick; reopening starts clean.
        function test_busy_lock_and_a_refusal() {
            const d = openConfirm("sub_2005")
            child(d.contentItem, "tick").checked = true
            child(d.contentItem, "area").text = "Matched to the 09:12 transfer."
            TestPlatform.answer("POST", "/tenant/payment-submissions/sub_2005/approve", 409,
                                { success: false, error: "This proof has already been reviewed." }, 800, 1)
            const button = child(d.footer, "confirmButton")
            press(button)
            verify(d.busy)
            verify(button.busy && !button.enabled)
            compare(button.opacity, 1, "busy keeps full opacity")
            keyClick(Qt.Key_Escape)
            verify(d.opened, "Escape")
            press(root, 4, 4)
            verify(d.opened, "a press outside")
            verify(!child(d.header, "closeButton").enabled)
            verify(!child(d.footer, "notYet").enabled)
            // The card of the same proof is busy too; another card's buttons stay.
            verify(!child(cardOf("sub_2005"), "rejectChoice").enabled)
            verify(child(cardOf("sub_2003"), "rejectChoice").enabled)
            tryVerify(() => !d.busy)
            const error = child(d.footer, "actionError")
            tryCompare(error, "visible", true)
            compare(error.text, "This proof has already been reviewed.")
            verify(d.opened)
            verify(child(d.contentItem, "tick").checked)
            compare(child(d.contentItem, "area").text, "Matched to the 09:12 transfer.")
            verify(button.enabled, "a retry is possible")
            keyClick(Qt.Key_Escape)
            tryCompare(d, "opened", false)
            openConfirm("sub_2005")
            verify(!child(d.contentItem, "tick").checked)
            compare(child(d.contentItem, "area").text, "")
            verify(!error.visible)
        }

        function test_approved_for_another_proof_leaves_it_open() {
            const d = openConfirm("sub_2005")
            d.succeeded("sub_2004")
            verify(d.opened)
            d.succeeded("sub_2005")
            tryCompare(d, "opened", false)
        }

        // ---- the unopened-proof warning and "View it first" ------------------

        function test_view_it_first_opens_a_pdf_once() {
            const d = openConfirm("sub_2003")
            const warning = child(d.contentItem, "unopenedWarning")
            verify(warning.visible)
            const link = child(d.contentItem, "viewFirst")
            link.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(d, "opened", false)
            tryVerify(() => proofOf("sub_2003").viewed === true)
            compare(TestPlatform.opened.length, 1, "the browser opened the PDF once")
            // Marked once the viewer has answered the link's arrival.
            tryVerify(() => proofOf("sub_2003").seen === true, 5000, "handed to the browser, the PDF counts as seen")
            verify(TestPlatform.opened[0] === proofOf("sub_2003").url)
            const viewer = cardOf("sub_2003").proofViewer
            verify(child(viewer, "browserNote").visible, "the card says where it opened")
            // The card is in view; the dialog, opened again, no longer warns.
            const p = viewer.mapToItem(page, 0, 0)
            verify(p.y >= 0 && p.y < page.height, "the viewer at " + p.y + " is in view")
            openConfirm("sub_2003")
            verify(!warning.visible)
            compare(TestPlatform.opened.length, 1)
        }

        // A refresh took the proof off the page while the dialog was open:
        // "View it first" fetches nothing, so the proof never counts as seen
        // without having been shown.
        function test_view_it_first_after_the_card_left() {
            const d = openConfirm("sub_2003")
            const rows = []
            for (const r of Payments.items) {
                if (r.id === "sub_2003")
                    continue
                const raw = {}
                for (const k in r)
                    if (k[0] !== "_")
                        raw[k] = r[k]
                rows.push(raw)
            }
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, listOf(rows), 0, 1)
            Payments.refresh()
            tryVerify(() => !Payments.loading && page.cardFor("sub_2003") === null)
            verify(d.opened)
            TestPlatform.clearRequests()
            const link = child(d.contentItem, "viewFirst")
            link.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(d, "opened", false)
            wait(100)
            compare(TestPlatform.requestsTo("/tenant/payment-submissions/sub_2003/proof").length, 0)
            verify(proofOf("sub_2003").viewed !== true, "no link was fetched")
            verify(proofOf("sub_2003").seen !== true, "not counted as seen")
            compare(TestPlatform.opened.length, 0)
        }

        function test_warning_follows_the_proof_state() {
            // A failed fetch leaves the warning.
            TestPlatform.fail("GET", "/tenant/payment-submissions/sub_2004/proof", 503, "The file store is busy.", "", 1)
            const viewer = cardOf("sub_2004").proofViewer
            pressed(child(viewer, "viewButton"))
            tryVerify(() => proofOf("sub_2004").error === "The file store is busy.")
            const d = openConfirm("sub_2004")
            verify(child(d.contentItem, "unopenedWarning").visible)
            keyClick(Qt.Key_Escape)
            tryCompare(d, "opened", false)
            // Shown on the card, even on another tab or after a reload: no warning.
            pressed(child(viewer, "viewButton"))
            tryCompare(child(viewer, "image"), "status", Image.Ready, 5000)
            tryVerify(() => proofOf("sub_2004").seen === true)
            pressTab("all")
            waitLoaded()
            pressTab("submitted")
            waitLoaded()
            openConfirm("sub_2004")
            verify(!child(d.contentItem, "unopenedWarning").visible)
        }

        // A link that arrived but showed nothing leaves the proof unseen, and
        // the dialog still warns: an image whose link has expired, an address
        // the console refuses to load, an answer without an address.
        function test_proof_that_never_showed_is_not_seen_data() {
            return [
                { tag: "expired link", expired: true },
                { tag: "refused address", url: "http://203.0.113.9/proof.png" },
                { tag: "no address", url: "" },
            ]
        }
        function test_proof_that_never_showed_is_not_seen(d) {
            if (d.expired)
                TestPlatform.setFileLinkLifetime(-5)
            else
                TestPlatform.answer("GET", "/tenant/payment-submissions/sub_2005/proof", 200,
                                    { success: true, data: { url: d.url, content_type: "image/png" } }, 0, 1)
            const viewer = cardOf("sub_2005").proofViewer
            let seen = 0
            viewer.seen.connect(() => seen += 1)
            pressed(child(viewer, "viewButton"))
            tryVerify(() => proofOf("sub_2005").viewed === true && !proofOf("sub_2005").loading)
            if (d.expired)
                tryVerify(() => viewer.imageFailed, 5000, "the expired link does not load")
            else
                wait(200)
            compare(child(viewer, "image").status !== Image.Ready, true)
            compare(seen, 0)
            verify(proofOf("sub_2005").seen !== true, "a link alone is not a proof seen")
            const dlg = openConfirm("sub_2005")
            verify(child(dlg.contentItem, "unopenedWarning").visible)
        }

        function test_purged_proof_never_warns() {
            const rows = Payments.items.map(r => {
                const raw = {}
                for (const k in r)
                    if (k[0] !== "_")
                        raw[k] = r[k]
                return raw
            })
            rows[0].proof_purged = true
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, listOf(rows), 0, 1)
            Payments.refresh()
            tryVerify(() => !Payments.loading && Payments.items[0].proof_purged === true)
            const c = cardOf(rows[0].id)
            verify(!child(c.proofViewer, "viewButton").visible)
            const d = openConfirm(rows[0].id)
            verify(!child(d.contentItem, "unopenedWarning").visible)
        }

        // ---- rejecting ---------------------------------------------------------

        function test_reject_with_and_without_freeing_the_slot_data() {
            return [
                { tag: "slot kept", id: "sub_2005", tick: false, label: "Reject proof",
                  notice: "Proof rejected. The customer has been emailed why and can upload a corrected one." },
                { tag: "slot released", id: "sub_2003", tick: true, label: "Reject & release slot",
                  notice: "Proof rejected and the slot released. The customer has been emailed why." },
            ]
        }
        function test_reject_with_and_without_freeing_the_slot(data) {
            const c = openRejectForm(data.id)
            const area = reasonArea(c)
            verify(area.activeFocus, "the reason takes the keyboard when the form opens")
            const reject = child(c, "rejectButton")
            verify(!reject.enabled, "no reason yet")
            area.text = "  \n  "
            verify(!reject.enabled, "white space is no reason")
            keyClick(Qt.Key_N)
            area.text = "No transfer with this reference.\nPlease check with your bank.\nThen upload again."
            verify(reject.enabled)
            const tick = child(c, "releaseTick")
            verify(tick.visible)
            if (data.tick)
                tickOn(tick)
            compare(reject.text, data.label)
            TestPlatform.clearRequests()
            pressed(reject)
            tryVerify(() => Payments.notice === data.notice)
            const sent = TestPlatform.requestsTo("/tenant/payment-submissions/" + data.id + "/reject")
            compare(sent.length, 1)
            compare(sent[0].json, { note: "No transfer with this reference.\nPlease check with your bank.\nThen upload again.",
                                    release_slot: data.tick })
            tryVerify(() => !Payments.loading && page.cardFor(data.id) === null)
            compare(page.drafts.get(data.id), {}, "the form's draft is gone")
            pressTab("rejected")
            waitLoaded()
            const done = cardOf(data.id)
            compare(child(done, "statusChip").text, "Rejected")
            verify(!child(done, "actions").visible)
            compare(child(done, "reviewNoteText").text,
                    "Note: No transfer with this reference.\nPlease check with your bank.\nThen upload again.")
            compare(lineCount(child(done, "reviewNoteText")), 3)
        }

        function test_a_package_offers_no_slot_to_free() {
            const c = openRejectForm("sub_2004")
            compare(child(c, "customerBlock").children[0].text, "Bought by")
            verify(!child(c, "releaseTick").visible)
            reasonArea(c).text = "The Maya reference doesn't match our account."
            compare(child(c, "rejectButton").text, "Reject proof")
            pressed(child(c, "rejectButton"))
            tryCompare(Payments, "notice", "Proof rejected. The customer can upload a corrected one.")
            const sent = TestPlatform.requestsTo("/tenant/payment-submissions/sub_2004/reject")
            compare(sent[sent.length - 1].json.release_slot, false)
        }

        // A refusal keeps the form with its reason and tick; Back empties it;
        // reopening clears the error.
        function test_refused_rejection_and_back() {
            const c = openRejectForm("sub_2005")
            reasonArea(c).text = "Not in our account."
            tickOn(child(c, "releaseTick"))
            TestPlatform.answer("POST", "/tenant/payment-submissions/sub_2005/reject", 409,
                                { success: false, error: "This proof has already been reviewed." }, 600, 1)
            press(child(c, "rejectButton"))
            verify(child(c, "rejectButton").busy)
            verify(!child(c, "backButton").enabled)
            verify(!child(c, "actionError").visible, "no error while the answer is out")
            tryVerify(() => Payments.busyId === "")
            const error = child(c, "actionError")
            tryCompare(error, "visible", true)
            compare(error.text, "This proof has already been reviewed.")
            verify(c.rejecting)
            compare(reasonArea(c).text, "Not in our account.")
            verify(child(c, "releaseTick").checked)
            pressed(child(c, "backButton"))
            verify(!c.rejecting)
            verify(child(c, "rejectChoice").activeFocus, "the keyboard goes back to the choice")
            openRejectForm("sub_2005")
            compare(reasonArea(c).text, "", "Back emptied the reason")
            verify(!child(c, "releaseTick").checked)
            verify(!child(c, "actionError").visible)
        }

        // What was typed survives a refresh and a card built anew.
        function test_reject_reason_survives_a_refresh() {
            const c = openRejectForm("sub_2003")
            const reason = "We found a transfer of ₱20,000.00.\nThe booking is ₱21,000.00."
            reasonArea(c).text = reason
            tickOn(child(c, "releaseTick"))
            Payments.refresh()
            tryVerify(() => !Payments.loading)
            verify(page.cardFor("sub_2003") === c, "the same card")
            compare(reasonArea(c).text, reason)
            // Another tab and back: every card is built anew.
            pressTab("approved")
            waitLoaded()
            pressTab("submitted")
            waitLoaded()
            const again = cardOf("sub_2003")
            verify(again !== c, "a new card")
            verify(again.rejecting, "the form is open")
            compare(reasonArea(again).text, reason)
            verify(child(again, "releaseTick").checked)
            compare(child(again, "rejectButton").text, "Reject & release slot")
            verify(!reasonArea(again).activeFocus, "a rebuilt form takes no focus")
        }

        // ---- proofs --------------------------------------------------------------

        // A link that has expired fails inline; the reload fetches a fresh one.
        function test_expired_link_is_fetched_again() {
            TestPlatform.setFileLinkLifetime(-5)
            const viewer = cardOf("sub_2005").proofViewer
            const button = child(viewer, "viewButton")
            pressed(button)
            tryVerify(() => proofOf("sub_2005").viewed === true)
            tryVerify(() => viewer.imageFailed, 5000, "the expired link does not load")
            verify(child(viewer, "failureRow").visible)
            compare(button.text, "Reload proof")
            const first = proofOf("sub_2005").url
            TestPlatform.setFileLinkLifetime(300)
            pressed(button)
            tryVerify(() => proofOf("sub_2005").url !== first && !proofOf("sub_2005").loading)
            const image = child(viewer, "image")
            tryCompare(image, "status", Image.Ready, 5000)
            verify(!viewer.imageFailed)
            verify(!child(viewer, "failureRow").visible)
            verify(child(viewer, "caption").visible)
            verify(child(viewer, "frame").height >= 160)
            compare(TestPlatform.opened.length, 0, "an image never goes to the browser")
        }

        // ---- what the card shows ----------------------------------------------

        function test_card_shows_the_proof() {
            const c = cardOf("sub_2003")
            compare(child(c, "title").text, "Function Hall")
            compare(child(c, "reference").text, c.item._ref)
            compare(child(c, "reference").font.family, "monospace")
            compare(child(c, "theirReference").text, "BDO-91807")
            compare(child(c, "theirReference").font.family, "monospace")
            compare(child(c, "theirReference").textFormat, Text.PlainText)
            compare(child(c, "mismatchChip").text, "booking is " + c.item._owed)
            verify(child(c, "mismatchChip").visible)
            verify(!shows(cardOf("sub_2005"), "mismatchChip"))
            compare(child(c, "uploaded").text, "Uploaded " + c.item._uploaded)
            const pack = cardOf("sub_2004")
            verify(child(pack, "packChip").visible)
            verify(!child(pack, "whenRow").visible)
            compare(child(pack, "packChip").text, pack.item._packLine)
            // A guest without email: no email line.
            verify(!child(cardOf("sub_2006"), "customerEmail").visible)
        }

        function test_wide_and_narrow_cards() {
            const c = cardOf("sub_2005")
            const pay = child(c, "paymentBlock")
            const who = child(c, "customerBlock")
            verify(page.wide)
            verify(who.x > pay.x, "side by side")
            root.width = 899
            tryVerify(() => !page.wide)
            waitForItemPolished(child(c, "middle"))
            tryVerify(() => who.y > pay.y && who.x === pay.x, 2000, "stacked")
            root.width = 1100
        }

        // A long currency text wraps inside the amount's own column, with
        // the chip of what is owed, and leaves "Booked by" its room.
        function test_long_currency_stays_in_its_column() {
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, listOf([{
                id: "c1", status: "submitted", entity_name: "Villa", customer_name: "Ann",
                currency: "UNITED ARAB EMIRATES DIRHAM (OFFSHORE SETTLEMENT)", amount: 1234567.89,
                booking_amount: 1500, amount_mismatch: true, method_label: "Bank", review_note: "" }]))
            Payments.refresh()
            tryVerify(() => !Payments.loading && Payments.items.length === 1 && Payments.items[0].id === "c1")
            const c = cardOf("c1")
            verify(page.wide)
            waitForItemPolished(child(c, "middle"))
            const pay = child(c, "paymentBlock")
            const who = child(c, "customerBlock")
            verify(who.x > pay.x, "side by side")
            const amount = child(c, "amount")
            verify(amount.text.indexOf("UNITED ARAB EMIRATES") >= 0, amount.text)
            verify(lineCount(amount) > 1, "the amount wraps")
            for (const item of [amount, child(c, "mismatchChip")]) {
                const right = item.mapToItem(c, item.width, 0).x
                verify(right <= pay.mapToItem(c, pay.width, 0).x + 0.5, item.objectName + " ends inside its column")
                verify(right <= who.mapToItem(c, 0, 0).x, item.objectName + " stays clear of Booked by")
            }
        }

        function test_outside_text_is_never_markup() {
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, listOf([{
                id: "x1", status: "submitted", entity_name: "<b>Villa</b>", customer_name: "<i>Ann & Co</i>",
                customer_email: "<u>ann</u>@example.ph", method_label: "<font color='red'>GCash</font>",
                reference_no: "<tt>R1</tt>", payer_name: "<b>Bo</b>", amount: 1500, booking_amount: 1500,
                review_note: "" }]))
            Payments.refresh()
            tryVerify(() => !Payments.loading && Payments.items.length === 1 && Payments.items[0].id === "x1")
            const c = cardOf("x1")
            compare(child(c, "title").text, "<b>Villa</b>")
            compare(child(c, "title").textFormat, Text.PlainText)
            compare(child(c, "customerName").text, "<i>Ann & Co</i>")
            compare(child(c, "theirReference").text, "<tt>R1</tt>")
            const d = openConfirm("x1")
            const tick = child(d.contentItem, "tick").text
            verify(tick.indexOf("&lt;font color=&#39;red&#39;&gt;GCash&lt;/font&gt;") >= 0, tick)
            const mail = child(child(d.contentItem, "emailBullet"), "bulletText").text
            verify(mail.indexOf("&lt;u&gt;ann&lt;/u&gt;@example.ph") >= 0, mail)
            compare(child(d.contentItem, "theirReference").value, "<tt>R1</tt>")
        }

        // ---- sign-out --------------------------------------------------------------

        function test_sign_out_empties_the_queue() {
            const viewer = cardOf("sub_2005").proofViewer
            pressed(child(viewer, "viewButton"))
            tryVerify(() => proofOf("sub_2005").viewed === true)
            pressTab("rejected")
            waitLoaded()
            Auth.signOut()
            compare(Payments.items.length, 0)
            compare(Payments.total, 0)
            compare(Payments.tab, "submitted")
            compare(Object.keys(Payments.proofs).length, 0)
            compare(Payments.notice, "")
            verify(!Payments.loaded)
            compare(page.rowCount, 0, "the page shows no rows of the old account")
        }
    }
}
