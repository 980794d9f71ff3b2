// Refunds on the demo's cancelled bookings, newest first: three the venue
// owes, two sent with their proofs (one for less than the policy, with the
// owner's note why), one declined, one not due and one that the platform
// owes and could not send. Also the refund a cancellation
// opens while the stand-in runs.
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

namespace {

struct Policy {
    double amount = 0;
    QString note;
};

// The venue's cancellation policy: all of what was paid back up to 7 days
// before the booking's date, half up to 2 days before, nothing after.
Policy policyOf(const QJsonObject &booking)
{
    const double paid = booking.value("amount_paid").toDouble();
    const QDate cancelled = QDateTime::fromString(booking.value("cancelled_at").toString(), Qt::ISODate)
                                .toTimeZone(Calendar::zone()).date();
    const QDate starts = QDate::fromString(booking.value("slot_date").toString(), Qt::ISODate);
    const qint64 ahead = cancelled.isValid() && starts.isValid() ? cancelled.daysTo(starts) : 0;
    if (paid <= 0)
        return {0, QStringLiteral("Nothing was paid on this booking.")};
    if (ahead >= 7)
        return {paid, QStringLiteral("Cancelled %1 days ahead: all of it back.").arg(ahead)};
    if (ahead >= 2)
        return {paid / 2, QStringLiteral("Cancelled %1 days ahead: half back.").arg(ahead)};
    return {0, QStringLiteral("Cancelled less than 2 days ahead: no refund under the policy.")};
}

Refund refundOn(const QString &id, const QJsonObject &booking)
{
    const Policy p = policyOf(booking);
    return std::move(Refund(id).on(booking).policy(p.amount, p.note));
}

} // namespace

void seedRefunds(DemoData &d)
{
    const Calendar cal(d.startedAt);
    const Account &owner = *d.account(demo::kOwnerEmail);

    d.refunds = {
        refundOn("rf_1008", reservation(d, "4822")).pending(),
        refundOn("rf_1007", reservation(d, "4814")).pending(),
        refundOn("rf_1006", reservation(d, "4832")).pending(),
        refundOn("rf_1005", reservation(d, "4905"))
            .sent(1900, Actor(owner, cal.at(-7, 9, 30)), "GCash", "7013 552 880", cal.date(-7), "gcash-refund.jpg")
            .set("variance_note", "Kept \u20b1200 for the transfer fee, as agreed with Lea on the phone."),
        refundOn("rf_1004", reservation(d, "4861"))
            .sent(7500, Actor(owner, cal.at(-38, 14, 2)), "BPI ****4421", "BPI-0303-9912", cal.date(-38),
                  "bpi-transfer.pdf"),
        refundOn("rf_1003", reservation(d, "4852"))
            .declined(Actor(owner, cal.at(-11, 23, 1)), "Cancelled after the no-refund window."),
        refundOn("rf_1002", reservation(d, "4892")).notRequired(),
        refundOn("rf_1001", reservation(d, "4804")).failed(),
    };
}

QJsonObject openRefund(DemoData &d, const QJsonObject &booking)
{
    int last = 1000;
    for (const QJsonObject &r : d.refunds)
        last = qMax(last, r.value("id").toString().mid(3).toInt());
    Refund refund = refundOn(QStringLiteral("rf_%1").arg(last + 1), booking);
    if (refund.build().value("policy_amount").toDouble() > 0)
        refund.pending();
    else
        refund.notRequired();
    const QJsonObject record = refund;
    d.refunds.prepend(record);
    return record;
}

} // namespace brivel::standin
