#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "api/ReplyGuard.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// The dashboard's figures: the first five bookings of the bookings list in
// the server's order (decorated as the list decorates them; rows beyond the
// five asked for are dropped with an "[api]" warning), the number of
// bookings over all pages, how many of those five are confirmed, the size of
// the queue of proofs awaiting review and, for the owner only, two revenue
// figures and the go-live checklist. Every figure is a field of a server
// reply, counted or written as money; nothing is worked out here.
//
// The page activates it with the owner flag of the signed-in user; while
// active it refreshes every minute (polling::kIntervalMs, as the lists), and
// the backend refreshes it after a change made anywhere in the console. One
// refresh sends two reads for staff and four for the owner; `loading` holds
// until the last refresh's replies have all come back. Only the latest read
// of each figure applies: a reply of an earlier refresh that comes late is
// dropped (it neither changes a figure nor counts down `loading`), and a
// staff refresh drops the owner's reads still on their way. A failed reply
// changes no figure: what was on show stays, and its kind is marked failed
// until it loads again.
//
// Every property is announced by the one signal changed(). reset() (the end
// of the session) empties every figure, stops the refresh and drops every
// reply still on its way.
class DashboardController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)
    Q_PROPERTY(int totalReservations READ totalReservations NOTIFY changed)
    Q_PROPERTY(int confirmedRecent READ confirmedRecent NOTIFY changed)
    Q_PROPERTY(int toVerify READ toVerify NOTIFY changed)
    Q_PROPERTY(QVariantMap revenue READ revenue NOTIFY changed)
    Q_PROPERTY(QVariantMap setup READ setup NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool recentLoaded READ recentLoaded NOTIFY changed)
    Q_PROPERTY(bool toVerifyLoaded READ toVerifyLoaded NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool polling READ polling NOTIFY changed)

public:
    // The go-live checklist. The other reads go to the paths of the
    // sections that own them: the bookings (ReservationsController), the
    // proofs of payment (PaymentsController) and the revenue
    // (MoneyController).
    static constexpr char kSetupPath[] = "/tenant/setup";

    static constexpr int kRecentRows = 5;

    explicit DashboardController(ApiClient *api, QObject *parent = nullptr);
    ~DashboardController() override;

    // Decorated reservations (ReservationsController::decorate), the rows of
    // the last successful reply, at most kRecentRows.
    QVariantList recent() const { return m_recent; }
    int totalReservations() const { return m_totalReservations; }
    // The rows of `recent` whose status is exactly "confirmed".
    int confirmedRecent() const { return m_confirmedRecent; }
    // The total of the proofs of payment with status "submitted".
    int toVerify() const { return m_toVerify; }
    // For the owner: totalPaid and pendingPayout as peso texts; else empty.
    QVariantMap revenue() const { return m_revenue; }
    // For the owner: the setup reply's data, whole; else empty.
    QVariantMap setup() const { return m_setup; }
    bool loading() const { return m_pending > 0; }
    // Whether the bookings (recent, totalReservations, confirmedRecent) and
    // the queue count have loaded in this session: until then a zero or an
    // empty list is not known, and the page shows neither.
    bool recentLoaded() const { return m_recentLoaded; }
    bool toVerifyLoaded() const { return m_toVerifyLoaded; }
    // Whether the last reply of some read failed (and none of that read has
    // loaded since); `error` is the text of the latest such failure.
    bool failed() const { return m_failedReads != 0; }
    QString error() const { return m_error; }

    // Stores the owner flag, refreshes at once and (re)starts the minute's refresh.
    Q_INVOKABLE void activate(bool owner);
    // Stops the refresh; figures stay and replies under way still land.
    Q_INVOKABLE void deactivate();

    // Empties every figure, stops the refresh and drops the replies of the
    // ended session.
    void reset() override;

    // Whether the minute's refresh runs (between activate() and deactivate()).
    bool polling() const { return m_timer.isActive(); }
    // For tests: the refresh interval (polling::kIntervalMs by default).
    void setPollInterval(int ms) { m_timer.setInterval(ms); }
    // For benchmarks: the recent bookings asked for and shown (kRecentRows
    // by default, at least 1); the next load uses it.
    void setRecentRows(int rows) { m_recentRows = rows > 0 ? rows : kRecentRows; }
    bool owner() const { return m_owner; }

public slots:
    // The bookings and the queue count, then for the owner the revenue and
    // the checklist; for anyone else revenue and checklist are emptied.
    void refresh();

signals:
    void changed();

private:
    enum Read { Recent = 1, Queue = 2, Revenue = 4, Setup = 8 };

    // The guard of the reads of one kind.
    ReplyGuard &loadsOf(Read read);
    // Sends one read as the latest of its kind; its reply is handled while it
    // is, and `apply` runs on a successful one.
    void send(Read read, const char *path, const QUrlQuery &query, void (DashboardController::*apply)(const ApiResult &));
    void applyRecent(const ApiResult &result);
    void applyQueue(const ApiResult &result);
    void applyRevenue(const ApiResult &result);
    void applySetup(const ApiResult &result);
    void finishOne();

    ApiClient *m_api;
    QTimer m_timer;
    int m_recentRows = kRecentRows;
    bool m_owner = false;
    int m_pending = 0;
    QVariantList m_recent;
    int m_totalReservations = 0;
    int m_confirmedRecent = 0;
    int m_toVerify = 0;
    QVariantMap m_revenue;
    QVariantMap m_setup;
    bool m_recentLoaded = false;
    bool m_toVerifyLoaded = false;
    int m_failedReads = 0;   // Read bits
    QString m_error;

    // One guard per kind of read: a refresh's read replaces the earlier ones
    // of its kind (next()); reset() ends them all.
    ReplyGuard m_recentLoads;
    ReplyGuard m_queueLoads;
    ReplyGuard m_revenueLoads;
    ReplyGuard m_setupLoads;
};

} // namespace brivel
