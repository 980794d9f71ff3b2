#include "controllers/ReservationsController.h"

#include <QJsonObject>
#include <QUrlQuery>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "controllers/PagePayload.h"
#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/DisplayProvenance.h"
#include "rules/Peso.h"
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

const QString kDefaultView = kViews.first();
const QString kToday = QStringLiteral("today");

const QString kSuccess = QStringLiteral("success");
const QString kWarning = QStringLiteral("warning");

QString textOf(const QVariantMap &row, const QString &key)
{
    const auto it = row.constFind(key);
    return it == row.constEnd() ? QString() : it->toString();
}

} // namespace

ReservationsController::ReservationsController(ApiClient *api, QObject *parent)
    : QObject(parent), m_api(api), m_view(kDefaultView)
{
    m_timer.setInterval(kPollMs);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &ReservationsController::refresh);
}

ReservationsController::~ReservationsController() = default;

const QStringList &ReservationsController::views()
{
    return kViews;
}

void ReservationsController::activate()
{
    refresh();
    m_timer.start();
}

void ReservationsController::deactivate()
{
    m_timer.stop();
}

void ReservationsController::setView(const QString &view)
{
    if (!kViews.contains(view))
        return;
    const bool wasLoaded = loaded();
    m_viewSettled = true;
    m_page = 1;
    if (view != m_view) {
        m_view = view;
        emit viewChanged();
    }
    if (loaded() != wasLoaded)
        emit listChanged();
    loadPage();
}

void ReservationsController::setPage(int page)
{
    if (page <= 0 || page == m_page)
        return;
    m_page = page;
    loadPage();
}

void ReservationsController::refresh()
{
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

void ReservationsController::clearNotice()
{
    setNotice(QString(), QString());
}

void ReservationsController::reset()
{
    m_pageLoads.endSession();
    m_session.endSession();
    m_timer.stop();
    m_viewSettled = false;
    const bool viewDiffers = m_view != kDefaultView;
    m_view = kDefaultView;
    m_page = 1;
    m_totalPages = 1;
    m_total = 0;
    m_groups.clear();
    m_shownView.clear();
    m_shownPage = 1;
    if (viewDiffers)
        emit viewChanged();
    emit listChanged();
    if (!m_summary.isEmpty()) {
        m_summary.clear();
        emit summaryChanged();
    }
    setLoading(false);
    setError(QString());
    if (!m_busyId.isEmpty()) {
        m_busyId.clear();
        emit busyChanged();
    }
    setNotice(QString(), QString());
}

QVariantMap ReservationsController::decorate(const QVariantMap &row, const QDateTime &now)
{
    QVariantMap out = row;
    const QVariantMap pay = reservation_rules::paymentCell(row, now);
    const QVariantMap status = reservation_rules::statusBadge(textOf(row, QStringLiteral("status")));
    const QString contact = textOf(row, QStringLiteral("contact_name"));
    const QString id = textOf(row, QStringLiteral("id"));
    const double amount = row.value(QStringLiteral("total_amount")).toDouble();
    const QString currency = textOf(row, QStringLiteral("currency"));

    out.insert(QStringLiteral("_action"), reservation_rules::actionFor(row, now));
    out.insert(QStringLiteral("_payLabel"), pay.value(QStringLiteral("label")));
    out.insert(QStringLiteral("_payTone"), pay.value(QStringLiteral("tone")));
    out.insert(QStringLiteral("_statusLabel"), status.value(QStringLiteral("label")));
    out.insert(QStringLiteral("_statusTone"), status.value(QStringLiteral("tone")));
    out.insert(QStringLiteral("_when"), booking_time::slotLabel(textOf(row, QStringLiteral("slot_date")),
                                                                textOf(row, QStringLiteral("start_time"))));
    // A booking taken in another currency is never shown as pesos.
    const bool pesos = currency.isEmpty() || currency == QLatin1String("PHP");
    out.insert(QStringLiteral("_amount"), pesos ? formatPeso(amount) : display::money(amount, currency));
    out.insert(QStringLiteral("_ref"), id.left(8).toUpper());
    out.insert(QStringLiteral("_who"), contact.isEmpty() ? textOf(row, QStringLiteral("guest_name")) : contact);

    const QVariantMap review = row.value(QStringLiteral("payment_review")).toMap();
    if (!review.isEmpty()) {
        const QVariantMap who = display::provenance(review);
        out.insert(QStringLiteral("_review"), who);
        out.insert(QStringLiteral("_reviewLine"), QStringLiteral("Verified by ") + who.value(QStringLiteral("label")).toString());
    } else {
        out.remove(QStringLiteral("_review"));
        out.remove(QStringLiteral("_reviewLine"));
    }
    return out;
}

void ReservationsController::loadSummary()
{
    const ReplyGuard::Serial session = m_session.current();
    ApiReply *reply = m_api->get(QString::fromLatin1(kSummaryPath));
    connect(reply, &ApiReply::finished, this, [this, session](const ApiResult &result) {
        if (m_session.isCurrent(session))
            applySummary(result);
    });
}

void ReservationsController::applySummary(const ApiResult &result)
{
    if (!result.ok)
        return;   // the counts on show stay; the move waits for a summary that arrives
    m_summary = result.data.toObject().toVariantMap();
    emit summaryChanged();
    if (m_viewSettled)
        return;
    m_viewSettled = true;
    if (m_summary.value(kDefaultView).toInt() != 0 || m_view != kDefaultView)
        return;
    m_view = kToday;
    emit viewChanged();
    m_page = 1;
    if (!m_shownView.isEmpty())
        emit listChanged();   // what is on show is no longer the view's
    loadPage();
}

void ReservationsController::loadPage()
{
    const ReplyGuard::Serial serial = m_pageLoads.next();
    setLoading(true);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(m_page));
    query.addQueryItem(QStringLiteral("page_size"), QString::number(kPageSize));
    query.addQueryItem(QStringLiteral("view"), m_view);
    ApiReply *reply = m_api->get(QString::fromLatin1(kListPath), query);
    connect(reply, &ApiReply::finished, this, [this, serial](const ApiResult &result) {
        // Every change of view or page starts a load, so the newest one is
        // always for what is selected now.
        if (m_pageLoads.isCurrent(serial))
            applyPage(result);
    });
}

void ReservationsController::applyPage(const ApiResult &result)
{
    setLoading(false);
    if (!result.ok) {
        setError(result.error);
        showFailure();
        return;
    }
    setError(QString());

    const page_payload::Page page = page_payload::read(result.data);
    // A change (a row action here, a proof approved elsewhere) that emptied
    // the last page moves the list to the new last page instead of leaving a
    // page beyond the end.
    if (page.rows.isEmpty() && m_page > page.pages) {
        m_page = page.pages;
        loadPage();
        return;
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVariantList rows;
    rows.reserve(page.rows.size());
    for (const QVariantMap &row : page.rows)
        rows.append(decorate(row, now));

    const bool split = reservation_rules::viewSplitsByPackage(m_view);
    QVariantList groups = reservation_rules::groupByCustomer(rows, now);
    for (QVariant &entry : groups) {
        QVariantMap group = entry.toMap();
        group.insert(QStringLiteral("subGroups"), reservation_rules::subGroupsOf(group, split));
        entry = group;
    }
    m_groups = groups;
    m_total = page.total;
    m_totalPages = page.pages;
    m_shownView = m_view;
    m_shownPage = m_page;
    emit listChanged();
}

// After a failed load: the groups and figures stay only while they belong to
// the view now selected (after a failed load for another view they are not
// that view's, so none show), and the page is the one on show again, so that
// "Next" asks for the same page once more.
void ReservationsController::showFailure()
{
    const bool wasLoaded = loaded();
    if (!wasLoaded)
        m_shownView.clear();
    if (page_payload::keepShownPage(wasLoaded, m_groups, m_total, m_totalPages, m_page, m_shownPage))
        emit listChanged();
}

void ReservationsController::mutate(const QString &id, const char *pathPattern, const QJsonObject &body,
                                    const QString &successText)
{
    if (!m_busyId.isEmpty())
        return;   // one action at a time; a second one is dropped
    const QString path = api_path::withId(QString::fromLatin1(pathPattern), id);
    if (path.isEmpty()) {
        setNotice(api_path::unusableIdText(), kWarning);
        return;
    }
    m_busyId = id;
    emit busyChanged();
    setNotice(QString(), QString());

    const ReplyGuard::Serial session = m_session.current();
    ApiReply *reply = m_api->post(path, body);
    connect(reply, &ApiReply::finished, this, [this, session, successText](const ApiResult &result) {
        if (!m_session.isCurrent(session))
            return;
        m_busyId.clear();
        emit busyChanged();
        if (result.ok)
            setNotice(successText, kSuccess);
        else
            setNotice(result.error, kWarning);
        // The list shows the booking as it is now, whatever the outcome.
        refresh();
        if (result.ok)
            emit mutated();
    });
}

void ReservationsController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ReservationsController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void ReservationsController::setNotice(const QString &text, const QString &tone)
{
    const QString toneShown = text.isEmpty() ? QString() : tone;
    if (text == m_notice && toneShown == m_noticeTone)
        return;
    m_notice = text;
    m_noticeTone = toneShown;
    emit noticeChanged();
}

} // namespace brivel
