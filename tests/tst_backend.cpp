#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/AppInfo.h"
#include "app/Backend.h"
#include "app/UpdateChecker.h"
#include "controllers/ConsoleController.h"
#include "controllers/DetailController.h"
#include "controllers/PaymentsController.h"
#include "controllers/RefundsController.h"
#include "controllers/DashboardController.h"
#include "controllers/MoneyController.h"
#include "controllers/PayoutsController.h"
#include "controllers/RequestsController.h"
#include "controllers/ReservationsController.h"
#include "controllers/SessionOwned.h"
#include "rules/BuildConfig.h"
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"
#include "standin/Platform.h"
#include "tests/support/SendOrder.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace brivel;

class TstBackend : public QObject
{
    Q_OBJECT

    std::unique_ptr<standin::Platform> platform;
    // Declared after the platform, so it would also be destroyed before it: the backend talks to
    // that server for its whole life.
    std::unique_ptr<Backend> backend;
    // Milliseconds returned by the startup clock. Tests assign it to move time forward without
    // waiting.
    qint64 clockMs = 0;

private slots:
    // One backend per process: the singletons are registered once.
    void initTestCase()
    {
        platform = std::make_unique<standin::Platform>();
        // Comes before the backend is built, because the server's address is read and handed to
        // the constructor on the next line. A failed QVERIFY leaves the function, so no backend is
        // then created.
        QVERIFY(platform->listen());
        backend = std::make_unique<Backend>(QUrl(platform->baseUrl()));
        // The lambda captures this and reads the member at the time of the call, so a later
        // assignment to clockMs takes effect with no second call here.
        backend->setStartupClock([this] { return clockMs; });
    }
    void cleanupTestCase()
    {
        // Same order as implicit destruction, made explicit: the client goes while its server
        // still exists. Resetting an empty pointer does nothing, so this also holds if the setup
        // stopped early.
        backend.reset();
        platform.reset();
    }

    void sessionObjectsUseTheGivenAddress()
    {
        QCOMPARE(backend->api()->baseUrl(), QUrl(platform->baseUrl()));
        // The expected key ends in the bare host, without scheme, port or path. Changing how the
        // key is built would make tokens already stored under the old key unreachable.
        QCOMPARE(backend->tokens()->key(), QStringLiteral("refresh_token/127.0.0.1"));
        // Holds because no slot before this one signs in. A test that does so must stay further
        // down.
        QCOMPARE(backend->auth()->state(), AuthManager::Starting);
    }

    void defaultAddressComesFromTheEnvironment()
    {
        // A second backend would register the singletons again, so only the
        // address rule is checked here: App.apiUrl() parsed tolerantly.
        qputenv("BRIVEL_API_URL", "https://staging.example.ph/api/v1");
        // The variable is set long after the backend was constructed, so this passes only if
        // apiUrl() reads the environment when called. The comparison covers the host and leaves
        // the path unchecked.
        QCOMPARE(QUrl(backend->app()->apiUrl(), QUrl::TolerantMode).host(), QStringLiteral("staging.example.ph"));
        // Removes the variable again, since the environment belongs to the whole process and would
        // reach the slots that follow.
        qunsetenv("BRIVEL_API_URL");
    }

    void singletonsReachQml()
    {
        // Declared before the component and the object, so it is destroyed after both; a QML
        // object must not outlive its engine.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Each property copies one singleton into a place C++ can read back by name. The starting
        // property also proves that the enum value is visible to QML, and not just the state
        // itself.
        component.setData("import QtQml\nimport BrivelApp.Backend\n"
                          "QtObject {\n"
                          "  property QtObject app: App\n"
                          "  property QtObject auth: Auth\n"
                          "  property QtObject update: Update\n"
                          "  property QtObject payouts: Payouts\n"
                          "  property bool starting: Auth.state === Auth.Starting\n"
                          "  property string version: App.version\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        // create() returns null when the import or a type cannot be resolved. The error string
        // then names the cause, which a plain QVERIFY would hide.
        QVERIFY2(object, qPrintable(component.errorString()));
        // These compare pointers: QML must see the very objects the backend holds, not second
        // instances created by the engine.
        QCOMPARE(object->property("app").value<QObject *>(), backend->app());
        QCOMPARE(object->property("auth").value<QObject *>(), backend->auth());
        QCOMPARE(object->property("update").value<QObject *>(), backend->update());
        QCOMPARE(object->property("payouts").value<QObject *>(), backend->payouts());
        QVERIFY(object->property("starting").toBool());
        QCOMPARE(object->property("version").toString(), build::version());
        object.reset();
        // The engine owns none of the backend: it is still alive.
        QCOMPARE(backend->update()->latestVersion(), QString());
    }

    // Coming back to the console after the first 10 seconds checks for
    // updates (at most once a minute); the start itself does not.
    void activationChecksForUpdates()
    {
        const QString latest = QStringLiteral("/app/latest");
        // Created before the activations, because a spy records just the signals emitted after its
        // construction.
        QSignalSpy changed(backend->update(), &UpdateChecker::changed);

        // Values on both sides of the limit: 9000 and exactly 10000 must not trigger a check,
        // while 10001 below may. The comparison is therefore strictly greater than 10 seconds.
        clockMs = 9000;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        clockMs = 10000;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // Requests are sent and logged while the event loop runs. Without this pause a wrongly
        // started check would not have reached the log yet, and the zero below would prove
        // nothing.
        QTest::qWait(100);
        QCOMPARE(platform->requestsTo(latest).size(), 0);

        // Late enough for a check, but the application is going inactive. This separates the time
        // condition from the state condition.
        clockMs = 10001;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(100);
        QCOMPARE(platform->requestsTo(latest).size(), 0);

        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // The answer can arrive only inside the event loop, so the signal cannot be missed between
        // the emit and this wait.
        QVERIFY(changed.wait(5000));
        // Exactly one request: the two early activations were dropped, not saved up until the
        // limit had passed.
        QCOMPARE(platform->requestsTo(latest).size(), 1);
    }

    // An answered request refreshes the header's counts; signing out empties
    // the list, so the next account starts from nothing of this one.
    void requestsWiring()
    {
        AuthManager *auth = backend->auth();
        ConsoleController *console = backend->console();
        RequestsController *requests = backend->requests();
        auth->signIn(QString::fromLatin1(standin::demo::kStaffEmail), QString::fromLatin1(standin::demo::kPassword));
        // Signing in needs a round trip to the server. The QTRY macros keep the event loop running
        // and test again until the value fits or 5000 ms are over.
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        QVERIFY(console->active());
        QTRY_VERIFY_WITH_TIMEOUT(console->openRequests() > 0, 5000);
        // The starting count is taken from the running data, so the test depends on the difference
        // and not on how many requests the demo data holds. With 3 open, the check after the
        // answer expects 2.
        const int open = console->openRequests();

        requests->activate();
        // Both conditions are needed: not loading is also true of a list that has not begun to
        // load, and the items show that an answer has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!requests->loading() && !requests->items().isEmpty(), 5000);
        QString enquiry;
        // There is no break, so the last enquiry in the list wins. The rows are plain variant
        // maps, hence the lookup by key.
        for (const QVariant &row : requests->items())
            if (row.toMap().value("kind").toString() == QLatin1String("enquiry"))
                enquiry = row.toMap().value("id").toString();
        // The log is not cleared in this test, and signing in may already have asked for the
        // summary. Later growth beyond this count is what shows the reload.
        const qsizetype counted = platform->requestsTo("/tenant/reservations/summary").size();
        requests->respond(enquiry, QStringLiteral("answered"), QStringLiteral("Yes, it is."));
        QTRY_COMPARE_WITH_TIMEOUT(console->openRequests(), open - 1, 5000);
        QVERIFY(!requests->notice().isEmpty());
        // The bookings list reloads its counts and page, open or not.
        QTRY_VERIFY_WITH_TIMEOUT(platform->requestsTo("/tenant/reservations/summary").size() > counted, 5000);
        // This slot does not activate the bookings page, so the load must come from the answered
        // request.
        QTRY_VERIFY_WITH_TIMEOUT(backend->reservations()->loaded(), 5000);

        // The checks below follow without running the event loop, so the reset has to happen
        // inside signOut() itself and not when some answer arrives.
        auth->signOut();
        QVERIFY(!console->active());
        QCOMPARE(console->openRequests(), 0);
        QVERIFY(requests->items().isEmpty());
        QVERIFY(requests->notice().isEmpty());
        QCOMPARE(requests->total(), 0);
        // Closes the page opened by activate() above, so that later slots do not inherit an open
        // requests page.
        requests->deactivate();
    }

    // A booking checked in refreshes the header's data.
    void reservationsWiring()
    {
        AuthManager *auth = backend->auth();
        ReservationsController *reservations = backend->reservations();
        auth->signIn(QString::fromLatin1(standin::demo::kStaffEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        // Waits until the header's first load has landed. Otherwise that load could arrive after
        // the counts below are taken and be mistaken for the refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!backend->console()->businessName().isEmpty(), 5000);
        const qsizetype headerLoads = platform->requestsTo("/tenant/site-content").size();
        // The dashboard is recognised by its request to the payments list. The payments page is
        // not opened in this slot, so growth here points to the dashboard.
        const qsizetype dashboardLoads = platform->requestsTo(PaymentsController::kListPath).size();
        QSignalSpy mutated(reservations, &ReservationsController::mutated);
        reservations->checkIn(standin::demo::bookingId("4812"));
        // checkIn() is answered by the server, so the notice is read after mutated has been seen,
        // not straight after the call.
        QVERIFY(mutated.wait());
        QCOMPARE(reservations->notice(), QStringLiteral("Checked in."));
        QTRY_VERIFY_WITH_TIMEOUT(platform->requestsTo("/tenant/site-content").size() > headerLoads, 5000);
        // The dashboard's figures follow, whether or not its page is open.
        QTRY_VERIFY_WITH_TIMEOUT(platform->requestsTo(PaymentsController::kListPath).size() > dashboardLoads, 5000);
        auth->signOut();
    }

    // An approved proof refreshes the header's counts and the bookings;
    // signing out empties the queue, its notice and its proof links, and the
    // next account starts on the queue of proofs awaiting review.
    void paymentsWiring()
    {
        AuthManager *auth = backend->auth();
        PaymentsController *payments = backend->payments();
        auth->signIn(QString::fromLatin1(standin::demo::kStaffEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        payments->activate();
        QTRY_VERIFY_WITH_TIMEOUT(!payments->loading() && payments->loaded(), 5000);
        QVERIFY(payments->total() > 0);
        // Taken from the queue shown on activation, before the tab changes, so this is a proof
        // still awaiting review and can be approved below.
        const QString first = payments->items().first().toMap().value("id").toString();
        payments->fetchProof(first);
        // Proofs are kept in a map from submission id to a map of details. A missing id gives an
        // empty value, which converts to false, so polling before the entry exists is harmless.
        QTRY_VERIFY_WITH_TIMEOUT(payments->proofs().value(first).toMap().value("viewed").toBool(), 5000);
        // Moves away from the tab a session starts on. Without it, the comparison with "submitted"
        // after sign-out would pass even if the tab were not reset.
        payments->setTab(QStringLiteral("all"));
        QTRY_VERIFY_WITH_TIMEOUT(!payments->loading() && payments->loaded(), 5000);

        // Empties the log after the loads above have finished, so that the non-empty checks below
        // can be met only by requests sent from here on.
        platform->clearRequests();
        QSignalSpy mutated(payments, &PagedController::mutated);
        payments->approve(first, QString());
        QVERIFY(mutated.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!platform->requestsTo(QStringLiteral("/tenant/site-content")).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!platform->requestsTo(QString::fromLatin1(ReservationsController::kSummaryPath)).isEmpty(), 5000);
        QVERIFY(!payments->notice().isEmpty());

        payments->fetchProof(QStringLiteral("sub_2003"));   // a link still on its way at sign-out
        auth->signOut();
        QVERIFY(payments->items().isEmpty());
        QVERIFY(payments->notice().isEmpty());
        QVERIFY(payments->proofs().isEmpty());
        QCOMPARE(payments->tab(), QStringLiteral("submitted"));
        QVERIFY(!payments->polling());
        // The same check passed just above, but the link asked for before sign-out had no chance
        // to arrive. Running the event loop for 300 ms gives a late answer time to come in, and it
        // must be ignored.
        QTest::qWait(300);
        QVERIFY2(payments->proofs().isEmpty(), "a link of the ended session landed");
        payments->deactivate();
    }

    // Every controller a session owns is in the backend's one list, in order
    // of creation, and signing out resets each of them.
    void signOutResetsEverySessionController()
    {
        ConsoleController *console = backend->console();
        ReservationsController *reservations = backend->reservations();
        PaymentsController *payments = backend->payments();
        RequestsController *requests = backend->requests();
        DashboardController *dashboard = backend->dashboard();
        DetailController *detail = backend->detail();
        RefundsController *refunds = backend->refunds();
        PayoutsController *payouts = backend->payouts();
        MoneyController *money = backend->money();
        // QList compares size, elements and order, so a new session controller fails here until it
        // is added at its place of creation. It then also needs a branch in the loop below, or
        // that ends in QFAIL.
        QCOMPARE(backend->sessionControllers(),
                 (QList<SessionOwned *>{static_cast<SessionOwned *>(console), static_cast<SessionOwned *>(reservations),
                                        static_cast<SessionOwned *>(payments), static_cast<SessionOwned *>(requests),
                                        static_cast<SessionOwned *>(dashboard), static_cast<SessionOwned *>(detail),
                                        static_cast<SessionOwned *>(refunds), static_cast<SessionOwned *>(payouts),
                                        static_cast<SessionOwned *>(money)}));

        AuthManager *auth = backend->auth();
        // The owner signs in here, not staff, because the payouts, revenue and setup filled below
        // are the owner's.
        auth->signIn(QString::fromLatin1(standin::demo::kOwnerEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!console->businessName().isEmpty(), 5000);
        requests->activate();   // the page is open: loading and polling
        // From here on each controller is moved away from its starting state: other tabs, another
        // view, page 2, errors and notices. A field still at its default could not show whether
        // sign-out resets it.
        requests->setTab(QStringLiteral("all"));
        QTRY_VERIFY_WITH_TIMEOUT(!requests->loading() && requests->loaded() && requests->total() > 0, 5000);
        requests->respond(QStringLiteral("."), QStringLiteral("answered"), QStringLiteral("x"));   // an action error
        // Read with no event loop in between, so the refusal of this id is reported by the call
        // itself and not by the server.
        QVERIFY(!requests->actionError().isEmpty());
        reservations->activate();
        reservations->setView(QStringLiteral("all"));
        QTRY_VERIFY_WITH_TIMEOUT(reservations->loaded() && !reservations->summary().isEmpty(), 5000);
        QVERIFY(!reservations->groups().isEmpty());
        reservations->checkIn(QStringLiteral(".."));   // a notice
        QVERIFY(!reservations->notice().isEmpty());
        payments->activate();
        payments->setTab(QStringLiteral("rejected"));
        QTRY_VERIFY_WITH_TIMEOUT(!payments->loading() && payments->loaded() && payments->total() > 0, 5000);
        payments->fetchProof(QStringLiteral("sub_2005"));
        // An entry appears in the map while its link is still loading. Waiting for the flag to
        // clear makes sure a finished entry is there for sign-out to remove.
        QTRY_VERIFY_WITH_TIMEOUT(!payments->proofs().isEmpty() && !payments->proofs().value("sub_2005").toMap().value("loading").toBool(), 5000);
        payments->approve(QStringLiteral(".."), QString());   // an action error
        QVERIFY(!payments->actionError().isEmpty());
        refunds->activate();
        refunds->setTab(QStringLiteral("completed"));
        refunds->fetchProof(QStringLiteral("rf_1005"));
        // The spy exists before loadMethods() so its signal cannot be missed. The channels load
        // separately from the list, which has its own wait below.
        QSignalSpy channels(refunds, &RefundsController::methodsChanged);
        refunds->loadMethods();
        QVERIFY(channels.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!refunds->loading() && refunds->loaded() && !refunds->proofs().isEmpty(), 5000);
        // The owner's money: figures, channels, terms, a form error, a notice.
        money->loadRevenue();
        money->loadSetup();
        QTRY_VERIFY_WITH_TIMEOUT(!money->revenue().isEmpty() && money->methodsLoaded() && money->settingsLoaded(), 5000);
        // Both calls are made without any data and leave their messages at once, so the next line
        // can check them without waiting.
        money->saveMethod(QString(), QVariantMap());
        money->deleteMethod(QString());
        QVERIFY(!money->formError().isEmpty() && !money->notice().isEmpty());
        payouts->activate();   // the owner's payout history, on its second page
        // Page 2, so that the expected page 1 after sign-out shows a real reset.
        payouts->setPage(2);
        QTRY_VERIFY_WITH_TIMEOUT(!payouts->loading() && payouts->page() == 2 && !payouts->items().isEmpty(), 5000);
        const QString booking = standin::demo::bookingId(QStringLiteral("4812"));
        detail->load(booking, QStringLiteral("ent_surf_school"));
        QTRY_VERIFY_WITH_TIMEOUT(!detail->entity().isEmpty() && !detail->ledger().isEmpty(), 5000);
        // Delays the timeline answer by 300 ms. The first load above has already filled the entity
        // and the ledger, so sign-out has something to clear while the second load is under way.
        platform->setDelay("GET", QStringLiteral("/tenant/reservations/%1/timeline").arg(booking), 300);
        detail->load(booking, QStringLiteral("ent_surf_school"));   // a history still on its way at sign-out
        // The owner's dashboard: every figure loaded and the minute's refresh on.
        dashboard->activate(true);
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->loading() && dashboard->recentLoaded() && !dashboard->setup().isEmpty(), 5000);
        QVERIFY(!dashboard->revenue().isEmpty() && dashboard->polling());

        // The pages opened above are not deactivated first, so the polling checks below show that
        // sign-out alone stops their timers.
        auth->signOut();
        for (SessionOwned *controller : backend->sessionControllers()) {
            // Stands apart from the chain below because the refunds list is also a
            // PagedController: it gets this extra check for its channels and then the common ones.
            if (auto *refundList = dynamic_cast<RefundsController *>(controller))
                QVERIFY(refundList->methods().isEmpty());
            // Payments, requests, refunds and payouts have no branch of their own below, so they
            // are checked here through the shared base class.
            if (auto *list = dynamic_cast<PagedController *>(controller)) {
                QVERIFY(list->items().isEmpty());
                QVERIFY(!list->loaded());
                QCOMPARE(list->total(), 0);
                QCOMPARE(list->page(), 1);
                QVERIFY(!list->polling());
                QVERIFY(list->actionError().isEmpty());
                QVERIFY(list->notice().isEmpty());
                QVERIFY(list->proofs().isEmpty());
            } else if (auto *bookings = dynamic_cast<ReservationsController *>(controller)) {
                QVERIFY(bookings->groups().isEmpty());
                QVERIFY(!bookings->loaded());
                QVERIFY(bookings->summary().isEmpty());
                QCOMPARE(bookings->total(), 0);
                QCOMPARE(bookings->page(), 1);
                // The view was set to "all" above. A reset returns it to the view a session starts
                // on, not to an empty one.
                QCOMPARE(bookings->view(), QStringLiteral("needs_action"));
                QVERIFY(!bookings->polling());
                QVERIFY(bookings->notice().isEmpty());
                QVERIFY(bookings->busyId().isEmpty());
                QVERIFY(!bookings->loading());
            } else if (auto *figures = dynamic_cast<MoneyController *>(controller)) {
                QVERIFY(figures->revenue().isEmpty());
                QVERIFY(figures->methods().isEmpty());
                QVERIFY(!figures->methodsLoaded());
                QVERIFY(figures->settings().isEmpty());
                QVERIFY(!figures->settingsLoaded());
                QVERIFY(!figures->blocked());
                QVERIFY(!figures->busy());
                QVERIFY(figures->formError().isEmpty());
                QVERIFY(figures->settingsError().isEmpty());
                QVERIFY(figures->notice().isEmpty());
            } else if (auto *booking = dynamic_cast<DetailController *>(controller)) {
                QVERIFY(booking->entity().isEmpty());
                QVERIFY(booking->timeline().isEmpty());
                QVERIFY(booking->requests().isEmpty());
                QVERIFY(booking->ledger().isEmpty());
                QVERIFY(!booking->entityLoading() && !booking->historyLoading());
                QVERIFY(!booking->entityFailed() && !booking->historyFailed());
            } else if (auto *board = dynamic_cast<DashboardController *>(controller)) {
                QVERIFY(board->recent().isEmpty());
                QVERIFY(!board->recentLoaded());
                QVERIFY(!board->toVerifyLoaded());
                QCOMPARE(board->totalReservations(), 0);
                QCOMPARE(board->confirmedRecent(), 0);
                QCOMPARE(board->toVerify(), 0);
                QVERIFY(board->revenue().isEmpty());
                QVERIFY(board->setup().isEmpty());
                QVERIFY(!board->loading());
                QVERIFY(!board->polling());
                QVERIFY(!board->failed());
            } else if (auto *header = dynamic_cast<ConsoleController *>(controller)) {
                QVERIFY(!header->active());
                QVERIFY(header->businessName().isEmpty());
                QVERIFY(!header->pollTimer().isActive());
            } else {
                // Reached when a controller joins the list without a branch here. Failing keeps
                // such a controller from passing unchecked.
                QFAIL("a session controller without a check here");
            }
        }
        // The starting tab differs between the lists (open, submitted, pending), so it cannot be
        // part of the common checks in the loop.
        QCOMPARE(requests->tab(), QStringLiteral("open"));
        // Longer than the 300 ms delay set above, so the held-back timeline has been answered by
        // the time of the next check.
        QTest::qWait(400);
        QVERIFY2(detail->timeline().isEmpty() && !detail->historyLoading(), "a history of the ended session landed");
        // The delay belongs to the shared server and would slow this booking's timeline in later
        // slots too.
        platform->setDelay("GET", QStringLiteral("/tenant/reservations/%1/timeline").arg(booking), 0);
        QCOMPARE(payments->tab(), QStringLiteral("submitted"));
        QCOMPARE(refunds->tab(), QStringLiteral("pending"));
    }

    // A change made in any section refreshes the dashboard's figures, with
    // the owner flag of its last activation.
    void everyChangeRefreshesTheDashboard_data()
    {
        // The test function runs once for each row, with sign-in and sign-out of its own. A new
        // name also needs a branch in the test, since names it does not know fall through to
        // Money.
        QTest::addColumn<QString>("source");
        for (const char *name : {"Reservations", "Payments", "Requests", "Refunds", "Money"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyChangeRefreshesTheDashboard()
    {
        QFETCH(QString, source);
        AuthManager *auth = backend->auth();
        auth->signIn(QString::fromLatin1(standin::demo::kOwnerEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        DashboardController *dashboard = backend->dashboard();
        dashboard->activate(true);
        // Closes the page while its first load may still be running. The refresh checked below
        // must therefore work on a closed dashboard and still use the true passed to activate().
        dashboard->deactivate();
        // The first load has to end before the log is cleared, or its requests would be counted
        // together with those of the refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->loading(), 5000);
        platform->clearRequests();
        // The signal is emitted directly, without changing anything on the server. This tests the
        // connection to the dashboard alone, apart from the action that would normally cause it.
        if (source == QLatin1String("Reservations"))
            emit backend->reservations()->mutated();
        else if (source == QLatin1String("Payments"))
            emit backend->payments()->mutated();
        else if (source == QLatin1String("Requests"))
            emit backend->requests()->mutated();
        else if (source == QLatin1String("Refunds"))
            emit backend->refunds()->mutated();
        else
            emit backend->money()->mutated();
        // Already true right after the emit: the refresh starts within the signal, not in a later
        // turn of the event loop.
        QVERIFY(dashboard->loading());
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->loading(), 5000);
        int recent = 0;   // the bookings list may reload beside it, a page of 20
        // Both controllers ask for the same path, so the page size tells them apart. One request
        // for 5 rows and one for 20 give a count of 1.
        for (const standin::Request &r : platform->requestsTo(ReservationsController::kListPath))
            recent += r.queryValue(QStringLiteral("page_size")) == QLatin1String("5") ? 1 : 0;
        QCOMPARE(recent, 1);
        // The setup request is part of the owner's figures. Its presence shows that the owner flag
        // outlived deactivate().
        QCOMPARE(platform->requestsTo(DashboardController::kSetupPath).size(), 1);
        auth->signOut();
    }

    // A refund the owner closes refreshes the owed count in the header, the
    // bookings and the revenue.
    void refundsWiring()
    {
        AuthManager *auth = backend->auth();
        ConsoleController *console = backend->console();
        RefundsController *refunds = backend->refunds();
        auth->signIn(QString::fromLatin1(standin::demo::kOwnerEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(console->owedRefunds() > 0, 5000);
        const int owed = console->owedRefunds();

        platform->clearRequests();
        // The server's log shows arrival order, which can differ from sending order when several
        // connections are open. The network manager consults its cookie jar as it sends, so a jar
        // can record the paths in the order they leave.
        auto *sent = new SendOrder;   // the order in which the console sends, taken by the manager
        // The manager takes ownership of the jar and deletes the one it had. The test must not
        // delete sent, and may use the pointer only until the jar is replaced again below.
        backend->api()->networkManager()->setCookieJar(sent);
        QSignalSpy declined(refunds, &RefundsController::declined);
        refunds->decline(QStringLiteral("rf_1006"), QStringLiteral("Agreed with the customer to move the stay instead."));
        QVERIFY(declined.wait(5000));
        // Waits for the answer to the header's new request. The two waits after it make sure the
        // bookings and the revenue have been asked for before the order is examined.
        QTRY_COMPARE_WITH_TIMEOUT(console->owedRefunds(), owed - 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!platform->requestsTo(QString::fromLatin1(ReservationsController::kSummaryPath)).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!platform->requestsTo(QString::fromLatin1(MoneyController::kRevenuePath)).isEmpty(), 5000);

        // In this order: the header, the bookings, the dashboard, then the revenue.
        const QString api = QStringLiteral("/api/v1");
        // A local copy of the recorded paths. They carry the /api/v1 prefix, unlike those passed
        // to requestsTo(), so it is added in each search.
        const QStringList paths = sent->paths();
        const qsizetype declinedAt = paths.indexOf(api + "/tenant/refunds/rf_1006/decline");
        // Searches start at the decline, which skips requests to the same path sent before it. A
        // path that is not found gives -1 and fails the comparisons below.
        const qsizetype header = paths.indexOf(api + "/tenant/site-content", declinedAt);
        const qsizetype bookings = paths.indexOf(api + QLatin1String(ReservationsController::kSummaryPath), declinedAt);
        const qsizetype dashboardAt = paths.indexOf(api + QLatin1String(PaymentsController::kListPath), declinedAt);
        const qsizetype revenue = paths.indexOf(api + QLatin1String(MoneyController::kRevenuePath), declinedAt);
        // Other requests may lie between these, since just the relative order counts. Positions 0,
        // 1, 2, 3 for decline, header, bookings and dashboard pass; bookings at 1 and header at 2
        // fail and print the whole list.
        QVERIFY2(declinedAt >= 0 && header > declinedAt && bookings > header && dashboardAt > bookings,
                 qPrintable(paths.join(", ")));
        QVERIFY2(revenue > dashboardAt, qPrintable("the revenue before the dashboard: " + paths.join(", ")));
        // Puts a plain jar back for whatever runs next. This deletes the recorder, which is why
        // the paths were copied out first.
        backend->api()->networkManager()->setCookieJar(new QNetworkCookieJar);
        auth->signOut();
    }
};

// Creates a GUI application, which the activation test needs for qGuiApp. The .moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstBackend)
#include "tst_backend.moc"
