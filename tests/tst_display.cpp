/*
 * Pins down how codes from the server turn into labels, icons and tones, and how loosely typed
 * records are read as text. A function ending in _data fills a table, and the test of the same
 * name runs once for each row, passing the row's input to a display or reader function and
 * comparing the result. Codes are matched exactly, and unknown ones fall back to a neutral look
 * instead of failing. No row changes anything that another row reads, so rows can be added or run
 * singly. Nothing here uses the network; the icon check looks into the resources built into the
 * program.
 */
#include <QtTest>

#include "tests/support/Records.h"

#include "rules/DisplayProvenance.h"
#include "rules/DisplayVocabulary.h"
#include "rules/RulesDetail.h"

using namespace brivel;

namespace {

using brivel::testing::rec;

// Looks in the resources compiled into the binary, not on disk, so the answer depends on what this
// build includes. The name is given without folder or suffix.
bool iconExists(const QString &name)
{
    return QFile::exists(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/lucide/%1.svg").arg(name));
}

} // namespace

// The display vocabularies of proofs, requests and history events, the
// record key reader and the provenance of actor records.
class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void statusBadges_data()
    {
        // Names the function the row is meant for. The same code can read differently in the two
        // vocabularies: "approved" is "Verified" for a proof but "Approved" for a request, so they
        // cannot share one table.
        QTest::addColumn<QString>("vocabulary");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("proof submitted") << "submission" << "submitted" << "Awaiting review" << "amber";
        QTest::newRow("proof approved is Verified") << "submission" << "approved" << "Verified" << "green";
        QTest::newRow("proof rejected") << "submission" << "rejected" << "Rejected" << "red";
        // A code outside the vocabulary is shown exactly as sent, underscores included, in gray. A
        // status added on the server thus stays visible.
        QTest::newRow("proof other keeps underscores")
            << "submission" << "under_review" << "under_review" << "gray";
        QTest::newRow("proof case differs") << "submission" << "Submitted" << "Submitted" << "gray";
        QTest::newRow("proof empty") << "submission" << "" << "" << "gray";
        QTest::newRow("request open") << "request" << "open" << "Waiting on you" << "amber";
        QTest::newRow("request approved") << "request" << "approved" << "Approved" << "green";
        QTest::newRow("request answered") << "request" << "answered" << "Answered" << "green";
        QTest::newRow("request declined") << "request" << "declined" << "Declined" << "red";
        QTest::newRow("request withdrawn")
            << "request" << "withdrawn" << "Withdrawn by customer" << "gray";
        QTest::newRow("request other keeps underscores")
            << "request" << "on_hold" << "on_hold" << "gray";
        // Codes are not trimmed before the match, so the leading blank makes this an unknown code,
        // not "open".
        QTest::newRow("request leading blank") << "request" << " open" << " open" << "gray";
    }
    void statusBadges()
    {
        QFETCH(QString, vocabulary);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        // Any vocabulary other than "submission" goes to the request function, so a misspelt name
        // in a row would test the wrong one.
        const QVariantMap badge = vocabulary == QLatin1String("submission") ? display::submissionStatus(code)
                                                                             : display::requestStatus(code);
        // Compares the whole map, so an additional key fails as well as a wrong label or tone.
        QCOMPARE(badge, (QVariantMap{{"label", label}, {"tone", tone}}));
    }

    void requestKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::newRow("cancellation") << "cancellation" << "Cancellation request" << "circle-x";
        QTest::newRow("reschedule") << "reschedule" << "Schedule change request" << "calendar-clock";
        QTest::newRow("enquiry") << "enquiry" << "Enquiry" << "message-square";
        // An unknown kind keeps its raw code as the label and gets the same icon as an enquiry, so
        // the icon alone does not tell the two apart.
        QTest::newRow("other kind") << "refund_query" << "refund_query" << "message-square";
        QTest::newRow("case differs") << "Cancellation" << "Cancellation" << "message-square";
        QTest::newRow("empty") << "" << "" << "message-square";
    }
    void requestKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QCOMPARE(display::requestKindLabel(kind), label);
        QCOMPARE(display::requestKindIcon(kind), icon);
    }

    void eventMarker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::newRow("booked") << "booked" << "calendar" << "neutral";
        QTest::newRow("payment approved") << "payment_approved" << "circle-check" << "good";
        QTest::newRow("payment rejected") << "payment_rejected" << "circle-x" << "bad";
        QTest::newRow("reschedule failed") << "reschedule_failed" << "calendar-x-2" << "warn";
        QTest::newRow("slot released") << "slot_released" << "ban" << "warn";
        // Has the same icon as a failed reschedule but the tone "bad" instead of "warn", so the
        // tone cannot be derived from the icon.
        QTest::newRow("refund failed") << "refund_failed" << "calendar-x-2" << "bad";
        QTest::newRow("session returned") << "session_returned" << "undo-2" << "good";
        QTest::newRow("session kept") << "session_kept" << "ban" << "bad";
        QTest::newRow("unknown") << "note_added" << "circle-dot" << "neutral";
        QTest::newRow("case differs") << "Booked" << "circle-dot" << "neutral";
        QTest::newRow("empty") << "" << "circle-dot" << "neutral";
    }
    void eventMarker()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(QString, tone);
        QCOMPARE(display::eventMarker(kind), (QVariantMap{{"icon", icon}, {"tone", tone}}));
    }

    // Every icon the vocabularies name is one the icon provider can serve,
    // and every marker tone is one the timeline colours.
    void vocabularyIconsExist()
    {
        // Uses one known icon as a probe. Without the icon set every lookup below would fail and
        // say nothing about the vocabularies, so the test is skipped.
        if (!QFile::exists(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/lucide/calendar.svg")))
            QSKIP("icon set not in this build's resources");
        // This list is kept by hand: a kind added to the vocabulary is covered only once it is
        // added here too. The last entry stands for any kind the vocabulary does not know.
        const char *kinds[] = {"booked", "payment_link_issued", "proof_submitted", "payment_approved",
                               "payment_rejected", "confirmed", "request_opened", "request_withdrawn",
                               "request_responded", "rescheduled", "reschedule_failed", "checked_in",
                               "completed", "cancelled", "slot_released", "refund_due", "refund_sent",
                               "refund_declined", "refund_failed", "purchased", "sale_recorded", "paid",
                               "session_booked", "session_returned", "session_kept", "unknown"};
        const QStringList tones{"good", "warn", "bad", "neutral"};
        for (const char *kind : kinds) {
            const QVariantMap m = display::eventMarker(QLatin1String(kind));
            QVERIFY2(iconExists(m.value("icon").toString()), kind);
            QVERIFY2(tones.contains(m.value("tone").toString()), kind);
            // A known kind that has lost its entry would get the fallback, whose icon and tone
            // both pass the two checks above. Only "unknown" may end up with circle-dot.
            QVERIFY2(m.value("icon") != QStringLiteral("circle-dot") || qstrcmp(kind, "unknown") == 0, kind);
        }
        for (const char *kind : {"cancellation", "reschedule", "enquiry"})
            QVERIFY(iconExists(display::requestKindIcon(QLatin1String(kind))));
    }

    void keyReader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "name" << "Front desk";
        // JSON numbers are read as floating point, yet a whole number must come out without a
        // decimal point or an exponent.
        QTest::newRow("whole number") << "count" << "12345";
        QTest::newRow("fraction") << "amount" << "1500.5";
        QTest::newRow("true") << "flag" << "true";
        // Null, a nested object and a missing key all read as empty text, so a caller cannot tell
        // them apart by this reader. Blanks, by contrast, are kept.
        QTest::newRow("null") << "gone" << "";
        QTest::newRow("nested object") << "nested" << "";
        QTest::newRow("missing") << "absent" << "";
        QTest::newRow("blanks kept") << "blank" << "  ";
    }
    void keyReader()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        static const QVariantMap record = rec(R"j({"name":"Front desk","count":12345,"amount":1500.5,
            "flag":true,"gone":null,"nested":{"a":1},"blank":"  "})j");
        // The reader accepts a key as plain characters or as a QString; both forms must agree for
        // every row.
        QCOMPARE(rules_detail::textOf(record, key.toLatin1().constData()), text);
        QCOMPARE(rules_detail::textOf(record, key), text);
    }

    void actorLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("label");
        QTest::newRow("owner") << "Front desk" << "tenant_admin" << "Front desk (tenant admin)";
        QTest::newRow("staff") << "Front desk" << "staff" << "Front desk (staff)";
        QTest::newRow("no role") << "Front desk" << "" << "Front desk";
        QTest::newRow("name kept untrimmed") << " Ana " << "" << " Ana ";
        // Only the first underscore of the role becomes a blank, so "tenant_admin_ro" reads
        // "tenant admin_ro".
        QTest::newRow("only the first underscore") << "Ana" << "tenant_admin_ro" << "Ana (tenant admin_ro)";
        QTest::newRow("role not capitalised") << "Ana" << "Staff_Lead" << "Ana (Staff Lead)";
        // A blank name is replaced by the removed-account text and the role is dropped with it.
        // Otherwise a name is kept with its outer blanks, as in " Ana " above.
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
        // Takes all six values, so each row must spell out the full result, including the parts
        // expected to be empty.
        auto map = [](const char *label, const char *stamp, const char *ip, const char *device,
                      const char *method, const char *reference) {
            return QVariantMap{{"label", label}, {"stamp", stamp},   {"ip", ip},
                               {"device", device}, {"method", method}, {"reference", reference}};
        };
        QTest::newRow("review form")
            << rec(R"j({"reviewed_by_name":"Front desk","reviewed_by_role":"tenant_admin",
                       "reviewed_at":"2025-03-05T06:30:07Z","reviewer_ip":"203.0.113.7",
                       "reviewer_user_agent":""})j")
            << map("Front desk (tenant admin)", "Mar 5, 2025, 2:30:07 PM GMT+8", "203.0.113.7",
                   "device not recorded", "", "");
        // The device text contains a closing bracket followed by a quote, which would end a plain
        // raw string early; the j in the delimiter prevents that. The numeric reference becomes
        // text, and the fraction of the seconds is dropped.
        QTest::newRow("plain form with method and numeric reference")
            << rec(R"j({"name":"Front desk","role":"staff","at":"2025-03-05T06:30:07.250+00:00",
                       "ip":"198.51.100.2","user_agent":"Mozilla/5.0 (X11; Linux x86_64)",
                       "method_label":"GCash","reference_no":4410021})j")
            << map("Front desk (staff)", "Mar 5, 2025, 2:30:07 PM GMT+8", "198.51.100.2",
                   "Mozilla/5.0 (X11; Linux x86_64)", "GCash", "4410021");
        // The presence of reviewed_at selects the review keys, even when its value is null.
        // Missing parts are then reported as not recorded and are not filled from the plain keys,
        // which could describe someone else.
        QTest::newRow("review form wins, plain keys ignored")
            << rec(R"j({"reviewed_at":null,"name":"Plain","role":"staff","at":"2025-03-05T06:30:07Z",
                       "ip":"192.0.2.1","user_agent":"curl"})j")
            << map("a since-removed account", "", "not recorded", "device not recorded", "", "");
        // The reverse case: without reviewed_at the reviewer's name is ignored, although it is
        // there.
        QTest::newRow("review keys without reviewed_at read as plain")
            << rec(R"j({"reviewed_by_name":"Reviewer","name":"Plain","role":""})j")
            << map("Plain", "", "not recorded", "device not recorded", "", "");
        // A time that cannot be read is shown as sent. The "not recorded" texts replace only empty
        // values, so an address or device made of blanks is passed on as it is.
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

// Runs with a core application only, so no display or window system is needed; reading embedded
// resources works without one.
QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
