// The stand-in's demo venue: dates counted from the day it started in
// Asia/Manila, records of one area pointing at those of another, every shape
// of booking the console shows, and what answering a request does to it.
#include <QJsonArray>
#include <QTimeZone>
#include <QtTest>

#include "controllers/ConsoleController.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "standin/Routing.h"
#include "standin/demo/Builders.h"
#include "support/SignedIn.h"

using brivel::ApiReply;
using brivel::ApiResult;
using brivel::testing::resultOf;
using brivel::testing::SignedIn;
using namespace brivel::standin;

namespace {

// A missing key, a null and a value that is not a string all come back as the empty string, so the
// checks below treat "absent" and "empty" alike. Where the difference matters they look at the
// QJsonValue itself.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Empty or malformed text gives an invalid QDate, which sorts before every valid one. A check that
// a date is at or after some day therefore fails for it, but a check that it is earlier would
// pass.
QDate dateOf(const QJsonObject &o, const char *key)
{
    return QDate::fromString(text(o, key), Qt::ISODate);
}

// The fallback is -1 rather than 0, so a failed reply or one without a total cannot pass for an
// empty list.
int totalOf(const ApiResult &r)
{
    return r.data.toObject().value("total").toInt(-1);
}

// Every instant of something that has already happened, with where it is.
QList<QPair<QString, QString>> pastInstants(const DemoData &d)
{
    // Each entry pairs a label such as "pkg_3001.purchased_at" with the raw text of the instant.
    // The text is kept unparsed because the caller also checks how its offset is written.
    QList<QPair<QString, QString>> out;
    // Fields without a value are skipped: a booking that was never cancelled has no instant to
    // check. This also lets the loops below reach into nested objects freely, since an absent
    // object reads as an empty one and adds nothing.
    const auto add = [&](const QString &where, const QJsonObject &o, const char *key) {
        if (!text(o, key).isEmpty())
            out.append({where + '.' + key, text(o, key)});
    };
    // The payment deadline is left out on purpose, as it may lie ahead of the start. The test that
    // uses this list checks two deadlines separately.
    for (const QJsonObject &b : d.reservations) {
        const QString id = text(b, "id");
        for (const char *key : {"created_at", "cancelled_at", "checked_in_at", "completed_at"})
            add(id, b, key);
        add(id, b.value("payment_review").toObject(), "reviewed_at");
    }
    for (const QJsonObject &r : d.requests) {
        add(text(r, "id"), r, "created_at");
        add(text(r, "id"), r.value("responder").toObject(), "at");
    }
    for (const QJsonObject &s : d.submissions) {
        add(text(s, "id"), s, "created_at");
        add(text(s, "id"), s.value("review").toObject(), "reviewed_at");
    }
    for (const QJsonObject &r : d.refunds)
        add(text(r, "id"), r.value("settler").toObject(), "at");
    for (const QJsonObject &p : d.payouts) {
        for (const char *key : {"paid_at", "failed_at", "processing_since"})
            add(text(p, "id"), p, key);
    }
    for (const QJsonObject &p : d.packages) {
        add(text(p, "id"), p, "purchased_at");
        // Events are filed under the id of their package, so a failure names the purchase and the
        // instant but not which event it was.
        for (const QJsonValue &e : p.value("events").toArray())
            add(text(p, "id"), e.toObject(), "created_at");
    }
    return out;
}

} // namespace

// Every test seeds its own venue, so none depends on what another changed or on the order they run
// in. Tests of the seeded content read DemoData directly; tests of answering a request go through
// the API with SignedIn and then compare the replies with the platform's own data. A slot ending
// in _data fills the table of rows for the slot of the same name, which Qt Test runs once per row.
class TestStandinDemo : public QObject
{
    Q_OBJECT

private slots:
    // Starts are given in UTC and the expected day is the one in Manila, eight hours ahead. The
    // rows sit around the points where the two calendars differ or a month or year turns.
    void datesCountFromTheStart_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDate>("today");
        // 01:00 UTC is 09:00 in Manila, so both calendars show the 5th.
        QTest::newRow("morning in Manila") << QDateTime(QDate(2025, 3, 5), QTime(1, 0), Qt::UTC) << QDate(2025, 3, 5);
        // 17:30 UTC on the 4th is 01:30 on the 5th in Manila; taking the date from UTC would be a
        // day short.
        QTest::newRow("already tomorrow in Manila")
            << QDateTime(QDate(2025, 3, 4), QTime(17, 30), Qt::UTC) << QDate(2025, 3, 5);
        // 20:00 UTC on 31 December is 04:00 on 1 January in Manila, so the year changes along with
        // the day.
        QTest::newRow("new year's day") << QDateTime(QDate(2024, 12, 31), QTime(20, 0), Qt::UTC) << QDate(2025, 1, 1);
        // 23:00 UTC on 28 February is 07:00 the next morning in Manila, which in 2028 is the 29th
        // and not 1 March.
        QTest::newRow("leap day") << QDateTime(QDate(2028, 2, 28), QTime(23, 0), Qt::UTC) << QDate(2028, 2, 29);
        // 15:50 UTC is 23:50 in Manila, ten minutes before the day turns, so nearly all of today
        // already counts as past.
        QTest::newRow("late at night") << QDateTime(QDate(2025, 3, 5), QTime(15, 50), Qt::UTC) << QDate(2025, 3, 5);
        // The fixed rows state their day by hand; here the time zone database works it out, so the
        // venue is also tried with the date the test really runs on.
        QTest::newRow("now") << QDateTime::currentDateTimeUtc()
                             << QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Manila")).date();
    }

    void datesCountFromTheStart()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDate, today);
        const DemoData d = DemoData::seeded(start);
        QCOMPARE(d.today, today);

        // Both ends are included, so passing the same day twice asks about that single day. A
        // booking whose slot_date does not parse never matches.
        const auto startsOn = [&](const QDate &from, const QDate &to) {
            for (const QJsonObject &b : d.reservations) {
                const QDate day = dateOf(b, "slot_date");
                if (day >= from && day <= to)
                    return true;
            }
            return false;
        };
        QVERIFY2(startsOn(today, today), "a booking today");
        QVERIFY2(startsOn(today.addDays(7), today.addDays(7)), "a booking next week");
        // Any day from 25 to 35 days back will do. For a today of 5 March 2025 that is 29 January
        // to 8 February.
        QVERIFY2(startsOn(today.addDays(-35), today.addDays(-25)), "a booking last month");
        bool staying = false;
        for (const QJsonObject &b : d.reservations) {
            // Both comparisons are strict: the guest arrived on an earlier day and leaves on a
            // later one. Somebody arriving or checking out today does not count as staying over.
            staying = staying || (text(b, "status") == "checked_in" && b.value("nights").toInt() > 0
                                  && dateOf(b, "slot_date") < today && dateOf(b, "end_date") > today);
        }
        QVERIFY2(staying, "a guest staying over today");

        // What has happened happened before the start.
        for (const auto &[where, instant] : pastInstants(d)) {
            // The comparison is between moments, not wall clocks, so text in +08:00 can be held
            // against a start in UTC: 09:00+08:00 equals 01:00 UTC and still passes as not after
            // the start.
            const QDateTime t = QDateTime::fromString(instant, Qt::ISODate);
            QVERIFY2(t.isValid(), qPrintable(where + ": " + instant));
            QVERIFY2(t <= start, qPrintable(where + " is after the start: " + instant));
            // The offset must be written out. ISO text without one is parsed as local time of the
            // machine running the test, which would shift the instant anywhere but in Manila's
            // zone.
            QVERIFY2(instant.endsWith("+08:00"), qPrintable(where + ": " + instant));
        }
        // One hold is past its deadline, another still within it.
        const QJsonObject overdue = demo::reservation(d, "4831");
        const QJsonObject due = demo::reservation(d, "4833");
        QVERIFY(QDateTime::fromString(text(overdue, "payment_deadline"), Qt::ISODate) < start);
        QVERIFY(QDateTime::fromString(text(due, "payment_deadline"), Qt::ISODate) > start);

        // The same start gives the same venue.
        const DemoData again = DemoData::seeded(start);
        // Seeding twice from one start must give equal lists, in the same order and with the same
        // ids. A random value or a reading of the clock that found its way into these records
        // would show up here.
        QCOMPARE(again.reservations, d.reservations);
        QCOMPARE(again.requests, d.requests);
        QCOMPARE(again.refunds, d.refunds);
        QCOMPARE(again.payouts, d.payouts);

        // Payouts settle periods that have ended, the latest period first.
        QDate lastEnd = today;
        // The end of the previous payout is carried along as the upper limit for the next,
        // beginning with today. Two payouts may end on the same day, but a later end after an
        // earlier one fails.
        for (const QJsonObject &p : d.payouts) {
            const QDate from = dateOf(p, "period_start");
            const QDate to = dateOf(p, "period_end");
            // A period may begin and end on the same day; one of the demo's shapes is a payout of
            // exactly that kind.
            QVERIFY2(from.isValid() && to.isValid() && from <= to, qPrintable(text(p, "id")));
            QVERIFY2(to < today, qPrintable(text(p, "id") + " has not ended"));
            QVERIFY2(to <= lastEnd, qPrintable(text(p, "id") + " is out of order"));
            lastEnd = to;
        }
    }

    void recordsPointAtEachOther()
    {
        const DemoData d = DemoData::seeded();
        QSet<QString> ids;
        // One set serves all seven lists, so an id must be unique across the whole venue and not
        // just among records of its own kind.
        for (const QList<QJsonObject> *list : {&d.entities, &d.reservations, &d.packages, &d.submissions,
                                               &d.requests, &d.refunds, &d.payouts}) {
            for (const QJsonObject &o : *list) {
                QVERIFY2(!ids.contains(text(o, "id")), qPrintable("twice: " + text(o, "id")));
                ids.insert(text(o, "id"));
            }
        }

        for (const QJsonObject &b : d.reservations) {
            const QJsonObject *listing = findById(d.entities, text(b, "entity_id"));
            QVERIFY2(listing, qPrintable(text(b, "id")));
            // The booking carries its own copy of the listing's name. Renaming a listing in the
            // demo without its bookings would leave the two apart, and this catches it.
            QCOMPARE(text(b, "entity_name"), text(*listing, "name"));
            if (b.value("from_package").toBool()) {
                const QJsonObject *purchase = findById(d.packages, text(b, "package_purchase_id"));
                QVERIFY2(purchase, qPrintable(text(b, "id")));
                QCOMPARE(text(b, "package_name"), text(*purchase, "package_name"));
                // Sessions are numbered from 1. A missing index reads as 0 and fails as well.
                QVERIFY(b.value("session_index").toInt() >= 1);
            }
        }

        // A request, a refund or a proof names its booking as the console
        // shows it: reference, listing and customer.
        const auto sameBooking = [&](const QJsonObject &o, const char *nameKey) {
            // The result is empty when everything agrees, and otherwise describes the first thing
            // that does not. Callers test for emptiness and put the same text in the failure
            // message.
            const QJsonObject *b = findById(d.reservations, text(o, "reservation_id"));
            if (!b)
                return QStringLiteral("no booking %1").arg(text(o, "reservation_id"));
            // A walk-in has no contact name, so the guest name stands for the customer. Records
            // that point at such a booking have to show that name too.
            const QString who = text(*b, "contact_name").isEmpty() ? text(*b, "guest_name") : text(*b, "contact_name");
            // The reference is the first eight characters of the booking's id in capitals, which
            // for booking 4901 gives VLM-4901. It is compared only on records that have the field.
            if (o.contains("reservation_ref") && text(o, "reservation_ref") != text(*b, "id").left(8).toUpper())
                return QStringLiteral("reference %1").arg(text(o, "reservation_ref"));
            if (text(o, "entity_name") != text(*b, "entity_name"))
                return QStringLiteral("listing %1").arg(text(o, "entity_name"));
            if (text(o, nameKey) != who)
                return QStringLiteral("customer %1").arg(text(o, nameKey));
            return QString();
        };
        for (const QJsonObject &r : d.requests)
            QVERIFY2(sameBooking(r, "contact_name").isEmpty(), qPrintable(text(r, "id") + ": " + sameBooking(r, "contact_name")));
        for (const QJsonObject &r : d.refunds)
            QVERIFY2(sameBooking(r, "contact_name").isEmpty(), qPrintable(text(r, "id") + ": " + sameBooking(r, "contact_name")));
        for (const QJsonObject &s : d.submissions) {
            const QJsonObject package = s.value("package").toObject();
            // A proof for a package points at a purchase and not at a single booking, so it is
            // followed to the package list and skips the booking comparison.
            if (!package.isEmpty()) {
                QVERIFY(findById(d.packages, text(package, "purchase_id")));
                continue;
            }
            QVERIFY2(sameBooking(s, "customer_name").isEmpty(), qPrintable(text(s, "id") + ": " + sameBooking(s, "customer_name")));
        }
        // A booking awaiting verification has its proof waiting.
        for (const QJsonObject &b : d.reservations) {
            if (text(b, "payment_status") != "awaiting_verification")
                continue;
            // The proof has to be for this booking and still be in status "submitted". One that
            // was already approved or rejected leaves nothing to verify and does not count.
            bool waiting = false;
            for (const QJsonObject &s : d.submissions)
                waiting = waiting || (text(s, "reservation_id") == text(b, "id") && text(s, "status") == "submitted");
            QVERIFY2(waiting, qPrintable(text(b, "id")));
        }

        // Every file a record names is in the store.
        Platform platform;
        // The store belongs to a freshly made Platform while the names come from the venue seeded
        // above, so both have to name their files alike. The reference is valid for as long as the
        // platform lives.
        const FileStore &files = platform.files();
        for (const QJsonObject &e : d.entities) {
            for (const QJsonValue &name : e.value("images").toArray())
                QVERIFY2(files.contains(name.toString()), qPrintable(name.toString()));
        }
        // (a purged proof's file is gone)
        for (const QJsonObject &s : d.submissions)
            QVERIFY2(files.contains(paymentProofFile(s)) != s.value("proof_purged").toBool(),
                     qPrintable(paymentProofFile(s)));
        // The check runs one way: a refund that claims a proof must have the file, while one that
        // claims none is not looked up.
        for (const QJsonObject &r : d.refunds) {
            if (r.value("has_proof").toBool())
                QVERIFY2(files.contains(refundProofFile(r)), qPrintable(refundProofFile(r)));
        }
    }

    // Each shape of record the console's pages have a rule or a text for
    // is in the demo at least once.
    void everyShapeTheConsoleShows_data()
    {
        QTest::addColumn<QString>("shape");
        // These names are the keys of the table in the test itself, so a new shape needs an entry
        // in both places. A row without a condition fails, but a condition without a row is never
        // run. One row per shape lets the others still run when one is absent.
        for (const char *shape : {"stay", "slot", "package session", "overdue hold", "hold still due",
                                  "hold with no payment started", "proof to verify", "confirmed", "checked in",
                                  "completed", "cancelled", "no show", "walk-in without an account",
                                  "paid online, no review", "verified by the venue", "long customer name",
                                  "another currency", "notes on two lines", "a unit", "listing without photo",
                                  "listing with several photos", "package awaiting payment", "package proof",
                                  "proof sent short", "approved proof", "rejected proof", "purged proof",
                                  "PDF proof waiting", "proof waiting from a guest without email",
                                  "package proof waiting from a guest without email", "refund owed by the platform",
                                  "refund sent with its settler", "refund declined", "no refund due",
                                  "request withdrawn", "open cancellation", "open move", "open enquiry",
                                  "payouts on three pages", "payout pending", "payout processing", "payout paid",
                                  "payout failed", "payout in a status of its own", "payout amounts as text",
                                  "payout amount that is no number", "payout fee written negative",
                                  "payout of one day", "long payout reference"})
            QTest::newRow(shape) << QString(shape);
    }

    void everyShapeTheConsoleShows()
    {
        QFETCH(QString, shape);
        const DemoData d = DemoData::seeded();
        // Deadlines are judged against the moment the venue was seeded and not the clock, so time
        // passing during the run cannot turn a hold from due to overdue.
        const QDateTime now = d.startedAt;
        // An empty list gives false, so a shape fails if its whole area has no records.
        const auto any = [](const QList<QJsonObject> &rows, auto test) {
            return std::any_of(rows.cbegin(), rows.cend(), test);
        };
        const auto booking = [&](auto test) { return any(d.reservations, test); };
        const auto status = [](const QJsonObject &o) { return text(o, "status"); };
        const auto pay = [](const QJsonObject &o) { return text(o, "payment_status"); };
        const auto deadline = [](const QJsonObject &o) {
            return QDateTime::fromString(text(o, "payment_deadline"), Qt::ISODate);
        };
        // Each condition sits in a function, and just the one for the current row is called. They
        // capture the venue and the helpers above by reference, so they must not outlive this
        // test.
        const QHash<QString, std::function<bool()>> shapes{
            {"stay", [&] { return booking([](auto &b) { return b.value("nights").toInt() >= 1; }); }},
            {"slot", [&] { return booking([](auto &b) { return b.value("nights").toInt() == 0; }); }},
            {"package session", [&] { return booking([](auto &b) { return b.value("from_package").toBool(); }); }},
            {"overdue hold", [&] { return booking([&](auto &b) {
                 // Holds that are paid or waiting for verification are not overdue even when the
                 // deadline has passed. The validity check keeps a hold with no deadline from
                 // being taken for one long past.
                 return status(b) == "pending_payment" && pay(b) != "paid" && pay(b) != "awaiting_verification"
                        && deadline(b).isValid() && deadline(b) < now; }); }},
            {"hold still due", [&] { return booking([&](auto &b) {
                 // No validity check is needed in this direction, since a missing deadline does
                 // not compare as later than now.
                 return status(b) == "pending_payment" && pay(b) == "pending" && deadline(b) > now; }); }},
            {"hold with no payment started", [&] { return booking([&](auto &b) { return pay(b).isEmpty() && !b.value("from_package").toBool(); }); }},
            {"proof to verify", [&] { return booking([&](auto &b) { return pay(b) == "awaiting_verification"; }); }},
            {"confirmed", [&] { return booking([&](auto &b) { return status(b) == "confirmed"; }); }},
            {"checked in", [&] { return booking([&](auto &b) { return status(b) == "checked_in"; }); }},
            {"completed", [&] { return booking([&](auto &b) { return status(b) == "completed"; }); }},
            {"cancelled", [&] { return booking([&](auto &b) { return status(b) == "cancelled" && !text(b, "cancelled_at").isEmpty(); }); }},
            {"no show", [&] { return booking([&](auto &b) { return status(b) == "no_show"; }); }},
            {"walk-in without an account", [&] { return booking([](auto &b) {
                 // The customer_id must be there as an explicit null: a key that is absent
                 // altogether reads as undefined, for which isNull() is false.
                 return b.value("customer_id").isNull() && text(b, "contact_name").isEmpty() && !text(b, "guest_name").isEmpty(); }); }},
            {"paid online, no review", [&] { return booking([&](auto &b) {
                 // An empty object has to be really present. toObject() alone would also give an
                 // empty one for a null or a missing field, hence the isObject() test before it.
                 return pay(b) == "paid" && text(b, "payment_provider") == "online"
                        && b.value("payment_review").isObject() && b.value("payment_review").toObject().isEmpty(); }); }},
            {"verified by the venue", [&] { return booking([&](auto &b) {
                 return text(b, "payment_provider") == "manual" && b.value("payment_review").toObject().contains("reviewed_at"); }); }},
            {"long customer name", [&] { return booking([](auto &b) { return text(b, "contact_name").size() >= 50; }); }},
            {"another currency", [&] { return booking([](auto &b) { return text(b, "currency") != "PHP"; }); }},
            {"notes on two lines", [&] { return booking([](auto &b) { return text(b, "notes").contains('\n'); }); }},
            {"a unit", [&] { return booking([](auto &b) { return !text(b, "unit_name").isEmpty(); }); }},
            {"listing without photo", [&] { return any(d.entities, [](auto &e) { return e.value("images").toArray().isEmpty(); }); }},
            {"listing with several photos", [&] { return any(d.entities, [](auto &e) { return e.value("images").toArray().size() >= 2; }); }},
            {"package awaiting payment", [&] { return any(d.packages, [&](auto &p) { return status(p) == "pending"; }); }},
            {"package proof", [&] { return any(d.submissions, [](auto &s) { return !s.value("package").toObject().isEmpty(); }); }},
            {"proof sent short", [&] { return any(d.submissions, [](auto &s) { return s.value("amount_mismatch").toBool(); }); }},
            {"approved proof", [&] { return any(d.submissions, [&](auto &s) { return status(s) == "approved"; }); }},
            {"rejected proof", [&] { return any(d.submissions, [&](auto &s) { return status(s) == "rejected" && !text(s, "review_note").isEmpty(); }); }},
            {"purged proof", [&] { return any(d.submissions, [&](auto &s) { return status(s) == "approved" && s.value("proof_purged").toBool(); }); }},
            {"PDF proof waiting", [&] { return any(d.submissions, [&](auto &s) { return status(s) == "submitted" && text(s, "proof_name").endsWith(".pdf"); }); }},
            {"proof waiting from a guest without email", [&] { return any(d.submissions, [&](auto &s) {
                 // A proof for a booking and a proof for a package are separate shapes, told apart
                 // by whether the package object is empty. The next condition is the same for
                 // packages.
                 return status(s) == "submitted" && s.value("package").toObject().isEmpty() && text(s, "customer_email").isEmpty(); }); }},
            {"package proof waiting from a guest without email", [&] { return any(d.submissions, [&](auto &s) {
                 return status(s) == "submitted" && !s.value("package").toObject().isEmpty() && text(s, "customer_email").isEmpty(); }); }},
            {"refund owed by the platform", [&] { return any(d.refunds, [](auto &r) { return text(r, "owed_by") == "platform"; }); }},
            {"refund sent with its settler", [&] { return any(d.refunds, [&](auto &r) {
                 // All three must hold for one and the same refund: completed, with somebody named
                 // as settler, and with a proof on file.
                 return status(r) == "completed" && !r.value("settler").toObject().isEmpty() && r.value("has_proof").toBool(); }); }},
            {"refund declined", [&] { return any(d.refunds, [&](auto &r) { return status(r) == "declined" && !text(r, "decline_reason").isEmpty(); }); }},
            {"no refund due", [&] { return any(d.refunds, [&](auto &r) { return status(r) == "not_required"; }); }},
            {"request withdrawn", [&] { return any(d.requests, [&](auto &r) { return status(r) == "withdrawn"; }); }},
            {"open cancellation", [&] { return any(d.requests, [&](auto &r) { return status(r) == "open" && text(r, "kind") == "cancellation"; }); }},
            {"open move", [&] { return any(d.requests, [&](auto &r) {
                 // An open move counts only if it carries the label of the proposed time, not just
                 // the kind "reschedule".
                 return status(r) == "open" && text(r, "kind") == "reschedule" && !text(r, "proposed_label").isEmpty(); }); }},
            {"open enquiry", [&] { return any(d.requests, [&](auto &r) { return status(r) == "open" && text(r, "kind") == "enquiry"; }); }},
            {"payouts on three pages", [&] { return d.payouts.size() > 40; }},
            {"payout pending", [&] { return any(d.payouts, [&](auto &p) { return status(p) == "pending"; }); }},
            {"payout processing", [&] { return any(d.payouts, [&](auto &p) { return status(p) == "processing"; }); }},
            {"payout paid", [&] { return any(d.payouts, [&](auto &p) {
                 return status(p) == "paid" && !text(p, "reference_no").isEmpty() && !text(p, "paid_at").isEmpty(); }); }},
            {"payout failed", [&] { return any(d.payouts, [&](auto &p) { return status(p) == "failed" && p.value("reference_no").isNull(); }); }},
            {"payout in a status of its own", [&] { return any(d.payouts, [&](auto &p) { return status(p) == "on_hold"; }); }},
            {"payout amounts as text", [&] { return any(d.payouts, [](auto &p) {
                 return p.value("net_amount").isString() && p.value("net_amount").toString().toDouble() > 0; }); }},
            {"payout amount that is no number", [&] { return any(d.payouts, [](auto &p) {
                 // The comma is what makes the text unreadable as a number, so the console has an
                 // amount it cannot simply convert.
                 return text(p, "gross_amount").contains(','); }); }},
            {"payout fee written negative", [&] { return any(d.payouts, [](auto &p) { return p.value("platform_fee").toDouble() < 0; }); }},
            {"payout of one day", [&] { return any(d.payouts, [](auto &p) { return text(p, "period_start") == text(p, "period_end"); }); }},
            {"long payout reference", [&] { return any(d.payouts, [](auto &p) { return text(p, "reference_no").size() >= 60; }); }},
        };
        // This has to come before the call: looking up an unknown name yields an empty
        // std::function, and calling that throws instead of naming the problem.
        QVERIFY2(shapes.contains(shape), "no test for this shape");
        QVERIFY(shapes.value(shape)());
    }

    void severalCustomersWithSeveralBookings()
    {
        const DemoData d = DemoData::seeded();
        QHash<QString, int> bookings;
        // Customers are told apart by email. Bookings without one all gather under the empty key,
        // which is left out of the count below so that unrelated walk-ins do not look like one
        // regular.
        for (const QJsonObject &b : d.reservations)
            ++bookings[text(b, "contact_email")];
        int regulars = 0;
        for (auto it = bookings.cbegin(); it != bookings.cend(); ++it)
            regulars += !it.key().isEmpty() && it.value() >= 3;
        // The failure message is the number of customers found with three or more bookings.
        QVERIFY2(regulars >= 4, QByteArray::number(regulars));

        // The ledger counts follow the package's bookings.
        const QJsonObject lessons = demo::package(d, "pkg_3001");
        // Three credits used and two left make a package of five; of the three used, one session
        // has already been completed.
        QCOMPARE(lessons.value("credits_used").toInt(), 3);
        QCOMPARE(lessons.value("credits_left").toInt(), 2);
        QCOMPARE(lessons.value("sessions_done").toInt(), 1);
        // The change is made on a copy, so the seeded venue stays as it was.
        DemoData changed = d;
        (*findById(changed.reservations, demo::bookingId("4813")))["status"] = "cancelled";
        // The counts are stored in the package record, so editing a booking by hand does not move
        // them until the package is tallied again. With one of the three sessions cancelled, its
        // credit comes back and the two left become three.
        tallyPackage(changed, "pkg_3001");
        QCOMPARE(demo::package(changed, "pkg_3001").value("credits_left").toInt(), 3);
    }

    void requestLabelsReadLikeTheBooking()
    {
        // A fixed start makes the labels predictable: it is 09:00 on Wednesday 5 March in Manila,
        // so the 15th is ten days ahead, the 17th twelve and the proposed 24th nineteen.
        const DemoData d = DemoData::seeded(QDateTime(QDate(2025, 3, 5), QTime(1, 0), Qt::UTC));
        // Garden Villa from the 15th for two nights; the hall on the 17th.
        QCOMPARE(text(*findById(d.requests, "rq_1012"), "current_label"),
                 QString("Sat, Mar 15 \u2013 Mon, Mar 17, 2025 \u00b7 2 nights"));
        // A booking within one day shows its hours where a stay shows its nights. The dash and the
        // middle dot are written as escapes and must match the label exactly.
        QCOMPARE(text(*findById(d.requests, "rq_1011"), "current_label"), QString("Mon, Mar 17, 2025 \u00b7 14:00\u201318:00"));
        QCOMPARE(text(*findById(d.requests, "rq_1011"), "proposed_label"), QString("Mon, Mar 24, 2025 \u00b7 14:00\u201318:00"));
        QCOMPARE(text(*findById(d.requests, "rq_1004"), "currency"), QString("USD"));
        QCOMPARE(text(*findById(d.requests, "rq_1012"), "reservation_ref"), QString("VLM-4901"));
    }

    // Approving a cancellation cancels the booking and opens the refund the
    // venue's answer says it owes: the Refunds badge rises.
    void approvingACancellationOpensItsRefund()
    {
        SignedIn s;
        const QString booking = demo::bookingId("4901");
        // One row per page is enough because the total counts all matches: with three refunds
        // pending the reply says 3 whatever the page size.
        const QUrlQuery pending{{"status", "pending"}, {"page_size", "1"}};
        QCOMPARE(totalOf(resultOf(s.api->get("/tenant/refunds", pending))), 3);
        brivel::ConsoleController console(s.api.get());
        console.setActive(true);
        // The console gets its counts through requests that finish later, so the comparison is
        // retried while the event loop runs until it holds or times out.
        QTRY_COMPARE(console.owedRefunds(), 3);

        const ApiResult r = resultOf(s.api->post("/tenant/reservation-requests/rq_1012/respond",
                                                 {{"outcome", "approved"}, {"message", "Done, sorry to miss you."}}));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.data.toObject().value("message").toString(),
                 QString("Booking cancelled. A refund you owe is now open under Refunds."));
        QCOMPARE(r.data.toObject().value("request").toObject().value("status").toString(), QString("approved"));

        QCOMPARE(totalOf(resultOf(s.api->get("/tenant/refunds", pending))), 4);
        // The API already reports the fourth refund at this point. The console is asked to fetch
        // again before its badge is compared.
        console.refresh();
        QTRY_COMPARE(console.owedRefunds(), 4);
        // The answered request has left the open ones, so this badge is checked after the same
        // refresh.
        QTRY_COMPARE(console.openRequests(), 4);
        const QJsonObject cancelled = *findById(s.platform->data().reservations, booking);
        QCOMPARE(text(cancelled, "status"), QString("cancelled"));
        QVERIFY(!text(cancelled, "cancelled_at").isEmpty());
        // A newly opened refund goes to the front of the list, and the checks here and in the next
        // test rely on that.
        const QJsonObject refund = s.platform->data().refunds.first();
        QCOMPARE(text(refund, "id"), QString("rf_1009"));
        QCOMPARE(text(refund, "status"), QString("pending"));
        QCOMPARE(text(refund, "reservation_ref"), QString("VLM-4901"));
        QCOMPARE(text(refund, "contact_name"), QString("Marisol Dizon"));
        QCOMPARE(text(refund, "entity_name"), QString("Garden Villa"));
        QCOMPARE(text(refund, "owed_by"), QString("venue"));
        // The venue owes this refund and it is still pending, so there is something for the venue
        // to do. A refund owed by the platform is the opposite case, tested further down.
        QVERIFY(refund.value("actionable").toBool());
        // Ten days ahead: all of it back.
        QCOMPARE(refund.value("policy_amount").toDouble(), 12800.0);
        // The amount due under the policy equals the amount paid, 12800 of 12800. A partial refund
        // would show a smaller policy amount beside the same payment.
        QCOMPARE(refund.value("amount_paid").toDouble(), 12800.0);
        QCOMPARE(totalOf(resultOf(s.api->get("/tenant/reservation-requests", {{"status", "open"}}))), 4);
    }

    void otherAnswersAndTheirEffects_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");     // the sentence for the venue; empty: none
        // This counts refund records and not money: a cancellation with nothing to return still
        // opens one, marked as not required.
        QTest::addColumn<int>("refundsOpened");
        QTest::addColumn<QString>("bookingStatus");
        QTest::newRow("cancellation declined") << "rq_1012" << "declined" << "" << 0 << "confirmed";
        // The requests rq_hold and rq_online are not part of the seeded venue; the test adds them
        // before it answers.
        QTest::newRow("cancellation of an unpaid hold") << "rq_hold" << "approved"
                                                        << "Booking cancelled. Under your policy no refund is due."
                                                        << 1 << "cancelled";
        QTest::newRow("cancellation paid online") << "rq_online" << "approved"
                                                  << "Booking cancelled. Velmora returns the customer's online payment."
                                                  << 1 << "cancelled";
        // A move keeps the booking confirmed and opens no refund, since a price difference is left
        // for venue and customer to settle directly.
        QTest::newRow("move approved") << "rq_1011" << "approved"
                                       << "Booking moved. Collect or return any price difference directly." << 0
                                       << "confirmed";
        QTest::newRow("enquiry answered") << "rq_1010" << "answered" << "" << 0 << "confirmed";
    }

    void otherAnswersAndTheirEffects()
    {
        QFETCH(QString, request);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(int, refundsOpened);
        QFETCH(QString, bookingStatus);
        SignedIn s;
        // This is a reference to the data the platform answers from, not a copy. Requests added
        // here can therefore be answered through the API, and the effects can be read back from
        // the same object.
        DemoData &d = s.platform->data();
        // Built from the venue's own start, so day offsets here mean the same days as in the
        // seeded records.
        const demo::Calendar cal(d.startedAt);
        // Two more open cancellations: of a hold nobody paid, of a stay paid online.
        d.requests << demo::CustomerRequest("rq_hold", "cancellation").on(demo::reservation(d, "4833")).createdAt(cal.ago(5))
                   << demo::CustomerRequest("rq_online", "cancellation").on(demo::reservation(d, "4904")).createdAt(cal.ago(5));
        // The booking's id is taken as a string before the answer is posted, because findById
        // points into a list that the answer may change.
        const QString bookingId = text(*findById(d.requests, request), "reservation_id");
        // Counting before the post lets each row state only the increase, independent of how many
        // refunds the demo holds.
        const qsizetype refunds = d.refunds.size();

        const ApiResult r = resultOf(s.api->post("/tenant/reservation-requests/" + request + "/respond",
                                                 {{"outcome", outcome}, {"message", "Noted, thank you."}}));
        QVERIFY2(r.ok, qPrintable(r.error));
        // A reply without a message reads as the empty string, which is what the rows with no
        // sentence expect.
        QCOMPARE(r.data.toObject().value("message").toString(), message);
        QCOMPARE(d.refunds.size(), refunds + refundsOpened);
        QCOMPARE(text(*findById(d.reservations, bookingId), "status"), bookingStatus);
        if (request == "rq_1011") {
            // The hall moves a week later, same hours.
            const QJsonObject moved = *findById(d.reservations, bookingId);
            // The hall was booked twelve days after the start and the proposed date is a week
            // later, hence day 19.
            QCOMPARE(text(moved, "slot_date"), cal.date(19));
            QCOMPARE(text(moved, "start_time"), QString("14:00:00"));
        }
        if (request == "rq_hold")
            QCOMPARE(text(d.refunds.first(), "status"), QString("not_required"));
        // When the customer paid online the platform returns the money, so the refund is recorded
        // but the venue has no action to take on it.
        if (request == "rq_online") {
            QCOMPARE(text(d.refunds.first(), "owed_by"), QString("platform"));
            QVERIFY(!d.refunds.first().value("actionable").toBool());
        }
        // The same request again is refused, and changes nothing more.
        const ApiResult again = resultOf(s.api->post("/tenant/reservation-requests/" + request + "/respond",
                                                     {{"outcome", outcome}, {"message", "Noted, thank you."}}));
        QCOMPARE(again.status, 409);
        // The refund opened by the first answer is already included here, so a second one for the
        // same request would make the count one too high.
        QCOMPARE(d.refunds.size(), refunds + refundsOpened);
    }
};

// The tests need an event loop for their replies and retried comparisons but no windows, so they
// run without a GUI application. The moc include below is required because the class with Q_OBJECT
// is declared in a source file.
QTEST_GUILESS_MAIN(TestStandinDemo)
#include "tst_standin_demo.moc"
