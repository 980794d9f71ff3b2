/*
 * Judges a booking row from its status, payment status and payment deadline, and answers with a
 * badge, a yes or no, or an action code. isOverdueHold() is the shared test: needsVenue() and
 * actionFor() both build on it, so a row counted as needing the venue is also one whose action is
 * "verify" or "release". Passing the same now to all of them keeps one page consistent, since a
 * deadline could otherwise pass between two calls.
 */
#include "rules/ReservationRules.h"

#include "rules/BookingTime.h"
#include "rules/Record.h"
#include "rules/RulesDetail.h"

#include <QHash>

#include <iterator>
#include <utility>

namespace brivel::reservation_rules {

using rules_detail::badge;

QVariantMap statusBadge(const QString &status)
{
    struct Entry
    {
        const char *label;
        const char *tone;
    };
    // Filled on the first call (thread-safe static initialisation) and kept
    // for the run.
    static const QHash<QString, Entry> map = [] {
        const std::pair<const char *, Entry> rows[] = {
            {"pending_payment", {"Pending Payment", "amber"}},
            {"confirmed", {"Confirmed", "green"}},
            {"checked_in", {"Checked In", "blue"}},
            {"completed", {"Completed", "gray"}},
            {"cancelled", {"Cancelled", "red"}},
            {"no_show", {"No Show", "red"}},
            {"active", {"Active", "green"}},
            {"draft", {"Draft", "amber"}},
            {"inactive", {"Inactive", "gray"}},
            {"pending", {"Pending", "amber"}},
            {"awaiting_verification", {"Awaiting Verification", "purple"}},
            {"paid", {"Paid", "green"}},
            {"partially_refunded", {"Partially Refunded", "gray"}},
            {"processing", {"Processing", "blue"}},
            {"failed", {"Failed", "red"}},
            {"refunded", {"Refunded", "gray"}},
            {"approved", {"Approved", "green"}},
            {"rejected", {"Rejected", "red"}},
            {"revoked", {"Revoked", "red"}},
            {"suspended", {"Suspended", "red"}},
            {"deleted", {"Deleted", "gray"}},
        };
        QHash<QString, Entry> h;
        h.reserve(int(std::size(rows)));
        for (const auto &row : rows)
            h.insert(QLatin1String(row.first), row.second);
        return h;
    }();

    const auto it = map.constFind(status);
    if (it != map.constEnd())
        return badge(QLatin1String(it->label), QLatin1String(it->tone));
    // A code outside the table still gets a readable badge: "on_hold" would show as "on hold" in
    // gray.
    return badge(rules_detail::codeWords(status), QStringLiteral("gray"));
}

bool viewSplitsByPackage(const QString &view)
{
    return view == QLatin1String("upcoming") || view == QLatin1String("past")
        || view == QLatin1String("all");
}

bool isOverdueHold(const QVariantMap &row, const QDateTime &now)
{
    if (record::text(row, QStringLiteral("status")) != QLatin1String("pending_payment"))
        return false;
    const QString payment = record::text(row, QStringLiteral("payment_status"));
    // Money received, or a proof waiting to be checked, takes the row out of the overdue holds
    // however old its deadline is.
    if (payment == QLatin1String("paid") || payment == QLatin1String("awaiting_verification"))
        return false;
    const QDateTime deadline = booking_time::parseInstant(record::text(row, QStringLiteral("payment_deadline")));
    // A deadline that does not parse never makes a hold overdue. The comparison is strict: at the
    // very instant of the deadline the hold still stands.
    return deadline.isValid() && deadline < now;
}

bool needsVenue(const QVariantMap &row, const QDateTime &now)
{
    if (record::text(row, QStringLiteral("payment_status")) == QLatin1String("awaiting_verification"))
        return true;
    return isOverdueHold(row, now);
}

QString actionFor(const QVariantMap &row, const QDateTime &now)
{
    // Comes before the booking status, so a confirmed booking with a proof waiting gives "verify"
    // and offers "check_in" once the payment status has moved on. It cannot clash with "release",
    // because isOverdueHold() refuses this payment status.
    if (record::text(row, QStringLiteral("payment_status")) == QLatin1String("awaiting_verification"))
        return QStringLiteral("verify");
    if (isOverdueHold(row, now))
        return QStringLiteral("release");
    const QString status = record::text(row, QStringLiteral("status"));
    if (status == QLatin1String("confirmed"))
        return QStringLiteral("check_in");
    if (status == QLatin1String("checked_in"))
        return QStringLiteral("complete");
    return {};
}

// The tests run from most to least decisive and the first match gives the badge, so their order is
// part of the rule: package, then payment status, then deadline.
QVariantMap paymentCell(const QVariantMap &row, const QDateTime &now)
{
    const QString payment = record::text(row, QStringLiteral("payment_status"));
    // A package booking shows as covered whatever its payment status, even an empty one, except
    // "paid", which goes on to the badges for money received.
    if (row.value(QStringLiteral("from_package")).toBool() && payment != QLatin1String("paid"))
        return badge(QStringLiteral("Paid with package"), QStringLiteral("brand"));
    if (payment.isEmpty())
        return badge(QStringLiteral("Not started"), QStringLiteral("dim"));
    if (payment == QLatin1String("awaiting_verification"))
        return badge(QStringLiteral("Proof to verify"), QStringLiteral("amber"));
    if (payment == QLatin1String("paid")) {
        if (record::text(row, QStringLiteral("payment_provider")) == QLatin1String("manual"))
            return badge(QStringLiteral("Paid to you"), QStringLiteral("green"));
        return badge(QStringLiteral("Paid online"), QStringLiteral("green"));
    }
    if (payment == QLatin1String("refunded") || payment == QLatin1String("partially_refunded"))
        return badge(QStringLiteral("Refunded"), QStringLiteral("muted"));

    // Payment statuses not handled above, "pending" or "failed" for instance, end up here, where
    // the deadline alone decides. The text is kept beside the parsed instant because
    // instantShort() formats from the text.
    const QString deadlineText = record::text(row, QStringLiteral("payment_deadline"));
    const QDateTime deadline = booking_time::parseInstant(deadlineText);
    if (!deadline.isValid())
        return badge(QStringLiteral("Awaiting payment"), QStringLiteral("muted"));
    // Uses the same strict comparison as isOverdueHold(), so a deadline equal to now still reads
    // "Due" here and is not yet releasable there.
    if (deadline < now)
        return badge(QStringLiteral("Payment overdue"), QStringLiteral("danger"));
    return badge(QStringLiteral("Due ") + booking_time::instantShort(deadlineText), QStringLiteral("muted"));
}

} // namespace brivel::reservation_rules
