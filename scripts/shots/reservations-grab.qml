import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the reservations section against the stand-in's demo venue:
// every view wide and at 1920 px, the minimum window with a customer's group open and with
// the keyboard on the last view pill or the pills wheeled to their end, narrow cards with package bands, the release confirmation, the outcome of a
// check-in, a refused action, a slow reload over the list and a failed load.
// Run by scripts/shots/reservations.sh, which chooses the output folder.
ShotCase {
    name: "ReservationsShots"
    section: "/tenant/reservations"
    pageName: "reservationsPage"

    function ready(shell, page) {
        settled(page)
    }

    // The bookings loaded, and every group of the page is built.
    function settled(p) {
        tryVerify(() => !Reservations.loading && Reservations.loaded, 5000, "the bookings loaded")
        waitBuilt(p)
    }

    // The first group of several bookings on show, and its header.
    function firstGroup(p, test) {
        const groups = p.groupRepeater
        for (let i = 0; i < groups.count; ++i) {
            const g = groups.itemAt(i)
            if (g.rows.length > 1 && (!test || test(g.record)))
                return g
        }
        return null
    }

    function open(p, test) {
        const g = firstGroup(p, test)
        verify(g !== null, "a group of several bookings")
        p.toggle(g.key)
        return g
    }

    // A shot of one view: `setup(shell, page)` runs once it has loaded.
    function shootView(file, width, height, view, setup) {
        shoot(file, width, height, (shell, p) => {
            if (Reservations.view !== view) {
                p.choose(view)
                settled(p)
            }
            if (setup)
                setup(shell, p)
        })
    }

    function test_shots() {
        signInAs(TestPlatform.staffEmail)

        for (const v of ["needs_action", "today", "upcoming", "staying", "past", "cancelled", "all"])
            shootView("reservations-" + v + ".png", 1280, 820, v, null)
        // A wide window: the spare width goes to the reservation's column.
        shootView("reservations-all-wide.png", 1920, 1080, "all", null)
        shootView("reservations-upcoming-wide.png", 1920, 1080, "upcoming", null)
        // The pill strip scrolled by the wheel to its end in the smallest window.
        shootView("reservations-min-pills-wheel.png", 1024, 680, "needs_action", (shell, p) => {
            const bar = findChild(p, "pillBar")
            for (let i = 0; i < 10; ++i)
                mouseWheel(bar, bar.width / 2, bar.height / 2, 0, -120)
        })
        shootView("reservations-upcoming-open.png", 1280, 820, "upcoming", (shell, p) => {
            open(p, g => g.packageName === "" && g.rows.some(r => r.package_name !== ""))
            open(p, g => g.attention > 0)
        })
        shootView("reservations-min-open.png", 1024, 680, "upcoming", (shell, p) => {
            open(p, g => g.rows.some(r => r.package_name !== ""))
        })
        shootView("reservations-all-min.png", 1024, 680, "all", (shell, p) => {
            open(p, g => g.rows.length > 3)
        })
        shootView("reservations-min-pills-keyboard.png", 1024, 680, "needs_action", (shell, p) => {
            findChild(p, "pill_all").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(findChild(p, "pill_packages").activeFocus, "Tab reached the last pill")
        })
        shootView("reservations-release.png", 1280, 820, "needs_action", (shell, p) => {
            for (const g of Reservations.groups)
                for (const r of g.rows)
                    if (r._action === "release")
                        p.askRelease(r)
        })
        shootView("reservations-checked-in.png", 1280, 820, "today", (shell, p) => {
            for (const g of Reservations.groups)
                for (const r of g.rows)
                    if (r._action === "check_in" && Reservations.busyId === "")
                        Reservations.checkIn(r.id)
            tryVerify(() => Reservations.notice !== "")
            settled(p)
        })
        shootView("reservations-refused.png", 1280, 820, "staying", (shell, p) => {
            TestPlatform.fail("POST", "/tenant/reservations/" + Reservations.groups[0].rows[0].id + "/complete", 409,
                              "Checked in only an hour ago: a stay can't be completed before its check-out day.\nAsk the owner to complete it early if the guest has left.", "too_early", 1)
            Reservations.complete(Reservations.groups[0].rows[0].id)
            tryVerify(() => Reservations.notice !== "")
            settled(p)
        })
        // Another view loading over the last one's rows (a reload of the
        // view on show turns nothing).
        shootView("reservations-updating.png", 1280, 820, "all", (shell, p) => {
            TestPlatform.delay("GET", "/tenant/reservations", 3000)
            p.choose("past")
            wait(200)
        })
        TestPlatform.clearScripts()
        TestPlatform.delay("GET", "/tenant/reservations", 0)
        // From today's view, a view whose load fails.
        const failedView = (p, view) => {
            TestPlatform.fail("GET", "/tenant/reservations", 503, "The bookings could not be loaded. Check your connection.", "", 1)
            p.choose(view)
            tryVerify(() => !Reservations.loading && Reservations.error !== "")
        }
        shootView("reservations-failed.png", 1280, 820, "today", (shell, p) => failedView(p, "past"))
        shootView("reservations-failed-min.png", 1024, 680, "today", (shell, p) => failedView(p, "cancelled"))
        Auth.signOut()
    }
}
