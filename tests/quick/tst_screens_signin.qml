import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support/Find.js" as Find

// The sign-in and password-change screens inside the real window, against
// the stand-in platform, driven as a user would: typing, Enter, clicks.
TestCase {
    id: testCase
    name: "SignInScreens"
    when: windowShown

    Component { id: mainWindow; Main {} }

    property var win: null

    function screen() { return Find.byName(win, "screen").item }
    function item(name) { return Find.byName(screen(), name) }
    function field(name) { return item(name).field }

    function type(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function fill(name, text) {
        const f = field(name)
        f.forceActiveFocus()
        f.selectAll()
        keyClick(Qt.Key_Delete)
        type(text)
        compare(f.text, text)
    }

    function click(name) {
        const target = item(name)
        verify(target.visible && target.enabled, name + " can be pressed")
        mouseClick(target)
    }

    function waitForScreen(objectName) {
        tryVerify(() => screen() && screen().objectName === objectName, 8000,
                  "screen " + objectName)
    }

    function openWindow() {
        win = createTemporaryObject(mainWindow, testCase)
        verify(win)
        win.requestActivate()
        tryVerify(() => win.active, 5000, "window active")
    }

    function init() {
        TestPlatform.reset()
        Auth.signOut()
        tryCompare(Auth, "state", Auth.SignedOut)
        tryCompare(Auth, "busy", false)
        openWindow()
        waitForScreen("loginPage")
    }

    function cleanup() {
        TestPlatform.clearScripts()
        Auth.signOut()
        tryCompare(Auth, "busy", false)
    }

    function signInAs(email, password) {
        fill("emailField", email)
        fill("passwordField", password)
        click("signInButton")
    }

    // ---- sign-in ----------------------------------------------------------

    function test_focusStartsInEmailAndEnterMovesOn() {
        tryVerify(() => field("emailField").activeFocus, 3000, "focus starts in the e-mail field")
        type(TestPlatform.ownerEmail)
        keyClick(Qt.Key_Return)
        verify(field("passwordField").activeFocus, "Enter moves to the password field")
        compare(TestPlatform.requestsTo("/auth/login").length, 0, "Enter in the e-mail field signs nothing in")
        type(TestPlatform.password)
        keyClick(Qt.Key_Return)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        verify(screen().objectName !== "loginPage", "the sign-in screen is replaced")
        const sent = TestPlatform.requestsTo("/auth/login")
        compare(sent.length, 1)
        compare(sent[0].json.email, TestPlatform.ownerEmail)
        compare(sent[0].json.password, TestPlatform.password)
    }

    function test_tabGoesThroughFieldsThenButton() {
        tryVerify(() => field("emailField").activeFocus, 3000)
        keyClick(Qt.Key_Tab)
        verify(field("passwordField").activeFocus, "Tab: e-mail, then password")
        keyClick(Qt.Key_Tab)
        verify(item("signInButton").activeFocus, "then the button; the reveal toggle is skipped")
        keyClick(Qt.Key_Tab)
        verify(!item("forgotLink").activeFocus, "the link takes no keyboard focus")
    }

    function test_signInTrimsTheEmailOnly() {
        // Blanks around the address go; the password is sent as typed.
        TestPlatform.answer("POST", "/auth/login", 401,
                            { success: false, error: "Invalid email or password." })
        signInAs("  " + TestPlatform.ownerEmail + " ", "   ")
        tryCompare(Auth, "busy", false)
        const sent = TestPlatform.requestsTo("/auth/login")
        compare(sent.length, 1)
        compare(sent[0].json.email, TestPlatform.ownerEmail)
        compare(sent[0].json.password, "   ")
    }

    function test_refusals_data() {
        const notAttached = {
            success: true,
            data: { access_token: "x", refresh_token: "y",
                    user: { role: "staff", tenant_id: "", full_name: "No Venue", email: "nv@x.ph" } }
        }
        return [
            { tag: "empty fields", email: "", password: "", sends: 0,
              text: "Enter your email and password." },
            { tag: "e-mail of spaces", email: "   ", password: "secret", sends: 0,
              text: "Enter your email and password." },
            { tag: "empty password", email: TestPlatform.ownerEmail, password: "", sends: 0,
              text: "Enter your email and password." },
            { tag: "wrong password", email: TestPlatform.ownerEmail, password: "not-the-one", sends: 1,
              text: "That email and password don't match a Velm account." },
            { tag: "unknown account", email: "nobody@nowhere.ph", password: "whatever1", sends: 1,
              text: "That email and password don't match a Velm account." },
            { tag: "platform admin", email: TestPlatform.adminEmail, password: TestPlatform.password, sends: 1,
              text: "Brivel is the venue console. Platform admin accounts sign in on velmora.ph." },
            { tag: "customer", email: TestPlatform.customerEmail, password: TestPlatform.password, sends: 1,
              text: "Brivel is for venue owners and their staff. To manage your bookings, sign in on velmora.ph." },
            { tag: "suspended", email: TestPlatform.suspendedEmail, password: TestPlatform.password, sends: 1,
              text: "This account has been suspended. Contact your venue's owner." },
            { tag: "not attached to a venue", email: "nv@x.ph", password: "whatever1", sends: 1,
              script: { status: 200, envelope: notAttached },
              text: "This account isn't attached to a venue yet. Ask your venue's owner to check your staff access." },
            { tag: "server failure", email: TestPlatform.ownerEmail, password: TestPlatform.password, sends: 1,
              script: { status: 503, envelope: { success: false, error: "Velm is under maintenance." } },
              text: "Velm is under maintenance." },
            { tag: "markup stays text", email: TestPlatform.ownerEmail, password: TestPlatform.password, sends: 1,
              script: { status: 500, envelope: { success: false, error: "<b>down</b>" } },
              text: "<b>down</b>" },
            { tag: "control characters dropped", email: TestPlatform.ownerEmail, password: TestPlatform.password, sends: 1,
              script: { status: 500, envelope: { success: false, error: "Velm is\u0000 down\u001b[0m." } },
              text: "Velm is down[0m." },
        ]
    }

    function test_refusals(data) {
        if (data.script)
            TestPlatform.answer("POST", "/auth/login", data.script.status, data.script.envelope)
        const page = screen()
        if (data.email !== "")
            fill("emailField", data.email)
        if (data.password !== "")
            fill("passwordField", data.password)
        click("signInButton")
        tryCompare(item("notice"), "text", data.text, 8000)
        verify(item("notice").visible)
        tryCompare(Auth, "busy", false)
        compare(Auth.state, Auth.SignedOut)
        compare(screen(), page, "the same screen stays")
        compare(field("emailField").text, data.email, "the e-mail is kept")
        compare(field("passwordField").text, data.password, "the password is kept")
        compare(TestPlatform.requestsTo("/auth/login").length, data.sends)
        compare(TestPlatform.requestsTo("/me").length, 0)
    }

    function test_noAnswer() {
        TestPlatform.drop("POST", "/auth/login")
        signInAs(TestPlatform.ownerEmail, TestPlatform.password)
        tryVerify(() => item("notice").text !== "", 8000)
        verify(item("notice").text.indexOf("Couldn't reach Velm") === 0, item("notice").text)
        compare(Auth.state, Auth.SignedOut)
    }

    function test_busyButtonAndEnterSendNothingMore() {
        TestPlatform.delay("POST", "/auth/login", 800)
        fill("emailField", TestPlatform.ownerEmail)
        fill("passwordField", TestPlatform.password)
        click("signInButton")
        tryCompare(Auth, "busy", true)
        const button = item("signInButton")
        verify(button.busy)
        verify(!button.enabled, "a busy button cannot be pressed")
        field("passwordField").forceActiveFocus()
        keyClick(Qt.Key_Return)
        mouseClick(button)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        compare(TestPlatform.requestsTo("/auth/login").length, 1)
    }

    function test_noticeKeepsItsErrorWhileEditing() {
        signInAs(TestPlatform.ownerEmail, "wrong-password")
        tryCompare(item("notice"), "text", "That email and password don't match a Velm account.", 8000)
        fill("passwordField", "still wrong")
        compare(item("notice").text, "That email and password don't match a Velm account.")
    }

    function test_forgotPasswordOpensTheWebConsole() {
        mouseClick(item("forgotLink"))
        compare(TestPlatform.opened.length, 1)
        compare(TestPlatform.opened[0], App.webUrl + "/auth/forgot-password")
        verify(!item("forgotLink").activeFocus)
    }

    // ---- password change ----------------------------------------------------

    function reachPasswordChange() {
        signInAs(TestPlatform.newStaffEmail, TestPlatform.password)
        waitForScreen("changePasswordPage")
        compare(Auth.state, Auth.MustChangePassword)
        compare(item("notice").visible, false, "a new screen starts with an empty notice")
    }

    function test_passwordChangeFocusEnterAndSuccess() {
        reachPasswordChange()
        tryVerify(() => field("currentField").activeFocus, 3000, "focus starts in the temporary password")
        type(TestPlatform.password)
        keyClick(Qt.Key_Return)
        verify(field("newField").activeFocus)
        type("my own pass 1")
        keyClick(Qt.Key_Return)
        verify(field("confirmField").activeFocus)
        compare(TestPlatform.requestsTo("/auth/change-password").length, 0)
        type("my own pass 1")
        keyClick(Qt.Key_Return)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        const sent = TestPlatform.requestsTo("/auth/change-password")
        compare(sent.length, 1)
        compare(sent[0].json.current_password, TestPlatform.password)
        compare(sent[0].json.new_password, "my own pass 1")
        verify(sent[0].authorization)
    }

    function test_passwordChangeChecks_data() {
        return [
            { tag: "differ in case only", next: "Password123", confirm: "password123", sends: 0,
              text: "The two new passwords don't match." },
            { tag: "trailing blank counts", next: "password123", confirm: "password123 ", sends: 0,
              text: "The two new passwords don't match." },
            { tag: "seven characters", next: "1234567", confirm: "1234567", sends: 0,
              text: "Your new password needs at least 8 characters." },
            { tag: "wrong temporary password", current: "not-it", next: "12345678", confirm: "12345678",
              sends: 1, text: "Your current password is incorrect." },
        ]
    }

    function test_passwordChangeChecks(data) {
        reachPasswordChange()
        fill("currentField", data.current || TestPlatform.password)
        fill("newField", data.next)
        fill("confirmField", data.confirm)
        click("saveButton")
        tryCompare(item("notice"), "text", data.text, 8000)
        tryCompare(Auth, "busy", false)
        compare(Auth.state, Auth.MustChangePassword)
        compare(screen().objectName, "changePasswordPage")
        compare(TestPlatform.requestsTo("/auth/change-password").length, data.sends)
        compare(field("newField").text, data.next, "typed texts are kept")
    }

    function test_mismatchGivesWayToAuthError() {
        reachPasswordChange()
        fill("currentField", TestPlatform.password)
        fill("newField", "abcdefgh")
        fill("confirmField", "abcdefgH")
        click("saveButton")
        compare(item("notice").text, "The two new passwords don't match.")
        // Corrected and sent: the mismatch goes at once; Auth's error is
        // empty while the change runs.
        TestPlatform.answer("POST", "/auth/change-password", 422,
                            { success: false, error: "Choose a stronger password." }, 600)
        fill("confirmField", "abcdefgh")
        click("saveButton")
        compare(item("notice").text, "")
        verify(!item("notice").visible)
        verify(!item("signOutButton").enabled, "sign-out cannot be pressed while the change runs")
        tryCompare(item("notice"), "text", "Choose a stronger password.", 8000)
        verify(item("signOutButton").enabled)
    }

    function test_signOutFromPasswordChange() {
        reachPasswordChange()
        click("signOutButton")
        waitForScreen("loginPage")
        compare(Auth.state, Auth.SignedOut)
        verify(!item("notice").visible, "a fresh sign-in screen with an empty notice")
        compare(field("emailField").text, "")
    }

    function test_sessionEndReasonShowsOnTheSignInScreen() {
        // A signed-in session whose renewal is refused ends with its reason,
        // which the fresh sign-in screen shows.
        signInAs(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        TestPlatform.reset()   // every token revoked
        Console.refresh()
        waitForScreen("loginPage")
        tryVerify(() => item("notice").visible, 5000)
        compare(item("notice").text, Auth.error)
        verify(Auth.error !== "")
        compare(field("emailField").text, "")
    }
}
