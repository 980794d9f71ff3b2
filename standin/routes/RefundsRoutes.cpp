// Refunds: "/tenant/refunds", filtered by status ("pending", "completed",
// "no_refund" for declined and not due, "all"); a sent refund's proof link,
// "/tenant/refunds/:id/proof"; and the owner's two ways of closing one the
// venue owes: "/tenant/refunds/:id/settle" (a multipart upload of the
// amount, the channel, the reference, the date, the acknowledgement, the
// variance note when the amount differs from the policy's, and the proof
// file, in that order) and "/tenant/refunds/:id/decline" (a reason).
#include "standin/FormData.h"
#include "standin/Routing.h"
#include "standin/demo/Builders.h"

#include <QDate>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace brivel::standin {

namespace {

// 10 × 1024 × 1024. The test in settle is a strict "greater than", so a file of exactly this size
// is still taken.
constexpr qsizetype kMaxProofBytes = 10485760;
// Counted in UTF-8 bytes, not characters: 40 characters of three bytes each make 120 and are
// refused.
constexpr int kMaxReferenceBytes = 100;
// Shared by the variance note in settle and the reason in decline. Both refusals spell out the
// 1000, so change the texts along with the number.
constexpr int kMaxNoteBytes = 1000;

bool matchesRefundFilter(const QJsonObject &refund, const QString &filter)
{
    const QString status = refund.value("status").toString();
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return true;
    if (filter == QLatin1String("no_refund"))
        return status == QLatin1String("declined") || status == QLatin1String("not_required");
    // Any other filter is compared as it stands, so an unknown word gives an empty list and not an
    // error.
    return status == filter;
}

Response proofLink(const Call &call)
{
    const QJsonObject *refund = findById(call.data().refunds, call.param("id"));
    if (!refund)
        return notFound(QStringLiteral("Refund"));
    // Tested before the file is looked up, so a purged proof answers 410 with its own code and
    // doesn't fall into the 404 below.
    if (refund->value("proof_purged").toBool())
        return Response::fail(410, "The file was deleted at the end of its retention period.", "proof_purged");
    // settle stores the file under the name this same function gives, so the two calls have to
    // stay in step for a link to find its file.
    const QString name = refundProofFile(*refund);
    const std::optional<FileStore::File> file = call.platform.files().file(name);
    if (!refund->value("has_proof").toBool() || !file)
        return Response::fail(404, "This refund has no proof file.", "no_proof");
    return Response::ok(QJsonObject{{"url", call.platform.fileLink(name)},
                                    {"content_type", QString::fromLatin1(file->contentType)},
                                    {"file_name", refund->value("proof_name").toString()}});
}

// A refund the venue may close now, or the refusal.
std::optional<Response> refusalToClose(const QJsonObject *refund)
{
    // Comes first because the checks below read through the pointer. settle and decline both rely
    // on it and use the refund only after this function has returned nothing.
    if (!refund)
        return notFound(QStringLiteral("Refund"));
    // Asked before the status, so a refund that the platform owes gets this answer even while it
    // is pending.
    if (refund->value("owed_by").toString() == QLatin1String("platform"))
        return Response::fail(409, "Velmora holds this payment and is returning it; there is nothing for you to record.",
                              "owed_by_platform");
    // Both fields must agree. A missing "status" reads as empty and a missing "actionable" as
    // false, so an incomplete record is refused.
    if (refund->value("status").toString() != QLatin1String("pending") || !refund->value("actionable").toBool())
        return Response::fail(409, "This refund has already been closed.", "refund_closed");
    return std::nullopt;
}

// Who closed the refund, from the caller's account and device.
QJsonObject settlerOf(const Call &call)
{
    return QJsonObject{{"name", call.account.name},
                       {"role", call.account.role},
                       {"at", demo::Calendar::now()},
                       {"ip", "127.0.0.1"},
                       {"user_agent", QString::fromUtf8(call.request.header("User-Agent"))}};
}

// Whether the bytes are the kind of file their content type says.
bool bytesMatch(const QByteArray &type, const QByteArray &bytes)
{
    if (type == "image/jpeg")
        return bytes.startsWith("\xFF\xD8\xFF");
    if (type == "image/png")
        return bytes.startsWith("\x89PNG\r\n\x1A\n");
    // RIFF is a container that other formats use too, so the form type at bytes 8 to 11 has to
    // match as well. Bytes 4 to 7 hold the length and are skipped.
    if (type == "image/webp")
        return bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
    // The first four bytes are the length of the box, which varies, so the tag is looked for at
    // offset 4.
    if (type == "image/heic")
        return bytes.mid(4, 4) == "ftyp";
    // The header may follow a few leading bytes, so it is searched for in the first 1024 and not
    // only at the very start.
    if (type == "application/pdf")
        return bytes.left(1024).contains("%PDF-");
    return false;
}

// The stored name of an uploaded proof: its last path component, "proof"
// when nothing usable is left.
QString storedName(const QString &fileName)
{
    // Cuts at both kinds of separator, whichever system the name comes from: "C:\scans\may.pdf"
    // has no "/", passes the first cut whole and leaves "may.pdf" after the second. A name that
    // ends in a separator leaves nothing and becomes "proof".
    QString name = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Done before the test for an empty name, so a name made of control characters alone also ends
    // as "proof".
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("proof") : name;
}

// Amounts are compared as whole cents because doubles are not exact: 19.99 * 100.0 comes out just
// under 1999, which truncation would turn into 1998 and rounding brings back to 1999.
qint64 cents(double amount)
{
    return std::llround(amount * 100.0);
}

// Every check comes before the first write, so a refused settlement leaves the refund, the stored
// files and the revenue as they were. Keep new checks above the block that fills in the record.
Response settle(const Call &call)
{
    DemoData &data = call.data();
    QJsonObject *refund = findById(data.refunds, call.param("id"));
    if (const std::optional<Response> refusal = refusalToClose(refund))
        return *refusal;

    const std::optional<QList<FormPart>> form = readFormData(call.request);
    if (!form)
        return Response::fail(400, "Send the settlement as multipart/form-data.", "bad_form");
    QStringList names;
    for (const FormPart &part : *form)
        names << part.name;
    const QStringList fields{"amount", "method_id", "reference_no", "sent_on", "acknowledged"};
    // Comparing the whole list of names fixes the count and the order at once. The reads by index
    // below depend on it: 0 to 4 are the plain fields, 5 is the note when there is one, and the
    // proof is last.
    const bool withNote = names == fields + QStringList{"variance_note", "proof"};
    if (!withNote && names != fields + QStringList{"proof"})
        return Response::fail(422, "The settlement's parts are missing or out of order.", "bad_form");
    const FormPart &proof = form->last();

    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    const QString amountText = form->at(0).text();
    const double amount = amountText.toDouble();
    const double policy = refund->value("policy_amount").toDouble();
    const double paid = refund->value("amount_paid").toDouble();
    if (!decimal.match(amountText).hasMatch() || amount <= 0)
        return Response::fail(422, "Enter the amount you sent, such as 1500.00.", "bad_amount");
    // The ceiling is the larger of the two figures. With a policy amount of 800 and 1000 paid,
    // 1000.00 is accepted and 1000.01 refused.
    if (cents(amount) > cents(qMax(policy, paid)))
        return Response::fail(422, "That is more than the customer paid.", "amount_too_high");

    const QJsonObject *method = findById(data.paymentMethods, form->at(1).text());
    if (!method)
        return Response::fail(422, "Choose one of your payment channels.", "unknown_method");
    const QString reference = form->at(2).text().trimmed();
    if (reference.isEmpty() || reference.toUtf8().size() > kMaxReferenceBytes)
        return Response::fail(422, "Enter your transfer reference (100 bytes at most).", "bad_reference");
    const QDate sentOn = QDate::fromString(form->at(3).text(), Qt::ISODate);
    // The date is taken in the calendar's zone, as the venue sees it. At 20:00 UTC it is already
    // the next day in Manila, and a comparison with the UTC date would refuse a transfer made that
    // morning.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(demo::Calendar::zone()).date();
    if (!sentOn.isValid() || sentOn > today)
        return Response::fail(422, "Enter the date you sent it as YYYY-MM-DD, today or earlier.", "bad_date");
    if (form->at(4).text() != QLatin1String("true"))
        return Response::fail(422, "Confirm that you have sent the money.", "not_acknowledged");
    // Against a policy amount of 1500, sending 1200 is a variance and needs a note; sending
    // 1500.00 is not, and a note sent with it is dropped when the record is written.
    const bool variance = cents(amount) != cents(policy);
    // Index 5 is the note only in the longer form; in the shorter one it is the proof itself.
    const QString note = withNote ? form->at(5).text().trimmed() : QString();
    if (note.toUtf8().size() > kMaxNoteBytes)
        return Response::fail(422, "Your note is too long (1000 bytes at most).", "note_too_long");
    if (variance && note.isEmpty())
        return Response::fail(422, "Say why the amount differs from your policy.", "note_required");

    if (proof.data.size() > kMaxProofBytes)
        return Response::fail(413, "The proof is over 10 MB.", "file_too_large");
    static const QList<QByteArray> types{"image/jpeg", "image/png", "image/webp", "image/heic", "application/pdf"};
    // The declared type must be on the list and the content must bear it out. A new type needs an
    // entry here and a branch in bytesMatch, which answers false for types it doesn't know.
    if (proof.fileName.isEmpty() || !types.contains(proof.contentType) || !bytesMatch(proof.contentType, proof.data))
        return Response::fail(422, "Attach the receipt as a JPEG, PNG, WebP or PDF file.", "bad_file");

    // A reference to the refund found above, so these writes change that record and the reply
    // shows the result.
    QJsonObject &r = *refund;
    r["status"] = "completed";
    r["amount"] = amount;
    r["method_id"] = method->value("id");
    r["method_label"] = method->value("label");
    r["reference_no"] = reference;
    r["sent_on"] = sentOn.toString(Qt::ISODate);
    r["variance_note"] = variance ? note : QString();
    r["has_proof"] = true;
    r["proof_purged"] = false;
    r["proof_name"] = storedName(proof.fileName);
    // Together with the new status this makes refusalToClose turn away a second attempt, so the
    // revenue below is lowered once for a refund.
    r["actionable"] = false;
    r["settler"] = settlerOf(call);
    call.platform.files().put(refundProofFile(r), proof.data, proof.contentType);
    recordRefundPaid(data, amount);
    return Response::ok(r, QStringLiteral("Refund recorded. We have emailed the customer your reference."));
}

// Closes the refund through the same gate as settle, but reads a JSON body, stores no file and
// leaves the revenue alone, since no money was sent.
Response decline(const Call &call)
{
    QJsonObject *refund = findById(call.data().refunds, call.param("id"));
    if (const std::optional<Response> refusal = refusalToClose(refund))
        return *refusal;
    const QString reason = call.json().value("reason").toString().trimmed();
    if (reason.isEmpty())
        return Response::fail(422, "Say why no refund is due.", "reason_required");
    if (reason.toUtf8().size() > kMaxNoteBytes)
        return Response::fail(422, "Your reason is too long (1000 bytes at most).", "reason_too_long");
    QJsonObject &r = *refund;
    r["status"] = "declined";
    r["decline_reason"] = reason;
    r["actionable"] = false;
    r["settler"] = settlerOf(call);
    return Response::ok(r, QStringLiteral("Recorded. We have emailed the customer your reason."));
}

} // namespace

void installRefundsRoutes(Platform &platform)
{
    // Any member may read the list and fetch a proof link; closing a refund is kept to the owner.
    Routes(platform)
        .member("GET", "/tenant/refunds", [](const Call &call) {
            const QString filter = call.query(QStringLiteral("status"));
            return pagedList(call.data().refunds, call.request.query,
                             [&](const QJsonObject &refund) { return matchesRefundFilter(refund, filter); });
        })
        .member("GET", "/tenant/refunds/:id/proof", proofLink)
        .ownerOnly("POST", "/tenant/refunds/:id/settle", settle)
        .ownerOnly("POST", "/tenant/refunds/:id/decline", decline);
}

} // namespace brivel::standin
