#pragma once

#include "controllers/PagedController.h"

namespace brivel {

// The queue of customers' proofs of payment (for a booking or for a package
// of sessions), by review status, and the venue's two decisions on a proof:
// approve it once the money has arrived, or reject it with a reason. Also
// fetches the short-lived links to the proof files.
class PaymentsController : public PagedController
{
    Q_OBJECT
public:
    // The list; a proof's file link, its approval and its rejection ("%1":
    // the submission's id, see api_path::withId).
    static constexpr char kListPath[] = "/tenant/payment-submissions";
    static constexpr char kProofPath[] = "/tenant/payment-submissions/%1/proof";
    static constexpr char kApprovePath[] = "/tenant/payment-submissions/%1/approve";
    static constexpr char kRejectPath[] = "/tenant/payment-submissions/%1/reject";

    // Review notes are capped in UTF-8 bytes, as the platform counts them.
    static constexpr int kNoteBytes = 1000;

    explicit PaymentsController(ApiClient *api, QObject *parent = nullptr);

    // A fresh link to the proof file of one submission, into proofs[id].
    Q_INVOKABLE void fetchProof(const QString &submissionId);
    // Approves a proof; the note (optional, trimmed and capped) stays with
    // the record for the venue's team. Ignored while another decision of
    // this list is on its way.
    Q_INVOKABLE void approve(const QString &submissionId, const QString &note);
    // Rejects a proof with the reason the customer is told (required: a
    // blank one sends nothing and changes nothing). `releaseSlot` asks the
    // platform to cancel the booking and free its slot as well.
    Q_INVOKABLE void reject(const QString &submissionId, const QString &note, bool releaseSlot);

    // The submission record, kept whole, with its display keys. Writes
    // _isPack, _refLower, _ref, _subjectWord, _amount, _owed, _uploaded,
    // _when, _bookingLine, _statusLabel and _statusTone on every row;
    // _packLine and _sessionsLine on a package's proof only; _review (a
    // provenance map) only when the record carries a review. _amount and
    // _owed read their amounts by record::amount: "—" for a value that is
    // no figure.
    static QVariantMap decorate(const QVariantMap &row);

signals:
    void approved(const QString &submissionId);
    void rejected(const QString &submissionId);

protected:
    QString endpoint() const override;
    void addQuery(QUrlQuery &query) const override;
    bool validTab(const QString &tab) const override;
    QVariantMap decorateRow(const QVariantMap &row) const override;
};

} // namespace brivel
