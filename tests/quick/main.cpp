// The QML test runner. Every test document runs against the real backend
// (the REST client, the keychain store, Auth, Update and the controllers)
// pointed at an in-process stand-in platform on loopback, with the same look
// and module set-up as the console itself: Basic style, the console's fonts
// and application font, the "icon" image provider, "qrc:/qt/qml" as an
// import path. Tests reach the stand-in through the singleton TestPlatform
// of module BrivelTest 1.0 (see TestPlatform.h), and its file route through
// the singleton ProofFiles (see ProofFiles.h).
#include "ProofFiles.h"
#include "TestPlatform.h"

#include "app/Backend.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "standin/Platform.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>
#include <QtQuickTest>

#include <memory>

class QuickSetup : public QObject
{
    Q_OBJECT
public slots:
    // Runs once the application object exists (QObjects that talk to the
    // network cannot be made earlier).
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        brivel::registerFonts();
        QFont font(QStringLiteral("Plus Jakarta Sans"));
        font.setPixelSize(15);
        QGuiApplication::setFont(font);

        m_platform = std::make_unique<brivel::standin::Platform>();
        if (!m_platform->listen())
            qFatal("the stand-in platform could not listen on loopback");
        m_backend = std::make_unique<brivel::Backend>(QUrl(m_platform->baseUrl()));
        m_test = std::make_unique<TestPlatform>(m_platform.get(), m_backend.get());
        qmlRegisterSingletonInstance("BrivelTest", 1, 0, "TestPlatform", m_test.get());
        m_proofFiles = std::make_unique<ProofFiles>(m_platform.get());
        qmlRegisterSingletonInstance("BrivelTest", 1, 0, "ProofFiles", m_proofFiles.get());
    }

    // Once per test document: each gets an engine of its own.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("icon"), new brivel::IconProvider);
    }

    void cleanupTestCase()
    {
        // Backend objects go in reverse order of creation, the stand-in last.
        m_proofFiles.reset();
        m_test.reset();
        m_backend.reset();
        m_platform.reset();
    }

private:
    std::unique_ptr<brivel::standin::Platform> m_platform;
    std::unique_ptr<brivel::Backend> m_backend;
    std::unique_ptr<TestPlatform> m_test;
    std::unique_ptr<ProofFiles> m_proofFiles;
};

QUICK_TEST_MAIN_WITH_SETUP(brivel_quick, QuickSetup)
#include "main.moc"
