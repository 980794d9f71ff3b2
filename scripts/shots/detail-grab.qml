import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the booking dialog against the stand-in's demo venue: a stay
// verified by staff, a slot whose proof waits, a package session and its
// ledger, a booking verified by the owner with notes of several lines, one
// in US dollars, a walk-in, a request of several lines, the minimum window
// (top and scrolled), a slow network, failed parts and a long listing name.
// Run by scripts/shots/detail.sh, which chooses the output folder.
ShotCase {
    name: "DetailShots"
    section: "/tenant/reservations"
    settle: 300

    function settled() {
        tryVerify(() => !Reservations.loading && Reservations.loaded, 5000, "the bookings loaded")
    }

    // Every booking is looked up in the "all" view.
    function ready() {
        settled()
        if (Reservations.view !== "all") {
            Reservations.setView("all")
            settled()
        }
    }

    function leave(shell) {
        if (!shell.bookingDialog)
            return
        shell.bookingDialog.close()
        tryCompare(shell.bookingDialog, "visible", false)
    }

    // The decorated booking `ref` of the "all" view, on whichever page it is.
    function booking(ref) {
        for (let page = 1; ; ++page) {
            if (Reservations.page !== page) {
                Reservations.setPage(page)
                settled()
            }
            for (const g of Reservations.groups)
                for (const r of g.rows)
                    if (r._ref === ref)
                        return r
            if (page >= Reservations.totalPages)
                return null
        }
    }

    // Opens booking `ref` in the shell's dialog (after `before(record)`, which
    // may script the stand-in), waits for its parts unless one is stalled, and
    // lets `setup(dialog)` scroll.
    function shootBooking(file, width, height, ref, setup, before) {
        shoot(file, width, height, shell => {
            const r = booking(ref)
            verify(r !== null, "booking " + ref)
            const dialog = shell.makeBookingDialog()
            if (before)
                before(r)
            shell.openReservation(r)
            tryCompare(dialog, "opened", true)
            if (!file.includes("loading"))
                tryVerify(() => !Detail.entityLoading && !Detail.historyLoading, 5000, "the parts loaded")
            wait(600)   // photos decode
            if (setup)
                setup(dialog)
        })
    }

    function showPart(dialog, name) {
        const item = findChild(dialog.bodyArea, name)
        verify(item !== null, name)
        scrollTo(dialog.bodyArea, item, 16)
    }

    function test_shots() {
        signInAs(TestPlatform.ownerEmail)

        shootBooking("detail-stay.png", 1280, 820, "VLM-4801", null)
        shootBooking("detail-stay-verified.png", 1280, 820, "VLM-4801", d => showPart(d, "booking"))
        shootBooking("detail-stay-history.png", 1280, 820, "VLM-4801", d => scrollToEnd(d.bodyArea))
        shootBooking("detail-slot-unverified.png", 1280, 820, "VLM-4802", d => showPart(d, "booking"))
        shootBooking("detail-slot-verified.png", 1280, 820, "VLM-4815", d => showPart(d, "booking"))
        shootBooking("detail-package.png", 1280, 820, "VLM-4812", d => showPart(d, "noReview"))
        shootBooking("detail-package-ledger.png", 1280, 820, "VLM-4812", d => showPart(d, "packagePanel"))
        shootBooking("detail-package-end.png", 1280, 820, "VLM-4812", d => scrollToEnd(d.bodyArea))
        shootBooking("detail-notes.png", 1280, 820, "VLM-4871", d => showPart(d, "booking"))
        shootBooking("detail-usd.png", 1280, 820, "VLM-4881", d => showPart(d, "booking"))
        shootBooking("detail-walk-in.png", 1280, 820, "VLM-4891", d => showPart(d, "booking"))
        shootBooking("detail-request.png", 1280, 820, "VLM-4901", d => showPart(d, "requests"))
        shootBooking("detail-request-answered.png", 1280, 820, "VLM-4905", d => showPart(d, "requests"))
        shootBooking("detail-min.png", 1024, 680, "VLM-4801", null)
        shootBooking("detail-min-end.png", 1024, 680, "VLM-4812", d => scrollToEnd(d.bodyArea))

        // A slow network: each part shows its own loading.
        TestPlatform.stall("GET", "/tenant/entities/ent_villa_alon", 1)
        shootBooking("detail-loading.png", 1280, 820, "VLM-4801", d => showPart(d, "booking"), r => {
            TestPlatform.stall("GET", "/tenant/entities/" + r.entity_id, 1)
            TestPlatform.stall("GET", "/tenant/reservations/" + r.id + "/timeline", 1)
        })
        TestPlatform.clearScripts()

        // A failing one: a message in the part that failed, the rest shown.
        shootBooking("detail-listing-failed.png", 1280, 820, "VLM-4801", null, r => {
            TestPlatform.fail("GET", "/tenant/entities/" + r.entity_id, 503, "Unavailable", "", 1)
        })
        shootBooking("detail-history-failed.png", 1280, 820, "VLM-4812", d => scrollToEnd(d.bodyArea), r => {
            TestPlatform.fail("GET", "/tenant/reservations/" + r.id + "/timeline", 503, "Unavailable", "", 1)
        })
        TestPlatform.clearScripts()

        // A long listing name and a listing whose only photo will not load.
        TestPlatform.answer("GET", "/tenant/entities/ent_sunset_cabana", 200, { success: true, data: {
            id: "ent_sunset_cabana",
            name: "Sunset Cabana by the Infinity Pool with Private Butler Service and Beachfront Loungers for Eight",
            business_type: "Cabana", address: "Casa Alon beachfront, Urbiztondo, San Juan, La Union", capacity: 8,
            images: ["http://127.0.0.1:9/nothing.jpg", "javascript:alert(1)"] } }, 0, 1)
        shootBooking("detail-long-name.png", 1280, 820, "VLM-4831", null)
        TestPlatform.clearScripts()
        Auth.signOut()
    }
}
