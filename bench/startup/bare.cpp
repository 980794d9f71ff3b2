// The yardstick for the console's start-up: the smallest Qt Quick Controls
// program of the same kind (Basic style, one window with one button). Like
// "brivel --smoke" it quits 2.5 seconds after its event loop starts, so the
// two runs differ only in what they do before the loop. With
// BRIVEL_EXIT_ON_FIRST_FRAME set it prints "first-frame: N ms" when its first
// frame is on the screen, by the console's own rule, and quits.
#include "app/FrameWatch.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic
ApplicationWindow {
    visible: true
    width: 1280
    height: 820
    Button { anchors.centerIn: parent; text: "Sign in" }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    if (qEnvironmentVariableIsSet("BRIVEL_EXIT_ON_FIRST_FRAME")) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        brivel::whenFrameShows(
            window, [] { return true; }, window,
            [](qint64 at) {
                std::fprintf(stderr, "first-frame: %lld ms\n", static_cast<long long>(at));
                QCoreApplication::exit(0);
            },
            sinceStart);
    }
    QTimer::singleShot(2500, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
