/*
 * Tests the payouts controller: the texts decorate() adds to a record, and how its paged list
 * behaves on tab and page changes, refusals, failed reloads and malformed bodies. The decoration
 * tests pass records parsed from JSON straight to the static decorate(). The others build a
 * controller on the signed-in fixture's api, start a load, wait until it has ended and compare the
 * rows with the platform's own data or a scripted reply. The fixture is renewed for each data row,
 * and one test replaces it to sign in as staff.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "controllers/PayoutsController.h"
#include "standin/DemoAccounts.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using namespace Qt::StringLiterals;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::rec;

namespace {

// Taken from the controller itself, so scripts and request counts follow if the path changes; the
// path's own spelling is not tested here.
const QString kList = QString::fromLatin1(PayoutsController::kListPath);
// Three similar characters matter in these tests: this long dash for a value that cannot be shown,
// the en dash in periods, and the minus sign before a fee.
const QString kDash = u"—"_s;

// A missing key and an empty text look the same through this helper, so recordIsKeptWhole checks
// separately that the seven texts are really there as strings.
QString shown(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

} // namespace

class TestPayouts : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;

private slots:
    // Signs in with the fixture's default account; staffAreRefused swaps it for another.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    void cleanup() { s.reset(); }

    // What the decoration adds to one payout record, read from JSON as the
    // console reads every reply.
    void decoration_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("net");

        // The fee is shown as a deduction, with a true minus sign in front of the peso sign,
        // although the record holds it as a positive number.
        QTest::newRow("numbers")
            << rec(R"({"gross_amount": 12500, "platform_fee": 625, "net_amount": 11875})")
            << u"₱12,500.00"_s << u"−₱625.00"_s << u"₱11,875.00"_s;
        QTest::newRow("numeric text")
            << rec(R"({"gross_amount": "12500.00", "platform_fee": "625.5", "net_amount": "11874.50"})")
            << u"₱12,500.00"_s << u"−₱625.50"_s << u"₱11,874.50"_s;
        QTest::newRow("zero fee") << rec(R"({"gross_amount": 800, "platform_fee": 0, "net_amount": 800})")
                                  << u"₱800.00"_s << u"−₱0.00"_s << u"₱800.00"_s;
        // Missing and null amounts count as zero, while a value that is there but is no number
        // becomes the dash.
        QTest::newRow("missing amounts") << rec("{}") << u"₱0.00"_s << u"−₱0.00"_s << u"₱0.00"_s;
        QTest::newRow("null amounts")
            << rec(R"({"gross_amount": null, "platform_fee": null, "net_amount": null})")
            << u"₱0.00"_s << u"−₱0.00"_s << u"₱0.00"_s;
        // A fee the ledger writes as a negative number is still one deduction.
        QTest::newRow("negative fee, one minus sign")
            << rec(R"({"gross_amount": 4200, "platform_fee": -210, "net_amount": 3990})")
            << u"₱4,200.00"_s << u"−₱210.00"_s << u"₱3,990.00"_s;
        // The sign is dropped from the number behind the text as well, so -210.00 does not end up
        // with two minus signs.
        QTest::newRow("negative fee as text")
            << rec(R"({"gross_amount": 4200, "platform_fee": "-210.00", "net_amount": 3990})")
            << u"₱4,200.00"_s << u"−₱210.00"_s << u"₱3,990.00"_s;
        // -0.001 rounds to zero and must not leave a second minus sign behind, as in "-0.00".
        QTest::newRow("tiny negative fee") << rec(R"({"platform_fee": -0.001})") << u"₱0.00"_s << u"−₱0.00"_s << u"₱0.00"_s;
        // Unlike the fee, the net amount can truly be negative. Its sign is a plain hyphen after
        // the peso sign.
        QTest::newRow("negative net keeps its sign") << rec(R"({"gross_amount": 0, "platform_fee": 20, "net_amount": -20})")
                                                     << u"₱0.00"_s << u"−₱20.00"_s << u"₱-20.00"_s;
        // Text that is not a number is not shown as nothing collected.
        QTest::newRow("thousands separator")
            << rec(R"({"gross_amount": "1,000", "platform_fee": "50", "net_amount": "950"})")
            << kDash << u"−₱50.00"_s << u"₱950.00"_s;
        // An empty text is not treated like a missing amount: it gives the dash, not ₱0.00.
        QTest::newRow("words, empty text, a boolean")
            << rec(R"({"gross_amount": "pending", "platform_fee": "", "net_amount": true})")
            << kDash << kDash << kDash;
        QTest::newRow("nested values") << rec(R"({"gross_amount": {"value": 5}, "platform_fee": [5], "net_amount": 5})")
                                       << kDash << kDash << u"₱5.00"_s;
        QTest::newRow("another currency is still pesos")
            << rec(R"({"currency": "USD", "gross_amount": 1500.5, "platform_fee": 75, "net_amount": 1425.5})")
            << u"₱1,500.50"_s << u"−₱75.00"_s << u"₱1,425.50"_s;
        // Amounts are rounded, not cut: 1172839.496 becomes 1,172,839.50, and the half centavo in
        // 61728.395 goes up to .40.
        QTest::newRow("millions, rounded to centavos")
            << rec(R"({"gross_amount": 1234567.891, "platform_fee": 61728.395, "net_amount": 1172839.496})")
            << u"₱1,234,567.89"_s << u"−₱61,728.40"_s << u"₱1,172,839.50"_s;
    }
    void decoration()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, gross);
        QFETCH(QString, fee);
        QFETCH(QString, net);
        const QVariantMap d = PayoutsController::decorate(record);
        QCOMPARE(shown(d, "_gross"), gross);
        QCOMPARE(shown(d, "_fee"), fee);
        QCOMPARE(shown(d, "_net"), net);
        // Counts both the true minus sign and the hyphen, so a fee with one of each would fail.
        // The long dash is neither, which is why a fee that cannot be shown expects 0.
        QCOMPARE(shown(d, "_fee").count(u'−') + shown(d, "_fee").count(u'-'), fee == kDash ? 0 : 1);
    }

    void texts_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("ref");

        // Within one month the month and year are written once, and the dash between the days has
        // no spaces.
        QTest::newRow("paid, one month")
            << rec(R"({"status": "paid", "period_start": "2025-03-01", "period_end": "2025-03-15", "reference_no": "VPO-0318"})")
            << u"1–15 Mar 2025"_s << "Paid" << "green" << "VPO-0318";
        // Across a year's end both dates are written in full. The missing reference becomes the
        // dash.
        QTest::newRow("pending across a year")
            << rec(R"({"status": "pending", "period_start": "2024-12-23", "period_end": "2025-01-05"})")
            << u"23 Dec 2024 – 5 Jan 2025"_s << "Pending" << "amber" << kDash;
        QTest::newRow("processing, one day")
            << rec(R"({"status": "processing", "period_start": "2025-03-01", "period_end": "2025-03-01", "reference_no": null})")
            << "1 Mar 2025" << "Processing" << "blue" << kDash;
        // Two months of one year share the year at the end: 25 Mar – 7 Apr 2025.
        QTest::newRow("failed, empty reference")
            << rec(R"({"status": "failed", "period_start": "2025-03-25", "period_end": "2025-04-07", "reference_no": ""})")
            << u"25 Mar – 7 Apr 2025"_s << "Failed" << "red" << kDash;
        // Without an end date the start stays as sent, unformatted. A reference of blanks is not
        // trimmed, so it does not count as empty, and the unknown status loses its underscore.
        QTest::newRow("unknown status, blank reference kept")
            << rec(R"({"status": "on_hold", "period_start": "2025-03-01", "reference_no": "   "})")
            << u"2025-03-01 – "_s << "on hold" << "gray" << "   ";
        QTest::newRow("nothing at all") << rec("{}") << u" – "_s << "" << "gray" << kDash;
        // One unreadable date keeps both as sent, even the valid end. The numeric reference
        // becomes plain digits, with no exponent or separators.
        QTest::newRow("numeric reference")
            << rec(R"({"status": "paid", "period_start": "1 March", "period_end": "2025-03-15", "reference_no": 44120931})")
            << u"1 March – 2025-03-15"_s << "Paid" << "green" << "44120931";
    }
    void texts()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, period);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        QFETCH(QString, ref);
        const QVariantMap d = PayoutsController::decorate(record);
        QCOMPARE(shown(d, "_period"), period);
        QCOMPARE(shown(d, "_statusLabel"), label);
        QCOMPARE(shown(d, "_statusTone"), tone);
        QCOMPARE(shown(d, "_ref"), ref);
    }

    // The record stays whole beside its seven texts; a key of the record
    // named like one of them is replaced.
    void recordIsKeptWhole()
    {
        const QVariantMap record = rec(R"({"id": "po_1", "status": "paid", "bank_account": "BDO ****4421",
                                           "gross_amount": "100", "_ref": "from the server", "extra": {"a": 1}})");
        const QVariantMap d = PayoutsController::decorate(record);
        for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
            if (it.key() != "_ref")
                QCOMPARE(d.value(it.key()), it.value());
        }
        // The record has no reference_no, so the computed dash replaces the text that was sent
        // under the same key.
        QCOMPARE(shown(d, "_ref"), kDash);
        // Seven texts are added but _ref was already a key, so the map grows by six: from 6
        // entries to 12.
        QCOMPARE(d.size(), record.size() + 6);
        for (const char *key : {"_period", "_gross", "_fee", "_net", "_statusLabel", "_statusTone", "_ref"})
            QCOMPARE(d.value(key).typeId(), QMetaType::QString);
    }

    // One tab, no filter: the list asks for the page and its size alone.
    void listQueryAndTab()
    {
        PayoutsController payouts(s->api.get());
        QCOMPARE(payouts.tab(), QStringLiteral("all"));
        // "paid" is a payout status but no tab here, and names are matched with their case, so
        // none of these three calls may load anything.
        payouts.setTab("paid");
        payouts.setTab("All");
        payouts.setTab("");
        QTest::qWait(100);
        QVERIFY(s->sentTo(kList).isEmpty());

        testing::AnswerWait list(*s->platform, "GET", kList);
        payouts.activate();
        QVERIFY(list.wait());
        QVERIFY(testing::waitFor([&] { return payouts.loaded(); }));
        QCOMPARE(list.last().query.toString(), QStringLiteral("page=1&page_size=20"));
        QCOMPARE(list.last().query.queryItems().size(), 2);
        QVERIFY(payouts.polling());

        payouts.setPage(3);
        // The number counts answers since the AnswerWait was created, so it goes up with each
        // load: 1, 2, 3.
        QVERIFY(list.wait(2));
        QVERIFY(testing::waitFor([&] { return payouts.page() == 3 && !payouts.loading(); }));
        // Choosing the tab that is already current still loads again from page 1, whereas the
        // unknown names above did nothing.
        payouts.setTab("all");   // back to the first page
        QVERIFY(list.wait(3));
        QCOMPARE(list.last().query.toString(), QStringLiteral("page=1&page_size=20"));
        QVERIFY(testing::waitFor([&] { return payouts.page() == 1 && !payouts.loading(); }));
        payouts.deactivate();
        QVERIFY(!payouts.polling());
    }

    // The demo venue's history, page by page, decorated and in the server's
    // order; the figures every row shows are ready-made texts.
    void demoHistoryPages()
    {
        PayoutsController payouts(s->api.get());
        payouts.refresh();
        QVERIFY(testing::waitFor([&] { return payouts.loaded() && !payouts.loading(); }));
        // The platform's own records serve as the reference, in the order in which the pages
        // should deliver them.
        const QList<QJsonObject> &all = s->platform->data().payouts;
        QCOMPARE(payouts.total(), int(all.size()));
        QVERIFY(payouts.totalPages() >= 3);
        QCOMPARE(payouts.items().size(), 20);
        QCOMPARE(testing::idsOf(payouts.items()).first(), all.first().value("id").toString());

        payouts.setPage(payouts.totalPages());
        QVERIFY(testing::waitFor([&] { return payouts.page() == payouts.totalPages() && !payouts.loading(); }));
        // The last page holds what the full pages of 20 before it leave over: 45 payouts on 3
        // pages would leave 5.
        QCOMPARE(payouts.items().size(), int(all.size()) - 20 * (payouts.totalPages() - 1));
        QCOMPARE(testing::idsOf(payouts.items()).last(), all.last().value("id").toString());
        for (const QVariant &row : payouts.items()) {
            const QVariantMap r = row.toMap();
            QVERIFY(shown(r, "_gross").startsWith(u'₱') || shown(r, "_gross") == kDash);
            QVERIFY(shown(r, "_fee").startsWith(u"−₱"_s) || shown(r, "_fee") == kDash);
            QVERIFY(!shown(r, "_period").isEmpty());
            QVERIFY(!shown(r, "_statusLabel").isEmpty());
        }
    }

    // Staff are refused the history: the list shows the failure, no rows and
    // nothing loaded, so no page can claim there are no payouts.
    void staffAreRefused()
    {
        // Replaces the fixture from init() before any controller exists; one made earlier would be
        // left with a pointer to the destroyed api.
        s = std::make_unique<testing::SignedIn>(standin::demo::kStaffEmail);
        PayoutsController payouts(s->api.get());
        testing::AnswerWait list(*s->platform, "GET", kList);
        payouts.refresh();
        QVERIFY(list.wait());
        QCOMPARE(list.lastStatus(), 403);
        // The platform has answered by now, but the controller may still have to process the
        // refusal.
        QVERIFY(testing::waitFor([&] { return !payouts.loading(); }));
        QVERIFY(!payouts.error().isEmpty());
        QVERIFY(!payouts.loaded());
        QVERIFY(payouts.items().isEmpty());
        QCOMPARE(payouts.total(), 0);
    }

    // A failed reload keeps the rows on show and the page; the next good
    // answer clears the error.
    void failedReloadKeepsTheRows()
    {
        PayoutsController payouts(s->api.get());
        payouts.refresh();
        QVERIFY(testing::waitFor([&] { return payouts.loaded() && !payouts.loading(); }));
        const QStringList before = testing::idsOf(payouts.items());

        // The failure must be used up by one request, because the refresh at the end needs the
        // real list again.
        s->platform->script("GET", kList, Script{Response::fail(503, "The history is resting."), 0, standin::Fault::None, 1});
        payouts.setPage(2);
        QVERIFY(testing::waitFor([&] { return !payouts.loading() && !payouts.error().isEmpty(); }));
        // The page number moves only with a good answer, so it still matches the rows on show.
        QCOMPARE(payouts.page(), 1);
        QCOMPARE(testing::idsOf(payouts.items()), before);
        QVERIFY(payouts.loaded());

        payouts.refresh();
        QVERIFY(testing::waitFor([&] { return !payouts.loading() && payouts.error().isEmpty(); }));
        QCOMPARE(testing::idsOf(payouts.items()), before);
    }

    // Bad pages from a server: no crash, nothing invented.
    void oddPagesFromTheServer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        // The total is taken as sent, 3, although no rows can be read from an object.
        QTest::newRow("items not an array") << QByteArray(R"({"success":true,"data":{"items":{"id":"x"},"total":3}})") << 0 << 3;
        // The bare 7 is not skipped: it becomes a row with an empty record behind it and so shows
        // ₱0.00, while "1,5" is no number and shows the dash.
        QTest::newRow("an item not an object")
            << QByteArray(R"({"success":true,"data":{"items":[7,{"id":"po_1","gross_amount":"1,5"}],"total":2,"total_pages":1}})") << 2 << 2;
        // A success without data still counts as loaded, as an empty list.
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 0 << 0;
    }
    void oddPagesFromTheServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        QFETCH(int, total);
        s->platform->script("GET", kList, Script{Response::raw(200, body, "application/json")});
        PayoutsController payouts(s->api.get());
        payouts.refresh();
        QVERIFY(testing::waitFor([&] { return payouts.loaded() && !payouts.loading(); }));
        QCOMPARE(payouts.items().size(), rows);
        QCOMPARE(payouts.total(), total);
        for (const QVariant &row : payouts.items()) {
            QCOMPARE(shown(row.toMap(), "_ref"), kDash);
            QVERIFY(shown(row.toMap(), "_gross") == u"₱0.00"_s || shown(row.toMap(), "_gross") == kDash);
        }
    }
};

// Runs without a display; the generated include below is needed because the test class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestPayouts)
#include "tst_payouts.moc"
