#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "api/ReplyGuard.h"
#include "controllers/OneAction.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// The one state and rules under every server list the console shows a page
// at a time: the paged lists (PagedController, by tab) and the bookings
// (ReservationsController, by view). It holds the selected filter (the tab
// or view) and page, the totals, what is on show (the rows and the filter
// and page they were loaded for), loading and error, the refresh every
// minute between activate() and deactivate(), one row action at a time
// (OneAction) and the notice, and it applies each rule once:
//
// - Only the newest page load lands; every change of filter or page starts
//   one, so the newest is always for what is selected.
// - A failed load keeps the page on show (page_payload::keepShownPage): the
//   rows and totals stay while they are the filter's, and the page is the
//   one on show again, so that "Next" asks once more.
// - A page that comes back empty beyond the list's new last page
//   (page_payload::endsBefore) loads that last page instead, on any load:
//   after an action here, a refresh, or the minute's refresh that finds a
//   row gone by someone else's hand.
// - A page shows at most kPageSize rows, the number it asked for: rows
//   beyond are dropped with one "[api]" warning (page_payload::readAtMost).
// - A count is shown only while it is known (totalKnown): the answer's
//   total was a whole number, and it was loaded for the filter on show.
//   While a new filter loads, total and totalPages give none of the old
//   filter's figures (0 and 1), so a page shows no count and no pager.
//
// A list names its filter property and signal (tab/tabChanged,
// view/viewChanged) and its rows (items, groups); this class owns the rest
// of what the pages bind to.
class ListController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(int page READ page NOTIFY listChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY listChanged)
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    Q_PROPERTY(bool totalKnown READ totalKnown NOTIFY listChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString busyId READ busyId NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // The rows a page request asks for, in every list.
    static constexpr int kPageSize = 20;

    ~ListController() override;

    int page() const { return m_page; }
    // The pages of the filter on show; 1 while that filter has not loaded,
    // so that no pager shows another filter's pages.
    int totalPages() const { return loaded() ? m_totalPages : 1; }
    // The number of rows over all pages; 0 while it is not known
    // (totalKnown false), never another filter's count.
    int total() const { return totalKnown() ? m_total : 0; }
    // Whether `total` is a count the server gave for the filter on show:
    // false while that filter has not loaded (loaded() false) and when its
    // last answer's total was missing or not a whole number of 0 or more.
    // While it is false a page shows no count of the list: no "(0)", no
    // "· 0 total", no count taken from another filter.
    bool totalKnown() const { return loaded() && m_totalKnown; }
    // Whether the rows, total and pages on show were loaded for the filter
    // on show in this session: false from a change of filter until that
    // filter's first successful load, and after reset(). While it is false a
    // page shows no count and no empty state, only the error with "Try
    // again" (refresh()).
    bool loaded() const { return m_hasShown && m_shownFilter == m_filter; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    // The key of the row action on its way (the row's id); empty while none runs.
    QString busyId() const { return m_action.key(); }
    QString notice() const { return m_notice; }
    // The notice's tone where a list gives one ("success", "warning"); empty
    // while there is no notice.
    QString noticeTone() const { return m_noticeTone; }

    // refresh() at once, then every minute until deactivate().
    Q_INVOKABLE void activate();
    // Stops the refresh; everything loaded stays.
    Q_INVOKABLE void deactivate();
    // Loads `page` when it is above 0 and not the current page.
    Q_INVOKABLE void setPage(int page);
    // The current page again (a list may load more beside it).
    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE void clearNotice();

    // Forgets everything of the signed-in account: rows, totals, texts, the
    // running action, the refresh, and the filter and page (back to the
    // defaults). Replies still out for the old session are dropped when they
    // arrive.
    void reset() override;

    // For tests: the refresh interval (polling::kIntervalMs by default).
    void setPollInterval(int ms) { m_pollTimer.setInterval(ms); }
    bool polling() const { return m_pollTimer.isActive(); }
    // For benchmarks: the rows a page asks for and shows (kPageSize by
    // default, at least 1); the next load uses it.
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : kPageSize; }

signals:
    void listChanged();
    void loadingChanged();
    void errorChanged();
    void busyChanged();
    void noticeChanged();
    void mutated();

protected:
    ListController(ApiClient *api, const QString &defaultFilter, QObject *parent);

    // The list's endpoint and the query of the current page (with
    // addPageItems() where the list wants the page and its size).
    virtual QString endpoint() const = 0;
    virtual QUrlQuery pageQuery() const = 0;
    // The rows of a page as the list shows them (decorated, grouped).
    virtual QVariantList present(const QList<QVariantMap> &rows) const = 0;
    // Announces a change of filter (the list's tabChanged or viewChanged).
    virtual void filterChanged() = 0;

    QString filter() const { return m_filter; }
    // Page 1 of `filter` (a valid one), also when it is the current one.
    void select(const QString &filter);
    void loadPage();
    void addPageItems(QUrlQuery &query) const;
    QVariantList shown() const { return m_rows; }

    OneAction &action() { return m_action; }
    const OneAction &action() const { return m_action; }
    void setNotice(const QString &text, const QString &tone = QString());
    // Ended by reset(): for the list's own requests that replace nothing
    // (counts, proof links), so that no reply of an earlier session lands.
    const ReplyGuard &session() const { return m_session; }
    ApiClient *api() const { return m_api; }

private:
    void applyPage(const ApiResult &result);
    void showFailure();
    void setLoading(bool loading);
    void setError(const QString &error);

    ApiClient *m_api;
    QTimer m_pollTimer;
    int m_pageSize = kPageSize;
    const QString m_defaultFilter;
    QString m_filter;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    bool m_totalKnown = false;
    // What is on show and what it was loaded for: nothing yet, or a filter and page.
    QVariantList m_rows;
    bool m_hasShown = false;
    QString m_shownFilter;
    int m_shownPage = 1;
    bool m_loading = false;
    QString m_error;
    QString m_notice;
    QString m_noticeTone;
    OneAction m_action;

    // The newest page load alone is applied.
    ReplyGuard m_pageLoads;
    ReplyGuard m_session;
};

} // namespace brivel
