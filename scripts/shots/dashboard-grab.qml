import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the dashboard against the stand-in's demo venue: the owner
// with the checklist open and closed, wide and at the minimum window, the
// owner scrolled to the recent bookings, staff, a ready venue, a new venue
// without bookings, a slow first load, a failing refresh, a failed first
// load, a long name and a row focused from the keyboard.
// Run by scripts/shots/dashboard.sh, which chooses the output folder.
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
        name: "DashboardShots"
        when: windowShown

        readonly property var reads: ["/tenant/reservations", "/tenant/payment-submissions", "/tenant/revenue", "/tenant/setup"]

        function save(file) {
            let done = false
            verify(root.Window.window.contentItem.grabToImage(result => {
                verify(result.saveToFile(file), "saving " + file)
                done = true
            }))
            tryVerify(() => done, 5000, "grabbed " + file)
            console.log("shot: " + file)
        }

        function signIn(email, name) {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            TestPlatform.reset()
            if (name !== undefined)
                TestPlatform.setAccountName(email, name)
            Auth.signIn(email, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)
        }

        // `before` runs before the page is made (scripts), `setup` after it loaded.
        function shoot(file, width, height, before, setup, waitLoad) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            if (before)
                before()
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            const p = findChild(shell, "dashboardPage")
            verify(p !== null, "the dashboard page")
            if (waitLoad !== false)
                tryVerify(() => !Dashboard.loading, 5000, "the dashboard loaded")
            if (setup)
                setup(shell, p)
            wait(500)
            save(file)
            shell.destroy()
            wait(50)
            TestPlatform.clearScripts()
            for (const r of reads)
                TestPlatform.delay("GET", r, 0)
        }

        function scrollToEnd(p) {
            const s = findChild(p, "scroller")
            s.contentY = Math.max(0, s.contentHeight - s.height)
        }

        function test_shots() {
            signIn(TestPlatform.ownerEmail)
            shoot("dashboard-owner.png", 1280, 820, null, null)
            shoot("dashboard-owner-bottom.png", 1280, 820, null, (shell, p) => scrollToEnd(p))
            shoot("dashboard-owner-closed.png", 1280, 820, null, (shell, p) => {
                findChild(p, "toggle").clicked()
            })
            shoot("dashboard-owner-wide.png", 1600, 900, null, (shell, p) => {
                findChild(p, "toggle").clicked()
            })
            shoot("dashboard-owner-min.png", 1024, 680, null, null)
            shoot("dashboard-owner-min-bottom.png", 1024, 680, null, (shell, p) => scrollToEnd(p))
            shoot("dashboard-ready.png", 1280, 820, () => {
                TestPlatform.answer("GET", "/tenant/setup", 200, { success: true, data: {
                    steps: [
                        { key: "identity", title: "Verify your identity", done: true, required: true },
                        { key: "listing", title: "Publish your first entity", done: true, required: true },
                        { key: "staff", title: "Invite your staff", body: "Give your front desk their own sign-in.",
                          done: false, required: false, action_label: "Invite staff", action_url: "/tenant/staff" },
                    ], ready: true, completed: 2, total: 2, next_key: "staff" } })
            }, (shell, p) => {
                findChild(p, "toggle").clicked()
            })
            shoot("dashboard-keyboard.png", 1280, 820, null, (shell, p) => {
                findChild(p, "toggle").clicked()
                wait(100)
                findChild(p, "recent_2").forceActiveFocus(Qt.TabFocusReason)
            })
            shoot("dashboard-refreshing.png", 1280, 820, null, (shell, p) => {
                findChild(p, "toggle").clicked()
                TestPlatform.delay("GET", "/tenant/reservations", 4000)
                Dashboard.refresh()
                wait(200)
            })
            shoot("dashboard-refresh-failed.png", 1280, 820, null, (shell, p) => {
                findChild(p, "toggle").clicked()
                for (const r of reads)
                    TestPlatform.drop("GET", r)
                Dashboard.refresh()
                tryVerify(() => !Dashboard.loading, 5000)
            })
            signIn(TestPlatform.ownerEmail)
            shoot("dashboard-slow.png", 1280, 820, () => {
                for (const r of reads)
                    TestPlatform.delay("GET", r, 4000)
            }, () => wait(300), false)
            tryVerify(() => !Dashboard.loading, 6000)
            signIn(TestPlatform.ownerEmail)
            shoot("dashboard-failed-first.png", 1280, 820, () => {
                for (const r of reads)
                    TestPlatform.fail("GET", r, 503, "Down for maintenance.")
            }, null)
            shoot("dashboard-new-venue.png", 1024, 680, () => {
                TestPlatform.answer("GET", "/tenant/reservations", 200, { success: true, data: { items: [], total: 0, total_pages: 1 } })
                TestPlatform.answer("GET", "/tenant/payment-submissions", 200, { success: true, data: { items: [], total: 0, total_pages: 1 } })
                TestPlatform.answer("GET", "/tenant/revenue", 200, { success: true, data: { total_paid: 0, pending_payout: 0 } })
                TestPlatform.answer("GET", "/tenant/setup", 200, { success: true, data: {
                    steps: [
                        { key: "identity", title: "Verify your identity", body: "Upload a government ID and take a live selfie so customers know who they are paying.",
                          done: false, required: true, action_label: "Verify identity", action_url: "/tenant/verification" },
                        { key: "listing", title: "Publish your first entity", body: "Add a room, cottage or venue with its photos, rates and the guests it takes.",
                          done: false, required: true, action_label: "Add entity", action_url: "/tenant/entities/new" },
                        { key: "payment_method", title: "Add a way to get paid", body: "Add the GCash, Maya or bank account customers send their payments to.",
                          done: false, required: true, action_label: "Add a channel", action_url: "/tenant/payment-methods" },
                    ], ready: false, completed: 0, total: 3, next_key: "identity" } })
            }, (shell, p) => scrollToEnd(p))

            signIn(TestPlatform.staffEmail)
            shoot("dashboard-staff.png", 1280, 820, null, null)
            shoot("dashboard-staff-min.png", 1024, 680, null, null)

            signIn(TestPlatform.ownerEmail, "Maximiliana Concepcion-Villanueva de los Santos-Dacanay")
            shoot("dashboard-long-name-min.png", 1024, 680, null, (shell, p) => findChild(p, "toggle").clicked())
            signIn(TestPlatform.ownerEmail, "Maximilianamariadelosangelesconcepcionvillanuevadacanay Reyes")
            shoot("dashboard-longer-name-min.png", 1024, 680, null, (shell, p) => findChild(p, "toggle").clicked())
            Auth.signOut()
        }
    }
}
