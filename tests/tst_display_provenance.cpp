/*
 * Checks how an actor record becomes display text: actorLabel() joins a name and a role, and
 * provenance() builds a map of strings from either of two key layouts. The provenance rows expect
 * labels in the same form as the actorLabel rows, so a change to the label rules can show up in
 * both tests. A missing value becomes a fixed phrase or an empty string, depending on the field.
 */
#include <QtTest>

#include "tests/support/Records.h"

#include "rules/DisplayProvenance.h"

using namespace brivel;
using brivel::testing::rec;

// Who did something and when, from the actor records of reviews, answers
// and settlements, in the booking zone.
class TestDisplayProvenance : public QObject
{
    Q_OBJECT

private slots:
    void actorLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("label");
        QTest::newRow("owner") << "Front desk" << "tenant_admin" << "Front desk (tenant admin)";
        QTest::newRow("staff") << "Front desk" << "staff" << "Front desk (staff)";
        QTest::newRow("no role") << "Front desk" << "" << "Front desk";
        QTest::newRow("name kept untrimmed") << " Ana " << "" << " Ana ";
        // The second underscore survives here, whereas display::requestStatus turns each one into
        // a space.
        QTest::newRow("only the first underscore") << "Ana" << "tenant_admin_ro" << "Ana (tenant admin_ro)";
        QTest::newRow("role not capitalised") << "Ana" << "Staff_Lead" << "Ana (Staff Lead)";
        // A name of blanks counts as no name, and the placeholder then stands alone: the role
        // "staff" is dropped.
        QTest::newRow("blank name") << "   " << "staff" << "a since-removed account";
        QTest::newRow("empty name") << "" << "" << "a since-removed account";
    }
    void actorLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, label);
        QCOMPARE(display::actorLabel(name, role), label);
    }

    void provenance_data()
    {
        QTest::addColumn<QVariantMap>("actor");
        QTest::addColumn<QVariantMap>("expected");
        // Builds the complete expected map, so provenance() must return exactly these six keys,
        // with strings as values.
        auto map = [](const char *label, const char *stamp, const char *ip, const char *device,
                      const char *method, const char *reference) {
            return QVariantMap{{"label", label}, {"stamp", stamp},   {"ip", ip},
                               {"device", device}, {"method", method}, {"reference", reference}};
        };
        // 06:30:07 UTC plus eight hours is 2:30:07 PM. The empty user agent counts as missing and
        // gets the device phrase.
        QTest::newRow("review form")
            << rec(R"j({"reviewed_by_name":"Front desk","reviewed_by_role":"tenant_admin",
                       "reviewed_at":"2025-03-05T06:30:07Z","reviewer_ip":"203.0.113.7",
                       "reviewer_user_agent":""})j")
            << map("Front desk (tenant admin)", "Mar 5, 2025, 2:30:07 PM GMT+8", "203.0.113.7",
                   "device not recorded", "", "");
        // The j delimiter is needed because the user agent ends in )" and would close a plain raw
        // string. The fraction .250 is dropped from the time, and the numeric reference comes back
        // as text.
        QTest::newRow("plain form with method and numeric reference")
            << rec(R"j({"name":"Front desk","role":"staff","at":"2025-03-05T06:30:07.250+00:00",
                       "ip":"198.51.100.2","user_agent":"Mozilla/5.0 (X11; Linux x86_64)",
                       "method_label":"GCash","reference_no":4410021})j")
            << map("Front desk (staff)", "Mar 5, 2025, 2:30:07 PM GMT+8", "198.51.100.2",
                   "Mozilla/5.0 (X11; Linux x86_64)", "GCash", "4410021");
        // The presence of the reviewed_at key picks the review form, even when its value is null.
        // Without that key, as in the next row, the reviewer's name is ignored.
        QTest::newRow("review form wins, plain keys ignored")
            << rec(R"j({"reviewed_at":null,"name":"Plain","role":"staff","at":"2025-03-05T06:30:07Z",
                       "ip":"192.0.2.1","user_agent":"curl"})j")
            << map("a since-removed account", "", "not recorded", "device not recorded", "", "");
        QTest::newRow("review keys without reviewed_at read as plain")
            << rec(R"j({"reviewed_by_name":"Reviewer","name":"Plain","role":""})j")
            << map("Plain", "", "not recorded", "device not recorded", "", "");
        // Blanks in ip and user_agent pass through as sent; a blank name, by contrast, is replaced
        // by the placeholder.
        QTest::newRow("unreadable time shown as sent, null method empty")
            << rec(R"j({"name":"Ana","at":"yesterday","ip":"  ","user_agent":" ","method_label":null})j")
            << map("Ana", "yesterday", "  ", " ", "", "");
        QTest::newRow("empty record") << QVariantMap()
                                      << map("a since-removed account", "", "not recorded",
                                             "device not recorded", "", "");
    }
    void provenance()
    {
        QFETCH(QVariantMap, actor);
        QFETCH(QVariantMap, expected);
        QCOMPARE(display::provenance(actor), expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplayProvenance)
#include "tst_display_provenance.moc"
