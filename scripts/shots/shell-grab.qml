import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the signed-in shell against the stand-in's demo venue, grabbed
// offscreen through the QML test runner: owner and staff, wide and narrow
// (with the drawer open), with a business name too long for the sidebar,
// and with the update banner.
// Run by scripts/shots/shell.sh, which chooses the output folder.
ShotCase {
    name: "ShellShots"
    settle: 400   // icons, fonts and the drawer's slide

    // Also waits for the header's count of open requests.
    function signInWithCounts(email) {
        signInAs(email)
        tryVerify(() => Console.openRequests > 0, 5000)
    }

    function test_shots() {
        signInWithCounts(TestPlatform.ownerEmail)
        shoot("console.png", 1280, 820)
        shoot("shell-owner-wide.png", 1280, 820, shell => shell.go("/tenant/staff"))
        shoot("shell-owner-narrow-drawer.png", 600, 820, shell => findChild(shell, "drawer").open())
        // By keyboard: an entry below the fold scrolled into view, and the
        // sign-out button's ring with its tool tip.
        shoot("shell-owner-keyboard-entry.png", 1280, 820,
              shell => findChild(shell, "nav:/tenant/payouts").forceActiveFocus(Qt.TabFocusReason))
        shoot("shell-owner-keyboard-signout.png", 1280, 820, shell => {
            findChild(findChild(shell, "placedSidebar"), "signOut").forceActiveFocus(Qt.TabFocusReason)
            wait(300)   // the tool tip's pause
        })
        // A business name too long for the sidebar ends in an ellipsis.
        const longName = "The Very Long Name of a Beach Resort and Spa by the Sea"
        TestPlatform.answer("GET", "/tenant/site-content", 200,
                            { success: true, data: { business_name: longName, site_url: "" } })
        Console.refresh()
        tryCompare(Console, "businessName", longName)
        shoot("shell-owner-long-name.png", 1280, 820)

        signInWithCounts(TestPlatform.staffEmail)
        shoot("shell-staff-wide.png", 1280, 820, shell => shell.go("/tenant/refunds"))
        shoot("shell-staff-narrow.png", 600, 820)
        shoot("shell-staff-narrow-drawer.png", 600, 820, shell => findChild(shell, "drawer").open())

        signInWithCounts(TestPlatform.ownerEmail)
        TestPlatform.setRelease("0.4.0", "", "https://downloads.velmora.ph/brivel-0.4.0", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateAvailable", true)
        shoot("shell-owner-banner.png", 1280, 820, shell => shell.go("/tenant/entities"))
        shoot("shell-owner-banner-narrow.png", 600, 820)
        Auth.signOut()
    }
}
