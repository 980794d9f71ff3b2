/*
 * Feeds paged list replies through ApiResult and page_payload and checks the rows, total and page
 * count that come out, whatever shape the data has. A malformed part falls back to no rows, a
 * total of 0 or 1 page, without spoiling the parts that can be read. The second table checks the
 * decision built on that reading: whether the page asked for lies beyond the list's end.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/ApiResult.h"
#include "controllers/PagePayload.h"

using namespace brivel;

// One reading of a paged list reply for every list and count.
class TestPagePayload : public QObject
{
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("ids");   // "" for an element that is no object
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        // The three counts fit together: 41 rows at 20 a page fill two pages and start a third.
        QTest::newRow("a page") << QByteArray(R"({"items":[{"id":"a"},{"id":"b"}],"total":41,"total_pages":3})")
                                << QStringList{"a", "b"} << 41 << 3;
        QTest::newRow("total zero") << QByteArray(R"({"items":[],"total":0,"total_pages":1})") << QStringList() << 0 << 1;
        QTest::newRow("total missing") << QByteArray(R"({"total_pages":2})") << QStringList() << 0 << 2;
        // A fraction is refused as a whole and not cut to 3. The next rows treat a number held in
        // text, and one beyond the range of int, the same way.
        QTest::newRow("total a fraction") << QByteArray(R"({"total":3.5})") << QStringList() << 0 << 1;
        QTest::newRow("total as text") << QByteArray(R"({"total":"3"})") << QStringList() << 0 << 1;
        QTest::newRow("total too large") << QByteArray(R"({"total":1e12})") << QStringList() << 0 << 1;
        // The page count never falls below 1, so even an empty list has a first page to stand on.
        QTest::newRow("pages zero") << QByteArray(R"({"total_pages":0})") << QStringList() << 0 << 1;
        QTest::newRow("pages negative") << QByteArray(R"({"total_pages":-3})") << QStringList() << 0 << 1;
        // Each field is read by itself: items of the wrong kind give no rows, but the total beside
        // them still counts.
        QTest::newRow("items not a list") << QByteArray(R"({"items":{"id":"a"},"total":1})") << QStringList() << 1 << 1;
        // An element that is no object keeps its place as an empty row, so the number and order of
        // the rows match the reply. Its missing id reads as an empty string.
        QTest::newRow("item not an object") << QByteArray(R"({"items":[3,{"id":"y"},null]})")
                                            << QStringList{"", "y", ""} << 0 << 1;
        QTest::newRow("data a list") << QByteArray(R"([1,2])") << QStringList() << 0 << 1;
        QTest::newRow("data null") << QByteArray("null") << QStringList() << 0 << 1;
    }
    void read()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, ids);
        QFETCH(int, total);
        QFETCH(int, pages);
        // Through the envelope reader, as a reply arrives.
        const ApiResult r = ApiResult::fromHttp(200, R"({"success":true,"data":)" + data + "}");
        // Checked first, because a refused envelope would give empty data, and the fallback rows
        // would then pass for the wrong reason.
        QVERIFY(r.ok);
        const page_payload::Page page = page_payload::read(r.data);
        QStringList got;
        for (const QVariantMap &row : page.rows)
            got << row.value(QStringLiteral("id")).toString();
        QCOMPARE(got, ids);
        QCOMPARE(page.total, total);
        QCOMPARE(page.pages, pages);
    }

    // A page that came back empty beyond its list's new last page: the list
    // loads that last page instead.
    void endsBefore_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("endsBefore");
        // Both conditions hold here: no rows came, and 3 is greater than the 2 pages that are
        // left.
        QTest::newRow("empty page 3 of now 2") << QByteArray(R"({"items":[],"total":40,"total_pages":2})") << 3 << true;
        QTest::newRow("empty page 5 of now 1") << QByteArray(R"({"items":[],"total":0,"total_pages":1})") << 5 << true;
        // The missing count falls back to 1, and 2 is greater than 1.
        QTest::newRow("pages missing reads as 1") << QByteArray(R"({"items":[]})") << 2 << true;
        // The page asked for equals the last page, so moving there would ask for the same page
        // again.
        QTest::newRow("an empty last page is the list's own")
            << QByteArray(R"({"items":[],"total":40,"total_pages":2})") << 2 << false;
        QTest::newRow("an empty first page") << QByteArray(R"({"items":[],"total":0,"total_pages":1})") << 1 << false;
        // The reply contradicts its own page count, and the rows win: only an empty page sends the
        // list back.
        QTest::newRow("rows beyond the last page are shown")
            << QByteArray(R"({"items":[{"id":"a"}],"total":40,"total_pages":2})") << 3 << false;
    }
    void endsBefore()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, asked);
        QFETCH(bool, endsBefore);
        const ApiResult r = ApiResult::fromHttp(200, R"({"success":true,"data":)" + data + "}");
        QCOMPARE(page_payload::endsBefore(page_payload::read(r.data), asked), endsBefore);
    }
};

QTEST_GUILESS_MAIN(TestPagePayload)
#include "tst_page_payload.moc"
