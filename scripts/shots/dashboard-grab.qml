import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the dashboard against the stand-in's demo venue: the owner
// with the checklist open and closed, wide and at the minimum window, the
// owner scrolled to the recent bookings, staff, a ready venue, a new venue
// without bookings, a slow first load, a failing refresh, a failed first
// load, a long name and a row focused from the keyboard.
// Run by scripts/shots/dashboard.sh, which chooses the output folder.
ShotCase {
    name: "DashboardShots"
    pageName: "dashboardPage"   // the page the shell starts on

    readonly property var reads: ["/tenant/reservations", "/tenant/payment-submissions", "/tenant/revenue", "/tenant/setup"]

    function ready(shell, page) {
        tryVerify(() => !Dashboard.loading, 5000, "the dashboard loaded")
        waitBuilt(page)
    }

    // What a shot scripted for the dashboard's reads ends with it.
    function leave() {
        TestPlatform.clearScripts()
        for (const r of reads)
            TestPlatform.delay("GET", r, 0)
    }

    function toBottom(p) {
        scrollToEnd(findChild(p, "scroller"))
    }

    function closeChecklist(p) {
        findChild(p, "toggle").clicked()
    }

    function test_shots() {
        signInAs(TestPlatform.ownerEmail)
        shoot("dashboard-owner.png", 1280, 820)
        shoot("dashboard-owner-bottom.png", 1280, 820, (shell, p) => toBottom(p))
        shoot("dashboard-owner-closed.png", 1280, 820, (shell, p) => closeChecklist(p))
        shoot("dashboard-owner-wide.png", 1600, 900, (shell, p) => closeChecklist(p))
        shoot("dashboard-owner-min.png", 1024, 680)
        shoot("dashboard-owner-min-bottom.png", 1024, 680, (shell, p) => toBottom(p))
        TestPlatform.answer("GET", "/tenant/setup", 200, { success: true, data: {
            steps: [
                { key: "identity", title: "Verify your identity", done: true, required: true },
                { key: "listing", title: "Publish your first entity", done: true, required: true },
                { key: "staff", title: "Invite your staff", body: "Give your front desk their own sign-in.",
                  done: false, required: false, action_label: "Invite staff", action_url: "/tenant/staff" },
            ], ready: true, completed: 2, total: 2, next_key: "staff" } })
        shoot("dashboard-ready.png", 1280, 820, (shell, p) => closeChecklist(p))
        shoot("dashboard-keyboard.png", 1280, 820, (shell, p) => {
            closeChecklist(p)
            wait(100)
            findChild(p, "recent_2").forceActiveFocus(Qt.TabFocusReason)
        })
        shoot("dashboard-refreshing.png", 1280, 820, (shell, p) => {
            closeChecklist(p)
            TestPlatform.delay("GET", "/tenant/reservations", 4000)
            Dashboard.refresh()
            wait(200)
        })
        shoot("dashboard-refresh-failed.png", 1280, 820, (shell, p) => {
            closeChecklist(p)
            for (const r of reads)
                TestPlatform.drop("GET", r)
            Dashboard.refresh()
            tryVerify(() => !Dashboard.loading, 5000)
        })
        signInAs(TestPlatform.ownerEmail)
        for (const r of reads)
            TestPlatform.delay("GET", r, 4000)
        shootLoading("dashboard-slow.png", 1280, 820, () => wait(300))
        tryVerify(() => !Dashboard.loading, 6000)
        signInAs(TestPlatform.ownerEmail)
        for (const r of reads)
            TestPlatform.fail("GET", r, 503, "Down for maintenance.")
        shoot("dashboard-failed-first.png", 1280, 820)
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
        shoot("dashboard-new-venue.png", 1024, 680, (shell, p) => toBottom(p))

        signInAs(TestPlatform.staffEmail)
        shoot("dashboard-staff.png", 1280, 820)
        shoot("dashboard-staff-min.png", 1024, 680)

        signInAs(TestPlatform.ownerEmail, "Maximiliana Concepcion-Villanueva de los Santos-Dacanay")
        shoot("dashboard-long-name-min.png", 1024, 680, (shell, p) => closeChecklist(p))
        signInAs(TestPlatform.ownerEmail, "Maximilianamariadelosangelesconcepcionvillanuevadacanay Reyes")
        shoot("dashboard-longer-name-min.png", 1024, 680, (shell, p) => closeChecklist(p))
        Auth.signOut()
    }
}
