import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the payment setup and revenue sections against the
// stand-in's demo venue, in the shell, wide and at the window's minimum
// size: the channels and terms, the channel form new and edited, the
// identity gate's banners and refusal, the removal question, failed loads,
// no channel at all, the saved terms; the revenue figures and their failure.
// Run by scripts/shots/money.sh, which chooses the output folder.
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
        name: "MoneyShots"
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

        function setup(shell) { return findChild(shell, "paymentSetupPage") }
        function dialogOf(p, name) {
            for (let i = 0; i < p.data.length; ++i)
                if (p.data[i].objectName === name)
                    return p.data[i]
            return null
        }
        function scrollTo(p, name) {
            const scroller = findChild(p, "scroller")
            const item = findChild(p, name)
            scroller.contentY = Math.max(0, Math.min(item.mapToItem(scroller.contentItem, 0, 0).y - 24,
                                                     scroller.contentHeight - scroller.height))
        }
        function loaded() {
            tryVerify(() => Money.methodsLoaded && !Money.methodsLoading && !Money.settingsLoading, 5000)
        }

        function shoot(file, width, height, section, prepare) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            shell.go(section)
            if (prepare)
                prepare(shell)
            wait(500)
            save(file)
            shell.destroy()
            wait(50)
        }

        function openForm(shell, id) {
            const p = setup(shell)
            loaded()
            p.openForm(id)
            tryCompare(dialogOf(p, "methodForm"), "opened", true)
            return dialogOf(p, "methodForm")
        }

        // A fresh demo venue, signed in as its owner.
        function fresh() {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            TestPlatform.reset()
            Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)
        }

        function test_shots() {
            fresh()
            const setupPath = "/tenant/payment-methods"

            shoot("setup-wide.png", 1280, 820, setupPath, shell => loaded())
            shoot("setup-min.png", 1024, 680, setupPath, shell => loaded())
            shoot("setup-terms.png", 1280, 820, setupPath, shell => { loaded(); scrollTo(setup(shell), "termsPanel") })
            shoot("setup-terms-min.png", 1024, 680, setupPath, shell => { loaded(); scrollTo(setup(shell), "termsPanel") })
            shoot("form-new.png", 1280, 820, setupPath, shell => openForm(shell, "new"))
            shoot("form-edit-bank-min.png", 1024, 680, setupPath, shell => openForm(shell, "pm_102"))
            shoot("form-rule-error.png", 1280, 820, setupPath, shell => {
                const f = openForm(shell, "new")
                Money.saveMethod("", { kind: "gcash", label: "Front desk", account_name: "Jun", account_number: "12 34" })
                f.bodyArea.contentY = f.bodyArea.contentHeight
            })
            shoot("remove-question.png", 1280, 820, setupPath, shell => {
                const p = setup(shell)
                loaded()
                const q = dialogOf(p, "removeConfirm")
                q.target = Money.methods[1]
                q.open()
            })
            shoot("setup-removed-hidden.png", 1280, 820, setupPath, shell => {
                loaded()
                Money.deleteMethod("pm_101")
                tryVerify(() => Money.notice !== "" && !Money.methodsLoading, 5000)
            })

            // The identity gate: under review, not verified, and the refusal in the form.
            fresh()
            TestPlatform.setIdentityCheck("under_review")
            shoot("gate-review.png", 1280, 820, setupPath, shell => { loaded(); tryVerify(() => Money.blocked) })
            TestPlatform.setIdentityCheck("not_verified")
            shoot("gate-verify-min.png", 1024, 680, setupPath, shell => { loaded(); tryVerify(() => Money.blocked && !Money.reviewPending) })
            shoot("gate-refusal.png", 1280, 820, setupPath, shell => {
                const f = openForm(shell, "pm_103")
                Money.saveMethod("pm_103", { kind: "maya", label: "Maya (new)", account_name: "Marisol Dacanay",
                                             account_number: "(0918) 204-7731", is_active: true, sort_order: 2 })
                tryVerify(() => Money.identityRequired, 5000)
            })
            TestPlatform.setIdentityCheck("verified")

            // Failed loads: no empty list, no default terms; then no channel at all.
            fresh()
            TestPlatform.fail("GET", "/tenant/payment-methods", 503, "Couldn't reach Velm. Check your internet connection and try again.")
            TestPlatform.fail("GET", "/tenant/payment-settings", 503, "Couldn't reach Velm. Check your internet connection and try again.")
            Auth.signOut()
            Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            shoot("setup-failed.png", 1280, 820, setupPath, shell => {
                tryVerify(() => Money.methodsError !== "" && Money.settingsLoadError !== "", 5000)
            })
            shoot("setup-failed-terms-min.png", 1024, 680, setupPath, shell => {
                tryVerify(() => Money.methodsError !== "" && Money.settingsLoadError !== "", 5000)
                scrollTo(setup(shell), "termsPanel")
            })
            TestPlatform.clearScripts()
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [] })
            shoot("setup-no-channels.png", 1280, 820, setupPath, shell => loaded())
            TestPlatform.clearScripts()

            shoot("setup-saved.png", 1280, 820, setupPath, shell => {
                loaded()
                const p = setup(shell)
                scrollTo(p, "termsPanel")
                p.saveTerms()
                tryVerify(() => p.savedTick, 5000)
            })

            // Revenue.
            shoot("revenue-wide.png", 1280, 820, "/tenant/revenue", shell => tryVerify(() => !Money.revenueLoading, 5000))
            shoot("revenue-min.png", 1024, 680, "/tenant/revenue", shell => tryVerify(() => !Money.revenueLoading, 5000))
            shoot("revenue-full-width.png", 1600, 900, "/tenant/revenue", shell => tryVerify(() => !Money.revenueLoading, 5000))
            TestPlatform.fail("GET", "/tenant/revenue", 500, "down")
            shoot("revenue-failed.png", 1280, 820, "/tenant/revenue", shell => tryVerify(() => Money.revenueFailed, 5000))
            TestPlatform.clearScripts()
            Auth.signOut()
        }
    }
}
