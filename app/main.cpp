// The console's start-up routine: identity and look, the backend, the user
// interface, then the event loop. "--smoke" creates every screen, page,
// dialog and panel once instead and reports what failed.

#include "api/AuthManager.h"
#include "app/Backend.h"
#include "rules/BuildConfig.h"
#include "app/FirstFrame.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "app/LogRedaction.h"
#include "app/Smoke.h"
#include "app/UpdateChecker.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>

#include <optional>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // No short-lived link reaches the log, whoever writes the message.
    brivel::log_redaction::install();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brivel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velm"));
    QGuiApplication::setOrganizationDomain(brivel::build::webDomain());
    QGuiApplication::setApplicationVersion(brivel::build::version());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/app-256.png")));

    brivel::registerFonts();
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // Created, wired and registered before any user interface exists, so
    // every singleton is there from the window's first binding.
    brivel::Backend backend;

    QQmlApplicationEngine engine;
    engine.addImageProvider(QStringLiteral("icon"), new brivel::IconProvider);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);

    const bool smoke = QCoreApplication::arguments().contains(QStringLiteral("--smoke"));
    std::optional<brivel::SmokeCheck> check;
    if (smoke) {
        check.emplace(&engine);
        check->collectWarnings();
    }

    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BrivelApp/Main.qml")));

    if (!smoke) {
        brivel::exitOnFirstFrameIfAsked(engine, backend.auth(), sinceStart);
        backend.auth()->start();
        QTimer::singleShot(4000, backend.update(), &brivel::UpdateChecker::check);
        return app.exec();
    }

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
