/*
 * Pins down the rules that turn a booking record and an instant into a status badge, an overdue
 * flag, an action and a payment cell. Table-driven tests run once per data row, so a failure names
 * its row. The rules are free functions that take the record and the instant as arguments, so no
 * server or clock is needed and deadline cases can be set to the millisecond. Other tests compare
 * the badges with the request, submission and refund wordings, and check which views split by
 * package.
 */
#include <QtTest>

#include "tests/support/Records.h"

#include "rules/MoneyRules.h"
#include "rules/ReservationRules.h"
#include "rules/DisplayVocabulary.h"

using namespace brivel;

namespace {

using brivel::testing::rec;

// Reads ISO text with or without milliseconds and keeps the zone it names, such as Z. A mistyped
// literal gives an invalid QDateTime instead of an error, so check the literal first when a new
// row behaves oddly.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs);
}

} // namespace

// The booking row rules: status badges, the overdue hold, the one action of
// a row and its payment cell, judged at a given instant.
class TestReservationRules : public QObject
{
    Q_OBJECT

private slots:
    void statusBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("pending_payment") << "pending_payment" << "Pending Payment" << "amber";
        QTest::newRow("confirmed") << "confirmed" << "Confirmed" << "green";
        QTest::newRow("checked_in") << "checked_in" << "Checked In" << "blue";
        QTest::newRow("completed") << "completed" << "Completed" << "gray";
        QTest::newRow("no_show") << "no_show" << "No Show" << "red";
        QTest::newRow("awaiting_verification") << "awaiting_verification" << "Awaiting Verification" << "purple";
        QTest::newRow("partially_refunded") << "partially_refunded" << "Partially Refunded" << "gray";
        QTest::newRow("processing") << "processing" << "Processing" << "blue";
        QTest::newRow("approved") << "approved" << "Approved" << "green";
        QTest::newRow("pending") << "pending" << "Pending" << "amber";
        QTest::newRow("deleted") << "deleted" << "Deleted" << "gray";
        // A code without a wording of its own is shown as text: on_hold_by_admin becomes "on hold
        // by admin" in gray, with no capitals added.
        QTest::newRow("other: underscores become blanks")
            << "on_hold_by_admin" << "on hold by admin" << "gray";
        QTest::newRow("other: letters as received") << "Confirmed" << "Confirmed" << "gray";
        // Known codes match exactly, so a leading blank turns confirmed from green to gray, and
        // the blank stays in the label.
        QTest::newRow("other: leading blank") << " confirmed" << " confirmed" << "gray";
        QTest::newRow("empty") << "" << "" << "gray";
    }
    void statusBadge()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        QCOMPARE(reservation_rules::statusBadge(status), (QVariantMap{{"label", label}, {"tone", tone}}));
    }

    // One code, three vocabularies: each reads it its own way.
    void vocabulariesDiffer()
    {
        auto badge = [](const char *label, const char *tone) {
            return QVariantMap{{"label", label}, {"tone", tone}};
        };
        QCOMPARE(reservation_rules::statusBadge("approved"), badge("Approved", "green"));
        QCOMPARE(display::requestStatus("approved"), badge("Approved", "green"));
        QCOMPARE(display::submissionStatus("approved"), badge("Verified", "green"));
        QCOMPARE(reservation_rules::statusBadge("completed"), badge("Completed", "gray"));
        QCOMPARE(money_rules::refundStatus("completed"), badge("Refunded", "green"));
        QCOMPARE(reservation_rules::statusBadge("pending"), badge("Pending", "amber"));
        QCOMPARE(money_rules::refundStatus("pending"), badge("You owe this", "amber"));
        QCOMPARE(reservation_rules::statusBadge("failed"), badge("Failed", "red"));
        QCOMPARE(money_rules::refundStatus("failed"), badge("With Velmora", "purple"));
    }

    void viewSplitsByPackage_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("splits");
        for (const char *v : {"upcoming", "past", "all"})
            QTest::newRow(v) << v << true;
        // Near misses count as other views: a capital, a leading or trailing blank and the empty
        // string give false, since names are neither trimmed nor folded.
        for (const char *v : {"needs_action", "today", "staying", "cancelled", "Upcoming", " all", "", "past "})
            QTest::newRow(v[0] ? v : "(empty)j") << v << false;
    }
    void viewSplitsByPackage()
    {
        QFETCH(QString, view);
        QFETCH(bool, splits);
        QCOMPARE(reservation_rules::viewSplitsByPackage(view), splits);
    }

    // Each row: a booking record, the instant it is judged at, and what the
    // four row rules make of it.
    void rowRules_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("needsVenue");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("tone");

        // 06:30 UTC is 14:30 at UTC+8, which the cell shows as 2:30 PM. The second instant is one
        // millisecond later, the smallest step QDateTime holds, so the two sit on either side of
        // the limit.
        const QDateTime deadline = at("2025-03-05T06:30:00.000Z");
        const QDateTime later = deadline.addMSecs(1);
        const char *hold = R"j({"status":"pending_payment","payment_status":"link_sent",
                              "payment_deadline":"2025-03-05T06:30:00.000Z"})j";
        const char *holdNotStarted = R"j({"status":"pending_payment",
                                        "payment_deadline":"2025-03-05T06:30:00.000Z"})j";

        // The limit itself still belongs to the customer: now must be past the deadline, not equal
        // to it, before the hold is overdue.
        QTest::newRow("hold at its deadline is not overdue")
            << rec(hold) << deadline << false << false << "" << "Due Mar 5, 2:30 PM" << "muted";
        QTest::newRow("hold one millisecond later")
            << rec(hold) << later << true << true << "release" << "Payment overdue" << "danger";
        // Without a payment_status the cell says Not started and gives no due time, even once the
        // deadline has passed. The next row shows that the action does become release then, so
        // cell and action are judged separately.
        QTest::newRow("hold not started, at the deadline")
            << rec(holdNotStarted) << deadline << false << false << "" << "Not started" << "dim";
        QTest::newRow("hold not started, overdue")
            << rec(holdNotStarted) << later << true << true << "release" << "Not started" << "dim";
        // 14:30+08:00 and 06:30Z are one instant, so this is the at-the-deadline case again;
        // comparing the texts or the clock times would get it wrong.
        QTest::newRow("deadline with an offset equals now in UTC")
            << rec(R"j({"status":"pending_payment","payment_status":"unpaid",
                       "payment_deadline":"2025-03-05T14:30:00+08:00"})j")
            << at("2025-03-05T06:30:00Z") << false << false << "" << "Due Mar 5, 2:30 PM" << "muted";
        // A waiting proof outranks the deadline: the hold is days past it, yet it is not overdue,
        // and releasing the slot is not offered while the venue has a payment to check.
        QTest::newRow("proof on an overdue hold: verify, not release")
            << rec(R"j({"status":"pending_payment","payment_status":"awaiting_verification",
                       "payment_deadline":"2025-03-01T00:00:00Z"})j")
            << later << false << true << "verify" << "Proof to verify" << "amber";
        QTest::newRow("confirmed with a proof: verify, not check in")
            << rec(R"j({"status":"confirmed","payment_status":"awaiting_verification"})j")
            << later << false << true << "verify" << "Proof to verify" << "amber";
        QTest::newRow("cancelled with a proof still needs the venue")
            << rec(R"j({"status":"cancelled","payment_status":"awaiting_verification"})j")
            << later << false << true << "verify" << "Proof to verify" << "amber";
        QTest::newRow("hold without a deadline")
            << rec(R"j({"status":"pending_payment","payment_status":"unpaid"})j")
            << later << false << false << "" << "Awaiting payment" << "muted";
        // Text that does not parse as a date counts as no deadline, so the hold cannot become
        // overdue and the cell falls back to Awaiting payment.
        QTest::newRow("hold with an unreadable deadline")
            << rec(R"j({"status":"pending_payment","payment_status":"unpaid","payment_deadline":"Friday"})j")
            << later << false << false << "" << "Awaiting payment" << "muted";
        QTest::newRow("hold with an unreadable deadline, not started")
            << rec(R"j({"status":"pending_payment","payment_deadline":"Friday"})j")
            << later << false << false << "" << "Not started" << "dim";
        QTest::newRow("paid hold is never overdue")
            << rec(R"j({"status":"pending_payment","payment_status":"paid",
                       "payment_deadline":"2025-03-01T00:00:00Z"})j")
            << later << false << false << "" << "Paid online" << "green";
        // Among paid bookings the provider picks the wording: manual gives Paid to you, while
        // another provider, or none at all, gives Paid online.
        QTest::newRow("confirmed, paid to the venue")
            << rec(R"j({"status":"confirmed","payment_status":"paid","payment_provider":"manual"})j")
            << later << false << false << "check_in" << "Paid to you" << "green";
        QTest::newRow("checked in, paid online")
            << rec(R"j({"status":"checked_in","payment_status":"paid","payment_provider":"paymongo"})j")
            << later << false << false << "complete" << "Paid online" << "green";
        // The order of checks matters for package rows: paid is tested before the package, and the
        // package before refunded, so this row names the payment and the next one the package.
        QTest::newRow("package row paid: the payment wins")
            << rec(R"j({"status":"confirmed","payment_status":"paid","from_package":true,
                       "payment_provider":"manual"})j")
            << later << false << false << "check_in" << "Paid to you" << "green";
        QTest::newRow("package row refunded")
            << rec(R"j({"status":"cancelled","payment_status":"refunded","from_package":true})j")
            << later << false << false << "" << "Paid with package" << "brand";
        QTest::newRow("package row without payment")
            << rec(R"j({"status":"confirmed","from_package":1})j")
            << later << false << false << "check_in" << "Paid with package" << "brand";
        QTest::newRow("from_package null is false")
            << rec(R"j({"status":"confirmed","from_package":null})j")
            << later << false << false << "check_in" << "Not started" << "dim";
        QTest::newRow("refunded")
            << rec(R"j({"status":"cancelled","payment_status":"refunded"})j")
            << later << false << false << "" << "Refunded" << "muted";
        QTest::newRow("partially refunded")
            << rec(R"j({"status":"completed","payment_status":"partially_refunded"})j")
            << later << false << false << "" << "Refunded" << "muted";
        // PAID matches none of the known payment states, so the row is judged by its deadline and
        // becomes an overdue hold. Folding the case would hide the release action and show Paid
        // online.
        QTest::newRow("PAID in capitals is not paid")
            << rec(R"j({"status":"pending_payment","payment_status":"PAID",
                       "payment_deadline":"2025-03-01T00:00:00Z"})j")
            << later << true << true << "release" << "Payment overdue" << "danger";
        // The cell looks at payment and deadline without asking for a hold, whereas isOverdueHold
        // also requires pending_payment. Hence a danger cell next to an ordinary check_in.
        QTest::newRow("overdue cell on any status, release only on holds")
            << rec(R"j({"status":"confirmed","payment_status":"unpaid",
                       "payment_deadline":"2025-03-01T00:00:00Z"})j")
            << later << false << false << "check_in" << "Payment overdue" << "danger";
        QTest::newRow("completed, no proof")
            << rec(R"j({"status":"completed","payment_status":"paid"})j")
            << later << false << false << "" << "Paid online" << "green";
        QTest::newRow("no show")
            << rec(R"j({"status":"no_show"})j") << later << false << false << "" << "Not started" << "dim";
        QTest::newRow("status compared exactly")
            << rec(R"j({"status":"Confirmed"})j") << later << false << false << "" << "Not started" << "dim";
        QTest::newRow("empty record")
            << QVariantMap() << later << false << false << "" << "Not started" << "dim";
    }
    void rowRules()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QDateTime, now);
        QFETCH(bool, overdue);
        QFETCH(bool, needsVenue);
        QFETCH(QString, action);
        QFETCH(QString, cell);
        QFETCH(QString, tone);
        // The four rules get the same record and instant, so a row also shows that they agree with
        // one another, for example that release comes with an overdue hold.
        QCOMPARE(reservation_rules::isOverdueHold(row, now), overdue);
        QCOMPARE(reservation_rules::needsVenue(row, now), needsVenue);
        QCOMPARE(reservation_rules::actionFor(row, now), action);
        QCOMPARE(reservation_rules::paymentCell(row, now), (QVariantMap{{"label", cell}, {"tone", tone}}));
    }

    // The rules judge against the instant given, in whatever zone it is held.
    void nowInAnyZoneIsTheSameInstant()
    {
        const QVariantMap row = rec(R"j({"status":"pending_payment","payment_status":"unpaid",
                                        "payment_deadline":"2025-03-05T06:30:00Z"})j");
        const QDateTime justAfter = at("2025-03-05T06:30:01Z");
        // One second past the deadline is 01:30 in New York and 18:30 the day before at UTC-12, so
        // comparing local dates or clock times would miss that the hold has run out. Local time
        // adds whatever zone the machine runs in.
        for (const QDateTime &now : {justAfter, justAfter.toTimeZone(QTimeZone("America/New_York")),
                                     justAfter.toOffsetFromUtc(-12 * 3600), justAfter.toLocalTime()}) {
            QVERIFY(reservation_rules::isOverdueHold(row, now));
            QCOMPARE(reservation_rules::actionFor(row, now), QStringLiteral("release"));
        }
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestReservationRules)
#include "tst_reservation_rules.moc"
