#include <QtTest>

#include "api/ApiPath.h"

using namespace brivel;

// Paths that name one record: the id is one encoded segment, and an id that
// cannot name a record gives no path at all.
class TestApiPath : public QObject
{
    Q_OBJECT
private slots:
    void withId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");   // empty: nothing may be sent
        QTest::newRow("plain") << "rq_17" << "/tenant/refunds/rq_17/decline";
        QTest::newRow("slash") << "a/b" << "/tenant/refunds/a%2Fb/decline";
        QTest::newRow("query and fragment") << "a?x=1#y" << "/tenant/refunds/a%3Fx%3D1%23y/decline";
        QTest::newRow("percent") << "50%2F" << "/tenant/refunds/50%252F/decline";
        QTest::newRow("blank") << " " << "/tenant/refunds/%20/decline";
        QTest::newRow("non-ASCII") << QString::fromUtf8("ñ") << "/tenant/refunds/%C3%B1/decline";
        QTest::newRow("three dots") << "..." << "/tenant/refunds/.../decline";
        QTest::newRow("leading dot") << ".a" << "/tenant/refunds/.a/decline";
        QTest::newRow("%1 in the id") << "%1" << "/tenant/refunds/%251/decline";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dot dot") << ".." << "";
    }
    void withId()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(api_path::withId(QStringLiteral("/tenant/refunds/%1/decline"), id), path);
        QCOMPARE(api_path::isUsableId(id), !path.isEmpty());
    }

    // What the request carries: the path keeps the id in its one segment.
    void resolvesToTheSameSegment()
    {
        const QUrl base(QStringLiteral("http://127.0.0.1/api/v1"));
        for (const QString id : {"a/b", "a/../../x", "?", "#"}) {
            const QUrl url(base.toString() + api_path::withId(QStringLiteral("/tenant/refunds/%1/proof"), id),
                           QUrl::TolerantMode);
            QCOMPARE(url.path(QUrl::FullyEncoded).count(QLatin1Char('/')), 6);
            QVERIFY2(url.path(QUrl::FullyEncoded).startsWith(QLatin1String("/api/v1/tenant/refunds/")),
                     qPrintable(url.toString()));
            QVERIFY(url.query().isEmpty());
            QVERIFY(url.fragment().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestApiPath)
#include "tst_api_path.moc"
