pragma ComponentBehavior: Bound
import QtQuick
import BrivelApp
import BrivelApp.Backend

// What the venue owes customers on cancelled bookings, by filter tab and
// page, with the record of how each refund was settled or declined. Everyone
// signed in sees the page and opens the proofs; an owner closes an owed
// refund in the settle dialog.
PagedListFrame {
    id: page
    objectName: "refundsPage"

    controller: Refunds
    intro: "What you owe customers on cancelled bookings, and the record that you sent it."
    tabs: [
        { id: "pending", label: "You owe" },
        { id: "completed", label: "Sent" },
        { id: "no_refund", label: "No refund due" },
        { id: "all", label: "All" }
    ]
    countTab: "pending"
    // The success sentence stays until a tab is pressed or another replaces it.
    clearsNoticeOnTab: true
    noticeTone: "success"
    noticeIcon: "circle-check"
    emptyTitle: Refunds.tab === "pending" ? "You don't owe anyone a refund" : "Nothing here yet"
    emptyBody: Refunds.tab === "pending"
               ? "When a paid booking is cancelled, whatever your cancellation policy makes refundable shows up here. We email you as soon as one does."
               : "Refunds you have settled or declined will show up under this filter."

    delegate: RefundCard {
        width: page.rowWidth
        wide: page.wide
        onSettle: function (refund) { settleDialog.open({ item: refund }) }
    }

    OnDemand {
        id: settleDialog
        objectName: "settleDialog"
        within: page
        SettleRefundDialog {}
    }
}
