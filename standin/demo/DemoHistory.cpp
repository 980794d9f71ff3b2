// What has happened to each demo booking so far, told from its own record
// and its proofs of payment: booked, paid or verified, confirmed, checked
// in, completed, cancelled or released. The routes that change a booking
// add their events with recordEvent().
#include "standin/demo/Builders.h"

#include <QJsonArray>
#include <algorithm>

namespace brivel::standin {

namespace {

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QDateTime instantOf(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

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

QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(QStringLiteral(" · "));
}

QList<QJsonObject> historyOf(const DemoData &d, const QJsonObject &b)
{
    const QString id = text(b, "id");
    const QString name = demo::customerName(b);
    const QString status = text(b, "status");
    const QString booked = text(b, "created_at");
    QList<QJsonObject> events;

    if (b.value("from_package").toBool()) {
        events << event("booked", QStringLiteral("Session %1 of %2 booked")
                                      .arg(b.value("session_index").toInt())
                                      .arg(text(b, "package_name")),
                        booked, person(name));
    } else if (b.value("customer_id").isNull()) {
        events << event("booked", QStringLiteral("Booked at the desk for %1").arg(name), booked);
    } else {
        events << event("booked", QStringLiteral("Booked online by %1").arg(name), booked, person(name));
    }

    // Payment: the proofs the customer uploaded, else the record's own review.
    QString paidAt;
    bool proofApproved = false;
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
    if (b.value("from_package").toBool())
        paidAt = booked;
    if (!paidAt.isEmpty())
        events << event("confirmed", QStringLiteral("Booking confirmed"), paidAt);

    if (!text(b, "checked_in_at").isEmpty())
        events << event("checked_in", QStringLiteral("Checked in"), text(b, "checked_in_at"));
    if (!text(b, "completed_at").isEmpty())
        events << event("completed", QStringLiteral("Marked completed"), text(b, "completed_at"));
    if (status == QLatin1String("cancelled")) {
        const QString reason = text(b, "cancel_reason");
        const bool released = reason.startsWith(QLatin1String("Hold released"));
        events << event(released ? "slot_released" : "cancelled",
                        released ? QStringLiteral("Slot released") : QStringLiteral("Booking cancelled"),
                        text(b, "cancelled_at"), {}, reason);
    }

    std::stable_sort(events.begin(), events.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return instantOf(text(a, "created_at")) < instantOf(text(b, "created_at"));
    });
    return events;
}

} // namespace

void seedHistory(DemoData &d)
{
    d.history.clear();
    for (const QJsonObject &b : d.reservations)
        d.history.insert(text(b, "id"), historyOf(d, b));
}

void recordEvent(DemoData &d, const QString &bookingId, const QString &kind, const QString &summary,
                 const QJsonObject &by, const QString &detail)
{
    d.history[bookingId].append(event(kind, summary, demo::Calendar::now(), by, detail));
}

} // namespace brivel::standin
