import QtQuick
import QtQuick.Window
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// Pictures of the requests section against the stand-in's demo venue: the
// open tab wide and at the window's minimum size, another tab, and the
// respond dialog for a cancellation, a move and an enquiry.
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
            Auth.signOut()
        }
    }
}
