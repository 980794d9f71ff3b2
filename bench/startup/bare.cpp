// The yardstick for the console's start-up: the smallest Qt Quick Controls
// program of the same kind (Basic style, one window with one button). Like
// "brivel --smoke" it quits 2.5 seconds after its event loop starts, so the
// two runs differ only in what they do before the loop.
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
    // With BRIVEL_EXIT_ON_FIRST_FRAME set: report the first frame and quit.
    if (qEnvironmentVariableIsSet("BRIVEL_EXIT_ON_FIRST_FRAME")) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&sinceStart] {
            std::fprintf(stderr, "first-frame: %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
    }
    QTimer::singleShot(2500, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
