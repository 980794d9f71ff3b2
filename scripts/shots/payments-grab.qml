import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the payments section against the stand-in's demo venue: the
// queue wide and at the window's minimum size, the other tabs and the pager,
// an image proof inline and a PDF proof sent to the browser, a reject form
// with a reason of several lines, a failed load, the notice after an
// approval, and the confirmation dialog for a booking (sent short, proof not
// opened), for a package, ticked and busy, and after a refusal.
// Run by scripts/shots/payments.sh, which chooses the output folder.
ShotCase {
    name: "PaymentsShots"
    section: "/tenant/payments"
    pageName: "paymentsPage"
    settle: 600

    function ready(shell, p) {
        tryVerify(() => !Payments.loading && Payments.loaded, 5000)
        waitBuilt(p)
    }

    function card(p, id) {
        const c = p.cardFor(id)
        verify(c !== null, "a card for " + id)
        return c
    }

    // Scrolls the page so that the card of `id` starts near the top.
    function showCard(p, id, above) {
        waitBuilt(p)
        scrollTo(p.scroller, card(p, id), above === undefined ? 16 : above)
    }

    function tab(p, id) {
        Payments.setTab(id)
        tryVerify(() => !Payments.loading && !p.building)
    }

    function openConfirm(p, id) {
        const c = card(p, id)
        c.askApprove(c.item)
        const d = dialogOf(p, "confirmDialog")
        tryCompare(d, "opened", true)
        return d
    }

    function test_shots() {
        signInAs(TestPlatform.staffEmail)
        Payments.setTab("submitted")

        shoot("payments-wide.png", 1280, 820)
        shoot("payments-min.png", 1024, 680)
        shoot("payments-package-long-name.png", 1280, 820, (shell, p) => showCard(p, "sub_2004"))
        shoot("payments-verified.png", 1280, 820, (shell, p) => tab(p, "approved"))
        shoot("payments-rejected.png", 1280, 820, (shell, p) => tab(p, "rejected"))
        shoot("payments-all-pager.png", 1280, 820, (shell, p) => { tab(p, "all"); scrollToEnd(p.scroller) })
        shoot("payments-purged.png", 1280, 820, (shell, p) => { tab(p, "approved"); scrollToEnd(p.scroller) })
        Payments.setTab("submitted")

        // The proofs: an image inline, a PDF handed to the browser.
        shoot("payments-image-proof.png", 1280, 820, (shell, p) => {
            showCard(p, "sub_2005", 8)
            card(p, "sub_2005").viewProof()
            // Seen: the image has loaded, not merely its link.
            tryVerify(() => Payments.proofs["sub_2005"] && Payments.proofs["sub_2005"].seen, 10000)
            showCard(p, "sub_2005", -200)
        })
        shoot("payments-pdf-proof.png", 1280, 820, (shell, p) => {
            card(p, "sub_2003").viewProof()
            tryVerify(() => Payments.proofs["sub_2003"] && Payments.proofs["sub_2003"].viewed)
            showCard(p, "sub_2003", -120)
        })

        // Rejecting, with a reason on several lines and the slot freed.
        const reject = (shell, p) => {
            card(p, "sub_2003").openRejectForm()
            p.drafts.set("sub_2003", {
                reason: "There is no BDO transfer with this reference in our account.\nThe amount is also ₱1,000.00 short of the booking.\nPlease check with your bank and upload the full confirmation.",
                release: true })
            Payments.refresh()   // the draft stays through a refresh
            tryVerify(() => !Payments.loading && !p.building)
            showCard(p, "sub_2003", -260)
        }
        shoot("payments-reject-form.png", 1280, 820, reject)
        shoot("payments-reject-form-min.png", 1024, 680, reject)

        // A failed load of a tab: no count, no empty state, the error with Try again.
        shoot("payments-failed.png", 1280, 820, () => {
            TestPlatform.fail("GET", "/tenant/payment-submissions", 503, "The proofs of payment could not be loaded. Check your connection.", "", 1)
            Payments.setTab("rejected")
            tryVerify(() => !Payments.loading && Payments.error !== "")
        })
        Payments.setTab("submitted")

        // The confirmation dialog.
        shoot("confirm-booking-short.png", 1280, 820, (shell, p) => openConfirm(p, "sub_2003"))
        shoot("confirm-package-min.png", 1024, 680, (shell, p) => openConfirm(p, "sub_2004"))
        // By keyboard: Tab from the card's button into the dialog, to the tick.
        shoot("confirm-keyboard.png", 1280, 820, (shell, p) => {
            findChild(card(p, "sub_2007"), "approveButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const d = dialogOf(p, "confirmDialog")
            tryCompare(d, "opened", true)
            wait(300)
            const box = findChild(findChild(d.contentItem, "tick"), "box")
            for (let i = 0; i < 12 && !box.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
        })
        shoot("confirm-no-email.png", 1280, 820, (shell, p) => {
            const d = openConfirm(p, "sub_2006")
            wait(300)
            scrollToEnd(d.bodyArea)
        })
        // Busy while the answer is out; then the platform's refusal.
        const refusing = p => {
            const d = openConfirm(p, "sub_2005")
            scrollToEnd(d.bodyArea)
            findChild(d.contentItem, "tick").checked = true
            findChild(d.contentItem, "area").text = "Matched to the 09:12 GCash transfer in the front-desk account."
            TestPlatform.answer("POST", "/tenant/payment-submissions/sub_2005/approve", 409,
                                { success: false, error: "This proof has already been reviewed on the web console." }, 1500, 1)
            Payments.approve("sub_2005", "")
            tryVerify(() => d.busy)
            return d
        }
        shoot("confirm-busy.png", 1280, 820, (shell, p) => refusing(p))
        tryVerify(() => Payments.busyId === "", 5000)
        shoot("confirm-refused.png", 1280, 820, (shell, p) => {
            const d = refusing(p)
            tryVerify(() => !d.busy && Payments.actionError !== "", 5000)
        })
        shoot("payments-approved-notice.png", 1280, 820, () => {
            Payments.approve("sub_2004", "Matched to the Maya transfer.")
            tryVerify(() => Payments.notice !== "" && !Payments.loading)
        })
        // Approved from the foot of a scrolled page: the outcome comes into view.
        shoot("payments-approved-from-below.png", 1024, 680, (shell, p) => {
            Payments.clearNotice()
            scrollToEnd(p.scroller)
            const cards = p.cards
            const last = cards.itemAt(cards.count - 1)
            Payments.approve(last.item.id, "")
            tryVerify(() => Payments.notice !== "" && !Payments.loading && !p.building)
            wait(200)
        })
        // The footer by keyboard: Tab from the tick reaches "Not yet", then
        // the confirm button, its ring dark against the orange.
        shoot("confirm-footer-keyboard.png", 1280, 820, (shell, p) => {
            const d = openConfirm(p, p.cards.itemAt(0).item.id)
            wait(300)
            const tick = findChild(d.contentItem, "tick")
            tick.checked = true
            findChild(tick, "box").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
        })
        // A long currency text wraps inside the amount's column.
        shoot("payments-long-currency.png", 1280, 820, (shell, p) => {
            TestPlatform.answer("GET", "/tenant/payment-submissions", 200, { success: true, data: { total: 1, total_pages: 1, items: [{
                id: "c1", status: "submitted", entity_name: "Garden Villa", customer_name: "Ann Reyes",
                customer_email: "ann@example.ph", currency: "UNITED ARAB EMIRATES DIRHAM (OFFSHORE SETTLEMENT)",
                amount: 1234567.89, booking_amount: 1500, amount_mismatch: true, method_label: "BDO savings",
                reference_no: "BDO-77120", paid_on: "2025-03-04", review_note: "" }] } })
            Payments.refresh()
            tryVerify(() => !Payments.loading && !p.building)
        })
        TestPlatform.clearScripts()
        Auth.signOut()
    }
}
