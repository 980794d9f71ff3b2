// The money controller against the stand-in: the revenue figures, the setup
// load (channels, terms, identity gate) and what a failed load leaves, the
// saving of the payment terms, the removal of a channel, the one-action
// busy flag, and the end of a session.
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

#include "api/ApiPath.h"
#include "controllers/MoneyController.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SendOrder.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using brivel::standin::Fault;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;

namespace {

// One QChar long but three bytes in UTF-8. termsChecks_data() relies on both: it takes the sign
// with at(0) and repeats it to reach the byte limits.
const QString kPeso = QString::fromUtf8("₱");

// The amount is plain ASCII and can be read as Latin-1; the sign cannot, and comes decoded from
// kPeso.
QString peso(const char *amount)
{
    return kPeso + QLatin1String(amount);
}

} // namespace

class TestMoney : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;
    // Declared after `s`, so that it is destroyed first: it works with the api object that `s`
    // owns.
    std::unique_ptr<MoneyController> money;
    // Filled by record(). Tests clear it just before the step they look at, so that signals of the
    // preparation don't count.
    QStringList order;   // signals of `money`, by name, as they came

    // Connects the signals of the controller to the one slot record(), found through the
    // meta-object. A signal added to MoneyController is therefore logged without a change here,
    // and the exact lists compared with `order` will show it.
    void logSignals()
    {
        order.clear();
        const QMetaObject *meta = money->metaObject();
        // Starting at methodOffset() leaves out what is inherited from QObject, such as
        // destroyed() and objectNameChanged().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            const QString name = QString::fromLatin1(m.name());
            connect(money.get(), m, this, metaObject()->method(metaObject()->indexOfSlot("record()")));
            // Keyed by the index in the whole meta-object, not by the position in the class,
            // because senderSignalIndex() gives that same index back in record().
            m_names.insert(m.methodIndex(), name);
        }
    }
    QHash<int, QString> m_names;

    // Loads the terms, so that they can be saved.
    void loadTerms()
    {
        money->loadSettings();
        QVERIFY(testing::waitFor([&] { return money->settingsLoaded(); }));
    }

public slots:
    // It must be a slot, as senderSignalIndex() only works in a slot called by a signal. It is a
    // public one because QtTest runs private slots as tests.
    void record() { order << m_names.value(senderSignalIndex()); }

private slots:
    // QtTest calls this before each test function and again for each data row, so no scripts,
    // terms or texts carry over from one row to the next.
    void init()
    {
        s = std::make_unique<testing::SignedIn>();
        money = std::make_unique<MoneyController>(s->api.get());
        logSignals();
    }
    void cleanup()
    {
        // The controller goes before the session whose api pointer it was given.
        money.reset();
        s.reset();
    }

    // ---- revenue ------------------------------------------------------------

    void revenueFigures_data()
    {
        // Each row holds the JSON of the answer's data and the four texts expected from it. What
        // is no figure shows as an em dash: the text "1,000" does, because of its comma, while the
        // text "12" reads as 12.00.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("figures");   // totalPaid, collectedDirect, totalPayouts, pendingPayout
        // Shows the two decimals, the thousands separator, the rounding of half a centavo up to
        // 0.01, and a negative amount, whose minus stands after the peso sign.
        QTest::newRow("four numbers")
            << QByteArray(R"({"total_paid":1234.5,"collected_direct":1000,"total_payouts":0.005,"pending_payout":-20})")
            << QStringList{peso("1,234.50"), peso("1,000.00"), peso("0.01"), peso("-20.00")};
        QTest::newRow("a figure missing counts as 0")
            << QByteArray(R"({"total_paid":5,"total_payouts":6,"pending_payout":7})")
            << QStringList{peso("5.00"), peso("0.00"), peso("6.00"), peso("7.00")};
        QTest::newRow("null counts as 0")
            << QByteArray(R"({"total_paid":null,"collected_direct":1,"total_payouts":2,"pending_payout":3})")
            << QStringList{peso("0.00"), peso("1.00"), peso("2.00"), peso("3.00")};
        // Numeric text is its number, as in the payouts; any other text, a
        // boolean or an object is no figure, not a zero.
        QTest::newRow("numeric text reads, other values are no figures")
            << QByteArray(R"({"total_paid":"1,000","collected_direct":"12","total_payouts":true,"pending_payout":{}})")
            << QStringList{"\u2014", peso("12.00"), "\u2014", "\u2014"};
        QTest::newRow("millions")
            << QByteArray(R"({"total_paid":12345678.9,"collected_direct":0,"total_payouts":0,"pending_payout":0})")
            << QStringList{peso("12,345,678.90"), peso("0.00"), peso("0.00"), peso("0.00")};
    }
    void revenueFigures()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, figures);
        // The row's bytes go into the answer as written, so that null, texts and objects reach the
        // controller with exactly those JSON types.
        s->platform->script("GET", "/tenant/revenue",
                            Script{Response::raw(200, R"({"success":true,"data":)" + data + "}", "application/json")});
        QSignalSpy changed(money.get(), &MoneyController::revenueChanged);
        money->loadRevenue();
        QVERIFY(money->revenueLoading());
        QVERIFY(changed.wait());
        // A revenue load announces only its answer. revenueLoading() is already true when
        // loadRevenue() returns, but no signal tells of the start, unlike the loads of the
        // channels and the terms, which signal twice.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!money->revenueFailed());
        QVERIFY(!money->revenueLoading());
        const QVariantMap r = money->revenue();
        // QVariantMap sorts its keys, hence the alphabetical order here. The compare also fails if
        // a fifth figure is added to the map.
        QCOMPARE(r.keys(), (QStringList{"collectedDirect", "pendingPayout", "totalPaid", "totalPayouts"}));
        QCOMPARE((QStringList{r.value("totalPaid").toString(), r.value("collectedDirect").toString(),
                              r.value("totalPayouts").toString(), r.value("pendingPayout").toString()}),
                 figures);
    }

    // A failed load keeps the figures before it; the next good one clears
    // the failure. Every answer is announced once.
    void revenueFailureKeepsTheFigures()
    {
        QSignalSpy changed(money.get(), &MoneyController::revenueChanged);
        money->loadRevenue();
        QVERIFY(changed.wait());
        const QVariantMap demo = money->revenue();
        QCOMPARE(demo.value("totalPaid").toString(), peso("186,450.00"));

        // Serves one request only, so that the next load meets the next script.
        s->platform->script("GET", "/tenant/revenue", Script{Response::fail(500, "down"), 0, Fault::None, 1});
        money->loadRevenue();
        QVERIFY(changed.wait());
        QVERIFY(money->revenueFailed());
        QCOMPARE(money->revenue(), demo);

        // Drops the connection instead of answering. It serves two requests because one load can
        // use up both: a dropped request is sent a second time, as the count in termsSaveRefused()
        // shows for a save. The load after this one must be answered normally again.
        s->platform->script("GET", "/tenant/revenue", Script{Response::ok(), 0, Fault::Drop, 2});
        money->loadRevenue();
        QVERIFY(changed.wait());
        QVERIFY(money->revenueFailed());

        standin::recordRefundPaid(s->platform->data(), 450);
        money->loadRevenue();
        QVERIFY(changed.wait());
        QVERIFY(!money->revenueFailed());
        QCOMPARE(money->revenue().value("totalPaid").toString(), peso("186,000.00"));
        // Four loads, one signal for each, whether the load failed or not.
        QCOMPARE(changed.size(), 4);
    }

    // Two loads out at once: the older answer, arriving last, changes nothing.
    void newestRevenueLoadWins()
    {
        const auto figures = [](double paid) {
            return QJsonObject{{"total_paid", paid}, {"collected_direct", 0}, {"total_payouts", 0}, {"pending_payout", 0}};
        };
        // The first request takes this script and is held for 400 ms; the second takes the next
        // one and is answered at once. The answers so arrive in the reverse order of the loads.
        s->platform->script("GET", "/tenant/revenue", Script{Response::ok(figures(1)), 400, Fault::None, 1});
        s->platform->script("GET", "/tenant/revenue", Script{Response::ok(figures(2)), 0, Fault::None, 1});
        AnswerWait answers(*s->platform, "GET", "/tenant/revenue");
        money->loadRevenue();
        // The first request must have reached the server before the second is made. Otherwise the
        // second could take the slow script, and the older load would not be the late one.
        QVERIFY(testing::waitFor([&] { return s->sentTo("/tenant/revenue").size() == 1; }));
        money->loadRevenue();
        QVERIFY(answers.wait(2));
        // answers.wait() tells that the server has answered twice. The pause lets the late answer
        // get through the client's event loop, where it would turn the figure into 1.00 if it were
        // applied.
        QTest::qWait(50);
        QCOMPARE(money->revenue().value("totalPaid").toString(), peso("2.00"));
        QVERIFY(!money->revenueLoading());
    }

    // ---- the setup load -------------------------------------------------------

    void setupLoadsInOrder()
    {
        // Qt asks the cookie jar for cookies as a request is made, so a jar can note the addresses
        // in the order of sending, whatever order they arrive in. The network manager takes
        // ownership of the jar, which is why nothing deletes it here.
        auto *jar = new SendOrder;
        s->api->networkManager()->setCookieJar(jar);
        money->loadSetup();
        QVERIFY(money->methodsLoading());
        QVERIFY(money->settingsLoading());
        // Checked before the event loop runs: the starts of the channel and terms loads are
        // announced inside loadSetup(). The identity check announces no start, only its answer.
        QCOMPARE(order, (QStringList{"methodsChanged", "settingsChanged"}));
        // The identity check has no loaded flag to ask for, so its signal in the log stands for
        // its arrival.
        QVERIFY(testing::waitFor([&] {
            return money->methodsLoaded() && money->settingsLoaded() && order.contains("verificationChanged");
        }));
        QCOMPARE(jar->paths(), (QStringList{"/api/v1/tenant/payment-methods", "/api/v1/tenant/payment-settings",
                                            "/api/v1/tenant/verification"}));
        for (const QUrl &url : jar->urls)
            QVERIFY(!url.hasQuery());

        // The demo venue, whole.
        QCOMPARE(testing::idsOf(money->methods()), (QStringList{"pm_101", "pm_102", "pm_103", "pm_104", "pm_105"}));
        QCOMPARE(money->methods().first().toMap().value("account_number").toString(), QStringLiteral("0917 555 0100"));
        QCOMPARE(money->activeMethods(), 3);
        QCOMPARE(money->settings().value("payment_window_hours").toInt(), 12);
        QCOMPARE(money->settings().size(), 4);
        QVERIFY(!money->blocked());
        QVERIFY(!money->methodsLoading());
        QVERIFY(!money->settingsLoading());
        QVERIFY(money->methodsError().isEmpty());
        QVERIFY(money->settingsLoadError().isEmpty());
    }

    // Only the JSON value true makes a channel active. The other rows still count towards the
    // length of the list, so that a channel with an odd or missing flag is shown and not lost.
    void activeMethods_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("count");
        QTest::newRow("true, false, true") << QByteArray(R"([{"is_active":true},{"is_active":false},{"is_active":true}])") << 2 << 3;
        QTest::newRow("empty") << QByteArray("[]") << 0 << 0;
        QTest::newRow("without is_active") << QByteArray(R"([{"id":"a"},{"id":"b"}])") << 0 << 2;
        // Three channels, none active: null, the text "true" and the number 1 are not converted to
        // a boolean.
        QTest::newRow("null and text") << QByteArray(R"([{"is_active":null},{"is_active":"true"},{"is_active":1}])") << 0 << 3;
        // Data that is no list gives no channels; the items inside the object are not looked for.
        // The test checks methodsLoaded() for this row too, so such an answer still counts as a
        // load that succeeded.
        QTest::newRow("data is an object") << QByteArray(R"({"items":[{"is_active":true}]})") << 0 << 0;
    }
    void activeMethods()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, active);
        QFETCH(int, count);
        s->platform->script("GET", "/tenant/payment-methods",
                            Script{Response::raw(200, R"({"success":true,"data":)" + data + "}", "application/json")});
        QSignalSpy changed(money.get(), &MoneyController::methodsChanged);
        money->loadMethods();
        // The first signal is the start of the load, the second its answer. Waiting for one alone
        // would read the state before the answer.
        QVERIFY(testing::waitFor([&] { return changed.size() == 2; }));
        QCOMPARE(money->methods().size(), count);
        QCOMPARE(money->activeMethods(), active);
        QVERIFY(money->methodsLoaded());
    }

    // A failed channel load is a failure, not an empty list: until a load
    // succeeds the list is not known, and rows already shown stay.
    void failedChannelLoad()
    {
        s->platform->script("GET", "/tenant/payment-methods", Script{Response::fail(503, "Try later."), 0, Fault::None, 1});
        QSignalSpy changed(money.get(), &MoneyController::methodsChanged);
        money->loadMethods();
        // Start and end are both announced, so the three loads of this test bring the count to 2,
        // 4 and 6.
        QVERIFY(testing::waitFor([&] { return changed.size() == 2; }));
        QVERIFY(!money->methodsLoading());
        QVERIFY(!money->methodsLoaded());
        QCOMPARE(money->methodsError(), QStringLiteral("Try later."));
        QVERIFY(money->methods().isEmpty());

        money->loadMethods();
        QVERIFY(testing::waitFor([&] { return changed.size() == 4; }));
        QVERIFY(money->methodsLoaded());
        QVERIFY(money->methodsError().isEmpty());
        const QVariantList shown = money->methods();
        QCOMPARE(shown.size(), 5);

        s->platform->script("GET", "/tenant/payment-methods", Script{Response::ok(), 0, Fault::Drop, 2});
        money->loadMethods();
        QVERIFY(testing::waitFor([&] { return changed.size() == 6; }));
        // methodsLoaded() means that a list is known, not that the latest load went well. After a
        // failure it is the error text that tells, while flag and rows stay as they were.
        QVERIFY(money->methodsLoaded());
        QVERIFY(!money->methodsError().isEmpty());
        QCOMPARE(money->methods(), shown);
    }

    // A channel list that was loaded before a save, answered after the
    // reload that follows it, would bring back the list without the new
    // channel: only the newest load is applied.
    void newestChannelLoadWins()
    {
        // Holds the stale list, a single channel "old", back for 400 ms. The second load finds no
        // script left and gets the demo's five channels at once.
        s->platform->script("GET", "/tenant/payment-methods",
                            Script{Response::ok(QJsonArray{QJsonObject{{"id", "old"}}}), 400, Fault::None, 1});
        QSignalSpy changed(money.get(), &MoneyController::methodsChanged);
        AnswerWait answers(*s->platform, "GET", "/tenant/payment-methods");
        money->loadMethods();
        // Makes sure that the first load is the one to take the slow script.
        QVERIFY(testing::waitFor([&] { return s->sentTo("/tenant/payment-methods").size() == 1; }));
        money->loadMethods();
        QVERIFY(answers.wait(2));
        QTest::qWait(50);
        QCOMPARE(money->methods().size(), 5);
        QVERIFY(!money->methodsLoading());
        QCOMPARE(changed.size(), 3);   // two starts, one answer
    }

    // A failed terms load says so and keeps the terms unsavable, so that
    // the form's defaults never replace what the owner stored.
    void failedTermsLoadBlocksTheSave()
    {
        s->platform->script("GET", "/tenant/payment-settings", Script{Response::fail(500, "Oops."), 0, Fault::None, 1});
        QSignalSpy settings(money.get(), &MoneyController::settingsChanged);
        money->loadSettings();
        QVERIFY(testing::waitFor([&] { return settings.size() == 2; }));
        QVERIFY(!money->settingsLoading());
        QVERIFY(!money->settingsLoaded());
        QCOMPARE(money->settingsLoadError(), QStringLiteral("Oops."));

        // busyChanged also announces the error texts. A refused save therefore emits it once,
        // though busy() does not turn true; a save that is sent emits it when it starts and again
        // when it ends.
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        money->saveSettings(24, QString(), QString());
        QCOMPARE(busy.size(), 1);
        QVERIFY(!money->busy());
        QVERIFY(money->settingsError().contains(QLatin1String("haven't loaded")));
        // Time for a request to arrive, had one been sent. Without the pause the count below would
        // be right even if the save had gone out.
        QTest::qWait(100);
        QCOMPARE(s->sentTo("/tenant/payment-settings").size(), 1);   // the load alone

        money->loadSettings();
        QVERIFY(testing::waitFor([&] { return money->settingsLoaded(); }));
        QVERIFY(money->settingsLoadError().isEmpty());
        QCOMPARE(money->settings().value("payment_window_hours").toInt(), 12);
    }

    // A terms answer that succeeds without holding the terms is a load that
    // failed: the terms stay unsavable, so that the form's defaults never
    // replace what the owner stored.
    void termsAnswerWithoutTermsIsNoLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Two valid texts, put into the rows about the hours so that the hours are the only thing
        // wrong in them.
        const QByteArray terms = R"("payment_instructions":"Pay within the day.","cancellation_policy":"")";
        QTest::newRow("success without data") << QByteArray(R"({"success":true})");
        QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})");
        QTest::newRow("data an empty object") << QByteArray(R"({"success":true,"data":{}})");
        QTest::newRow("data a list") << QByteArray(R"({"success":true,"data":[{"payment_window_hours":12}]})");
        QTest::newRow("hours missing") << QByteArray(R"({"success":true,"data":{)" + terms + "}}");
        // The hours must be a JSON number. Numeric text is not converted here, though a revenue
        // figure given as text is.
        QTest::newRow("hours as text") << QByteArray(R"({"success":true,"data":{"payment_window_hours":"12",)" + terms + "}}");
        QTest::newRow("hours a fraction")
            << QByteArray(R"({"success":true,"data":{"payment_window_hours":1.5,)" + terms + "}}");
        QTest::newRow("instructions null")
            << QByteArray(R"({"success":true,"data":{"payment_window_hours":12,"payment_instructions":null,"cancellation_policy":""}})");
        QTest::newRow("policy missing")
            << QByteArray(R"({"success":true,"data":{"payment_window_hours":12,"payment_instructions":""}})");
        QTest::newRow("policy a number")
            << QByteArray(R"({"success":true,"data":{"payment_window_hours":12,"payment_instructions":"","cancellation_policy":4}})");
    }
    void termsAnswerWithoutTermsIsNoLoad()
    {
        QFETCH(QByteArray, body);
        // Serves one request, so that the load at the end of the test gets the demo's terms.
        s->platform->script("GET", "/tenant/payment-settings",
                            Script{Response::raw(200, body, "application/json"), 0, Fault::None, 1});
        QSignalSpy settings(money.get(), &MoneyController::settingsChanged);
        money->loadSettings();
        QVERIFY(testing::waitFor([&] { return settings.size() == 2; }));
        QVERIFY(!money->settingsLoading());
        QVERIFY2(!money->settingsLoaded(), "an answer without the terms enabled their save");
        QVERIFY(money->settings().isEmpty());
        // The request itself succeeded and brought no error message, so this text is the
        // controller's own.
        QCOMPARE(money->settingsLoadError(), QStringLiteral("The answer held no payment terms."));

        money->saveSettings(24, QString(), QString());
        QVERIFY(!money->busy());
        QVERIFY(money->settingsError().contains(QLatin1String("haven't loaded")));
        QTest::qWait(100);
        QCOMPARE(s->sentTo("/tenant/payment-settings").size(), 1);   // the load alone: nothing written

        // The next answer that holds them loads them.
        money->loadSettings();
        QVERIFY(testing::waitFor([&] { return money->settingsLoaded(); }));
        QVERIFY(money->settingsLoadError().isEmpty());
        QCOMPARE(money->settings().value("payment_window_hours").toInt(), 12);
    }

    // Terms with empty texts and any whole number of hours are terms: the
    // page fills its form from them and the owner may save.
    void termsWithEmptyTextsAreTerms()
    {
        // Loading is more lenient than saving: 0 hours are accepted from the server here, while
        // saveSettings() refuses them, as termsChecks() shows. Refusing them on load as well would
        // lock the owner out of correcting them.
        s->platform->script("GET", "/tenant/payment-settings",
                            Script{Response::ok(QJsonObject{{"payment_window_hours", 0},
                                                            {"payment_instructions", ""},
                                                            {"cancellation_policy", ""}}),
                                   0, Fault::None, 1});
        money->loadSettings();
        // Waits for the end of the load rather than for its success, so that terms turned down
        // show up in the next check and not as a timeout.
        QVERIFY(testing::waitFor([&] { return !money->settingsLoading(); }));
        QVERIFY(money->settingsLoaded());
        QVERIFY(money->settingsLoadError().isEmpty());
    }

    // A save's reload that holds no terms keeps the terms held, silently.
    void reloadWithoutTermsKeepsTheTerms()
    {
        loadTerms();
        const QVariantMap held = money->settings();
        // Set after loadTerms(), so that the GET which follows the save is the one to take it. The
        // PUT has no script and succeeds.
        s->platform->script("GET", "/tenant/payment-settings",
                            Script{Response::raw(200, R"({"success":true,"data":{}})", "application/json"), 0, Fault::None, 1});
        AnswerWait reload(*s->platform, "GET", "/tenant/payment-settings");
        QSignalSpy settings(money.get(), &MoneyController::settingsChanged);
        money->saveSettings(48, QStringLiteral("Pay within the day."), QString());
        QVERIFY(reload.wait());
        QTest::qWait(50);
        // Not even a start is announced: the reload after a save is quieter than loadSettings(),
        // which signals both its start and its failure.
        QCOMPARE(settings.size(), 0);
        QCOMPARE(money->settings(), held);
        QVERIFY(money->settingsLoaded());
        QVERIFY(money->settingsLoadError().isEmpty());
    }

    // blocked() is true when `required` is true and `verified` is not. reviewPending() looks at
    // the status in `current` alone and wants exactly "pending". The two are independent, which
    // gives the four combinations found in the rows.
    void verification_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("reviewPending");
        QTest::newRow("not required, not verified") << QByteArray(R"({"required":false,"verified":false})") << false << false;
        QTest::newRow("required, verified") << QByteArray(R"({"required":true,"verified":true,"current":{"status":"approved"}})") << false << false;
        // A missing `verified` counts as not verified, so the gate stays shut.
        QTest::newRow("required, verified missing") << QByteArray(R"({"required":true})") << true << false;
        QTest::newRow("required, under review") << QByteArray(R"({"required":true,"verified":false,"current":{"status":"pending"}})") << true << true;
        QTest::newRow("Pending with a capital") << QByteArray(R"({"required":true,"verified":false,"current":{"status":"Pending"}})") << true << false;
        // A review can be under way while none is demanded: reviewPending() does not ask for
        // `required`.
        QTest::newRow("pending while not required") << QByteArray(R"({"required":false,"current":{"status":"pending"}})") << false << true;
        QTest::newRow("current null") << QByteArray(R"({"required":true,"verified":false,"current":null})") << true << false;
        // The text "true" is not the boolean true, so nothing is required here and nothing is
        // blocked.
        QTest::newRow("flags as text") << QByteArray(R"({"required":"true","verified":false})") << false << false;
    }
    void verification()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, blocked);
        QFETCH(bool, reviewPending);
        s->platform->script("GET", "/tenant/verification",
                            Script{Response::raw(200, R"({"success":true,"data":)" + data + "}", "application/json")});
        QSignalSpy changed(money.get(), &MoneyController::verificationChanged);
        money->loadSetup();
        QVERIFY(changed.wait());
        QCOMPARE(money->blocked(), blocked);
        QCOMPARE(money->reviewPending(), reviewPending);

        // A failed answer later changes nothing and says nothing.
        s->platform->clearScripts();
        s->platform->script("GET", "/tenant/verification", Script{Response::fail(500, "x")});
        AnswerWait answer(*s->platform, "GET", "/tenant/verification");
        money->loadSetup();
        QVERIFY(answer.wait());
        // No signal is expected, so there is none to wait for. The pause gives the failed answer
        // time to be handled before the count is compared.
        QTest::qWait(50);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(money->blocked(), blocked);
        QCOMPARE(money->reviewPending(), reviewPending);
    }

    // The identity check of the demo venue in each of its states.
    void verificationFromTheStandin()
    {
        QSignalSpy changed(money.get(), &MoneyController::verificationChanged);
        s->platform->data().identity = standin::IdentityCheck::UnderReview;
        money->loadSetup();
        QVERIFY(changed.wait());
        QVERIFY(money->blocked());
        QVERIFY(money->reviewPending());
        s->platform->data().identity = standin::IdentityCheck::NotVerified;
        money->loadSetup();
        QVERIFY(changed.wait());
        QVERIFY(money->blocked());
        QVERIFY(!money->reviewPending());
    }

    // ---- the payment terms ------------------------------------------------------

    void termsChecks_data()
    {
        // Each limit is tried on both sides: 1 and 720 hours pass, 0 and 721 do not; 2000 bytes of
        // instructions and 4000 of policy pass, one byte more does not. 720 hours are the 30 days
        // that the message speaks of.
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("error");   // empty: sent
        const QChar peso = kPeso.at(0);
        const QString under = QStringLiteral("Give customers at least an hour");
        const QString over = QStringLiteral("That's more than 30 days");
        const QString tooLong = QStringLiteral("instructions and policy text are too long");
        QTest::newRow("0 hours") << 0 << "" << "" << under;
        QTest::newRow("-3 hours") << -3 << "" << "" << under;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << "" << "" << under;
        QTest::newRow("721 hours") << 721 << "" << "" << over;
        QTest::newRow("int max") << std::numeric_limits<int>::max() << "" << "" << over;
        QTest::newRow("1 hour") << 1 << "" << "" << "";
        QTest::newRow("720 hours") << 720 << "" << "" << "";
        // The limit counts UTF-8 bytes after trimming, not characters. 666 peso signs of 3 bytes
        // are 1998, and "ab" makes 2000. The four blanks around them don't count, or the text
        // would have 2004 bytes and be refused.
        QTest::newRow("2000 bytes with blanks around")
            << 24 << " \n" + QString(666, peso) + "ab\t " << "" << "";
        // 1998 bytes and three letters make 2001. In characters this is only 669, so a check by
        // length() would let it pass.
        QTest::newRow("2001 bytes") << 24 << QString(666, peso) + "abc" << "" << tooLong;
        // The policy has its own limit, twice that of the instructions. The four blanks around the
        // 4000 letters are again left out of the count.
        QTest::newRow("policy of 4000 bytes") << 24 << "" << "  " + QString(4000, 'p') + "  " << "";
        QTest::newRow("policy of 4001 bytes") << 24 << "" << QString(4001, 'p') << tooLong;
        // Both values are wrong here, as 3000 bytes are over the 2000 allowed. The message about
        // the hours wins, so that check comes first.
        QTest::newRow("hours before length") << 0 << QString(3000, 'i') << "" << under;
    }
    void termsChecks()
    {
        QFETCH(int, hours);
        QFETCH(QString, instructions);
        QFETCH(QString, policy);
        QFETCH(QString, error);
        loadTerms();
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        QSignalSpy saved(money.get(), &MoneyController::settingsSaved);
        money->saveSettings(hours, instructions, policy);
        // A refusal is decided inside saveSettings(): the text and the single signal are there
        // when it returns, and nothing needs to be awaited but the absence of a request.
        if (!error.isEmpty()) {
            QCOMPARE(money->settingsError(), error);
            QCOMPARE(busy.size(), 1);
            QVERIFY(!money->busy());
            QTest::qWait(100);
            QVERIFY(s->platform->requestsTo("/tenant/payment-settings").size() == 1);   // the load alone
            return;
        }
        QVERIFY(money->busy());
        QVERIFY(money->settingsError().isEmpty());
        QVERIFY(saved.wait());
        // Index 0 is the GET of loadTerms(), index 1 the save. The reload after the save comes
        // behind them and cannot shift the index.
        const QJsonObject body = s->sentTo("/tenant/payment-settings").at(1).json();
        QCOMPARE(body.keys(), (QStringList{"cancellation_policy", "payment_instructions", "payment_window_hours"}));
        // The hours go out as a JSON number, the type that a terms load insists on.
        QCOMPARE(body.value("payment_window_hours"), QJsonValue(hours));
        // Trimming is for the length check only; the text is sent as typed. For the row of 2000
        // bytes this means that the blanks at both ends go out too.
        QCOMPARE(body.value("payment_instructions").toString(), instructions);   // untrimmed
        QCOMPARE(body.value("cancellation_policy").toString(), policy);
    }

    // A good save: busy off, saved, mutated, then the stored terms again.
    void termsSaveSignalsAndReload()
    {
        loadTerms();
        QSignalSpy settings(money.get(), &MoneyController::settingsChanged);
        order.clear();
        money->saveSettings(48, QStringLiteral("Pay within the day."), QString());
        QCOMPARE(order, QStringList{"busyChanged"});
        // The first settingsChanged after a save is the reload's answer, as the reload does not
        // announce its start. Waiting for it therefore covers the whole course of the save.
        QVERIFY(settings.wait());
        // busyChanged comes twice, on and off, before settingsSaved, so whoever handles
        // settingsSaved or mutated finds the controller free for the next action.
        QCOMPARE(order, (QStringList{"busyChanged", "busyChanged", "settingsSaved", "mutated", "settingsChanged"}));
        QVERIFY(!money->settingsLoading());
        QCOMPARE(money->settings().value("payment_window_hours").toInt(), 48);
        QCOMPARE(money->settings().value("payment_instructions").toString(), QStringLiteral("Pay within the day."));

        // The reload after a save fails: nothing changes, nothing is said.
        s->platform->script("GET", "/tenant/payment-settings", Script{Response::fail(500, "x"), 0, Fault::None, 1});
        AnswerWait reload(*s->platform, "GET", "/tenant/payment-settings");
        // Holds the 48 hours of the first save. The second save stores 6, but its reload fails, so
        // the controller goes on showing 48 until a load succeeds.
        const QVariantMap held = money->settings();
        order.clear();
        money->saveSettings(6, QString(), QString());
        QVERIFY(reload.wait());
        QTest::qWait(50);
        QCOMPARE(order, (QStringList{"busyChanged", "busyChanged", "settingsSaved", "mutated"}));
        QCOMPARE(money->settings(), held);
        QVERIFY(money->settingsLoadError().isEmpty());
    }

    void termsSaveRefused_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << int(Fault::None) << "Hold a slot for 1 to 720 hours.";
        // The scripted message does not reach the client when the connection is dropped, so the
        // text expected here is the client's own.
        QTest::newRow("no answer") << int(Fault::Drop) << "Couldn't reach Velm. Check your internet connection and try again.";
    }
    void termsSaveRefused()
    {
        QFETCH(int, fault);
        QFETCH(QString, error);
        loadTerms();
        // A count of -1 sets no limit, so a PUT that is sent again after a drop meets the same
        // script.
        s->platform->script("PUT", "/tenant/payment-settings",
                            Script{Response::fail(422, "Hold a slot for 1 to 720 hours."), 0, Fault(fault), -1});
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        QSignalSpy saved(money.get(), &MoneyController::settingsSaved);
        QSignalSpy mutated(money.get(), &MoneyController::mutated);
        const QVariantMap held = money->settings();
        money->saveSettings(24, QString(), QString());
        // One signal when the save starts and one when it ends; the second also announces the
        // error text.
        QVERIFY(testing::waitFor([&] { return busy.size() == 2; }));
        QVERIFY(!money->busy());
        QCOMPARE(money->settingsError(), error);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(mutated.size(), 0);
        QCOMPARE(money->settings(), held);
        QTest::qWait(50);
        QCOMPARE(s->platform->requestsTo("/tenant/payment-settings").size(), fault == int(Fault::Drop) ? 3 : 2);
    }

    // ---- removing a channel -----------------------------------------------------

    void removalNotice_data()
    {
        // The notice depends on whether the server's message contains "hidden", anywhere in it and
        // in lower case. That is how the controller tells a channel kept for its payments from one
        // deleted, so a change in the server's wording changes the notice.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notice");
        const QString hidden = QStringLiteral("Hidden from customers. It has past payments, so it is kept for your records.");
        QTest::newRow("hidden") << "Channel hidden: it has payments." << hidden;
        QTest::newRow("hidden inside a word") << "It was unhidden." << hidden;
        // The search respects case: "Hidden." does not match, and the notice says that the channel
        // was removed.
        QTest::newRow("Hidden with a capital") << "Hidden." << "Channel removed.";
        QTest::newRow("no message") << "" << "Channel removed.";
    }
    void removalNotice()
    {
        QFETCH(QString, message);
        QFETCH(QString, notice);
        s->platform->script("DELETE", "/tenant/payment-methods/pm_103", Script{Response::ok(QJsonObject(), message)});
        QSignalSpy methods(money.get(), &MoneyController::methodsChanged);
        order.clear();
        money->deleteMethod(QStringLiteral("pm_103"));
        QVERIFY(money->busy());
        // The first methodsChanged is the start of the reload that follows the removal, the second
        // its answer.
        QVERIFY(testing::waitFor([&] { return methods.size() == 2; }));
        QCOMPARE(money->notice(), notice);
        // The reload starts before mutated is sent: its start is the first methodsChanged, its
        // answer the second. Unlike the reload after a terms save, this one announces its start.
        QCOMPARE(order, (QStringList{"busyChanged", "busyChanged", "noticeChanged", "methodsChanged", "mutated",
                                     "methodsChanged"}));
        QVERIFY(!money->busy());
    }

    // Against the demo: a channel with payments is hidden, one without goes.
    void removalAgainstTheDemo()
    {
        QSignalSpy methods(money.get(), &MoneyController::methodsChanged);
        money->deleteMethod(QStringLiteral("pm_101"));
        QVERIFY(testing::waitFor([&] { return methods.size() == 2; }));
        QCOMPARE(money->notice(), QStringLiteral("Hidden from customers. It has past payments, so it is kept for your records."));
        // The hidden channel stays in the list and only stops being active, so three active
        // channels become two.
        QCOMPARE(money->activeMethods(), 2);
        money->deleteMethod(QStringLiteral("pm_103"));
        QVERIFY(testing::waitFor([&] { return methods.size() == 4; }));
        QCOMPARE(money->notice(), QStringLiteral("Channel removed."));
        // pm_103 is gone, while pm_101, hidden above, is still listed.
        QCOMPARE(testing::idsOf(money->methods()), (QStringList{"pm_101", "pm_102", "pm_104", "pm_105"}));
    }

    void removalFails()
    {
        QSignalSpy notice(money.get(), &MoneyController::noticeChanged);
        QSignalSpy mutated(money.get(), &MoneyController::mutated);
        money->deleteMethod(QStringLiteral("pm_999"));
        QVERIFY(notice.wait());
        QCOMPARE(money->notice(), QStringLiteral("Payment channel not found."));
        QVERIFY(!money->busy());
        QCOMPARE(mutated.size(), 0);
        QTest::qWait(50);
        QCOMPARE(s->sentTo("/tenant/payment-methods").size(), 0);   // no reload
    }

    // Ids go into the path as one segment; one that names no channel sends nothing.
    void removalIds_data()
    {
        // The path is compared decoded, so "a/b" looks like two segments there. That it was sent
        // as one shows in the :id parameter, which must hold the whole id.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");   // empty: nothing sent
        QTest::newRow("plain") << "pm_103" << "/tenant/payment-methods/pm_103";
        QTest::newRow("slash") << "a/b" << "/tenant/payment-methods/a/b";
        QTest::newRow("question mark") << "x?y=1" << "/tenant/payment-methods/x?y=1";
        QTest::newRow("empty") << "" << "";
        // URL rules resolve dot segments away: "." would leave the path of the channel list and
        // ".." the one above it. Like the empty id, they would address something other than a
        // channel.
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dot dot") << ".." << "";
    }
    void removalIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        // Replaces the demo's handling of a removal, which would not know ids such as "a/b", with
        // one that accepts what it gets.
        s->platform->route("DELETE", "/tenant/payment-methods/:id", [](const standin::Request &r) {
            return Response::ok(QJsonObject{{"id", r.params.value("id").toString()}});
        });
        QSignalSpy notice(money.get(), &MoneyController::noticeChanged);
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        money->deleteMethod(id);
        if (path.isEmpty()) {
            // The refusal happens inside deleteMethod(), before the action starts, so there is a
            // notice at once and no busyChanged.
            QCOMPARE(notice.size(), 1);
            QCOMPARE(money->notice(), api_path::unusableIdText());
            QCOMPARE(busy.size(), 0);
            QTest::qWait(100);
            QVERIFY(s->platform->requests().isEmpty());
            return;
        }
        QVERIFY(notice.wait());
        // The first request is the DELETE; the reload of the channels may already stand behind it.
        const QList<standin::Request> sent = s->platform->requests();
        QCOMPARE(sent.first().method, QByteArray("DELETE"));
        QCOMPARE(sent.first().path, path);
        QCOMPARE(sent.first().params.value("id").toString(), id);
        QVERIFY(sent.first().body.isEmpty());
    }

    // ---- one action at a time -----------------------------------------------------

    void secondActionWhileBusyIsDropped()
    {
        loadTerms();
        // The PUT gets no answer, which keeps the controller busy for the rest of the test.
        s->platform->script("PUT", "/tenant/payment-settings", Script{Response::ok(), 0, Fault::Stall, -1});
        money->saveSettings(24, QString(), QString());
        QVERIFY(money->busy());
        // Lets the stalled PUT arrive, so that it is surely in the count of requests below.
        QTest::qWait(50);
        order.clear();
        money->saveSettings(12, QString(), QString());
        // 0 hours would be refused with a message if the controller were free. That
        // settingsError() stays empty shows that the busy check comes before the check of the
        // values. The empty id below shows the same for a removal and its notice.
        money->saveSettings(0, QString(), QString());
        money->deleteMethod(QStringLiteral("pm_103"));
        money->deleteMethod(QString());
        money->saveMethod(QString(), QVariantMap());
        money->saveMethod(QStringLiteral("pm_103"), QVariantMap{{"label", "x"}});
        QTest::qWait(100);
        QCOMPARE(order, QStringList());
        QVERIFY(money->settingsError().isEmpty());
        QVERIFY(money->formError().isEmpty());
        QVERIFY(money->notice().isEmpty());
        // The GET of loadTerms() and the stalled PUT; the two later saves added nothing.
        QCOMPARE(s->sentTo("/tenant/payment-settings").size(), 2);
        QCOMPARE(s->sentTo("/tenant/payment-methods").size(), 0);
        QCOMPARE(s->sentTo("/tenant/payment-methods/pm_103").size(), 0);
        // Loads are never refused.
        money->loadMethods();
        // The save is still stalled at this point, so the load runs beside it.
        QVERIFY(testing::waitFor([&] { return money->methodsLoaded(); }));
    }

    void clearingTexts()
    {
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        money->clearFormError();
        // The signal is sent without comparing old and new texts. clearNotice() below does the
        // same with noticeChanged.
        QCOMPARE(busy.size(), 1);   // also when all was clear
        money->saveSettings(24, QString(), QString());   // refused: not loaded
        // This is not dropped as a second action, because the refusal before it left the
        // controller free. The two refusals fill separate texts, settingsError() and formError(),
        // and one clearFormError() empties both.
        money->saveMethod(QString(), QVariantMap());      // refused: no name
        QVERIFY(!money->settingsError().isEmpty());
        QVERIFY(!money->formError().isEmpty());
        money->clearFormError();
        QVERIFY(money->settingsError().isEmpty());
        QVERIFY(money->formError().isEmpty());
        QVERIFY(!money->identityRequired());

        QSignalSpy notice(money.get(), &MoneyController::noticeChanged);
        money->clearNotice();
        QCOMPARE(notice.size(), 1);
    }

    void kindLabels()
    {
        QCOMPARE(MoneyController::kindLabel("gcash"), QStringLiteral("GCash"));
        QCOMPARE(MoneyController::kindLabel("maya"), QStringLiteral("Maya"));
        QCOMPARE(MoneyController::kindLabel("bank_transfer"), QStringLiteral("Bank transfer"));
        QCOMPARE(MoneyController::kindLabel("other"), QStringLiteral("Other"));
        // A kind without a label of its own comes back as it is, so such a channel still shows a
        // text and not a blank.
        QCOMPARE(MoneyController::kindLabel("qrph"), QStringLiteral("qrph"));
        QCOMPARE(MoneyController::kindLabel("GCash"), QStringLiteral("GCash"));
    }

    // ---- the end of a session -----------------------------------------------------

    // A reset empties everything of the session, ends a running action and
    // drops every answer still on its way.
    void resetForgetsTheSession()
    {
        money->loadRevenue();
        money->loadSetup();
        // Fills the controller first; otherwise the empty values after the reset would prove
        // nothing.
        QVERIFY(testing::waitFor([&] {
            return money->methodsLoaded() && money->settingsLoaded() && !money->revenue().isEmpty();
        }));
        // This call and the next are refused before anything is sent. They leave a text each and
        // don't set busy, so the save further down can still start.
        money->saveMethod(QString(), QVariantMap());   // a form error
        money->deleteMethod(QString());                  // a notice
        QVERIFY(!money->formError().isEmpty());
        QVERIFY(!money->notice().isEmpty());

        // Answers of the old session on their way: a save and every load.
        for (const char *path : {"/tenant/revenue", "/tenant/payment-methods", "/tenant/payment-settings",
                                 "/tenant/verification"})
            s->platform->setDelay("GET", QLatin1String(path), 300);
        // 300 ms keep the answers away until the reset has been made and checked.
        s->platform->setDelay("PUT", "/tenant/payment-settings", 300);
        // Asks for an identity check that has not been passed. Applied after the reset, this
        // answer would turn blocked() on, and the last line of the test would catch it.
        s->platform->script("GET", "/tenant/verification",
                            Script{Response::ok(QJsonObject{{"required", true}, {"verified", false}}), 300});
        money->saveSettings(24, QString(), QString());
        money->loadRevenue();
        money->loadSetup();
        QVERIFY(money->busy());

        order.clear();
        // The checks that follow run before the event loop does, so the state must be empty when
        // reset() returns.
        money->reset();
        QVERIFY(money->revenue().isEmpty());
        QVERIFY(!money->revenueFailed());
        QVERIFY(!money->revenueLoading());
        QVERIFY(money->methods().isEmpty());
        QVERIFY(!money->methodsLoading());
        QVERIFY(!money->methodsLoaded());
        QVERIFY(money->settings().isEmpty());
        QVERIFY(!money->settingsLoading());
        QVERIFY(!money->settingsLoaded());
        QVERIFY(!money->blocked());
        // The PUT is still unanswered at this point. The reset ends the action on the client's
        // side without waiting for it, so that the next session can act at once.
        QVERIFY(!money->busy());
        QVERIFY(money->formError().isEmpty());
        QVERIFY(money->settingsError().isEmpty());
        QVERIFY(money->notice().isEmpty());
        QVERIFY(!money->identityRequired());
        // Only the presence of the signals is asked for; their order within a reset is left open.
        QVERIFY(order.contains("revenueChanged") && order.contains("methodsChanged") && order.contains("settingsChanged")
                && order.contains("verificationChanged") && order.contains("busyChanged") && order.contains("noticeChanged"));

        // From here on the log must stay empty: whatever it collects comes from an answer of the
        // old session.
        order.clear();
        // The event loop has not run since the requests were made and their answers are held for
        // 300 ms, so neither wait is set up too late.
        AnswerWait saved(*s->platform, "PUT", "/tenant/payment-settings");
        AnswerWait gate(*s->platform, "GET", "/tenant/verification");
        QVERIFY(saved.wait());
        QVERIFY(gate.wait());
        // Two of the five answers were awaited by name. The pause lets the other three come in
        // too, and gives the client time to handle them.
        QTest::qWait(100);
        QCOMPARE(order, QStringList());
        QVERIFY(money->revenue().isEmpty());
        QVERIFY(money->methods().isEmpty());
        QVERIFY(!money->blocked());
    }
};

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
