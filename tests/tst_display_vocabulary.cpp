/*
 * Checks the tables that turn status and kind codes into labels, tones, icons and verbs. Most
 * tests are data-driven: known codes give fixed entries, and codes outside a table, including ones
 * that differ just in case, must take that table's fallback. The last test works the other way
 * round, taking the icons and tones the functions return and checking them against the bundled
 * icon files and a fixed list of tones.
 */
#include <QtTest>

#include "rules/DisplayVocabulary.h"

using namespace brivel;

namespace {

// Looks in the Qt resources compiled into the test program, not on disk. An empty name gives a
// path ending in "/.svg", so a lookup that returned no icon fails here as well.
bool iconExists(const QString &name)
{
    return QFile::exists(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/lucide/%1.svg").arg(name));
}

} // namespace

// The display vocabularies of proofs, requests and history events.
class TestDisplayVocabulary : public QObject
{
    Q_OBJECT

private slots:
    // Both status vocabularies share one table; the first column picks the function under test.
    // The same code can read differently in each: "approved" is "Verified" for a proof and
    // "Approved" for a request.
    void statusBadges_data()
    {
        QTest::addColumn<QString>("vocabulary");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("proof submitted") << "submission" << "submitted" << "Awaiting review" << "amber";
        QTest::newRow("proof approved is Verified") << "submission" << "approved" << "Verified" << "green";
        QTest::newRow("proof rejected") << "submission" << "rejected" << "Rejected" << "red";
        // An unlisted proof status is shown exactly as sent, whereas an unlisted request status
        // has its underscores turned into spaces.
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
        // A status outside the table reads as a booking's does: in words.
        QTest::newRow("request other in words") << "request" << "on_hold" << "on hold" << "gray";
        // Replacement is one for one: the double underscore becomes two spaces and is not
        // collapsed.
        QTest::newRow("request other, every underscore")
            << "request" << "needs_more__info" << "needs more  info" << "gray";
        QTest::newRow("request other without underscores") << "request" << "escalated" << "escalated" << "gray";
        // Codes are not trimmed before the lookup, so " open" misses the "open" entry and takes
        // the gray fallback with its blank kept.
        QTest::newRow("request leading blank") << "request" << " open" << " open" << "gray";
    }
    void statusBadges()
    {
        QFETCH(QString, vocabulary);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        // Anything but "submission" in the first column goes to requestStatus, so a new vocabulary
        // needs a branch of its own here.
        const QVariantMap badge = vocabulary == QLatin1String("submission") ? display::submissionStatus(code)
                                                                             : display::requestStatus(code);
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
        // An unlisted kind gets its own words as label but shares the enquiry icon, so the icon
        // alone does not tell the two apart.
        QTest::newRow("other kind in words") << "refund_query" << "refund query" << "message-square";
        QTest::newRow("case differs") << "Cancellation" << "Cancellation" << "message-square";
        QTest::newRow("empty") << "" << "" << "message-square";
    }
    // Label and icon come from two separate functions, so a new kind has to be added to both;
    // checking them in one row keeps them in step.
    void requestKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QCOMPARE(display::requestKindLabel(kind), label);
        QCOMPARE(display::requestKindIcon(kind), icon);
    }

    // The heading above who answered: the status's verb where it has one,
    // else "Answered by" (an open request, any status outside the table).
    void responderVerbs_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("verb");
        QTest::newRow("approved") << "approved" << "Approved by";
        QTest::newRow("answered") << "answered" << "Answered by";
        QTest::newRow("declined") << "declined" << "Declined by";
        QTest::newRow("withdrawn") << "withdrawn" << "Withdrawn by";
        QTest::newRow("open") << "open" << "Answered by";
        // The verb is not built from the code: an unlisted status gives the fixed "Answered by",
        // never "Partially approved by".
        QTest::newRow("other, with underscores") << "partially_approved" << "Answered by";
        QTest::newRow("case differs") << "Approved" << "Answered by";
        QTest::newRow("empty") << "" << "Answered by";
    }
    void responderVerbs()
    {
        QFETCH(QString, status);
        QFETCH(QString, verb);
        QCOMPARE(display::requestResponderVerb(status), verb);
    }

    // Covers a sample of the event kinds with exact icons and tones; vocabularyIconsExist() goes
    // through a longer list but checks just that the results are usable.
    void eventMarker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::newRow("booked") << "booked" << "calendar" << "neutral";
        QTest::newRow("payment approved") << "payment_approved" << "circle-check" << "good";
        QTest::newRow("payment rejected") << "payment_rejected" << "circle-x" << "bad";
        // Icon and tone are set independently: this row and "refund_failed" share calendar-x-2 but
        // differ in tone, warn against bad.
        QTest::newRow("reschedule failed") << "reschedule_failed" << "calendar-x-2" << "warn";
        QTest::newRow("slot released") << "slot_released" << "ban" << "warn";
        QTest::newRow("refund failed") << "refund_failed" << "calendar-x-2" << "bad";
        QTest::newRow("session returned") << "session_returned" << "undo-2" << "good";
        QTest::newRow("session kept") << "session_kept" << "ban" << "bad";
        // An unlisted kind still gets a marker, the neutral circle-dot, and vocabularyIconsExist()
        // relies on that icon to spot kinds that fell through.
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
        // One known icon serves as the probe for the whole set. Without this skip, a build that
        // leaves the icons out would fail on the first kind.
        if (!QFile::exists(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/lucide/calendar.svg")))
            QSKIP("icon set not in this build's resources");
        // Kept by hand: a kind added to eventMarker is not checked here until it is listed. The
        // closing "unknown" is there to exercise the fallback marker.
        const char *kinds[] = {"booked", "payment_link_issued", "proof_submitted", "payment_approved",
                               "payment_rejected", "confirmed", "request_opened", "request_withdrawn",
                               "request_responded", "rescheduled", "reschedule_failed", "checked_in",
                               "completed", "cancelled", "slot_released", "refund_due", "refund_sent",
                               "refund_declined", "refund_failed", "purchased", "sale_recorded", "paid",
                               "session_booked", "session_returned", "session_kept", "unknown"};
        const QStringList tones{"good", "warn", "bad", "neutral"};
        for (const char *kind : kinds) {
            const QVariantMap m = display::eventMarker(QLatin1String(kind));
            // The kind is passed as the failure message, since a loop has no row name to show
            // which entry broke.
            QVERIFY2(iconExists(m.value("icon").toString()), kind);
            QVERIFY2(tones.contains(m.value("tone").toString()), kind);
            // circle-dot is the fallback, so a listed kind that gets it has no entry of its own;
            // "unknown" is the one exception. qstrcmp compares the text, where == would compare
            // pointers.
            QVERIFY2(m.value("icon") != QStringLiteral("circle-dot") || qstrcmp(kind, "unknown") == 0, kind);
        }
        // The fallback icon message-square needs no extra entry, because "enquiry" uses the same
        // one.
        for (const char *kind : {"cancellation", "reschedule", "enquiry"})
            QVERIFY(iconExists(display::requestKindIcon(QLatin1String(kind))));
    }
};

// No GUI application is needed, because the icons are looked up as files and never drawn.
QTEST_GUILESS_MAIN(TestDisplayVocabulary)
#include "tst_display_vocabulary.moc"
