#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/AppInfo.h"
#include "app/Backend.h"
#include "app/UpdateChecker.h"
#include "controllers/ConsoleController.h"
#include "controllers/PayoutsController.h"
#include "controllers/RequestsController.h"
#include "controllers/SessionOwned.h"
#include "rules/BuildConfig.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace brivel;

class TstBackend : public QObject
{
    Q_OBJECT

    std::unique_ptr<standin::Platform> platform;
    std::unique_ptr<Backend> backend;
    qint64 clockMs = 0;

private slots:
    // One backend per process: the singletons are registered once.
    void initTestCase()
    {
        platform = std::make_unique<standin::Platform>();
        QVERIFY(platform->listen());
        backend = std::make_unique<Backend>(QUrl(platform->baseUrl()));
        backend->setStartupClock([this] { return clockMs; });
    }
    void cleanupTestCase()
    {
        backend.reset();
        platform.reset();
    }

    void sessionObjectsUseTheGivenAddress()
    {
        QCOMPARE(backend->api()->baseUrl(), QUrl(platform->baseUrl()));
        QCOMPARE(backend->tokens()->key(), QStringLiteral("refresh_token/127.0.0.1"));
        QCOMPARE(backend->auth()->state(), AuthManager::Starting);
    }

    void defaultAddressComesFromTheEnvironment()
    {
        // A second backend would register the singletons again, so only the
        // address rule is checked here: App.apiUrl() parsed tolerantly.
        qputenv("BRIVEL_API_URL", "https://staging.example.ph/api/v1");
        QCOMPARE(QUrl(backend->app()->apiUrl(), QUrl::TolerantMode).host(), QStringLiteral("staging.example.ph"));
        qunsetenv("BRIVEL_API_URL");
    }

    void singletonsReachQml()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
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
        QVERIFY2(object, qPrintable(component.errorString()));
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
        QSignalSpy changed(backend->update(), &UpdateChecker::changed);

        clockMs = 9000;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        clockMs = 10000;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(100);
        QCOMPARE(platform->requestsTo(latest).size(), 0);

        clockMs = 10001;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(100);
        QCOMPARE(platform->requestsTo(latest).size(), 0);

        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(changed.wait(5000));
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
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        QVERIFY(console->active());
        QTRY_VERIFY_WITH_TIMEOUT(console->openRequests() > 0, 5000);
        const int open = console->openRequests();

        requests->activate();
        QTRY_VERIFY_WITH_TIMEOUT(!requests->loading() && !requests->items().isEmpty(), 5000);
        QString enquiry;
        for (const QVariant &row : requests->items())
            if (row.toMap().value("kind").toString() == QLatin1String("enquiry"))
                enquiry = row.toMap().value("id").toString();
        requests->respond(enquiry, QStringLiteral("answered"), QStringLiteral("Yes, it is."));
        QTRY_COMPARE_WITH_TIMEOUT(console->openRequests(), open - 1, 5000);
        QVERIFY(!requests->notice().isEmpty());

        auth->signOut();
        QVERIFY(!console->active());
        QCOMPARE(console->openRequests(), 0);
        QVERIFY(requests->items().isEmpty());
        QVERIFY(requests->notice().isEmpty());
        QCOMPARE(requests->total(), 0);
        requests->deactivate();
    }

    // Every controller a session owns is in the backend's one list, in order
    // of creation, and signing out resets each of them.
    void signOutResetsEverySessionController()
    {
        ConsoleController *console = backend->console();
        RequestsController *requests = backend->requests();
        PayoutsController *payouts = backend->payouts();
        QCOMPARE(backend->sessionControllers(),
                 (QList<SessionOwned *>{static_cast<SessionOwned *>(console), static_cast<SessionOwned *>(requests),
                                        static_cast<SessionOwned *>(payouts)}));

        AuthManager *auth = backend->auth();
        auth->signIn(QString::fromLatin1(standin::demo::kOwnerEmail), QString::fromLatin1(standin::demo::kPassword));
        QTRY_COMPARE_WITH_TIMEOUT(auth->state(), AuthManager::SignedIn, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!console->businessName().isEmpty(), 5000);
        requests->activate();   // the page is open: loading and polling
        requests->setTab(QStringLiteral("all"));
        QTRY_VERIFY_WITH_TIMEOUT(!requests->loading() && requests->loaded() && requests->total() > 0, 5000);
        requests->respond(QStringLiteral("."), QStringLiteral("answered"), QStringLiteral("x"));   // an action error
        QVERIFY(!requests->actionError().isEmpty());
        payouts->activate();   // the owner's payout history, on its second page
        payouts->setPage(2);
        QTRY_VERIFY_WITH_TIMEOUT(!payouts->loading() && payouts->page() == 2 && !payouts->items().isEmpty(), 5000);

        auth->signOut();
        for (SessionOwned *controller : backend->sessionControllers()) {
            if (auto *list = dynamic_cast<PagedController *>(controller)) {
                QVERIFY(list->items().isEmpty());
                QVERIFY(!list->loaded());
                QCOMPARE(list->total(), 0);
                QCOMPARE(list->page(), 1);
                QVERIFY(!list->polling());
                QVERIFY(list->actionError().isEmpty());
                QVERIFY(list->notice().isEmpty());
                QVERIFY(list->proofs().isEmpty());
            } else if (auto *header = dynamic_cast<ConsoleController *>(controller)) {
                QVERIFY(!header->active());
                QVERIFY(header->businessName().isEmpty());
                QVERIFY(!header->pollTimer().isActive());
            } else {
                QFAIL("a session controller without a check here");
            }
        }
        QCOMPARE(requests->tab(), QStringLiteral("open"));
    }
};

QTEST_MAIN(TstBackend)
#include "tst_backend.moc"
