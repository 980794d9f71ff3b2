/*
 * Loads one page of a filtered list at a time and keeps the selected filter and page apart from
 * those on show. select(), setPage(), refresh() and the timer all end in loadPage(), whose newest
 * reply reaches applyPage(). That either stores the page, asks for the new last page, or leaves a
 * failure to showFailure(). Derived classes supply the endpoint, the query, the form of the rows
 * and the filter's signal.
 */
#include "controllers/ListController.h"

#include "api/ApiClient.h"
#include "controllers/PagePayload.h"
#include "controllers/Polling.h"

namespace brivel {

ListController::ListController(ApiClient *api, const QString &defaultFilter, QObject *parent)
    : QObject(parent),
      m_api(api),
      m_defaultFilter(defaultFilter),
      m_filter(defaultFilter),
      m_action(this, [this] { emit busyChanged(); })
{
    m_pollTimer.setInterval(polling::kIntervalMs);
    m_pollTimer.setSingleShot(false);
    // refresh() is virtual, so each tick runs a derived list's override.
    connect(&m_pollTimer, &QTimer::timeout, this, &ListController::refresh);
}

ListController::~ListController() = default;

void ListController::activate()
{
    refresh();
    m_pollTimer.start();
}

void ListController::deactivate()
{
    m_pollTimer.stop();
}

void ListController::select(const QString &filter)
{
    // Read before m_filter changes, since loaded() compares against it. The result can flip either
    // way: choosing the filter on show again before another one's load lands makes the list loaded
    // once more.
    const bool wasLoaded = loaded();
    m_page = 1;
    if (filter != m_filter) {
        m_filter = filter;
        filterChanged();
    }
    if (loaded() != wasLoaded)
        emit listChanged();
    loadPage();
}

void ListController::setPage(int page)
{
    if (page <= 0 || page == m_page)
        return;
    // The new page is not announced here; listChanged follows once its load has been applied.
    m_page = page;
    loadPage();
}

void ListController::refresh()
{
    loadPage();
}

void ListController::clearNotice()
{
    setNotice(QString());
}

void ListController::reset()
{
    // The guards end first, so no reply of the old session can refill what is cleared below.
    m_session.endSession();
    m_pageLoads.endSession();
    m_pollTimer.stop();
    const bool filterDiffers = m_filter != m_defaultFilter;
    m_filter = m_defaultFilter;
    m_hasShown = false;
    m_shownFilter.clear();
    m_shownPage = 1;
    m_page = 1;
    m_totalPages = 1;
    m_total = 0;
    m_totalKnown = false;
    m_rows.clear();
    if (filterDiffers)
        filterChanged();
    emit listChanged();
    setLoading(false);
    setError(QString());
    if (m_action.reset())
        emit busyChanged();
    setNotice(QString());
}

void ListController::addPageItems(QUrlQuery &query) const
{
    query.addQueryItem(QStringLiteral("page"), QString::number(m_page));
    query.addQueryItem(QStringLiteral("page_size"), QString::number(m_pageSize));
}

void ListController::loadPage()
{
    // A superseded reply never reaches applyPage(), so the loading flag stays set until the newest
    // one answers.
    const ReplyGuard::Serial serial = m_pageLoads.next();
    setLoading(true);
    ApiReply *reply = m_api->get(endpoint(), pageQuery());
    connect(reply, &ApiReply::finished, this,
            m_pageLoads.whileCurrent(serial, [this](const ApiResult &result) { applyPage(result); }));
}

void ListController::applyPage(const ApiResult &result)
{
    setLoading(false);
    if (!result.ok) {
        setError(result.error);
        showFailure();
        return;
    }
    setError(QString());

    const page_payload::Page page = page_payload::readAtMost(result.data, m_pageSize, "GET", endpoint());
    if (page_payload::endsBefore(page, m_page)) {
        // If page 3 comes back empty and the list now has 2 pages, page 2 is loaded, and returning
        // here keeps the empty page from being stored.
        m_page = page.pages;
        loadPage();
        return;
    }
    m_rows = present(page.rows);
    m_hasShown = true;
    m_shownFilter = m_filter;
    m_shownPage = m_page;
    m_total = page.total;
    m_totalKnown = page.totalKnown;
    m_totalPages = page.pages;
    emit listChanged();
}

// After a failed load: the rows and totals stay only while they belong to
// the filter now selected (after a failed load for another filter they are
// not that filter's, so the list shows none), and the page is the one on
// show again.
void ListController::showFailure()
{
    const bool wasLoaded = loaded();
    if (!wasLoaded) {
        // Without this, choosing the former filter again would make loaded() true for rows that
        // are no longer held.
        m_hasShown = false;
        m_totalKnown = false;
    }
    if (page_payload::keepShownPage(wasLoaded, m_rows, m_total, m_totalPages, m_page, m_shownPage))
        emit listChanged();
}

void ListController::setNotice(const QString &text, const QString &tone)
{
    // A tone without text is dropped, so clearing an empty notice emits nothing.
    const QString toneShown = text.isEmpty() ? QString() : tone;
    if (text == m_notice && toneShown == m_noticeTone)
        return;
    m_notice = text;
    m_noticeTone = toneShown;
    emit noticeChanged();
}

void ListController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ListController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

} // namespace brivel
