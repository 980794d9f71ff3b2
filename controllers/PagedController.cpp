#include "controllers/PagedController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "api/ApiClient.h"
#include "controllers/PagePayload.h"

namespace brivel {

using page_payload::wholeNumber;

PagedController::PagedController(ApiClient *api, const QString &defaultTab, QObject *parent)
    : QObject(parent), m_api(api), m_defaultTab(defaultTab), m_tab(defaultTab), m_rowsTab(defaultTab)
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
    m_page = 1;
    if (tab != m_tab) {
        m_tab = tab;
        emit tabChanged();
        if (m_loaded) {
            m_loaded = false;
            emit listChanged();
        }
    }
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
    ++m_session;
    ++m_pageSeq;
    m_pollTimer.stop();
    const bool tabDiffers = m_tab != m_defaultTab;
    m_tab = m_defaultTab;
    m_rowsTab = m_tab;
    m_page = 1;
    m_shownPage = 1;
    m_totalPages = 1;
    m_total = 0;
    m_items.clear();
    m_loaded = false;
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
    m_proofEpoch.clear();
    if (!m_proofs.isEmpty()) {
        m_proofs.clear();
        emit proofsChanged();
    }
}

void PagedController::load(bool afterAction)
{
    const int serial = ++m_pageSeq;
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

void PagedController::applyPage(int serial, bool afterAction, const ApiResult &result)
{
    // Every change of tab or page starts a load, so the newest load is always
    // for the tab and page now selected.
    if (serial != m_pageSeq)
        return;
    setLoading(false);
    if (!result.ok) {
        setError(result.error);
        // The rows and count on screen stay only while they belong to the tab
        // now selected: after a failed load for another tab they are not that
        // tab's, so the list shows none. A failed page change within the tab
        // leaves the page on show current, so asking for the next page again
        // sends again.
        if (m_rowsTab != m_tab)
            clearRows();
        else
            m_page = m_shownPage;
        return;
    }
    setError(QString());

    const QJsonObject data = result.data.toObject();
    const QJsonArray rows = data.value(QStringLiteral("items")).toArray();
    const int total = wholeNumber(data.value(QStringLiteral("total")), 0);
    int pages = wholeNumber(data.value(QStringLiteral("total_pages")), 1);
    if (pages <= 0)
        pages = 1;

    // An action that emptied the last page (its only row answered) moves the
    // list to the new last page instead of leaving a page beyond the end.
    if (afterAction && rows.isEmpty() && m_page > pages) {
        m_page = pages;
        load();
        return;
    }

    QVariantList decorated;
    decorated.reserve(rows.size());
    for (const QJsonValue &row : rows)
        decorated.append(decorateRow(row.isObject() ? row.toObject().toVariantMap() : QVariantMap()));
    m_items = decorated;
    m_rowsTab = m_tab;
    m_shownPage = m_page;
    m_loaded = true;
    m_total = total;
    m_totalPages = pages;
    emit listChanged();
}

void PagedController::clearRows()
{
    m_rowsTab = m_tab;
    m_shownPage = m_page;
    m_items.clear();
    m_total = 0;
    m_totalPages = 1;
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
    const quint64 session = m_session;
    connect(reply, &ApiReply::finished, this, [this, session, onSuccess](const ApiResult &result) {
        if (session != m_session)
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

void PagedController::fetchProofAt(const QString &id, const QString &path)
{
    setProof(id, {{QStringLiteral("loading"), true}, {QStringLiteral("error"), QString()}});
    ApiReply *reply = m_api->get(path, QUrlQuery());
    const quint64 session = m_session;
    const quint64 epoch = m_proofEpoch.value(id);
    connect(reply, &ApiReply::finished, this, [this, session, epoch, id](const ApiResult &result) {
        if (session != m_session || epoch != m_proofEpoch.value(id))
            return;
        if (result.ok) {
            const QJsonObject data = result.data.toObject();
            setProof(id, {{QStringLiteral("loading"), false},
                          {QStringLiteral("viewed"), true},
                          {QStringLiteral("url"), data.value(QStringLiteral("url")).toString()},
                          {QStringLiteral("contentType"), data.value(QStringLiteral("content_type")).toString()},
                          {QStringLiteral("fileName"), data.value(QStringLiteral("file_name")).toString()}});
        } else {
            const QString error = result.error.isEmpty() ? QStringLiteral("Could not open the file.") : result.error;
            setProof(id, {{QStringLiteral("loading"), false}, {QStringLiteral("error"), error}});
        }
    });
}

void PagedController::forgetProof(const QString &id)
{
    m_proofEpoch[id] = m_proofEpoch.value(id) + 1;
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
