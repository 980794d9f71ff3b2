import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support/Find.js" as Find

// The requests section as a venue's staff use it, against the stand-in's
// demo venue: the open tab with its count, answering an enquiry, approving
// and declining, a refused answer, and the dialog's caps and disabled states.
Item {
    id: root
    width: 1100
    height: 800

    TestCase {
        id: test
        name: "RequestsPage"
        when: windowShown

        property var page: null

        Component { id: pageComponent; RequestsPage { anchors.fill: parent } }

        function init() {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            TestPlatform.reset()
            Auth.signIn(TestPlatform.staffEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            page = createTemporaryObject(pageComponent, root)
            verify(page !== null)
            tryVerify(() => !Requests.loading && Requests.items.length > 0, 5000)
        }

        function cleanup() {
            const dialog = dialogOf()
            if (dialog && dialog.opened)
                dialog.close()
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
        }

        // The dialog is a popup: it hangs in the page's data, not its children.
        function dialogOf() {
            for (let i = 0; i < page.data.length; ++i)
                if (page.data[i].objectName === "respondDialog")
                    return page.data[i]
            return null
        }

        function card(kind) {
            const cards = []
            collectCards(page, cards)
            for (const c of cards)
                if (c.request.kind === kind && c.request.status === "open")
                    return c
            return null
        }
        function collectCards(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (c.request !== undefined && c.answer !== undefined)
                    out.push(c)
                collectCards(c, out)
            }
        }
        function openDialogFor(kind) {
            const c = card(kind)
            verify(c !== null, "an open " + kind)
            // The card's own button opens the dialog on that card's request.
            Find.byName(c, "answerButton").clicked()
            const dialog = dialogOf()
            tryCompare(dialog, "opened", true)
            settle(dialog)
            return dialog
        }
        // Waits until the dialog's layouts have run and it has stopped moving
        // and growing, so a press lands on the button it aims at.
        function polished(item) {
            if (!item)
                return
            waitForItemPolished(item)
            for (let i = 0; i < item.children.length; ++i)
                polished(item.children[i])
        }
        function settle(dialog) {
            polished(dialog.header)
            polished(dialog.contentItem)
            polished(dialog.footer)
            let last = ""
            tryVerify(() => {
                const now = dialog.x + "," + dialog.y + "," + dialog.width + "," + dialog.height
                const still = now === last
                last = now
                return still
            }, 3000, "the dialog settles")
        }
        function area(dialog) { return Find.byName(dialog.contentItem, "area") }

        function test_open_tab_shows_its_count() {
            const pill = Find.byName(page, "tab_open")
            compare(pill.text, "Waiting on you (" + Requests.total + ")")
            verify(Find.byName(page, "tab_all").text === "All")
            mouseClick(Find.byName(page, "tab_all"))
            compare(Requests.tab, "all")
            compare(pill.text, "Waiting on you")
            tryVerify(() => !Requests.loading)
            const last = TestPlatform.requestsTo("/tenant/reservation-requests").pop()
            verify(last.query.status === undefined, JSON.stringify(last.query))
        }

        function test_answer_an_enquiry() {
            const before = Requests.total
            const dialog = openDialogFor("enquiry")
            const send = Find.byName(dialog.footer, "sendReply")
            verify(send.visible)
            verify(!send.enabled, "no reply yet")
            verify(!Find.byName(dialog.contentItem, "consequence").visible)
            area(dialog).text = "  \n "
            verify(!send.enabled, "white space is no reply")
            area(dialog).text = "  Parking is free on site. \n"
            verify(send.enabled)
            const id = dialog.item.id
            settle(dialog)   // the reply's second line grew the dialog
            mouseClick(send)
            tryCompare(dialog, "opened", false)
            const sent = TestPlatform.requestsTo("/tenant/reservation-requests/" + id + "/respond")
            compare(JSON.parse(sent[sent.length - 1].body).message, "  Parking is free on site. \n")
            tryCompare(Find.byName(page, "noticeText"), "text", "Reply sent to the customer.")
            tryVerify(() => !Requests.loading && Requests.total === before - 1)
            // The banner stays through a tab change until dismissed.
            Find.byName(page, "scroller").contentY = 0
            wait(50)
            mouseClick(Find.byName(page, "tab_approved"))
            tryVerify(() => !Requests.loading)
            verify(Find.byName(page, "noticeBanner").visible)
            mouseClick(Find.byName(page, "dismissNotice"))
            verify(!Find.byName(page, "noticeBanner").visible)
        }

        function test_cancellation_approve_and_decline_states() {
            const dialog = openDialogFor("cancellation")
            const approve = Find.byName(dialog.footer, "approve")
            const decline = Find.byName(dialog.footer, "decline")
            compare(approve.text, "Approve & cancel booking")
            compare(approve.iconName, "circle-x")
            verify(approve.enabled, "approving needs no message")
            verify(!decline.enabled, "declining needs a reason")
            verify(Find.byName(dialog.contentItem, "consequenceText").text.indexOf("cancels this booking") >= 0)
            area(dialog).text = "We can't resell the slot."
            verify(decline.enabled)
            settle(dialog)
            mouseClick(approve)
            tryCompare(dialog, "opened", false)
            tryCompare(Requests, "notice", "Booking cancelled. A refund you owe is now open under Refunds.")
        }

        function test_refused_answer_keeps_the_dialog_open() {
            const dialog = openDialogFor("reschedule")
            compare(Find.byName(dialog.footer, "approve").text, "Approve & move booking")
            const id = dialog.item.id
            TestPlatform.answer("POST", "/tenant/reservation-requests/" + id + "/respond", 409,
                                { success: false, error: "The new slot was taken meanwhile." }, 800)
            area(dialog).text = "Moving you as asked."
            Find.byName(dialog.footer, "approve").clicked()
            verify(dialog.busy)
            keyClick(Qt.Key_Escape)
            verify(dialog.opened, "no closing while busy")
            verify(!Find.byName(dialog.footer, "notYet").enabled)
            tryVerify(() => !dialog.busy)
            const error = Find.byName(dialog.footer, "actionError")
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
            verify(!Find.byName(dialog.footer, "actionError").visible)
        }

        function test_message_is_capped_in_bytes() {
            const dialog = openDialogFor("enquiry")
            let text = ""
            for (let i = 0; i < 700; ++i)
                text += "\u20b1"
            area(dialog).text = text
            compare(area(dialog).text.length, 666)
        }

        function test_server_text_is_never_markup() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200, {
                success: true,
                data: { total: 1, total_pages: 1, items: [{
                    id: "x1", kind: "enquiry", status: "answered", contact_name: "<b>Ann & Co</b>",
                    entity_name: "Villa", reservation_ref: "<i>R1</i>", response_message: "<font color='red'>hi</font>",
                    message: "<b>loud</b>" }] }
            })
            mouseClick(Find.byName(page, "tab_all"))
            tryVerify(() => !Requests.loading && Requests.items.length === 1 && Requests.items[0].id === "x1")
            const cards = []
            collectCards(page, cards)
            compare(cards.length, 1)
            const context = Find.byName(cards[0], "context").text
            verify(context.indexOf("&lt;b&gt;Ann &amp; Co&lt;/b&gt;") >= 0, context)
            verify(context.indexOf("&lt;i&gt;R1&lt;/i&gt;") >= 0, context)
            verify(Find.byName(cards[0], "reply").children[0].text.indexOf("&lt;font") >= 0)
        }

        function test_empty_tab_texts() {
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200,
                                { success: true, data: { items: [], total: 0, total_pages: 1 } })
            mouseClick(Find.byName(page, "tab_open"))
            tryVerify(() => !Requests.loading && Requests.items.length === 0)
            compare(Find.byName(page, "tab_open").text, "Waiting on you (0)")
            compare(Find.byName(page, "emptyTitle").text, "Nothing waiting for you")
            mouseClick(Find.byName(page, "tab_declined"))
            tryVerify(() => !Requests.loading)
            compare(Find.byName(page, "emptyTitle").text, "No requests here yet")
            verify(!Find.byName(page, "pager").visible)
        }
    }
}
