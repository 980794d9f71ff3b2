#pragma once

#include <QStringList>
#include <QUrl>

#include "controllers/PagedController.h"

namespace brivel {

// The refunds the venue owes its customers on cancelled bookings, by status
// tab, and how each was closed: recorded as sent from one of the venue's own
// accounts (amount, channel, reference, date and a proof file, in one upload)
// or declined with a reason the customer is sent. Also the venue's payment
// channels, for the settle form's "Sent from" choice.
class RefundsController : public PagedController
{
    Q_OBJECT
    Q_PROPERTY(QVariantList methods READ methods NOTIFY methodsChanged)

public:
    // The list; one refund's proof link, settlement and decline ("%1": its
    // id, see api_path::withId). The venue's payment channels are read from
    // the payment setup's path (MoneyController::kMethodsPath).
    static constexpr char kListPath[] = "/tenant/refunds";
    static constexpr char kProofPath[] = "/tenant/refunds/%1/proof";
    static constexpr char kSettlePath[] = "/tenant/refunds/%1/settle";
    static constexpr char kDeclinePath[] = "/tenant/refunds/%1/decline";

    // Texts the platform caps in UTF-8 bytes: the transfer reference, and
    // the variance note and the decline reason.
    static constexpr int kReferenceBytes = 100;
    static constexpr int kNoteBytes = 1000;

    explicit RefundsController(ApiClient *api, QObject *parent = nullptr);
    ~RefundsController() override;

    QVariantList methods() const { return m_methods; }

    // A fresh short-lived link to the proof file of a sent refund, into
    // proofs[refundId].
    Q_INVOKABLE void fetchProof(const QString &refundId);
    // Reloads the payment channels; a failed load keeps the list it had.
    Q_INVOKABLE void loadMethods();

    // The settle form's live check (money_rules::settleCheck): valid,
    // amount, variance, overpaid, canSend.
    Q_INVOKABLE QVariantMap check(double policyAmount, double amountPaid, const QString &amountText,
                                  const QString &methodId, const QString &reference, const QString &sentOn,
                                  bool hasProof, const QString &varianceNote, bool acknowledged) const;
    // Today in the booking zone, YYYY-MM-DD: the form's default date sent.
    Q_INVOKABLE QString today() const;
    // Empty when the picked file can be attached, else why not.
    Q_INVOKABLE QString checkProofFile(const QString &fileUrl) const;
    // The picked file's name as shown and sent.
    Q_INVOKABLE QString fileNameOf(const QString &fileUrl) const;
    // The proof picker's filters (proof_file::pickerFilters), the first one
    // chosen when it opens.
    Q_INVOKABLE QStringList proofFilters() const;
    // The folder the proof picker opens in, as a file URL: the user's
    // pictures folder, else home, else the folder of the proof picked last
    // (proof_file::startFolder).
    Q_INVOKABLE QUrl proofFolder() const;
    // Notes the folder of a picked proof, for proofFolder().
    Q_INVOKABLE void notePickedProof(const QString &fileUrl);

    // Records a refund as sent, with the form as the owner filled it in:
    // the same values as check(), with the proof's file URL for hasProof.
    // The form is checked again here, and the file read and judged; what
    // the form would not allow is refused with an action error and sends
    // nothing. The variance note goes only with an amount that differs from
    // the policy's. Ignored while another action of the list runs.
    Q_INVOKABLE void settle(const QString &refundId, double policyAmount, double amountPaid,
                            const QString &amountText, const QString &methodId, const QString &reference,
                            const QString &sentOn, const QString &proofUrl, const QString &varianceNote,
                            bool acknowledged);
    // Records that no refund is due, with the reason the customer is sent;
    // a blank reason sends nothing.
    Q_INVOKABLE void decline(const QString &refundId, const QString &reason);

    // The refund record, kept whole, with its display keys. Writes
    // _statusLabel, _statusTone, _caption, _figure, _policy, _paid,
    // _isPlatform, _showProof, _actionLabel and _cancelled, and _settler
    // (the provenance map with its `verb`) only when the record has a
    // settler. The money texts read their amounts by record::amount: "—"
    // for a value that is no figure. _policyAmount and _paidAmount are the
    // policy's amount and what the customer paid as numbers, for the settle
    // form, each only when its value is a figure.
    static QVariantMap decorate(const QVariantMap &row);

    // Also forgets the payment channels and the folder of the last picked
    // proof, and drops a channel list still on its way.
    void reset() override;

signals:
    void methodsChanged();
    void settled(const QString &refundId);
    void declined(const QString &refundId);

protected:
    QString endpoint() const override;
    void addQuery(QUrlQuery &query) const override;
    bool validTab(const QString &tab) const override;
    QVariantMap decorateRow(const QVariantMap &row) const override;

private:
    QVariantList m_methods;
    QString m_lastProofFolder;
    // Ended by reset(): a channel list of an ended session does not land.
    ReplyGuard m_methodLoads;
};

} // namespace brivel
