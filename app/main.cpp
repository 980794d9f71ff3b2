// The console's start-up routine: identity and look, the backend, the user
// interface, then the event loop. "--smoke" creates every screen, page,
// dialog and panel once instead and reports what failed.
//
// What the user waits for is the window's first frame, so only what the
// starting screen shows comes before it: the window and the three font files
// of the starting and sign-in screens, registered once the system's font
// configuration (read on a thread of its own meanwhile) is in. The
// keychain's libraries load on a thread of their own too. The session
// starts before the window's documents load, and they load asynchronously
// (compiled on the engine's loading thread while the event loop runs); the
// keychain's round trips to look up the stored session run on the keychain's
// own thread, so they go on meanwhile, and while the window is made and
// drawn, instead of after the first frame. The other fonts with the peso
// substitution, and the window icon, wait for the first frame of the next
// screen; if the session leaves the signed-out screens first, the fonts come
// just before the next screen is made and the icon after its first frame. No
// image plugin is loaded for any of this: the mark on the screens and the
// window icon are drawn from the mark's SVG.

#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/Backend.h"
#include "rules/BuildConfig.h"
#include "app/FirstFrame.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "app/LogRedaction.h"
#include "app/SceneGraph.h"
#include "app/StartupThread.h"
#include "app/Smoke.h"
#include "app/UpdateChecker.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// How long the starting screen waits for the window's first frame at most.
constexpr int kFirstFrameWaitMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // No short-lived link reaches the log, whoever writes the message.
    brivel::log_redaction::install();
    brivel::StartupThread fontConfig(brivel::loadFontConfig);
    const brivel::StartupThread keychainLibraries(brivel::loadKeychainLibraries);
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
        // Drawn from the mark's SVG like the mark on the screens: reading an
        // image file loads every image plugin first.
        const QImage mark = brivel::IconProvider().requestImage(QString::fromLatin1(brivel::IconProvider::kMarkName),
                                                                nullptr, QSize(256, 256));
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(mark)));
    };

    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // Created, wired and registered before any user interface exists, so
    // every singleton is there from the window's first binding.
    brivel::Backend backend;
    brivel::markStartup(sinceStart, "backend");
    // The window, once made; whether its first frame is out, after which
    // the starting screen it holds gives way to the session's screen; and
    // the window icon's wait for its next frame.
    QPointer<QQuickWindow> shownWindow;
    std::atomic<bool> firstFrameOut{false};
    const auto endHold = [&] {
        if (shownWindow)
            shownWindow->setProperty("holdStartingScreen", false);
    };
    std::unique_ptr<brivel::AfterFirstFrame> iconAfterFrame;
    brivel::AfterFirstScreen afterFirstScreen(backend.auth(), [&] {
        brivel::registerFonts(QString::fromLatin1(brivel::kFontFolder), brivel::FontSet::Rest);
        brivel::markStartup(sinceStart, "other fonts");
        // Signed in between the first frame and the pass that ends the hold:
        // it ends now, so that the next screen is made at once and the
        // starting screen is not drawn again with the new fonts first.
        if (firstFrameOut)
            endHold();
        // No screen needs the icon, and giving it to a window that exists
        // asks the display server: that waits for the next screen's frame.
        if (shownWindow)
            iconAfterFrame = std::make_unique<brivel::AfterFirstFrame>(shownWindow, kFirstFrameWaitMs, [&] {
                setWindowIcon();
                brivel::markStartup(sinceStart, "window icon");
            });
        else
            setWindowIcon();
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

    const QUrl mainDocument(QStringLiteral("qrc:/qt/qml/BrivelApp/Main.qml"));
    if (!smoke) {
        brivel::FirstFrameExit firstFrameExit(backend.auth(), sinceStart);
        brivel::markStartup(sinceStart, "session starts");
        backend.auth()->start();
        QQmlComponent main(&engine, mainDocument, QQmlComponent::Asynchronous);
        // The sign-in screen's documents, compiled on the loading thread
        // while the window draws its first frame, so that the screen is
        // built, not compiled, once the keychain has answered. Asked once
        // the window (and the starting screen in it) is made: asked with the
        // window's own document, they stood before the starting screen in
        // the loading thread's queue, and the first frame waited for them.
        std::unique_ptr<QQmlComponent> signIn;
        std::unique_ptr<QObject> root; // goes before the engine
        std::unique_ptr<brivel::AfterFirstFrame> release;
        const auto create = [&] {
            if (main.isLoading() || root)
                return;
            root.reset(main.isReady() ? main.createWithInitialProperties({{QStringLiteral("holdStartingScreen"), true}})
                                      : nullptr);
            auto *window = qobject_cast<QQuickWindow *>(root.get());
            if (!window) {
                for (const QQmlError &error : main.errors())
                    qWarning().noquote() << error.toString();
                // Also when it failed before the event loop began.
                QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
                return;
            }
            brivel::markStartup(sinceStart, "window loaded");
            signIn = std::make_unique<QQmlComponent>(
                &engine, QUrl(QStringLiteral("qrc:/qt/qml/BrivelApp/pages/LoginPage.qml")), QQmlComponent::Asynchronous);
            shownWindow = window;
            firstFrameExit.watch(window);
            afterFirstScreen.watch(window);
            // Any frame swapped while the starting screen is held is its first.
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { firstFrameOut = true; },
                             Qt::DirectConnection);
            release = std::make_unique<brivel::AfterFirstFrame>(window, kFirstFrameWaitMs, endHold);
        };
        QObject::connect(&main, &QQmlComponent::statusChanged, &app, create);
        create();
        QTimer::singleShot(4000, backend.update(), &brivel::UpdateChecker::check);
        const int code = app.exec();
        root.reset();
        return code;
    }

    brivel::SmokeCheck check(&engine);
    check.collectWarnings();
    engine.load(mainDocument);
    brivel::markStartup(sinceStart, "window loaded");

    setWindowIcon();
    QObject *root = engine.rootObjects().value(0);
    check.createAll(brivel::SmokeCheck::typeNames(), root);
#ifdef BRIVEL_SMOKE_EXTRA_DOCUMENT
    // Test build only: one deliberately broken document that must fail the check.
    check.create(QStringLiteral("BrokenDocument"),
                 QUrl::fromLocalFile(QStringLiteral(BRIVEL_SMOKE_EXTRA_DOCUMENT)), root);
#endif
    QTimer::singleShot(2500, Qt::PreciseTimer, &app, [&check] { QCoreApplication::exit(check.report()); });
    return app.exec();
}
