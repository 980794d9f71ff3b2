#pragma once

#include "controllers/PagedController.h"

namespace brivel {

// The venue's payout history: the transfers the platform has made to the
// venue's bank account. Read-only and unfiltered: one tab ("all"), paged in
// the server's order; no row actions, proofs or notices.
class PayoutsController : public PagedController
{
    Q_OBJECT
public:
    static constexpr char kListPath[] = "/tenant/payouts";

    explicit PayoutsController(ApiClient *api, QObject *parent = nullptr);

    // The payout record, kept whole, with its display texts: _period,
    // _gross, _fee, _net, _statusLabel, _statusTone and _ref. The amounts
    // are pesos whatever the record says of its currency; the fee is a
    // deduction, written with one minus sign (U+2212) before its size. An
    // amount that is missing or null is 0; one that does not read as a
    // number shows as "—", as does an empty reference.
    static QVariantMap decorate(const QVariantMap &row);

protected:
    QString endpoint() const override;
    void addQuery(QUrlQuery &query) const override;
    bool validTab(const QString &tab) const override;
    QVariantMap decorateRow(const QVariantMap &row) const override;
};

} // namespace brivel
