/*
 * Loads what one opened booking needs in two independent parts, an entity and a history, and
 * shapes raw records into rows ready for display. load() empties both parts, drops the replies
 * still out and sends up to two requests; each reply passes the guard of its own part to
 * applyEntity() or applyHistory(), which set that part's flags and emit its signal. A part that
 * failed can be asked for again by itself. The decorating methods add keys that start with an
 * underscore beside the server's own fields.
 */
#include "controllers/DetailController.h"

#include <QJsonObject>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "controllers/RequestsController.h"
#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/DisplayPackageFacts.h"
#include "rules/DisplayVocabulary.h"
#include "rules/Record.h"

namespace brivel {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

QVariantMap row(const QString &label, const QString &value, bool strong = false)
{
    return QVariantMap{{QStringLiteral("label"), label},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("strong"), strong}};
}

// Zero takes the plural: 0 gives "0 guests", 1 gives "1 guest" and 3 gives "3 guests".
QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

DetailController::DetailController(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

DetailController::~DetailController() = default;

void DetailController::load(const QString &reservationId, const QString &entityId)
{
    m_currentId = reservationId;
    m_entityId = entityId;
    // An empty path is taken below as an id that cannot be used; the loading and failed flags are
    // worked out from that, and no request goes out for it.
    const QString entityPath = api_path::withId(QString::fromLatin1(kEntityPath), entityId);
    const QString historyPath = api_path::withId(QString::fromLatin1(kTimelinePath), reservationId);
    const bool booking = !reservationId.isEmpty();

    // Nothing of the previous booking survives this point.
    m_entity.clear();
    m_entityLoading = booking && !entityPath.isEmpty();
    // An id that cannot name a listing is a listing that cannot be shown;
    // no id at all is a booking without one.
    m_entityFailed = booking && !entityId.isEmpty() && entityPath.isEmpty();
    m_timeline.clear();
    m_requests.clear();
    m_ledger.clear();
    m_historyLoading = !historyPath.isEmpty();
    m_historyFailed = booking && historyPath.isEmpty();
    // Whatever is still on its way was sent for an earlier opening.
    m_entityLoads.endSession();
    // Needed even when no new request follows, as an old reply would otherwise fill the emptied
    // part. It also has to come before request(), which takes its serial from the same guard.
    m_historyLoads.endSession();
    // Both parts are emptied and flagged before either signal, so a listener sees no mix of the
    // previous booking and this one.
    emit entityChanged();
    emit historyChanged();

    if (m_entityLoading)
        request(entityPath, m_entityLoads, &DetailController::applyEntity);
    if (m_historyLoading)
        request(historyPath, m_historyLoads, &DetailController::applyHistory);
}

void DetailController::retryEntity()
{
    const QString path = api_path::withId(QString::fromLatin1(kEntityPath), m_entityId);
    // Goes on only after a failure and with nothing under way, so repeated calls do not pile up
    // requests. An id that makes no path stays failed, since asking again could not help. m_entity
    // is already empty then: load() cleared it and only a successful reply fills it.
    if (!m_entityFailed || m_entityLoading || path.isEmpty())
        return;
    m_entityFailed = false;
    m_entityLoading = true;
    emit entityChanged();
    request(path, m_entityLoads, &DetailController::applyEntity);
}

void DetailController::retryHistory()
{
    const QString path = api_path::withId(QString::fromLatin1(kTimelinePath), m_currentId);
    // The same conditions as in retryEntity(); the separate guard leaves an entity load under way
    // alone.
    if (!m_historyFailed || m_historyLoading || path.isEmpty())
        return;
    m_historyFailed = false;
    m_historyLoading = true;
    emit historyChanged();
    request(path, m_historyLoads, &DetailController::applyHistory);
}

// Each reply lands only while its load is the latest of its part.
void DetailController::request(const QString &path, ReplyGuard &loads,
                               void (DetailController::*apply)(const ApiResult &))
{
    ApiReply *reply = m_api->get(path);
    connect(reply, &ApiReply::finished, this,
            loads.whileCurrent(loads.next(), [this, apply](const ApiResult &result) { (this->*apply)(result); }));
}

void DetailController::applyEntity(const ApiResult &result)
{
    m_entityLoading = false;
    m_entityFailed = !result.ok;
    if (result.ok)
        m_entity = result.data.toObject().toVariantMap();
    emit entityChanged();
}

void DetailController::applyHistory(const ApiResult &result)
{
    m_historyLoading = false;
    if (!result.ok) {
        m_historyFailed = true;
        emit historyChanged();
        return;
    }
    // One reply carries timeline, requests and ledger, so the three are replaced together and
    // announced by a single signal.
    m_historyFailed = false;
    const QVariantMap data = result.data.toObject().toVariantMap();
    m_timeline = decorateEvents(record::list(data, "timeline"));
    QVariantList requests;
    const QVariantList records = record::list(data, "requests");
    requests.reserve(records.size());
    for (const QVariant &entry : records)
        requests.append(RequestsController::decorate(record::map(entry)));
    m_requests = requests;
    m_ledger = decorateLedger(record::map(data, "package"));
    emit historyChanged();
}

void DetailController::reset()
{
    m_entityLoads.endSession();
    m_historyLoads.endSession();
    m_currentId.clear();
    m_entityId.clear();
    m_entity.clear();
    m_entityLoading = false;
    m_entityFailed = false;
    m_timeline.clear();
    m_requests.clear();
    m_ledger.clear();
    m_historyLoading = false;
    m_historyFailed = false;
    emit entityChanged();
    emit historyChanged();
}

QVariantList DetailController::decorateEvents(const QVariantList &events)
{
    QVariantList out;
    out.reserve(events.size());
    for (const QVariant &element : events) {
        QVariantMap e = record::map(element);
        e.insert(QStringLiteral("_marker"), display::eventMarker(record::text(e, "kind")));
        e.insert(QStringLiteral("_stamp"), display::eventStamp(record::text(e, "created_at")));
        const QVariantMap by = record::map(e, "by");
        // No account data at all and an account without a name differ: the first gets no line, the
        // second a fixed text in place of the name. A name of only spaces counts as missing.
        if (!by.isEmpty()) {
            QString line = record::text(by, "name").trimmed();
            if (line.isEmpty())
                line = QStringLiteral("a since-removed account");
            const QString ip = record::text(by, "ip");
            const QString device = record::text(by, "user_agent");
            // Each part brings its own separator, so a missing address or device leaves no stray
            // dot.
            if (!ip.isEmpty())
                line += kDot + ip;
            if (!device.isEmpty())
                line += kDot + device;
            e.insert(QStringLiteral("_by"), line);
        } else {
            // Drops a "_by" that came in with the data, so the key is present only when it was
            // built here.
            e.remove(QStringLiteral("_by"));
        }
        out.append(e);
    }
    return out;
}

QVariantMap DetailController::decorateLedger(const QVariantMap &package)
{
    // Without a package the result stays an empty map; adding the two keys would make it look like
    // there was one.
    if (package.isEmpty())
        return {};
    QVariantMap out = package;
    out.insert(QStringLiteral("_facts"), display::packageFacts(package));
    out.insert(QStringLiteral("_events"), decorateEvents(record::list(package, "events")));
    return out;
}

QVariantList DetailController::bookingRows(const QVariantMap &r)
{
    const int nights = record::count(r, "nights");
    const int guests = record::count(r, "num_guests");
    const QString start = booking_time::clock(record::text(r, "start_time"));
    const QString end = booking_time::clock(record::text(r, "end_time"));
    const QString date = display::prettyDate(record::text(r, "slot_date"));

    QVariantList rows;
    // A stay of one night or more spans two dates, so the start time goes with slot_date and the
    // end time with end_date: 2 nights give Check in, Check out and "2 nights". With 0 nights, one
    // Date row and one Time row holding both clock times are enough, and end_date is not read.
    if (nights >= 1) {
        rows << row(QStringLiteral("Check in"), date + kDot + start)
             << row(QStringLiteral("Check out"), display::prettyDate(record::text(r, "end_date")) + kDot + end)
             << row(QStringLiteral("Nights"), counted(nights, "night", "nights"));
    } else {
        rows << row(QStringLiteral("Date"), date)
             << row(QStringLiteral("Time"), start + QStringLiteral(" \u2013 ") + end);
    }
    rows << row(QStringLiteral("Guests"), counted(guests, "guest", "guests"));
    const QString unit = record::text(r, "unit_name");
    if (!unit.isEmpty())
        rows << row(QStringLiteral("Unit"), unit);
    const QString package = record::text(r, "package_name");
    if (!package.isEmpty())
        rows << row(QStringLiteral("Package"), package);
    rows << row(QStringLiteral("Total"), display::moneyAt(r, "total_amount", record::text(r, "currency")), true);
    rows << row(QStringLiteral("Booked"), display::instantMedium(record::text(r, "created_at")));
    const QString cancelled = record::text(r, "cancelled_at");
    // The timestamp decides, not the reason: a reason without cancelled_at adds no row, and a
    // missing reason leaves out its dash too.
    if (!cancelled.isEmpty()) {
        const QString reason = record::text(r, "cancel_reason");
        rows << row(QStringLiteral("Cancelled"), display::instantMedium(cancelled)
                                                      + (reason.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + reason));
    }
    return rows;
}

} // namespace brivel
