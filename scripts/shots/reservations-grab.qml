import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the reservations section against the stand-in's demo venue:
// every view wide, the minimum window with a customer's group open and with
// the keyboard on the last view pill, narrow cards with package bands, the release confirmation, the outcome of a
// check-in, a refused action, a slow reload over the list and a failed load.
// Run by scripts/shots/reservations.sh, which chooses the output folder.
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
        name: "ReservationsShots"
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

        function page(shell) {
            return findChild(shell, "reservationsPage")
        }

        function settled() {
            tryVerify(() => !Reservations.loading && Reservations.loaded, 5000, "the bookings loaded")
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

        function shoot(file, width, height, view, setup) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            shell.go("/tenant/reservations")
            const p = page(shell)
            verify(p !== null, "the reservations page")
            settled()
            if (view && Reservations.view !== view) {
                p.choose(view)
                settled()
            }
            if (setup)
                setup(shell, p)
            wait(500)
            save(file)
            shell.destroy()
            wait(50)
        }

        function test_shots() {
            TestPlatform.reset()
            Auth.signIn(TestPlatform.staffEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)

            for (const v of ["needs_action", "today", "upcoming", "staying", "past", "cancelled", "all"])
                shoot("reservations-" + v + ".png", 1280, 820, v, null)
            shoot("reservations-upcoming-open.png", 1280, 820, "upcoming", (shell, p) => {
                open(p, g => g.packageName === "" && g.rows.some(r => r.package_name !== ""))
                open(p, g => g.attention > 0)
            })
            shoot("reservations-min-open.png", 1024, 680, "upcoming", (shell, p) => {
                open(p, g => g.rows.some(r => r.package_name !== ""))
            })
            shoot("reservations-all-min.png", 1024, 680, "all", (shell, p) => {
                open(p, g => g.rows.length > 3)
            })
            shoot("reservations-min-pills-keyboard.png", 1024, 680, "needs_action", (shell, p) => {
                findChild(p, "pill_all").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Tab)
                verify(findChild(p, "pill_packages").activeFocus, "Tab reached the last pill")
            })
            shoot("reservations-release.png", 1280, 820, "needs_action", (shell, p) => {
                for (const g of Reservations.groups)
                    for (const r of g.rows)
                        if (r._action === "release")
                            p.askRelease(r)
            })
            shoot("reservations-checked-in.png", 1280, 820, "today", (shell, p) => {
                for (const g of Reservations.groups)
                    for (const r of g.rows)
                        if (r._action === "check_in" && Reservations.busyId === "")
                            Reservations.checkIn(r.id)
                tryVerify(() => Reservations.notice !== "")
                settled()
            })
            shoot("reservations-refused.png", 1280, 820, "staying", (shell, p) => {
                TestPlatform.fail("POST", "/tenant/reservations/" + Reservations.groups[0].rows[0].id + "/complete", 409,
                                  "Checked in only an hour ago: a stay can't be completed before its check-out day.\nAsk the owner to complete it early if the guest has left.", "too_early", 1)
                Reservations.complete(Reservations.groups[0].rows[0].id)
                tryVerify(() => Reservations.notice !== "")
                settled()
            })
            shoot("reservations-updating.png", 1280, 820, "all", (shell, p) => {
                TestPlatform.delay("GET", "/tenant/reservations", 3000)
                Reservations.refresh()
                wait(200)
            })
            TestPlatform.clearScripts()
            TestPlatform.delay("GET", "/tenant/reservations", 0)
            shoot("reservations-failed.png", 1280, 820, "today", (shell, p) => {
                TestPlatform.fail("GET", "/tenant/reservations", 503, "The bookings could not be loaded. Check your connection.", "", 1)
                p.choose("past")
                tryVerify(() => !Reservations.loading && Reservations.error !== "")
            })
            shoot("reservations-failed-min.png", 1024, 680, "today", (shell, p) => {
                TestPlatform.fail("GET", "/tenant/reservations", 503, "The bookings could not be loaded. Check your connection.", "", 1)
                p.choose("cancelled")
                tryVerify(() => !Reservations.loading && Reservations.error !== "")
            })
            Auth.signOut()
        }
    }
}
