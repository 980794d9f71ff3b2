/*
 * Keeps a small set of facts current for a signed-in session: a business name, a site address and
 * two badge counts. Switching it on ends the guard's previous session, loads at once and starts
 * the poll; switching it off stops the poll and empties the values. Each refresh sends three
 * independent reads, and each successful reply writes its own fields and announces them, so the
 * values can arrive in any order.
 */
#include "controllers/ConsoleController.h"

#include "api/ApiClient.h"
#include "api/ApiResult.h"
#include "controllers/PagePayload.h"
#include "controllers/Polling.h"
#include "controllers/RefundsController.h"
#include "controllers/RequestsController.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrlQuery>

namespace brivel {

namespace {

// The console's own load.
constexpr char kSiteContentPath[] = "/tenant/site-content";

} // namespace

ConsoleController::ConsoleController(ApiClient *api, QObject *parent)
    : QObject(parent), m_api(api)
{
    m_pollTimer.setInterval(polling::kIntervalMs);
    m_pollTimer.setSingleShot(false);
    connect(&m_pollTimer, &QTimer::timeout, this, &ConsoleController::refresh);
}

ConsoleController::~ConsoleController() = default;

QString ConsoleController::siteLabel() const
{
    // The pattern is anchored at the start, so a scheme further along the address stays; being
    // static, it is built once and shared by later calls.
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    QString label = m_siteUrl;
    return label.replace(scheme, QString());
}

void ConsoleController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Whatever is still on its way belongs to the session that just began or
    // ended; it must not be applied to the next one.
    m_session.endSession();
    emit activeChanged();
    if (active) {
        // Has to follow endSession(): refresh() takes its serial from the guard's current session,
        // and ending that afterwards would drop the replies just asked for.
        refresh();
        m_pollTimer.start();
    } else {
        m_pollTimer.stop();
        clear();
    }
}

void ConsoleController::reset()
{
    setActive(false);
}

void ConsoleController::clear()
{
    m_businessName.clear();
    m_siteUrl.clear();
    m_openRequests = 0;
    m_owedRefunds = 0;
    emit changed();
}

void ConsoleController::refresh()
{
    if (!m_active || !m_api)
        return;
    const ReplyGuard::Serial serial = m_session.current();
    ApiReply *site = m_api->get(QString::fromLatin1(kSiteContentPath), QUrlQuery());
    connect(site, &ApiReply::finished, this, m_session.whileCurrent(serial, [this](const ApiResult &r) {
        // A failed load keeps the values already held; the next tick asks again.
        if (!r.ok)
            return;
        const QJsonObject data = r.data.toObject();
        m_businessName = data.value(QStringLiteral("business_name")).toString();
        m_siteUrl = data.value(QStringLiteral("site_url")).toString();
        emit changed();
    }));
    loadCount(RequestsController::kListPath, "open", &ConsoleController::m_openRequests);
    loadCount(RefundsController::kListPath, "pending", &ConsoleController::m_owedRefunds);
}

void ConsoleController::loadCount(const char *path, const char *status, int ConsoleController::*count)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("status"), QString::fromLatin1(status));
    // Only the total is read from the reply, so a page of one row is enough.
    query.addQueryItem(QStringLiteral("page_size"), QStringLiteral("1"));
    ApiReply *reply = m_api->get(QString::fromLatin1(path), query);
    connect(reply, &ApiReply::finished, this, m_session.whileCurrent(m_session.current(), [this, count](const ApiResult &r) {
        if (!r.ok)
            return;
        this->*count = page_payload::read(r.data).total;
        emit changed();
    }));
}

} // namespace brivel
