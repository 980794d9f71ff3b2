// Refunds: "/tenant/refunds", filtered by status ("pending", "completed",
// "no_refund" for declined and not due, "all").
#include "standin/Routing.h"

namespace brivel::standin {

namespace {

bool matchesRefundFilter(const QJsonObject &refund, const QString &filter)
{
    const QString status = refund.value("status").toString();
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return true;
    if (filter == QLatin1String("no_refund"))
        return status == QLatin1String("declined") || status == QLatin1String("not_required");
    return status == filter;
}

} // namespace

void installRefundsRoutes(Platform &platform)
{
    Routes(platform).member("GET", "/tenant/refunds", [](const Call &call) {
        const QString filter = call.query(QStringLiteral("status"));
        return pagedList(call.data().refunds, call.request.query,
                         [&](const QJsonObject &refund) { return matchesRefundFilter(refund, filter); });
    });
}

} // namespace brivel::standin
