// The yardstick for the console's start-up: the smallest Qt Quick Controls
// program of the same kind (Basic style, one window with one button). Like
// "brivel --smoke" it quits 2.5 seconds after its event loop starts, so the
// two runs differ only in what they do before the loop.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>

int main(int argc, char *argv[])
{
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
    QTimer::singleShot(2500, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
