import QtQuick
import QtTest
import BrivelApp

// The navigation table: what each role sees, and how an href is resolved.
TestCase {
    name: "Nav"

    function hrefsOf(sections) {
        const out = []
        for (const s of sections)
            for (const i of s.items)
                out.push(i.href)
        return out
    }

    function titlesOf(sections) {
        return sections.map(s => s.title)
    }

    function test_table_shape() {
        compare(titlesOf(Nav.sections), ["Overview", "Management", "Finance"])
        const all = hrefsOf(Nav.sections)
        compare(all.length, 12)
        compare(new Set(all).size, 12, "hrefs are unique")
        for (const h of all)
            verify(h.startsWith("/tenant/"), h)
        // Optional fields are absent rather than empty.
        const dashboard = Nav.find("/tenant/dashboard")
        verify(!("roles" in dashboard))
        verify(!("badge" in dashboard))
        const entities = Nav.find("/tenant/entities")
        verify(!("native" in entities))
    }

    Component {
        id: shellComponent
        Shell {}
    }

    // The native flags name exactly the sections of the shell's page table.
    function test_native_flags_follow_the_page_table() {
        const natives = []
        for (const s of Nav.sections)
            for (const i of s.items)
                if (i.native === true) natives.push(i.href)
        const shell = createTemporaryObject(shellComponent, this, { width: 1280, height: 820 })
        verify(shell !== null)
        const pages = shell.nativePages.map(p => p.href)
        compare(new Set(pages).size, pages.length, "one row per section")
        compare(natives.slice().sort(), pages.slice().sort())
        verify(natives.length > 0)
    }

    function test_visibleFor_data() {
        const staff = ["/tenant/dashboard", "/tenant/reservations", "/tenant/payments",
                       "/tenant/requests", "/tenant/refunds"]
        const owner = ["/tenant/dashboard", "/tenant/entities", "/tenant/contents",
                       "/tenant/reservations", "/tenant/payments", "/tenant/requests",
                       "/tenant/staff", "/tenant/verification", "/tenant/payment-methods",
                       "/tenant/refunds", "/tenant/revenue", "/tenant/payouts"]
        return [
            { tag: "owner", role: "tenant_admin", hrefs: owner },
            { tag: "staff", role: "staff", hrefs: staff },
            { tag: "empty role", role: "", hrefs: staff },
            { tag: "owner code in capitals", role: "TENANT_ADMIN", hrefs: staff },
            { tag: "padded owner code", role: " tenant_admin", hrefs: staff },
            { tag: "unknown role", role: "super_admin", hrefs: staff },
        ]
    }

    function test_visibleFor(data) {
        const result = Nav.visibleFor(data.role)
        compare(hrefsOf(result), data.hrefs)
        // Both roles keep all three headings; none is ever empty.
        compare(titlesOf(result), ["Overview", "Management", "Finance"])
        for (const s of result) {
            verify(s.items.length > 0, s.title)
            compare(Object.keys(s).sort(), ["items", "title"])
        }
    }

    function test_visibleFor_shares_items_and_copies_sections() {
        const result = Nav.visibleFor("staff")
        // Items are the table's own; sections are new objects.
        verify(result[1].items[2] === Nav.find("/tenant/requests"))
        verify(result[1] !== Nav.sections[1])
        result[1].items.pop()
        compare(Nav.sections[1].items.length, 6, "the table is untouched by a caller")
        compare(Nav.visibleFor("staff")[1].items.length, 3)
    }

    function test_find_data() {
        return [
            { tag: "requests", href: "/tenant/requests", label: "Requests" },
            { tag: "owner-only item for anyone", href: "/tenant/payouts", label: "Payouts" },
            { tag: "plural content path", href: "/tenant/contents", label: "Content" },
            { tag: "singular content path", href: "/tenant/content", label: "Dashboard" },
            { tag: "deeper path", href: "/tenant/entities/new", label: "Dashboard" },
            { tag: "trailing slash", href: "/tenant/payments/", label: "Dashboard" },
            { tag: "query", href: "/tenant/payments?status=submitted", label: "Dashboard" },
            { tag: "empty", href: "", label: "Dashboard" },
            { tag: "letter case", href: "/Tenant/Requests", label: "Dashboard" },
            { tag: "undefined", href: undefined, label: "Dashboard" },
        ]
    }

    function test_find(data) {
        const item = Nav.find(data.href)
        verify(item !== undefined && item !== null)
        compare(item.label, data.label)
    }

    function test_find_requests_carries_badge() {
        compare(Nav.find("/tenant/requests").badge, "requests")
        compare(Nav.find("/tenant/refunds").badge, "refunds")
    }

    // The fallback page shows these verbatim.
    function test_sections_without_a_page_data() {
        return [
            { tag: "entities", href: "/tenant/entities", label: "Entities", icon: "building-2", phase: 4,
              blurb: "Your listings, their photos, amenities and availability." },
            { tag: "content", href: "/tenant/contents", label: "Content", icon: "file-text", phase: 5,
              blurb: "The words and pictures on your public site." },
            { tag: "staff", href: "/tenant/staff", label: "Staff", icon: "users", phase: 4,
              blurb: "Who on your team can sign in to the console." },
            { tag: "verification", href: "/tenant/verification", label: "Verification", icon: "badge-check", phase: 5,
              blurb: "Confirm who is behind your payment account. It needs a live camera capture." },
        ]
    }

    function test_sections_without_a_page(data) {
        const item = Nav.find(data.href)
        compare(item.href, data.href)
        compare(item.label, data.label)
        compare(item.icon, data.icon)
        compare(item.phase, data.phase)
        compare(item.blurb, data.blurb)
        compare(item.roles, ["tenant_admin"])
    }
}
