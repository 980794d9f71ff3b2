import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the payouts section against the stand-in's demo venue; run by
// scripts/shots/payouts.sh, which chooses the output folder.
ShotCase {
    name: "PayoutsShots"
    section: "/tenant/payouts"
    pageName: "payoutsPage"

    function ready() {
        tryVerify(() => !Payouts.loading, 5000)
    }

    // What a shot scripted for the section's load ends with it.
    function leave() {
        TestPlatform.clearScripts()
    }

    // The section's next load fails.
    function failNext() {
        TestPlatform.fail("GET", "/tenant/payouts", 503, "Service unavailable", "", 1)
    }

    function odd() {
        const rows = [
            { id: "o1", status: "paid", period_start: "2025-02-24", period_end: "2025-03-02", gross_amount: 1234567.5,
              platform_fee: 61728.38, net_amount: 1172839.12,
              reference_no: "INSTAPAY-BDO-20250305-000000044119283-CASA-ALON-RESORT-WEEKLY-SETTLEMENT" },
            { id: "o2", status: "paid", currency: "USD", period_start: "2025-02-17", period_end: "2025-02-23",
              gross_amount: "1500.50", platform_fee: "75.03", net_amount: "1425.47", reference_no: "VPO-USD-0227" },
            { id: "o3", status: "processing", period_start: "2025-02-10", period_end: "2025-02-16",
              gross_amount: "18,240.00", platform_fee: "", net_amount: "n/a", reference_no: "" },
            { id: "o4", status: "reversed_by_bank", period_start: "2024-12-23", period_end: "2025-01-05",
              gross_amount: 4200, platform_fee: -210, net_amount: 3990, reference_no: "   " },
            { id: "o5", status: "failed", period_start: "sometime in March", period_end: "",
              gross_amount: null, reference_no: null },
            { id: "o6", status: "under investigation", period_start: "2024-12-16", period_end: "2024-12-22",
              gross_amount: 9800, platform_fee: 490, net_amount: 9310, reference_no: "VPO-20241223-0093" }
        ]
        return { success: true, data: { items: rows, total: rows.length, total_pages: 1 } }
    }

    function test_shots() {
        signInAs(TestPlatform.ownerEmail)

        shoot("payouts-wide.png", 1280, 820)
        shoot("payouts-wide-last-page.png", 1280, 820, () => {
            Payouts.setPage(Payouts.totalPages)
            tryVerify(() => !Payouts.loading && Payouts.page === Payouts.totalPages)
        })
        Payouts.setPage(1)
        tryVerify(() => !Payouts.loading)
        shoot("payouts-min.png", 1024, 680)
        shoot("payouts-min-scrolled.png", 1024, 680, (shell, p) => {
            waitBuilt(p)
            scrollToEnd(p.scroller)
        })
        shoot("payouts-drawer.png", 800, 680, shell => findChild(shell, "drawer").open())
        shoot("payouts-820.png", 1084, 700)   // the page area is exactly 820 wide
        shoot("payouts-819.png", 1083, 700)
        // By keyboard: Tab from "Open on web" reaches the table, Page Down scrolls
        // it; a second Tab reaches the pager.
        const fromWebButton = (shell, key) => {
            findChild(shell, "webButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            keyClick(key)
        }
        shoot("payouts-keyboard.png", 1280, 820, shell => fromWebButton(shell, Qt.Key_PageDown))
        shoot("payouts-keyboard-pager.png", 1024, 680, shell => fromWebButton(shell, Qt.Key_Tab))
        TestPlatform.answer("GET", "/tenant/payouts", 200, odd())
        shoot("payouts-odd-wide.png", 1280, 820)
        TestPlatform.answer("GET", "/tenant/payouts", 200, odd())
        shoot("payouts-odd-min.png", 1024, 680)
        TestPlatform.answer("GET", "/tenant/payouts", 200, { success: true, data: { items: [], total: 0, total_pages: 1 } })
        shoot("payouts-empty.png", 1280, 820)
        // A failed reload over the rows on show.
        shoot("payouts-failed-reload.png", 1280, 820, () => {
            failNext()
            Payouts.refresh()
            tryVerify(() => !Payouts.loading && Payouts.error !== "")
        })

        // A fresh session: the first load, then a first load that fails.
        signInAs(TestPlatform.ownerEmail)
        TestPlatform.stall("GET", "/tenant/payouts")
        shootLoading("payouts-first-load.png", 1280, 820)
        signInAs(TestPlatform.ownerEmail)
        failNext()
        shoot("payouts-failed.png", 1280, 820)
        signInAs(TestPlatform.ownerEmail)
        failNext()
        shoot("payouts-failed-min.png", 1024, 680)

        // Staff: no Payouts in the navigation; a path that leads there is refused.
        signInAs(TestPlatform.staffEmail)
        shoot("payouts-staff.png", 1280, 820)
        Auth.signOut()
    }
}
