import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the requests section against the stand-in's demo venue: the
// open tab wide and at the window's minimum size, other tabs, a failed load,
// the notice after an answer with its reply on several lines, and the respond
// dialog for a cancellation, a move and an enquiry, also while a long message
// is typed.
// Run by scripts/shots/requests.sh, which chooses the output folder.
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
        name: "RequestsShots"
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
            return findChild(shell, "requestsPage")
        }

        function dialogOf(p) {
            for (let i = 0; i < p.data.length; ++i)
                if (p.data[i].objectName === "respondDialog")
                    return p.data[i]
            return null
        }

        function firstOpen(kind) {
            for (const r of Requests.items)
                if (r.kind === kind && r.status === "open")
                    return r
            return null
        }

        function shoot(file, width, height, setup) {
            const win = root.Window.window
            win.width = width
            win.height = height
            root.width = width
            root.height = height
            const shell = createTemporaryObject(shellComponent, root, { width: width, height: height })
            verify(shell !== null)
            shell.go("/tenant/requests")
            tryVerify(() => !Requests.loading && Requests.items.length > 0, 5000)
            if (setup)
                setup(shell)
            wait(500)
            save(file)
            shell.destroy()
            wait(50)
        }

        function openFor(shell, kind) {
            const p = page(shell)
            verify(p !== null, "the requests page")
            const d = dialogOf(p)
            d.item = firstOpen(kind)
            d.open()
        }

        // Types `lines` lines into the open dialog's message.
        function typeLines(shell, lines) {
            const d = dialogOf(page(shell))
            tryCompare(d, "opened", true)
            wait(200)
            const area = findChild(d.contentItem, "area")
            mouseClick(area)
            for (let i = 0; i < lines; ++i) {
                for (const ch of "Line " + (i + 1))
                    keyClick(ch)
                if (i < lines - 1)
                    keyClick(Qt.Key_Return)
            }
        }

        function test_shots() {
            TestPlatform.reset()
            Auth.signIn(TestPlatform.staffEmail, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
            tryVerify(() => Console.businessName !== "", 5000)

            shoot("requests-wide.png", 1280, 820, null)
            shoot("requests-min.png", 1024, 680, null)
            shoot("requests-all.png", 1280, 820, shell => { Requests.setTab("all"); tryVerify(() => !Requests.loading) })
            shoot("requests-approved.png", 1280, 820, shell => { Requests.setTab("approved"); tryVerify(() => !Requests.loading) })
            Requests.setTab("open")
            shoot("respond-cancellation.png", 1280, 820, shell => openFor(shell, "cancellation"))
            shoot("respond-reschedule-min.png", 1024, 680, shell => openFor(shell, "reschedule"))
            shoot("respond-enquiry.png", 1280, 820, shell => openFor(shell, "enquiry"))
            shoot("respond-typing.png", 1280, 820, shell => { openFor(shell, "cancellation"); typeLines(shell, 9) })
            shoot("respond-typing-min.png", 1024, 680, shell => { openFor(shell, "enquiry"); typeLines(shell, 7) })
            // An answer on three lines: the notice, then the reply as written.
            shoot("requests-notice.png", 1280, 820, shell => {
                Requests.respond(firstOpen("enquiry").id, "answered", "Yes, parking is free on site.\nBreakfast is from seven.\nSee you on the 19th!")
                tryVerify(() => Requests.notice !== "" && !Requests.loading)
            })
            shoot("requests-reply-lines.png", 1280, 820, shell => {
                Requests.setTab("all")
                tryVerify(() => !Requests.loading)
                const p = page(shell)
                for (let i = 0; i < p.cards.count; ++i) {
                    const c = p.cards.itemAt(i)
                    if (String(c.record.response_message || "").indexOf("\n") >= 0) {
                        p.scroller.contentY = Math.max(0, c.y - 120)
                        break
                    }
                }
            })
            // A failed load of a tab: no count, no empty state, the error with Try again.
            shoot("requests-failed.png", 1280, 820, shell => {
                TestPlatform.fail("GET", "/tenant/reservation-requests", 503, "The requests could not be loaded. Check your connection.", "", 1)
                Requests.setTab("open")
                tryVerify(() => !Requests.loading && Requests.error !== "")
            })
            shoot("requests-failed-min.png", 1024, 680, shell => {
                TestPlatform.fail("GET", "/tenant/reservation-requests", 503, "The requests could not be loaded. Check your connection.", "", 1)
                Requests.setTab("declined")
                tryVerify(() => !Requests.loading && Requests.error !== "")
            })
            Auth.signOut()
        }
    }
}
