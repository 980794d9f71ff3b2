// The yardstick for the console's start-up: the smallest Qt Quick Controls
// program of the same kind (Basic style, one window with one button). It
// draws with the scene graph the console would choose on this machine, by
// the console's own choice (app/SceneGraph.cpp), so that the two compare the
// programs and not their renderers; with BRIVEL_BARE_RENDERER=default it
// keeps Qt's own default instead. It quits 2.5 seconds after its event loop
// starts, or, with BRIVEL_BARE_SECONDS=S, S seconds after (kept open as long
// as the console it is compared with). With BRIVEL_EXIT_ON_FIRST_FRAME set it
// prints "first-frame: N ms renderer=NAME" when its first frame is on the
// screen, by the console's own rule, and quits.
#include "app/FrameWatch.h"
#include "app/SceneGraph.h"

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
    if (qEnvironmentVariable("BRIVEL_BARE_RENDERER") != QLatin1String("default"))
        brivel::preferSoftwareSceneGraph();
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
            [window](qint64 at) {
                std::fprintf(stderr, "first-frame: %lld ms renderer=%s\n", static_cast<long long>(at),
                             qPrintable(brivel::rendererName(window)));
                QCoreApplication::exit(0);
            },
            sinceStart);
    }
    bool longer = false;
    const int seconds = qEnvironmentVariableIntValue("BRIVEL_BARE_SECONDS", &longer);
    QTimer::singleShot(longer && seconds > 0 ? seconds * 1000 : 2500, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
