#pragma once

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

// One page of bookings read as customers: adjacent rows of one customer
// merge into a group, and a group's rows can be banded by package.
// Namespace brivel::reservation_rules, of the ReservationRules family (see
// ReservationRules.h).
namespace brivel::reservation_rules {

// The customer groups of a page, in order of their first rows; only
// adjacent rows merge. Each group holds key, name, rows, attention (rows
// that need the venue at now), packageName and span. The input is not
// changed.
QVariantList groupByCustomer(const QVariantList &rows, const QDateTime &now);

// The package sub-groups {key, label, rows} of a customer group: one
// unlabelled entry with every row, unless split is set and the rows carry
// two or more package names (no package counting as one name); then one
// entry per name in order of first occurrence.
QVariantList subGroupsOf(const QVariantMap &group, bool split);

} // namespace brivel::reservation_rules
