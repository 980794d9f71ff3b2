import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the payments section against the stand-in's demo venue: the
// queue wide and at the window's minimum size, the other tabs and the pager,
// an image proof inline and a PDF proof sent to the browser, a reject form
// with a reason of several lines, a failed load, the notice after an
// approval, and the confirmation dialog for a booking (sent short, proof not
// opened), for a package, ticked and busy, and after a refusal.
// Run by scripts/shots/payments.sh, which chooses the output folder.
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
        name: "PaymentsShots"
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
            return findChild(shell, "paymentsPage")
        }

        function card(shell, id) {
            return page(shell).cardFor(id)
        }

        // Scrolls the page so that the card of `id` starts near the top.
        function scrollTo(shell, id, above) {
            const p = page(shell)
            tryVerify(() => !p.building)
            const c = card(shell, id)
            verify(c !== null, "a card for " + id)
            p.scroller.contentY = Math.max(0, Math.min(c.mapToItem(p.scroller.contentItem, 0, 0).y - (above || 16),
                                                       p.scroller.contentHeight - p.scroller.height))
        }

        function shoot(file, width, height, setup) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            shell.go("/tenant/payments")
            tryVerify(() => !Payments.loading && Payments.loaded, 5000)
            tryVerify(() => page(shell) !== null && !page(shell).building, 5000)
            if (setup)
                setup(shell)
            wait(600)
            save(file)
            shell.destroy()
            wait(50)
        }

        function openConfirm(shell, id) {
            const c = card(shell, id)
            verify(c !== null, "a card for " + id)
            c.askApprove(c.item)
            const d = page(shell).confirm
            tryCompare(d, "opened", true)
            return d
        }

        function test_shots() {
            TestPlatform.reset()
            Auth.signIn(TestPlatform.staffEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)
            Payments.setTab("submitted")

            shoot("payments-wide.png", 1280, 820, null)
            shoot("payments-min.png", 1024, 680, null)
            shoot("payments-package-long-name.png", 1280, 820, shell => scrollTo(shell, "sub_2004"))
            shoot("payments-verified.png", 1280, 820, shell => { Payments.setTab("approved"); tryVerify(() => !Payments.loading) })
            shoot("payments-rejected.png", 1280, 820, shell => { Payments.setTab("rejected"); tryVerify(() => !Payments.loading) })
            shoot("payments-all-pager.png", 1280, 820, shell => {
                Payments.setTab("all")
                tryVerify(() => !Payments.loading && !page(shell).building)
                const p = page(shell)
                p.scroller.contentY = p.scroller.contentHeight - p.scroller.height
            })
            shoot("payments-purged.png", 1280, 820, shell => {
                Payments.setTab("approved")
                tryVerify(() => !Payments.loading && !page(shell).building)
                const p = page(shell)
                p.scroller.contentY = p.scroller.contentHeight - p.scroller.height
            })
            Payments.setTab("submitted")

            // The proofs: an image inline, a PDF handed to the browser.
            shoot("payments-image-proof.png", 1280, 820, shell => {
                scrollTo(shell, "sub_2005", 8)
                card(shell, "sub_2005").viewProof()
                tryVerify(() => Payments.proofs["sub_2005"] && Payments.proofs["sub_2005"].viewed)
                wait(800)
                scrollTo(shell, "sub_2005", -200)
            })
            shoot("payments-pdf-proof.png", 1280, 820, shell => {
                card(shell, "sub_2003").viewProof()
                tryVerify(() => Payments.proofs["sub_2003"] && Payments.proofs["sub_2003"].viewed)
                scrollTo(shell, "sub_2003", -120)
            })

            // Rejecting, with a reason on several lines and the slot freed.
            const reject = (shell, width) => {
                const c = card(shell, "sub_2003")
                c.openRejectForm()
                page(shell).drafts.set("sub_2003", {
                    reason: "There is no BDO transfer with this reference in our account.\nThe amount is also ₱1,000.00 short of the booking.\nPlease check with your bank and upload the full confirmation.",
                    release: true })
                Payments.refresh()   // the draft stays through a refresh
                tryVerify(() => !Payments.loading && !page(shell).building)
                scrollTo(shell, "sub_2003", -260)
            }
            shoot("payments-reject-form.png", 1280, 820, shell => reject(shell))
            shoot("payments-reject-form-min.png", 1024, 680, shell => reject(shell))

            // A failed load of a tab: no count, no empty state, the error with Try again.
            shoot("payments-failed.png", 1280, 820, shell => {
                TestPlatform.fail("GET", "/tenant/payment-submissions", 503, "The proofs of payment could not be loaded. Check your connection.", "", 1)
                Payments.setTab("rejected")
                tryVerify(() => !Payments.loading && Payments.error !== "")
            })
            Payments.setTab("submitted")

            // The confirmation dialog.
            shoot("confirm-booking-short.png", 1280, 820, shell => openConfirm(shell, "sub_2003"))
            shoot("confirm-package-min.png", 1024, 680, shell => openConfirm(shell, "sub_2004"))
            // By keyboard: Tab from the card's button into the dialog, to the tick.
            shoot("confirm-keyboard.png", 1280, 820, shell => {
                const c = card(shell, "sub_2007")
                const button = findChild(c, "approveButton")
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
                const d = page(shell).confirm
                tryCompare(d, "opened", true)
                wait(300)
                const box = findChild(findChild(d.contentItem, "tick"), "box")
                for (let i = 0; i < 12 && !box.activeFocus; ++i)
                    keyClick(Qt.Key_Tab)
                keyClick(Qt.Key_Space)
            })
            shoot("confirm-no-email.png", 1280, 820, shell => {
                const d = openConfirm(shell, "sub_2006")
                wait(300)
                d.bodyArea.contentY = d.bodyArea.contentHeight - d.bodyArea.height
            })
            // Busy while the answer is out; then the platform's refusal.
            const refusing = shell => {
                const d = openConfirm(shell, "sub_2005")
                d.bodyArea.contentY = d.bodyArea.contentHeight - d.bodyArea.height
                findChild(d.contentItem, "tick").checked = true
                findChild(d.contentItem, "area").text = "Matched to the 09:12 GCash transfer in the front-desk account."
                TestPlatform.answer("POST", "/tenant/payment-submissions/sub_2005/approve", 409,
                                    { success: false, error: "This proof has already been reviewed on the web console." }, 1500, 1)
                Payments.approve("sub_2005", "")
                tryVerify(() => d.busy)
                return d
            }
            shoot("confirm-busy.png", 1280, 820, shell => refusing(shell))
            tryVerify(() => Payments.busyId === "", 5000)
            shoot("confirm-refused.png", 1280, 820, shell => {
                const d = refusing(shell)
                tryVerify(() => !d.busy && Payments.actionError !== "", 5000)
            })
            shoot("payments-approved-notice.png", 1280, 820, shell => {
                Payments.approve("sub_2004", "Matched to the Maya transfer.")
                tryVerify(() => Payments.notice !== "" && !Payments.loading)
            })
            Auth.signOut()
        }
    }
}
