import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support/Find.js" as Find

// The application window: its size, its title from the console header data,
// and which screen it shows for each session state.
TestCase {
    id: testCase
    name: "Window"
    when: windowShown

    Component { id: mainWindow; Main {} }

    property var win: null

    function screen() { return Find.byName(win, "screen").item }

    function init() {
        TestPlatform.reset()
        Auth.signOut()
        tryCompare(Auth, "busy", false)
        win = createTemporaryObject(mainWindow, testCase)
        verify(win)
    }

    function cleanup() {
        TestPlatform.clearScripts()
        Auth.signOut()
        tryCompare(Auth, "busy", false)
    }

    function test_desktopWindow() {
        compare(win.width, 1280)
        compare(win.height, 820)
        compare(win.minimumWidth, 1024)
        compare(win.minimumHeight, 680)
        compare(win.visibility, Window.Windowed)
        compare(win.color, Theme.bg)
        compare(win.font.family, Theme.bodyFamily)
        verify(win.visible)
    }

    function test_titleFollowsTheBusinessName() {
        compare(win.title, "Brivel")
        // Every load answers the same while the script stands: a refresh of
        // its own (the window becoming active) must not change the outcome.
        TestPlatform.answer("GET", "/tenant/site-content", 200,
                            { success: true, data: { business_name: "Casa Uno", site_url: "https://casauno.ph" } })
        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(win, "title", "Casa Uno \u00b7 Brivel", 8000)

        // A later refresh with a new name: the title follows at once.
        TestPlatform.clearScripts()
        TestPlatform.answer("GET", "/tenant/site-content", 200,
                            { success: true, data: { business_name: "Casa Dos", site_url: "" } })
        Console.refresh()
        tryCompare(win, "title", "Casa Dos \u00b7 Brivel", 5000)

        Auth.signOut()
        compare(win.title, "Brivel", "sign-out clears the name at once")
        TestPlatform.clearScripts()
    }

    function test_screenPerState() {
        // At load the session is not started: the starting screen, then the
        // sign-in screen once nothing stored is found.
        Auth.start()
        compare(screen().objectName, "startingPage")
        tryCompare(Auth, "state", Auth.SignedOut, 5000)
        compare(screen().objectName, "loginPage")

        const login = screen()
        Auth.signIn(TestPlatform.ownerEmail, "wrong-password")
        tryCompare(Auth, "busy", false, 5000)
        compare(screen(), login, "a change that keeps the choice keeps the screen")

        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        const firstShell = screen()
        verify(firstShell.objectName !== "loginPage")

        Auth.signOut()
        compare(screen().objectName, "loginPage")
        verify(screen() !== login, "the sign-in screen comes back new")

        Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 8000)
        verify(screen() !== firstShell, "every sign-in builds a new shell")
    }
}
