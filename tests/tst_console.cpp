// The console header data against the stand-in platform over loopback HTTP:
// what one refresh asks, what it applies, and that nothing of an ended
// sign-in survives into the next.
#include "api/ApiClient.h"
#include "controllers/ConsoleController.h"
#include "standin/Platform.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace brivel;
using standin::Platform;
using standin::Response;
using standin::Script;

namespace {

// The three routes that one refresh reads. The scripts and the request checks share these
// constants, so both sides name the same path.
const QString kSite = QStringLiteral("/tenant/site-content");
const QString kRequests = QStringLiteral("/tenant/reservation-requests");
const QString kRefunds = QStringLiteral("/tenant/refunds");

// With the default `times` of -1 a script goes on answering, which tests that refresh twice rely
// on. With 1 it is spent after one request, and the next script for the same route answers from
// then on.
Script answer(const QJsonValue &data, int delayMs = 0, int times = -1)
{
    Script s;
    s.response = Response::ok(data);
    s.delayMs = delayMs;
    s.times = times;
    return s;
}

// An error answer with the given HTTP status, sent without delay.
Script failure(int status)
{
    Script s;
    s.response = Response::fail(status, QStringLiteral("Something went wrong on our side."));
    return s;
}

QJsonObject site(const QString &name, const QString &url)
{
    return QJsonObject{{"business_name", name}, {"site_url", url}};
}

// A page with no rows and the given total. The console's counts must therefore come from the
// total: page(4) carries no items, yet openRequests() is expected to be 4.
QJsonObject page(int total)
{
    return testing::pageOf(QStringList(), total, 1);
}

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT

private:
    // Declared before the console, which is built on a raw pointer to this session's api, so the
    // session has to outlive it.
    std::unique_ptr<testing::SignedIn> session;
    // Borrowed from the session, and valid only between init() and cleanup().
    Platform *platform = nullptr;
    std::unique_ptr<ConsoleController> console;

    // Scripts all three routes without a limit, so the same answers also serve later refreshes. A
    // test that wants different ones calls clearScripts() first.
    void scriptAll(const QString &name, const QString &url, int requests, int refunds)
    {
        platform->script("GET", kSite, answer(site(name, url)));
        platform->script("GET", kRequests, answer(page(requests)));
        platform->script("GET", kRefunds, answer(page(refunds)));
    }

    // Waits until the stand-in has seen `n` requests in all, then lets any
    // answer already on its way arrive.
    void settle(int n)
    {
        // The count runs from the start of the test, not from the last call: after one refresh n
        // is 3, after a second it is 6.
        QTRY_COMPARE_WITH_TIMEOUT(platform->requests().size(), n, 5000);
        // A request is logged before its answer has been handled by the console, so the count
        // alone does not show that the values are in place.
        QTest::qWait(150);
    }

private slots:
    // Runs before each test function and each data row, so every one starts with an inactive
    // console and an empty request log.
    void init()
    {
        session = std::make_unique<testing::SignedIn>();
        platform = session->platform.get();
        console = std::make_unique<ConsoleController>(session->api.get());
    }

    void cleanup()
    {
        // The console goes first because it was given the session's api as a raw pointer.
        console.reset();
        platform = nullptr;
        session.reset();
    }

    void activationSendsTheThreeLoads()
    {
        scriptAll("Casa Uno", "https://casauno.ph", 4, 2);
        QSignalSpy active(console.get(), &ConsoleController::activeChanged);
        console->setActive(true);
        console->setActive(true);   // a repeated value changes nothing
        QCOMPARE(active.count(), 1);
        settle(3);

        // Three connections carry them at once, so they may reach the
        // stand-in in any order.
        const auto log = platform->requests();
        QCOMPARE(log.size(), 3);
        QCOMPARE(platform->requestsTo(kSite).size(), 1);
        QVERIFY(platform->requestsTo(kSite).first().query.isEmpty());
        QCOMPARE(platform->requestsTo(kRequests).size(), 1);
        // One row per page is enough, since only the total is used. The comparison covers the
        // order of the query items too.
        QCOMPARE(platform->requestsTo(kRequests).first().query.queryItems(),
                 (QList<QPair<QString, QString>>{{"status", "open"}, {"page_size", "1"}}));
        QCOMPARE(platform->requestsTo(kRefunds).size(), 1);
        QCOMPARE(platform->requestsTo(kRefunds).first().query.queryItems(),
                 (QList<QPair<QString, QString>>{{"status", "pending"}, {"page_size", "1"}}));
        for (const auto &r : log) {
            QCOMPARE(r.method, QByteArray("GET"));
            QVERIFY(r.header("Authorization").startsWith("Bearer "));
        }

        QCOMPARE(console->businessName(), QStringLiteral("Casa Uno"));
        QCOMPARE(console->siteUrl(), QStringLiteral("https://casauno.ph"));
        // The label is the address without its scheme.
        QCOMPARE(console->siteLabel(), QStringLiteral("casauno.ph"));
        QCOMPARE(console->openRequests(), 4);
        QCOMPARE(console->owedRefunds(), 2);
        QVERIFY(console->pollTimer().isActive());
        // In milliseconds, so the console polls once a minute while it is active.
        QCOMPARE(console->pollTimer().interval(), 60000);
    }

    void eachAppliedAnswerAnnouncesChange()
    {
        scriptAll("Casa Uno", "https://casauno.ph", 1, 1);
        console->setActive(true);
        settle(3);
        // A refresh with the very same values still announces each answer.
        QSignalSpy changed(console.get(), &ConsoleController::changed);
        console->refresh();
        settle(6);
        QCOMPARE(changed.count(), 3);
    }

    void realRoutesOfTheDemoVenue()
    {
        // Unscripted: the stand-in's own site content for the owner's venue.
        console->setActive(true);
        // Nothing is scripted here, so the test waits for the name itself to appear.
        QTRY_VERIFY_WITH_TIMEOUT(!console->businessName().isEmpty(), 5000);
        QCOMPARE(console->businessName(), platform->data().siteContent.value("business_name").toString());
    }

    void inactiveIgnoresRefresh()
    {
        scriptAll("Casa Uno", "https://casauno.ph", 4, 2);
        QSignalSpy changed(console.get(), &ConsoleController::changed);
        console->refresh();
        console->setActive(false);   // already inactive: nothing, not even a clear
        // That nothing is sent cannot be waited for, so a fixed pause gives a stray request time
        // to show up in the log.
        QTest::qWait(200);
        QVERIFY(platform->requests().isEmpty());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!console->pollTimer().isActive());
    }

    void deactivationClears()
    {
        scriptAll("Casa Uno", "https://casauno.ph", 4, 2);
        console->setActive(true);
        settle(3);
        QSignalSpy changed(console.get(), &ConsoleController::changed);
        QSignalSpy active(console.get(), &ConsoleController::activeChanged);
        console->setActive(false);
        QCOMPARE(active.count(), 1);
        // The whole clear is announced once, not once per value.
        QCOMPARE(changed.count(), 1);
        QVERIFY(console->businessName().isEmpty());
        QVERIFY(console->siteUrl().isEmpty());
        QCOMPARE(console->openRequests(), 0);
        QCOMPARE(console->owedRefunds(), 0);
        QVERIFY(!console->pollTimer().isActive());
        // A refresh asked for later (a list's change, the app coming back) sends nothing.
        console->refresh();
        QTest::qWait(150);
        QCOMPARE(platform->requests().size(), 3);
    }

    void lateReplyAfterDeactivationDropped()
    {
        // The delay keeps all three answers pending while the console is switched off below.
        platform->script("GET", kSite, answer(site("Old Venue", "https://old.ph"), 400));
        platform->script("GET", kRequests, answer(page(9), 400));
        platform->script("GET", kRefunds, answer(page(9), 400));
        console->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(platform->requests().size(), 3, 5000);
        console->setActive(false);
        // Created after the deactivation, whose own clear emits changed() and would otherwise be
        // counted.
        QSignalSpy changed(console.get(), &ConsoleController::changed);
        // Longer than the 400 ms delay, so the late answers have come in before the checks.
        QTest::qWait(700);
        QCOMPARE(changed.count(), 0);
        QVERIFY(console->businessName().isEmpty());
        QCOMPARE(console->openRequests(), 0);
        QCOMPARE(console->owedRefunds(), 0);
    }

    void lateReplyOfAnEarlierSignInDropped()
    {
        // The first sign-in's answers are slow; the user signs out and in
        // again (another account) before they arrive.
        platform->script("GET", kSite, answer(site("Old Venue", "https://old.ph"), 500, 1));
        platform->script("GET", kRequests, answer(page(9), 500, 1));
        platform->script("GET", kRefunds, answer(page(9), 500, 1));
        platform->script("GET", kSite, answer(site("New Venue", "https://new.ph")));
        platform->script("GET", kRequests, answer(page(1)));
        platform->script("GET", kRefunds, answer(page(0)));
        console->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(platform->requests().size(), 3, 5000);
        console->setActive(false);
        // Sends a second set of three requests while the first is still unanswered. The new
        // answers land first, then the old ones with their totals of 9.
        console->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(console->businessName(), QStringLiteral("New Venue"), 5000);
        QTest::qWait(800);   // the old answers have arrived by now
        QCOMPARE(console->businessName(), QStringLiteral("New Venue"));
        QCOMPARE(console->siteUrl(), QStringLiteral("https://new.ph"));
        QCOMPARE(console->openRequests(), 1);
        QCOMPARE(console->owedRefunds(), 0);
    }

    void failedLoadKeepsItsValue()
    {
        scriptAll("Casa Uno", "https://casauno.ph", 4, 2);
        console->setActive(true);
        settle(3);
        platform->clearScripts();
        platform->script("GET", kSite, answer(site("Casa Dos", "https://casados.ph")));
        // Only this read fails. The other two still apply, so the refunds go from 2 to 5 while the
        // requests stay at 4.
        platform->script("GET", kRequests, failure(500));
        platform->script("GET", kRefunds, answer(page(5)));
        console->refresh();
        settle(6);
        QCOMPARE(console->businessName(), QStringLiteral("Casa Dos"));
        QCOMPARE(console->openRequests(), 4);   // kept
        QCOMPARE(console->owedRefunds(), 5);
    }

    void siteContent_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::newRow("https") << site("A", "https://casa.ph/x") << "A" << "https://casa.ph/x" << "casa.ph/x";
        QTest::newRow("http") << site("A", "http://casa.ph") << "A" << "http://casa.ph" << "casa.ph";
        QTest::newRow("no scheme") << site("A", "casa.ph") << "A" << "casa.ph" << "casa.ph";
        QTest::newRow("capital scheme stays") << site("A", "HTTPS://casa.ph") << "A" << "HTTPS://casa.ph"
                                              << "HTTPS://casa.ph";
        QTest::newRow("only the first prefix") << site("A", "https://https://x") << "A" << "https://https://x"
                                               << "https://x";
        QTest::newRow("no site_url") << QJsonObject{{"business_name", "A"}} << "A" << "" << "";
        QTest::newRow("markup kept as text") << site("<b>Casa</b>", "https://c.ph") << "<b>Casa</b>"
                                             << "https://c.ph" << "c.ph";
        // Values of another JSON type are not converted: the number 7 gives an empty name, not
        // "7".
        QTest::newRow("not text") << QJsonObject{{"business_name", 7}, {"site_url", true}} << "" << "" << "";
    }

    void siteContent()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, label);
        platform->script("GET", kSite, answer(data));
        console->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(platform->requests().size(), 3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(console->businessName(), name, 3000);
        QCOMPARE(console->siteUrl(), url);
        QCOMPARE(console->siteLabel(), label);
    }
};

// Runs on a core application: the network and the timers need an event loop, but no display.
QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
