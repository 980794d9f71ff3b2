import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the signed-in shell against the stand-in's demo venue, grabbed
// offscreen through the QML test runner: owner and staff, wide and narrow
// (with the drawer open), and with the update banner.
// Run by scripts/shots/shell.sh, which chooses the output folder.
Item {
    id: root
    width: 1280
    height: 820

    // The window's own background, which shows behind the page area.
    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    Component { id: shellComponent; Shell {} }

    TestCase {
        name: "ShellShots"
        when: windowShown

        function signInAs(email) {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            Auth.signIn(email, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "" && Console.openRequests > 0, 5000)
        }

        function save(item, file) {
            let done = false
            verify(item.grabToImage(result => {
                verify(result.saveToFile(file), "saving " + file)
                done = true
            }))
            tryVerify(() => done, 5000, "grabbed " + file)
            console.log("shot: " + file)
        }

        function shoot(file, width, height, setup) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            if (setup)
                setup(shell)
            wait(400)   // icons, fonts and the drawer's slide settle
            // The window's content item holds the overlay, so the drawer shows too.
            save(root.Window.window.contentItem, file)
            shell.destroy()
            wait(50)
        }

        function test_shots() {
            TestPlatform.reset()
            TestPlatform.setRelease("", "", "", "")
            TestPlatform.checkUpdate()
            tryCompare(Update, "updateAvailable", false)

            signInAs(TestPlatform.ownerEmail)
            shoot("console.png", 1280, 820, null)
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

            signInAs(TestPlatform.staffEmail)
            shoot("shell-staff-wide.png", 1280, 820, shell => shell.go("/tenant/refunds"))
            shoot("shell-staff-narrow.png", 600, 820, null)
            shoot("shell-staff-narrow-drawer.png", 600, 820, shell => findChild(shell, "drawer").open())

            TestPlatform.setRelease("0.4.0", "", "https://downloads.velmora.ph/brivel-0.4.0", "")
            TestPlatform.checkUpdate()
            tryCompare(Update, "updateAvailable", true)
            signInAs(TestPlatform.ownerEmail)
            shoot("shell-owner-banner.png", 1280, 820, shell => shell.go("/tenant/entities"))
            shoot("shell-owner-banner-narrow.png", 600, 820, null)

            TestPlatform.setRelease("", "", "", "")
            TestPlatform.checkUpdate()
            Auth.signOut()
        }
    }
}
