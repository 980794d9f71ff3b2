#include "controllers/PagedController.h"

#include <QJsonObject>
#include <QPointer>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "controllers/PagePayload.h"

namespace brivel {

namespace {
// A proof link that could not be had, when the answer gives no reason.
QString proofFailedText()
{
    return QStringLiteral("Could not open the file.");
}
} // namespace

PagedController::PagedController(ApiClient *api, const QString &defaultTab, QObject *parent)
    : QObject(parent), m_api(api), m_defaultTab(defaultTab), m_tab(defaultTab)
{
    m_pollTimer.setInterval(kPollMs);
    m_pollTimer.setSingleShot(false);
    connect(&m_pollTimer, &QTimer::timeout, this, &PagedController::refresh);
}

PagedController::~PagedController() = default;

QVariantMap PagedController::decorateRow(const QVariantMap &row) const
{
    return row;
}

void PagedController::activate()
{
    refresh();
    m_pollTimer.start();
}

void PagedController::deactivate()
{
    m_pollTimer.stop();
}

void PagedController::setTab(const QString &tab)
{
    if (!validTab(tab))
        return;
    const bool wasLoaded = loaded();
    m_page = 1;
    if (tab != m_tab) {
        m_tab = tab;
        emit tabChanged();
    }
    if (loaded() != wasLoaded)
        emit listChanged();
    load();
}

void PagedController::setPage(int page)
{
    if (page <= 0 || page == m_page)
        return;
    m_page = page;
    load();
}

void PagedController::refresh()
{
    load();
}

void PagedController::clearNotice()
{
    setNotice(QString());
}

void PagedController::clearActionError()
{
    if (m_actionError.isEmpty())
        return;
    m_actionError.clear();
    emit busyChanged();
}

void PagedController::reset()
{
    m_session.endSession();
    m_pageLoads.endSession();
    m_pollTimer.stop();
    const bool tabDiffers = m_tab != m_defaultTab;
    m_tab = m_defaultTab;
    m_hasShown = false;
    m_shownTab.clear();
    m_shownPage = 1;
    m_page = 1;
    m_totalPages = 1;
    m_total = 0;
    m_items.clear();
    if (tabDiffers)
        emit tabChanged();
    emit listChanged();
    setLoading(false);
    setError(QString());
    if (!m_busyId.isEmpty() || !m_actionError.isEmpty()) {
        m_busyId.clear();
        m_actionError.clear();
        emit busyChanged();
    }
    setNotice(QString());
    m_proofLinks.clear();
    if (!m_proofs.isEmpty()) {
        m_proofs.clear();
        emit proofsChanged();
    }
}

void PagedController::load(bool afterAction)
{
    const ReplyGuard::Serial serial = m_pageLoads.next();
    setLoading(true);
    QUrlQuery query;
    addQuery(query);
    query.addQueryItem(QStringLiteral("page"), QString::number(m_page));
    query.addQueryItem(QStringLiteral("page_size"), QString::number(kPageSize));
    ApiReply *reply = m_api->get(endpoint(), query);
    connect(reply, &ApiReply::finished, this, [this, serial, afterAction](const ApiResult &result) {
        applyPage(serial, afterAction, result);
    });
}

void PagedController::applyPage(ReplyGuard::Serial serial, bool afterAction, const ApiResult &result)
{
    // Every change of tab or page starts a load, so the newest load is always
    // for the tab and page now selected.
    if (!m_pageLoads.isCurrent(serial))
        return;
    setLoading(false);
    if (!result.ok) {
        setError(result.error);
        showFailure();
        return;
    }
    setError(QString());

    const page_payload::Page page = page_payload::read(result.data);

    // An action that emptied the last page (its only row answered) moves the
    // list to the new last page instead of leaving a page beyond the end.
    if (afterAction && page.rows.isEmpty() && m_page > page.pages) {
        m_page = page.pages;
        load();
        return;
    }

    QVariantList decorated;
    decorated.reserve(page.rows.size());
    for (const QVariantMap &row : page.rows)
        decorated.append(decorateRow(row));
    m_items = decorated;
    m_hasShown = true;
    m_shownTab = m_tab;
    m_shownPage = m_page;
    m_total = page.total;
    m_totalPages = page.pages;
    emit listChanged();
}

// After a failed load: the rows and count stay only while they belong to the
// tab now selected (after a failed load for another tab they are not that
// tab's, so the list shows none), and the page is the one on show again.
void PagedController::showFailure()
{
    const bool wasLoaded = loaded();
    if (!wasLoaded)
        m_hasShown = false;
    if (page_payload::keepShownPage(wasLoaded, m_items, m_total, m_totalPages, m_page, m_shownPage))
        emit listChanged();
}

void PagedController::act(const QString &key, const QString &path, const QJsonObject &body, SuccessHandler onSuccess)
{
    ApiClient *client = m_api;
    actWith(key, [client, path, body]() { return client->post(path, body); }, std::move(onSuccess));
}

void PagedController::actWith(const QString &key, CallFactory factory, SuccessHandler onSuccess)
{
    if (!m_busyId.isEmpty())
        return;
    m_busyId = key;
    m_actionError.clear();
    emit busyChanged();

    ApiReply *reply = factory();
    const ReplyGuard::Serial session = m_session.current();
    connect(reply, &ApiReply::finished, this, [this, session, onSuccess](const ApiResult &result) {
        if (!m_session.isCurrent(session))
            return;
        m_busyId.clear();
        if (!result.ok)
            m_actionError = result.error;
        emit busyChanged();
        if (!result.ok)
            return;
        if (onSuccess)
            onSuccess(result);
        load(true);
        emit mutated();
    });
}

void PagedController::failAction(const QString &message)
{
    m_actionError = message;
    emit busyChanged();
}

QString PagedController::actionPath(const char *pathPattern, const QString &id)
{
    const QString path = api_path::withId(QString::fromLatin1(pathPattern), id);
    if (path.isEmpty())
        failAction(api_path::unusableIdText());
    return path;
}

void PagedController::setNotice(const QString &text)
{
    if (text == m_notice)
        return;
    m_notice = text;
    emit noticeChanged();
}

void PagedController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void PagedController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void PagedController::fetchProofAt(const QString &id, const QString &pathPattern)
{
    const QString path = api_path::withId(pathPattern, id);
    if (path.isEmpty()) {
        setProof(id, {{QStringLiteral("loading"), false}, {QStringLiteral("error"), proofFailedText()}});
        return;
    }
    setProof(id, {{QStringLiteral("loading"), true}, {QStringLiteral("error"), QString()}});
    ApiReply *reply = m_api->get(path, QUrlQuery());
    const ReplyGuard::Serial session = m_session.current();
    const ReplyGuard::Serial link = m_proofLinks[id].current();
    connect(reply, &ApiReply::finished, this, [this, session, link, id](const ApiResult &result) {
        if (!m_session.isCurrent(session) || !m_proofLinks.value(id).isCurrent(link))
            return;
        if (result.ok) {
            const QJsonObject data = result.data.toObject();
            setProof(id, {{QStringLiteral("loading"), false},
                          {QStringLiteral("viewed"), true},
                          {QStringLiteral("url"), data.value(QStringLiteral("url")).toString()},
                          {QStringLiteral("contentType"), data.value(QStringLiteral("content_type")).toString()},
                          {QStringLiteral("fileName"), data.value(QStringLiteral("file_name")).toString()}});
        } else {
            const QString error = result.error.isEmpty() ? proofFailedText() : result.error;
            setProof(id, {{QStringLiteral("loading"), false}, {QStringLiteral("error"), error}});
        }
    });
}

void PagedController::forgetProof(const QString &id)
{
    m_proofLinks[id].endSession();
    if (m_proofs.remove(id) > 0)
        emit proofsChanged();
}

void PagedController::setProof(const QString &id, const QVariantMap &patch)
{
    QVariantMap entry = m_proofs.value(id).toMap();
    for (auto it = patch.constBegin(); it != patch.constEnd(); ++it)
        entry.insert(it.key(), it.value());
    m_proofs.insert(id, entry);
    emit proofsChanged();
}

} // namespace brivel
