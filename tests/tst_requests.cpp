#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "api/ApiPath.h"
#include "controllers/RequestsController.h"
#include "tests/support/SignedIn.h"
#include "tests/support/UnusableIds.h"

using namespace brivel;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;

class TestRequests : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;

private slots:
    // Qt Test runs this before every test function and again before every data row, so each case
    // starts with a new platform and request log. Tests that count requests from zero depend on
    // that.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    // Each controller is a local of its test and has gone by the time this runs, so none outlives
    // the api pointer it was given.
    void cleanup() { s.reset(); }

    void decoration_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("kindLabel");
        QTest::addColumn<QString>("kindIcon");
        QTest::addColumn<QString>("statusLabel");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("guests");
        QTest::addColumn<QString>("verb");   // empty: no _responder key

        // The map has no ip entry, which is why the test expects "not recorded". The role's
        // underscore becomes a space in the label: "Andrea Reyes (tenant admin)".
        const QVariantMap who{{"name", "Andrea Reyes"}, {"role", "tenant_admin"}, {"at", "2025-03-05T06:30:07Z"}};
        // With no currency the amount gets the peso sign, so 1500 becomes ₱1,500.00. One guest
        // takes the singular; zero and two take the plural.
        QTest::newRow("open cancellation, one guest")
            << QVariantMap{{"kind", "cancellation"}, {"status", "open"}, {"total_amount", 1500}, {"num_guests", 1}}
            << "Cancellation request" << "circle-x" << "Waiting on you" << "amber" << QString::fromUtf8("₱1,500.00") << "1 guest" << "";
        // A currency other than PHP is written as its code and a space before the figure, not as a
        // symbol.
        QTest::newRow("approved reschedule in USD")
            << QVariantMap{{"kind", "reschedule"}, {"status", "approved"}, {"total_amount", 1500}, {"currency", "USD"}, {"num_guests", 2}, {"responder", who}}
            << "Schedule change request" << "calendar-clock" << "Approved" << "green" << "USD 1,500.00" << "2 guests" << "Approved by";
        // This record has neither total_amount nor num_guests. Both absent values read as zero,
        // giving ₱0.00 and "0 guests", unlike an amount that is present but unreadable, which
        // shows a dash.
        QTest::newRow("answered enquiry, PHP")
            << QVariantMap{{"kind", "enquiry"}, {"status", "answered"}, {"currency", "PHP"}, {"responder", who}}
            << "Enquiry" << "message-square" << "Answered" << "green" << QString::fromUtf8("₱0.00") << "0 guests" << "Answered by";
        QTest::newRow("declined")
            << QVariantMap{{"kind", "enquiry"}, {"status", "declined"}, {"responder", who}}
            << "Enquiry" << "message-square" << "Declined" << "red" << QString::fromUtf8("₱0.00") << "0 guests" << "Declined by";
        // A responder is shown whatever the status. The verb follows the status only for approved,
        // declined and withdrawn; the rest, open included, fall back to "Answered by".
        QTest::newRow("open with a responder")
            << QVariantMap{{"kind", "enquiry"}, {"status", "open"}, {"responder", who}}
            << "Enquiry" << "message-square" << "Waiting on you" << "amber" << QString::fromUtf8("₱0.00") << "0 guests" << "Answered by";
        QTest::newRow("withdrawn")
            << QVariantMap{{"kind", "cancellation"}, {"status", "withdrawn"}, {"responder", who}}
            << "Cancellation request" << "circle-x" << "Withdrawn by customer" << "gray" << QString::fromUtf8("₱0.00") << "0 guests" << "Withdrawn by";
        // Values outside the known tables are shown as text instead of being dropped, with the
        // enquiry icon and the gray tone as defaults.
        QTest::newRow("unknown kind and status")
            << QVariantMap{{"kind", "complaint"}, {"status", "escalated"}, {"responder", who}}
            << "complaint" << "message-square" << "escalated" << "gray" << QString::fromUtf8("₱0.00") << "0 guests" << "Answered by";
        // Words outside the tables read as a booking's unknown status does.
        QTest::newRow("unknown kind and status in words")
            << QVariantMap{{"kind", "refund_query"}, {"status", "on_hold"}, {"responder", who}}
            << "refund query" << "message-square" << "on hold" << "gray" << QString::fromUtf8("₱0.00") << "0 guests"
            << "Answered by";
        // The total is a figure, numeric text, or no figure at all.
        QTest::newRow("total as numeric text")
            << QVariantMap{{"kind", "enquiry"}, {"status", "open"}, {"total_amount", "1500.5"}}
            << "Enquiry" << "message-square" << "Waiting on you" << "amber" << QString::fromUtf8("₱1,500.50") << "0 guests" << "";
        // The text must parse as a whole: "1,500" gives a dash, neither 1 nor 1500, while "1500.5"
        // in the row above is accepted.
        QTest::newRow("total with a separator is no figure")
            << QVariantMap{{"kind", "enquiry"}, {"status", "open"}, {"total_amount", "1,500"}}
            << "Enquiry" << "message-square" << "Waiting on you" << "amber" << QString::fromUtf8("—") << "0 guests" << "";
        QTest::newRow("total true is no figure")
            << QVariantMap{{"kind", "enquiry"}, {"status", "open"}, {"total_amount", true}}
            << "Enquiry" << "message-square" << "Waiting on you" << "amber" << QString::fromUtf8("—") << "0 guests" << "";
        // The key is present but holds no value, so testing for the key alone would wrongly
        // produce a _responder entry.
        QTest::newRow("null responder")
            << QVariantMap{{"kind", "enquiry"}, {"status", "open"}, {"responder", QVariant()}}
            << "Enquiry" << "message-square" << "Waiting on you" << "amber" << QString::fromUtf8("₱0.00") << "0 guests" << "";
    }
    void decoration()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, kindLabel);
        QFETCH(QString, kindIcon);
        QFETCH(QString, statusLabel);
        QFETCH(QString, tone);
        QFETCH(QString, total);
        QFETCH(QString, guests);
        QFETCH(QString, verb);
        const QVariantMap d = RequestsController::decorate(record);
        QCOMPARE(d.value("_kindLabel").toString(), kindLabel);
        QCOMPARE(d.value("_kindIcon").toString(), kindIcon);
        QCOMPARE(d.value("_statusLabel").toString(), statusLabel);
        QCOMPARE(d.value("_statusTone").toString(), tone);
        QCOMPARE(d.value("_total").toString(), total);
        QCOMPARE(d.value("_guests").toString(), guests);
        // Without a responder the key must be absent altogether, not present with an empty map.
        QCOMPARE(d.contains("_responder"), !verb.isEmpty());
        if (!verb.isEmpty()) {
            const QVariantMap who = d.value("_responder").toMap();
            QCOMPARE(who.value("verb").toString(), verb);
            QCOMPARE(who.value("label").toString(), QStringLiteral("Andrea Reyes (tenant admin)"));
            QCOMPARE(who.value("ip").toString(), QStringLiteral("not recorded"));
        }
        QCOMPARE(d.value("kind"), record.value("kind"));   // the record is kept whole
    }

    void tabs()
    {
        RequestsController requests(s->api.get());
        requests.setTab("answered");
        requests.setTab("withdrawn");
        // Nothing signals that a request was not sent, so the test lets the event loop run for a
        // moment, giving a queued request time to show up. Answered and withdrawn are statuses a
        // record can have, yet choosing them as tabs loads nothing.
        QTest::qWait(100);
        QCOMPARE(s->sentTo("/tenant/reservation-requests").size(), 0);
        requests.setTab("all");
        // Not loading is also true before a load begins, so the total is tested too, to be sure
        // that rows have arrived.
        QVERIFY(testing::waitFor([&] { return !requests.loading() && requests.total() > 0; }));
        // The "all" tab leaves the status parameter out entirely instead of sending it empty.
        QVERIFY(!s->sentTo("/tenant/reservation-requests").last().query.hasQueryItem("status"));
        requests.setTab("declined");
        QVERIFY(testing::waitFor([&] { return !requests.loading(); }));
        // Comparing the whole query string fixes the order of the parameters as well as their
        // values, with the first page requested at 20 rows.
        QCOMPARE(s->sentTo("/tenant/reservation-requests").last().query.toString(),
                 QStringLiteral("status=declined&page=1&page_size=20"));
        for (const QVariant &row : requests.items())
            QCOMPARE(row.toMap().value("_statusLabel").toString(), QStringLiteral("Declined"));
    }

    void messageIsCappedInBytes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sent");
        const QString three = QString(700, QChar(0x20B1));   // three UTF-8 bytes each
        // 700 characters make 2100 bytes. 666 of them take 1998, and one more would reach 2001, so
        // the cut falls before the 2000-byte cap on a whole character and never inside one.
        QTest::newRow("over the cap") << three << three.left(666);
        // One byte per character, so this message sits exactly on the cap and must go out uncut.
        const QString exact = QString(2000, QLatin1Char('a'));
        QTest::newRow("exactly 2000 bytes") << exact << exact;
        QTest::newRow("spaces kept") << QStringLiteral("  see you \n") << QStringLiteral("  see you \n");
        QTest::newRow("empty") << QString() << QString();
    }
    void messageIsCappedInBytes()
    {
        QFETCH(QString, message);
        QFETCH(QString, sent);
        // The id contains a space, and both the script and the later lookup use the path in its
        // unencoded form.
        s->platform->script("POST", "/tenant/reservation-requests/rq 1/respond", Script{Response::ok()});
        RequestsController requests(s->api.get());
        QSignalSpy responded(&requests, &RequestsController::responded);
        requests.respond("rq 1", "approved", message);
        // wait() counts only emissions made while it runs, so respond() must finish through the
        // event loop and not before it returns.
        QVERIFY(responded.wait());
        const QJsonObject body = s->sentTo("/tenant/reservation-requests/rq 1/respond").first().json();
        QCOMPARE(body.value("outcome").toString(), QStringLiteral("approved"));
        QCOMPARE(body.value("message").toString(), sent);
        QCOMPARE(responded.first().first().toString(), QStringLiteral("rq 1"));
    }

    void noticeComesFromTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("notice");
        // The notice is taken from data.message first, then from the envelope's message, and is
        // empty when neither exists. Here both are present and the inner one wins.
        QTest::newRow("data message") << QByteArray(R"({"success":true,"data":{"message":"A refund is owed."},"message":"Saved."})") << "A refund is owed.";
        QTest::newRow("envelope message") << QByteArray(R"({"success":true,"data":{},"message":"Saved."})") << "Saved.";
        QTest::newRow("neither") << QByteArray(R"({"success":true})") << "";
    }
    void noticeComesFromTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, notice);
        s->platform->script("POST", "/tenant/reservation-requests/r1/respond",
                            Script{Response::raw(200, reply, "application/json")});
        RequestsController requests(s->api.get());
        requests.respond("r1", "answered", "hi");
        // The spy can be attached after respond() because the reply is handled only once wait()
        // runs the event loop.
        QSignalSpy responded(&requests, &RequestsController::responded);
        QVERIFY(responded.wait());
        QCOMPARE(requests.notice(), notice);
    }

    // An id that cannot name one request sends nothing: "." would post to
    // the collection's "/respond", ".." to "/tenant/respond".
    void unusableIdSendsNothing_data()
    {
        testing::addUnusableIdRows();
    }
    void unusableIdSendsNothing()
    {
        QFETCH(QString, id);
        RequestsController requests(s->api.get());
        QSignalSpy responded(&requests, &RequestsController::responded);
        QSignalSpy busy(&requests, &PagedController::busyChanged);
        requests.respond(id, "answered", "hello");
        QTest::qWait(150);
        // This looks at the whole log, not one path, so a request that went to the wrong address
        // would fail the test too.
        QVERIFY(s->platform->requests().isEmpty());
        QCOMPARE(requests.busyId(), QString());
        QCOMPARE(requests.actionError(), api_path::unusableIdText());
        // A refused id still emits busyChanged once, although busyId() ends up empty:
        // actionError() has changed.
        QCOMPARE(busy.size(), 1);
        QCOMPARE(responded.size(), 0);
    }

    // An id with a slash stays one segment of the path.
    void idIsOneSegment()
    {
        // The route matches a single segment in place of :id. An unescaped slash would split "a/b"
        // into two segments and the route would not match.
        s->platform->route("POST", "/tenant/reservation-requests/:id/respond",
                           [](const Request &r) { return Response::ok(QJsonObject{{"id", r.params.value("id").toString()}}); });
        RequestsController requests(s->api.get());
        QSignalSpy responded(&requests, &RequestsController::responded);
        requests.respond("a/b", "answered", "hi");
        QVERIFY(responded.wait());
        QCOMPARE(responded.first().first().toString(), QStringLiteral("a/b"));
        QCOMPARE(s->platform->requests().size(), 1);
        QCOMPARE(s->platform->requests().first().params.value("id").toString(), QStringLiteral("a/b"));
    }

    // Against the demo venue: an answered enquiry leaves the open tab.
    void answerLeavesTheOpenTab()
    {
        RequestsController requests(s->api.get());
        requests.activate();
        QVERIFY(testing::waitFor([&] { return !requests.loading() && requests.total() > 0; }));
        const int openBefore = requests.total();
        QString enquiry;
        for (const QVariant &row : requests.items()) {
            // There is no break, so the last enquiry on the page is the one used.
            if (row.toMap().value("kind").toString() == "enquiry")
                enquiry = row.toMap().value("id").toString();
        }
        QVERIFY(!enquiry.isEmpty());

        QSignalSpy mutated(&requests, &RequestsController::mutated);
        requests.respond(enquiry, "answered", "   ");   // the platform refuses an empty reply
        // busyId() is empty before a call as well as after it, so the error text is what shows
        // that the refusal has come back.
        QVERIFY(testing::waitFor([&] { return requests.busyId().isEmpty() && !requests.actionError().isEmpty(); }));
        QCOMPARE(mutated.size(), 0);

        requests.respond(enquiry, "answered", "Yes, parking is free.");
        QVERIFY(mutated.wait());
        // mutated alone does not show that the list is up to date, so the test waits for the
        // reload to end with exactly one open request fewer.
        QVERIFY(testing::waitFor([&] { return !requests.loading() && requests.total() == openBefore - 1; }));
        QCOMPARE(requests.notice(), QStringLiteral("Reply sent to the customer."));
        for (const QVariant &row : requests.items())
            QVERIFY(row.toMap().value("id").toString() != enquiry);
        requests.deactivate();
    }
};

QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
