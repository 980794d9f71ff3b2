/*
 * Checks how one page of bookings is folded into customer groups, and how a group is split into
 * package sub-groups. Rows are built as plain maps and passed to groupByCustomer with a fixed
 * instant; a resulting group then goes to subGroupsOf. Both are plain function calls on values, so
 * the tests need no fixture, network or waiting. Results are mostly reduced to string lists, so
 * that one comparison covers both content and order.
 */
#include <QtTest>

#include "rules/ReservationGrouping.h"

using namespace brivel;
using namespace Qt::StringLiterals;

namespace {

// A fixed instant keeps results independent of the clock. It lies 30 minutes after the 06:00
// payment deadline used in the attention test.
const QDateTime kNow = QDateTime(QDate(2025, 3, 5), QTime(6, 30), Qt::UTC);

// A decorated booking with the keys grouping reads; more keys can be added.
QVariantMap booking(const QString &id, const QString &email, const QString &package = {},
                    const QString &date = QStringLiteral("2025-03-05"), const QVariantMap &more = {})
{
    QVariantMap row{{"id", id},
                    {"contact_email", email},
                    {"contact_name", QString()},
                    {"guest_name", QString()},
                    {"package_name", package},
                    {"slot_date", date},
                    {"_statusLabel", "Confirmed"}};
    // These go in last, and insert() replaces an existing key, so a test can override a default as
    // well as add to it.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// The row is taken by value, so the caller's map stays as it was and calls can be nested to set
// several keys.
QVariantMap named(QVariantMap row, const char *key, const QString &value)
{
    row.insert(QLatin1String(key), value);
    return row;
}

// A missing key yields an empty string, so the list stays as long as the input and positions still
// match.
QStringList field(const QVariantList &items, const char *key)
{
    QStringList out;
    for (const QVariant &item : items)
        out.append(item.toMap().value(QLatin1String(key)).toString());
    return out;
}

QStringList rowIds(const QVariant &rows)
{
    return field(rows.toList(), "id");
}

} // namespace

// Customer groups and package sub-groups of one page of bookings.
class TestReservationGrouping : public QObject
{
    Q_OBJECT

private slots:
    void emptyPage()
    {
        // An empty page gives no groups at all, not one group without rows.
        QCOMPARE(reservation_rules::groupByCustomer({}, kNow), QVariantList());
    }

    void onlyAdjacentRowsMerge_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("sizes");
        const QVariant a1 = booking("1", "a@x.ph"), a2 = booking("2", "a@x.ph"), b = booking("3", "b@x.ph");
        // The second run of the same customer opens a new group, so a key may occur twice on one
        // page and does not identify a group by itself.
        QTest::newRow("A B A") << QVariantList{a1, b, a2} << QStringList{"a@x.ph", "b@x.ph", "a@x.ph"}
                               << QStringList{"1", "1", "1"};
        QTest::newRow("A A B") << QVariantList{a1, a2, b} << QStringList{"a@x.ph", "b@x.ph"}
                               << QStringList{"2", "1"};
        QTest::newRow("e-mail case and blanks")
            << QVariantList{booking("1", "  Ana@Example.PH "), booking("2", "ana@example.ph")}
            << QStringList{"ana@example.ph"} << QStringList{"2"};
        // An e-mail of blanks only is empty after trimming, so it falls back to the id just as a
        // missing one does. Otherwise unrelated customers without an e-mail would end up in one
        // group.
        QTest::newRow("no e-mail: keyed by id")
            << QVariantList{booking("7", ""), booking("8", "  ")} << QStringList{"7", "8"}
            << QStringList{"1", "1"};
        QTest::newRow("no e-mail, same id")
            << QVariantList{booking("7", ""), booking("7", "")} << QStringList{"7"} << QStringList{"2"};
        // Only e-mails are lower-cased. Ids that differ in case stay separate keys.
        QTest::newRow("id is not lower-cased")
            << QVariantList{booking("AB", ""), booking("ab", "")} << QStringList{"AB", "ab"}
            << QStringList{"1", "1"};
        // Whole numbers read from JSON can arrive as doubles. 41 and 41.0 both turn into the text
        // "41", so these two rows share a group while 42 starts another.
        QTest::newRow("numeric ids from JSON")
            << QVariantList{QVariantMap{{"id", 41}}, QVariantMap{{"id", 41.0}}, QVariantMap{{"id", 42}}}
            << QStringList{"41", "42"} << QStringList{"2", "1"};
    }
    void onlyAdjacentRowsMerge()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, sizes);
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        QCOMPARE(field(groups, "key"), keys);
        QStringList got;
        for (const QVariant &g : groups)
            got.append(QString::number(g.toMap().value("rows").toList().size()));
        QCOMPARE(got, sizes);
    }

    void rowsKeptWholeAndInOrder()
    {
        // The dates run 7, 5, 6 and the ids 3, 1, 2, so sorting by either would be noticed. Rows
        // must keep the order of the page.
        const QVariantList rows{booking("3", "a@x.ph", "", "2025-03-07"), booking("1", "a@x.ph", "", "2025-03-05"),
                                booking("2", "a@x.ph", "", "2025-03-06")};
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        QCOMPARE(groups.size(), 1);
        const QVariantMap g = groups.first().toMap();
        QCOMPARE(g.value("rows").toList(), rows);
        // QVariantMap returns its keys sorted, hence the alphabetical list. An extra key fails
        // this as surely as a missing one.
        QCOMPARE(QStringList(g.keys()),
                 (QStringList{"attention", "key", "name", "packageName", "rows", "span"}));
    }

    void groupName_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("name");
        // Mixed case and outer blanks show the difference between key and name: the key is
        // normalised, the displayed e-mail is not.
        const QVariantMap base = booking("1", " Ana@X.ph ");
        // The name is the first non-empty value among contact name, guest name and e-mail, with
        // "Guest" as the last resort. Two are filled here to show which comes first.
        QTest::newRow("contact name") << QVariantList{named(named(base, "contact_name", "Ana Cruz"), "guest_name", "Guest A")}
                                      << "Ana Cruz";
        QTest::newRow("guest name") << QVariantList{named(base, "guest_name", "Guest A")} << "Guest A";
        QTest::newRow("e-mail as received") << QVariantList{base} << " Ana@X.ph ";
        // Names are not trimmed before the test for empty, so two blanks still win over the
        // e-mail.
        QTest::newRow("blanks count as a name") << QVariantList{named(base, "contact_name", "  ")} << "  ";
        QTest::newRow("Guest") << QVariantList{booking("1", "")} << "Guest";
        QTest::newRow("later rows never rename")
            << QVariantList{base, named(booking("2", "ana@x.ph"), "contact_name", "Ana Cruz")} << " Ana@X.ph ";
        // A QVariant holding a number converts to an empty map, so the row still forms a group,
        // without any e-mail, id or name.
        QTest::newRow("not a map reads as empty") << QVariantList{QVariant(42)} << "Guest";
    }
    void groupName()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, name);
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        QCOMPARE(groups.first().toMap().value("name").toString(), name);
    }

    void packageNameAndSpan_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<QString>("span");
        // When all dates are equal the span is that one date, not a range with the same date at
        // both ends.
        QTest::newRow("no packages")
            << QVariantList{booking("1", "a@x.ph"), booking("2", "a@x.ph")} << "" << "2025-03-05";
        // The group carries a package name only when all its rows share it. The later date comes
        // first in the page, yet the span runs from the earliest to the latest.
        QTest::newRow("one package")
            << QVariantList{booking("1", "a@x.ph", "Yoga 10", "2025-03-09"), booking("2", "a@x.ph", "Yoga 10", "2025-03-05")}
            << "Yoga 10" << u"2025-03-05 \u2013 2025-03-09"_s;
        QTest::newRow("package and single")
            << QVariantList{booking("1", "a@x.ph", "Yoga 10"), booking("2", "a@x.ph")} << "" << "2025-03-05";
        QTest::newRow("names differ in case")
            << QVariantList{booking("1", "a@x.ph", "Yoga"), booking("2", "a@x.ph", "yoga")} << "" << "2025-03-05";
        // Dates are ordered as text, and an empty string sorts before any other. The span
        // therefore begins with nothing in front of the dash.
        QTest::newRow("empty date sorts first")
            << QVariantList{booking("1", "a@x.ph", "", "2025-03-09"), booking("2", "a@x.ph", "", "")}
            << "" << u" \u2013 2025-03-09"_s;
        // Year-month-day text sorts in date order, so February comes out first and December last;
        // the June date in between is not shown.
        QTest::newRow("dates not reformatted")
            << QVariantList{booking("1", "a@x.ph", "", "2025-12-01"), booking("2", "a@x.ph", "", "2025-02-10"),
                            booking("3", "a@x.ph", "", "2025-06-30")}
            << "" << u"2025-02-10 \u2013 2025-12-01"_s;
    }
    void packageNameAndSpan()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, packageName);
        QFETCH(QString, span);
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().toMap().value("packageName").toString(), packageName);
        QCOMPARE(groups.first().toMap().value("span").toString(), span);
    }

    void attentionCountsAtTheGivenInstant()
    {
        const QVariantMap overdueHold = booking("1", "a@x.ph", "", "2025-03-05",
                                                {{"status", "pending_payment"},
                                                 {"payment_deadline", "2025-03-05T06:00:00Z"}});
        // Proof awaiting verification needs attention at either instant, whereas the hold above
        // counts only once its deadline has passed.
        const QVariantMap proof = booking("2", "a@x.ph", "", "2025-03-05",
                                          {{"status", "confirmed"}, {"payment_status", "awaiting_verification"}});
        const QVariantMap settled = booking("3", "a@x.ph", "", "2025-03-05",
                                            {{"status", "confirmed"}, {"payment_status", "paid"}});
        const QVariantList rows{overdueHold, proof, settled};

        auto attention = [&](const QDateTime &now) {
            return reservation_rules::groupByCustomer(rows, now).first().toMap().value("attention").toInt();
        };
        // At 06:30 the hold is 30 minutes overdue and the proof is waiting, giving 2. At 05:00 the
        // deadline is still an hour away and only the proof counts.
        QCOMPARE(attention(kNow), 2);
        QCOMPARE(attention(QDateTime(QDate(2025, 3, 5), QTime(5, 0), Qt::UTC)), 1);
    }

    void inputIsNotChanged()
    {
        // The e-mails differ in case and just one row has a package, so key normalising and
        // splitting both take place while the input is being watched.
        const QVariantList rows{booking("1", "A@x.ph", "P"), booking("2", "a@x.ph")};
        const QVariantList copy = rows;
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        reservation_rules::subGroupsOf(groups.first().toMap(), true);
        QCOMPARE(rows, copy);
    }

    void subGroups_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("ids"); // row ids per sub-group, joined by commas

        // Names alternate on purpose. Unlike customer groups, sub-groups gather rows that are not
        // adjacent: row 4 joins row 1 under Yoga 10, and row 5 joins row 2 among the single
        // bookings.
        const QVariantList mixed{booking("1", "a@x.ph", "Yoga 10"), booking("2", "a@x.ph"),
                                 booking("3", "a@x.ph", "Pilates 5"), booking("4", "a@x.ph", "Yoga 10"),
                                 booking("5", "a@x.ph")};
        // A split key is the group's key, "::" and the package name. Single bookings have no name,
        // so their key ends in the separator.
        QTest::newRow("split by name, first occurrence order")
            << mixed << true << QStringList{"a@x.ph::Yoga 10", "a@x.ph::", "a@x.ph::Pilates 5"}
            << QStringList{"Yoga 10", "Single bookings", "Pilates 5"} << QStringList{"1,4", "2,5", "3"};
        QTest::newRow("not split")
            << mixed << false << QStringList{"a@x.ph"} << QStringList{""} << QStringList{"1,2,3,4,5"};
        // Splitting is asked for, but with one name there is nothing to separate, so the result
        // matches the unsplit form: the group's own key and an empty label.
        QTest::newRow("one package, split: no band")
            << QVariantList{booking("1", "a@x.ph", "Yoga 10"), booking("2", "a@x.ph", "Yoga 10")} << true
            << QStringList{"a@x.ph"} << QStringList{""} << QStringList{"1,2"};
        // Having no package counts as a name of its own, so one package and one single booking are
        // enough to split.
        QTest::newRow("package and single, split")
            << QVariantList{booking("1", "a@x.ph", "Yoga 10"), booking("2", "a@x.ph")} << true
            << QStringList{"a@x.ph::Yoga 10", "a@x.ph::"} << QStringList{"Yoga 10", "Single bookings"}
            << QStringList{"1", "2"};
        QTest::newRow("names compared case-sensitively")
            << QVariantList{booking("1", "a@x.ph", "Yoga"), booking("2", "a@x.ph", "yoga")} << true
            << QStringList{"a@x.ph::Yoga", "a@x.ph::yoga"} << QStringList{"Yoga", "yoga"}
            << QStringList{"1", "2"};
        // With no e-mail the group is keyed by the id, and the lone sub-group takes over that key
        // unchanged.
        QTest::newRow("single row") << QVariantList{booking("9", "")} << true << QStringList{"9"}
                                    << QStringList{""} << QStringList{"9"};
    }
    void subGroups()
    {
        QFETCH(QVariantList, rows);
        QFETCH(bool, split);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, ids);
        const QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
        QCOMPARE(groups.size(), 1);
        const QVariantList subs = reservation_rules::subGroupsOf(groups.first().toMap(), split);
        QCOMPARE(field(subs, "key"), keys);
        QCOMPARE(field(subs, "label"), labels);
        QStringList gotIds;
        for (const QVariant &sub : subs) {
            QCOMPARE(QStringList(sub.toMap().keys()), (QStringList{"key", "label", "rows"}));
            // Joining the ids keeps their order, so "1,4" checks the sequence within a sub-group
            // as well as its members.
            gotIds.append(rowIds(sub.toMap().value("rows")).join(QLatin1Char(',')));
        }
        QCOMPARE(gotIds, ids);
    }
};

QTEST_GUILESS_MAIN(TestReservationGrouping)
#include "tst_reservation_grouping.moc"
