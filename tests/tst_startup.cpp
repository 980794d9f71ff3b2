// The start-up order: what waits for the window's first frame, which fonts
// the first screens may use, and the choice of the software scene graph.
#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/Backend.h"
#include "app/FirstFrame.h"
#include "app/IconProvider.h"
#include "app/Fonts.h"
#include "app/SceneGraph.h"
#include "app/Smoke.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace brivel;

namespace {

// A hidden window whose content turns, so that it draws frame after frame
// once shown.
std::unique_ptr<QQuickWindow> turningWindow(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Window { width: 200; height: 120\n"
                      "  Rectangle { width: 20; height: 20; color: \"orange\"\n"
                      "    RotationAnimation on rotation { from: 0; to: 360; duration: 500; loops: Animation.Infinite } } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        qWarning() << component.errorString();
    return window;
}

bool waitForFrames(QQuickWindow &window, int frames)
{
    int swapped = 0;
    // The counting goes with `counter`, and with it the counts still queued.
    QObject counter;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &counter, [&] { ++swapped; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return swapped >= frames; }, 5000);
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<standin::Platform> platform;
    std::unique_ptr<Backend> backend;
    // A session of each test's own, with a keychain entry of its own.
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<TokenStore> store;
    std::unique_ptr<AuthManager> session;
    // The console's documents read the backend's singletons, which one
    // engine only may reach: every test that makes a document uses this one.
    std::unique_ptr<QQmlEngine> documents;
    int serial = 0;

    AuthManager *auth() const { return session.get(); }

    bool settle(AuthManager::State state)
    {
        return QTest::qWaitFor([&] { return auth()->state() == state && !auth()->busy(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QFAIL("needs a Secret Service: run inside scripts/with-test-session.sh");
        platform = std::make_unique<standin::Platform>();
        QVERIFY(platform->listen());
        // One backend per process: it registers the singletons.
        backend = std::make_unique<Backend>(QUrl(platform->baseUrl()));
        documents = std::make_unique<QQmlEngine>();
        documents->addImportPath(QStringLiteral("qrc:/qt/qml"));
        documents->addImageProvider(QStringLiteral("icon"), new IconProvider);
    }
    void cleanupTestCase()
    {
        documents.reset();
        backend.reset();
        platform.reset();
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        api = std::make_unique<ApiClient>(QUrl(platform->baseUrl()));
        store = std::make_unique<TokenStore>(
            QStringLiteral("startup-%1-%2.test").arg(QCoreApplication::applicationPid()).arg(++serial));
        session = std::make_unique<AuthManager>(api.get(), store.get());
    }
    void cleanup()
    {
        session->signOut();
        session.reset();
        store.reset();
        api.reset();
    }

    // ---- what waits for the first frame -------------------------------------

    void afterFirstFrameRunsOnceTheFrameIsOut()
    {
        QQmlEngine engine;
        const auto window = turningWindow(engine);
        QVERIFY(window);
        int runs = 0;
        AfterFirstFrame job(window.get(), 10000, [&] { ++runs; });
        QTest::qWait(50);
        QCOMPARE(runs, 0);   // not shown: no frame yet
        window->show();
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QVERIFY(waitForFrames(*window, 3));
        QCOMPARE(runs, 1);
        QVERIFY(job.done());
    }

    void afterFirstFrameDoesNotWaitForAHiddenWindow()
    {
        QQuickWindow window;   // never shown
        int runs = 0;
        QElapsedTimer clock;
        clock.start();
        AfterFirstFrame job(&window, 80, [&] { ++runs; });
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QVERIFY2(clock.elapsed() >= 70, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(100);
        QCOMPARE(runs, 1);
    }

    // The deferred fonts and window icon wait for a frame of the screen
    // after the starting screen: the starting screen's own frames do not count.
    void afterFirstScreenWaitsForTheScreenAfterStarting()
    {
        QQmlEngine engine;
        const auto window = turningWindow(engine);
        QVERIFY(window);
        int runs = 0;
        AfterFirstScreen job(auth(), [&] { ++runs; });
        job.watch(window.get());
        window->show();
        QVERIFY(waitForFrames(*window, 3));
        QCOMPARE(auth()->state(), AuthManager::Starting);
        QCOMPARE(runs, 0);

        auth()->start();   // nothing stored: the sign-in screen
        QVERIFY(settle(AuthManager::SignedOut));
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QVERIFY(waitForFrames(*window, 2));
        QCOMPARE(runs, 1);
    }

    // The keychain may say that nothing is stored before the window's first
    // picture, which is still the starting screen (the window holds it):
    // that picture is not the next screen's, so the job waits for the frame
    // after the hold ends.
    void afterFirstScreenWaitsWhileTheStartingScreenIsHeld()
    {
        QQmlEngine engine;
        const auto window = turningWindow(engine);
        QVERIFY(window);
        window->setProperty("holdStartingScreen", true);
        int runs = 0;
        AfterFirstScreen job(auth(), [&] { ++runs; });
        job.watch(window.get());
        auth()->start();
        QVERIFY(settle(AuthManager::SignedOut));
        window->show();
        QVERIFY(waitForFrames(*window, 3));
        QCOMPARE(runs, 0);

        window->setProperty("holdStartingScreen", false);
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QVERIFY(waitForFrames(*window, 2));
        QCOMPARE(runs, 1);
    }

    // The window shows the starting screen while it holds it, whatever the
    // session's state, and the screen of the state once the hold ends; a
    // window made without the hold shows the state's screen at once.
    void mainWindowHoldsTheStartingScreen()
    {
        AuthManager *backendAuth = backend->auth();
        backendAuth->start();
        QVERIFY(QTest::qWaitFor([&] { return backendAuth->state() == AuthManager::SignedOut && !backendAuth->busy(); },
                                10000));
        QQmlComponent component(documents.get(), QUrl(QStringLiteral("qrc:/qt/qml/BrivelApp/Main.qml")));
        const auto screenOf = [](QObject *window) {
            QObject *loader = window->findChild<QObject *>(QStringLiteral("screen"));
            QObject *item = loader ? loader->property("item").value<QObject *>() : nullptr;
            return item ? item->objectName() : QString();
        };

        std::unique_ptr<QObject> held(
            component.createWithInitialProperties({{QStringLiteral("holdStartingScreen"), true}}));
        QVERIFY2(held, qPrintable(component.errorString()));
        QCOMPARE(screenOf(held.get()), QStringLiteral("startingPage"));
        held->setProperty("holdStartingScreen", false);
        QCOMPARE(screenOf(held.get()), QStringLiteral("loginPage"));
        held.reset();

        std::unique_ptr<QObject> plain(component.create());
        QVERIFY2(plain, qPrintable(component.errorString()));
        QCOMPARE(screenOf(plain.get()), QStringLiteral("loginPage"));
    }

    // Signed in before any frame (a window that is not shown yet): the job
    // has run by the time anything else sees the new state, so the shell
    // never shows a price without the peso font. That includes a binding on
    // the state, which is how the window chooses its screen: a binding hears
    // the change before any slot connected in C++, and a shell built before
    // the fonts came would be laid out twice.
    void afterFirstScreenRunsBeforeTheShellIsMade()
    {
        int runs = 0;
        QQmlPropertyMap probe;
        probe.insert(QStringLiteral("runs"), 0);
        AfterFirstScreen job(auth(), [&] {
            ++runs;
            probe.insert(QStringLiteral("runs"), runs);
        });
        QList<int> seenByLaterSlots;
        const auto later = connect(auth(), &AuthManager::stateChanged, this,
                                   [&] { seenByLaterSlots << runs; });
        QQmlContext context(documents->rootContext());
        context.setContextProperty(QStringLiteral("session"), auth());
        context.setContextProperty(QStringLiteral("probe"), &probe);
        QQmlComponent component(documents.get());
        component.setData("import QtQml\n"
                          "QtObject {\n"
                          "  property var seen: []\n"
                          "  readonly property int state: session.state\n"
                          "  onStateChanged: seen.push(probe.runs)\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> binding(component.create(&context));
        QVERIFY2(binding, qPrintable(component.errorString()));

        auth()->start();
        QVERIFY(settle(AuthManager::SignedOut));
        QCOMPARE(runs, 0);   // the sign-in screen still has no peso sign
        auth()->signIn(QString::fromLatin1(standin::demo::kOwnerEmail), QString::fromLatin1(standin::demo::kPassword));
        QVERIFY(settle(AuthManager::SignedIn));
        disconnect(later);
        QCOMPARE(runs, 1);
        QVERIFY(!seenByLaterSlots.isEmpty());
        QCOMPARE(seenByLaterSlots.last(), 1);
        const QVariantList seen = binding->property("seen").toList();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().toInt(), 1);
        auth()->signOut();
        QCOMPARE(runs, 1);   // once only
    }

    // ---- the fonts of the first screens -----------------------------------------

    // The starting and sign-in screens show before the other font files are
    // registered: every text on them must be set in one of the three faces
    // registered first, or it would fall back to a neighbouring weight.
    void firstScreensUseOnlyTheirOwnFaces_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("starting") << "StartingPage";
        QTest::newRow("sign-in") << "LoginPage";
    }
    void firstScreensUseOnlyTheirOwnFaces()
    {
        QFETCH(QString, type);
        static const bool registered = [] {
            registerFonts(QString::fromLatin1(kFontFolder), FontSet::FirstScreens);
            QFont font(QStringLiteral("Plus Jakarta Sans"));
            font.setPixelSize(15);
            QGuiApplication::setFont(font);
            return true;
        }();
        QVERIFY(registered);

        QQmlComponent component(documents.get(), SmokeCheck::documentFor(type));
        QScopedPointer<QObject> screen(component.create());
        QVERIFY2(screen, qPrintable(component.errorString()));

        QStringList faces;
        QList<QObject *> objects = screen->findChildren<QObject *>();
        objects.prepend(screen.get());
        for (QObject *o : std::as_const(objects)) {
            const QVariant value = o->property("font");
            if (!value.isValid())
                continue;
            const QFont font = value.value<QFont>();
            const QString face = QStringLiteral("%1 %2").arg(font.family()).arg(font.weight());
            const bool allowed = (font.family() == QLatin1String("Sora") && font.weight() == QFont::Bold)
                                 || (font.family() == QLatin1String("Plus Jakarta Sans")
                                     && (font.weight() == QFont::Normal || font.weight() == QFont::DemiBold));
            QVERIFY2(allowed, qPrintable(QStringLiteral("%1 \"%2\" is set in %3: add its file to the first "
                                                        "screens' fonts or use a face they have")
                                             .arg(QString::fromLatin1(o->metaObject()->className()),
                                                  o->property("text").toString(), face)));
            faces << face;
        }
        QVERIFY2(!faces.isEmpty(), "no text found");
    }

    // ---- the scene graph ------------------------------------------------------------

    void softwareOpenGL_data()
    {
        QTest::addColumn<QString>("quick");
        QTest::addColumn<QString>("rhi");
        QTest::addColumn<QString>("alwaysSoftware");
        QTest::addColumn<QString>("gallium");
        QTest::addColumn<QStringList>("dri");
        QTest::addColumn<bool>("nvidia");
        QTest::addColumn<bool>("software");
        const QStringList none;
        const QStringList gpu{"by-path", "card0", "renderD128"};
        QTest::newRow("no GPU device") << "" << "" << "" << "" << none << false << true;
        QTest::newRow("display-only device") << "" << "" << "" << "" << QStringList{"card0"} << false << true;
        QTest::newRow("render node") << "" << "" << "" << "" << gpu << false << false;
        QTest::newRow("NVIDIA's driver") << "" << "" << "" << "" << none << true << false;
        QTest::newRow("Mesa told to use software") << "" << "" << "1" << "" << gpu << false << true;
        QTest::newRow("Mesa told not to") << "" << "" << "0" << "" << gpu << false << false;
        QTest::newRow("Mesa: false") << "" << "" << "false" << "" << gpu << false << false;
        QTest::newRow("llvmpipe asked for") << "" << "" << "" << "llvmpipe" << gpu << false << true;
        QTest::newRow("softpipe asked for") << "" << "" << "" << "softpipe" << gpu << true << true;
        QTest::newRow("another gallium driver") << "" << "" << "" << "zink" << gpu << false << false;
        QTest::newRow("user's scene graph") << "opengl" << "" << "" << "" << none << false << false;
        QTest::newRow("user's software choice") << "software" << "" << "" << "" << none << false << false;
        QTest::newRow("user's rendering backend") << "" << "opengl" << "1" << "" << none << false << false;
    }
    void softwareOpenGL()
    {
        QFETCH(QString, quick);
        QFETCH(QString, rhi);
        QFETCH(QString, alwaysSoftware);
        QFETCH(QString, gallium);
        QFETCH(QStringList, dri);
        QFETCH(bool, nvidia);
        QFETCH(bool, software);
        GraphicsFacts facts;
        facts.quickBackend = quick;
        facts.rhiBackend = rhi;
        facts.alwaysSoftware = alwaysSoftware;
        facts.galliumDriver = gallium;
        facts.driNodes = dri;
        facts.nvidiaDevice = nvidia;
        QCOMPARE(onlySoftwareOpenGL(facts), software);
    }

    // Reading the machine's facts must cost next to nothing at start-up: no
    // OpenGL context, a look at two places in /dev and four variables.
    void factsAreCheap()
    {
        qputenv("QT_QUICK_BACKEND", "software");
        const GraphicsFacts facts = GraphicsFacts::ofThisMachine();
        QCOMPARE(facts.quickBackend, QStringLiteral("software"));
        qunsetenv("QT_QUICK_BACKEND");

        constexpr int kRounds = 200;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kRounds; ++i)
            GraphicsFacts::ofThisMachine();
        const double us = clock.nsecsElapsed() / 1000.0 / kRounds;
        qInfo("graphics facts: %.1f us each", us);
        QVERIFY2(us < 2000, qPrintable(QString::number(us)));
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
