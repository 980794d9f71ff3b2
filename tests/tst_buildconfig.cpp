#include <QtTest>

#include "app/BuildConfig.h"

// The build settings every part of the console relies on.
class TestBuildConfig : public QObject
{
    Q_OBJECT
private slots:
    void settings()
    {
        QCOMPARE(brivel::build::version(), QStringLiteral("0.3.0"));
        QCOMPARE(brivel::build::platformName(), QStringLiteral("linux"));
        QVERIFY(brivel::build::defaultApiUrl().startsWith(QStringLiteral("https://")));
        QVERIFY(brivel::build::defaultApiUrl().endsWith(QStringLiteral("/api/v1")));
        QCOMPARE(brivel::build::defaultWebUrl(), QStringLiteral("https://") + brivel::build::webDomain());
    }
};

QTEST_GUILESS_MAIN(TestBuildConfig)
#include "tst_buildconfig.moc"
