// The console's start-up routine: identity and look, the backend, the user
// interface, then the event loop. "--smoke" creates every screen, page,
// dialog and panel once instead and reports what failed.
//
// What the user waits for is the window's first frame, so only what the
// starting screen shows comes before it: the window and the three font files
// of the starting and sign-in screens, registered once the system's font
// configuration (read on a thread of its own meanwhile) is in. The session
// starts right after that frame (looking up the stored session loads the
// keychain's libraries). The other fonts with the peso substitution, and the
// window icon (reading it loads every image plugin), wait for the first frame
// of the next screen, or for the session to leave the signed-out screens if
// that comes first.

#include "api/AuthManager.h"
#include "app/Backend.h"
#include "rules/BuildConfig.h"
#include "app/FirstFrame.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "app/LogRedaction.h"
#include "app/SceneGraph.h"
#include "app/Smoke.h"
#include "app/UpdateChecker.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <optional>

namespace {

// How long the session waits for the window's first frame at most.
constexpr int kSessionWaitMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // No short-lived link reaches the log, whoever writes the message.
    brivel::log_redaction::install();
    brivel::FontConfigPreload fontConfig;
    // With no GPU, Qt Quick's own software renderer draws what OpenGL on
    // Mesa's software rasteriser would, in about half the time and memory.
    brivel::preferSoftwareSceneGraph();
    QGuiApplication app(argc, argv);
    brivel::markStartup(sinceStart, "application object");
    QGuiApplication::setApplicationName(QStringLiteral("Brivel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velm"));
    QGuiApplication::setOrganizationDomain(brivel::build::webDomain());
    QGuiApplication::setApplicationVersion(brivel::build::version());
    const bool smoke = QCoreApplication::arguments().contains(QStringLiteral("--smoke"));
    const auto setWindowIcon = [] {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/app-256.png")));
    };

    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // Created, wired and registered before any user interface exists, so
    // every singleton is there from the window's first binding.
    brivel::Backend backend;
    brivel::markStartup(sinceStart, "backend");
    brivel::AfterFirstScreen afterFirstScreen(backend.auth(), [setWindowIcon, &sinceStart] {
        brivel::registerFonts(QString::fromLatin1(brivel::kFontFolder), brivel::FontSet::Rest);
        setWindowIcon();
        brivel::markStartup(sinceStart, "other fonts and window icon");
    });

    QQmlApplicationEngine engine;
    engine.addImageProvider(QStringLiteral("icon"), new brivel::IconProvider);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    brivel::markStartup(sinceStart, "engine");

    // The smoke check creates every screen at once: it needs every font now.
    fontConfig.wait();
    brivel::registerFonts(QString::fromLatin1(brivel::kFontFolder),
                          smoke ? brivel::FontSet::All : brivel::FontSet::FirstScreens);
    brivel::markStartup(sinceStart, "fonts");

    std::optional<brivel::SmokeCheck> check;
    if (smoke) {
        check.emplace(&engine);
        check->collectWarnings();
    }

    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BrivelApp/Main.qml")));
    brivel::markStartup(sinceStart, "window loaded");

    if (!smoke) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        afterFirstScreen.watch(window);
        brivel::exitOnFirstFrameIfAsked(engine, backend.auth(), sinceStart);
        const brivel::AfterFirstFrame startSession(window, kSessionWaitMs, [&backend, &sinceStart] {
            brivel::markStartup(sinceStart, "session starts");
            backend.auth()->start();
        });
        QTimer::singleShot(4000, backend.update(), &brivel::UpdateChecker::check);
        return app.exec();
    }

    setWindowIcon();
    QObject *root = engine.rootObjects().value(0);
    check->createAll(brivel::SmokeCheck::typeNames(), root);
#ifdef BRIVEL_SMOKE_EXTRA_DOCUMENT
    // Test build only: one deliberately broken document that must fail the check.
    check->create(QStringLiteral("BrokenDocument"),
                  QUrl::fromLocalFile(QStringLiteral(BRIVEL_SMOKE_EXTRA_DOCUMENT)), root);
#endif
    QTimer::singleShot(2500, Qt::PreciseTimer, &app, [&check] { QCoreApplication::exit(check->report()); });
    const int code = app.exec();
    check.reset(); // its objects go before the engine
    return code;
}
