#include <QtQuickTest>
#include <QQmlEngine>
#include <QQuickStyle>

// Prepares each QML test engine the way the console's start-up does.
class QuickSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable() { QQuickStyle::setStyle(QStringLiteral("Basic")); }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(brivel_quick, QuickSetup)
#include "main.moc"
