/*
 * Shows the venue's bookings by workflow view, grouped by customer, and runs the row actions on
 * them. refresh() asks for the counts and the page separately; present() then decorates the page's
 * rows and groups them. The first summary that succeeds may move the view to "today", and
 * m_viewSettled, shared by setView(), applySummary() and reset(), keeps that to one chance per
 * session. The three row actions all pass through mutate(), which reloads counts and page after
 * success and failure alike.
 */
#include "controllers/ReservationsController.h"

#include <QJsonObject>
#include <QUrlQuery>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/DisplayProvenance.h"
#include "rules/Peso.h"
#include "rules/Record.h"
#include "rules/ReservationGrouping.h"
#include "rules/ReservationRules.h"

namespace brivel {

namespace {

// The workflow views, in the order the page shows them. A view id is at once
// the "view" of a list request, the key of its count in the summary and the
// value of `view`.
const QStringList kViews = {
    QStringLiteral("needs_action"), QStringLiteral("today"), QStringLiteral("upcoming"),
    QStringLiteral("staying"),      QStringLiteral("past"),  QStringLiteral("cancelled"),
    QStringLiteral("all"),
};

// Must stay below kViews, because constants of one file are initialised in the order they are
// written. Putting another id first in kViews would change both the starting view and the count
// that applySummary() tests.
const QString kDefaultView = kViews.first();
const QString kToday = QStringLiteral("today");

const QString kSuccess = QStringLiteral("success");
const QString kWarning = QStringLiteral("warning");

} // namespace

ReservationsController::ReservationsController(ApiClient *api, QObject *parent)
    : ListController(api, kDefaultView, parent)
{
}

ReservationsController::~ReservationsController() = default;

const QStringList &ReservationsController::views()
{
    return kViews;
}

void ReservationsController::setView(const QString &view)
{
    if (!kViews.contains(view))
        return;
    // Set even when the chosen view is the current one: a user who picks "needs_action" while the
    // first summary is on its way is not moved to "today" when it lands.
    m_viewSettled = true;
    select(view);
}

void ReservationsController::refresh()
{
    // Only the request comes first; its reply is not awaited. The page is therefore asked for
    // under the view of this moment, and a first summary may still change that view afterwards.
    loadSummary();
    loadPage();
}

void ReservationsController::checkIn(const QString &id)
{
    mutate(id, kCheckInPath, QJsonObject(), QStringLiteral("Checked in."));
}

void ReservationsController::release(const QString &id)
{
    mutate(id, kReleasePath, QJsonObject{{QStringLiteral("note"), QString()}},
           QStringLiteral("Slot released. The customer has been told their payment wasn't received."));
}

void ReservationsController::complete(const QString &id)
{
    mutate(id, kCompletePath, QJsonObject(), QStringLiteral("Marked completed."));
}

void ReservationsController::reset()
{
    // Left set, this would keep the next session on "needs_action" even when its first summary
    // counts nothing there.
    m_viewSettled = false;
    ListController::reset();
    if (!m_summary.isEmpty()) {
        m_summary.clear();
        emit summaryChanged();
    }
}

QVariantMap ReservationsController::decorate(const QVariantMap &row, const QDateTime &now)
{
    QVariantMap out = row;
    const QVariantMap pay = reservation_rules::paymentCell(row, now);
    const QVariantMap status = reservation_rules::statusBadge(record::text(row, QStringLiteral("status")));
    const QString contact = record::text(row, QStringLiteral("contact_name"));
    const QString id = record::text(row, QStringLiteral("id"));
    const std::optional<double> amount = record::amount(row, QStringLiteral("total_amount"));
    const QString currency = record::text(row, QStringLiteral("currency"));

    out.insert(QStringLiteral("_action"), reservation_rules::actionFor(row, now));
    out.insert(QStringLiteral("_payLabel"), pay.value(QStringLiteral("label")));
    out.insert(QStringLiteral("_payTone"), pay.value(QStringLiteral("tone")));
    out.insert(QStringLiteral("_statusLabel"), status.value(QStringLiteral("label")));
    out.insert(QStringLiteral("_statusTone"), status.value(QStringLiteral("tone")));
    out.insert(QStringLiteral("_when"), booking_time::slotLabel(record::text(row, QStringLiteral("slot_date")),
                                                                record::text(row, QStringLiteral("start_time"))));
    // A booking taken in another currency is never shown as pesos.
    const bool pesos = currency.isEmpty() || currency == QLatin1String("PHP");
    // The missing amount is tested first because both other branches read the optional's value,
    // which must exist by then. A record without a currency counts as pesos.
    out.insert(QStringLiteral("_amount"), !amount ? display::noFigure()
                                          : pesos ? formatPeso(*amount)
                                                  : display::money(*amount, currency));
    // An id that begins "3f9a1c2e-77b0" shows as "3F9A1C2E"; one shorter than eight characters is
    // used whole.
    out.insert(QStringLiteral("_ref"), id.left(8).toUpper());
    out.insert(QStringLiteral("_who"), contact.isEmpty() ? record::text(row, QStringLiteral("guest_name")) : contact);

    const QVariantMap review = record::map(row, "payment_review");
    if (!review.isEmpty()) {
        const QVariantMap who = display::provenance(review);
        out.insert(QStringLiteral("_review"), who);
        out.insert(QStringLiteral("_reviewLine"), QStringLiteral("Verified by ") + who.value(QStringLiteral("label")).toString());
    } else {
        // The keys are taken out, not merely left unset: the map began as the server's record, and
        // a key of the same name would otherwise pass for a review.
        out.remove(QStringLiteral("_review"));
        out.remove(QStringLiteral("_reviewLine"));
    }
    return out;
}

void ReservationsController::loadSummary()
{
    ApiReply *reply = api()->get(QString::fromLatin1(kSummaryPath));
    // The reply is tied to the session current at the time of asking, so counts requested before a
    // reset() do not reach applySummary() after it.
    connect(reply, &ApiReply::finished, this,
            session().whileCurrent(session().current(), [this](const ApiResult &result) { applySummary(result); }));
}

void ReservationsController::applySummary(const ApiResult &result)
{
    if (!result.ok)
        return;   // the counts on show stay; the move waits for a summary that arrives
    m_summary = result.data.toObject().toVariantMap();
    emit summaryChanged();
    if (m_viewSettled)
        return;
    // Settled whichever way the test below falls. If the first summary counts 3 bookings under
    // "needs_action" the view stays, and a later summary with 0 does not move it.
    m_viewSettled = true;
    // A summary without this count reads as 0 and so allows the move. A view other than the
    // default is left as it is.
    if (m_summary.value(kDefaultView).toInt() != 0 || view() != kDefaultView)
        return;
    select(kToday);
}

QString ReservationsController::endpoint() const
{
    return QString::fromLatin1(kListPath);
}

// The page, then the view.
QUrlQuery ReservationsController::pageQuery() const
{
    QUrlQuery query;
    addPageItems(query);
    query.addQueryItem(QStringLiteral("view"), view());
    return query;
}

QVariantList ReservationsController::present(const QList<QVariantMap> &rows) const
{
    // Read once for the whole page, so two rows with the same deadline cannot fall on different
    // sides of it. Grouping is given the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVariantList decorated;
    decorated.reserve(rows.size());
    for (const QVariantMap &row : rows)
        decorated.append(decorate(row, now));

    const bool split = reservation_rules::viewSplitsByPackage(view());
    QVariantList groups = reservation_rules::groupByCustomer(decorated, now);
    for (QVariant &entry : groups) {
        // toMap() returns a copy, so the group has to be stored back into its entry below;
        // otherwise its subGroups would be lost.
        QVariantMap group = entry.toMap();
        group.insert(QStringLiteral("subGroups"), reservation_rules::subGroupsOf(group, split));
        entry = group;
    }
    return groups;
}

void ReservationsController::mutate(const QString &id, const char *pathPattern, const QJsonObject &body,
                                    const QString &successText)
{
    if (action().running())
        return;   // one action at a time; a second one is dropped
    const QString path = api_path::withId(QString::fromLatin1(pathPattern), id);
    // Comes after the running test, so an unusable id met during another action is dropped without
    // touching the notice.
    if (path.isEmpty()) {
        setNotice(api_path::unusableIdText(), kWarning);
        return;
    }
    ApiClient *client = api();
    // The request holds its own copies of path and body and does not depend on this call's locals.
    // The id goes along to name the booking being acted on.
    action().run(id, [client, path, body] { return client->post(path, body); },
                 [this, successText](const ApiResult &result) {
                     if (result.ok)
                         setNotice(successText, kSuccess);
                     else
                         setNotice(result.error, kWarning);
                     // The list shows the booking as it is now, whatever the outcome.
                     refresh();
                     // Emitted on success only, and after refresh() has been called, so listeners
                     // hear of a change once this list is already reloading.
                     if (result.ok)
                         emit mutated();
                 });
    // Clears the outcome of an earlier action, which would otherwise read as this one's while its
    // reply is awaited.
    setNotice(QString());
}

} // namespace brivel
