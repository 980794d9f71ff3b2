import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the booking dialog against the stand-in's demo venue: a stay
// verified by staff, a slot whose proof waits, a package session and its
// ledger, a booking verified by the owner with notes of several lines, one
// in US dollars, a walk-in, a request of several lines, the minimum window
// (top and scrolled), a slow network, failed parts and a long listing name.
// Run by scripts/shots/detail.sh, which chooses the output folder.
Item {
    id: root
    width: 1280
    height: 820

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    Component { id: shellComponent; Shell {} }

    TestCase {
        name: "DetailShots"
        when: windowShown

        function save(file) {
            let done = false
            verify(root.Window.window.contentItem.grabToImage(result => {
                verify(result.saveToFile(file), "saving " + file)
                done = true
            }))
            tryVerify(() => done, 5000, "grabbed " + file)
            console.log("shot: " + file)
        }

        function settled() {
            tryVerify(() => !Reservations.loading && Reservations.loaded, 5000, "the bookings loaded")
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

        // Opens booking `ref` of the "all" view in the shell's dialog (after
        // `before(record)`, which may script the stand-in), waits for its
        // parts unless one is stalled, lets `setup` scroll, and saves the window.
        function shoot(file, width, height, ref, setup, before) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            shell.go("/tenant/reservations")
            settled()
            if (Reservations.view !== "all") {
                Reservations.setView("all")
                settled()
            }
            const r = booking(ref)
            verify(r !== null, "booking " + ref)
            const dialog = shell.bookingDialog
            if (before)
                before(r)
            shell.openReservation(r)
            tryCompare(dialog, "opened", true)
            if (!file.includes("loading"))
                tryVerify(() => !Detail.entityLoading && !Detail.historyLoading, 5000, "the parts loaded")
            wait(600)   // photos decode
            if (setup)
                setup(dialog)
            wait(300)
            save(file)
            dialog.close()
            tryCompare(dialog, "visible", false)
            shell.destroy()
            wait(50)
        }

        function scrollTo(dialog, name) {
            const body = dialog.bodyArea
            const item = findChild(body, name)
            verify(item !== null, name)
            const y = item.mapToItem(body.contentItem, 0, 0).y - 16
            body.contentY = Math.max(0, Math.min(y, body.contentHeight - body.height))
        }

        function toEnd(dialog) {
            const body = dialog.bodyArea
            body.contentY = Math.max(0, body.contentHeight - body.height)
        }

        function test_shots() {
            TestPlatform.reset()
            Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)

            shoot("detail-stay.png", 1280, 820, "VLM-4801", null)
            shoot("detail-stay-verified.png", 1280, 820, "VLM-4801", d => scrollTo(d, "booking"))
            shoot("detail-stay-history.png", 1280, 820, "VLM-4801", d => toEnd(d))
            shoot("detail-slot-unverified.png", 1280, 820, "VLM-4802", d => scrollTo(d, "booking"))
            shoot("detail-slot-verified.png", 1280, 820, "VLM-4815", d => scrollTo(d, "booking"))
            shoot("detail-package.png", 1280, 820, "VLM-4812", d => scrollTo(d, "noReview"))
            shoot("detail-package-ledger.png", 1280, 820, "VLM-4812", d => scrollTo(d, "packagePanel"))
            shoot("detail-package-end.png", 1280, 820, "VLM-4812", d => toEnd(d))
            shoot("detail-notes.png", 1280, 820, "VLM-4871", d => scrollTo(d, "booking"))
            shoot("detail-usd.png", 1280, 820, "VLM-4881", d => scrollTo(d, "booking"))
            shoot("detail-walk-in.png", 1280, 820, "VLM-4891", d => scrollTo(d, "booking"))
            shoot("detail-request.png", 1280, 820, "VLM-4901", d => scrollTo(d, "requests"))
            shoot("detail-request-answered.png", 1280, 820, "VLM-4905", d => scrollTo(d, "requests"))
            shoot("detail-min.png", 1024, 680, "VLM-4801", null)
            shoot("detail-min-end.png", 1024, 680, "VLM-4812", d => toEnd(d))

            // A slow network: each part shows its own loading.
            TestPlatform.stall("GET", "/tenant/entities/ent_villa_alon", 1)
            shoot("detail-loading.png", 1280, 820, "VLM-4801", d => scrollTo(d, "booking"), r => {
                TestPlatform.stall("GET", "/tenant/entities/" + r.entity_id, 1)
                TestPlatform.stall("GET", "/tenant/reservations/" + r.id + "/timeline", 1)
            })
            TestPlatform.clearScripts()

            // A failing one: a message in the part that failed, the rest shown.
            shoot("detail-listing-failed.png", 1280, 820, "VLM-4801", null, r => {
                TestPlatform.fail("GET", "/tenant/entities/" + r.entity_id, 503, "Unavailable", "", 1)
            })
            shoot("detail-history-failed.png", 1280, 820, "VLM-4812", d => toEnd(d), r => {
                TestPlatform.fail("GET", "/tenant/reservations/" + r.id + "/timeline", 503, "Unavailable", "", 1)
            })
            TestPlatform.clearScripts()

            // A long listing name and a listing whose only photo will not load.
            TestPlatform.answer("GET", "/tenant/entities/ent_sunset_cabana", 200, { success: true, data: {
                id: "ent_sunset_cabana",
                name: "Sunset Cabana by the Infinity Pool with Private Butler Service and Beachfront Loungers for Eight",
                business_type: "Cabana", address: "Casa Alon beachfront, Urbiztondo, San Juan, La Union", capacity: 8,
                images: ["http://127.0.0.1:9/nothing.jpg", "javascript:alert(1)"] } }, 0, 1)
            shoot("detail-long-name.png", 1280, 820, "VLM-4831", null)
            TestPlatform.clearScripts()
            Auth.signOut()
        }
    }
}
