import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// The signed-in console in the real window, against the stand-in platform:
// what each role sees after signing in, the fallback pages and their web
// links, and that signing out leaves nothing of the account behind.
TestCase {
    id: test
    name: "ShellSession"
    when: windowShown

    property var window: null

    function init() {
        if (Auth.state === Auth.SignedIn || Auth.state === Auth.MustChangePassword)
            Auth.signOut()
        TestPlatform.reset()
        TestPlatform.setRelease("", "", "", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateAvailable", false)
        const component = Qt.createComponent("qrc:/qt/qml/BrivelApp/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = createTemporaryObject(component, null, { width: 1280, height: 820 })
        verify(window !== null)
        tryVerify(() => Auth.state === Auth.SignedOut || Auth.state === Auth.Starting)
    }

    function cleanup() {
        if (Auth.state === Auth.SignedIn)
            Auth.signOut()
        TestPlatform.clearOpened()
    }

    function screen() {
        const loader = findChild(window.contentItem, "screen")
        verify(loader !== null, "the window's screen loader")
        return loader.item
    }

    function isShell(item) {
        return item !== null && item.current !== undefined && typeof item.openPath === "function"
    }

    function signIn(email) {
        Auth.signIn(email, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn)
        tryVerify(() => isShell(screen()), 5000, "the shell is shown")
        return screen()
    }

    function navHrefs(shell) {
        const sidebar = findChild(shell, "placedSidebar")
        const hrefs = []
        for (const s of Nav.visibleFor(Auth.role))
            for (const i of s.items)
                if (findChild(sidebar, "nav:" + i.href) !== null)
                    hrefs.push(i.href)
        return hrefs
    }

    function countNavItems(item) {
        let n = 0
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (String(c.objectName).startsWith("nav:"))
                n += 1
            n += countNavItems(c)
        }
        return n
    }

    function test_signed_in_shell_data() {
        return [
            { tag: "owner", email: TestPlatform.ownerEmail, role: "tenant_admin", roleLabel: "Tenant Admin",
              entries: 12, ownerOnlyVisible: true },
            { tag: "staff", email: TestPlatform.staffEmail, role: "staff", roleLabel: "Staff",
              entries: 5, ownerOnlyVisible: false },
        ]
    }

    function test_signed_in_shell(data) {
        TestPlatform.answer("GET", "/tenant/site-content", 200,
                            { success: true, data: { business_name: "Casa Alon <Resort>", site_url: "https://casa-alon.velmora.ph" } })
        TestPlatform.answer("GET", "/tenant/reservation-requests", 200,
                            { success: true, data: { items: [], total: 7, total_pages: 7 } })
        TestPlatform.answer("GET", "/tenant/refunds", 200,
                            { success: true, data: { items: [], total: 150, total_pages: 150 } })
        const shell = signIn(data.email)
        compare(Auth.role, data.role)

        // The dashboard section, on its own page, with the role's tiles.
        compare(shell.current, "/tenant/dashboard")
        compare(findChild(shell, "headerTitle").text, "Dashboard")
        const dashboard = findChild(shell, "pageLoader").item
        compare(dashboard.objectName, "dashboardPage")
        compare(findChild(dashboard, "tile_revenue").visible, data.ownerOnlyVisible)
        compare(findChild(dashboard, "addEntity").visible, data.ownerOnlyVisible)

        // The role's sidebar.
        const sidebar = findChild(shell, "placedSidebar")
        verify(sidebar.visible)
        const sectionList = findChild(sidebar, "sectionList")
        compare(countNavItems(sectionList), data.entries)
        compare(findChild(sidebar, "nav:/tenant/entities") !== null, data.ownerOnlyVisible)
        compare(findChild(sidebar, "nav:/tenant/payouts") !== null, data.ownerOnlyVisible)
        verify(findChild(sidebar, "nav:/tenant/refunds") !== null, "both roles see refunds")
        verify(findChild(sidebar, "nav:/tenant/dashboard").active)

        // The venue's name, the counts and the signed-in user.
        tryCompare(window, "title", "Casa Alon <Resort> \u00b7 Brivel")
        tryCompare(findChild(sidebar, "nav:/tenant/requests"), "count", 7)
        tryCompare(findChild(sidebar, "nav:/tenant/refunds"), "count", 150)
        compare(findChild(sidebar, "brand").name, "Casa Alon <Resort>")
        tryCompare(findChild(sidebar, "siteLink"), "visible", true)
        compare(findChild(sidebar, "siteLink").text, "casa-alon.velmora.ph")
        compare(findChild(sidebar, "userName").text, Auth.fullName)
        verify(Auth.fullName !== "")
        compare(findChild(sidebar, "userRole").text, data.roleLabel)
        compare(findChild(sidebar, "initials").text, Auth.initials)
    }

    function test_real_venue_header() {
        const shell = signIn(TestPlatform.ownerEmail)
        tryVerify(() => Console.businessName !== "")
        compare(window.title, Console.businessName + " \u00b7 Brivel")
        const sidebar = findChild(shell, "placedSidebar")
        compare(findChild(sidebar, "nav:/tenant/requests").count, Console.openRequests)
        compare(findChild(sidebar, "nav:/tenant/refunds").count, Console.owedRefunds)
    }

    function test_section_press_opens_fallback_and_web_console_data() {
        return [
            { tag: "owner entities", email: TestPlatform.ownerEmail, href: "/tenant/entities", label: "Entities",
              note: "This page isn't in the app yet. It's planned for phase 4." },
            { tag: "owner verification", email: TestPlatform.ownerEmail, href: "/tenant/verification", label: "Verification",
              note: "This one stays on the web console for now." },
        ]
    }

    function test_section_press_opens_fallback_and_web_console(data) {
        const shell = signIn(data.email)
        const sidebar = findChild(shell, "placedSidebar")
        const entry = findChild(sidebar, "nav:" + data.href)
        verify(entry !== null)
        mouseClick(entry)
        compare(shell.current, data.href)
        verify(entry.active)
        verify(!findChild(sidebar, "nav:/tenant/dashboard").active)
        compare(findChild(shell, "headerTitle").text, data.label)

        const page = findChild(shell, "pageLoader").item
        compare(findChild(page, "title").text, data.label)
        verify(findChild(page, "note").text.startsWith(data.note))
        const open = findChild(page, "openButton")
        compare(open.text, "Open " + data.label + " on velmora.ph")
        TestPlatform.clearOpened()
        mouseClick(open)
        compare(TestPlatform.opened, [App.webUrl + data.href])

        TestPlatform.clearOpened()
        mouseClick(findChild(shell, "webButton"))
        compare(TestPlatform.opened, [App.webUrl + data.href], "Open on web opens the current section")
    }

    // The bookings are native: the sidebar shows their page, whose Verify
    // action moves the shell to the payments section.
    function test_reservations_page_is_native() {
        const shell = signIn(TestPlatform.staffEmail)
        mouseClick(findChild(findChild(shell, "placedSidebar"), "nav:/tenant/reservations"))
        compare(shell.current, "/tenant/reservations")
        compare(findChild(shell, "headerTitle").text, "Reservations")
        const page = findChild(shell, "pageLoader").item
        compare(page.objectName, "reservationsPage")
        tryVerify(() => Reservations.loaded && !Reservations.loading, 5000)
        page.navigate("/tenant/payments")
        compare(shell.current, "/tenant/payments")
        verify(findChild(shell, "pageLoader").item !== page, "the page went with its section")
    }

    // A section page makes its dialogs when one is first opened: a visit that
    // opens none holds no popup, and each maker gives one dialog, the page's.
    function test_page_dialogs_made_when_first_opened_data() {
        return [
            { tag: "reservations", href: "/tenant/reservations", makers: ["releaseConfirm"] },
            { tag: "payments", href: "/tenant/payments", makers: ["confirmDialog"] },
            { tag: "requests", href: "/tenant/requests", makers: ["respondDialog"] },
            { tag: "refunds", href: "/tenant/refunds", makers: ["settleDialog"] },
            { tag: "payment setup", href: "/tenant/payment-methods", makers: ["methodForm", "removeConfirm"] },
        ]
    }

    function test_page_dialogs_made_when_first_opened(data) {
        const shell = signIn(TestPlatform.ownerEmail)
        shell.go(data.href)
        const page = findChild(shell, "pageLoader").item
        verify(page !== null)
        wait(200)
        const popups = () => {
            const out = []
            for (let i = 0; i < page.data.length; ++i)
                if (page.data[i] && page.data[i].opened !== undefined)
                    out.push(page.data[i].objectName)
            return out
        }
        compare(popups(), [], "no dialog before one is opened")
        for (const name of data.makers) {
            let maker = null
            for (let i = 0; i < page.data.length; ++i)
                if (page.data[i] && page.data[i].objectName === name)
                    maker = page.data[i]
            verify(maker !== null, name)
            verify(maker.object === null, name + " not made yet")
            const dialog = maker.get()
            verify(dialog !== null && dialog.opened === false, name + " made, closed")
            compare(dialog.objectName, name)
            verify(dialog.parent === page, "shown over its page")
            verify(maker.get() === dialog, name + " made once")
        }
        compare(shell.bookingDialog, null, "nor the shell's booking dialog")
    }

    function test_sign_out_and_in_again_starts_afresh() {
        TestPlatform.setRelease("0.4.0", "", "https://downloads.velmora.ph/brivel-0.4.0", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateAvailable", true)

        const first = signIn(TestPlatform.ownerEmail)
        tryVerify(() => Console.businessName !== "")
        const banner = findChild(first, "updateBanner")
        verify(banner.visible)
        mouseClick(findChild(banner, "dismissButton"))
        verify(!banner.visible)
        mouseClick(findChild(findChild(first, "placedSidebar"), "nav:/tenant/staff"))
        compare(first.current, "/tenant/staff")

        mouseClick(findChild(findChild(first, "placedSidebar"), "signOut"))
        compare(Auth.state, Auth.SignedOut)
        tryVerify(() => !isShell(screen()), 5000, "the sign-in screen replaces the shell")
        compare(window.title, "Brivel")
        compare(Console.businessName, "")
        compare(Console.openRequests, 0)
        compare(Dashboard.recent.length, 0)
        verify(Dashboard.revenue.totalPaid === undefined, "the owner's revenue went with the session")

        const second = signIn(TestPlatform.staffEmail)
        verify(second !== first, "a new shell")
        compare(second.current, "/tenant/dashboard")
        compare(findChild(second, "headerTitle").text, "Dashboard")
        compare(findChild(second, "pageLoader").item.objectName, "dashboardPage")
        const sidebar = findChild(second, "placedSidebar")
        compare(findChild(sidebar, "nav:/tenant/staff"), null)
        compare(countNavItems(findChild(sidebar, "sectionList")), 5)
        verify(findChild(second, "updateBanner").visible, "the banner shows again in a new shell")
        compare(findChild(sidebar, "userRole").text, "Staff")
        compare(findChild(sidebar, "userName").text, Auth.fullName)
        verify(Auth.fullName !== "")
        verify(findChild(sidebar, "nav:/tenant/dashboard").active)
        tryVerify(() => Console.businessName !== "")
    }

    function test_required_update_replaces_the_shell() {
        const shell = signIn(TestPlatform.ownerEmail)
        verify(isShell(screen()))
        TestPlatform.setRelease("0.5.0", "0.4.0", "https://downloads.velmora.ph/brivel-0.5.0", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateRequired", true)
        tryVerify(() => !isShell(screen()), 5000, "the update-required screen replaces the shell")
        TestPlatform.setRelease("", "", "", "")
        TestPlatform.checkUpdate()
        tryCompare(Update, "updateRequired", false)
        tryVerify(() => isShell(screen()), 5000)
        verify(screen() !== shell, "a new shell once the requirement is lifted")
        compare(screen().current, "/tenant/dashboard")
    }
}
