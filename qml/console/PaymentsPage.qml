pragma ComponentBehavior: Bound
import QtQuick
import BrivelApp
import BrivelApp.Backend
import "../components/Scroll.js" as Scroll

// The customers' proofs of payment by review status and page, one card each.
// A proof is approved in the page's one confirmation dialog, which every
// card opens through the page (made when first opened), and rejected on its
// card. The reject forms'
// drafts are kept here by submission id, so a refresh keeps what was typed.
PagedListFrame {
    id: page
    objectName: "paymentsPage"

    controller: Payments
    intro: "Check each proof of payment against your own account, then confirm the booking."
    tabs: [
        { id: "submitted", label: "Awaiting review" },
        { id: "approved", label: "Verified" },
        { id: "rejected", label: "Rejected" },
        { id: "all", label: "All" }
    ]
    countTab: "submitted"
    clearsNoticeOnTab: true
    noticeTone: "success"
    noticeIcon: "circle-check"
    emptyTitle: Payments.tab === "submitted" ? "Nothing waiting for you" : "No records here yet"
    emptyBody: Payments.tab === "submitted"
               ? "Proofs of payment appear here as customers upload them. We also email you whenever one arrives."
               : "Reviewed proofs of payment will show up under this filter."

    readonly property alias drafts: drafts

    // The card on show for a submission, or null.
    function cardFor(id) {
        for (let i = 0; i < page.cards.count; ++i) {
            const c = page.cards.itemAt(i)
            if (c && c.itemId === id)
                return c
        }
        return null
    }

    function askApprove(it) {
        confirm.open({ item: it })
    }

    // "View it first": the proof opens through its card's viewer (inline,
    // or in the browser for a PDF), which the page brings into view. A
    // proof whose card is no longer on show (a refresh took it off this
    // page) is not fetched: nothing could show it, and a link fetched for
    // nothing would still count as the proof seen.
    function viewProof(it) {
        const c = cardFor(it ? it.id : "")
        if (!c)
            return
        c.viewProof()
        Scroll.revealItem(page.scroller, c.proofViewer, 16)
    }

    delegate: SubmissionCard {
        required property var record
        width: page.rowWidth
        item: record
        wide: page.wide
        drafts: page.drafts
        onAskApprove: function (it) { page.askApprove(it) }
    }

    FormDrafts { id: drafts }

    OnDemand {
        id: confirm
        objectName: "confirmDialog"
        within: page
        ConfirmPaymentDialog {
            onViewProof: function (it) { page.viewProof(it) }
        }
    }
}
