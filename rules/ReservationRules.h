#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The booking rules: status badges of bookings and payouts, the payment
// cell and the one action of a booking row, and which views band a
// customer's bookings by package. None reads the clock: `now` is the one
// instant at which the caller judges a whole page. Namespace
// brivel::reservation_rules, of the ReservationRules family: ReservationRules
// (this) and ReservationGrouping.
namespace brivel::reservation_rules {

// A booking or payout status as a badge {label, tone}; any other status
// gives itself with every "_" made a blank, and "gray".
QVariantMap statusBadge(const QString &status);

// True for exactly "upcoming", "past" and "all".
bool viewSplitsByPackage(const QString &view);

// An unpaid hold ("pending_payment", payment neither "paid" nor
// "awaiting_verification") whose payment deadline is strictly before now.
bool isOverdueHold(const QVariantMap &row, const QDateTime &now);

// A proof of payment to review, or an overdue hold.
bool needsVenue(const QVariantMap &row, const QDateTime &now);

// The row's one action: "verify", "release", "check_in", "complete", or
// empty text for none.
QString actionFor(const QVariantMap &row, const QDateTime &now);

// The payment column's badge {label, tone}.
QVariantMap paymentCell(const QVariantMap &row, const QDateTime &now);

} // namespace brivel::reservation_rules
