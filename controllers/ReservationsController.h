#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include "api/ReplyGuard.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// The venue's bookings, seen through one of seven workflow views
// ("needs_action", "today", "upcoming", "staying", "past", "cancelled",
// "all"), a page at a time, decorated for display and grouped by customer;
// the count of each view (the summary); and the three row actions check-in,
// release and complete, one at a time.
//
// A new controller, and every controller after a sign-out, starts on
// "needs_action". The first successful summary moves it once to "today" when
// nothing needs the venue and no view was chosen before. It refreshes itself
// every 60 seconds between activate() and deactivate().
class ReservationsController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(int page READ page NOTIFY listChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY listChanged)
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY listChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY listChanged)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString busyId READ busyId NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeTone READ noticeTone NOTIFY noticeChanged)

public:
    // The list with its counts, and the row actions ("%1": the booking's id,
    // see api_path::withId).
    static constexpr char kListPath[] = "/tenant/reservations";
    static constexpr char kSummaryPath[] = "/tenant/reservations/summary";
    static constexpr char kCheckInPath[] = "/tenant/reservations/%1/check-in";
    static constexpr char kReleasePath[] = "/tenant/reservations/%1/release";
    static constexpr char kCompletePath[] = "/tenant/reservations/%1/complete";

    static constexpr int kPageSize = 20;
    static constexpr int kPollMs = 60000;

    explicit ReservationsController(ApiClient *api, QObject *parent = nullptr);
    ~ReservationsController() override;

    // The view ids, in the order the page shows them.
    static const QStringList &views();

    QString view() const { return m_view; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    QVariantList groups() const { return m_groups; }
    // Whether the groups, total and pages on show were loaded for the view on
    // show in this session: false from a change of view until that view's
    // first successful load, and after reset(). While it is false the page
    // shows no total and no empty state.
    bool loaded() const { return !m_shownView.isEmpty() && m_shownView == m_view; }
    QVariantMap summary() const { return m_summary; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString busyId() const { return m_busyId; }
    QString notice() const { return m_notice; }
    // "success" after an action that worked, "warning" after one that
    // failed, empty while there is no notice: the outcome's tone, never read
    // from the words of the text.
    QString noticeTone() const { return m_noticeTone; }

    // refresh() at once, then every 60 seconds until deactivate().
    Q_INVOKABLE void activate();
    // Stops the 60-second refresh; everything loaded stays.
    Q_INVOKABLE void deactivate();
    // Page 1 of `view`, also when it is the current one; any text but a view
    // id is ignored. The summary is not reloaded.
    Q_INVOKABLE void setView(const QString &view);
    // Loads `page` when it is above 0 and not the current page.
    Q_INVOKABLE void setPage(int page);
    // The summary, then the current page.
    Q_INVOKABLE void refresh();

    // The row actions; each is ignored while another one runs. An id that
    // cannot name one booking sends nothing and says so in the notice.
    Q_INVOKABLE void checkIn(const QString &id);
    Q_INVOKABLE void release(const QString &id);
    Q_INVOKABLE void complete(const QString &id);
    Q_INVOKABLE void clearNotice();

    // The decorated reservation, the one display form of a booking in the
    // console (this list, the dashboard's recent bookings, the booking
    // dialog): the record kept whole, every key of the server unchanged, with
    // these display keys written over any of the same name:
    //   _action       the row's one action: "verify", "release", "check_in",
    //                 "complete" or ""
    //   _payLabel     the payment cell's label, and _payTone its tone
    //   _statusLabel  the status badge's label, and _statusTone its tone
    //   _when         the slot date and start time ("2025-03-14 14:00")
    //   _amount       the total: pesos ("₱18,500"), or with the record's own
    //                 currency code when it names another ("USD 230.00")
    //   _ref          the short reference: the id's first 8 characters,
    //                 upper-cased
    //   _who          contact_name, else guest_name
    //   _review       only when payment_review is a non-empty map: its
    //                 provenance map (label, stamp, ip, device, method,
    //                 reference)
    //   _reviewLine   only with _review: "Verified by " and its label
    // Pure: `now` (UTC) is the one instant at which a whole page is judged.
    static QVariantMap decorate(const QVariantMap &row, const QDateTime &now);

    // Forgets the ended session: groups, summary, totals, notice and error,
    // a running action, the view and page (back to "needs_action", page 1,
    // with the move to "today" armed again); stops the refresh and drops
    // every reply still on its way.
    void reset() override;

    // For tests: the refresh interval (60 s by default).
    void setPollInterval(int ms) { m_timer.setInterval(ms); }
    bool polling() const { return m_timer.isActive(); }

signals:
    void viewChanged();
    void listChanged();
    void summaryChanged();
    void loadingChanged();
    void errorChanged();
    void busyChanged();
    void noticeChanged();
    void mutated();

private:
    void loadSummary();
    void loadPage();
    void applyPage(const ApiResult &result);
    void applySummary(const ApiResult &result);
    void showFailure();
    void mutate(const QString &id, const char *pathPattern, const QJsonObject &body, const QString &successText);
    void setLoading(bool loading);
    void setError(const QString &error);
    void setNotice(const QString &text, const QString &tone);

    ApiClient *m_api;
    QTimer m_timer;
    // The view was chosen, by setView() or by the first successful summary.
    bool m_viewSettled = false;
    QString m_view;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    QVariantList m_groups;
    // What the groups on show were loaded for: no view yet, or a view and page.
    QString m_shownView;
    int m_shownPage = 1;
    QVariantMap m_summary;
    bool m_loading = false;
    QString m_error;
    QString m_busyId;
    QString m_notice;
    QString m_noticeTone;

    // The newest page load alone is applied.
    ReplyGuard m_pageLoads;
    // Summaries and actions: every reply lands until the session ends.
    ReplyGuard m_session;
};

} // namespace brivel
