import QtQuick
import QtTest
import BrivelApp.Backend
import BrivelTest

// Pictures of the requests section against the stand-in's demo venue: the
// open tab wide and at the window's minimum size, other tabs, a failed load,
// the notice after an answer with its reply on several lines, and the respond
// dialog for a cancellation, a move and an enquiry, also while a long message
// is typed.
// Run by scripts/shots/requests.sh, which chooses the output folder.
ShotCase {
    name: "RequestsShots"
    section: "/tenant/requests"
    pageName: "requestsPage"

    function ready() {
        tryVerify(() => !Requests.loading && Requests.items.length > 0, 5000)
    }

    function firstOpen(kind) {
        for (const r of Requests.items)
            if (r.kind === kind && r.status === "open")
                return r
        return null
    }

    function openFor(p, kind) {
        const d = dialogOf(p, "respondDialog")
        d.item = firstOpen(kind)
        d.open()
    }

    // Types `lines` lines into the open dialog's message.
    function typeLines(p, lines) {
        const d = dialogOf(p, "respondDialog")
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

    function tab(id) {
        Requests.setTab(id)
        tryVerify(() => !Requests.loading)
    }

    function test_shots() {
        signInAs(TestPlatform.staffEmail)

        shoot("requests-wide.png", 1280, 820)
        shoot("requests-min.png", 1024, 680)
        shoot("requests-all.png", 1280, 820, () => tab("all"))
        shoot("requests-approved.png", 1280, 820, () => tab("approved"))
        Requests.setTab("open")
        shoot("respond-cancellation.png", 1280, 820, (shell, p) => openFor(p, "cancellation"))
        shoot("respond-reschedule-min.png", 1024, 680, (shell, p) => openFor(p, "reschedule"))
        shoot("respond-enquiry.png", 1280, 820, (shell, p) => openFor(p, "enquiry"))
        shoot("respond-typing.png", 1280, 820, (shell, p) => { openFor(p, "cancellation"); typeLines(p, 9) })
        shoot("respond-typing-min.png", 1024, 680, (shell, p) => { openFor(p, "enquiry"); typeLines(p, 7) })
        // An answer on three lines: the notice, then the reply as written.
        shoot("requests-notice.png", 1280, 820, () => {
            Requests.respond(firstOpen("enquiry").id, "answered", "Yes, parking is free on site.\nBreakfast is from seven.\nSee you on the 19th!")
            tryVerify(() => Requests.notice !== "" && !Requests.loading)
        })
        shoot("requests-reply-lines.png", 1280, 820, (shell, p) => {
            tab("all")
            waitBuilt(p)
            for (let i = 0; i < p.cards.count; ++i) {
                const c = p.cards.itemAt(i)
                if (String(c.record.response_message || "").indexOf("\n") >= 0) {
                    waitForItemPolished(c.parent)
                    p.scroller.contentY = Math.max(0, c.y - 120)
                    break
                }
            }
        })
        // A failed load of a tab: no count, no empty state, the error with Try again.
        const failedTab = id => {
            TestPlatform.fail("GET", "/tenant/reservation-requests", 503, "The requests could not be loaded. Check your connection.", "", 1)
            Requests.setTab(id)
            tryVerify(() => !Requests.loading && Requests.error !== "")
        }
        shoot("requests-failed.png", 1280, 820, () => failedTab("open"))
        shoot("requests-failed-min.png", 1024, 680, () => failedTab("declined"))
        Auth.signOut()
    }
}
