import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// The display pieces of the shell and console: the web fallback page, the
// provenance panel and the navigation entry, each on its own.
Item {
    id: root
    width: 1000
    height: 800

    Component { id: fallbackComponent; WebFallbackPage {} }
    Component { id: provenanceComponent; Provenance { width: 400 } }
    Component { id: navItemComponent; NavItem {} }
    Component { id: sidebarComponent; Sidebar { width: 264; height: 700 } }

    TestCase {
        name: "ShellPieces"
        when: windowShown

        function init() {
            TestPlatform.clearOpened()
        }

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no child " + name)
            return found
        }

        // --- web fallback page -------------------------------------------

        function test_fallback_created_bare() {
            failOnWarning(/./)
            const page = createTemporaryObject(fallbackComponent, root)
            verify(page !== null)
            compare(child(page, "title").text, "")
            compare(child(page, "blurb").text, "")
            compare(child(page, "tileIcon").name, "")
            const button = child(page, "openButton")
            compare(button.text, "Open  on velmora.ph")
            verify(child(page, "note").text.length > 0, "some note shows without an item")
            mouseClick(button)
            compare(TestPlatform.opened.length, 0, "no path, nothing opened")
        }

        function test_fallback_sections_data() {
            return [
                { tag: "entities", href: "/tenant/entities",
                  note: "This page isn't in the app yet. It's planned for phase 4. It opens in your browser, where you may need to sign in to the web console once." },
                { tag: "content", href: "/tenant/contents",
                  note: "This one stays on the web console for now. It opens in your browser, where you may need to sign in to the web console once." },
                { tag: "staff", href: "/tenant/staff",
                  note: "This page isn't in the app yet. It's planned for phase 4. It opens in your browser, where you may need to sign in to the web console once." },
                { tag: "verification", href: "/tenant/verification",
                  note: "This one stays on the web console for now. It opens in your browser, where you may need to sign in to the web console once." },
            ]
        }

        function test_fallback_sections(data) {
            const item = Nav.find(data.href)
            const page = createTemporaryObject(fallbackComponent, root, { width: 800, height: 600, item: item })
            compare(child(page, "title").text, item.label)
            compare(child(page, "blurb").text, item.blurb)
            compare(child(page, "tileIcon").name, item.icon)
            compare(child(page, "note").text, data.note)
            const button = child(page, "openButton")
            compare(button.text, "Open " + item.label + " on velmora.ph")
            mouseClick(button)
            compare(TestPlatform.opened, [App.webUrl + data.href])
        }

        function test_fallback_card_width_data() {
            return [
                { tag: "narrow", width: 500, card: 452 },
                { tag: "just below", width: 667, card: 619 },
                { tag: "at 668", width: 668, card: 620 },
                { tag: "wide", width: 1000, card: 620 },
            ]
        }

        function test_fallback_card_width(data) {
            const page = createTemporaryObject(fallbackComponent, root,
                                               { width: data.width, height: 600, item: Nav.find("/tenant/staff") })
            const card = child(page, "card")
            compare(card.width, data.card)
            compare(card.x, Math.round((data.width - data.card) / 2))
        }

        function test_fallback_scrolls_and_stops_at_its_ends() {
            const page = createTemporaryObject(fallbackComponent, root,
                                               { width: 400, height: 200, item: Nav.find("/tenant/verification") })
            const card = child(page, "card")
            compare(page.contentHeight, card.height + 80)
            verify(page.contentHeight > page.height)
            compare(page.boundsBehavior, Flickable.StopAtBounds)
            page.flick(0, 4000)
            tryCompare(page, "moving", false)
            compare(page.contentY, 0, "no overshoot at the top")
            page.flick(0, -4000)
            tryCompare(page, "moving", false)
            compare(page.contentY, page.contentHeight - page.height, "no overshoot at the bottom")

            page.height = 2000
            compare(page.contentHeight, 2000, "a tall page does not scroll")
        }

        // --- provenance panel --------------------------------------------

        function test_provenance_created_bare() {
            failOnWarning(/./)
            const panel = createTemporaryObject(provenanceComponent, root)
            verify(panel !== null)
            compare(panel.verb, "Payment verified")
            const actor = child(panel, "actorLine")
            // Only the muted separator, no label, no stamp.
            verify(actor.text.indexOf("<b></b>") === 0)
            verify(actor.text.endsWith("> · </font>"))
            verify(!child(panel, "channelLine").visible)
            compare(child(panel, "ipText").text, "not recorded")
            compare(child(panel, "deviceText").text, "device not recorded")
        }

        function test_provenance_channel_line_data() {
            return [
                { tag: "method and reference", method: "GCash", reference: "7Q2X", text: "\u2068GCash\u2069 · ref \u20687Q2X\u2069", visible: true },
                { tag: "method only", method: "Bank transfer", reference: "", text: "\u2068Bank transfer\u2069", visible: true },
                { tag: "reference only", method: "", reference: "ABC123", text: " · ref \u2068ABC123\u2069", visible: true },
                { tag: "neither", method: "", reference: "", text: "", visible: false },
            ]
        }

        function test_provenance_channel_line(data) {
            const panel = createTemporaryObject(provenanceComponent, root, {
                p: { label: "Ana Cruz (tenant admin)", stamp: "Mar 4, 2025, 2:05:09 PM GMT+8",
                     method: data.method, reference: data.reference, ip: "203.0.113.9", device: "Mozilla/5.0" } })
            const line = child(panel, "channelLine")
            compare(line.visible, data.visible)
            if (data.visible)
                compare(line.text, data.text)
            compare(child(panel, "ipText").text, "203.0.113.9")
            compare(child(panel, "deviceText").text, "Mozilla/5.0")
        }

        function test_provenance_outside_text_is_never_markup() {
            const panel = createTemporaryObject(provenanceComponent, root, {
                p: { label: "<b>Eve</b> & co", stamp: "<i>now</i>", method: "<u>x</u>",
                     ip: "<img src=x>", device: "<script>" } })
            const actor = child(panel, "actorLine")
            compare(actor.text.indexOf("<b><b>"), -1)
            verify(actor.text.indexOf("&lt;b&gt;Eve&lt;/b&gt; &amp; co") !== -1)
            verify(actor.text.indexOf("&lt;i&gt;now&lt;/i&gt;") !== -1)
            compare(child(panel, "channelLine").textFormat, Text.PlainText)
            compare(child(panel, "ipText").textFormat, Text.PlainText)
            compare(child(panel, "deviceText").textFormat, Text.PlainText)
        }

        function test_provenance_empty_stamp() {
            const panel = createTemporaryObject(provenanceComponent, root, { p: { label: "Ana Cruz" } })
            const actor = child(panel, "actorLine")
            verify(actor.text.startsWith("<b>\u2068Ana Cruz\u2069</b>"))
            verify(actor.text.endsWith("> · </font>"))
        }

        function test_provenance_long_device_wraps_and_grows() {
            const panel = createTemporaryObject(provenanceComponent, root, {
                p: { label: "Ana", stamp: "now", device: "" } })
            const shortHeight = panel.implicitHeight
            panel.p = { label: "Ana", stamp: "now", device: "x".repeat(400) }
            const device = child(panel, "deviceText")
            verify(device.lineCount > 3, "the unbroken string wraps")
            verify(device.width <= panel.width - 28)
            compare(device.text.length, 400, "nothing is cut")
            tryVerify(() => panel.implicitHeight > shortHeight + 30, 1000, "the panel grows with its content")
        }

        // --- navigation entry and sidebar ----------------------------------

        function test_nav_item_defaults() {
            failOnWarning(/./)
            const item = createTemporaryObject(navItemComponent, root, { width: 240 })
            verify(item !== null)
            compare(item.implicitHeight, 44)
            compare(item.text, "")
            compare(item.active, false)
            compare(item.count, 0)
        }

        function test_nav_item_geometry() {
            const item = createTemporaryObject(navItemComponent, root,
                                               { width: 240, text: "Requests", iconName: "messages-square", count: 3 })
            tryVerify(() => item.contentItem.width === 240)
            const row = item.contentItem
            // Children: icon, label, badge; 2 px before the icon and 4 after
            // the badge, 12 between them.
            tryCompare(row.children[0], "x", 14)
            compare(row.children[1].x, 44)
            const badge = row.children[2]
            verify(badge.visible)
            compare(badge.x + badge.width, 240 - 16)
            compare(row.children[1].width, badge.x - 12 - 44)
            item.count = 0
            verify(!badge.visible)
            tryCompare(row.children[1], "width", 240 - 44 - 16)
        }

        function test_sidebar_defaults_and_selection_data() {
            return [
                { tag: "default selects nothing", current: "", active: [] },
                { tag: "plural content path", current: "/tenant/contents", active: ["/tenant/contents"] },
                { tag: "deeper path selects nothing", current: "/tenant/entities/new", active: [] },
            ]
        }

        function test_sidebar_defaults_and_selection(data) {
            if (Auth.state !== Auth.SignedIn) {
                Auth.signIn(TestPlatform.ownerEmail, TestPlatform.password)
                tryCompare(Auth, "state", Auth.SignedIn)
            }
            const sidebar = createTemporaryObject(sidebarComponent, root, { current: data.current })
            const active = []
            for (const s of Nav.sections)
                for (const i of s.items)
                    if (child(sidebar, "nav:" + i.href).active)
                        active.push(i.href)
            compare(active, data.active)
        }

        function test_sidebar_reports_the_active_entry_again() {
            const sidebar = createTemporaryObject(sidebarComponent, root, { current: "/tenant/dashboard" })
            const spy = createTemporaryObject(spyComponent, root, { target: sidebar, signalName: "navigate" })
            mouseClick(child(sidebar, "nav:/tenant/dashboard"))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "/tenant/dashboard")
        }

        Component { id: spyComponent; SignalSpy {} }

        function cleanupTestCase() {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
        }
    }
}
