pragma Singleton
import QtQuick

// The console's sections, in the web console's own order, with the same labels
// and role restrictions. Every place that names a section takes it from here:
// the sidebar, the shell's header, page choice and shortcuts, and the fallback page.
//
// Optional fields (roles, native, badge) are left out of an item when they do
// not apply, never set to empty values. Hiding an item from a role is only a
// courtesy: the platform refuses owner-only calls from staff either way.
QtObject {
    readonly property var sections: [
        {
            title: "Overview",
            items: [
                { href: "/tenant/dashboard", label: "Dashboard", icon: "layout-dashboard",
                  phase: 1, native: true,
                  blurb: "Today's bookings, what needs your attention, and your go-live checklist." }
            ]
        },
        {
            title: "Management",
            items: [
                { href: "/tenant/entities", label: "Entities", icon: "building-2",
                  roles: ["tenant_admin"], phase: 4,
                  blurb: "Your listings, their photos, amenities and availability." },
                { href: "/tenant/contents", label: "Content", icon: "file-text",
                  roles: ["tenant_admin"], phase: 5,
                  blurb: "The words and pictures on your public site." },
                { href: "/tenant/reservations", label: "Reservations", icon: "calendar-check",
                  phase: 1, native: true,
                  blurb: "Every booking by workflow: needs action, today, upcoming, staying, past, cancelled. Packages are a tab here." },
                { href: "/tenant/payments", label: "Verify Payments", icon: "shield-check",
                  phase: 1, native: true,
                  blurb: "Proofs of payment waiting for you to confirm or turn down." },
                { href: "/tenant/requests", label: "Requests", icon: "messages-square",
                  phase: 1, native: true, badge: "requests",
                  blurb: "Customers asking to cancel, move or ask about a booking." },
                { href: "/tenant/staff", label: "Staff", icon: "users",
                  roles: ["tenant_admin"], phase: 4,
                  blurb: "Who on your team can sign in to the console." }
            ]
        },
        {
            title: "Finance",
            items: [
                { href: "/tenant/verification", label: "Verification", icon: "badge-check",
                  roles: ["tenant_admin"], phase: 5,
                  blurb: "Confirm who is behind your payment account. It needs a live camera capture." },
                { href: "/tenant/payment-methods", label: "Payment Setup", icon: "landmark",
                  roles: ["tenant_admin"], phase: 2, native: true,
                  blurb: "The accounts your customers pay into." },
                { href: "/tenant/refunds", label: "Refunds", icon: "hand-coins",
                  phase: 2, native: true, badge: "refunds",
                  blurb: "Refunds you owe on cancelled bookings, and the proof you sent them." },
                { href: "/tenant/revenue", label: "Revenue", icon: "trending-up",
                  roles: ["tenant_admin"], phase: 2, native: true,
                  blurb: "What you have taken, net of refunds." },
                { href: "/tenant/payouts", label: "Payouts", icon: "wallet",
                  roles: ["tenant_admin"], phase: 2, native: true,
                  blurb: "Payouts from Velm to your account." }
            ]
        }
    ]

    // The sections this role may see: new section objects holding the table's
    // own items, in table order; a section left without items is dropped.
    // Role codes compare exactly, so an unknown code (or none) sees what staff see.
    function visibleFor(role) {
        const result = []
        for (let s = 0; s < sections.length; ++s) {
            const section = sections[s]
            const kept = []
            for (let i = 0; i < section.items.length; ++i) {
                const item = section.items[i]
                if (item.roles === undefined || item.roles.indexOf(role) !== -1)
                    kept.push(item)
            }
            if (kept.length > 0)
                result.push({ title: section.title, items: kept })
        }
        return result
    }

    // The item whose href is exactly `href`, whatever the role; null when
    // no item has it.
    function lookup(href) {
        for (let s = 0; s < sections.length; ++s) {
            const items = sections[s].items
            for (let i = 0; i < items.length; ++i) {
                if (items[i].href === href)
                    return items[i]
            }
        }
        return null
    }

    // The item whose href is exactly `href`, whatever the role; the Dashboard
    // item when none is.
    function find(href) {
        return lookup(href) ?? sections[0].items[0]
    }
}
