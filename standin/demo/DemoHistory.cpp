// What has happened to each demo booking so far, told from its own record,
// its proofs of payment, the customer's requests on it and its refund:
// booked, a payment link sent, paid or verified, confirmed, checked in,
// completed, cancelled or released, a request asked, answered or withdrawn,
// a refund due, sent, declined or failed. The routes that change a booking
// add their events with recordEvent().
#include "standin/demo/Builders.h"

#include <QJsonArray>
#include <algorithm>

namespace brivel::standin {

namespace {

// An absent key, a null or a value that isn't a string reads as an empty string, so callers can
// test isEmpty() without first looking for the key.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Text that is empty or not ISO 8601 gives an invalid QDateTime. Time sums and the final sort go
// through here, so they work on moments rather than on text.
QDateTime instantOf(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// The kind, summary and created_at keys are always present, even when the time is empty; "detail"
// and "by" are left out altogether when empty.
QJsonObject event(const QString &kind, const QString &summary, const QString &at, const QJsonObject &by = {},
                  const QString &detail = {})
{
    QJsonObject e{{"kind", kind}, {"summary", summary}, {"created_at", at}};
    if (!detail.isEmpty())
        e.insert("detail", detail);
    if (!by.isEmpty())
        e.insert("by", by);
    return e;
}

// The "by" of something a customer did: a name alone, with no ip or user_agent. An empty name
// still makes a non-empty object, so event() keeps the "by".
QJsonObject person(const QString &name)
{
    return QJsonObject{{"name", name}};
}

// The reviewer of a payment, in the "by" form of an event.
QJsonObject reviewer(const QJsonObject &review)
{
    return QJsonObject{{"name", text(review, "reviewed_by_name")},
                       {"ip", text(review, "reviewer_ip")},
                       {"user_agent", text(review, "reviewer_user_agent")}};
}

// Empty parts are dropped before joining so that no separator is left dangling: {"GCash", "", "PHP
// 500"} becomes "GCash · PHP 500".
QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(QStringLiteral(" · "));
}

// The "by" of a request's or refund's actor (its plain form).
QJsonObject actorOf(const QJsonObject &plain)
{
    // All three keys are set even when the plain object is empty, so event() still writes a "by",
    // with blank values.
    return QJsonObject{{"name", text(plain, "name")}, {"ip", text(plain, "ip")},
                       {"user_agent", text(plain, "user_agent")}};
}

// Any kind other than the two named here is told as a question.
QString askedFor(const QString &kind)
{
    if (kind == QLatin1String("cancellation"))
        return QStringLiteral("Asked to cancel");
    if (kind == QLatin1String("reschedule"))
        return QStringLiteral("Asked to move the booking");
    return QStringLiteral("Asked a question");
}

// A request: asked, then answered (a move approved is a reschedule) or
// withdrawn.
void addRequestEvents(QList<QJsonObject> &events, const DemoData &d, const QJsonObject &r)
{
    const QString kind = text(r, "kind");
    const QString status = text(r, "status");
    const QString asked = text(r, "created_at");
    // Told for every request whatever its status; the branches below add at most one more event,
    // and none for a status they don't name.
    events << event("request_opened", askedFor(kind), asked, person(text(r, "contact_name")), text(r, "message"));
    const QJsonObject responder = r.value("responder").toObject();
    const QString reply = text(r, "response_message");
    // This has to come before the general branch, which also matches "approved" and would tell a
    // move as "Request approved", without the new time.
    if (status == QLatin1String("approved") && kind == QLatin1String("reschedule")) {
        events << event("rescheduled", QStringLiteral("Moved to %1").arg(text(r, "proposed_label")),
                        text(responder, "at"), actorOf(responder), reply);
    } else if (status == QLatin1String("approved") || status == QLatin1String("declined")
               || status == QLatin1String("answered")) {
        const QString what = status == QLatin1String("answered") ? QStringLiteral("Question answered")
                           : status == QLatin1String("approved") ? QStringLiteral("Request approved")
                                                                 : QStringLiteral("Request declined");
        events << event("request_responded", what, text(responder, "at"), actorOf(responder), reply);
    } else if (status == QLatin1String("withdrawn")) {
        // The withdrawal time is worked out, not read from the request: two hours after asking,
        // but no later than the demo's start. Asked at 09:00, it is 11:00 if the demo started at
        // 15:00, and 10:00 if it started at 10:00.
        const QDateTime at = std::min(instantOf(asked).addSecs(2 * 3600), d.startedAt);
        events << event("request_withdrawn", QStringLiteral("Request withdrawn by the customer"),
                        demo::Calendar::instant(at));
    }
}

// A refund: due when the booking was cancelled, then sent, declined or failed.
void addRefundEvents(QList<QJsonObject> &events, const QJsonObject &f)
{
    const QString status = text(f, "status");
    // Leaving here keeps the "refund due" event out too, so such a refund adds nothing to the
    // history.
    if (status == QLatin1String("not_required"))
        return;
    const QString currency = text(f, "currency");
    const QString cancelled = text(f, "cancelled_at");
    // The sum due is policy_amount, while the "sent" event below shows amount; the two are
    // separate fields and may differ.
    events << event("refund_due", QStringLiteral("Refund of %1 due").arg(demo::moneyText(f.value("policy_amount").toDouble(), currency)),
                    cancelled, {}, text(f, "policy_note"));
    const QJsonObject settler = f.value("settler").toObject();
    if (status == QLatin1String("completed")) {
        events << event("refund_sent", QStringLiteral("Refund sent"), text(settler, "at"), actorOf(settler),
                        joined({text(f, "method_label"), text(f, "reference_no"),
                                demo::moneyText(f.value("amount").toDouble(), currency)}));
    } else if (status == QLatin1String("declined")) {
        events << event("refund_declined", QStringLiteral("Refund declined"), text(settler, "at"), actorOf(settler),
                        text(f, "decline_reason"));
    } else if (status == QLatin1String("failed")) {
        // The failure is placed one hour after the cancellation: cancelled at 14:00, failed at
        // 15:00.
        const QDateTime at = instantOf(cancelled).addSecs(3600);
        events << event("refund_failed", QStringLiteral("The platform's refund did not go through"),
                        demo::Calendar::instant(at), {}, QStringLiteral("The card issuer refused it; Velmora support will retry."));
    }
}

// Gathers events by subject (booking, payment, visit, requests, refunds) and puts them in time
// order only at the end. It reads the data without changing it.
QList<QJsonObject> historyOf(const DemoData &d, const QJsonObject &b)
{
    const QString id = text(b, "id");
    const QString name = demo::customerName(b);
    const QString status = text(b, "status");
    const QString booked = text(b, "created_at");
    QList<QJsonObject> events;

    // Tested first, so a package session is told as one even when its customer_id is null.
    if (b.value("from_package").toBool()) {
        events << event("booked", QStringLiteral("Session %1 of %2 booked")
                                      .arg(b.value("session_index").toInt())
                                      .arg(text(b, "package_name")),
                        booked, person(name));
    } else if (b.value("customer_id").isNull()) {
        // Reached only for an explicit JSON null; a record lacking the customer_id key counts as
        // booked online. No "by" is given here.
        events << event("booked", QStringLiteral("Booked at the desk for %1").arg(name), booked);
    } else {
        events << event("booked", QStringLiteral("Booked online by %1").arg(name), booked, person(name));
    }

    // Payment: the proofs the customer uploaded, else the record's own review.
    QString paidAt;
    // Set once a proof is approved, so that the booking's own payment_review doesn't add a second
    // "Payment verified".
    bool proofApproved = false;
    // Each proof for the booking is told, so a rejected one followed by an approved one leaves
    // both on the record. If several are approved, the last in the list sets paidAt.
    for (const QJsonObject &s : d.submissions) {
        if (text(s, "reservation_id") != id)
            continue;
        events << event("proof_submitted", QStringLiteral("Proof of payment uploaded"), text(s, "created_at"),
                        person(text(s, "payer_name")),
                        joined({text(s, "method_label"), text(s, "reference_no"),
                                demo::moneyText(s.value("amount").toDouble(), text(s, "currency"))}));
        const QJsonObject review = s.value("review").toObject();
        if (text(s, "status") == QLatin1String("approved")) {
            proofApproved = true;
            paidAt = text(review, "reviewed_at");
            events << event("payment_approved", QStringLiteral("Payment verified"), paidAt, reviewer(review));
        } else if (text(s, "status") == QLatin1String("rejected")) {
            events << event("payment_rejected", QStringLiteral("Proof of payment rejected"),
                            text(review, "reviewed_at"), reviewer(review), text(s, "review_note"));
        }
    }
    const QJsonObject review = b.value("payment_review").toObject();
    if (text(b, "payment_status") == QLatin1String("paid")) {
        if (text(b, "payment_provider") == QLatin1String("online")) {
            // Both online times are derived from the booking time and capped at the demo's start.
            // Booked at 10:00:00, the link goes out at 10:00:30 and payment lands at 10:03:00; had
            // the demo started at 10:01:00, payment would be told at 10:01:00.
            events << event("payment_link_issued", QStringLiteral("Payment link sent"),
                            demo::Calendar::instant(std::min(instantOf(booked).addSecs(30), d.startedAt)), {},
                            text(b, "contact_email"));
            const QDateTime at = std::min(instantOf(booked).addSecs(180), d.startedAt);
            paidAt = demo::Calendar::instant(at);
            events << event("paid", QStringLiteral("Paid online"), paidAt, {},
                            demo::moneyText(b.value("amount_paid").toDouble(), text(b, "currency")));
        } else if (!proofApproved && !text(review, "reviewed_at").isEmpty()) {
            paidAt = text(review, "reviewed_at");
            events << event("payment_approved", QStringLiteral("Payment verified"), paidAt, reviewer(review),
                            joined({text(review, "method_label"), text(review, "reference_no")}));
        }
    }
    // A package session counts as confirmed the moment it is booked, replacing any payment time
    // found above.
    if (b.value("from_package").toBool())
        paidAt = booked;
    // paidAt doubles as the sign that the booking was confirmed: while it is empty, no such event
    // is added.
    if (!paidAt.isEmpty())
        events << event("confirmed", QStringLiteral("Booking confirmed"), paidAt);

    // Check-in and completion follow their timestamps, not the status, so a booking cancelled
    // after check-in keeps both events.
    if (!text(b, "checked_in_at").isEmpty())
        events << event("checked_in", QStringLiteral("Checked in"), text(b, "checked_in_at"));
    if (!text(b, "completed_at").isEmpty())
        events << event("completed", QStringLiteral("Marked completed"), text(b, "completed_at"));
    if (status == QLatin1String("cancelled")) {
        const QString reason = text(b, "cancel_reason");
        // Only the start of the reason tells a released hold from a cancellation, and the match is
        // case-sensitive; rewording that prefix where reasons are written would turn releases into
        // cancellations.
        const bool released = reason.startsWith(QLatin1String("Hold released"));
        events << event(released ? "slot_released" : "cancelled",
                        released ? QStringLiteral("Slot released") : QStringLiteral("Booking cancelled"),
                        text(b, "cancelled_at"), {}, reason);
    }

    for (const QJsonObject &r : d.requests) {
        if (text(r, "reservation_id") == id)
            addRequestEvents(events, d, r);
    }
    for (const QJsonObject &f : d.refunds) {
        if (text(f, "reservation_id") == id)
            addRefundEvents(events, f);
    }

    // Stability matters because "confirmed" carries the same time as the payment or booking behind
    // it; events with equal times keep the order they were added in, so the cause stays ahead of
    // its result.
    std::stable_sort(events.begin(), events.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return instantOf(text(a, "created_at")) < instantOf(text(b, "created_at"));
    });
    return events;
}

} // namespace

// Rebuilds every history from the records, dropping events added by recordEvent(). Reservations,
// submissions, requests and refunds must be filled beforehand, since whatever is missing then goes
// untold.
void seedHistory(DemoData &d)
{
    d.history.clear();
    for (const QJsonObject &b : d.reservations)
        d.history.insert(text(b, "id"), historyOf(d, b));
}

// Stamps the event with the current demo time and appends it without sorting again. An id with no
// history yet gets a new list.
void recordEvent(DemoData &d, const QString &bookingId, const QString &kind, const QString &summary,
                 const QJsonObject &by, const QString &detail)
{
    d.history[bookingId].append(event(kind, summary, demo::Calendar::now(), by, detail));
}

} // namespace brivel::standin
