/*
 * Registers the API areas on the Platform and supplies what their handlers share. The Routes forms
 * all end in add(), which wraps a handler so that the caller is checked first and the handler runs
 * only with a finished Call. List handlers pass their rows to pagedList(), which validates the
 * paging query, filters, then cuts out one page. findById() and notFound() cover single records.
 */
#include "standin/Routing.h"

#include <QJsonArray>

namespace brivel::standin {

namespace {

// A larger page_size is lowered to this rather than refused, and the answer reports the lowered
// value.
constexpr int kMaxPageSize = 100;

// Reads a positive whole number from the query; `fallback` when absent,
// nothing when present but not a positive whole number.
std::optional<int> positiveItem(const QUrlQuery &q, const QString &key, int fallback)
{
    if (!q.hasQueryItem(key))
        return fallback;
    bool ok = false;
    // toInt() also fails on an empty value, on "2.5" and on numbers beyond the range of int, so
    // "page=3000000000" is rejected and does not wrap round.
    const int n = q.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

} // namespace

// A new area needs its call here, or this function leaves its routes unregistered.
void installRoutes(Platform &platform)
{
    installSessionRoutes(platform);
    installSiteRoutes(platform);
    installReservationsRoutes(platform);
    installRequestsRoutes(platform);
    installRefundsRoutes(platform);
    installPaymentsRoutes(platform);
    installPaymentMethodsRoutes(platform);
    installPaymentSettingsRoutes(platform);
    installVerificationRoutes(platform);
    installRevenueRoutes(platform);
    installPayoutsRoutes(platform);
    installEntitiesRoutes(platform);
    installSetupRoutes(platform);
}

Routes &Routes::publicRoute(const QByteArray &method, const QString &pattern, CallHandler handler)
{
    return add(Who::Anyone, method, pattern, std::move(handler));
}

Routes &Routes::anyAccount(const QByteArray &method, const QString &pattern, CallHandler handler)
{
    return add(Who::AnyAccount, method, pattern, std::move(handler));
}

Routes &Routes::member(const QByteArray &method, const QString &pattern, CallHandler handler)
{
    return add(Who::Member, method, pattern, std::move(handler));
}

Routes &Routes::ownerOnly(const QByteArray &method, const QString &pattern, CallHandler handler)
{
    return add(Who::Owner, method, pattern, std::move(handler));
}

// Returns the Routes object, so that registrations can be chained.
Routes &Routes::add(Who who, const QByteArray &method, const QString &pattern, CallHandler handler)
{
    // The wrapper captures the Platform and not `this`, so a Routes object may be a local that is
    // gone before the first request.
    Platform *p = &m_platform;
    m_platform.route(method, pattern, [p, who, handler = std::move(handler)](const Request &r) {
        if (who == Who::Anyone) {
            const Account nobody;
            // Call holds references to the request and to a local account, so a handler must not
            // keep it after returning.
            return handler(Call{*p, r, nobody});
        }
        Response refusal;
        // The owner and member forms share authorize(), told apart by its last argument.
        const std::optional<Account> caller = who == Who::AnyAccount ? p->authorizeAnyAccount(r, &refusal)
                                                                      : p->authorize(r, &refusal, who == Who::Owner);
        if (!caller)
            return refusal;
        return handler(Call{*p, r, *caller});
    });
    return *this;
}

Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query)
{
    return pagedList(rows, query, {});
}

Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query,
                   const std::function<bool(const QJsonObject &row)> &keep)
{
    const auto page = positiveItem(query, QStringLiteral("page"), 1);
    const auto pageSize = positiveItem(query, QStringLiteral("page_size"), 20);
    if (!page || !pageSize)
        return Response::fail(422, QStringLiteral("page and page_size must be positive whole numbers."),
                              QStringLiteral("validation_error"));
    QList<QJsonObject> kept;
    for (const QJsonObject &row : rows) {
        // An empty `keep` accepts every row; that is how the two-argument form lists them all.
        if (!keep || keep(row))
            kept.append(row);
    }
    const int size = qMin(*pageSize, kMaxPageSize);
    const int total = int(kept.size());
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3 pages. An empty list still reports
    // one page.
    const int totalPages = qMax(1, (total + size - 1) / size);
    QJsonArray items;
    // Widened before multiplying, so that a huge page number does not overflow int. Page 3 at size
    // 20 starts at index 40; a start past the end gives an empty list, not an error.
    const qsizetype first = qsizetype(*page - 1) * size;
    for (qsizetype i = first; i < kept.size() && i < first + size; ++i)
        items.append(kept[i]);
    return Response::ok(QJsonObject{
        {"items", items},
        {"total", total},
        {"total_pages", totalPages},
        {"page", *page},
        {"page_size", size},
    });
}

// Points into the caller's list, so the record can be edited in place; the pointer must not be
// used after the list grows or shrinks.
QJsonObject *findById(QList<QJsonObject> &rows, const QString &id)
{
    // Without this, a row lacking an "id" would match, since its missing value also reads as an
    // empty string.
    if (id.isEmpty())
        return nullptr;
    for (QJsonObject &row : rows) {
        if (row.value(QLatin1String("id")).toString() == id)
            return &row;
    }
    return nullptr;
}

const QJsonObject *findById(const QList<QJsonObject> &rows, const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    for (const QJsonObject &row : rows) {
        if (row.value(QLatin1String("id")).toString() == id)
            return &row;
    }
    return nullptr;
}

Response notFound(const QString &what)
{
    return Response::fail(404, QStringLiteral("%1 not found.").arg(what), QStringLiteral("not_found"));
}

} // namespace brivel::standin
