import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the refunds section against the stand-in's demo venue: the
// owed tab for the owner, wide and at the window's minimum size, the sent
// tab with a proof open and who sent it, staff's view, a refund the platform
// owes, a long customer name, a failed load, and the settle dialog: filled
// in with a proof and a note of several lines, in its decline mode, with a
// refused file, an amount above what was paid, while the upload runs and
// after it failed; then the notice once a refund is recorded.
// Run by scripts/shots/refunds.sh, which chooses the output folder.
ShotCase {
    name: "RefundsShots"
    section: "/tenant/refunds"
    pageName: "refundsPage"

    function ready() {
        tryVerify(() => !Refunds.loading && Refunds.loaded, 5000)
        wait(100)
    }

    function row(id) {
        for (const r of Refunds.items)
            if (r.id === id)
                return r
        return null
    }

    function tab(id) {
        Refunds.setTab(id)
        tryVerify(() => !Refunds.loading && Refunds.loaded && Refunds.tab === id)
    }

    // Scrolls the page so that the card of that refund stands near the top.
    // Once the column has placed the built cards: a card just built still
    // stands at the column's top.
    function showCard(p, id) {
        waitBuilt(p)
        let card = null
        for (let i = 0; i < p.cards.count && card === null; ++i) {
            if (p.cards.itemAt(i).record.id === id)
                card = p.cards.itemAt(i)
        }
        verify(card !== null, "the card of " + id)
        // The cards' column places them when it is next polished.
        waitForItemPolished(card.parent)
        p.scroller.contentY = Math.max(0, Math.min(card.y + 60, p.scroller.contentHeight - p.scroller.height))
    }

    function openFor(p, id) {
        const d = dialogOf(p, "settleDialog")
        d.item = row(id)
        d.open()
        tryCompare(d, "opened", true)
        tryVerify(() => Refunds.methods.length > 0)
        wait(200)
        return d
    }

    function fill(d, amount, note) {
        findChild(d.contentItem, "amount").text = amount
        findChild(d.contentItem, "reference").text = "GC-2024-118 7730"
        d.attach(ProofFiles.localFile("receipt.png"))
        if (note !== "")
            findChild(findChild(d.contentItem, "variance"), "area").text = note
        findChild(d.contentItem, "ack").checked = true
    }

    // Fills in the settle dialog of rf_1008 and sends it.
    function send(p) {
        const d = openFor(p, "rf_1008")
        fill(d, "6000", "")
        findChild(d.footer, "sendButton").clicked()
        return d
    }

    function test_shots() {
        signInAs(TestPlatform.ownerEmail)
        shoot("refunds-wide.png", 1280, 820)
        shoot("refunds-min.png", 1024, 680)
        shoot("refunds-sent.png", 1280, 820, (shell, p) => {
            tab("completed")
            Refunds.fetchProof("rf_1005")
            tryVerify(() => Refunds.proofs["rf_1005"] !== undefined && Refunds.proofs["rf_1005"].url !== undefined)
            wait(400)
            showCard(p, "rf_1005")
        })
        shoot("refunds-platform.png", 1280, 820, (shell, p) => { tab("all"); showCard(p, "rf_1001") })
        shoot("refunds-declined-min.png", 1024, 680, () => tab("no_refund"))
        shoot("refunds-failed.png", 1280, 820, () => {
            tab("completed")
            TestPlatform.fail("GET", "/tenant/refunds", 503, "The refunds could not be loaded. Check your connection.", "", 1)
            Refunds.setTab("pending")
            tryVerify(() => !Refunds.loading && Refunds.error !== "")
        })

        // A customer with a long name on a long listing, at the smallest window.
        TestPlatform.answer("GET", "/tenant/refunds", 200, { success: true, data: { total: 1, total_pages: 1, items: [{
            id: "rf_long", status: "pending", owed_by: "venue", actionable: true, currency: "PHP",
            policy_amount: 14250, amount_paid: 28500, entity_name: "Casa Alon Grand Family Villa with the Private Plunge Pool and Sea-view Roof Deck",
            period_label: "Fri, Jan 15 – Mon, Jan 18, 2027 · 3 nights", reservation_ref: "VLM-4977",
            contact_name: "Maria Teresita Concepcion de los Santos-Villanueva y Buenaventura",
            contact_email: "maria.teresita.delossantos.villanueva@correo-largo.example.ph",
            contact_phone: "+63 917 555 0142", cancelled_at: "2027-01-09T14:20:00+08:00",
            policy_note: "Cancelled 6 days ahead: half back.", paid_with_label: "BPI ****4421",
            cancel_reason: "Our flight from Cebu was moved to the following week and the whole family cannot travel." }] } }, 0, 2)
        shoot("refunds-long-name-min.png", 1024, 680, () => { Refunds.refresh(); tryVerify(() => !Refunds.loading) })
        TestPlatform.clearScripts()

        shoot("settle-filled.png", 1280, 820, (shell, p) => {
            const d = openFor(p, "rf_1008")
            fill(d, "5800", "Kept \u20b1200 for the bank's transfer fee.\nAgreed with Trisha on the phone on Monday.\nShe has the reference.")
            wait(200)
            scrollToEnd(d.bodyArea)
        })
        shoot("settle-open-min.png", 1024, 680, (shell, p) => openFor(p, "rf_1007"))
        shoot("settle-filled-min.png", 1024, 680, (shell, p) => {
            const d = openFor(p, "rf_1007")
            fill(d, "2250", "")
            wait(200)
            scrollToEnd(d.bodyArea)
        })
        shoot("settle-refused-file.png", 1280, 820, (shell, p) => {
            const d = openFor(p, "rf_1006")
            d.attach(ProofFiles.localFile("png-named.pdf"))
            wait(200)
            const box = findChild(d.contentItem, "proofBox")
            d.bodyArea.contentY = Math.min(box.mapToItem(d.bodyArea.contentItem, 0, 0).y - 120,
                                           d.bodyArea.contentHeight - d.bodyArea.height)
        })
        // The proof picker over the settle dialog, in a folder of receipts
        // named in either case, one without an ending.
        const picker = (p, size) => {
            const d = openFor(p, "rf_1008")
            const receipt = ProofFiles.localFile("IMG_0001.JPG")
            for (const name of ["RECEIPT.PDF", "photo.heif", "receipt.png", "screenshot", "photo.gif"])
                ProofFiles.localFile(name)
            d.picker.open()
            tryCompare(d.picker, "opened", true)
            d.picker.folder = receipt.substring(0, receipt.lastIndexOf("/"))
            tryVerify(() => d.picker.listed && d.picker.files.count >= 4)
            d.picker.list.forceActiveFocus()
            d.picker.list.currentIndex = 0
            wait(200)
        }
        shoot("settle-picker.png", 1280, 820, (shell, p) => picker(p))
        shoot("settle-picker-min.png", 1024, 680, (shell, p) => picker(p))
        shoot("settle-overpaid.png", 1280, 820, (shell, p) => {
            const d = openFor(p, "rf_1008")
            findChild(d.contentItem, "amount").text = "12500"
        })
        shoot("settle-decline.png", 1280, 820, (shell, p) => {
            const d = openFor(p, "rf_1006")
            findChild(d.footer, "noRefundButton").clicked()
            findChild(findChild(d.contentItem, "reason"), "area").text =
                "You moved your stay to February instead, as we agreed on the phone.\nThe amount you paid now covers the new dates."
        })
        // A slow upload: the dialog holds still until the answer comes.
        shoot("settle-busy.png", 1280, 820, (shell, p) => {
            TestPlatform.answer("POST", "/tenant/refunds/rf_1008/settle", 200, { success: true }, 2500, 1)
            const d = send(p)
            tryVerify(() => d.busy)
        })
        tryVerify(() => Refunds.busyId === "", 5000)
        TestPlatform.clearScripts()
        shoot("settle-failed-min.png", 1024, 680, (shell, p) => {
            TestPlatform.fail("POST", "/tenant/refunds/rf_1008/settle", 503, "Velm is having trouble right now (HTTP 503). Try again in a moment.")
            const d = send(p)
            tryVerify(() => !d.busy && Refunds.actionError !== "")
        })
        TestPlatform.clearScripts()
        shoot("refunds-notice.png", 1280, 820, (shell, p) => {
            const d = send(p)
            tryCompare(d, "opened", false, 5000)
            tryVerify(() => !Refunds.loading && Refunds.notice !== "")
        })

        signInAs(TestPlatform.staffEmail)
        shoot("refunds-staff.png", 1280, 820)
        Auth.signOut()
    }
}
