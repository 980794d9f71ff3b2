/*
 * Folds a page of booking rows into customer groups, then splits one group's rows by package on
 * request. groupByCustomer() walks the rows once to collect groups and a second time to work out
 * each group's attention count, shared package and date span. Its maps are what subGroupsOf()
 * takes, through their "key" and "rows" entries. Row order is kept throughout, so the caller's
 * sorting decides what ends up merged.
 */
#include "rules/ReservationGrouping.h"

#include "rules/Record.h"
#include "rules/ReservationRules.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace brivel::reservation_rules {


namespace {

// Trimming and lower case let one address typed in two ways match. A row without an email falls
// back to its booking id, so two such bookings with different ids do not merge.
QString customerKey(const QVariantMap &row)
{
    const QString email = record::text(row, QStringLiteral("contact_email")).trimmed().toLower();
    return email.isEmpty() ? record::text(row, QStringLiteral("id")) : email;
}

// The first non-empty text wins, in the order of the list. A group takes its name from its first
// row; later rows do not change it.
QString customerName(const QVariantMap &row)
{
    for (const QString &key : {QStringLiteral("contact_name"), QStringLiteral("guest_name"),
                               QStringLiteral("contact_email")}) {
        const QString name = record::text(row, key);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Guest");
}

struct Group
{
    QString key;
    QString name;
    QVariantList rows;      // the input elements, unchanged
    // Kept beside the input elements so that the counting, package and span passes need not
    // convert every row again.
    QList<QVariantMap> maps; // the same rows as read
};

// "2025-03-05 – 2025-03-09": the first and last slot date in text order.
QString spanOf(const QList<QVariantMap> &rows)
{
    QStringList dates;
    dates.reserve(rows.size());
    for (const QVariantMap &row : rows)
        dates.append(record::text(row, QStringLiteral("slot_date")));
    // minmax_element on an empty list returns the end iterator, which must not be dereferenced
    // below.
    if (dates.isEmpty())
        return {};
    // Comparing as text gives calendar order because ISO dates put year, month and day in falling
    // weight with fixed widths. The rows themselves may come in any order.
    const auto [first, last] = std::minmax_element(dates.cbegin(), dates.cend());
    if (*first == *last)
        return *first;
    return *first + QStringLiteral(" \u2013 ") + *last;
}

// The one package name every row carries (the empty name counting as one),
// or empty text when there are two or more.
QString sharedPackageName(const QList<QVariantMap> &rows)
{
    QString shared;
    // Tells "no row read yet" from "the first row has an empty name": without it, the names "" and
    // "Gold" would wrongly count as one shared name.
    bool seen = false;
    for (const QVariantMap &row : rows) {
        const QString name = record::text(row, QStringLiteral("package_name"));
        if (!seen) {
            shared = name;
            seen = true;
        } else if (name != shared) {
            return {};
        }
    }
    return shared;
}

} // namespace

QVariantList groupByCustomer(const QVariantList &rows, const QDateTime &now)
{
    QList<Group> groups;
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        const QString key = customerKey(map);
        // Looks at the last group alone, so customers A, A, B, A give three groups, and the key of
        // A then occurs twice in the result.
        if (!groups.isEmpty() && groups.last().key == key) {
            groups.last().rows.append(row);
            groups.last().maps.append(map);
            continue;
        }
        groups.append(Group{key, customerName(map), QVariantList{row}, QList<QVariantMap>{map}});
    }

    QVariantList result;
    result.reserve(groups.size());
    for (const Group &g : groups) {
        int attention = 0;
        for (const QVariantMap &row : g.maps) {
            if (needsVenue(row, now))
                ++attention;
        }
        result.append(QVariantMap{
            {QStringLiteral("key"), g.key},
            {QStringLiteral("name"), g.name},
            {QStringLiteral("rows"), g.rows},
            {QStringLiteral("attention"), attention},
            {QStringLiteral("packageName"), sharedPackageName(g.maps)},
            {QStringLiteral("span"), spanOf(g.maps)},
        });
    }
    return result;
}

QVariantList subGroupsOf(const QVariantMap &group, bool split)
{
    const QVariantList rows = group.value(QStringLiteral("rows")).toList();
    const QString key = group.value(QStringLiteral("key")).toString();
    const QVariantMap whole{
        {QStringLiteral("key"), key},
        {QStringLiteral("label"), QString()},
        {QStringLiteral("rows"), rows},
    };
    if (!split)
        return {whole};

    // Three structures move together: indexOf maps a name to its position, which is the same in
    // names and rowsOf. The hash has no order of its own, so names carries the order for the
    // output.
    QStringList names; // in order of first occurrence
    QHash<QString, qsizetype> indexOf;
    QList<QVariantList> rowsOf;
    for (const QVariant &row : rows) {
        const QString name = record::text(row.toMap(), QStringLiteral("package_name"));
        auto it = indexOf.constFind(name);
        if (it == indexOf.constEnd()) {
            // The size is taken before the append, so it is the position the new name is about to
            // get; appending first would shift every index by one.
            it = indexOf.insert(name, names.size());
            names.append(name);
            rowsOf.append(QVariantList());
        }
        rowsOf[*it].append(row);
    }
    // One package name for all rows needs no bands, so the group comes back whole and unlabelled,
    // as without split.
    if (names.size() < 2)
        return {whole};

    QVariantList result;
    result.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // The package name makes the key distinct within the group: key "b7" gives "b7::Gold", and
        // "b7::" for the rows without a package.
        result.append(QVariantMap{
            {QStringLiteral("key"), key + QStringLiteral("::") + name},
            {QStringLiteral("label"), name.isEmpty() ? QStringLiteral("Single bookings") : name},
            {QStringLiteral("rows"), rowsOf.at(i)},
        });
    }
    return result;
}

} // namespace brivel::reservation_rules
