#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "controllers/ListController.h"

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
// nothing needs the venue and no view was chosen before. Its page, totals,
// loads, refresh, notice and one action at a time are ListController's.
class ReservationsController : public ListController
{
    Q_OBJECT
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY listChanged)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString noticeTone READ noticeTone NOTIFY noticeChanged)

public:
    // The list with its counts, and the row actions ("%1": the booking's id,
    // see api_path::withId).
    static constexpr char kListPath[] = "/tenant/reservations";
    static constexpr char kSummaryPath[] = "/tenant/reservations/summary";
    static constexpr char kCheckInPath[] = "/tenant/reservations/%1/check-in";
    static constexpr char kReleasePath[] = "/tenant/reservations/%1/release";
    static constexpr char kCompletePath[] = "/tenant/reservations/%1/complete";

    explicit ReservationsController(ApiClient *api, QObject *parent = nullptr);
    ~ReservationsController() override;

    // The view ids, in the order the page shows them.
    static const QStringList &views();

    QString view() const { return filter(); }
    // The bookings of the page on show, grouped by customer (loaded() says
    // whether they are the view's).
    QVariantList groups() const { return shown(); }
    QVariantMap summary() const { return m_summary; }
    // noticeTone(): "success" after an action that worked, "warning" after
    // one that failed, empty while there is no notice: the outcome's tone,
    // never read from the words of the text.

    // Page 1 of `view`, also when it is the current one; any text but a view
    // id is ignored. The summary is not reloaded.
    Q_INVOKABLE void setView(const QString &view);
    // The summary, then the current page.
    void refresh() override;

    // The row actions; each is ignored while another one runs. An id that
    // cannot name one booking sends nothing and says so in the notice.
    Q_INVOKABLE void checkIn(const QString &id);
    Q_INVOKABLE void release(const QString &id);
    Q_INVOKABLE void complete(const QString &id);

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
    //                 currency code when it names another ("USD 230.00");
    //                 "—" when total_amount is no figure (record::amount)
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

signals:
    void viewChanged();
    void summaryChanged();

private:
    QString endpoint() const override;
    QUrlQuery pageQuery() const override;
    QVariantList present(const QList<QVariantMap> &rows) const override;
    void filterChanged() override { emit viewChanged(); }
    void loadSummary();
    void applySummary(const ApiResult &result);
    void mutate(const QString &id, const char *pathPattern, const QJsonObject &body, const QString &successText);

    // The view was chosen, by setView() or by the first successful summary.
    bool m_viewSettled = false;
    QVariantMap m_summary;
};

} // namespace brivel
