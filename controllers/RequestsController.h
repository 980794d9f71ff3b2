#pragma once

#include "controllers/PagedController.h"

namespace brivel {

// Customers' requests about their bookings (cancel, move, ask), by status tab,
// and the venue's one action on a request: its answer.
class RequestsController : public PagedController
{
    Q_OBJECT
public:
    // The list, and the answer to one request ("%1": its id, see api_path::withId).
    static constexpr char kListPath[] = "/tenant/reservation-requests";
    static constexpr char kRespondPath[] = "/tenant/reservation-requests/%1/respond";

    // Replies to customers are capped in UTF-8 bytes, as the platform counts them.
    static constexpr int kMessageBytes = 2000;

    explicit RequestsController(ApiClient *api, QObject *parent = nullptr);

    // Sends the venue's answer: "answered" for an enquiry, "approved" or
    // "declined" for a cancellation or a move. Ignored while another answer
    // of this list is on its way.
    Q_INVOKABLE void respond(const QString &requestId, const QString &outcome, const QString &message);

    // The request record, kept whole, with its display keys; shared with the
    // booking dialog. Writes _kindLabel, _kindIcon, _statusLabel, _statusTone,
    // _total and _guests, and _responder (the provenance map with its `verb`)
    // only when the record has a responder. _total reads its amount by
    // record::amount: "—" for a value that is no figure.
    static QVariantMap decorate(const QVariantMap &row);

signals:
    void responded(const QString &requestId);

protected:
    QString endpoint() const override;
    void addQuery(QUrlQuery &query) const override;
    bool validTab(const QString &tab) const override;
    QVariantMap decorateRow(const QVariantMap &row) const override;
};

} // namespace brivel
