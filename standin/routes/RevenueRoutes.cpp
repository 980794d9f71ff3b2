// The revenue summary, owner only: "/tenant/revenue", four figures in pesos
// as JSON numbers. A refund the venue sends lowers it (recordRefundPaid).
#include "standin/Routing.h"

namespace brivel::standin {

void installRevenueRoutes(Platform &platform)
{
    Routes(platform).ownerOnly("GET", "/tenant/revenue", [](const Call &call) {
        const RevenueFigures &r = call.data().revenue;
        return Response::ok(QJsonObject{
            {"total_paid", r.totalPaid},
            {"collected_direct", r.collectedDirect},
            {"total_payouts", r.totalPayouts},
            {"pending_payout", r.pendingPayout},
        });
    });
}

} // namespace brivel::standin
