#include <QRegularExpression>
#include <QtTest>

#include "rules/BuildConfig.h"

// The build settings every part of the console relies on.
class TestBuildConfig : public QObject
{
    Q_OBJECT
private slots:
    void settings()
    {
        // The version is the build's (CMake's project version), as three numbers.
        QCOMPARE(brivel::build::version(), QStringLiteral(BRIVEL_VERSION));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(brivel::build::version()).hasMatch());
        QCOMPARE(brivel::build::platformName(), QStringLiteral("linux"));
        QVERIFY(brivel::build::defaultApiUrl().startsWith(QStringLiteral("https://")));
        QVERIFY(brivel::build::defaultApiUrl().endsWith(QStringLiteral("/api/v1")));
        QCOMPARE(brivel::build::defaultWebUrl(), QStringLiteral("https://") + brivel::build::webDomain());
    }
};

QTEST_GUILESS_MAIN(TestBuildConfig)
#include "tst_buildconfig.moc"
