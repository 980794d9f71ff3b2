// The booking dialog's backend: the listing and history of one booking over
// real HTTP against the stand-in, the guards against late replies, and the
// pure decorations (definition rows, history events, the package ledger).
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "controllers/DetailController.h"
#include "standin/demo/Builders.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;

namespace {

QString idOf(const char *number)
{
    return standin::demo::bookingId(QString::fromLatin1(number));
}

// Puts the id in as it stands, with no percent-encoding. The result serves as the key for scripts,
// delays and waits, and is compared with logged paths, which are decoded, so encoding it here
// would break those matches for odd ids.
QString timelinePath(const QString &id)
{
    return QStringLiteral("/tenant/reservations/%1/timeline").arg(id);
}

// Gives one entry for each event, in order. An event without a kind, or an element that is no map,
// adds an empty string instead of being skipped, so positions in the result match positions in the
// events.
QStringList kindsOf(const QVariantList &events)
{
    QStringList kinds;
    for (const QVariant &e : events)
        kinds << e.toMap().value(QStringLiteral("kind")).toString();
    return kinds;
}

QString valueOf(const QVariantList &rows, const QString &label)
{
    for (const QVariant &r : rows) {
        if (r.toMap().value(QStringLiteral("label")).toString() == label)
            return r.toMap().value(QStringLiteral("value")).toString();
    }
    return QStringLiteral("<none>");
}

} // namespace

// QtTest runs init and cleanup around each test function and around each data row, so every case
// starts with a new signed-in session, a new controller and an empty request log. No test may
// count on what an earlier one loaded or scripted.
class TestDetail : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;
    // Works through the raw api pointer owned by s, so it is declared after s: members are
    // destroyed in reverse order, and the controller goes first.
    std::unique_ptr<DetailController> detail;

    // True when neither part is waiting for a reply, which also holds before any load and after a
    // reset. It works as a wait condition only because load raises the loading flags before it
    // returns; waiting on it without a load ends at once.
    bool settled() const { return !detail->entityLoading() && !detail->historyLoading(); }

private slots:
    void init()
    {
        s = std::make_unique<testing::SignedIn>();
        detail = std::make_unique<DetailController>(s->api.get());
    }
    void cleanup()
    {
        // The controller goes before the session, since it still holds the pointer to the
        // session's api.
        detail.reset();
        s.reset();
    }

    // A package session: its listing with signed photo links, its history
    // oldest first, and the package it was paid from with its own events.
    void loadsListingHistoryAndLedger()
    {
        // The spies must exist before load is called, because load emits its first signals before
        // it returns and the counts below include them.
        QSignalSpy entity(detail.get(), &DetailController::entityChanged);
        QSignalSpy history(detail.get(), &DetailController::historyChanged);
        detail->load(idOf("4812"), QStringLiteral("ent_surf_school"));
        // No event loop has run yet, so these four checks see what load does by itself: it raises
        // both flags and emits one signal for each part.
        QVERIFY(detail->entityLoading());
        QVERIFY(detail->historyLoading());
        QCOMPARE(entity.count(), 1);
        QCOMPARE(history.count(), 1);
        QVERIFY(testing::waitFor([&] { return settled(); }));

        QCOMPARE(detail->entity().value("name").toString(), QStringLiteral("Surf Lessons with Coach Migs"));
        const QStringList images = detail->entity().value("images").toStringList();
        QCOMPARE(images.size(), 1);
        // The section call keeps what comes before the first "/api/" of the base URL, which is the
        // server's origin. The photo link must therefore be absolute, on the same server, and
        // outside the API path.
        QVERIFY2(images[0].startsWith(s->platform->baseUrl().section("/api/", 0, 0) + "/files/listings/"), qPrintable(images[0]));
        QVERIFY(images[0].contains("signature="));
        QVERIFY(!detail->entityFailed());

        QCOMPARE(kindsOf(detail->timeline()).first(), QStringLiteral("booked"));
        // The events are the server's maps with display keys added; _marker must be on every one
        // of them, whatever its kind.
        for (const QVariant &e : detail->timeline())
            QVERIFY(e.toMap().contains("_marker"));
        const QVariantMap ledger = detail->ledger();
        QCOMPARE(ledger.value("package_name").toString(), QStringLiteral("5 Surf Lessons"));
        QCOMPARE(ledger.value("session_index").toInt(), 2);
        // The line is built from session index 2 and the package's 5 sessions. It sits under
        // _facts, apart from the fields the server sent.
        QCOMPARE(ledger.value("_facts").toMap().value("sessionLine").toString(), QStringLiteral("This booking was session 2 of 5"));
        QCOMPARE(kindsOf(ledger.value("_events").toList()).first(), QStringLiteral("purchased"));
        QVERIFY(!detail->historyFailed());
        // The first of the two signals came from load itself, so the reply added exactly one.
        // Emitting once per part would give 4 here.
        QCOMPARE(history.count(), 2);   // one signal for timeline, requests and ledger together
    }

    // The booking's requests, decorated as the requests list decorates them;
    // a booking paid any other way has no ledger.
    void requestsAreDecorated()
    {
        detail->load(idOf("4905"), QStringLiteral("ent_garden_villa"));
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QCOMPARE(detail->requests().size(), 1);
        const QVariantMap request = detail->requests().first().toMap();
        QCOMPARE(request.value("_kindLabel").toString(), QStringLiteral("Cancellation request"));
        QCOMPARE(request.value("_responder").toMap().value("verb").toString(), QStringLiteral("Approved by"));
        QVERIFY(detail->ledger().isEmpty());
        const QStringList kinds = kindsOf(detail->timeline());
        // Looks only for the presence of the three kinds, not their order or number, so further
        // events in the demo history do not break it. The joined list is printed on failure to
        // show what did arrive.
        QVERIFY2(kinds.contains("request_opened") && kinds.contains("request_responded") && kinds.contains("refund_sent"),
                 qPrintable(kinds.join(',')));
    }

    // Ids go into the paths as one segment; an empty listing id asks for no
    // listing; an empty booking id asks for nothing; a dot segment is never sent.
    void idsInPaths()
    {
        // (The stand-in logs paths decoded; its routes match the segments as sent.)
        AnswerWait odd(*s->platform, "GET", "/tenant/reservations/a/b c/timeline");
        // Both waits are set up before the load, so an answer that comes quickly is still counted.
        AnswerWait listing(*s->platform, "GET", "/tenant/entities/x?y");
        // An unencoded slash would split the booking id into two segments and match another route,
        // and an unencoded question mark would cut the listing id to "x" and turn "y" into a
        // query. The params below come back whole and the query is empty only if both characters
        // were encoded.
        detail->load(QStringLiteral("a/b c"), QStringLiteral("x?y"));
        QVERIFY(odd.wait() && listing.wait());
        QCOMPARE(odd.last().params.value("id").toString(), QStringLiteral("a/b c"));
        QCOMPARE(listing.last().params.value("id").toString(), QStringLiteral("x?y"));
        QVERIFY(listing.last().query.isEmpty());
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QVERIFY(detail->historyFailed());   // 404
        QVERIFY(detail->entityFailed());

        // Empties the log so that the count at the end covers only the three loads that follow.
        s->platform->clearRequests();
        // With no listing id the listing part is never started: it is not loading straight after
        // the call, and the failure left by the previous load is gone. The history is still
        // fetched as usual.
        detail->load(idOf("4801"), QString());
        QVERIFY(!detail->entityLoading());
        QVERIFY(!detail->entityFailed());
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QVERIFY(!detail->timeline().isEmpty());

        // The booking id decides for both parts, so the listing is not asked for although its id
        // is given. The timeline of the load before must be emptied too, or the dialog would show
        // another booking's history.
        detail->load(QString(), QStringLiteral("ent_villa_alon"));
        QVERIFY(!detail->entityLoading() && !detail->historyLoading() && !detail->historyFailed());
        QVERIFY(detail->timeline().isEmpty());

        // URL handling removes dot segments: /tenant/reservations/../timeline would become
        // /tenant/timeline, a different resource. Such ids are refused before sending, and the
        // part is marked failed at once, without ever being in the loading state.
        detail->load(QStringLiteral(".."), QStringLiteral("."));
        QVERIFY(!detail->entityLoading() && !detail->historyLoading());
        QVERIFY(detail->historyFailed() && detail->entityFailed());
        QTest::qWait(100);
        QCOMPARE(s->platform->requests().size(), 1);   // the one timeline of 4801
        QCOMPARE(s->platform->requests().first().path, timelinePath(idOf("4801")));
    }

    // A listing that fails leaves the history whole; a history that fails
    // leaves the listing whole; each part says it failed.
    void eachPartFailsAlone()
    {
        const QString id = idOf("4801");
        // Only the listing's path is scripted, so the history is still answered from the demo
        // data.
        s->platform->script("GET", "/tenant/entities/ent_villa_alon", Script{Response::fail(500, "Server error")});
        detail->load(id, QStringLiteral("ent_villa_alon"));
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QVERIFY(detail->entity().isEmpty());
        QVERIFY(detail->entityFailed());
        QVERIFY(!detail->historyFailed());
        QVERIFY(!detail->timeline().isEmpty());

        // Takes the failing listing script away, so the listing loads normally while the history
        // now fails.
        s->platform->clearScripts();
        s->platform->script("GET", timelinePath(id), Script{Response::fail(503, "Try later")});
        detail->load(id, QStringLiteral("ent_villa_alon"));
        QVERIFY(!detail->entityFailed());   // a new load forgets the last failure
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QVERIFY(detail->historyFailed());
        // Timeline, requests and ledger come in one reply, so they are emptied together when it
        // fails.
        QVERIFY(detail->timeline().isEmpty() && detail->requests().isEmpty() && detail->ledger().isEmpty());
        QCOMPARE(detail->entity().value("name").toString(), QStringLiteral("Villa Alon"));

        // "Try again" asks for the failed part alone.
        s->platform->clearScripts();
        // Without clearing the log here, the earlier loads would be counted in the check that a
        // retry sends one request.
        s->platform->clearRequests();
        detail->retryEntity();   // the listing did not fail: nothing
        detail->retryHistory();
        // A retry behaves like the start of a load for its part: the failure is dropped and the
        // loading flag is up before any answer comes, so the dialog can leave its error state at
        // once.
        QVERIFY(detail->historyLoading() && !detail->historyFailed());
        QVERIFY(testing::waitFor([&] { return settled(); }));
        QVERIFY(!detail->timeline().isEmpty());
        // The listing was not asked for again, so this is still the one from the load before; a
        // retry of the history must not clear it.
        QCOMPARE(detail->entity().value("name").toString(), QStringLiteral("Villa Alon"));
        QCOMPARE(s->platform->requests().size(), 1);
        QCOMPARE(s->platform->requests().first().path, timelinePath(id));
    }

    // A reply whose data is not what it should be is empty, not a failure.
    void oddDataReadsEmpty()
    {
        const QString id = idOf("4801");
        // Each field has a wrong type: text for a list, a number for a list, and a list for an
        // object. The listing reply below is a list where an object is expected. All of them
        // arrive as successful answers.
        s->platform->script("GET", timelinePath(id),
                            Script{Response::ok(QJsonObject{{"timeline", "nope"}, {"requests", 3}, {"package", QJsonArray{1}}})});
        s->platform->script("GET", "/tenant/entities/ent_villa_alon", Script{Response::ok(QJsonArray{1, 2})});
        detail->load(id, QStringLiteral("ent_villa_alon"));
        QVERIFY(testing::waitFor([&] { return settled(); }));
        // The failed flags follow the outcome of the request and not the shape of its data, so the
        // dialog shows nothing for these parts and offers no retry.
        QVERIFY(!detail->historyFailed() && !detail->entityFailed());
        QVERIFY(detail->timeline().isEmpty() && detail->requests().isEmpty() && detail->ledger().isEmpty());
        QVERIFY(detail->entity().isEmpty());
    }

    // Booking A opened, then B before A's replies came: A's replies change nothing.
    void lateReplyOfAnotherBooking()
    {
        const QString a = idOf("4801");
        const QString b = idOf("4812");
        // Only the paths of A are slowed. B answers at once, so B's data is in place while both
        // replies for A are still on their way.
        s->platform->setDelay("GET", timelinePath(a), 400);
        s->platform->setDelay("GET", "/tenant/entities/ent_villa_alon", 400);
        AnswerWait lateHistory(*s->platform, "GET", timelinePath(a));
        AnswerWait lateEntity(*s->platform, "GET", "/tenant/entities/ent_villa_alon");
        detail->load(a, QStringLiteral("ent_villa_alon"));
        detail->load(b, QStringLiteral("ent_surf_school"));
        QVERIFY(testing::waitFor([&] { return settled(); }));
        // Created after B has settled, so B's own signals are not counted and any signal seen from
        // here on comes from a late reply for A.
        QSignalSpy entity(detail.get(), &DetailController::entityChanged);
        QSignalSpy history(detail.get(), &DetailController::historyChanged);
        QVERIFY(lateHistory.wait() && lateEntity.wait());
        QTest::qWait(50);
        QCOMPARE(entity.count(), 0);
        QCOMPARE(history.count(), 0);
        QCOMPARE(detail->entity().value("name").toString(), QStringLiteral("Surf Lessons with Coach Migs"));
        QCOMPARE(detail->ledger().value("package_name").toString(), QStringLiteral("5 Surf Lessons"));
    }

    // The same booking opened, closed and opened again before the first
    // opening's answers came: each load is its own, and only the latest one
    // changes what the dialog shows, whichever answers last.
    void twoLoadsOfTheSameBooking_data()
    {
        // The two rows give the two loads opposite outcomes, so whichever reply wins can be told
        // from the flags and the data. An id comparison cannot tell these loads apart, since the
        // booking and the listing are the same in both.
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("the first fails, after the second loaded") << true;
        QTest::newRow("the first loads, after the second failed") << false;
    }
    void twoLoadsOfTheSameBooking()
    {
        QFETCH(bool, firstFails);
        const QString id = idOf("4801");
        const QString listing = QStringLiteral("/tenant/entities/ent_villa_alon");
        // Fills all three parts of the history with recognisable values, so a late success that
        // slips through shows in whichever part it reaches.
        const QJsonObject staleHistory{
            {"timeline", QJsonArray{QJsonObject{{"kind", "booked"}, {"summary", "stale"}}}},
            {"requests", QJsonArray{QJsonObject{{"id", "rq_stale"}, {"kind", "enquiry"}}}},
            {"package", QJsonObject{{"package_name", "Stale package"}}}};
        // The first opening's answers are slow; the second's come at once.
        const Response first = firstFails ? Response::fail(500, QStringLiteral("late failure")) : Response::ok(staleHistory);
        const Response firstListing = firstFails ? Response::fail(500, QStringLiteral("late failure"))
                                                 : Response::ok(QJsonObject{{"name", "Stale listing"}});
        // The 500 is the delay in milliseconds and the final 1 limits the script to one request.
        // The second load therefore gets the demo data, or the failing script queued next for the
        // same path when the first load is the one that succeeds.
        s->platform->script("GET", timelinePath(id), Script{first, 500, standin::Fault::None, 1});
        s->platform->script("GET", listing, Script{firstListing, 500, standin::Fault::None, 1});
        if (!firstFails) {
            s->platform->script("GET", timelinePath(id), Script{Response::fail(503, "down"), 0, standin::Fault::None, 1});
            s->platform->script("GET", listing, Script{Response::fail(503, "down"), 0, standin::Fault::None, 1});
        }
        AnswerWait history(*s->platform, "GET", timelinePath(id));
        AnswerWait entity(*s->platform, "GET", listing);
        detail->load(id, QStringLiteral("ent_villa_alon"));
        QVERIFY(testing::waitFor([&] { return s->sentTo(timelinePath(id)).size() == 1 && s->sentTo(listing).size() == 1; }));
        detail->load(id, QStringLiteral("ent_villa_alon"));   // the dialog closed and opened again
        // Two answers are due on each path: the quick one of the second load and the one of the
        // first load about 500 ms later. Stopping after one would check the state before the late
        // reply has arrived.
        QVERIFY(history.wait(2) && entity.wait(2));
        QTest::qWait(50);
        QVERIFY(settled());
        // In both branches the expected state is that of the second load: loaded with the demo
        // data when the first failed, failed and empty when the first brought the stale data.
        if (firstFails) {
            QVERIFY2(!detail->historyFailed(), "the first opening's failure hid the loaded history");
            QCOMPARE(kindsOf(detail->timeline()).first(), QStringLiteral("booked"));
            QVERIFY2(!detail->entityFailed(), "the first opening's failure hid the loaded listing");
            QCOMPARE(detail->entity().value("name").toString(), QStringLiteral("Villa Alon"));
        } else {
            QVERIFY2(detail->historyFailed(), "the first opening's success covered the failure on show");
            QVERIFY(detail->timeline().isEmpty() && detail->requests().isEmpty() && detail->ledger().isEmpty());
            QVERIFY(detail->entityFailed());
            QVERIFY(detail->entity().isEmpty());
        }
    }

    // A sign-out empties everything, and the replies of the ended session
    // change nothing, even when the same booking is opened in the next one.
    void lateReplyOfAnEndedSession()
    {
        const QString id = idOf("4801");
        s->platform->setDelay("GET", timelinePath(id), 400);
        s->platform->setDelay("GET", "/tenant/entities/ent_villa_alon", 400);
        AnswerWait answers(*s->platform, "GET", timelinePath(id));
        detail->load(id, QStringLiteral("ent_villa_alon"));
        // Makes sure that the request is under way before the reset, so that there really is a
        // reply of the old session still to come.
        QVERIFY(testing::waitFor([&] { return s->sentTo(timelinePath(id)).size() == 1; }));
        // The reset lowers the loading flags itself and does not wait for the pending replies, so
        // the controller is idle and empty as soon as it returns.
        detail->reset();
        QVERIFY(detail->entity().isEmpty() && detail->timeline().isEmpty());
        QVERIFY(!detail->entityLoading() && !detail->historyLoading() && !detail->historyFailed());

        // The new request is answered after 1200 ms and the old one after 400 ms. That leaves a
        // span in which the old reply is in and the new one is not, which is where the next checks
        // look. The new answer is a failure, so it cannot be mistaken for the old success.
        s->platform->script("GET", timelinePath(id), Script{Response::fail(500, "x"), 1200, standin::Fault::None, 1});
        s->platform->setDelay("GET", "/tenant/entities/ent_villa_alon", 0);
        detail->load(id, QStringLiteral("ent_villa_alon"));   // the next session opens it again
        QVERIFY(answers.wait(1));                            // the old session's answer
        QTest::qWait(50);
        QVERIFY2(detail->timeline().isEmpty(), "the ended session's history landed");
        // The old reply must not lower the flag either: the new load is still waiting for its own
        // answer.
        QVERIFY(detail->historyLoading());
        // The count runs from when the wait object was made, so 2 means the old answer plus the
        // new one.
        QVERIFY(answers.wait(2));
        QVERIFY(testing::waitFor([&] { return !detail->historyLoading(); }));
        QVERIFY(detail->historyFailed());   // its own answer, not the old one
    }

    // Each row holds a booking record and the labels and values expected from it, in display
    // order. Instants are shown eight hours ahead of UTC, so 07:07Z reads 3:07 PM, while slot
    // dates and start and end times are shown as they are, without a shift.
    void bookingRows_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");

        const QString dot = QString::fromUtf8(" · ");
        // One night is enough for the check-in and check-out form. It also covers the singular
        // words, times cut from 14:00:00 to 14:00, and 1234.5 written with a separator and two
        // decimals.
        QTest::newRow("one night")
            << testing::rec(R"({"nights":1,"slot_date":"2025-03-14","end_date":"2025-03-15","start_time":"14:00:00",
                               "end_time":"11:00:00","num_guests":1,"total_amount":1234.5,"currency":"USD",
                               "created_at":"2025-03-01T07:07:00Z"})")
            << QStringList{"Check in", "Check out", "Nights", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025" + dot + "14:00", "Sat, Mar 15, 2025" + dot + "11:00", "1 night", "1 guest",
                           "USD 1,234.50", "Mar 1, 2025, 3:07 PM"};
        // Unit and Package appear only when the record has them, and Cancelled comes last with the
        // reason after a dash. The reason and the package name pass through with their tags and
        // ampersand unchanged, so whatever displays these values must treat them as plain text.
        QTest::newRow("three nights, unit and package, cancelled with a reason")
            << testing::rec(R"({"nights":3,"slot_date":"2025-03-14","end_date":"2025-03-17","start_time":"14:00",
                               "end_time":"11:00","num_guests":4,"unit_name":"Upper floor","package_name":"Stay & Surf",
                               "total_amount":18500,"currency":"PHP","created_at":"2025-03-01T07:07:00Z",
                               "cancelled_at":"2025-03-02T01:00:00Z","cancel_reason":"Typhoon <b>warning</b>"})")
            << QStringList{"Check in", "Check out", "Nights", "Guests", "Unit", "Package", "Total", "Booked", "Cancelled"}
            << QStringList{"Fri, Mar 14, 2025" + dot + "14:00", "Mon, Mar 17, 2025" + dot + "11:00", "3 nights",
                           "4 guests", "Upper floor", "Stay & Surf", QString::fromUtf8("₱18,500.00"),
                           "Mar 1, 2025, 3:07 PM", QString::fromUtf8("Mar 2, 2025, 9:00 AM — Typhoon <b>warning</b>")};
        // Zero nights switches to the Date and Time form. With no currency the amount is shown in
        // pesos, and with no created_at the Booked row stays, with an empty value.
        QTest::newRow("slot")
            << testing::rec(R"({"nights":0,"slot_date":"2025-03-14","start_time":"09:00:00","end_time":"10:30:00",
                               "num_guests":2,"total_amount":1234.5})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8("09:00 – 10:30"), "2 guests",
                           QString::fromUtf8("₱1,234.50"), ""};
        // A negative count reads as no nights. A slot date that cannot be parsed is shown as sent,
        // whereas a cancel time that cannot be parsed gives an empty value; its row remains, so
        // the cancellation itself is still visible. An empty unit name gives no row.
        QTest::newRow("negative nights, no end time, no guests, empty unit, unparsable cancel")
            << testing::rec(R"({"nights":-2,"slot_date":"someday","start_time":"09:00:00","unit_name":"",
                               "cancelled_at":"soon"})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked", "Cancelled"}
            << QStringList{"someday", QString::fromUtf8("09:00 – "), "0 guests", QString::fromUtf8("₱0.00"), "", ""};
        // Nights and guests are counts: a number without a fraction, else none.
        QTest::newRow("counts that are no whole numbers")
            << testing::rec(R"({"nights":1.5,"slot_date":"2025-03-14","start_time":"09:00","end_time":"10:00",
                               "num_guests":"3"})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8("09:00 – 10:00"), "0 guests",
                           QString::fromUtf8("₱0.00"), ""};
        // The text "2" is not taken as two nights, so the slot form is used, while the guests,
        // sent as a number, are counted. With both times absent the Time row holds just the dash
        // and its blanks.
        QTest::newRow("nights as text")
            << testing::rec(R"({"nights":"2","slot_date":"2025-03-14","num_guests":2})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8(" – "), "2 guests", QString::fromUtf8("₱0.00"), ""};
        // The total is read by the one rule of every money field.
        QTest::newRow("total as numeric text")
            << testing::rec(R"({"slot_date":"2025-03-14","num_guests":2,"total_amount":"1500"})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8(" – "), "2 guests", QString::fromUtf8("₱1,500.00"), ""};
        // "1500" in the row above is read as an amount, but "1,500" is not. It gives a dash and
        // not zero, because a zero would claim that nothing is owed; zero is kept for a total that
        // is absent.
        QTest::newRow("total with a separator is no figure")
            << testing::rec(R"({"slot_date":"2025-03-14","num_guests":2,"total_amount":"1,500"})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8(" – "), "2 guests", QString::fromUtf8("—"), ""};
        // A total that is no figure shows the dash alone, without the currency, even when the
        // record names one.
        QTest::newRow("total true is no figure")
            << testing::rec(R"({"slot_date":"2025-03-14","num_guests":2,"total_amount":true,"currency":"USD"})")
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"Fri, Mar 14, 2025", QString::fromUtf8(" – "), "2 guests", QString::fromUtf8("—"), ""};
        // The five rows Date, Time, Guests, Total and Booked are there even for an empty record;
        // the other rows depend on its content.
        QTest::newRow("nothing at all")
            << QVariantMap()
            << QStringList{"Date", "Time", "Guests", "Total", "Booked"}
            << QStringList{"", QString::fromUtf8(" – "), "0 guests", QString::fromUtf8("₱0.00"), ""};
    }
    void bookingRows()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        // A static function of the record alone, so these rows need no load and no reply.
        const QVariantList rows = DetailController::bookingRows(record);
        QStringList gotLabels;
        QStringList gotValues;
        for (const QVariant &r : rows) {
            gotLabels << r.toMap().value("label").toString();
            gotValues << r.toMap().value("value").toString();
            // The Total row is the one to be emphasised. This is checked for each row, so a second
            // strong row fails as well as a missing one.
            QCOMPARE(r.toMap().value("strong").toBool(), gotLabels.last() == QLatin1String("Total"));
        }
        // Labels are compared first, so a missing or extra row is reported by its label and not as
        // a shifted value.
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotValues, values);
    }

    void eventDecoration_data()
    {
        QTest::addColumn<QVariantMap>("event");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("by");   // "<none>": no _by key

        // The name is trimmed, and name, address and device are joined with a middle dot. The
        // stamp turns 07:07Z into 3:07 PM and names the zone.
        QTest::newRow("verified by a person with address and device")
            << testing::rec(R"({"kind":"payment_approved","created_at":"2025-03-14T07:07:00Z",
                               "by":{"name":"  Lea Santos ","ip":"203.0.113.5","user_agent":"Firefox 128"}})")
            << "circle-check" << "good" << "Mar 14, 2025, 3:07 PM GMT+8"
            << QString::fromUtf8("Lea Santos · 203.0.113.5 · Firefox 128");
        // A name of blanks counts as no name, but the address still shows that someone acted, so
        // the text for a removed account takes its place. The fraction in the seconds must not
        // stop the time from being read.
        QTest::newRow("a removed account with an address")
            << testing::rec(R"({"kind":"slot_released","created_at":"2025-03-14T07:07:00.250Z","by":{"name":"  ","ip":"10.0.0.1"}})")
            << "ban" << "warn" << "Mar 14, 2025, 3:07 PM GMT+8" << QString::fromUtf8("a since-removed account · 10.0.0.1");
        // The empty address is left out together with its separator. The device is not trimmed as
        // the name is, hence the two blanks before Safari and the one after it.
        QTest::newRow("a name and a device, no address")
            << testing::rec(R"({"kind":"cancelled","by":{"name":"Carlo","ip":"","user_agent":" Safari "}})")
            << "ban" << "bad" << "" << QString::fromUtf8("Carlo ·  Safari ");
        // An empty object says nothing about who acted, so no _by key is set; the removed-account
        // text would be wrong here. A time that cannot be read gives an empty stamp.
        QTest::newRow("empty by")
            << testing::rec(R"({"kind":"booked","created_at":"bad","by":{}})") << "calendar" << "neutral" << "" << "<none>";
        // Keys with a leading underscore belong to the decoration. A _by from the server is
        // removed even when none is computed to replace it, and a _marker from the server is
        // overwritten.
        QTest::newRow("by that is no object, unknown kind, a server _by")
            << testing::rec(R"({"kind":"teleported","by":"Carlo","_by":"forged","_marker":1})")
            << "circle-dot" << "neutral" << "" << "<none>";
    }
    void eventDecoration()
    {
        QFETCH(QVariantMap, event);
        QFETCH(QString, icon);
        QFETCH(QString, tone);
        QFETCH(QString, stamp);
        QFETCH(QString, by);
        // The number 42 stands beside the event to show that an element of the wrong type keeps
        // its place in the list and does not disturb its neighbour.
        const QVariantList out = DetailController::decorateEvents({event, QVariant(42)});
        QCOMPARE(out.size(), 2);
        const QVariantMap e = out[0].toMap();
        QCOMPARE(e.value("_marker").toMap().value("icon").toString(), icon);
        QCOMPARE(e.value("_marker").toMap().value("tone").toString(), tone);
        QCOMPARE(e.value("_stamp").toString(), stamp);
        // Tells an absent _by from an empty one, which value() alone would not.
        QCOMPARE(e.contains("_by") ? e.value("_by").toString() : QStringLiteral("<none>"), by);
        QCOMPARE(e.value("kind"), event.value("kind"));   // kept whole
        // An element that is no map is an empty event.
        QCOMPARE(out[1].toMap().value("_marker").toMap().value("icon").toString(), QStringLiteral("circle-dot"));
    }

    void ledgerFacts()
    {
        // An empty package stays empty, with no _facts or _events added, so an empty ledger can be
        // read as "not paid from a package".
        QVERIFY(DetailController::decorateLedger({}).isEmpty());

        const QVariantMap bare = DetailController::decorateLedger(testing::rec(R"({"package_name":"5 Surf Lessons"})"));
        // Even a package with nothing but a name gets the full set of facts. The number is fixed
        // here, so adding or dropping a fact means changing it.
        QCOMPARE(bare.value("_facts").toMap().size(), 14);
        QVERIFY(bare.value("_events").toList().isEmpty());

        // With 3 of 5 credits used the share is 3 / 5 = 60 percent, and the 2 credits left give
        // the label "2 to book".
        const QVariantMap ledger = DetailController::decorateLedger(testing::rec(R"({
            "package_name":"5 Surf Lessons","status":"paid","credits_total":5,"session_count":5,"credits_used":3,
            "credits_left":2,"sessions_done":1,"session_minutes":60,"capacity":1,"session_index":2,
            "valid_until":"2099-05-01T15:59:00Z","customer_name":"Carlo",
            "events":[{"kind":"purchased","created_at":"2025-03-14T07:07:00Z"},{"kind":"session_kept","by":{"name":"Lea"}}]})"));
        const QVariantMap facts = ledger.value("_facts").toMap();
        QCOMPARE(facts.value("pillLabel").toString(), QStringLiteral("2 to book"));
        QCOMPARE(facts.value("used").toString(), QStringLiteral("3 of 5"));
        QCOMPARE(facts.value("pct").toInt(), 60);
        QCOMPARE(facts.value("sessionLine").toString(), QStringLiteral("This booking was session 2 of 5"));
        // Fields that the decoration does not compute stay in the ledger as they were sent.
        QCOMPARE(ledger.value("customer_name").toString(), QStringLiteral("Carlo"));
        const QVariantList events = ledger.value("_events").toList();
        // The package's events keep their order and get the same markers and names as the
        // booking's own history. With neither address nor device, _by is the name alone.
        QCOMPARE(kindsOf(events), (QStringList{"purchased", "session_kept"}));
        QCOMPARE(events[1].toMap().value("_marker").toMap().value("tone").toString(), QStringLiteral("bad"));
        QCOMPARE(events[1].toMap().value("_by").toString(), QStringLiteral("Lea"));
    }
};

// Supplies a main with a Qt application object, which the network replies and timed waits of these
// tests need. The .moc include after it is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestDetail)
#include "tst_detail.moc"
