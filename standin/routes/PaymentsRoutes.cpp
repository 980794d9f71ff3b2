// Proofs of payment: "/tenant/payment-submissions" by review status
// ("submitted", "approved", "rejected", "all"), a signed link to a proof's
// file, and the venue's two decisions. Approving a booking's proof marks the
// booking paid and confirms it; approving a package's proof marks the
// package paid. Rejecting one lets the customer upload a corrected proof,
// or, when the venue asks for it, cancels the booking and frees its slot.
#include "standin/Routing.h"
#include "standin/demo/Builders.h"

#include <QJsonArray>

namespace brivel::standin {

namespace {

// Lists proofs of payment, links to their files and records the venue's decision on them. Both
// decisions start with pendingSubmission(), which finds the stored proof and lets it be decided
// only once, and then check the note before anything is changed. The decision is written on the
// proof first and then carried over to the package or the booking it pays for, with packageOf()
// choosing between them. The proof is copied into the reply last, so the client sees its new
// state.
constexpr int kMaxNoteBytes = 1000;

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// An empty status is accepted and means the same as "all".
bool knownFilter(const QString &status)
{
    return status.isEmpty() || status == QLatin1String("all") || status == QLatin1String("submitted")
           || status == QLatin1String("approved") || status == QLatin1String("rejected");
}

// One entry of a package's own history, as the seed writes them.
void addPackageEvent(QJsonObject &purchase, const QString &kind, const QString &summary, const QString &detail)
{
    // toArray() gives a copy, so the extended array has to be put back into the purchase below. A
    // purchase without events starts a new array.
    QJsonArray events = purchase.value(QLatin1String("events")).toArray();
    events.append(QJsonObject{{"kind", kind}, {"summary", summary}, {"created_at", demo::Calendar::now()},
                              {"detail", detail}});
    purchase["events"] = events;
}

// A booking's proof has no such package id, and each missing step reads as empty, so an empty
// result means the proof is for a booking.
QString packageOf(const QJsonObject &submission)
{
    return submission.value(QLatin1String("package")).toObject().value(QLatin1String("purchase_id")).toString();
}

// Who decided, from where: recorded on the proof and, once paid, on the
// booking.
QJsonObject reviewBy(const Call &call, const QJsonObject &submission)
{
    return demo::Actor(call.account, demo::Calendar::now())
        .from(QStringLiteral("127.0.0.1"), QString::fromUtf8(call.request.header("User-Agent")))
        .via(text(submission, "method_label"), text(submission, "reference_no"))
        .reviewForm();
}

// The submission a decision is about, still awaiting review; otherwise the
// refusal to answer with.
QJsonObject *pendingSubmission(const Call &call, Response *refusal)
{
    // This points at the stored proof, not a copy, so what the callers write through it is kept.
    QJsonObject *row = findById(call.data().submissions, call.param("id"));
    if (!row) {
        *refusal = notFound(QStringLiteral("Proof of payment"));
        return nullptr;
    }
    // Without this check a second decision could overwrite the first, for example by rejecting a
    // proof whose booking is already paid. The 409 tells a client that its list is out of date.
    if (text(*row, "status") != QLatin1String("submitted")) {
        *refusal = Response::fail(409, QStringLiteral("This proof has already been reviewed."),
                                  QStringLiteral("already_reviewed"));
        return nullptr;
    }
    return row;
}

Response proofLink(const Call &call)
{
    const QJsonObject *row = findById(call.data().submissions, call.param("id"));
    if (!row)
        return notFound(QStringLiteral("Proof of payment"));
    // Checked before the file is looked up, so that a file deleted on schedule answers 410 and is
    // not mistaken for one that was not found, which answers 404.
    if (row->value("proof_purged").toBool())
        return Response::fail(410, QStringLiteral("The file was deleted at the end of its retention period."),
                              QStringLiteral("proof_purged"));
    const QString name = paymentProofFile(*row);
    const std::optional<QByteArray> type = call.platform.files().contentType(name);
    if (!type)
        return notFound(QStringLiteral("Proof file"));
    return Response::ok(QJsonObject{{"url", call.platform.fileLink(name)},
                                    {"content_type", QString::fromLatin1(*type)},
                                    {"file_name", text(*row, "proof_name")},
                                    {"expires_in", call.platform.files().linkLifetime()}});
}

Response approve(const Call &call)
{
    Response refusal;
    QJsonObject *row = pendingSubmission(call, &refusal);
    if (!row)
        return refusal;
    // The note is optional here: a missing one reads as empty and passes. reject() insists on one.
    const QString note = call.json().value("note").toString();
    if (note.toUtf8().size() > kMaxNoteBytes)
        return Response::fail(422, QStringLiteral("The note is too long (1000 bytes at most)."),
                              QStringLiteral("note_too_long"));

    DemoData &data = call.data();
    // Built once and used for both the proof and the booking or package, so the reviewer and the
    // time of review agree on them.
    const QJsonObject review = reviewBy(call, *row);
    (*row)["status"] = "approved";
    (*row)["review"] = review;
    (*row)["review_note"] = note;

    // Only reports whether the proof names an email address; nothing in this handler sends a
    // receipt.
    QJsonObject reply{{"receipt_emailed", !text(*row, "customer_email").isEmpty()}};
    const QString purchaseId = packageOf(*row);
    if (!purchaseId.isEmpty()) {
        QJsonObject *purchase = findById(data.packages, purchaseId);
        int credits = 0;
        // If the purchase cannot be found the proof is still approved, and the reply gives 0
        // credits.
        if (purchase) {
            (*purchase)["status"] = "paid";
            (*purchase)["paid_at"] = review.value("reviewed_at");
            credits = purchase->value("credits_total").toInt();
            addPackageEvent(*purchase, QStringLiteral("payment_approved"), QStringLiteral("Payment verified"),
                            QStringLiteral("by %1").arg(call.account.name));
        }
        reply["package_purchase_id"] = purchaseId;
        reply["credits_total"] = credits;
    } else if (QJsonObject *booking = findById(data.reservations, text(*row, "reservation_id"))) {
        (*booking)["payment_status"] = "paid";
        (*booking)["payment_provider"] = "manual";
        (*booking)["payment_review"] = review;
        (*booking)["amount_paid"] = row->value("amount");
        // Only a booking waiting for payment moves to confirmed. One with another status keeps it,
        // though its payment is recorded.
        if (text(*booking, "status") == QLatin1String("pending_payment"))
            (*booking)["status"] = "confirmed";
        reply["reservation_id"] = text(*booking, "id");
        reply["reservation_status"] = text(*booking, "status");
    }
    reply["submission"] = *row;
    return Response::ok(reply, QStringLiteral("Payment verified."));
}

Response reject(const Call &call)
{
    Response refusal;
    QJsonObject *row = pendingSubmission(call, &refusal);
    if (!row)
        return refusal;
    const QJsonObject body = call.json();
    const QString note = body.value("note").toString();
    // Trimming serves only to refuse a reason made of spaces; the proof keeps the note as it was
    // sent.
    if (note.trimmed().isEmpty())
        return Response::fail(422, QStringLiteral("Say why you can't accept this proof."),
                              QStringLiteral("note_required"));
    if (note.toUtf8().size() > kMaxNoteBytes)
        return Response::fail(422, QStringLiteral("The reason is too long (1000 bytes at most)."),
                              QStringLiteral("note_too_long"));

    DemoData &data = call.data();
    (*row)["status"] = "rejected";
    (*row)["review"] = reviewBy(call, *row);
    (*row)["review_note"] = note;

    QJsonObject reply;
    const QString purchaseId = packageOf(*row);
    if (!purchaseId.isEmpty()) {
        // A package has no slot to free; it waits for a corrected proof.
        if (QJsonObject *purchase = findById(data.packages, purchaseId))
            addPackageEvent(*purchase, QStringLiteral("payment_rejected"), QStringLiteral("Proof of payment rejected"),
                            note.trimmed());
        reply["package_purchase_id"] = purchaseId;
        reply["slot_released"] = false;
    } else {
        // Stays false unless the booking is really cancelled below, so the reply tells what
        // happened and not what was asked for.
        bool released = false;
        if (QJsonObject *booking = findById(data.reservations, text(*row, "reservation_id"))) {
            // Only a booking still held for its payment can be let go.
            const bool held = text(*booking, "status") == QLatin1String("pending_payment");
            // Both conditions are needed. A booking that is already confirmed is left alone even
            // when release_slot is true, and a release_slot that is absent or not a boolean counts
            // as false. A held booking that is not released goes back to a pending payment.
            if (held && body.value("release_slot").toBool(false)) {
                (*booking)["status"] = "cancelled";
                (*booking)["payment_status"] = "rejected";
                (*booking)["cancelled_at"] = demo::Calendar::now();
                (*booking)["cancel_reason"] = QStringLiteral("Proof of payment rejected: %1").arg(note.trimmed());
                released = true;
            } else if (held) {
                (*booking)["payment_status"] = "pending";
            }
            reply["reservation_id"] = text(*booking, "id");
        }
        reply["slot_released"] = released;
    }
    reply["submission"] = *row;
    return Response::ok(reply, QStringLiteral("Proof rejected."));
}

} // namespace

void installPaymentsRoutes(Platform &platform)
{
    Routes(platform)
        .member("GET", "/tenant/payment-submissions", [](const Call &call) {
            const QString status = call.query(QStringLiteral("status"));
            if (!knownFilter(status))
                return Response::fail(422, QStringLiteral("status must be submitted, approved, rejected or all."),
                                      QStringLiteral("validation_error"));
            const bool all = status.isEmpty() || status == QLatin1String("all");
            // The lambda picks the rows, while the request's query goes along for pagedList() to
            // use.
            return pagedList(call.data().submissions, call.request.query, [&](const QJsonObject &row) {
                return all || text(row, "status") == status;
            });
        })
        .member("GET", "/tenant/payment-submissions/:id/proof", proofLink)
        .member("POST", "/tenant/payment-submissions/:id/approve", approve)
        .member("POST", "/tenant/payment-submissions/:id/reject", reject);
}

} // namespace brivel::standin
