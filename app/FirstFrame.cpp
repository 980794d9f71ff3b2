#include "app/FirstFrame.h"

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "api/AuthManager.h"

namespace brivel {

void exitOnFirstFrameIfAsked(QQmlApplicationEngine &engine, AuthManager *auth, const QElapsedTimer &sinceStart)
{
    if (!qEnvironmentVariableIsSet("BRIVEL_EXIT_ON_FIRST_FRAME"))
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return;
    // Only a frame prepared once the session settled on the sign-in screen counts.
    auto armed = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [auth, armed] {
        if (auth->state() == AuthManager::SignedOut)
            *armed = true;
    });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
        [armed, &sinceStart] {
            if (!*armed)
                return;
            std::fprintf(stderr, "first-frame: %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

} // namespace brivel
