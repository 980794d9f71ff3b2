/*
 * Checks display::packageFacts, which turns a loosely typed package ledger into the ready-to-show
 * words and figures of a panel. Two tests compare the whole result for an empty and a filled
 * ledger; the data-driven facts() then takes one rule per row and compares the keys that row
 * names. Ledgers are written as JSON text and read through rec(). Expected values are literal
 * English strings, so a change of wording breaks them, and fixed timestamps keep the date rows
 * independent of the day the tests run.
 */
#include <QtTest>

#include "tests/support/Records.h"

#include "rules/DisplayPackageFacts.h"

using namespace brivel;
using namespace Qt::StringLiterals;

namespace {

using brivel::testing::rec;

// The keys facts() expects, in reading order; it sorts a copy before comparing. A fact with
// nothing to say is present as an empty string, not left out. A new key in packageFacts must be
// added here and in both whole-map tests.
const QStringList kAllKeys{"pillLabel", "pillTone",    "figureBold",   "figureRest", "minutes",
                           "used",      "pct",         "done",         "covers",     "places",
                           "useBy",     "useByExpired", "allUsedNote", "sessionLine"};

} // namespace

// The package panel's words and figures from a package ledger.
class TestDisplayPackageFacts : public QObject
{
    Q_OBJECT

private slots:
    // Absent counts read as 0 and the panel still gets a complete map. A total of 0 gives pct 0
    // instead of a division by zero, and with none left and none outstanding the words are
    // "sessions used", not "sessions booked".
    void emptyLedger()
    {
        const QVariantMap facts = display::packageFacts({});
        QCOMPARE(facts, (QVariantMap{
                             {"pillLabel", "All used"},
                             {"pillTone", "gray"},
                             {"figureBold", "0"},
                             {"figureRest", " sessions used"},
                             {"minutes", "0 min each"},
                             {"used", "0 of 0"},
                             {"pct", 0},
                             {"done", ""},
                             {"covers", ""},
                             {"places", ""},
                             {"useBy", "No expiry"},
                             {"useByExpired", false},
                             {"allUsedNote", true},
                             {"sessionLine", ""},
                         }));
    }

    // credits_total 10 wins over session_count 4, as the "of 10" texts show. The three session
    // counts stay apart: 3 left feed the pill and figure, 7 used give pct 70, and 6 done fill
    // their own line.
    void fullLedger()
    {
        const QVariantMap facts = display::packageFacts(rec(R"({
            "credits_total": 10, "session_count": 4, "credits_used": 7, "credits_left": 3,
            "sessions_done": 6, "expired": false, "status": "active", "session_minutes": 90,
            "capacity": 2, "places_left": 7, "max_purchases": 10, "session_days": [],
            "valid_until": "2026-03-04T17:00:00Z", "session_index": 2})"));
        QCOMPARE(facts, (QVariantMap{
                             {"pillLabel", "3 to book"},
                             {"pillTone", "brand"},
                             {"figureBold", "3"},
                             {"figureRest", " of 10 left to book"},
                             {"minutes", "90 min each"},
                             {"used", "7 of 10"},
                             {"pct", 70},
                             {"done", "6 of 10"},
                             {"covers", "2 pax per booking"},
                             {"places", "7 of 10 left"},
                             {"useBy", "March 5, 2026"},
                             {"useByExpired", false},
                             {"allUsedNote", false},
                             {"sessionLine", "This booking was session 2 of 10"},
                         }));
    }

    // Each row names only the facts it is about; every row also checks that
    // all fourteen keys are there.
    void facts_data()
    {
        QTest::addColumn<QVariantMap>("ledger");
        QTest::addColumn<QVariantMap>("expected");

        // A total of 0 counts as missing, so session_count 5 takes its place: 3 used of 5 gives
        // 60.
        QTest::newRow("session_count stands in for a missing total")
            << rec(R"({"credits_total":0,"session_count":5,"credits_used":3,"credits_left":2})")
            << QVariantMap{{"pillLabel", "2 to book"}, {"pillTone", "brand"}, {"figureBold", "2"},
                           {"figureRest", " of 5 left to book"}, {"used", "3 of 5"}, {"pct", 60}};
        QTest::newRow("null total also falls back")
            << rec(R"({"credits_total":null,"session_count":4,"credits_used":1,"credits_left":3})")
            << QVariantMap{{"used", "1 of 4"}, {"pct", 25}};
        // The pill shows one state by precedence, pending before expired, while useByExpired still
        // reports the flag on its own.
        QTest::newRow("pending wins over expired")
            << rec(R"({"status":"pending","expired":true,"credits_left":0})")
            << QVariantMap{{"pillLabel", "Awaiting payment"}, {"pillTone", "amber"},
                           {"useByExpired", true}, {"allUsedNote", false}};
        // Nothing is left, yet the note stays off because the package has expired. Being
        // cancelled, in the next row, does not switch it off.
        QTest::newRow("expired and all used")
            << rec(R"({"expired":true,"credits_left":0})")
            << QVariantMap{{"pillLabel", "Expired"}, {"pillTone", "red"}, {"allUsedNote", false}};
        QTest::newRow("cancelled, all used, not expired")
            << rec(R"({"status":"cancelled","credits_left":0})")
            << QVariantMap{{"pillLabel", "Cancelled"}, {"pillTone", "gray"}, {"allUsedNote", true}};
        // "Pending" with a capital matches no status, so the pill falls through to the credits: 1
        // left gives "1 to book".
        QTest::newRow("status compared exactly")
            << rec(R"({"status":"Pending","credits_left":1,"credits_total":2})")
            << QVariantMap{{"pillLabel", "1 to book"}, {"pillTone", "brand"}};
        // With no credits left, the bold figure changes from credits left to the total, 5. The
        // words then depend on attendance: 4 done of 5 is "booked", 5 of 5 in the next row is
        // "used".
        QTest::newRow("used up, not all attended")
            << rec(R"({"credits_total":5,"credits_left":0,"sessions_done":4})")
            << QVariantMap{{"figureBold", "5"}, {"figureRest", " sessions booked"}, {"done", "4 of 5"}};
        QTest::newRow("used up, all attended")
            << rec(R"({"credits_total":5,"credits_left":0,"sessions_done":5})")
            << QVariantMap{{"figureBold", "5"}, {"figureRest", " sessions used"}};
        // 1 of 8 is 12.5 percent and must become 13; truncating or rounding half to even would
        // give 12.
        QTest::newRow("percent rounds half away from zero")
            << rec(R"({"credits_total":8,"credits_used":1,"credits_left":7})")
            << QVariantMap{{"pct", 13}};
        QTest::newRow("two of three")
            << rec(R"({"credits_total":3,"credits_used":2,"credits_left":1})")
            << QVariantMap{{"pct", 67}};
        // 6 used of 4 gives 150, so whatever draws pct must expect values above 100.
        QTest::newRow("percent not capped")
            << rec(R"({"credits_total":4,"credits_used":6,"credits_left":0})")
            << QVariantMap{{"pct", 150}, {"used", "6 of 4"}};
        // Numbers go into the text as plain digits; a locale-grouped "12,000" would fail here.
        QTest::newRow("counts written without grouping")
            << rec(R"({"credits_total":12000,"credits_used":1500,"credits_left":10500,"session_minutes":1200})")
            << QVariantMap{{"figureRest", " of 12000 left to book"}, {"used", "1500 of 12000"},
                           {"minutes", "1200 min each"}, {"pillLabel", "10500 to book"}};
        // Null is not 0: an unknown number of places leaves the text empty, while 0 in the rows
        // below reads as full.
        QTest::newRow("places: null places_left")
            << rec(R"({"places_left":null,"max_purchases":10})") << QVariantMap{{"places", ""}};
        QTest::newRow("places: max_purchases absent")
            << rec(R"({"places_left":3})") << QVariantMap{{"places", ""}};
        // A non-empty session_days picks the course wording. Its entries are a date here and
        // weekday names below, with the same effect.
        QTest::newRow("places: full course")
            << rec(R"({"places_left":0,"max_purchases":10,"session_days":["2025-03-05"]})")
            << QVariantMap{{"places", "This course is full"}};
        QTest::newRow("places: fully subscribed")
            << rec(R"({"places_left":0,"max_purchases":10})") << QVariantMap{{"places", "Fully subscribed"}};
        QTest::newRow("places: course, none taken")
            << rec(R"({"places_left":10,"max_purchases":10,"session_days":["mon"]})")
            << QVariantMap{{"places", "10 on this course"}};
        // Places taken are max_purchases minus places_left, 10 - 7 = 3. With none taken, as in the
        // row above, the second half is dropped.
        QTest::newRow("places: course, some taken")
            << rec(R"({"places_left":7,"max_purchases":10,"session_days":["mon","wed"]})")
            << QVariantMap{{"places", u"10 on this course \u00B7 3 taken"_s}};
        QTest::newRow("places: empty session days is not a course")
            << rec(R"({"places_left":10,"max_purchases":10,"session_days":[]})")
            << QVariantMap{{"places", "10 available"}};
        QTest::newRow("places: some taken")
            << rec(R"({"places_left":7,"max_purchases":10})") << QVariantMap{{"places", "7 of 10 left"}};
        // 17:00 UTC is 01:00 the next day at GMT+8. The 15:59:59 of the next row is 23:59:59 on
        // March 4, so the pair pins the day boundary.
        QTest::newRow("use-by: already the next day in the booking zone")
            << rec(R"({"valid_until":"2026-03-04T17:00:00Z"})") << QVariantMap{{"useBy", "March 5, 2026"}};
        QTest::newRow("use-by: still the same day")
            << rec(R"({"valid_until":"2026-03-04T15:59:59Z"})") << QVariantMap{{"useBy", "March 4, 2026"}};
        // Text that is no date is treated like null and not shown raw, unlike the time in
        // display::provenance.
        QTest::newRow("use-by: unreadable")
            << rec(R"({"valid_until":"end of season"})") << QVariantMap{{"useBy", "No expiry"}};
        QTest::newRow("use-by: null") << rec(R"({"valid_until":null})") << QVariantMap{{"useBy", "No expiry"}};
        QTest::newRow("use-by is never compared with the clock")
            << rec(R"({"valid_until":"2001-01-01T00:00:00Z","expired":false})")
            << QVariantMap{{"useBy", "January 1, 2001"}, {"useByExpired", false}};
        // The index is shown as sent, with no 1 added; an index of 0, in the next row, blanks the
        // line.
        QTest::newRow("session line")
            << rec(R"({"credits_total":5,"session_index":2})")
            << QVariantMap{{"sessionLine", "This booking was session 2 of 5"}};
        QTest::newRow("session index zero") << rec(R"({"session_index":0})") << QVariantMap{{"sessionLine", ""}};
        QTest::newRow("covers") << rec(R"({"capacity":2})") << QVariantMap{{"covers", "2 pax per booking"}};
        QTest::newRow("covers zero") << rec(R"({"capacity":0})") << QVariantMap{{"covers", ""}};
        // The total reads as 0 and so falls back to session_count 3; credits_left has no fallback
        // and stays 0, which makes the pill "All used".
        QTest::newRow("text where a number belongs reads as 0")
            << rec(R"({"credits_total":"many","session_count":3,"credits_left":"lots"})")
            << QVariantMap{{"pillLabel", "All used"}, {"used", "0 of 3"}};
    }
    // Runs once per row of facts_data(). A failed check returns from the slot, so just the first
    // wrong key of a row is reported.
    void facts()
    {
        QFETCH(QVariantMap, ledger);
        QFETCH(QVariantMap, expected);
        const QVariantMap facts = display::packageFacts(ledger);
        // A QVariantMap returns its keys sorted, so the expected list has to be sorted too.
        QCOMPARE(QStringList(facts.keys()), [] { QStringList k = kAllKeys; k.sort(); return k; }());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant got = facts.value(it.key());
            QVERIFY2(got == it.value(),
                     qPrintable(QStringLiteral("%1: got \"%2\", want \"%3\"")
                                    .arg(it.key(), got.toString(), it.value().toString())));
            // QVariant compares numbers by value across types, so a double 70.0 would equal an int
            // 70; this check holds pct to an int.
            QCOMPARE(got.typeId(), it.value().typeId());
        }
    }
};

// This main creates a QCoreApplication without GUI support, so packageFacts must work without
// fonts or windows. The .moc include is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestDisplayPackageFacts)
#include "tst_display_package_facts.moc"
