import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support/Find.js" as Find

// The screens that stand in for the console while it cannot be used: the
// starting screen, the unreachable screen with its retry, sign-out and
// details, and the update-required screen; each inside the real window,
// against the stand-in platform. Restoring a stored session needs the
// keychain: run inside scripts/with-test-session.sh.
TestCase {
    id: testCase
    name: "BlockingScreens"
    when: windowShown

    Component { id: mainWindow; Main {} }

    property var win: null

    function screen() { return Find.byName(win, "screen").item }
    function item(name) { return Find.byName(screen(), name) }

    function waitForScreen(objectName, timeout) {
        tryVerify(() => screen() && screen().objectName === objectName, timeout || 8000,
                  "screen " + objectName)
    }

    function requireUpdate(latest, downloadUrl, notes) {
        TestPlatform.setRelease(latest, "0.4.0", downloadUrl, notes)
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateRequired", true, 5000)
        tryCompare(Update, "latestVersion", latest, 5000)
        tryCompare(Update, "notes", notes, 5000)
        waitForScreen("updateRequiredPage")
    }

    function liftUpdate() {
        TestPlatform.setRelease("0.3.0", "0.1.0", "", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateRequired", false, 5000)
    }

    function init() {
        TestPlatform.reset()
        // The real pauses between restore attempts (1 s, then 3 s) are
        // tst_auth's to keep; here they only make the wait longer.
        TestPlatform.setRestorePauses(20, 60)
        liftUpdate()
        Auth.signOut()
        tryCompare(Auth, "busy", false)
        win = createTemporaryObject(mainWindow, testCase)
        verify(win)
        waitForScreen("loginPage")
    }

    function cleanup() {
        TestPlatform.clearScripts()
        Auth.signOut()
        tryCompare(Auth, "busy", false)
    }

    // Restores a planted session whose renewal never gets an answer (the
    // network stack may itself send a dropped request twice, so the drop
    // stays until the scripts are cleared).
    function becomeUnreachable() {
        TestPlatform.plantSession(TestPlatform.ownerEmail)
        TestPlatform.drop("POST", "/auth/refresh")
        Auth.start()
        waitForScreen("startingPage", 1000)
        waitForScreen("unreachablePage", 10000)
        TestPlatform.clearScripts()
    }

    // ---- starting ----------------------------------------------------------

    function test_startingShowsLockupAndSpinner() {
        TestPlatform.plantSession(TestPlatform.ownerEmail)
        TestPlatform.delay("POST", "/auth/refresh", 700)
        Auth.start()
        waitForScreen("startingPage", 1000)
        const spinner = item("startingSpinner")
        verify(spinner.visible)
        compare(spinner.size, 22)
        compare(spinner.color, Theme.muted)
        compare(Find.visibleTexts(screen()), "Brivel", "the lockup's name is the only text")
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        verify(screen().objectName !== "startingPage")
    }

    // ---- unreachable ---------------------------------------------------------

    function test_unreachableAfterThreeAttempts() {
        becomeUnreachable()
        compare(item("message").text, "Couldn't reach Velm. Check your internet connection and try again.")
        const link = item("detailsLink")
        verify(link.visible)
        compare(link.text, "Technical details")
        verify(!item("details").visible, "details start closed")

        mouseClick(link)
        compare(link.text, "Hide technical details")
        const details = item("details")
        verify(details.visible)
        const lines = details.text.split("\n")
        compare(lines.length, 4)
        for (let i = 0; i < 3; ++i)
            verify(lines[i].indexOf("attempt " + (i + 1) + ": POST /auth/refresh") === 0, lines[i])
        compare(lines[3], "Brivel 0.3.0 \u00b7 linux \u00b7 " + App.apiUrl)
        verify(details.readOnly && details.selectByMouse)
        verify(details.text.indexOf("Bearer") < 0, "no token in the details")

        mouseClick(link)
        compare(link.text, "Technical details")
        verify(!details.visible)
    }

    function test_unreachableWhileLoadingTheAccount() {
        TestPlatform.plantSession(TestPlatform.ownerEmail)
        TestPlatform.drop("GET", "/me")
        Auth.start()
        waitForScreen("unreachablePage")
        TestPlatform.clearScripts()
        mouseClick(item("detailsLink"))
        const lines = item("details").text.split("\n")
        compare(lines.length, 2)
        verify(lines[0].indexOf("loading your account: GET /me") === 0, lines[0])
    }

    function test_tryAgainRestoresTheKeptSession() {
        becomeUnreachable()
        mouseClick(item("retryButton"))
        // Auth.start() puts the state back to Starting at once.
        compare(screen().objectName, "startingPage")
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        compare(Auth.email, TestPlatform.ownerEmail)
    }

    function test_signOutDropsTheStoredSession() {
        becomeUnreachable()
        const detail = Auth.errorDetail
        const signOut = item("signOutButton")
        verify(signOut.enabled)
        mouseClick(signOut)
        waitForScreen("loginPage", 1000)
        verify(!item("notice").visible, "a fresh sign-in screen with an empty notice")
        compare(Auth.errorDetail, detail, "sign-out keeps the detail")
        // Nothing left in the keychain: a new start goes straight to sign-in.
        TestPlatform.clearRequests()
        Auth.start()
        tryCompare(Auth, "state", Auth.SignedOut, 5000)
        compare(TestPlatform.requestsTo("/auth/refresh").length, 0)
    }

    function test_unreachableWithoutDetail() {
        // The screen made with nothing to report: its own sentence, no link.
        becomeUnreachable()
        Auth.clearError()
        compare(item("message").text, "Check your internet connection and try again.")
    }

    // ---- update required -----------------------------------------------------

    function test_updateRequired_data() {
        return [
            { tag: "nothing sent", latest: "", url: "", notes: "",
              line: "This version (0.3.0) is no longer supported.", download: false },
            { tag: "latest and download", latest: "0.4.0", url: "https://dl.velmora.ph/brivel-0.4.0.tar.gz",
              notes: "", line: "This version (0.3.0) is no longer supported. Version \u20680.4.0\u2069 is available.",
              download: true },
            { tag: "leading v kept", latest: "v0.4.1", url: "", notes: "Faster lists.",
              line: "This version (0.3.0) is no longer supported. Version \u2068v0.4.1\u2069 is available.",
              download: false },
            // An address the console would refuse to open is not offered:
            // the screen says whom to ask instead.
            { tag: "plain-http download", latest: "0.4.0", url: "http://dl.velmora.ph/brivel-0.4.0.tar.gz",
              notes: "", line: "This version (0.3.0) is no longer supported. Version \u20680.4.0\u2069 is available.",
              download: false },
            { tag: "download without a host", latest: "0.4.0", url: "https:brivel-0.4.0.tar.gz",
              notes: "", line: "This version (0.3.0) is no longer supported. Version \u20680.4.0\u2069 is available.",
              download: false },
            // The platform's texts: no control character reaches the screen,
            // and an override in the version stays inside it.
            { tag: "outside text", latest: "\u202e0.4.0", url: "", notes: "Faster\u0000 lists.",
              shownNotes: "Faster lists.",
              line: "This version (0.3.0) is no longer supported. Version \u2068\u202e0.4.0\u2069 is available.",
              download: false },
        ]
    }

    function test_updateRequired(data) {
        requireUpdate(data.latest, data.url, data.notes)
        compare(item("versionLine").text, data.line)
        compare(item("notes").visible, data.notes !== "")
        if (data.notes !== "")
            compare(item("notes").text, data.shownNotes ?? data.notes)
        compare(item("downloadButton").visible, data.download)
        compare(item("noDownload").visible, !data.download)
        compare(item("noDownload").text,
                "Ask your Velm contact for the latest build. Until then, the web console at velmora.ph works as usual.")

        mouseClick(item("webButton"))
        compare(TestPlatform.opened[TestPlatform.opened.length - 1], App.webUrl + "/tenant/dashboard")
        if (data.download) {
            mouseClick(item("downloadButton"))
            compare(TestPlatform.opened[TestPlatform.opened.length - 1], data.url)
        }
    }

    function test_updateRequiredOverTheShellAndBack() {
        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        const shell = screen()
        requireUpdate("0.4.0", "", "")
        compare(Auth.state, Auth.SignedIn, "the session is left alone underneath")
        liftUpdate()
        tryVerify(() => screen() && screen().objectName !== "updateRequiredPage", 3000)
        verify(screen() !== shell, "a new shell is built when the requirement is lifted")
    }

    function test_stateChangesUnderTheUpdateScreen() {
        requireUpdate("0.4.0", "", "")
        const page = screen()
        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        compare(screen(), page, "the update screen stays, not rebuilt")
        Auth.signOut()
        compare(screen(), page)
        liftUpdate()
        waitForScreen("loginPage", 3000)
    }
}
