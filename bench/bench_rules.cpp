#include <QtTest>

#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/Peso.h"
#include "rules/ReservationGrouping.h"
#include "rules/ReservationRules.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRIVEL_HAS_CALLGRIND 1
#endif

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

// Groups a page the way a grouping that looked up each row's customer among
// the rows before it would: the same groups, and a cost that grows with the
// square of the rows. The linearity check must fail on it.
QVariantList groupPageQuadratic(const QVariantList &rows)
{
    qsizetype repeats = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = rows.at(i).toMap().value(QStringLiteral("id")).toString();
        for (qsizetype j = 0; j < i; ++j)
            repeats += rows.at(j).toMap().value(QStringLiteral("id")).toString() == id;
    }
    QVariantList groups = groupPage(rows);
    if (repeats < 0)
        groups.clear();
    return groups;
}

// What the linearity check measures: "grouping", or the planted "quadratic".
using Workload = QVariantList (*)(const QVariantList &);
Workload workloadNamed(const QByteArray &name)
{
    if (name == "grouping")
        return groupPage;
    if (name == "quadratic")
        return groupPageQuadratic;
    return nullptr;
}

// Asked of the program itself, run under callgrind: builds the rows, then
// runs the workload once with callgrind's instrumentation on for it alone.
constexpr char kCountFlag[] = "--count-instructions";

int runInstrumented(const QByteArray &name, int count)
{
    const Workload workload = workloadNamed(name);
    if (!workload || count <= 0)
        return 2;
    const QVariantList rows = makeRows(count);
#ifdef BRIVEL_HAS_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
#endif
    const QVariantList groups = workload(rows);
#ifdef BRIVEL_HAS_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
    return groups.isEmpty() ? 1 : 0;
}

// The instructions the workload runs on `count` rows, counted by callgrind
// (a count does not change with the machine's load); none when valgrind is
// not there or did not count.
std::optional<qint64> instructionsOf(const QByteArray &name, int count)
{
#ifdef BRIVEL_HAS_CALLGRIND
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir dir;
    if (valgrind.isEmpty() || !dir.isValid())
        return std::nullopt;
    const QString out = dir.filePath(QStringLiteral("callgrind.out"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels); // valgrind's own report, shown on a failure only
    run.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"),
                         QStringLiteral("--callgrind-out-file=") + out, QCoreApplication::applicationFilePath(),
                         QString::fromLatin1(kCountFlag), QString::fromLatin1(name), QString::number(count)});
    if (!run.waitForFinished(600000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        qWarning().noquote() << "callgrind did not count:" << run.readAll().right(2000);
        return std::nullopt;
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:")) {
            bool ok = false;
            const qint64 n = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok && n > 0)
                return n;
        }
    }
#else
    Q_UNUSED(name);
    Q_UNUSED(count);
#endif
    return std::nullopt;
}

qint64 timeNs(Workload workload, const QVariantList &rows)
{
    QElapsedTimer t;
    t.start();
    const QVariantList groups = workload(rows);
    const qint64 ns = t.nsecsElapsed();
    if (groups.isEmpty())
        qFatal("grouping gave no groups");
    return ns;
}

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// How many times the cost on `large` rows is the cost on `small` rows: by
// instruction counts where callgrind is there, otherwise by time, from runs
// that alternate small and large (so that a change of load falls on both)
// as the ratio of the two medians.
double costRatio(const QByteArray &name, int small, int large, const char **how)
{
    const std::optional<qint64> a = instructionsOf(name, small);
    const std::optional<qint64> b = a ? instructionsOf(name, large) : std::nullopt;
    if (a && b) {
        *how = "instructions";
        qInfo("%s: %d rows %lld instructions, %d rows %lld instructions", name.constData(), small,
              static_cast<long long>(*a), large, static_cast<long long>(*b));
        return double(*b) / double(*a);
    }
    *how = "median time of alternated runs";
    const Workload workload = workloadNamed(name);
    const QVariantList smallRows = makeRows(small);
    const QVariantList largeRows = makeRows(large);
    QList<double> smallNs, largeNs;
    for (int r = 0; r < 15; ++r) {
        smallNs.append(double(timeNs(workload, smallRows)));
        largeNs.append(double(timeNs(workload, largeRows)));
    }
    return medianOf(largeNs) / medianOf(smallNs);
}

// Four times the rows cost between 3.5 and 5 times as much: linear, with
// room for sorting's logarithm (4.6 at these sizes) and fixed costs; a
// square law gives 16.
bool looksLinear(double ratio) { return ratio > 3.5 && ratio < 5.0; }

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

    // Four times the rows cost about four times as much.
    void groupingStaysLinear()
    {
        const char *how = "";
        const double ratio = costRatio("grouping", 10000, 40000, &how);
        qInfo("grouping: 40000 rows cost %.2f times 10000 rows (%s)", ratio, how);
        QVERIFY2(looksLinear(ratio), qPrintable(QString::number(ratio)));
    }

    // The same check fails on a grouping that costs the square of its rows.
    void linearityCheckCatchesQuadratic()
    {
        const char *how = "";
        const double ratio = costRatio("quadratic", 1000, 4000, &how);
        qInfo("planted quadratic: 4000 rows cost %.2f times 1000 rows (%s)", ratio, how);
        QVERIFY2(!looksLinear(ratio), qPrintable(QString::number(ratio)));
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

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], kCountFlag) == 0)
        return runInstrumented(QByteArray(argv[2]), QByteArray(argv[3]).toInt());
    QCoreApplication app(argc, argv);
    BenchRules bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_rules.moc"
