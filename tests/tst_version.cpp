/*
 * Checks how version text becomes three numbers, and how the latest and minimum versions are
 * weighed against the running one to decide whether an update is available or required. Both tests
 * are table-driven: the _data slot fills the rows and the slot of the same name runs once for
 * each. Unreadable text becomes 0.0.0, which is below the running version and so neither offers
 * nor demands an update.
 */
#include "app/UpdateChecker.h"
#include "app/Version.h"

#include <QtTest>

using brivel::UpdateDecision;
using brivel::Version;

class TstVersion : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "0.3.0" << "0.3.0";
        QTest::newRow("v prefix, two parts") << "v1.2" << "1.2.0";
        // Outer blanks and the pre-release part are dropped, so a beta compares equal to its final
        // release.
        QTest::newRow("pre-release with blanks") << "  1.4.2-beta.1 \t" << "1.4.2";
        QTest::newRow("build suffix") << "2.0+build7" << "2.0.0";
        QTest::newRow("four-digit parts") << "9999.0.1234" << "9999.0.1234";
        QTest::newRow("capital V") << "V1.2.3" << "0.0.0";
        QTest::newRow("four parts") << "1.2.3.4" << "0.0.0";
        // One digit more than the longest parts accepted above.
        QTest::newRow("five-digit major") << "12345.1" << "0.0.0";
        QTest::newRow("lone number") << "1" << "0.0.0";
        QTest::newRow("empty") << "" << "0.0.0";
        QTest::newRow("suffix without separator") << "1.2.3beta" << "0.0.0";
        // Arabic-Indic digits, which Unicode-aware digit tests such as QChar::isDigit() accept;
        // only ASCII digits may count here.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661.\u0662") << "0.0.0";
        QTest::newRow("trailing dot") << "1.2." << "0.0.0";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Version::parse(text).toString(), expected);
    }

    void decide_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("required");
        // The running version is 0.3.0 in every row.
        QTest::newRow("newer patch, no minimum") << "0.3.1" << "" << true << false;
        QTest::newRow("same latest, same minimum") << "0.3.0" << "0.3.0" << false << false;
        // "0.4" reads as 0.4.0, above 0.3.0. A required update is also reported as available, even
        // with no latest version given.
        QTest::newRow("no latest, minimum above") << "" << "0.4" << true << true;
        QTest::newRow("unreadable latest, minimum below") << "soon" << "0.2.9" << false << false;
        QTest::newRow("older latest") << "0.2.9" << "" << false << false;
        QTest::newRow("newer minor beats higher patch") << "0.4.0" << "0.0.1" << true << false;
        // Parts compare from the left: minor 2 is below 3, so patch 99 is never reached.
        QTest::newRow("lower minor with higher patch") << "0.2.99" << "" << false << false;
        QTest::newRow("unreadable minimum never requires") << "0.3.0" << "latest" << false << false;
        QTest::newRow("minimum above latest") << "0.3.0" << "1.0.0" << true << true;
    }
    void decide()
    {
        QFETCH(QString, latest);
        QFETCH(QString, minimum);
        const UpdateDecision d = UpdateDecision::decide(Version::parse("0.3.0"), latest, minimum);
        QFETCH(bool, available);
        QFETCH(bool, required);
        QCOMPARE(d.available, available);
        QCOMPARE(d.required, required);
    }
};

QTEST_GUILESS_MAIN(TstVersion)
#include "tst_version.moc"
