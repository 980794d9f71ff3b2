// Closing a refund: recorded as sent, with its proof in one multipart upload,
// or declined with the reason the customer is sent.
#include "controllers/RefundsController.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include "api/ApiClient.h"
#include "controllers/ProofFile.h"
#include "rules/Display.h"
#include "rules/MoneyRules.h"

namespace brivel {

namespace {

// Why the settle form may not be sent as filled in, by the first thing
// missing; empty when it may. The dialog keeps its send button disabled in
// each of these cases, so the owner meets these texts only when a form
// reaches the controller some other way.
QString formRefusal(const QVariantMap &check, const QString &methodId, const QString &reference,
                    const QString &sentOn, bool hasProof, const QString &varianceNote, bool acknowledged)
{
    if (!check.value(QStringLiteral("valid")).toBool())
        return QStringLiteral("Enter the amount you sent as a number, such as 1500.00.");
    if (check.value(QStringLiteral("overpaid")).toBool())
        return QStringLiteral("That is more than this customer paid.");
    if (methodId.isEmpty())
        return QStringLiteral("Choose the account you sent it from.");
    if (reference.trimmed().isEmpty())
        return QStringLiteral("Enter your transfer reference.");
    if (sentOn.isEmpty())
        return QStringLiteral("Enter the date you sent it.");
    if (!hasProof)
        return QStringLiteral("Attach the transfer receipt.");
    if (check.value(QStringLiteral("variance")).toBool() && varianceNote.trimmed().isEmpty())
        return QStringLiteral("Say why the amount differs from your policy.");
    if (!acknowledged)
        return QStringLiteral("Confirm that you have actually sent the money.");
    return {};
}

MultipartField field(const char *name, const QString &value)
{
    return MultipartField{QString::fromLatin1(name), value.toUtf8(), {}, {}};
}

} // namespace

void RefundsController::settle(const QString &refundId, double policyAmount, double amountPaid,
                               const QString &amountText, const QString &methodId, const QString &reference,
                               const QString &sentOn, const QString &proofUrl, const QString &varianceNote,
                               bool acknowledged)
{
    const QString path = actionPath(kSettlePath, refundId);
    if (path.isEmpty())
        return;
    const QVariantMap form = check(policyAmount, amountPaid, amountText, methodId, reference, sentOn,
                                   !proofUrl.isEmpty(), varianceNote, acknowledged);
    const QString refusal = formRefusal(form, methodId, reference, sentOn, !proofUrl.isEmpty(), varianceNote,
                                        acknowledged);
    if (!refusal.isEmpty()) {
        failAction(refusal);
        return;
    }

    const QString filePath = proof_file::pathOf(proofUrl);
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        failAction(QStringLiteral("Could not read the attached file. Attach it again."));
        return;
    }
    if (file.size() > proof_file::kMaxBytes) {
        failAction(proof_file::tooLargeText());
        return;
    }
    // One byte past the cap tells a file that grew since it was picked.
    const QByteArray bytes = file.read(proof_file::kMaxBytes + 1);
    const QString name = fileNameOf(proofUrl);
    const QString fileRefusal = proof_file::refusalFor(name, bytes.size(), bytes.left(proof_file::kHeadBytes));
    if (!fileRefusal.isEmpty()) {
        failAction(fileRefusal);
        return;
    }
    const QByteArray type = proof_file::contentTypeFor(name, bytes.left(proof_file::kHeadBytes)).toLatin1();

    const double amount = form.value(QStringLiteral("amount")).toDouble();
    QList<MultipartField> parts{
        field("amount", money_rules::settlementAmountText(amount)),
        field("method_id", methodId),
        field("reference_no", display::clampUtf8(reference.trimmed(), kReferenceBytes)),
        field("sent_on", sentOn),
        field("acknowledged", QStringLiteral("true")),
    };
    // A note belongs to an amount that differs from the policy's; one typed
    // for such an amount and left behind when the amount was put back is
    // neither sent nor e-mailed.
    const QString note = display::clampUtf8(varianceNote.trimmed(), kNoteBytes);
    if (form.value(QStringLiteral("variance")).toBool() && !note.isEmpty())
        parts.append(field("variance_note", note));
    parts.append(MultipartField{QStringLiteral("proof"), bytes, name, type});

    ApiClient *client = api();
    actWith(
        refundId, [client, path, parts]() { return client->postMultipart(path, parts); },
        [this, refundId](const ApiResult &result) {
            setNotice(result.message.isEmpty() ? QStringLiteral("Refund recorded. The customer has been emailed.")
                                               : result.message);
            forgetProof(refundId);
            emit settled(refundId);
        });
}

void RefundsController::decline(const QString &refundId, const QString &reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString path = actionPath(kDeclinePath, refundId);
    if (path.isEmpty())
        return;
    const QJsonObject body{{QStringLiteral("reason"), display::clampUtf8(trimmed, kNoteBytes)}};
    act(refundId, path, body, [this, refundId](const ApiResult &result) {
        setNotice(result.message.isEmpty() ? QStringLiteral("Recorded. The customer has been emailed your reason.")
                                           : result.message);
        emit declined(refundId);
    });
}

} // namespace brivel
