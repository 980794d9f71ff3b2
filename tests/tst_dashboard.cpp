// The dashboard controller against the stand-in: what the owner and staff
// ask for and in which order, the figures read from the replies, the
// outstanding counter across overlapping refreshes, a failed refresh that
// keeps the figures, and the end of a session, after which a late reply
// changes nothing.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include "controllers/DashboardController.h"
#include "controllers/MoneyController.h"
#include "controllers/PaymentsController.h"
#include "controllers/ReservationsController.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SendOrder.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;

namespace {

const QString kRecent = QString::fromLatin1(ReservationsController::kListPath);
const QString kQueue = QString::fromLatin1(PaymentsController::kListPath);
const QString kRevenue = QString::fromLatin1(MoneyController::kRevenuePath);
const QString kSetup = QString::fromLatin1(DashboardController::kSetupPath);

QJsonObject booking(const QString &id, const QString &status)
{
    return QJsonObject{{"id", id}, {"status", status}, {"payment_status", "paid"}, {"slot_date", "2025-03-14"},
                       {"total_amount", 1500}};
}

Response okWith(const QByteArray &data)
{
    return Response::raw(200, R"({"success":true,"data":)" + data + "}", "application/json");
}

Script answerWith(const QByteArray &data, int delayMs = 0)
{
    Script s{Response::raw(200, R"({"success":true,"data":)" + data + "}", "application/json")};
    s.delayMs = delayMs;
    return s;
}

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;
    std::unique_ptr<DashboardController> dashboard;

    // Activates and waits until every reply of that refresh is back.
    void load(bool owner)
    {
        dashboard->activate(owner);
        QVERIFY(dashboard->loading());
        QVERIFY(testing::waitFor([&] { return !dashboard->loading(); }));
    }

    void delayAll(int ms)
    {
        for (const QString &path : {kRecent, kQueue, kRevenue, kSetup})
            s->platform->setDelay("GET", path, ms);
    }

private slots:
    void init()
    {
        s = std::make_unique<testing::SignedIn>();
        dashboard = std::make_unique<DashboardController>(s->api.get());
    }
    void cleanup()
    {
        dashboard.reset();
        s.reset();
    }

    void nothingBeforeActivation()
    {
        QVERIFY(!dashboard->loading());
        QVERIFY(!dashboard->polling());
        QVERIFY(dashboard->recent().isEmpty());
        QVERIFY(!dashboard->recentLoaded());
        QVERIFY(!dashboard->toVerifyLoaded());
        QTest::qWait(100);
        QVERIFY(s->platform->requests().isEmpty());
    }

    // The owner's refresh: four reads in this order, each with its query;
    // loading until all four are back; one changed() at the start and one
    // per reply; the demo venue's figures.
    void ownerRefresh()
    {
        auto *sent = new SendOrder;
        s->api->networkManager()->setCookieJar(sent);
        QSignalSpy changed(dashboard.get(), &DashboardController::changed);
        load(true);
        QCOMPARE(changed.size(), 5);
        QVERIFY(dashboard->polling());
        QCOMPARE(sent->paths(), (QStringList{"/api/v1" + kRecent, "/api/v1" + kQueue, "/api/v1" + kRevenue,
                                              "/api/v1" + kSetup}));
        QCOMPARE(s->sentTo(kRecent).first().query.toString(), QStringLiteral("page=1&page_size=5"));
        QCOMPARE(s->sentTo(kQueue).first().query.toString(), QStringLiteral("status=submitted&page_size=1"));
        QVERIFY(s->sentTo(kRevenue).first().query.isEmpty());

        const standin::DemoData &demo = s->platform->data();
        QCOMPARE(dashboard->totalReservations(), int(demo.reservations.size()));
        QCOMPARE(dashboard->recent().size(), 5);
        int confirmed = 0;
        for (const QVariant &row : dashboard->recent()) {
            const QVariantMap r = row.toMap();
            QVERIFY2(!r.value("_statusLabel").toString().isEmpty(), "rows are decorated");
            QVERIFY(r.contains("_amount") && r.contains("_action"));
            confirmed += r.value("status").toString() == QLatin1String("confirmed") ? 1 : 0;
        }
        QCOMPARE(dashboard->confirmedRecent(), confirmed);
        int submitted = 0;
        for (const QJsonObject &p : demo.submissions)
            submitted += p.value("status").toString() == QLatin1String("submitted") ? 1 : 0;
        QVERIFY(submitted > 1);
        QCOMPARE(dashboard->toVerify(), submitted);
        QCOMPARE(dashboard->revenue(), (QVariantMap{{"totalPaid", QString::fromUtf8("₱186,450")},
                                                    {"pendingPayout", QString::fromUtf8("₱5,429.50")}}));
        const QVariantMap setup = dashboard->setup();
        QCOMPARE(setup.value("steps").toList().size(), int(demo.setupSteps.size()));
        QCOMPARE(setup.value("ready").toBool(), false);
        QCOMPARE(setup.value("completed").toInt(), 3);
        QCOMPARE(setup.value("total").toInt(), 4);
        QCOMPARE(setup.value("next_key").toString(), QStringLiteral("payout_account"));
        QVERIFY(!dashboard->failed());
    }

    // Staff get the two list reads alone; revenue and checklist loaded for
    // an owner earlier are emptied, and the platform's refusal never comes
    // into it.
    void staffRefresh()
    {
        load(true);
        QVERIFY(!dashboard->revenue().isEmpty() && !dashboard->setup().isEmpty());
        s->platform->clearRequests();
        QSignalSpy changed(dashboard.get(), &DashboardController::changed);
        load(false);
        QCOMPARE(changed.size(), 3);
        QVERIFY(dashboard->revenue().isEmpty());
        QVERIFY(dashboard->setup().isEmpty());
        QCOMPARE(s->sentTo(kRecent).size(), 1);
        QCOMPARE(s->sentTo(kQueue).size(), 1);
        QVERIFY(s->sentTo(kRevenue).isEmpty());
        QVERIFY(s->sentTo(kSetup).isEmpty());

        // A staff account against the real routes.
        s = std::make_unique<testing::SignedIn>(standin::demo::kStaffEmail);
        dashboard = std::make_unique<DashboardController>(s->api.get());
        load(false);
        QVERIFY(dashboard->recentLoaded() && dashboard->toVerifyLoaded());
        QVERIFY(!dashboard->failed());
        QVERIFY(dashboard->toVerify() > 0);
    }

    void bookingsFromReplies_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("warning");   // the one "[api]" warning, if any
        QJsonArray five;
        five << booking("b1", "confirmed") << booking("b2", "pending_payment") << booking("b3", "confirmed")
             << booking("b4", "Confirmed") << booking("b5", "checked_in");
        QTest::newRow("five rows, two confirmed, 37 in all")
            << QJsonDocument(testing::pageOfRecords(five, 37, 8)).toJson(QJsonDocument::Compact)
            << QStringList{"b1", "b2", "b3", "b4", "b5"} << 37 << 2 << QString();
        // Asked for five, the dashboard shows at most five: the rows beyond
        // are dropped, and so are their confirmed ones from the count.
        QJsonArray seven = five;
        seven << booking("b6", "confirmed") << booking("b7", "confirmed");
        QTest::newRow("rows beyond the five asked for are dropped")
            << QJsonDocument(testing::pageOfRecords(seven, 7, 2)).toJson(QJsonDocument::Compact)
            << QStringList{"b1", "b2", "b3", "b4", "b5"} << 7 << 2
            << "[api] GET /tenant/reservations: 7 rows for a page of 5; the first 5 are shown";
        QTest::newRow("no items") << QByteArray(R"({"total":4})") << QStringList{} << 4 << 0 << QString();
        QTest::newRow("total not a whole number")
            << QByteArray(R"({"items":[{"id":"b1","status":"confirmed"}],"total":2.5})") << QStringList{"b1"} << 0 << 1
            << QString();
        QTest::newRow("total as text") << QByteArray(R"({"items":[],"total":"12"})") << QStringList{} << 0 << 0
                                       << QString();
        QTest::newRow("data not an object") << QByteArray(R"([1,2])") << QStringList{} << 0 << 0 << QString();
    }
    void bookingsFromReplies()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, ids);
        QFETCH(int, total);
        QFETCH(int, confirmed);
        QFETCH(QString, warning);
        load(true);   // figures of the demo first, replaced below
        s->platform->script("GET", kRecent, answerWith(data));
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        load(true);
        QCOMPARE(testing::idsOf(dashboard->recent()), ids);
        QCOMPARE(dashboard->totalReservations(), total);
        QCOMPARE(dashboard->confirmedRecent(), confirmed);
        QVERIFY(dashboard->recentLoaded());
    }

    void revenueFromReplies_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("totalPaid");
        QTest::addColumn<QString>("pendingPayout");
        const QString peso = QString::fromUtf8("₱");
        QTest::newRow("numbers") << QByteArray(R"({"total_paid":1500,"pending_payout":250.5})") << peso + "1,500"
                                 << peso + "250.50";
        QTest::newRow("missing and null are 0")
            << QByteArray(R"({"pending_payout":null})") << peso + "0" << peso + "0";
        // Numeric text is its number, as on the revenue page and in the
        // payouts; other text and an object are no figure, not a zero.
        QTest::newRow("numeric text reads, an object is no figure")
            << QByteArray(R"({"total_paid":"1500","pending_payout":{}})") << peso + "1,500" << QStringLiteral("\u2014");
        QTest::newRow("text with a separator and a boolean are no figures")
            << QByteArray(R"({"total_paid":"1,500","pending_payout":true})") << QStringLiteral("\u2014")
            << QStringLiteral("\u2014");
        QTest::newRow("only the two keys, whatever else comes")
            << QByteArray(R"({"total_paid":-20.004,"pending_payout":1234567.891,"collected_direct":5})")
            << peso + "-20" << peso + "1,234,567.89";
    }
    void revenueFromReplies()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, totalPaid);
        QFETCH(QString, pendingPayout);
        s->platform->script("GET", kRevenue, answerWith(data));
        load(true);
        QCOMPARE(dashboard->revenue(), (QVariantMap{{"totalPaid", totalPaid}, {"pendingPayout", pendingPayout}}));
    }

    void setupFromReplies()
    {
        s->platform->script("GET", kSetup, answerWith(R"({"steps":[{"key":"a","done":true}],"ready":true,"extra":{"x":1}})"));
        load(true);
        QCOMPARE(dashboard->setup().value("extra").toMap().value("x").toInt(), 1);
        QCOMPARE(dashboard->setup().value("steps").toList().size(), 1);
        s->platform->clearScripts();
        s->platform->script("GET", kSetup, answerWith(R"("steps")"));
        load(true);
        QVERIFY2(dashboard->setup().isEmpty(), "a data that is no object gives an empty checklist");
    }

    // A refresh that fails keeps every figure on show, still counts down
    // and announces itself, and says that it failed until a read of the
    // same kind loads again.
    void failureKeepsFigures()
    {
        load(true);
        const QVariantList recent = dashboard->recent();
        const int total = dashboard->totalReservations();
        const int queue = dashboard->toVerify();
        const QVariantMap revenue = dashboard->revenue();
        const QVariantMap setup = dashboard->setup();

        for (const QString &path : {kRecent, kQueue, kRevenue, kSetup})
            s->platform->script("GET", path, Script{Response::fail(503, QStringLiteral("down"))});
        QSignalSpy changed(dashboard.get(), &DashboardController::changed);
        load(true);
        QCOMPARE(changed.size(), 5);
        QCOMPARE(dashboard->recent(), recent);
        QCOMPARE(dashboard->totalReservations(), total);
        QCOMPARE(dashboard->toVerify(), queue);
        QCOMPARE(dashboard->revenue(), revenue);
        QCOMPARE(dashboard->setup(), setup);
        QVERIFY(dashboard->recentLoaded() && dashboard->toVerifyLoaded());
        QVERIFY(dashboard->failed());
        QVERIFY(!dashboard->error().isEmpty());

        // One kind loads again; the others still failed.
        s->platform->clearScripts();
        s->platform->script("GET", kSetup, Script{Response::fail(503, QStringLiteral("down"))});
        load(true);
        QVERIFY(dashboard->failed());
        s->platform->clearScripts();
        load(true);
        QVERIFY(!dashboard->failed());
        QVERIFY(dashboard->error().isEmpty());
    }

    // Nothing loaded yet and the first refresh fails: nothing is claimed.
    void firstFailureInventsNothing()
    {
        for (const QString &path : {kRecent, kQueue})
            s->platform->script("GET", path, Script{Response::fail(500, QStringLiteral("down"))});
        load(false);
        QVERIFY(!dashboard->recentLoaded());
        QVERIFY(!dashboard->toVerifyLoaded());
        QVERIFY(dashboard->failed());
        QVERIFY(dashboard->recent().isEmpty());
    }

    // A second refresh before the first one's replies are back sets the
    // counter to its own start and is counted down by its own replies
    // alone: the first one's are dropped, change nothing and announce
    // nothing, and the counter never goes below 0.
    void overlappingRefreshes()
    {
        delayAll(200);
        QSignalSpy changed(dashboard.get(), &DashboardController::changed);
        dashboard->activate(true);
        dashboard->activate(true);
        QCOMPARE(changed.size(), 2);
        QVERIFY(dashboard->loading());
        QVERIFY(testing::waitFor([&] { return changed.size() == 6; }));
        QVERIFY(!dashboard->loading());
        QTest::qWait(300);
        QCOMPARE(changed.size(), 6);
        QVERIFY(!dashboard->revenue().isEmpty());

        // A staff refresh after an owner's: the counter is 2, counted down
        // by the staff replies; the owner's revenue and checklist still on
        // their way are dropped, so staff never see them.
        changed.clear();
        dashboard->activate(true);
        dashboard->activate(false);
        QVERIFY(testing::waitFor([&] { return changed.size() == 4; }));
        QVERIFY(!dashboard->loading());
        QTest::qWait(300);
        QCOMPARE(changed.size(), 4);
        QVERIFY(dashboard->revenue().isEmpty());
        QVERIFY(dashboard->setup().isEmpty());
    }

    // Two refreshes, the first one's answers slower: whichever figure they
    // carry, the newer refresh's figures stay (the queue does not go from 4
    // back to 5 when the older answer lands).
    void latestRefreshOfEachFigureApplies()
    {
        // The first refresh's answers: slow, and each for one request.
        s->platform->script("GET", kRecent, Script{okWith(R"({"items":[{"id":"old","status":"confirmed"}],"total":9})"), 400, standin::Fault::None, 1});
        s->platform->script("GET", kQueue, Script{okWith(R"({"items":[],"total":5})"), 400, standin::Fault::None, 1});
        s->platform->script("GET", kRevenue, Script{okWith(R"({"total_paid":500,"pending_payout":50})"), 400, standin::Fault::None, 1});
        s->platform->script("GET", kSetup, Script{okWith(R"({"steps":[],"ready":false})"), 400, standin::Fault::None, 1});
        // The second refresh's: at once.
        s->platform->script("GET", kRecent, Script{okWith(R"({"items":[{"id":"new","status":"pending_payment"}],"total":8})"), 0, standin::Fault::None, 1});
        s->platform->script("GET", kQueue, Script{okWith(R"({"items":[],"total":4})"), 0, standin::Fault::None, 1});
        s->platform->script("GET", kRevenue, Script{okWith(R"({"total_paid":400,"pending_payout":40})"), 0, standin::Fault::None, 1});
        s->platform->script("GET", kSetup, Script{okWith(R"({"steps":[],"ready":true})"), 0, standin::Fault::None, 1});

        std::vector<std::unique_ptr<AnswerWait>> answers;
        for (const QString &path : {kRecent, kQueue, kRevenue, kSetup})
            answers.push_back(std::make_unique<AnswerWait>(*s->platform, "GET", path));
        dashboard->activate(true);
        QVERIFY(testing::waitFor([&] {
            return s->sentTo(kRecent).size() == 1 && s->sentTo(kQueue).size() == 1 && s->sentTo(kRevenue).size() == 1
                && s->sentTo(kSetup).size() == 1;
        }));
        dashboard->refresh();
        QVERIFY(testing::waitFor([&] { return !dashboard->loading(); }));
        QCOMPARE(dashboard->toVerify(), 4);
        for (const auto &answer : answers)
            QVERIFY(answer->wait(2));
        QTest::qWait(50);
        QCOMPARE(dashboard->toVerify(), 4);
        QCOMPARE(testing::idsOf(dashboard->recent()), QStringList{"new"});
        QCOMPARE(dashboard->totalReservations(), 8);
        QCOMPARE(dashboard->confirmedRecent(), 0);
        QCOMPARE(dashboard->revenue().value("totalPaid").toString(), QString::fromUtf8("₱400"));
        QCOMPARE(dashboard->setup().value("ready").toBool(), true);
        QVERIFY(!dashboard->loading());
        dashboard->deactivate();
    }

    // deactivate() stops the minute's refresh only: replies under way land.
    void deactivateWhileLoading()
    {
        s->platform->script("GET", kRecent, answerWith(R"({"items":[{"id":"late","status":"confirmed"}],"total":1})", 200));
        dashboard->activate(false);
        dashboard->deactivate();
        QVERIFY(!dashboard->polling());
        QVERIFY(testing::waitFor([&] { return !dashboard->loading(); }));
        QCOMPARE(testing::idsOf(dashboard->recent()), QStringList{"late"});
    }

    // The timer refreshes with the owner flag of the latest activation, and
    // a second activation starts its interval anew.
    void timerAndSecondActivation()
    {
        dashboard->setPollInterval(1000);
        dashboard->activate(false);
        QTest::qWait(500);
        AnswerWait setup(*s->platform, "GET", kSetup);
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        dashboard->activate(true);
        QVERIFY(dashboard->owner());
        QVERIFY(setup.wait(1));
        // The timer's refresh: a whole interval after the second activation
        // (not 500 ms, as the first one's would be), and an owner's.
        QVERIFY(setup.wait(2, 5000));
        QVERIFY2(sinceSecond.elapsed() >= 950, "the interval restarted at the second activation");
        dashboard->deactivate();
    }

    // Signing out empties every figure, stops the refresh, and drops every
    // reply of the ended session: a late one neither repaints the previous
    // venue's figures nor counts down the next session's refresh.
    void lateReplyAfterSignOut()
    {
        load(true);
        QVERIFY(!dashboard->recent().isEmpty());
        delayAll(300);
        dashboard->activate(true);
        QSignalSpy changed(dashboard.get(), &DashboardController::changed);
        dashboard->reset();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!dashboard->loading());
        QVERIFY(!dashboard->polling());
        QVERIFY(!dashboard->owner());
        QVERIFY(dashboard->recent().isEmpty());
        QCOMPARE(dashboard->totalReservations(), 0);
        QCOMPARE(dashboard->confirmedRecent(), 0);
        QCOMPARE(dashboard->toVerify(), 0);
        QVERIFY(dashboard->revenue().isEmpty());
        QVERIFY(dashboard->setup().isEmpty());
        QVERIFY(!dashboard->recentLoaded() && !dashboard->toVerifyLoaded() && !dashboard->failed());

        AnswerWait setup(*s->platform, "GET", kSetup);
        QVERIFY(setup.wait());
        QTest::qWait(50);
        QCOMPARE(changed.size(), 1);
        QVERIFY(dashboard->recent().isEmpty());
        QVERIFY(dashboard->revenue().isEmpty());

        // The next session's refresh is counted by its own replies alone:
        // the ended session's come back first and change nothing.
        s->platform->clearRequests();
        delayAll(100);
        dashboard->activate(false);
        QVERIFY(testing::waitFor([&] { return s->sentTo(kQueue).size() == 1 && s->sentTo(kRecent).size() == 1; }));
        delayAll(600);
        dashboard->reset();
        dashboard->activate(false);
        AnswerWait queue(*s->platform, "GET", kQueue);
        QVERIFY(queue.wait(1));
        QTest::qWait(50);
        QVERIFY2(dashboard->loading(), "the ended session's replies did not count down this one");
        QVERIFY(!dashboard->recentLoaded());
        QVERIFY(queue.wait(2));
        QVERIFY(testing::waitFor([&] { return !dashboard->loading(); }));
        QVERIFY(dashboard->recentLoaded());
    }
};

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
