/*
 * Polls the server for a set of figures and holds the latest of each for display. A refresh sets
 * the number of replies to wait for, then passes its reads through send(), which ties the reply to
 * the guard of its kind, runs the matching apply method on success and ends in finishOne().
 * Failures are kept as one bit per kind beside a single error text. The owner flag decides which
 * reads go out, so it must be set before a refresh.
 */
#include "controllers/DashboardController.h"

#include <QDateTime>
#include <QJsonObject>

#include "api/ApiClient.h"
#include "controllers/MoneyController.h"
#include "controllers/PagePayload.h"
#include "controllers/PaymentsController.h"
#include "controllers/Polling.h"
#include "controllers/ReservationsController.h"
#include "rules/Display.h"
#include "rules/Peso.h"
#include "rules/Record.h"

namespace brivel {

namespace {

const QString kConfirmed = QStringLiteral("confirmed");

// One revenue figure as a peso text, or a dash for a value that is no figure.
QString figure(const QVariantMap &data, const char *key)
{
    const std::optional<double> value = record::amount(data, key);
    return value ? formatPeso(*value) : display::noFigure();
}

} // namespace

DashboardController::DashboardController(ApiClient *api, QObject *parent) : QObject(parent), m_api(api)
{
    m_timer.setInterval(polling::kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DashboardController::refresh);
}

DashboardController::~DashboardController() = default;

void DashboardController::activate(bool owner)
{
    // The flag comes first because refresh() picks its reads by it. Starting a timer that already
    // runs restarts its interval, so the next refresh is a full interval away.
    m_owner = owner;
    refresh();
    m_timer.start();
}

void DashboardController::deactivate()
{
    m_timer.stop();
}

void DashboardController::refresh()
{
    // Assigned, not added: replies still out from an earlier refresh are dropped by their guards
    // and do not count down. An owner's refresh with 3 replies left starts again at 4.
    m_pending = m_owner ? 4 : 2;
    emit changed();

    QUrlQuery recent;
    recent.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    recent.addQueryItem(QStringLiteral("page_size"), QString::number(m_recentRows));
    send(Recent, ReservationsController::kListPath, recent, &DashboardController::applyRecent);

    QUrlQuery queue;
    queue.addQueryItem(QStringLiteral("status"), QStringLiteral("submitted"));
    // The rows are not used, only the total, so one is enough.
    queue.addQueryItem(QStringLiteral("page_size"), QStringLiteral("1"));
    send(Queue, PaymentsController::kListPath, queue, &DashboardController::applyQueue);

    if (m_owner) {
        send(Revenue, MoneyController::kRevenuePath, QUrlQuery(), &DashboardController::applyRevenue);
        send(Setup, kSetupPath, QUrlQuery(), &DashboardController::applySetup);
    } else {
        // Staff see neither, nor an owner's reply still on its way; the
        // emptied maps are announced by the first reply.
        m_revenueLoads.endSession();
        m_setupLoads.endSession();
        m_revenue.clear();
        m_setup.clear();
        // Staff send no read that could clear these bits, so a leftover one would keep failed()
        // true. With Recent and Revenue failed, the mask 5 becomes 1.
        m_failedReads &= ~(Revenue | Setup);
    }
}

void DashboardController::send(Read read, const char *path, const QUrlQuery &query,
                               void (DashboardController::*apply)(const ApiResult &))
{
    ReplyGuard &loads = loadsOf(read);
    const ReplyGuard::Serial serial = loads.next();
    ApiReply *reply = m_api->get(QString::fromLatin1(path), query);
    // Dropped once a newer read of its kind went out, or its session ended.
    connect(reply, &ApiReply::finished, this, loads.whileCurrent(serial, [this, read, apply](const ApiResult &result) {
        if (result.ok) {
            (this->*apply)(result);
            // Only this kind's bit goes, and the text stays while another is set: with Recent and
            // Queue failed the mask is 3, a good Recent reply leaves 2, and a good Queue reply
            // then gives 0 and clears the text.
            m_failedReads &= ~read;
            if (m_failedReads == 0)
                m_error.clear();
        } else {
            m_failedReads |= read;
            m_error = result.error;
        }
        // Runs last, so its one changed() announces the figures, the failure state and the count
        // together.
        finishOne();
    }));
}

ReplyGuard &DashboardController::loadsOf(Read read)
{
    switch (read) {
    case Recent:
        return m_recentLoads;
    case Queue:
        return m_queueLoads;
    case Revenue:
        return m_revenueLoads;
    case Setup:
        break;
    }
    return m_setupLoads;
}

void DashboardController::applyRecent(const ApiResult &result)
{
    // One instant serves all rows, so they are decorated against the same time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const page_payload::Page page = page_payload::readAtMost(result.data, m_recentRows, "GET",
                                                             QString::fromLatin1(ReservationsController::kListPath));
    QVariantList rows;
    rows.reserve(page.rows.size());
    int confirmed = 0;
    for (const QVariantMap &row : page.rows) {
        const QVariantMap decorated = ReservationsController::decorate(row, now);
        if (record::text(decorated, "status") == kConfirmed)
            ++confirmed;
        rows.append(decorated);
    }
    m_recent = rows;
    m_totalReservations = page.total;
    m_confirmedRecent = confirmed;
    m_recentLoaded = true;
}

void DashboardController::applyQueue(const ApiResult &result)
{
    m_toVerify = page_payload::wholeNumber(result.data.toObject().value(QLatin1String("total")), 0);
    m_toVerifyLoaded = true;
}

void DashboardController::applyRevenue(const ApiResult &result)
{
    const QVariantMap data = record::map(result.data.toVariant());
    m_revenue = QVariantMap{
        {QStringLiteral("totalPaid"), figure(data, "total_paid")},
        {QStringLiteral("pendingPayout"), figure(data, "pending_payout")},
    };
}

void DashboardController::applySetup(const ApiResult &result)
{
    m_setup = result.data.isObject() ? result.data.toObject().toVariantMap() : QVariantMap();
}

void DashboardController::finishOne()
{
    if (m_pending > 0)
        --m_pending;
    emit changed();
}

void DashboardController::reset()
{
    // With the guards ended, no earlier reply can refill the figures emptied below or touch the
    // count.
    for (Read read : {Recent, Queue, Revenue, Setup})
        loadsOf(read).endSession();
    m_timer.stop();
    m_owner = false;
    m_pending = 0;
    m_recent.clear();
    m_totalReservations = 0;
    m_confirmedRecent = 0;
    m_toVerify = 0;
    m_revenue.clear();
    m_setup.clear();
    m_recentLoaded = false;
    m_toVerifyLoaded = false;
    m_failedReads = 0;
    m_error.clear();
    emit changed();
}

} // namespace brivel
