// The stand-in's bookings: the seven views of the demo venue and their
// counts, the order of a view, and the row actions with their state
// changes, refusals and history events.
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "standin/DemoAccounts.h"
#include "standin/Routing.h"
#include "standin/demo/Builders.h"
#include "tests/support/SignedIn.h"

using brivel::ApiReply;
using brivel::ApiResult;
using brivel::testing::resultOf;
using brivel::testing::SignedIn;
using namespace brivel::standin;

namespace {

// Absent keys and values that are not strings give an empty string, which the isEmpty() checks
// below rely on.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Takes a plain C string, which is why callers that hold a QString pass number.toLatin1().
QString idOf(const char *number)
{
    return demo::bookingId(QString::fromLatin1(number));
}

// These names serve both as values of the "view" parameter and as the keys of the summary's
// counts, so they must match the platform's spelling.
const QStringList kViews{"needs_action", "today", "upcoming", "staying", "past", "cancelled", "all"};

} // namespace

// A new SignedIn for every test and every data row keeps the actions apart: 4831 is released in
// two tests, and a second release in the same data would find it already cancelled.
class TestStandinReservations : public QObject
{
    Q_OBJECT
    std::unique_ptr<SignedIn> s;

    // Every booking of a view, in its order (the demo fits on one page of 100).
    QList<QJsonObject> listOf(const QString &view)
    {
        QUrlQuery q;
        q.addQueryItem("page", "1");
        q.addQueryItem("page_size", "100");
        // A null view leaves the parameter out, which asks for every booking in the default order;
        // order() uses that.
        if (!view.isNull())
            q.addQueryItem("view", view);
        const ApiResult r = resultOf(s->api->get("/tenant/reservations", q));
        QList<QJsonObject> rows;
        for (const QJsonValue &v : r.data.toObject().value("items").toArray())
            rows << v.toObject();
        return rows;
    }

    // Keeps the order of the reply, so positions in the result can be compared as well as
    // membership.
    QStringList idsOf(const QString &view)
    {
        QStringList ids;
        for (const QJsonObject &b : listOf(view))
            ids << text(b, "id");
        return ids;
    }

    // Takes the short number and puts the stored id into the path. Without a body an empty object
    // is sent, which is enough for check-in, complete and release.
    ApiResult post(const QString &number, const char *action, const QJsonObject &body = {})
    {
        return resultOf(s->api->post(QStringLiteral("/tenant/reservations/%1/%2").arg(idOf(number.toLatin1()), action), body));
    }

    // Returns a copy of the stored booking, so it has to be called again after an action. The
    // number must belong to a demo booking.
    QJsonObject booking(const char *number) { return *findById(s->platform->data().reservations, idOf(number)); }

private slots:
    void init() { s = std::make_unique<SignedIn>(demo::kStaffEmail); }
    void cleanup() { s.reset(); }

    // Every view has bookings, and the summary counts each as its list does.
    void summaryCountsWhatTheListShows()
    {
        const ApiResult summary = resultOf(s->api->get("/tenant/reservations/summary"));
        QVERIFY2(summary.ok, qPrintable(summary.error));
        const QJsonObject counts = summary.data.toObject();
        // Together with the loop this proves the keys are exactly the views: each view must have a
        // count above zero, so all seven are present, and the equal size leaves no room for
        // another.
        QCOMPARE(counts.keys().size(), kViews.size());
        for (const QString &view : kViews) {
            QUrlQuery q;
            q.addQueryItem("view", view);
            // The total counts the whole view whatever the page size, so a single row is enough to
            // learn it.
            q.addQueryItem("page_size", "1");
            const ApiResult page = resultOf(s->api->get("/tenant/reservations", q));
            QVERIFY2(page.ok, qPrintable(view));
            const int total = page.data.toObject().value("total").toInt();
            // An empty view is ruled out first, because a count missing from the summary reads as
            // 0 and would then match a total of 0.
            QVERIFY2(total > 0, qPrintable(view + " is empty"));
            QCOMPARE(counts.value(view).toInt(), total);
        }
        QCOMPARE(counts.value("all").toInt(), s->platform->data().reservations.size());
    }

    void viewsHoldTheirBookings_data()
    {
        QTest::addColumn<QString>("view");
        // "in" and "out" are samples and not the full contents: a booking named in neither column
        // is not checked.
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("needs action: proofs and the overdue hold")
            << "needs_action" << QStringList{"4802", "4821", "4831"} << QStringList{"4833", "4801", "4892"};
        // Views may overlap: 4802 is also under needs_action and 4906 also under staying. The
        // counts of the views therefore do not add up to "all".
        QTest::newRow("today: arrivals and departures")
            << "today" << QStringList{"4802", "4812", "4891", "4906", "4907"} << QStringList{"4841", "4813"};
        // A hold waiting for payment stays here while it also needs action, as 4821 and 4831 do;
        // 4812 arrives today and so is left out.
        QTest::newRow("upcoming: pending or confirmed, after today")
            << "upcoming" << QStringList{"4801", "4813", "4815", "4821", "4831", "4833", "4881"}
            << QStringList{"4812", "4814", "4822", "4841"};
        QTest::newRow("staying: checked in") << "staying" << QStringList{"4841", "4891", "4906"} << QStringList{"4812", "4803"};
        // 4804 belongs to the cancelled view and must not turn up here as well.
        QTest::newRow("past: over, completed or no-show")
            << "past" << QStringList{"4803", "4811", "4851", "4863"} << QStringList{"4804", "4852", "4801"};
        QTest::newRow("cancelled") << "cancelled" << QStringList{"4804", "4814", "4822", "4892"} << QStringList{"4803"};
    }
    void viewsHoldTheirBookings()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        const QStringList ids = idsOf(view);
        // The lists are searched by stored id, while a failure message gives the short number and
        // the view.
        for (const QString &n : in)
            QVERIFY2(ids.contains(idOf(n.toLatin1())), qPrintable(n + " missing from " + view));
        for (const QString &n : out)
            QVERIFY2(!ids.contains(idOf(n.toLatin1())), qPrintable(n + " should not be in " + view));
    }

    // A view lists one customer's bookings together, in the view's order;
    // without a view every booking comes newest booked first.
    void order()
    {
        const QStringList upcoming = idsOf("upcoming");
        const int lesson = upcoming.indexOf(idOf("4813"));
        const int dayPass = upcoming.indexOf(idOf("4815"));   // Carlo's, on the same day, an hour earlier
        QVERIFY(lesson >= 0);
        // The day pass must stand directly before the lesson. A missing day pass would give -1 + 1
        // = 0, but the check below puts 4831 at position 0, so the lesson cannot match by
        // accident.
        QCOMPARE(dayPass + 1, lesson);
        const int miguel = upcoming.indexOf(idOf("4831"));
        // value() gives an empty string past the end of the list, so a missing neighbour fails the
        // comparison instead of stopping the program.
        QCOMPARE(upcoming.value(miguel + 1), idOf("4833"));   // sooner first
        QCOMPARE(upcoming.first(), idOf("4831"));               // the soonest booking leads

        const QList<QJsonObject> newest = listOf(QString());
        QCOMPARE(newest.size(), s->platform->data().reservations.size());
        // Starts at 1 because every booking is compared with the one before it. Equal booking
        // times are accepted in either order.
        for (int i = 1; i < newest.size(); ++i) {
            QVERIFY(QDateTime::fromString(text(newest[i - 1], "created_at"), Qt::ISODate)
                    >= QDateTime::fromString(text(newest[i], "created_at"), Qt::ISODate));
        }

        // An unknown view is refused, not ignored; ignoring it would return every booking as if no
        // view had been asked for.
        const ApiResult unknown = resultOf(s->api->get("/tenant/reservations", QUrlQuery("view=packages")));
        QCOMPARE(unknown.status, 422);
    }

    // Each action changes the booking as the platform does, or refuses a
    // booking in the wrong state with 409 and says why.
    void actions_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        // The machine-readable reason of a refusal; it is empty when the action succeeds.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bookingStatus");   // after the call
        QTest::addColumn<QString>("event");           // the history event added, if any
        QTest::newRow("check in a confirmed booking") << "4812" << "check-in" << 200 << "" << "checked_in" << "checked_in";
        QTest::newRow("check in a checked-in guest") << "4841" << "check-in" << 409 << "invalid_status" << "checked_in" << "";
        QTest::newRow("check in an unpaid hold") << "4833" << "check-in" << 409 << "invalid_status" << "pending_payment" << "";
        // This and the next row differ in the deadline: 4831 is past it and can be released, while
        // 4833 still has time to pay and is kept.
        QTest::newRow("release the overdue hold") << "4831" << "release" << 200 << "" << "cancelled" << "slot_released";
        QTest::newRow("release a hold still due") << "4833" << "release" << 409 << "deadline_not_passed" << "pending_payment" << "";
        // A proof waiting for review protects the hold: until it is decided, the slot cannot be
        // taken away.
        QTest::newRow("release a proof to verify") << "4802" << "release" << 409 << "proof_pending" << "pending_payment" << "";
        QTest::newRow("release a paid booking") << "4801" << "release" << 409 << "invalid_status" << "confirmed" << "";
        // Only a guest who has checked in can complete a stay; the two rows after this try it from
        // confirmed and cancelled.
        QTest::newRow("complete a stay") << "4841" << "complete" << 200 << "" << "completed" << "completed";
        QTest::newRow("complete a confirmed booking") << "4901" << "complete" << 409 << "invalid_status" << "confirmed" << "";
        QTest::newRow("complete a cancelled one") << "4804" << "complete" << 409 << "invalid_status" << "cancelled" << "";
    }
    void actions()
    {
        QFETCH(QString, number);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, bookingStatus);
        QFETCH(QString, event);
        const QString id = idOf(number.toLatin1());
        // Counted before the call so that the exact growth can be checked afterwards; a booking
        // without history would give an empty list and 0.
        const int eventsBefore = s->platform->data().history.value(id).size();
        const ApiResult r = post(number, action.toLatin1().constData());
        QCOMPARE(r.status, status);
        QCOMPARE(r.code, code);
        if (status != 200)
            QVERIFY(!r.error.isEmpty());
        // Read back from the stored data for refusals too, where it must still show the status it
        // had before.
        const QJsonObject b = booking(number.toLatin1().constData());
        QCOMPARE(text(b, "status"), bookingStatus);
        const QList<QJsonObject> history = s->platform->data().history.value(id);
        // A success adds exactly one event and a refusal adds none, so a refused action leaves no
        // line in the history.
        QCOMPARE(history.size(), eventsBefore + (event.isEmpty() ? 0 : 1));
        if (!event.isEmpty()) {
            // On success the reply itself carries the changed booking, so its status has to agree
            // with the stored one.
            QCOMPARE(text(r.data.toObject(), "status"), bookingStatus);
            // Events are kept oldest first, so the one just added is the last. It must name the
            // signed-in staff member.
            const QJsonObject last = history.last();
            QCOMPARE(text(last, "kind"), event);
            QCOMPARE(text(last.value("by").toObject(), "name"), s->platform->data().account(demo::kStaffEmail)->name);
            QVERIFY(QDateTime::fromString(text(last, "created_at"), Qt::ISODate).isValid());
        }
    }

    // A release cancels the hold with its reason, gives a package session
    // back, and leaves the views that showed it.
    void releaseLeavesTheViews()
    {
        // Taken before the release, to be compared with the count after it.
        const int waiting = resultOf(s->api->get("/tenant/reservations/summary")).data.toObject().value("needs_action").toInt();
        // The note is sent empty on purpose: the booking must then get the standard cancel reason
        // checked below.
        QVERIFY(post("4831", "release", QJsonObject{{"note", ""}}).ok);
        const QJsonObject b = booking("4831");
        QCOMPARE(text(b, "cancel_reason"), QStringLiteral("Hold released: no payment received."));
        QVERIFY(!text(b, "cancelled_at").isEmpty());
        QVERIFY(!idsOf("needs_action").contains(idOf("4831")));
        QVERIFY(idsOf("cancelled").contains(idOf("4831")));
        // The summary has to follow the list at once and drop by exactly one, for the one hold
        // that was released.
        QCOMPARE(resultOf(s->api->get("/tenant/reservations/summary")).data.toObject().value("needs_action").toInt(),
                 waiting - 1);

        // Completing a package session counts it as done.
        QVERIFY(post("4812", "check-in").ok);
        // Works only after the check-in above, since completing a confirmed booking is refused
        // with invalid_status.
        QVERIFY(post("4812", "complete").ok);
        // 4812 is session 2 of its package, as timeline() shows, and with it done the package
        // counts two sessions.
        QCOMPARE(demo::package(s->platform->data(), "pkg_3001").value("sessions_done").toInt(), 2);

        // The made-up id goes straight into the path, because idOf() is meant for booking numbers.
        QCOMPARE(resultOf(s->api->post("/tenant/reservations/nope/check-in", {})).status, 404);
    }

    // What happened to a demo booking, oldest first.
    void seededHistory()
    {
        const QList<QJsonObject> events = s->platform->data().history.value(idOf("4801"));
        QStringList kinds;
        for (const QJsonObject &e : events)
            kinds << text(e, "kind");
        // The whole list is compared, so an extra event, a missing one or a different order fails.
        QCOMPARE(kinds, (QStringList{"booked", "proof_submitted", "payment_approved", "confirmed"}));
        // Neighbouring events may share a time but must never run backwards.
        for (int i = 1; i < events.size(); ++i) {
            QVERIFY(QDateTime::fromString(text(events[i - 1], "created_at"), Qt::ISODate)
                    <= QDateTime::fromString(text(events[i], "created_at"), Qt::ISODate));
        }
        // Equal sizes mean the demo keeps one history entry per booking, with none left out.
        QCOMPARE(s->platform->data().history.size(), s->platform->data().reservations.size());
        const QList<QJsonObject> released = s->platform->data().history.value(idOf("4892"));
        QCOMPARE(text(released.last(), "kind"), QStringLiteral("slot_released"));
    }

    // A booking's timeline: its events, its requests oldest first, and the
    // ledger of the package it was paid from; the demo tells events of every
    // kind the console has a marker for, bar a move that failed.
    void timeline()
    {
        // 4812 was paid from a package, so its timeline brings the package along and tells which
        // session it is.
        const ApiResult session = resultOf(s->api->get(QStringLiteral("/tenant/reservations/%1/timeline").arg(idOf("4812"))));
        QVERIFY(session.ok);
        const QJsonObject data = session.data.toObject();
        QCOMPARE(text(data.value("package").toObject(), "package_name"), QStringLiteral("5 Surf Lessons"));
        QCOMPARE(data.value("package").toObject().value("session_index").toInt(), 2);
        QVERIFY(data.value("requests").toArray().isEmpty());
        // The booking itself is the earliest event, so it has to head the timeline.
        QCOMPARE(text(data.value("timeline").toArray().first().toObject(), "kind"), QStringLiteral("booked"));

        const ApiResult plain = resultOf(s->api->get(QStringLiteral("/tenant/reservations/%1/timeline").arg(idOf("4905"))));
        QVERIFY(plain.ok);
        // A package that is absent, null or an empty object all reads as empty here; any of them
        // tells that 4905 was not paid from one.
        QVERIFY(plain.data.toObject().value("package").toObject().isEmpty());
        const QJsonArray requests = plain.data.toObject().value("requests").toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(text(requests.first().toObject(), "id"), QStringLiteral("rq_1008"));

        QCOMPARE(resultOf(s->api->get("/tenant/reservations/nope/timeline")).status, 404);

        // A set, since many bookings share the same kinds and it only matters that each occurs
        // somewhere.
        QSet<QString> kinds;
        // as_const makes the loop read the shared container without detaching it, which would copy
        // it.
        for (const QList<QJsonObject> &events : std::as_const(s->platform->data().history)) {
            for (const QJsonObject &e : events)
                kinds << text(e, "kind");
        }
        // A package keeps its events inside its own object and not in the history map, so they are
        // gathered separately.
        for (const QJsonObject &p : std::as_const(s->platform->data().packages)) {
            for (const QJsonValue &e : p.value("events").toArray())
                kinds << text(e.toObject(), "kind");
        }
        // The set may hold further kinds without failing; this list only names those that must be
        // there.
        const QStringList wanted{"booked", "payment_link_issued", "proof_submitted", "payment_approved",
                                 "payment_rejected", "confirmed", "request_opened", "request_withdrawn",
                                 "request_responded", "checked_in", "completed", "cancelled", "slot_released",
                                 "refund_due", "refund_sent", "refund_declined", "refund_failed", "purchased",
                                 "paid", "session_booked"};
        for (const QString &kind : wanted)
            QVERIFY2(kinds.contains(kind), qPrintable(kind));
    }

    // A listing with its photos as signed links of the file route.
    void entity()
    {
        const ApiResult r = resultOf(s->api->get("/tenant/entities/ent_villa_alon"));
        QVERIFY(r.ok);
        const QJsonArray images = r.data.toObject().value("images").toArray();
        // The number of photos the demo gives this listing; the cabana after it has none and must
        // still be answered.
        QCOMPARE(images.size(), 3);
        const ApiResult photo = resultOf(s->api->get("/tenant/entities/ent_sunset_cabana"));
        QVERIFY(photo.data.toObject().value("images").toArray().isEmpty());
        QCOMPARE(resultOf(s->api->get("/tenant/entities/nope")).status, 404);

        QNetworkAccessManager net;
        // Each image is a complete url that is fetched as it stands, through a manager that has no
        // sign-in.
        QNetworkReply *file = net.get(QNetworkRequest(QUrl(images.first().toString())));
        QSignalSpy done(file, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(file->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // fromData() gives a null image when the bytes cannot be decoded, so this proves that a
        // real picture arrived and not just a 200.
        QVERIFY(!QImage::fromData(file->readAll()).isNull());
        file->deleteLater();
    }
};

// Provides main() and the application object behind the event loop; the .moc include must stay
// below the class whose generated code it brings in.
QTEST_MAIN(TestStandinReservations)
#include "tst_standin_reservations.moc"
