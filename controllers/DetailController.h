#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "api/ReplyGuard.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// What the booking dialog shows beyond the booking's own record: the listing
// it is for (the entity record) and its history (what happened to it, the
// customer's requests on it, and the multi-session package it was paid from,
// if any). Read-only: it sends no writes, has no timer and loads only when
// the dialog asks; the data stays until the next load or the end of the
// session.
//
// Each load of the listing and of the history is its own: a reply is
// applied only while its load is the latest of its part (a new load() of
// any booking, the same one included, or a retry replaces the earlier ones)
// and its session has not ended. So a late answer of an earlier opening of
// the same booking, of another booking, or of the account that signed out
// changes nothing; and a success clears its part's failure.
class DetailController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap entity READ entity NOTIFY entityChanged)
    Q_PROPERTY(bool entityLoading READ entityLoading NOTIFY entityChanged)
    Q_PROPERTY(bool entityFailed READ entityFailed NOTIFY entityChanged)
    Q_PROPERTY(QVariantList timeline READ timeline NOTIFY historyChanged)
    Q_PROPERTY(QVariantList requests READ requests NOTIFY historyChanged)
    Q_PROPERTY(QVariantMap ledger READ ledger NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
    Q_PROPERTY(bool historyFailed READ historyFailed NOTIFY historyChanged)

public:
    // The listing and the booking's history ("%1": the id, see api_path::withId).
    static constexpr char kEntityPath[] = "/tenant/entities/%1";
    static constexpr char kTimelinePath[] = "/tenant/reservations/%1/timeline";

    explicit DetailController(ApiClient *api, QObject *parent = nullptr);
    ~DetailController() override;

    QVariantMap entity() const { return m_entity; }
    bool entityLoading() const { return m_entityLoading; }
    // The listing was asked for and did not come (no answer, an error, or an
    // id that cannot name a listing). A booking without a listing id is no
    // failure: nothing is asked.
    bool entityFailed() const { return m_entityFailed; }
    QVariantList timeline() const { return m_timeline; }
    QVariantList requests() const { return m_requests; }
    QVariantMap ledger() const { return m_ledger; }
    bool historyLoading() const { return m_historyLoading; }
    bool historyFailed() const { return m_historyFailed; }

    // Empties the listing and the history at once and sets both loading
    // flags, so the previous booking never shows, then asks for both. A
    // booking without an id asks for nothing and shows nothing; a listing id
    // that is empty sends no listing request.
    Q_INVOKABLE void load(const QString &reservationId, const QString &entityId);
    // Asks again for the part of the booking on show that failed, leaving
    // the other part as it is; ignored while that part loads or when it did
    // not fail.
    Q_INVOKABLE void retryEntity();
    Q_INVOKABLE void retryHistory();

    // The labelled lines of "The booking" for a decorated reservation, each a
    // map of `label`, `value` and `strong` (true only on "Total"): "Check in",
    // "Check out" and "Nights" for a stay counted in nights, else "Date" and
    // "Time"; then "Guests", "Unit" and "Package" when set, "Total",
    // "Booked", and "Cancelled" for a cancelled booking. The total reads
    // its amount by record::amount: "—" for a value that is no figure. Pure.
    Q_INVOKABLE static QVariantList bookingRows(const QVariantMap &reservation);

    // History events kept whole, with the display keys:
    //   _marker  always: the event marker of `kind` (icon, tone)
    //   _stamp   always: when it happened, in the booking zone with its offset
    //   _by      only when `by` is a map with a key: the name (or "a
    //            since-removed account"), then " · " and the address and
    //            " · " and the device, each only when given
    static QVariantList decorateEvents(const QVariantList &events);
    // The package ledger kept whole, with _facts (the package facts) and
    // _events (its `events`, decorated as above); a ledger without any key
    // stays empty.
    static QVariantMap decorateLedger(const QVariantMap &package);

    // Forgets the booking on show and drops every reply still on its way.
    void reset() override;

signals:
    void entityChanged();
    void historyChanged();

private:
    // Sends GET of `path` as the latest load of its part (`loads`); `apply`
    // takes its answer while that load is still the latest.
    void request(const QString &path, ReplyGuard &loads, void (DetailController::*apply)(const ApiResult &));
    void applyEntity(const ApiResult &result);
    void applyHistory(const ApiResult &result);

    ApiClient *m_api;
    QString m_currentId;
    QString m_entityId;
    QVariantMap m_entity;
    bool m_entityLoading = false;
    bool m_entityFailed = false;
    QVariantList m_timeline;
    QVariantList m_requests;
    QVariantMap m_ledger;
    bool m_historyLoading = false;
    bool m_historyFailed = false;

    // The latest load of each part alone lands; load() and reset() end
    // every earlier one.
    ReplyGuard m_entityLoads;
    ReplyGuard m_historyLoads;
};

} // namespace brivel
