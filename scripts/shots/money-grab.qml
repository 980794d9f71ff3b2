import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the payment setup and revenue sections against the
// stand-in's demo venue, in the shell, wide and at the window's minimum
// size: the channels and terms, the channel form new and edited, the
// identity gate's banners and refusal, the removal question, failed loads,
// no channel at all, the saved terms; the revenue figures and their failure.
// Run by scripts/shots/money.sh, which chooses the output folder.
ShotCase {
    name: "MoneyShots"
    section: "/tenant/payment-methods"
    pageName: "paymentSetupPage"

    function loaded() {
        tryVerify(() => Money.methodsLoaded && !Money.methodsLoading && !Money.settingsLoading, 5000)
    }

    function showTerms(p) {
        scrollTo(findChild(p, "scroller"), findChild(p, "termsPanel"), 24)
    }

    function openForm(p, id) {
        loaded()
        p.openForm(id)
        const form = dialogOf(p, "methodForm")
        tryCompare(form, "opened", true)
        return form
    }

    function test_shots() {
        signInAs(TestPlatform.ownerEmail)

        shoot("setup-wide.png", 1280, 820, () => loaded())
        shoot("setup-min.png", 1024, 680, () => loaded())
        shoot("setup-terms.png", 1280, 820, (shell, p) => { loaded(); showTerms(p) })
        shoot("setup-terms-min.png", 1024, 680, (shell, p) => { loaded(); showTerms(p) })
        shoot("form-new.png", 1280, 820, (shell, p) => openForm(p, "new"))
        shoot("form-edit-bank-min.png", 1024, 680, (shell, p) => openForm(p, "pm_102"))
        shoot("form-rule-error.png", 1280, 820, (shell, p) => {
            const f = openForm(p, "new")
            Money.saveMethod("", { kind: "gcash", label: "Front desk", account_name: "Jun", account_number: "12 34" })
            f.bodyArea.contentY = f.bodyArea.contentHeight
        })
        shoot("remove-question.png", 1280, 820, (shell, p) => {
            loaded()
            const q = dialogOf(p, "removeConfirm")
            q.target = Money.methods[1]
            q.open()
        })
        shoot("setup-removed-hidden.png", 1280, 820, () => {
            loaded()
            Money.deleteMethod("pm_101")
            tryVerify(() => Money.notice !== "" && !Money.methodsLoading, 5000)
        })

        // The identity gate: under review, not verified, and the refusal in the form.
        signInAs(TestPlatform.ownerEmail)
        TestPlatform.setIdentityCheck("under_review")
        shoot("gate-review.png", 1280, 820, () => { loaded(); tryVerify(() => Money.blocked) })
        TestPlatform.setIdentityCheck("not_verified")
        shoot("gate-verify-min.png", 1024, 680, () => { loaded(); tryVerify(() => Money.blocked && !Money.reviewPending) })
        shoot("gate-refusal.png", 1280, 820, (shell, p) => {
            openForm(p, "pm_103")
            Money.saveMethod("pm_103", { kind: "maya", label: "Maya (new)", account_name: "Marisol Dacanay",
                                         account_number: "(0918) 204-7731", is_active: true, sort_order: 2 })
            tryVerify(() => Money.identityRequired, 5000)
        })
        TestPlatform.setIdentityCheck("verified")

        // Failed loads: no empty list, no default terms; then no channel at all.
        signInAs(TestPlatform.ownerEmail)
        TestPlatform.fail("GET", "/tenant/payment-methods", 503, "Couldn't reach Velm. Check your internet connection and try again.")
        TestPlatform.fail("GET", "/tenant/payment-settings", 503, "Couldn't reach Velm. Check your internet connection and try again.")
        Auth.signOut()
        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn)
        const failed = () => tryVerify(() => Money.methodsError !== "" && Money.settingsLoadError !== "", 5000)
        shoot("setup-failed.png", 1280, 820, failed)
        shoot("setup-failed-terms-min.png", 1024, 680, (shell, p) => { failed(); showTerms(p) })
        TestPlatform.clearScripts()
        TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [] })
        shoot("setup-no-channels.png", 1280, 820, () => loaded())
        TestPlatform.clearScripts()

        shoot("setup-saved.png", 1280, 820, (shell, p) => {
            loaded()
            showTerms(p)
            p.saveTerms()
            tryVerify(() => p.savedTick, 5000)
        })

        // Revenue.
        section = "/tenant/revenue"
        pageName = "revenuePage"
        const revenue = () => tryVerify(() => !Money.revenueLoading, 5000)
        shoot("revenue-wide.png", 1280, 820, revenue)
        shoot("revenue-min.png", 1024, 680, revenue)
        shoot("revenue-full-width.png", 1600, 900, revenue)
        TestPlatform.fail("GET", "/tenant/revenue", 500, "down")
        shoot("revenue-failed.png", 1280, 820, () => tryVerify(() => Money.revenueFailed, 5000))
        TestPlatform.clearScripts()
        Auth.signOut()
    }
}
