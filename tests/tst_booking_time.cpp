/*
 * Checks the functions that turn instants, dates, clock times and zone offsets into the texts the
 * console shows, with days and hours read at UTC+08:00. Most tests come in pairs: a _data function
 * fills a table of inputs and expected texts, and the function of the same name runs once per row.
 * The tests share no state and need no order. Many rows sit on an edge, such as midnight, a new
 * year, an offset below one hour, or text that cannot be parsed.
 */
#include <QtTest>

#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/MoneyRules.h"

using namespace brivel;
using namespace Qt::StringLiterals;

// Dates and times in the booking zone. Every expectation here holds whatever
// the machine's own time zone is: instants carry "Z" or an offset, and the
// one case without either is compared with the machine's local reading.
class TestBookingTime : public QObject
{
    Q_OBJECT

private slots:
    void zoneIsManilaWithFixedFallback()
    {
        const QTimeZone z = booking_time::zone();
        QVERIFY(z.isValid());
        const QDateTime instant = QDateTime::fromString(QStringLiteral("2025-07-01T00:00:00Z"), Qt::ISODate);
        // The offset is in seconds, so eight hours are 28800. It is asked for a given instant
        // because a zone's offset may change over time.
        QCOMPARE(z.offsetFromUtc(instant), 8 * 3600);
        // The identifier is compared only where the system's time zone data has it. Elsewhere the
        // zone is the fixed fallback, whose id may differ while its offset is the same.
        if (QTimeZone::isTimeZoneIdAvailable(booking_time::kZoneId))
            QCOMPARE(z.id(), QByteArray(booking_time::kZoneId));

        // A system without the identifier gets a fixed UTC+08:00 zone, with
        // no daylight saving at any time of year.
        const QTimeZone fallback = booking_time::zoneFor("Nowhere/Unknown_City");
        QVERIFY(fallback.isValid());
        QVERIFY(!fallback.hasDaylightTime());
        // One date in January and one in July, so a zone with daylight saving would show two
        // different offsets. 12:00 UTC plus 28800 seconds is 20:00 on both.
        for (const char *when : {"2025-01-15T12:00:00Z", "2025-07-15T12:00:00Z"}) {
            const QDateTime dt = QDateTime::fromString(QLatin1String(when), Qt::ISODate);
            QCOMPARE(fallback.offsetFromUtc(dt), 28800);
            const QDateTime shown = dt.toTimeZone(fallback);
            QCOMPARE(shown.time(), QTime(20, 0));
            QCOMPARE(display::zoneSuffix(shown.offsetFromUtc()), QStringLiteral("GMT+8"));
        }
    }

    void parseInstant_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // The instant that several rows write in different ways: 14:30:07 at +08:00 and 01:30:07
        // at -05:00 are both 06:30:07 UTC.
        const QDateTime utc(QDate(2025, 3, 5), QTime(6, 30, 7), Qt::UTC);
        QTest::newRow("Z") << "2025-03-05T06:30:07Z" << utc;
        QTest::newRow("ms and offset") << "2025-03-05T06:30:07.250+00:00" << utc.addMSecs(250);
        QTest::newRow("+08:00") << "2025-03-05T14:30:07+08:00" << utc;
        QTest::newRow("-05:00") << "2025-03-05T01:30:07-05:00" << utc;
        QTest::newRow("no offset is local time")
            << "2025-03-05T06:30:07" << QDateTime(QDate(2025, 3, 5), QTime(6, 30, 7), Qt::LocalTime);
        // A default QDateTime is invalid and stands for a failed parse. The test then compares
        // validity alone.
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("words") << "tomorrow" << QDateTime();
        QTest::newRow("month 13") << "2025-13-05T06:30:07Z" << QDateTime();
    }
    void parseInstant()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime got = booking_time::parseInstant(text);
        // Validity comes first, since milliseconds mean nothing for an invalid value. Comparing
        // them checks the instant itself, whatever zone or offset the parsed value carries.
        QCOMPARE(got.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // One instant through every writer that shows it in the booking zone.
    void instantTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("review");
        // 06:30:07 UTC is 14:30:07 in the zone. The four writers add detail from left to right: no
        // year, then the year, then the zone suffix, then the seconds as well.
        QTest::newRow("afternoon, Z")
            << "2025-03-05T06:30:07Z" << "Mar 5, 2:30 PM" << "Mar 5, 2025, 2:30 PM"
            << "Mar 5, 2025, 2:30 PM GMT+8" << "Mar 5, 2025, 2:30:07 PM GMT+8";
        // The 250 ms appear in none of the texts, not even the one with seconds: 7.250 is shown as
        // 07.
        QTest::newRow("fractional seconds, numeric offset")
            << "2025-03-05T06:30:07.250+00:00" << "Mar 5, 2:30 PM" << "Mar 5, 2025, 2:30 PM"
            << "Mar 5, 2025, 2:30 PM GMT+8" << "Mar 5, 2025, 2:30:07 PM GMT+8";
        QTest::newRow("written in another offset")
            << "2025-03-05T01:30:07-05:00" << "Mar 5, 2:30 PM" << "Mar 5, 2025, 2:30 PM"
            << "Mar 5, 2025, 2:30 PM GMT+8" << "Mar 5, 2025, 2:30:07 PM GMT+8";
        // 16:05:09 UTC plus eight hours is 00:05:09 on the following day, so the date must be
        // taken after the conversion. Hour 0 is written as 12 AM.
        QTest::newRow("just after midnight is 12 AM, next day")
            << "2025-03-04T16:05:09Z" << "Mar 5, 12:05 AM" << "Mar 5, 2025, 12:05 AM"
            << "Mar 5, 2025, 12:05 AM GMT+8" << "Mar 5, 2025, 12:05:09 AM GMT+8";
        QTest::newRow("noon is 12 PM")
            << "2025-03-05T04:00:00Z" << "Mar 5, 12:00 PM" << "Mar 5, 2025, 12:00 PM"
            << "Mar 5, 2025, 12:00 PM GMT+8" << "Mar 5, 2025, 12:00:00 PM GMT+8";
        // 16:30 UTC on December 31 is 00:30 on January 1, so day, month and year all change
        // together.
        QTest::newRow("new year in the zone before UTC")
            << "2024-12-31T16:30:00Z" << "Jan 1, 12:30 AM" << "Jan 1, 2025, 12:30 AM"
            << "Jan 1, 2025, 12:30 AM GMT+8" << "Jan 1, 2025, 12:30:00 AM GMT+8";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
        // Three writers return nothing for text they cannot parse, while reviewStamp() hands it
        // back unchanged. Callers of the others must be ready for an empty result.
        QTest::newRow("malformed keeps the text only in review stamps")
            << "05/03/2025 14:30" << "" << "" << "" << "05/03/2025 14:30";
    }
    void instantTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, shortText);
        QFETCH(QString, medium);
        QFETCH(QString, event);
        QFETCH(QString, review);
        QCOMPARE(booking_time::instantShort(text), shortText);
        QCOMPARE(display::instantMedium(text), medium);
        QCOMPARE(display::eventStamp(text), event);
        QCOMPARE(display::reviewStamp(text), review);
    }

    void zoneSuffix_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("+8") << 28800 << "GMT+8";
        QTest::newRow("0") << 0 << "GMT+0";
        // Whole hours come from division that drops the remainder: -1800 / 3600 is 0, not -1. Zero
        // takes a plus sign, so even a small negative offset reads GMT+0.
        QTest::newRow("-30 min") << -1800 << "GMT+0";
        QTest::newRow("-3599 s") << -3599 << "GMT+0";
        QTest::newRow("-1 h") << -3600 << "GMT-1";
        QTest::newRow("-5 h") << -18000 << "GMT-5";
        QTest::newRow("+5:30 drops minutes") << 19800 << "GMT+5";
        QTest::newRow("+5:45") << 20700 << "GMT+5";
        // -12600 / 3600 is -3.5 and becomes -3. Rounding down would give -4, and the same rule
        // turns 5.75 into 5 in the +5:45 row.
        QTest::newRow("-3:30 truncates toward zero") << -12600 << "GMT-3";
        QTest::newRow("+13") << 46800 << "GMT+13";
    }
    void zoneSuffix()
    {
        QFETCH(int, offset);
        QFETCH(QString, suffix);
        QCOMPARE(display::zoneSuffix(offset), suffix);
    }

    void clockAndSlotLabel_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("slot");
        // clock() keeps the first five characters and does not parse the time, which is why "9:00"
        // gets no leading zero and "08:00:00.000" becomes "08:00".
        QTest::newRow("seconds cut") << "2025-03-05" << "14:30:00" << "14:30" << "2025-03-05 14:30";
        QTest::newRow("five characters kept") << "2025-03-05" << "14:30" << "14:30" << "2025-03-05 14:30";
        QTest::newRow("short time kept") << "2025-03-05" << "9:00" << "9:00" << "2025-03-05 9:00";
        QTest::newRow("empty time, no trailing blank") << "2025-03-05" << "" << "" << "2025-03-05";
        QTest::newRow("date not reformatted") << "5 March" << "08:00:00.000" << "08:00" << "5 March 08:00";
        // The blank between date and time depends on the time alone: it stays when the date is
        // empty, and goes when the time is empty.
        QTest::newRow("empty date") << "" << "14:30:00" << "14:30" << " 14:30";
    }
    void clockAndSlotLabel()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, clock);
        QFETCH(QString, slot);
        QCOMPARE(booking_time::clock(time), clock);
        QCOMPARE(booking_time::slotLabel(date, time), slot);
    }

    void prettyDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ISO date") << "2025-03-05" << "Wed, Mar 5, 2025";
        QTest::newRow("leap day") << "2024-02-29" << "Thu, Feb 29, 2024";
        // 2025 is not a leap year, so this has the right form but is no date. Such text comes back
        // as it was given, the same as text that is not ISO at all.
        QTest::newRow("no such day") << "2025-02-29" << "2025-02-29";
        QTest::newRow("not ISO") << "5/3/2025" << "5/3/2025";
        QTest::newRow("words") << "someday" << "someday";
        QTest::newRow("empty") << "" << "";
    }
    void prettyDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(display::prettyDate(text), expected);
    }

    void todayInBookingZone_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("today");
        QTest::newRow("morning UTC") << "2025-03-05T08:00:00Z" << "2025-03-05";
        QTest::newRow("15:59:59 UTC") << "2025-03-05T15:59:59Z" << "2025-03-05";
        // Midnight in the zone is 16:00 UTC. One second earlier it is still 23:59:59 on March 5
        // there, as the row above expects.
        QTest::newRow("16:00 UTC is the next day") << "2025-03-05T16:00:00Z" << "2025-03-06";
        QTest::newRow("17:00 UTC") << "2025-03-05T17:00:00Z" << "2025-03-06";
        QTest::newRow("23:59 UTC") << "2025-03-05T23:59:00Z" << "2025-03-06";
        QTest::newRow("new year") << "2024-12-31T16:00:00Z" << "2025-01-01";
        // 12:00 at -05:00 is 17:00 UTC and 01:00 on March 6 in the zone. Taking the date from the
        // value as written would give March 5.
        QTest::newRow("now held in another offset") << "2025-03-05T12:00:00-05:00" << "2025-03-06";
    }
    void todayInBookingZone()
    {
        QFETCH(QString, now);
        QFETCH(QString, today);
        // The moment is passed in, so the expected day does not depend on when the test runs.
        QCOMPARE(money_rules::todayInBookingZone(QDateTime::fromString(now, Qt::ISODate)), today);
    }

    void todayFromTheClockIsAnIsoDate()
    {
        const QString today = money_rules::todayInBookingZone();
        QVERIFY(QDate::fromString(today, Qt::ISODate).isValid());
        // The real clock gives no fixed day to compare with, so just the form is checked. Ten
        // characters fit yyyy-MM-dd and rule out a time after the date.
        QCOMPARE(today.size(), 10);
    }

    void payoutPeriod_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("period");
        // Parts that both ends share are written once: a single day stands alone, a common month
        // or year appears at the end. The dash has blanks around it except between two days of one
        // month.
        QTest::newRow("one day") << "2025-03-03" << "2025-03-03" << "3 Mar 2025";
        QTest::newRow("same month") << "2025-03-03" << "2025-03-09" << u"3\u20139 Mar 2025"_s;
        QTest::newRow("same year") << "2025-02-24" << "2025-03-02" << u"24 Feb \u2013 2 Mar 2025"_s;
        QTest::newRow("across years") << "2024-12-30" << "2025-01-05" << u"30 Dec 2024 \u2013 5 Jan 2025"_s;
        // The same-month form depends on equal month and year, not on which day comes first, so a
        // reversed period is shown as given.
        QTest::newRow("reversed, not reordered") << "2025-03-09" << "2025-03-03" << u"9\u20133 Mar 2025"_s;
        // The month name is the locale's own short form, four letters here. Cutting the name to
        // three letters would fail this row.
        QTest::newRow("the locale's month names") << "2025-09-01" << "2025-09-30" << u"1\u201330 Sept 2025"_s;
        QTest::newRow("empty start") << "" << "2025-03-09" << u" \u2013 2025-03-09"_s;
        // One unreadable end is enough to show both as they were given: the valid start stays
        // 2025-03-03 and does not become 3 Mar 2025.
        QTest::newRow("bad end") << "2025-03-03" << "soon" << u"2025-03-03 \u2013 soon"_s;
        QTest::newRow("both bad") << "a" << "b" << u"a \u2013 b"_s;
    }
    void payoutPeriod()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, period);
        QCOMPARE(money_rules::payoutPeriod(start, end), period);
    }
};

// Runs with a core application and no GUI, which is enough for functions that just take and return
// values.
QTEST_GUILESS_MAIN(TestBookingTime)
#include "tst_booking_time.moc"
