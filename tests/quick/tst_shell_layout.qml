import QtQuick
import QtTest
import QtQuick.Controls
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// The shell on its own, signed in against the stand-in: layout at the
// breakpoint, the drawer, section changes, server-given paths, shortcuts,
// the sidebar's bindings and the update banner.
Item {
    id: root
    width: 1280
    height: 820

    Component {
        id: shellComponent
        Shell {}
    }

    TestCase {
        name: "ShellLayout"
        when: windowShown

        function signInAs(email) {
            if (Auth.state === Auth.SignedIn && Auth.email === email)
                return
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            Auth.signIn(email, TestPlatform.password)
            tryCompare(Auth, "state", Auth.SignedIn)
        }

        function init() {
            TestPlatform.clearScripts()
            TestPlatform.clearOpened()
        }

        function cleanupTestCase() {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
            TestPlatform.setRelease("", "", "", "")
        }

        function makeShell(width, height) {
            const shell = createTemporaryObject(shellComponent, root,
                                                { width: width ?? 1280, height: height ?? 820 })
            verify(shell !== null)
            return shell
        }

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no child " + name)
            return found
        }

        function page(shell) {
            return child(shell, "pageLoader").item
        }

        function test_created_bare_is_narrow_on_the_dashboard() {
            failOnWarning(/./)
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell !== null)
            verify(!shell.wide)
            compare(shell.current, "/tenant/dashboard")
            compare(shell.currentItem.label, "Dashboard")
            verify(page(shell) !== null)
        }

        function test_breakpoint_data() {
            return [
                { tag: "840 is wide", width: 840, wide: true },
                { tag: "839 is narrow", width: 839, wide: false },
                { tag: "desktop minimum", width: 1024, wide: true },
                { tag: "tablet", width: 600, wide: false },
            ]
        }

        function test_breakpoint(data) {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell(data.width)
            compare(shell.wide, data.wide)
            compare(child(shell, "placedSidebar").visible, data.wide)
            compare(child(shell, "menuButton").visible, !data.wide)
            compare(child(shell, "webButton").text, data.wide ? "Open on web" : "")
            compare(child(shell, "drawer").interactive, !data.wide)
            // The content column takes the whole width once the sidebar is hidden.
            const header = child(shell, "header")
            tryVerify(() => header.mapToItem(shell, 0, 0).x === (data.wide ? 264 : 0))
            tryCompare(header, "width", data.wide ? data.width - 264 : data.width)
        }

        // The section's title in the header and the page's first line start
        // at one left edge, whatever the window's width and whichever kind
        // of page shows (a page column, a paged list, the bookings table).
        function test_header_and_content_share_a_left_edge_data() {
            const sections = [
                { href: "/tenant/dashboard", first: "heading" },
                { href: "/tenant/payments", first: "intro" },
                { href: "/tenant/reservations", first: "intro" },
            ]
            const rows = []
            for (const width of [1024, 1100, 1300]) {
                for (const s of sections)
                    rows.push({ tag: s.href + " at " + width, width: width, href: s.href, first: s.first })
            }
            return rows
        }

        function test_header_and_content_share_a_left_edge(data) {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell(data.width)
            shell.go(data.href)
            const title = child(shell, "headerTitle")
            tryVerify(() => page(shell) !== null && findChild(page(shell), data.first) !== null)
            const first = findChild(page(shell), data.first)
            waitForItemPolished(first)
            tryCompare(title, "visible", true)
            const edge = () => first.mapToItem(shell, 0, 0).x
            tryVerify(() => Math.abs(edge() - title.mapToItem(shell, 0, 0).x) < 0.5,
                      5000, "content at " + edge() + ", header title at " + title.mapToItem(shell, 0, 0).x)
        }

        function test_drawer_width_data() {
            return [
                { tag: "600", width: 600, drawer: 300 },
                { tag: "320", width: 320, drawer: 272 },
            ]
        }

        function test_drawer_width(data) {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell(data.width, 700)
            compare(child(shell, "drawer").width, data.drawer)
        }

        function test_drawer_navigation_closes_it() {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell(600, 700)
            const drawer = child(shell, "drawer")
            mouseClick(child(shell, "menuButton"))
            tryCompare(drawer, "opened", true)
            const sidebar = child(drawer.contentItem, "drawerSidebar")
            compare(sidebar.current, "/tenant/dashboard")
            mouseClick(child(sidebar, "nav:/tenant/staff"))
            compare(shell.current, "/tenant/staff")
            tryCompare(drawer, "position", 0)

            // Choosing the section already shown only closes the drawer.
            const before = page(shell)
            drawer.open()
            tryCompare(drawer, "opened", true)
            mouseClick(child(sidebar, "nav:/tenant/staff"))
            tryCompare(drawer, "position", 0)
            verify(page(shell) === before, "the page is not rebuilt")
        }

        function test_fallback_page_is_kept_between_sections_without_a_page() {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell()
            shell.go("/tenant/entities")
            const fallback = page(shell)
            compare(child(fallback, "title").text, "Entities")
            shell.go("/tenant/staff")
            verify(page(shell) === fallback, "the same page shows the new section")
            compare(child(fallback, "title").text, "Staff")
            compare(child(fallback, "blurb").text, "Who on your team can sign in to the console.")
            compare(child(fallback, "tileIcon").name, "users")
            compare(child(fallback, "openButton").text, "Open Staff on velmora.ph")
        }

        function test_unknown_href_shows_dashboard_but_opens_itself() {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell()
            shell.go("/tenant/entities/new")
            compare(shell.current, "/tenant/entities/new")
            compare(child(shell, "headerTitle").text, "Dashboard")
            compare(page(shell).item.label, "Dashboard")
            compare(child(child(shell, "placedSidebar"), "nav:/tenant/dashboard").active, false,
                    "no entry is selected for a path outside the table")
            mouseClick(child(shell, "webButton"))
            compare(TestPlatform.opened, [App.webUrl + "/tenant/entities/new"])
        }

        function test_open_path_data() {
            return [
                { tag: "owner-only section for staff", email: TestPlatform.staffEmail, path: "/tenant/payouts",
                  current: "/tenant/payouts", opened: [] },
                { tag: "section", email: TestPlatform.ownerEmail, path: "/tenant/requests",
                  current: "/tenant/requests", opened: [] },
                { tag: "deeper path", email: TestPlatform.ownerEmail, path: "/tenant/entities/new",
                  current: "/tenant/dashboard", opened: ["/tenant/entities/new"] },
                { tag: "trailing slash", email: TestPlatform.ownerEmail, path: "/tenant/payments/",
                  current: "/tenant/dashboard", opened: ["/tenant/payments/"] },
                { tag: "query", email: TestPlatform.ownerEmail, path: "/tenant/payments?status=submitted",
                  current: "/tenant/dashboard", opened: ["/tenant/payments?status=submitted"] },
                { tag: "not a path", email: TestPlatform.ownerEmail, path: "https://evil.example/phish",
                  current: "/tenant/dashboard", opened: [] },
                { tag: "empty", email: TestPlatform.ownerEmail, path: "",
                  current: "/tenant/dashboard", opened: [] },
            ]
        }

        function test_open_path(data) {
            signInAs(data.email)
            const shell = makeShell()
            shell.openPath(data.path)
            compare(shell.current, data.current)
            compare(TestPlatform.opened, data.opened.map(p => App.webUrl + p))
        }

        function test_shortcuts_data() {
            return [
                { tag: "owner ctrl+1", email: TestPlatform.ownerEmail, key: Qt.Key_1, current: "/tenant/dashboard" },
                { tag: "owner ctrl+4", email: TestPlatform.ownerEmail, key: Qt.Key_4, current: "/tenant/reservations" },
                { tag: "owner ctrl+7", email: TestPlatform.ownerEmail, key: Qt.Key_7, current: "/tenant/staff" },
                { tag: "owner ctrl+9", email: TestPlatform.ownerEmail, key: Qt.Key_9, current: "/tenant/payment-methods" },
                { tag: "staff ctrl+2", email: TestPlatform.staffEmail, key: Qt.Key_2, current: "/tenant/reservations" },
                { tag: "staff ctrl+5", email: TestPlatform.staffEmail, key: Qt.Key_5, current: "/tenant/refunds" },
                { tag: "staff ctrl+6 does nothing", email: TestPlatform.staffEmail, key: Qt.Key_6, current: "/tenant/staff" },
                { tag: "staff ctrl+9 does nothing", email: TestPlatform.staffEmail, key: Qt.Key_9, current: "/tenant/staff" },
            ]
        }

        function test_shortcuts(data) {
            signInAs(data.email)
            const shell = makeShell()
            // Start somewhere no shortcut of staff leads, to see "nothing" happen.
            shell.go("/tenant/staff")
            keyClick(data.key, Qt.ControlModifier)
            compare(shell.current, data.current)
        }

        function test_sidebar_counts_follow_console_data() {
            return [
                { tag: "none", requests: 0, refunds: 0 },
                { tag: "some", requests: 7, refunds: 1 },
                { tag: "many", requests: 150, refunds: 100 },
            ]
        }

        function test_sidebar_counts_follow_console(data) {
            signInAs(TestPlatform.staffEmail)
            TestPlatform.answer("GET", "/tenant/reservation-requests", 200,
                                { success: true, data: { items: [], total: data.requests, total_pages: 1 } })
            TestPlatform.answer("GET", "/tenant/refunds", 200,
                                { success: true, data: { items: [], total: data.refunds, total_pages: 1 } })
            const sidebar = child(makeShell(), "placedSidebar")
            Console.refresh()
            tryCompare(Console, "openRequests", data.requests)
            tryCompare(Console, "owedRefunds", data.refunds)
            compare(child(sidebar, "nav:/tenant/requests").count, data.requests)
            compare(child(sidebar, "nav:/tenant/refunds").count, data.refunds)
            compare(child(sidebar, "nav:/tenant/dashboard").count, 0)
        }

        function test_site_link_data() {
            return [
                { tag: "https", url: "https://casa-alon.velmora.ph", label: "casa-alon.velmora.ph", visible: true,
                  opened: ["https://casa-alon.velmora.ph"] },
                { tag: "plain http shows but opens nothing", url: "http://casa-alon.example", label: "casa-alon.example",
                  visible: true, opened: [] },
                { tag: "empty hides the link", url: "", label: "", visible: false, opened: [] },
            ]
        }

        function test_site_link(data) {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.answer("GET", "/tenant/site-content", 200,
                                { success: true, data: { business_name: "Casa Alon", site_url: data.url } })
            const sidebar = child(makeShell(), "placedSidebar")
            Console.refresh()
            tryCompare(Console, "siteUrl", data.url)
            const link = child(sidebar, "siteLink")
            compare(link.visible, data.visible)
            compare(link.active, false)
            if (data.visible) {
                compare(link.text, data.label)
                mouseClick(link)
            }
            compare(TestPlatform.opened, data.opened)
        }

        function test_long_business_name_stays_inside_the_sidebar() {
            signInAs(TestPlatform.ownerEmail)
            const name = "The Very Long Name of a Beach Resort and Spa by the Sea"
            TestPlatform.answer("GET", "/tenant/site-content", 200,
                                { success: true, data: { business_name: name, site_url: "" } })
            const sidebar = child(makeShell(), "placedSidebar")
            Console.refresh()
            tryCompare(Console, "businessName", name)
            const brand = child(sidebar, "brand")
            compare(brand.name, name)
            tryVerify(() => brand.width > 0)
            verify(brand.width <= 226, "brand block is " + brand.width + " wide")
            tryVerify(() => brand.implicitWidth > 226, 3000, "the name does not fit, so it is cut")
            verify(brand.mapToItem(sidebar, brand.width, 0).x <= 264 - 16)
            const label = brand.children[1]
            tryVerify(() => label.truncated, 1000, "the name ends in an ellipsis")
            verify(label.x + label.width <= brand.width, "and stays inside the block")
            compare(brand.children[0].width, 32, "the mark keeps its size")
        }

        function test_short_business_name_sits_beside_the_mark() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.fail("GET", "/tenant/site-content", 500, "Server error")
            const sidebar = child(makeShell(), "placedSidebar")
            const brand = child(sidebar, "brand")
            compare(brand.name, Console.businessName !== "" ? Console.businessName : "Brivel")
            tryVerify(() => brand.width > 0)
            compare(brand.width, brand.implicitWidth, "the lockup keeps its natural width")
            compare(brand.mapToItem(sidebar, 0, 0).x, 22)
        }

        function test_sign_out_button() {
            signInAs(TestPlatform.staffEmail)
            const sidebar = child(makeShell(), "placedSidebar")
            mouseClick(child(sidebar, "signOut"))
            compare(Auth.state, Auth.SignedOut)
        }

        // The owner's twelve entries do not fit at 1280 x 820 ("Payouts" is
        // below the fold): the scroll bar stays in sight to say so. Staff's
        // five fit, and no bar shows.
        function test_sidebar_scroll_bar_shows_there_is_more_data() {
            return [
                { tag: "owner", email: TestPlatform.ownerEmail, overflows: true },
                { tag: "staff", email: TestPlatform.staffEmail, overflows: false },
            ]
        }
        function test_sidebar_scroll_bar_shows_there_is_more(data) {
            signInAs(data.email)
            const sidebar = child(makeShell(1280, 820), "placedSidebar")
            const list = child(sidebar, "sectionList")
            const bar = child(sidebar, "sectionScrollBar")
            // The venue's site link takes its room below the list once it loads.
            tryVerify(() => child(sidebar, "siteLink").visible, 5000)
            waitForItemPolished(list.parent)
            tryVerify(() => list.height > 0 && list.contentHeight > 0)
            compare(list.contentHeight > list.height, data.overflows)
            if (data.overflows) {
                const payouts = child(sidebar, "nav:/tenant/payouts")
                verify(payouts.mapToItem(list, 0, 0).y + payouts.height > list.height, "Payouts is out of view")
            }
            compare(bar.policy === ScrollBar.AlwaysOn, data.overflows)
            tryVerify(() => (bar.contentItem.opacity > 0) === data.overflows, 1500, "the bar is drawn while there is more")
            verify(bar.size < 1 === data.overflows)
        }

        // By keyboard alone: Tab reaches an entry out of view and scrolls it
        // in, Return opens it; the sign-out button shows the focus ring every
        // control shows, and Return signs out.
        function test_sidebar_by_keyboard() {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell(1280, 820)
            const sidebar = child(shell, "placedSidebar")
            const list = child(sidebar, "sectionList")
            const payouts = child(sidebar, "nav:/tenant/payouts")
            tryVerify(() => child(sidebar, "siteLink").visible, 5000)
            waitForItemPolished(list.parent)
            tryVerify(() => payouts.mapToItem(list, 0, 0).y + payouts.height > list.height, 1000, "Payouts starts out of view")
            child(sidebar, "nav:/tenant/revenue").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(payouts.activeFocus)
            verify(payouts.visualFocus)
            tryVerify(() => {
                const y = payouts.mapToItem(list, 0, 0).y
                return y >= 0 && y + payouts.height <= list.height
            }, 1000, "the focused entry is scrolled into view")
            keyClick(Qt.Key_Return)
            compare(shell.current, "/tenant/payouts")

            const signOut = child(sidebar, "signOut")
            mouseMove(signOut, 10, 10)
            mousePress(signOut, 10, 10)
            verify(signOut.activeFocus)
            verify(findChild(signOut, "focusRing") === null, "a click shows no ring")
            mouseMove(signOut, -20, -20)   // let go outside: no sign-out
            mouseRelease(signOut, -20, -20)
            compare(Auth.state, Auth.SignedIn)
            payouts.forceActiveFocus(Qt.TabFocusReason)
            while (!signOut.activeFocus && !child(sidebar, "siteLink").activeFocus)
                keyClick(Qt.Key_Tab)
            if (!signOut.activeFocus)
                keyClick(Qt.Key_Tab)
            verify(signOut.activeFocus)
            const ring = child(signOut, "focusRing")
            verify(ring.visible, "the keyboard shows the ring")
            compare(ring.radius, Theme.radiusSm + 3)
            compare(ring.border.width, 2)
            compare(ring.mapToItem(signOut.background, 0, 0).x, -3)
            keyClick(Qt.Key_Enter)
            compare(Auth.state, Auth.SignedOut)
        }

        // The sign-out button's tool tip has the console's look, not the style's.
        function test_sign_out_tool_tip() {
            signInAs(TestPlatform.staffEmail)
            const signOut = child(child(makeShell(), "placedSidebar"), "signOut")
            mouseMove(signOut, signOut.width / 2, signOut.height / 2)
            let tip = null
            tryVerify(() => {
                tip = findChild(signOut, "toolTipText")
                return tip !== null && tip.visible && tip.text === "Sign out"
            }, 2000, "the tip shows on hover")
            verify(Qt.colorEqual(tip.color, Theme.panel))
            compare(tip.font.family, Theme.bodyFamily)
            compare(tip.font.pixelSize, Theme.fontXs)
            mouseMove(signOut, -40, -40)
            tryVerify(() => !tip.visible, 2000, "and goes when the pointer leaves")
        }

        function test_update_banner_data() {
            return [
                { tag: "with download", latest: "0.4.0", minimum: "", url: "https://downloads.velmora.ph/brivel-0.4.0",
                  shown: true, download: true },
                { tag: "without download", latest: "0.4.0", minimum: "", url: "",
                  shown: true, download: false },
                { tag: "required", latest: "0.5.0", minimum: "0.4.0", url: "https://downloads.velmora.ph/brivel-0.5.0",
                  shown: false, download: true },
                { tag: "nothing newer", latest: "0.3.0", minimum: "", url: "https://downloads.velmora.ph/brivel-0.3.0",
                  shown: false, download: true },
                // Only an address the console will open is offered.
                { tag: "plain-http download", latest: "0.4.0", minimum: "", url: "http://downloads.velmora.ph/brivel-0.4.0",
                  shown: true, download: false },
            ]
        }

        function test_update_banner(data) {
            signInAs(TestPlatform.ownerEmail)
            const shell = makeShell()
            const banner = child(shell, "updateBanner")
            const header = child(shell, "header")
            TestPlatform.setRelease(data.latest, data.minimum, data.url, "")
            TestPlatform.checkUpdate()
            tryCompare(Update, "latestVersion", data.latest)
            compare(banner.shown, data.shown)
            compare(banner.implicitHeight, data.shown ? 48 : 0)
            if (!data.shown)
                return
            compare(child(banner, "bannerText").text, "Brivel \u2068" + data.latest + "\u2069 is available.")
            compare(child(banner, "downloadButton").visible, data.download)
            tryVerify(() => header.mapToItem(shell, 0, 0).y === 48, 1000, "the header sits under the banner")

            mouseClick(child(banner, "dismissButton"))
            verify(!banner.visible)
            tryVerify(() => header.mapToItem(shell, 0, 0).y === 0, 1000, "the banner gives its height back")

            // A later announcement does not bring a dismissed banner back.
            TestPlatform.setRelease("0.4.1", "", data.url, "")
            TestPlatform.checkUpdate()
            tryCompare(Update, "latestVersion", "0.4.1")
            verify(!banner.visible)
        }

        function test_update_banner_narrow_text_elides() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.setRelease("0.4.0-a-rather-long-prerelease-name-for-a-small-window", "",
                                    "https://downloads.velmora.ph/brivel", "")
            TestPlatform.checkUpdate()
            tryCompare(Update, "updateAvailable", true)
            const shell = makeShell(320, 600)
            const text = child(child(shell, "updateBanner"), "bannerText")
            tryVerify(() => text.truncated)
            compare(text.lineCount, 1)
        }
    }
}
