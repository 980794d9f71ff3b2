#include <QAbstractItemModelTester>
#include <QtTest>

#include "controllers/KeyedRowModel.h"

using brivel::KeyedRowModel;

namespace {

// A record with an id and a value: "a" is {id: a}, "a=2" is {id: a, v: 2}.
QVariantMap rec(const QString &shorthand)
{
    const QStringList parts = shorthand.split(QLatin1Char('='));
    QVariantMap out{{QStringLiteral("id"), parts.at(0)}};
    if (parts.size() > 1)
        out.insert(QStringLiteral("v"), parts.at(1));
    return out;
}

QVariantList recs(const QString &shorthands)
{
    QVariantList out;
    for (const QString &one : shorthands.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append(rec(one));
    return out;
}

// What the model told its views, one line per signal.
class Log : public QObject
{
public:
    explicit Log(KeyedRowModel *m)
    {
        connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int a, int b) {
            lines << QStringLiteral("insert %1-%2").arg(a).arg(b);
        });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int a, int b) {
            lines << QStringLiteral("remove %1-%2").arg(a).arg(b);
        });
        connect(m, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int a, int, const QModelIndex &, int to) {
                    lines << QStringLiteral("move %1>%2").arg(a).arg(to);
                });
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
            lines << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { lines << QStringLiteral("reset"); });
    }
    QStringList lines;
};

QVariantList recordsOf(const KeyedRowModel &m)
{
    QVariantList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.data(m.index(i), KeyedRowModel::RecordRole));
    return out;
}

} // namespace

class TestKeyedRowModel : public QObject
{
    Q_OBJECT

private slots:
    // From one list of records to the next, the model sends only what differs.
    void diffs_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("first page") << "" << "a b c" << QStringList{"insert 0-2"};
        QTest::newRow("the same records again") << "a b c" << "a b c" << QStringList{};
        QTest::newRow("one record changed") << "a b=2 c" << "a b=3 c" << QStringList{"change 1-1"};
        QTest::newRow("one appended") << "a b" << "a b c" << QStringList{"insert 2-2"};
        QTest::newRow("one answered") << "a b c" << "a c" << QStringList{"remove 1-1"};
        QTest::newRow("a new one on top pushes the last off")
            << "a b c" << "n a b" << QStringList{"remove 2-2", "insert 0-0"};
        QTest::newRow("the last one moved to the top") << "a b c" << "c a b" << QStringList{"move 2>0"};
        QTest::newRow("moved and changed") << "a b c" << "c=9 a b" << QStringList{"move 2>0", "change 0-0"};
        QTest::newRow("the next page") << "a b" << "x y" << QStringList{"remove 0-1", "insert 0-1"};
        QTest::newRow("emptied") << "a b c" << "" << QStringList{"remove 0-2"};
        QTest::newRow("gaps filled") << "a c e" << "a b c d e" << QStringList{"insert 1-1", "insert 3-3"};
        QTest::newRow("reversed") << "a b c" << "c b a" << QStringList{"move 2>0", "move 2>1"};
    }
    void diffs()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, sent);
        KeyedRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords(recs(before));
        Log log(&model);
        QSignalSpy count(&model, &KeyedRowModel::countChanged);
        model.setRecords(recs(after));
        QCOMPARE(log.lines, sent);
        QCOMPARE(recordsOf(model), recs(after));
        QCOMPARE(count.size(), recs(before).size() == recs(after).size() ? 0 : 1);
    }

    // Bad keys never merge two rows: a repeated or missing id keeps its own row.
    void keysOfBadRecords()
    {
        KeyedRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QVariantList first{rec("a"), rec("a=2"), QVariantMap{}, QVariantMap{{"id", QVariant()}}, 7};
        model.setRecords(first);
        QCOMPARE(model.count(), 5);
        const QString sep(QChar(0x1f));
        QCOMPARE(model.keys(), (QStringList{"a", "a" + sep + "1", "", sep + "1", sep + "2"}));
        QCOMPARE(model.data(model.index(4), KeyedRowModel::RecordRole).toMap(), QVariantMap());

        Log log(&model);
        QVariantList next = first;
        next.insert(1, rec("a=0"));   // a third "a", standing second
        model.setRecords(next);
        QCOMPARE(recordsOf(model).size(), 6);
        // Repeats are told apart by their place: the old second "a" is now the third.
        QCOMPARE(log.lines, (QStringList{"change 1-1", "insert 2-2"}));
    }

    // With a budget, a big change inserts rows while the budget lasts and
    // leaves the rest pending; more inserts follow until the rows match, also
    // when the records change again halfway.
    void budgetSpreadsInserts()
    {
        KeyedRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A view that takes 3 ms to build each inserted row.
        connect(&model, &QAbstractItemModel::rowsInserted, this, [] { QThread::msleep(3); });
        QSignalSpy pending(&model, &KeyedRowModel::pendingChanged);
        model.setBudgetMs(7);
        model.setRecords(recs("a b c d e f g h i j"));
        QVERIFY(model.pending());
        QVERIFY(model.count() > 0 && model.count() < 10);
        QCOMPARE(recordsOf(model), recs("a b c d e f g h i j").mid(0, model.count()));

        model.insertFor(7);
        const int twoBatches = model.count();
        QVERIFY(twoBatches < 10);
        // The next list drops one row on show and one not yet shown, and adds one.
        model.setRecords(recs("b c d e f g h j k"));
        for (int i = 0; i < 20 && model.pending(); ++i)
            model.insertFor(7);
        QVERIFY(!model.pending());
        QCOMPARE(recordsOf(model), recs("b c d e f g h j k"));
        QCOMPARE(pending.size(), 2);   // on, then off

        // A budget of 0 inserts everything at once.
        model.setBudgetMs(0);
        model.setRecords(recs("x y z"));
        QVERIFY(!model.pending());
        QCOMPARE(model.count(), 3);
    }

    // A budgeted change goes on by itself, a batch after each pause (in
    // which a window draws what came in), without anyone calling
    // insertFor(), and ends with the rows in their order.
    void budgetedChangeGoesOnByItself()
    {
        KeyedRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A view that takes 1 ms to build each inserted row.
        connect(&model, &QAbstractItemModel::rowsInserted, this, [] { QThread::msleep(1); });
        QStringList ids;
        for (int i = 0; i < 40; ++i)
            ids.append(QString::number(i));
        int batches = 0;
        connect(&model, &KeyedRowModel::countChanged, this, [&] { ++batches; });
        QSignalSpy recordCount(&model, &KeyedRowModel::recordCountChanged);
        model.setBudgetMs(3);
        model.setRecords(recs(ids.join(' ')));
        QVERIFY(model.pending());
        QCOMPARE(model.recordCount(), 40);   // what the rows will be, from the start
        QCOMPARE(recordCount.size(), 1);
        QTRY_VERIFY(!model.pending());
        QVERIFY2(batches > 3, qPrintable(QString::number(batches)));
        QCOMPARE(model.keys(), ids);
        QCOMPARE(recordCount.size(), 1);
    }

    void rolesAndKeyField()
    {
        KeyedRowModel model;
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(KeyedRowModel::RecordRole), QByteArray("record"));
        QCOMPARE(roles.value(KeyedRowModel::KeyRole), QByteArray("key"));
        model.setRecords({QVariantMap{{"id", "1"}, {"ref", "R9"}}});
        QCOMPARE(model.data(model.index(0), KeyedRowModel::KeyRole).toString(), QStringLiteral("1"));
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(model.index(3), KeyedRowModel::RecordRole).isValid());

        Log log(&model);
        model.setKeyField(QStringLiteral("ref"));
        QCOMPARE(model.keys(), QStringList{"R9"});
        QCOMPARE(log.lines, (QStringList{"remove 0-0", "insert 0-0"}));
    }
};

QTEST_GUILESS_MAIN(TestKeyedRowModel)
#include "tst_keyed_row_model.moc"
