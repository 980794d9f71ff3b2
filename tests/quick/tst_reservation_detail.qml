import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"
import "support/Find.js" as Find

// The booking dialog in the shell, against the stand-in's demo venue: a stay,
// a slot and a package session with their listing, lines, payment and
// history; a verified and an unverified payment; opening it from a booking's
// row and going back there; a slow network, failed parts and late replies;
// outside text that looks like markup; the keyboard; and the window sizes.
Item {
    id: root
    width: 1280
    height: 820

    PageTestCase {
        id: test
        name: "ReservationDetail"

        Component { id: shellComponent; Shell { anchors.fill: parent } }

        property var dialog: null

        function init() {
            signInAs(TestPlatform.ownerEmail)
            page = createTemporaryObject(shellComponent, root)
            verify(page !== null)
            page.go("/tenant/reservations")
            verify(page.bookingDialog === null, "no booking dialog until one is opened")
            dialog = page.makeBookingDialog()
            verify(dialog !== null, "the shell makes the booking dialog")
            verify(page.makeBookingDialog() === dialog, "once")
            compare(dialog.objectName, "reservationDetail")
            tryVerify(() => !Reservations.loading && Reservations.loaded, 5000)
        }

        function cleanup() {
            TestPlatform.clearScripts()
            if (dialog && dialog.visible) {
                dialog.close()
                tryCompare(dialog, "visible", false)
            }
            leave()
            root.width = 1280
            root.height = 820
        }

        // The decorated booking of a reference, from the "all" view.
        function booking(ref) {
            if (Reservations.view !== "all") {
                Reservations.setView("all")
                tryVerify(() => !Reservations.loading && Reservations.loaded, 5000)
            }
            for (const g of Reservations.groups)
                for (const r of g.rows)
                    if (r._ref === ref)
                        return r
            verify(false, "no booking " + ref)
            return null
        }

        function openRecord(r, waitParts) {
            page.openReservation(r)
            tryCompare(dialog, "opened", true)
            if (waitParts !== false)
                tryVerify(() => !Detail.entityLoading && !Detail.historyLoading, 5000, "the parts loaded")
            return dialog
        }
        function open(ref) {
            return openRecord(booking(ref))
        }

        function labels() {
            return dialog.rows.map(r => r.label)
        }
        function shown(name) {
            const item = child(dialog.contentItem, name)
            return item.visible
        }
        function text(name) {
            return child(dialog.contentItem, name).text
        }
        function title() {
            return child(dialog.header, "title").text
        }

        // A shell that has opened no booking has no dialog: the first booking
        // opened makes it, and every later one opens in the same dialog.
        function test_made_by_the_first_booking_opened() {
            const other = createTemporaryObject(shellComponent, root)
            verify(other.bookingDialog === null)
            const r = booking("VLM-4801")
            other.openReservation(r)
            const made = other.bookingDialog
            verify(made !== null && made !== dialog, "a dialog of its own shell")
            tryCompare(made, "opened", true)
            compare(made.reservation, r)
            made.close()
            tryCompare(made, "visible", false)
            other.openReservation(booking("VLM-4802"))
            verify(other.bookingDialog === made, "the same dialog")
            tryCompare(made, "opened", true)
            made.close()
            tryCompare(made, "visible", false)
        }

        // A stay verified by staff: its listing with photos and facts, the
        // stay's lines, the reviewer's panel and its history with rails.
        function test_stay_verified() {
            open("VLM-4801")
            compare(title(), "Villa Alon")
            compare(child(dialog.header, "reference").text, "VLM-4801")
            compare(child(dialog.header, "statusChip").text, "Confirmed")
            compare(dialog.images.length, 3)
            tryCompare(child(dialog.contentItem, "photo"), "status", Image.Ready, 5000)
            verify(shown("thumbnails"))
            compare(text("place"), "Urbiztondo Beach Road")
            compare(text("capacity"), "up to 8")
            compare(child(dialog.contentItem, "bookingTitle").iconName, "moon")
            compare(labels(), ["Check in", "Check out", "Nights", "Guests", "Unit", "Total", "Booked"])
            compare(child(dialog.contentItem, "nameRow").value, "Bianca Soriano")
            verify(!shown("noAccount"))
            verify(shown("review"))
            verify(!shown("noReview"))
            verify(Find.visibleTexts(child(dialog.contentItem, "review")).indexOf("Jun Villareal") >= 0)
            verify(!shown("packagePanel"))
            verify(!shown("requests"))
            verify(shown("history"))
            const timeline = child(dialog.contentItem, "timeline")
            const n = timeline.count
            verify(n >= 3)
            for (let i = 0; i < n; ++i)
                compare(child(child(timeline, "entry:" + i), "rail").visible, i < n - 1, "the rail of entry " + i)

            // A tap on a thumbnail shows that photo large.
            press(child(dialog.contentItem, "thumb:2"))
            compare(dialog.shot, 2)
            compare(String(child(dialog.contentItem, "photo").source), dialog.images[2])
        }

        // A slot whose proof waits: the slot's lines and nobody's verification;
        // a slot verified by the owner shows the panel.
        function test_slot() {
            open("VLM-4802")
            compare(child(dialog.contentItem, "bookingTitle").iconName, "calendar-clock")
            compare(labels(), ["Date", "Time", "Guests", "Total", "Booked"])
            compare(dialog.rows[1].value, "09:00 – 17:00")
            verify(shown("noReview"))
            compare(text("noReviewText"), "Nobody has verified a payment for this booking yet.")
            dialog.close()
            tryCompare(dialog, "visible", false)

            open("VLM-4815")
            verify(shown("review"))
            verify(!shown("noReview"))
        }

        // An empty verification record is no verification.
        function test_empty_review_is_none() {
            const r = Object.assign({}, booking("VLM-4802"), { payment_review: {} })
            delete r._review
            openRecord(r)
            verify(!shown("review"))
            compare(text("noReviewText"), "Nobody has verified a payment for this booking yet.")
        }

        // A package session: the package sentence before the history comes,
        // then the ledger with its own activity.
        function test_package() {
            const r = booking("VLM-4812")
            TestPlatform.delay("GET", "/tenant/reservations/" + r.id + "/timeline", 600)
            openRecord(r, false)
            verify(Detail.historyLoading)
            verify(shown("historyLoading"))
            verify(!shown("packagePanel"))
            verify(text("noReviewText").startsWith("Paid for with a multi-session package"))
            tryVerify(() => !Detail.historyLoading, 5000)
            TestPlatform.delay("GET", "/tenant/reservations/" + r.id + "/timeline", 0)
            verify(!shown("historyLoading"))
            const panel = child(dialog.contentItem, "packagePanel")
            verify(panel.visible)
            compare(child(panel, "packageName").text, "5 Surf Lessons")
            compare(child(panel, "sessionLine").text, "This booking was session 2 of 5")
            compare(child(panel, "usedRow").value, "3 of 5")
            verify(child(panel, "boughtByRow").visible)
            compare(child(panel, "boughtByRow").value, "Carlo Mendoza\ncarlo.mendoza@example.ph")
            verify(!child(panel, "allUsed").visible)
            const fill = child(panel, "fill")
            compare(fill.width, child(panel, "track").width * 0.6)
            const activity = child(panel, "packageTimeline")
            verify(activity.count >= 4)
            verify(!child(activity, "emptyText").visible)
            compare(labels().indexOf("Package") >= 0, true)
        }

        // A booking opened from its row: Escape closes the dialog and the
        // keyboard is back where it was.
        function test_open_from_row_and_back() {
            Reservations.setView("needs_action")
            tryVerify(() => !Reservations.loading && Reservations.loaded, 5000)
            const list = child(page, "reservationsPage").list
            let r = null
            for (const g of Reservations.groups)
                for (const row of g.rows)
                    if (row._ref === "VLM-4802")
                        r = row
            verify(r !== null)
            const row = child(list, "row:" + r.id)
            frame(row)
            const action = child(child(row, "tableAction"), "actionButton")
            action.forceActiveFocus(Qt.TabFocusReason)
            press(child(row, "refLink"))
            tryCompare(dialog, "opened", true)
            compare(dialog.reservation.id, r.id)
            tryVerify(() => !Detail.historyLoading && !Detail.entityLoading, 5000)
            verify(!action.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            tryVerify(() => action.activeFocus, 2000, "focus is back on the row")
        }

        // Keyboard only: the body takes the arrows and pages, Tab walks to
        // "Close" and Enter presses it.
        function test_keyboard() {
            root.height = 680
            open("VLM-4812")
            const body = dialog.bodyArea
            verify(body.activeFocus, "the body has the keys")
            verify(body.overflows)
            keyClick(Qt.Key_Down)
            verify(body.contentY > 0)
            keyClick(Qt.Key_End)
            compare(body.contentY, body.contentHeight - body.height)
            keyClick(Qt.Key_Home)
            compare(body.contentY, 0)
            const close = child(dialog.contentItem, "closeBottom")
            for (let i = 0; i < 6 && !close.activeFocus; ++i)
                tab()
            verify(close.activeFocus, "Tab reaches Close")
            verify(body.contentY > 0, "and scrolls it into view")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            // The next opening starts at the top, the body holding the keys.
            open("VLM-4801")
            compare(dialog.bodyArea.contentY, 0)
            verify(dialog.bodyArea.activeFocus)
        }

        // A slow network: each part shows its own loading, and nothing of the
        // booking shown before; a late reply for it changes nothing.
        function test_slow_and_late() {
            const a = booking("VLM-4801")
            const b = booking("VLM-4802")
            open("VLM-4801")
            dialog.close()
            tryCompare(dialog, "visible", false)

            TestPlatform.delay("GET", "/tenant/entities/" + a.entity_id, 800)
            TestPlatform.delay("GET", "/tenant/reservations/" + a.id + "/timeline", 800)
            TestPlatform.delay("GET", "/tenant/entities/" + b.entity_id, 300)
            TestPlatform.delay("GET", "/tenant/reservations/" + b.id + "/timeline", 300)
            openRecord(a, false)
            compare(title(), "Loading…")
            verify(child(dialog.contentItem, "photoSpinner").visible)
            verify(shown("historyLoading"))
            verify(!shown("history"))
            verify(!shown("facts"))
            dialog.close()
            tryCompare(dialog, "visible", false)
            openRecord(b, false)
            compare(title(), "Loading…", "the previous booking's listing never shows")
            verify(!shown("history"))
            tryVerify(() => !Detail.entityLoading && !Detail.historyLoading, 5000)
            compare(title(), "Infinity Pool Day Pass")
            wait(700)   // the first booking's replies come, and are dropped
            compare(title(), "Infinity Pool Day Pass")
            compare(dialog.reservation.id, b.id)
            for (const d of [a, b]) {
                TestPlatform.delay("GET", "/tenant/entities/" + d.entity_id, 0)
                TestPlatform.delay("GET", "/tenant/reservations/" + d.id + "/timeline", 0)
            }
        }

        // A failing network: a clear message in the part that failed, the
        // rest shown, and "Try again" for that part alone.
        function test_failed_parts() {
            const r = booking("VLM-4801")
            TestPlatform.fail("GET", "/tenant/entities/" + r.entity_id, 503, "Unavailable", "", 1)
            TestPlatform.fail("GET", "/tenant/reservations/" + r.id + "/timeline", 503, "Unavailable", "", 1)
            openRecord(r)
            compare(title(), "This booking")
            compare(text("noPhotoText"), "The listing didn't load.")
            verify(shown("retryListing"))
            verify(!shown("facts"))
            verify(shown("historyFailed"))
            verify(!shown("history"))
            verify(shown("review"), "the record's own facts stay")
            compare(labels().length, 7)

            press(child(dialog.contentItem, "retryListing"))
            tryCompare(Detail, "entityLoading", false)
            compare(title(), "Villa Alon")
            const notice = child(dialog.contentItem, "historyFailed")
            const retry = child(notice, "actionButton")
            for (let i = 0; i < 6 && !retry.activeFocus; ++i)
                tab()
            verify(retry.activeFocus, "Tab reaches the history's Try again")
            keyClick(Qt.Key_Return)
            tryVerify(() => !Detail.historyLoading, 5000)
            verify(!notice.visible)
            verify(shown("history"))
        }

        // A record without an id asks for nothing and shows no lines; a
        // listing's photos load only from links the console accepts; text
        // that looks like markup is shown as it is.
        function test_outside_values() {
            open("VLM-4801")
            dialog.close()
            tryCompare(dialog, "visible", false)
            TestPlatform.clearRequests()
            openRecord({ _ref: "", notes: "<b>Bold?</b> &amp;\nSecond line" }, false)
            compare(TestPlatform.requests().length, 0)
            compare(dialog.rows.length, 0)
            compare(title(), "This booking", "nothing of the previous booking")
            verify(!shown("history"))
            verify(!shown("historyLoading"))
            compare(text("noPhotoText"), "This listing has no photo yet")
            compare(text("notesText"), "<b>Bold?</b> &amp;\nSecond line")
            compare(child(dialog.contentItem, "notesText").textFormat, Text.PlainText)
            compare(child(dialog.contentItem, "nameRow").value, "—")
            verify(shown("noAccount"))
            dialog.close()
            tryCompare(dialog, "visible", false)

            const r = booking("VLM-4831")
            TestPlatform.answer("GET", "/tenant/entities/" + r.entity_id, 200, { success: true, data: {
                name: "<i>Cabana</i>", images: ["javascript:alert(1)", "http://example.com/a.jpg", 7, null],
                city: "San Juan" } }, 0, 1)
            TestPlatform.answer("GET", "/tenant/reservations/" + r.id + "/timeline", 200, { success: true, data: {
                timeline: [{ kind: "booked", summary: "<b>Booked</b>", created_at: "2025-03-14T07:07:00Z" }],
                requests: [{ kind: "enquiry", status: "answered", message: "Line one\nLine <two>",
                             response_message: "Yes <b>sure</b>\nSee you", proposed_label: "" }] } }, 0, 1)
            openRecord(r)
            compare(title(), "<i>Cabana</i>")
            compare(dialog.images.length, 0, "no link outside https or this machine")
            compare(text("noPhotoText"), "This listing has no photo yet")
            compare(text("place"), "San Juan")
            const card = child(dialog.contentItem, "request:0")
            compare(child(card, "requestMessage").text, "Line one\nLine <two>")
            const reply = child(card, "reply").text
            verify(reply.indexOf("&lt;b&gt;sure&lt;/b&gt;") >= 0, reply)
            verify(reply.indexOf("<br>") >= 0, "its line break is kept")
            verify(!child(card, "askedFor").visible)
            const summary = child(child(dialog.contentItem, "timeline"), "summary")
            compare(summary.text, "<b>Booked</b>")
            compare(summary.textFormat, Text.PlainText)
        }

        // The dialog is 720 wide where it fits and 32 narrower than the shell
        // where it does not, at most 92 % of its height, and its body scrolls.
        function test_sizes() {
            root.width = 1024
            root.height = 680
            open("VLM-4812")
            settle(dialog)
            compare(dialog.width, 720)
            verify(dialog.height <= 0.92 * 680 + 0.5)
            verify(dialog.bodyArea.overflows)
            root.width = 700
            tryCompare(dialog, "width", 668)
            const body = dialog.bodyArea
            body.contentY = body.contentHeight - body.height
            const close = child(dialog.contentItem, "closeBottom")
            const p = close.mapToItem(body, 0, 0)
            verify(p.y + close.height <= body.height + 0.5, "the end of the body is reachable")
        }
    }
}
