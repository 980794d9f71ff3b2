/*
 * Serves the venue's site content and its list of refunds, both after Platform::authorize. Refunds
 * are filtered by status first and then handed to pagedList(), so the totals describe the filtered
 * list. The data is read from DemoData and not changed.
 */
#include "standin/Platform.h"

#include <QJsonArray>

namespace brivel::standin {

namespace {

// Larger page sizes are cut to this, not refused.
constexpr int kMaxPageSize = 100;

bool matchesRefundFilter(const QJsonObject &refund, const QString &filter)
{
    const QString status = refund.value("status").toString();
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return true;
    // One filter word covers two stored statuses, "declined" and "not_required". Other words must
    // equal the status exactly.
    if (filter == QLatin1String("no_refund"))
        return status == QLatin1String("declined") || status == QLatin1String("not_required");
    return status == filter;
}

// Reads a positive whole number from the query; `fallback` when absent,
// nothing when present but not a positive whole number.
std::optional<int> positiveItem(const QUrlQuery &q, const QString &key, int fallback)
{
    if (!q.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int n = q.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok);
    // Zero, negatives, text and numbers too big for int end here and become a 422 in pagedList().
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

} // namespace

Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query)
{
    const auto page = positiveItem(query, QStringLiteral("page"), 1);
    const auto pageSize = positiveItem(query, QStringLiteral("page_size"), 20);
    if (!page || !pageSize)
        return Response::fail(422, QStringLiteral("page and page_size must be positive whole numbers."),
                              QStringLiteral("validation_error"));
    const int size = qMin(*pageSize, kMaxPageSize);
    const int total = int(rows.size());
    // Rounds up, with at least one page: 41 rows at 20 give 3, and 0 rows give 1.
    const int totalPages = qMax(1, (total + size - 1) / size);
    QJsonArray items;
    // Counted in qsizetype, as page times size can exceed int. A page past the end comes back
    // empty.
    const qsizetype first = qsizetype(*page - 1) * size;
    for (qsizetype i = first; i < rows.size() && i < first + size; ++i)
        items.append(rows[i]);
    return Response::ok(QJsonObject{
        {"items", items},
        {"total", total},
        {"total_pages", totalPages},
        {"page", *page},
        {"page_size", size},
    });
}

// The handlers hold a reference to the Platform, which must outlive them.
void installTenantRoutes(Platform &p)
{
    p.route("GET", "/tenant/site-content", [&p](const Request &r) {
        Response refusal;
        if (!p.authorize(r, &refusal))
            return refusal;
        return Response::ok(p.data().siteContent);
    });

    p.route("GET", "/tenant/refunds", [&p](const Request &r) {
        Response refusal;
        if (!p.authorize(r, &refusal))
            return refusal;
        // A missing status gives an empty filter, which keeps all refunds.
        const QString filter = r.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded);
        QList<QJsonObject> rows;
        for (const auto &refund : p.data().refunds) {
            if (matchesRefundFilter(refund, filter))
                rows.append(refund);
        }
        return pagedList(rows, r.query);
    });
}

} // namespace brivel::standin
