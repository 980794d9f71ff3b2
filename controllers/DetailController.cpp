#include "controllers/DetailController.h"

#include <QJsonObject>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "controllers/RequestsController.h"
#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/DisplayPackageFacts.h"
#include "rules/DisplayVocabulary.h"

namespace brivel {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

QString textOf(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? QString() : it->toString();
}

// A list of a server record: the value when it is one, else empty (a text
// is no list of one).
QVariantList listOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantMap mapOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// A count of the record: a whole number, else 0.
int countOf(const QVariantMap &map, const QString &key)
{
    bool ok = false;
    const double n = map.value(key).toDouble(&ok);
    return ok ? int(n) : 0;
}

QVariantMap row(const QString &label, const QString &value, bool strong = false)
{
    return QVariantMap{{QStringLiteral("label"), label},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("strong"), strong}};
}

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
    emit entityChanged();
    emit historyChanged();

    if (m_entityLoading)
        requestEntity(entityPath);
    if (m_historyLoading)
        requestHistory(historyPath);
}

void DetailController::retryEntity()
{
    const QString path = api_path::withId(QString::fromLatin1(kEntityPath), m_entityId);
    if (!m_entityFailed || m_entityLoading || path.isEmpty())
        return;
    m_entityFailed = false;
    m_entityLoading = true;
    emit entityChanged();
    requestEntity(path);
}

void DetailController::retryHistory()
{
    const QString path = api_path::withId(QString::fromLatin1(kTimelinePath), m_currentId);
    if (!m_historyFailed || m_historyLoading || path.isEmpty())
        return;
    m_historyFailed = false;
    m_historyLoading = true;
    emit historyChanged();
    requestHistory(path);
}

// Each reply lands only while its booking is the one on show and its
// session has not ended.
void DetailController::requestEntity(const QString &path)
{
    const ReplyGuard::Serial session = m_session.current();
    ApiReply *reply = m_api->get(path);
    connect(reply, &ApiReply::finished, this, [this, session, id = m_currentId](const ApiResult &result) {
        if (m_session.isCurrent(session) && m_currentId == id)
            applyEntity(result);
    });
}

void DetailController::requestHistory(const QString &path)
{
    const ReplyGuard::Serial session = m_session.current();
    ApiReply *reply = m_api->get(path);
    connect(reply, &ApiReply::finished, this, [this, session, id = m_currentId](const ApiResult &result) {
        if (m_session.isCurrent(session) && m_currentId == id)
            applyHistory(result);
    });
}

void DetailController::applyEntity(const ApiResult &result)
{
    m_entityLoading = false;
    if (result.ok)
        m_entity = result.data.toObject().toVariantMap();
    else
        m_entityFailed = true;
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
    const QVariantMap data = result.data.toObject().toVariantMap();
    m_timeline = decorateEvents(listOf(data.value(QStringLiteral("timeline"))));
    QVariantList requests;
    const QVariantList records = listOf(data.value(QStringLiteral("requests")));
    requests.reserve(records.size());
    for (const QVariant &record : records)
        requests.append(RequestsController::decorate(mapOf(record)));
    m_requests = requests;
    m_ledger = decorateLedger(mapOf(data.value(QStringLiteral("package"))));
    emit historyChanged();
}

void DetailController::reset()
{
    m_session.endSession();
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
        QVariantMap e = mapOf(element);
        e.insert(QStringLiteral("_marker"), display::eventMarker(textOf(e, QStringLiteral("kind"))));
        e.insert(QStringLiteral("_stamp"), display::eventStamp(textOf(e, QStringLiteral("created_at"))));
        const QVariantMap by = mapOf(e.value(QStringLiteral("by")));
        if (!by.isEmpty()) {
            QString line = textOf(by, QStringLiteral("name")).trimmed();
            if (line.isEmpty())
                line = QStringLiteral("a since-removed account");
            const QString ip = textOf(by, QStringLiteral("ip"));
            const QString device = textOf(by, QStringLiteral("user_agent"));
            if (!ip.isEmpty())
                line += kDot + ip;
            if (!device.isEmpty())
                line += kDot + device;
            e.insert(QStringLiteral("_by"), line);
        } else {
            e.remove(QStringLiteral("_by"));
        }
        out.append(e);
    }
    return out;
}

QVariantMap DetailController::decorateLedger(const QVariantMap &package)
{
    if (package.isEmpty())
        return {};
    QVariantMap out = package;
    out.insert(QStringLiteral("_facts"), display::packageFacts(package));
    out.insert(QStringLiteral("_events"), decorateEvents(listOf(package.value(QStringLiteral("events")))));
    return out;
}

QVariantList DetailController::bookingRows(const QVariantMap &r)
{
    const int nights = countOf(r, QStringLiteral("nights"));
    const int guests = countOf(r, QStringLiteral("num_guests"));
    const QString start = booking_time::clock(textOf(r, QStringLiteral("start_time")));
    const QString end = booking_time::clock(textOf(r, QStringLiteral("end_time")));
    const QString date = display::prettyDate(textOf(r, QStringLiteral("slot_date")));

    QVariantList rows;
    if (nights >= 1) {
        rows << row(QStringLiteral("Check in"), date + kDot + start)
             << row(QStringLiteral("Check out"), display::prettyDate(textOf(r, QStringLiteral("end_date"))) + kDot + end)
             << row(QStringLiteral("Nights"), counted(nights, "night", "nights"));
    } else {
        rows << row(QStringLiteral("Date"), date)
             << row(QStringLiteral("Time"), start + QStringLiteral(" \u2013 ") + end);
    }
    rows << row(QStringLiteral("Guests"), counted(guests, "guest", "guests"));
    const QString unit = textOf(r, QStringLiteral("unit_name"));
    if (!unit.isEmpty())
        rows << row(QStringLiteral("Unit"), unit);
    const QString package = textOf(r, QStringLiteral("package_name"));
    if (!package.isEmpty())
        rows << row(QStringLiteral("Package"), package);
    rows << row(QStringLiteral("Total"),
                display::money(r.value(QStringLiteral("total_amount")).toDouble(), textOf(r, QStringLiteral("currency"))),
                true);
    rows << row(QStringLiteral("Booked"), display::instantMedium(textOf(r, QStringLiteral("created_at"))));
    const QString cancelled = textOf(r, QStringLiteral("cancelled_at"));
    if (!cancelled.isEmpty()) {
        const QString reason = textOf(r, QStringLiteral("cancel_reason"));
        rows << row(QStringLiteral("Cancelled"), display::instantMedium(cancelled)
                                                      + (reason.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + reason));
    }
    return rows;
}

} // namespace brivel
