import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// The base of the picture documents of this folder: a document is a ShotCase
// (it is the window's content, its background the window's own, which shows
// behind the page area), run by grab.sh through the QML test runner against
// the in-process stand-in's demo venue. Each shot is a shell of the console
// at one window size, brought to one state and saved as a PNG into the
// working directory:
//
//     ShotCase {
//         name: "RequestsShots"
//         section: "/tenant/requests"
//         pageName: "requestsPage"
//         function ready(shell, page) { tryVerify(() => !Requests.loading, 5000) }
//         function test_shots() {
//             signInAs(TestPlatform.staffEmail)
//             shoot("requests-wide.png", 1280, 820)
//             shoot("requests-all.png", 1280, 820, (shell, page) => Requests.setTab("all"))
//         }
//     }
//
// What a document sets:
//   section                    the path each shot's shell goes to ("" stays on the page the shell
//                              starts on)
//   pageName                   the objectName of the page there, handed to ready() and each setup
//                              (null where the account may not see it)
//   settle                     milliseconds the last frames get before a grab (images decode,
//                              popups and the drawer end their transitions)
//   ready(shell, page)         waits until the section shows what every shot starts from
//   leave(shell)               runs after each grab, before the shell goes
// Helpers:
//   signInAs(email [, name])   a fresh demo venue (and that full name for the account), signed in
//                              as that account, its header loaded
//   shoot(file, width, height [, setup])
//                              a shell of that size at the section, ready(), then setup(shell, page),
//                              then the window saved to file
//   shootLoading(file, width, height [, setup])
//                              the same without ready(): a load still out, or one that never ends
//   save(file)                 the window's content, popups and drawer included, into file
//   dialogOf(page, name)       the page's popup of that objectName (popups hang in its data)
//   scrollTo(flickable, item, above)
//                              scrolls so that item starts `above` pixels below the top, as far as
//                              the content goes
//   scrollToEnd(flickable)     scrolls to the end of the content
TestCase {
    id: shots

    width: 1280
    height: 820
    visible: true   // a test case hides itself; this one is what the window shows
    when: windowShown

    property string section: ""
    property string pageName: ""
    property int settle: 500

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    Component { id: shellComponent; Shell {} }

    function ready(shell, page) {}
    function leave(shell) {}

    function signInAs(email, name) {
        if (Auth.state === Auth.SignedIn)
            Auth.signOut()
        TestPlatform.reset()
        if (name !== undefined)
            TestPlatform.setAccountName(email, name)
        Auth.signIn(email, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn)
        tryVerify(() => Console.businessName !== "", 5000)
    }

    function shoot(file, width, height, setup) {
        take(file, width, height, setup, true)
    }

    function shootLoading(file, width, height, setup) {
        take(file, width, height, setup, false)
    }

    function take(file, width, height, setup, waitReady) {
        const win = shots.Window.window
        win.width = width
        win.height = height
        shots.width = width
        shots.height = height
        const shell = createTemporaryObject(shellComponent, shots, { width: width, height: height })
        verify(shell !== null, "the shell")
        if (section !== "")
            shell.go(section)
        const page = pageName === "" ? null : findChild(shell, pageName)
        if (waitReady)
            ready(shell, page)
        if (setup)
            setup(shell, page)
        wait(settle)
        save(file)
        leave(shell)
        shell.destroy()
        wait(50)
    }

    function save(file) {
        let done = false
        verify(shots.Window.window.contentItem.grabToImage(result => {
            verify(result.saveToFile(file), "saving " + file)
            done = true
        }))
        tryVerify(() => done, 5000, "grabbed " + file)
        console.log("shot: " + file)
    }

    // Waits until the page's cards are all built (they come over frames).
    function waitBuilt(page) {
        tryVerify(() => !page.building, 5000, "the cards are built")
    }

    function dialogOf(page, name) {
        for (let i = 0; i < page.data.length; ++i) {
            const d = page.data[i]
            if (d.objectName === name)
                return typeof d.get === "function" && d.within !== undefined ? d.get() : d
        }
        return null
    }

    function scrollTo(flickable, item, above) {
        // Layouts may still move the item (a card just built stands at its
        // column's top until the column is polished; a part above it may
        // still grow): scroll again until two looks agree.
        let last = -1
        tryVerify(() => {
            const y = item.mapToItem(flickable.contentItem, 0, 0).y - above
            const to = Math.max(0, Math.min(y, flickable.contentHeight - flickable.height))
            flickable.contentY = to
            const settled = Math.abs(to - last) < 0.5
            last = to
            return settled
        }, 5000, "the item stays where it was scrolled to")
    }

    // Stays at the end until the list below has stopped growing: cards are
    // built over frames, and each grows its parts as they come.
    function scrollToEnd(flickable) {
        let height = -1
        for (let i = 0; i < 50 && flickable.contentHeight !== height; ++i) {
            height = flickable.contentHeight
            flickable.contentY = Math.max(0, height - flickable.height)
            wait(100)
        }
    }
}
