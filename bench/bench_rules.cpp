#include <QtTest>

#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/Peso.h"
#include "rules/ReservationGrouping.h"
#include "rules/ReservationRules.h"

#include <algorithm>
#include <limits>

using namespace brivel;

namespace {

const QDateTime kNow(QDate(2025, 3, 5), QTime(6, 30), Qt::UTC);

// A page of bookings shaped like the server's: customers in runs of one to
// four adjacent rows, some with packages, a mix of statuses, payments and
// deadlines on both sides of kNow.
QVariantList makeRows(int count)
{
    static const char *statuses[] = {"pending_payment", "confirmed", "checked_in", "completed", "cancelled"};
    static const char *payments[] = {"", "awaiting_verification", "paid", "refunded", "link_sent"};
    static const char *packages[] = {"", "", "Yoga 10", "Pilates 5"};
    QVariantList rows;
    rows.reserve(count);
    int customer = 0;
    int runLeft = 0;
    for (int i = 0; i < count; ++i) {
        if (runLeft == 0) {
            ++customer;
            runLeft = 1 + customer % 4;
        }
        --runLeft;
        const QDateTime deadline = kNow.addSecs((i % 7 - 3) * 3600);
        rows.append(QVariantMap{
            {"id", QString::number(100000 + i)},
            {"contact_email", QStringLiteral(" Guest%1@Example.ph").arg(customer)},
            {"contact_name", QStringLiteral("Guest %1").arg(customer)},
            {"guest_name", QString()},
            {"package_name", QLatin1String(packages[(customer + i) % 4])},
            {"slot_date", kNow.date().addDays(i % 30).toString(Qt::ISODate)},
            {"status", QLatin1String(statuses[i % 5])},
            {"payment_status", QLatin1String(payments[(i / 5) % 5])},
            {"payment_provider", i % 2 ? "manual" : "online"},
            {"payment_deadline", deadline.toString(Qt::ISODateWithMs)},
            {"from_package", i % 11 == 0},
            {"amount", 1500.0 + i * 0.25},
        });
    }
    return rows;
}

QVariantList groupPage(const QVariantList &rows)
{
    QVariantList groups = reservation_rules::groupByCustomer(rows, kNow);
    for (QVariant &g : groups) {
        QVariantMap map = g.toMap();
        map.insert(QStringLiteral("subGroups"), reservation_rules::subGroupsOf(map, true));
        g = map;
    }
    return groups;
}

qint64 bestOfNs(int runs, const QVariantList &rows)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const QVariantList groups = groupPage(rows);
        best = std::min(best, t.nsecsElapsed());
        if (groups.isEmpty())
            qFatal("grouping gave no groups");
    }
    return best;
}

} // namespace

class BenchRules : public QObject
{
    Q_OBJECT

private slots:
    // The three rules every booking row runs through when a page arrives.
    void decorateRows()
    {
        const QVariantList rows = makeRows(10000);
        int actions = 0;
        QBENCHMARK {
            actions = 0;
            for (const QVariant &v : rows) {
                const QVariantMap row = v.toMap();
                const QString action = reservation_rules::actionFor(row, kNow);
                const QVariantMap cell = reservation_rules::paymentCell(row, kNow);
                const QVariantMap badge = reservation_rules::statusBadge(row.value("status").toString());
                actions += !action.isEmpty() + cell.size() + badge.size();
            }
        }
        QVERIFY(actions > 0);
    }

    void groupRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("10000") << 10000;
        QTest::newRow("40000") << 40000;
    }
    void groupRows()
    {
        QFETCH(int, count);
        const QVariantList rows = makeRows(count);
        QVariantList groups;
        QBENCHMARK {
            groups = groupPage(rows);
        }
        QVERIFY(!groups.isEmpty());
    }

    // Four times the rows must take about four times as long.
    void groupingStaysLinear()
    {
        const QVariantList small = makeRows(10000);
        const QVariantList large = makeRows(40000);
        const qint64 a = bestOfNs(7, small);
        const qint64 b = bestOfNs(7, large);
        const double ratio = double(b) / double(a);
        qInfo("grouping: 10000 rows %.2f ms, 40000 rows %.2f ms, ratio %.2f", a / 1e6, b / 1e6, ratio);
        QVERIFY2(ratio < 6.0, qPrintable(QString::number(ratio)));
    }

    void formatInstants()
    {
        QStringList instants;
        for (int i = 0; i < 10000; ++i)
            instants.append(kNow.addSecs(i * 977).toString(Qt::ISODateWithMs));
        qsizetype chars = 0;
        QBENCHMARK {
            chars = 0;
            for (const QString &text : instants)
                chars += display::instantMedium(text).size();
        }
        QVERIFY(chars > 0);
    }

    void formatAmounts()
    {
        QList<double> amounts;
        for (int i = 0; i < 10000; ++i)
            amounts.append(i * 37.25 - 5000);
        qsizetype chars = 0;
        QBENCHMARK {
            chars = 0;
            for (double amount : amounts)
                chars += formatPeso(amount).size() + display::money(amount, QStringLiteral("PHP")).size();
        }
        QVERIFY(chars > 0);
    }
};

QTEST_GUILESS_MAIN(BenchRules)
#include "bench_rules.moc"
