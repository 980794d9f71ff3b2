pragma ComponentBehavior: Bound
import QtQuick
import BrivelApp
import BrivelApp.Backend

// Customers' requests to cancel, move or ask about a booking, by status tab
// and page; an open request is answered in the respond dialog.
PagedListFrame {
    id: page
    objectName: "requestsPage"

    controller: Requests
    intro: "Cancellations, date changes and questions raised from customers' own booking pages."
    tabs: [
        { id: "open", label: "Waiting on you" },
        { id: "approved", label: "Approved" },
        { id: "declined", label: "Declined" },
        { id: "all", label: "All" }
    ]
    countTab: "open"
    // The server's sentence after an answer (a refund now owed, a price
    // difference to collect) stays until dismissed: the request it was about
    // has usually left the list.
    noticeTone: "info"
    noticeIcon: "info"
    noticeDismissible: true
    emptyTitle: Requests.tab === "open" ? "Nothing waiting for you" : "No requests here yet"
    emptyBody: Requests.tab === "open"
               ? "When a customer asks to cancel, move a booking or send you a question, it appears here — and we email you as soon as one arrives."
               : "Requests you've already answered will show up under this filter."

    // Measures every card shares, taken once: the facts' label column is as
    // wide as its widest label, and the context line and the monospace
    // reference stand on one baseline.
    TextMetrics { id: bookedMetrics; font.pixelSize: Theme.fontSm; text: "Booked for" }
    TextMetrics { id: askedMetrics; font.pixelSize: Theme.fontSm; text: "Asked for" }
    TextMetrics { id: totalMetrics; font.pixelSize: Theme.fontSm; text: "Total" }
    TextMetrics { id: contactMetrics; font.pixelSize: Theme.fontSm; text: "Contact" }
    FontMetrics { id: contextMetrics; font.pixelSize: Theme.fontSm }
    FontMetrics { id: referenceMetrics; font.family: "monospace"; font.pixelSize: Theme.fontSm }
    readonly property real factLabelWidth: Math.max(bookedMetrics.width, askedMetrics.width,
                                                    totalMetrics.width, contactMetrics.width)
    readonly property real baselineGap: Math.round(contextMetrics.ascent - referenceMetrics.ascent)

    delegate: RequestCard {
        width: page.rowWidth
        wide: page.wide
        labelWidth: page.factLabelWidth
        contextPad: Math.max(0, -page.baselineGap)
        referencePad: Math.max(0, page.baselineGap)
        onAnswer: function (r) { respond.open({ item: r }) }
    }

    OnDemand {
        id: respond
        objectName: "respondDialog"
        within: page
        RespondDialog {}
    }
}
