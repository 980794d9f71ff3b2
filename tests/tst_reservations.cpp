// The bookings list against the stand-in: views and pages, the summary and
// the one-time move to "today", stale replies, the decorated reservation,
// customer groups, the three row actions and the end of a session.
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "api/ApiPath.h"
#include "controllers/ReservationsController.h"
#include "standin/demo/Builders.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SendOrder.h"
#include "tests/support/SignedIn.h"
#include "tests/support/UnusableIds.h"

using namespace brivel;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;
using brivel::testing::rec;

namespace {

// Taken from the controller's own constants, so the routes set up here and the requests counted
// here follow its paths if they change.
const QString kList = QString::fromLatin1(ReservationsController::kListPath);
const QString kSummary = QString::fromLatin1(ReservationsController::kSummaryPath);

// The bookings of the groups on show, in order.
QStringList idsIn(const QVariantList &groups)
{
    QStringList ids;
    for (const QVariant &g : groups)
        ids << testing::idsOf(g.toMap().value("rows").toList());
    return ids;
}

QString idOf(const char *number)
{
    return standin::demo::bookingId(QString::fromLatin1(number));
}

} // namespace

class TestReservations : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;

    // A list that names its one row after the view and page it was asked for.
    void serveNamedPages()
    {
        // Row names show which request filled the list: view past, page 2 gives the id past-2. The
        // total of 41 agrees with 3 pages of 20, the page size the controller asks for.
        s->platform->route("GET", kList, [](const Request &r) {
            const QString name = r.queryValue("view") + "-" + r.queryValue("page");
            return Response::ok(testing::pageOf({name}, 41, 3));
        });
    }

    void serveSummary(const QJsonObject &counts)
    {
        s->platform->route("GET", kSummary, [counts](const Request &) { return Response::ok(counts); });
    }

    // Not loading is too weak on its own: it also holds before the first load and after a new view
    // failed to load. loaded() adds that the view asked for is on show.
    static bool settled(const ReservationsController &c) { return !c.loading() && c.loaded(); }

private slots:
    // Qt Test calls init() and cleanup() around each test function and each of its data rows, so
    // routes, delays and recorded requests do not leak from one row to the next.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    void cleanup() { s.reset(); }

    void decoration_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("payLabel");
        QTest::addColumn<QString>("payTone");
        QTest::addColumn<QString>("statusLabel");
        QTest::addColumn<QString>("statusTone");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("reviewLine");   // empty: neither _review nor _reviewLine

        // A key with its value but no braces: the row for a verified booking joins it to an open
        // object and appends the closing brace. On its own it is not valid JSON.
        const char *review = R"("payment_review":{"reviewed_by_name":"Andrea Reyes","reviewed_by_role":"tenant_admin","reviewed_at":"2025-03-05T06:30:07Z"})";
        // Shows several shortenings at once: the id vlm-4831-abcdef becomes VLM-4831, 10:00:00
        // loses its seconds, 4200 gets a thousands comma and no decimals, and contact_name wins
        // over guest_name.
        QTest::newRow("overdue hold")
            << rec(R"({"id":"vlm-4831-abcdef","status":"pending_payment","payment_status":"pending","payment_deadline":"2020-01-01T10:00:00Z",
                       "slot_date":"2025-03-14","start_time":"10:00:00","total_amount":4200,"contact_name":"Miguel Santos","guest_name":"M"})")
            << "release" << "Payment overdue" << "danger" << "Pending Payment" << "amber" << "2025-03-14 10:00"
            << QString::fromUtf8("₱4,200") << "VLM-4831" << "Miguel Santos" << "";
        // An amount sent as text is still a figure when it reads as a number: "3000.5" is shown as
        // ₱3,000.50. Without a start_time the date stands alone, with no trailing blank.
        QTest::newRow("proof to verify")
            << rec(R"({"id":"b2","status":"pending_payment","payment_status":"awaiting_verification","slot_date":"2025-03-14","total_amount":"3000.5"})")
            << "verify" << "Proof to verify" << "amber" << "Pending Payment" << "amber" << "2025-03-14"
            << QString::fromUtf8("₱3,000.50") << "B2" << "" << "";
        QTest::newRow("confirmed, verified by the venue")
            << rec(QByteArray(R"({"id":"b3","status":"confirmed","payment_status":"paid","payment_provider":"manual","total_amount":18500,)")
                   .append(review).append("}").constData())
            << "check_in" << "Paid to you" << "green" << "Confirmed" << "green" << ""
            << QString::fromUtf8("₱18,500") << "B3" << "" << "Verified by Andrea Reyes (tenant admin)";
        // An empty payment_review object is treated like a missing one, and an empty contact_name
        // gives way to guest_name. Compare the blank name two rows further down, which is kept.
        QTest::newRow("checked in, paid online with an empty review")
            << rec(R"({"id":"b4","status":"checked_in","payment_status":"paid","payment_provider":"online","payment_review":{},"contact_name":"","guest_name":"Noel Garcia"})")
            << "complete" << "Paid online" << "green" << "Checked In" << "blue" << "" << QString::fromUtf8("₱0") << "B4"
            << "Noel Garcia" << "";
        QTest::newRow("completed, null review, another currency")
            << rec(R"({"id":"b5","status":"completed","payment_status":"paid","payment_review":null,"total_amount":230,"currency":"USD"})")
            << "" << "Paid online" << "green" << "Completed" << "gray" << "" << "USD 230.00" << "B5" << "" << "";
        // Text that is not a number is no figure: none is shown, not ₱0.
        QTest::newRow("package session, blank name kept, text amount")
            << rec(R"({"id":"b6","status":"confirmed","from_package":true,"contact_name":"  ","guest_name":"Carlo","total_amount":"abc","currency":"PHP"})")
            << "check_in" << "Paid with package" << "brand" << "Confirmed" << "green" << "" << QString::fromUtf8("—")
            << "B6" << "  " << "";
        QTest::newRow("amounts that are no figures, in pesos and in another currency")
            << rec(R"({"id":"b9","status":"cancelled","total_amount":"1,500"})")
            << "" << "Not started" << "dim" << "Cancelled" << "red" << "" << QString::fromUtf8("—") << "B9" << "" << "";
        QTest::newRow("a boolean amount in dollars")
            << rec(R"({"id":"b10","status":"cancelled","total_amount":true,"currency":"USD"})")
            << "" << "Not started" << "dim" << "Cancelled" << "red" << "" << QString::fromUtf8("—") << "B10" << "" << "";
        // A missing amount is ₱0, unlike an unreadable one, which is a dash. The empty status
        // still gets a badge tone, gray, with no label.
        QTest::newRow("empty record")
            << QVariantMap()
            << "" << "Not started" << "dim" << "" << "gray" << "" << QString::fromUtf8("₱0") << "" << "" << "";
        // Keys with a leading underscore belong to decorate(). Those sent by the server are
        // overwritten, or dropped when there is nothing to put there: _review and _reviewLine go
        // because the record has no payment_review.
        QTest::newRow("server's own display keys are replaced")
            << rec(R"({"id":"b8","status":"no_show","_action":"release","_ref":"X","_review":{"label":"nobody"},"_reviewLine":"Verified by nobody"})")
            << "" << "Not started" << "dim" << "No Show" << "red" << "" << QString::fromUtf8("₱0") << "B8" << "" << "";
    }
    void decoration()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, action);
        QFETCH(QString, payLabel);
        QFETCH(QString, payTone);
        QFETCH(QString, statusLabel);
        QFETCH(QString, statusTone);
        QFETCH(QString, when);
        QFETCH(QString, amount);
        QFETCH(QString, ref);
        QFETCH(QString, who);
        QFETCH(QString, reviewLine);
        const QDateTime now(QDate(2025, 3, 5), QTime(8, 0), Qt::UTC);
        const QVariantMap d = ReservationsController::decorate(record, now);
        QCOMPARE(d.value("_action").toString(), action);
        QCOMPARE(d.value("_payLabel").toString(), payLabel);
        QCOMPARE(d.value("_payTone").toString(), payTone);
        QCOMPARE(d.value("_statusLabel").toString(), statusLabel);
        QCOMPARE(d.value("_statusTone").toString(), statusTone);
        QCOMPARE(d.value("_when").toString(), when);
        QCOMPARE(d.value("_amount").toString(), amount);
        QCOMPARE(d.value("_ref").toString(), ref);
        QCOMPARE(d.value("_who").toString(), who);
        // Both review keys must be absent, not just empty, when there is no review; toString() on
        // a missing key would give the same empty text, so contains() is asked.
        QCOMPARE(d.contains("_reviewLine"), !reviewLine.isEmpty());
        QCOMPARE(d.contains("_review"), !reviewLine.isEmpty());
        if (!reviewLine.isEmpty()) {
            QCOMPARE(d.value("_reviewLine").toString(), reviewLine);
            const QVariantMap p = d.value("_review").toMap();
            // The sample review carries neither an ip nor a device, so the placeholder texts must
            // appear in place of blanks.
            QCOMPARE(p.value("ip").toString(), QStringLiteral("not recorded"));
            QCOMPARE(p.value("device").toString(), QStringLiteral("device not recorded"));
            QVERIFY(p.value("stamp").toString().endsWith("GMT+8"));
        }
        // Every key of the server is kept as it came.
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            if (!it.key().startsWith('_'))
                QCOMPARE(d.value(it.key()), it.value());
        }
    }

    // Activation asks for the counts first, then page 1 of the view.
    void activationSendsSummaryThenPage()
    {
        // The network manager takes ownership of the jar, so it is not deleted here. Qt asks the
        // cookie jar about each request as it is sent, which gives the sending order; arrival at
        // the platform could differ when two requests travel side by side.
        auto *sent = new SendOrder;
        s->api->networkManager()->setCookieJar(sent);
        ReservationsController list(s->api.get());
        list.activate();
        QVERIFY(testing::waitFor([&] { return settled(list) && !list.summary().isEmpty(); }));
        QCOMPARE(sent->paths().mid(sent->paths().size() - 2),
                 (QStringList{"/api/v1" + kSummary, "/api/v1" + kList}));
        QCOMPARE(s->sentTo(kList).last().query.toString(), QStringLiteral("page=1&page_size=20&view=needs_action"));
        QVERIFY(s->sentTo(kSummary).last().query.isEmpty());
        QCOMPARE(list.view(), QStringLiteral("needs_action"));   // the demo has proofs to verify: no move
        QVERIFY(list.summary().value("needs_action").toInt() > 0);
        QVERIFY(list.polling());
        list.deactivate();
        QVERIFY(!list.polling());
    }

    // The first successful summary moves an untouched list from
    // "needs_action" to "today" once, when nothing needs the venue, whichever
    // order the replies come in.
    void oneTimeMove_data()
    {
        QTest::addColumn<QJsonObject>("first");     // empty: the first summary fails
        QTest::addColumn<QJsonObject>("second");    // the summary of the next refresh
        QTest::addColumn<bool>("pickFirst");        // the user picks "needs_action" before any summary
        QTest::addColumn<int>("slowPageMs");        // delay of the first page reply
        QTest::addColumn<QString>("firstView");     // after the first refresh
        QTest::addColumn<QString>("finalView");     // after the next one
        const QJsonObject none{{"needs_action", 0}};
        QTest::newRow("none waiting, page reply first") << none << none << false << 0 << "today" << "today";
        // The summary comes after 150 ms and this page reply after 400 ms, so the move to today
        // happens while the needs_action page is still under way. Its reply must be dropped, or
        // the row named late would appear under today.
        QTest::newRow("none waiting, page reply after the move") << none << none << false << 400 << "today" << "today";
        QTest::newRow("no count at all") << QJsonObject{{"today", 2}} << none << false << 0 << "today" << "today";
        // The first successful summary uses up the one chance: with 3 waiting the view stays, and
        // a later 0 no longer moves it.
        QTest::newRow("some waiting, later none")
            << QJsonObject{{"needs_action", 3}} << none << false << 0 << "needs_action" << "needs_action";
        // A failed summary does not use up the chance, so the second refresh still moves the view.
        QTest::newRow("first summary fails, the next moves") << QJsonObject() << none << false << 0 << "needs_action" << "today";
        // Choosing needs_action leaves the view as it was, yet it counts as the user's choice and
        // cancels the move.
        QTest::newRow("chosen before the summary") << none << none << true << 0 << "needs_action" << "needs_action";
    }
    void oneTimeMove()
    {
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, second);
        QFETCH(bool, pickFirst);
        QFETCH(int, slowPageMs);
        QFETCH(QString, firstView);
        QFETCH(QString, finalView);
        serveNamedPages();
        // The script answers one summary request, 150 ms late so that an undelayed page lands
        // first; after it the route from serveSummary() answers the next refresh with the second
        // counts.
        s->platform->script("GET", kSummary, Script{first.isEmpty() ? Response::fail(500, "down") : Response::ok(first), 150, {}, 1});
        serveSummary(second);
        if (slowPageMs > 0)
            s->platform->script("GET", kList, Script{Response::ok(testing::pageOf({"late"}, 1, 1)), slowPageMs, {}, 1});

        ReservationsController list(s->api.get());
        QSignalSpy views(&list, &ReservationsController::viewChanged);
        list.refresh();
        // Called while the summary is still on its way, because nothing has run the event loop
        // since refresh().
        if (pickFirst)
            list.setView("needs_action");
        QVERIFY(testing::waitFor([&] { return settled(list) && list.view() == firstView; }));
        // Rows that expect no move can satisfy the wait above before the summary arrives, so it
        // takes this pause to catch a wrong move. The extra 200 ms exceed the summary's 150.
        QTest::qWait(slowPageMs + 200);   // the summary and a slow page reply have landed by now
        QCOMPARE(list.view(), firstView);
        QCOMPARE(idsIn(list.groups()), QStringList{firstView + "-1"});
        QCOMPARE(list.page(), 1);

        // Created before refresh() so that the answer cannot slip past unnoticed. The view alone
        // would not do as a signal, since it changes here just in the row whose first summary
        // failed.
        AnswerWait summary(*s->platform, "GET", kSummary);
        list.refresh();
        QVERIFY(summary.wait());
        QVERIFY(testing::waitFor([&] { return settled(list) && list.view() == finalView; }));
        QTest::qWait(200);
        QCOMPARE(list.view(), finalView);
        QCOMPARE(idsIn(list.groups()), QStringList{finalView + "-1"});
        QCOMPARE(views.size(), finalView == "today" ? 1 : 0);
    }

    // Whichever order the replies arrive in, only the newest load lands, and
    // loading lasts until it has.
    void stalePageReplyDropped_data()
    {
        QTest::addColumn<bool>("firstIsSlow");
        QTest::newRow("first reply arrives last") << true;
        QTest::newRow("first reply arrives first") << false;
    }
    void stalePageReplyDropped()
    {
        QFETCH(bool, firstIsSlow);
        serveNamedPages();
        // With a slow first reply, stale takes 400 ms and cancelled-1 arrives first; otherwise
        // stale comes at once and cancelled-1 follows 300 ms later. The script is used up by the
        // first list request.
        s->platform->script("GET", kList, Script{Response::ok(testing::pageOf({"stale"}, 1, 1)), firstIsSlow ? 400 : 0, {}, 1});
        s->platform->setDelay("GET", kList, firstIsSlow ? 0 : 300);
        ReservationsController list(s->api.get());
        QSignalSpy changed(&list, &ReservationsController::listChanged);
        list.setView("past");
        // Makes sure the first request has reached the platform and taken the scripted reply
        // before the second one is sent, so its fast answer really comes back during the newer
        // load.
        if (!firstIsSlow)
            QVERIFY(testing::waitFor([&] { return s->sentTo(kList).size() == 1; }));
        list.setView("cancelled");
        QVERIFY(list.loading());
        changed.clear();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        // The pause is longer than the 400 ms of the slow reply, so a stale page that wrongly
        // landed would show up as a second listChanged.
        QTest::qWait(500);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(idsIn(list.groups()), QStringList{"cancelled-1"});
        QCOMPARE(s->sentTo(kSummary).size(), 0);   // a change of view does not reload the counts
    }

    void viewAndPageGuards()
    {
        serveNamedPages();
        ReservationsController list(s->api.get());
        QSignalSpy views(&list, &ReservationsController::viewChanged);
        // View names are matched exactly: a capital, a trailing blank, a hyphen for the underscore
        // or the empty string leaves the list as it is and sends nothing.
        for (const char *bad : {"Today", "packages", "", "all ", "needs-action"})
            list.setView(bad);
        list.setPage(0);
        list.setPage(-1);
        list.setPage(1);
        QTest::qWait(100);
        QVERIFY(s->platform->requests().isEmpty());
        QCOMPARE(views.size(), 0);
        QCOMPARE(list.view(), QStringLiteral("needs_action"));

        // Nothing has loaded yet, so totalPages() holds no figure from the server; a check against
        // it in setPage() would wrongly refuse page 3.
        list.setPage(3);
        QVERIFY(testing::waitFor([&] { return settled(list) && list.page() == 3; }));
        list.setView("needs_action");   // the current view on page 3: page 1 again, no viewChanged
        QCOMPARE(list.page(), 1);
        QVERIFY(testing::waitFor([&] { return settled(list); }));
        QCOMPARE(views.size(), 0);
        QCOMPARE(s->sentTo(kList).last().query.queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(list.totalPages(), 3);
        QCOMPARE(list.total(), 41);
    }

    void payloadReadings_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::newRow("pages zero") << QByteArray(R"({"success":true,"data":{"items":[{"id":"x"}],"total":1,"total_pages":0}})") << 1 << 1 << 1;
        QTest::newRow("pages missing, no items") << QByteArray(R"({"success":true,"data":{"items":[],"total":2}})") << 0 << 2 << 1;
        QTest::newRow("items not an array") << QByteArray(R"({"success":true,"data":{"items":{"id":"x"},"total":1}})") << 0 << 1 << 1;
        QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":[{"id":"x"}]})") << 0 << 0 << 1;
    }
    void payloadReadings()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, groups);
        QFETCH(int, total);
        QFETCH(int, pages);
        s->platform->script("GET", kList, Script{Response::raw(200, body, "application/json")});
        ReservationsController list(s->api.get());
        list.setView("all");
        QVERIFY(testing::waitFor([&] { return settled(list); }));
        QCOMPARE(list.groups().size(), groups);
        QCOMPARE(list.total(), total);
        QCOMPARE(list.totalPages(), pages);
        QVERIFY(list.error().isEmpty());
    }

    // Customers' bookings are banded by package in "upcoming", "past" and
    // "all" only; every row is decorated with the same instant.
    void subGroupsSplitByView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("upcoming") << "upcoming" << QStringList{"5 Surf Lessons", "Single bookings"};
        QTest::newRow("all") << "all" << QStringList{"5 Surf Lessons", "Single bookings"};
        QTest::newRow("past") << "past" << QStringList{"5 Surf Lessons", "Single bookings"};
        // Views that do not split keep one unnamed band with the customer's rows, so code that
        // reads subGroups need not treat these views apart.
        QTest::newRow("today") << "today" << QStringList{""};
        QTest::newRow("needs action") << "needs_action" << QStringList{""};
        QTest::newRow("staying") << "staying" << QStringList{""};
        QTest::newRow("cancelled") << "cancelled" << QStringList{""};
    }
    void subGroupsSplitByView()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, labels);
        const QJsonArray items{
            QJsonObject{{"id", "p1"}, {"contact_email", "Carlo@Example.ph "}, {"contact_name", "Carlo"}, {"package_name", "5 Surf Lessons"},
                        {"from_package", true}, {"status", "confirmed"}, {"slot_date", "2025-03-12"}},
            QJsonObject{{"id", "s1"}, {"contact_email", "carlo@example.ph"}, {"contact_name", "Carlo"}, {"status", "pending_payment"},
                        {"payment_status", "awaiting_verification"}, {"slot_date", "2025-03-10"}},
            QJsonObject{{"id", "p2"}, {"contact_email", "carlo@example.ph"}, {"package_name", "5 Surf Lessons"}, {"from_package", true},
                        {"status", "confirmed"}, {"slot_date", "2025-03-19"}},
            QJsonObject{{"id", "w1"}, {"guest_name", "Noel"}, {"status", "confirmed"}, {"slot_date", "2025-03-12"}},
        };
        s->platform->script("GET", kList, Script{Response::ok(testing::pageOfRecords(items, 4, 1))});
        ReservationsController list(s->api.get());
        list.setView(view);
        QVERIFY(testing::waitFor([&] { return settled(list); }));
        QCOMPARE(list.groups().size(), 2);
        const QVariantMap carlo = list.groups().first().toMap();
        QCOMPARE(carlo.value("key").toString(), QStringLiteral("carlo@example.ph"));
        QCOMPARE(carlo.value("name").toString(), QStringLiteral("Carlo"));
        // Just s1 has a proof waiting, so one row of three asks for attention; the confirmed ones
        // do not, though they too have an action.
        QCOMPARE(carlo.value("attention").toInt(), 1);
        // The span runs from the earliest to the latest date, not from the first row to the last:
        // the first row is the 12th, the earliest the 10th.
        QCOMPARE(carlo.value("span").toString(), QString::fromUtf8("2025-03-10 – 2025-03-19"));
        // The rows keep the order received: a sort by date would put s1 first and give verify
        // here.
        QCOMPARE(carlo.value("rows").toList().first().toMap().value("_action").toString(), QStringLiteral("check_in"));
        QStringList shown;
        int rows = 0;
        for (const QVariant &sub : carlo.value("subGroups").toList()) {
            shown << sub.toMap().value("label").toString();
            rows += sub.toMap().value("rows").toList().size();
        }
        QCOMPARE(shown, labels);
        QCOMPARE(rows, 3);
        QCOMPARE(list.groups().last().toMap().value("key").toString(), QStringLiteral("w1"));
    }

    // Each action posts its body to its path, says how it went in the
    // notice with the outcome's tone, reloads the counts and the page, and
    // then reports the change.
    void actions_data()
    {
        // The action is the method's name, called through the meta-object, and the number picks a
        // demo booking whose status allows that action. The last column is the status the booking
        // should have afterwards.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("status");
        QTest::newRow("check in") << "checkIn" << "4812" << "/tenant/reservations/%1/check-in" << QJsonObject()
                                  << "Checked in." << "checked_in";
        QTest::newRow("release") << "release" << "4831" << "/tenant/reservations/%1/release" << QJsonObject{{"note", ""}}
                                 << "Slot released. The customer has been told their payment wasn't received." << "cancelled";
        QTest::newRow("complete") << "complete" << "4891" << "/tenant/reservations/%1/complete" << QJsonObject()
                                  << "Marked completed." << "completed";
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QString, number);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, notice);
        QFETCH(QString, status);
        const QString id = idOf(number.toLatin1());
        ReservationsController list(s->api.get());
        // The all view is used because the action changes the status; a narrower view could lose
        // the booking, and the search at the end would fail.
        list.setView("all");
        QVERIFY(testing::waitFor([&] { return settled(list); }));
        list.checkIn("");   // leaves an earlier notice for the action to clear
        QVERIFY(!list.notice().isEmpty());

        // One shared log for four signals, filled in from the getters at the moment each fires. It
        // therefore checks that the state is already set when a signal goes out, besides the order
        // of the signals. Connecting after the first load keeps that load out of the log.
        QStringList order;
        connect(&list, &ReservationsController::busyChanged, this, [&] { order << "busy:" + list.busyId(); });
        connect(&list, &ReservationsController::noticeChanged, this,
                [&] { order << "notice:" + list.noticeTone() + ":" + list.notice(); });
        connect(&list, &ReservationsController::loadingChanged, this, [&] { order << (list.loading() ? "loading" : "loaded"); });
        connect(&list, &ReservationsController::mutated, this, [&] { order << "mutated"; });
        s->platform->clearRequests();
        AnswerWait summary(*s->platform, "GET", kSummary);

        // checkIn, release and complete must stay invokable by name with a QString; after a rename
        // the call would merely print a warning and the wait below would time out.
        QMetaObject::invokeMethod(&list, action.toLatin1().constData(), Q_ARG(QString, id));
        QVERIFY(testing::waitFor([&] { return order.contains("loaded"); }));
        // The booking becomes busy and the old notice goes, then the reply frees it and sets the
        // new notice, then the reload begins. mutated comes while the list is still loading, so a
        // listener cannot count on seeing the new rows yet.
        QCOMPARE(order, (QStringList{"busy:" + id, "notice::", "busy:", "notice:success:" + notice, "loading", "mutated", "loaded"}));
        const QList<Request> posts = s->sentTo(path.arg(id));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json(), body);
        // The bytes are compared too: actions without fields post {} and not an empty body.
        QCOMPARE(posts.first().body, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QVERIFY(summary.wait());
        // The list shows the booking as it is now.
        bool found = false;
        for (const QVariant &g : list.groups()) {
            for (const QVariant &row : g.toMap().value("rows").toList()) {
                if (row.toMap().value("id").toString() == id) {
                    found = true;
                    QCOMPARE(row.toMap().value("status").toString(), status);
                }
            }
        }
        QVERIFY(found);
    }

    // A refused action: the server's words in the notice, in the warning
    // tone whatever they begin with; the list reloads; no change reported.
    void failedAction_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("the platform's refusal") << "";
        QTest::newRow("an error that reads like success") << "Checked in already on another device.";
        QTest::newRow("marked") << "Marked as a duplicate; nothing was changed.";
    }
    void failedAction()
    {
        QFETCH(QString, error);
        const QString id = idOf("4803");   // completed: the platform refuses a check-in
        const QString path = QStringLiteral("/tenant/reservations/%1/check-in").arg(id);
        if (!error.isEmpty())
            s->platform->script("POST", path, Script{Response::fail(409, error, "invalid_status")});
        ReservationsController list(s->api.get());
        QSignalSpy mutated(&list, &ReservationsController::mutated);
        // Nothing has been loaded before the action, so these two answers can come only from the
        // reload after the refusal.
        AnswerWait summary(*s->platform, "GET", kSummary);
        AnswerWait page(*s->platform, "GET", kList);
        list.checkIn(id);
        QCOMPARE(list.busyId(), id);
        QVERIFY(summary.wait());
        QVERIFY(page.wait());
        QVERIFY(list.busyId().isEmpty());
        QCOMPARE(list.notice(), error.isEmpty() ? QStringLiteral("Only a confirmed booking can be checked in.") : error);
        QCOMPARE(list.noticeTone(), QStringLiteral("warning"));
        QCOMPARE(mutated.size(), 0);
    }

    // One action at a time: a second one while the first runs is dropped.
    void secondActionDropped()
    {
        const QString first = idOf("4812");
        // Holding the first reply for 300 ms keeps that action running and leaves time for a
        // wrongly sent second post to reach the platform.
        s->platform->setDelay("POST", QStringLiteral("/tenant/reservations/%1/check-in").arg(first), 300);
        ReservationsController list(s->api.get());
        QSignalSpy busy(&list, &ReservationsController::busyChanged);
        QSignalSpy mutated(&list, &ReservationsController::mutated);
        list.checkIn(first);
        list.release(idOf("4831"));
        list.complete(idOf("4891"));
        QVERIFY(mutated.wait());
        QTest::qWait(100);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(mutated.size(), 1);
        QCOMPARE(list.notice(), QStringLiteral("Checked in."));
        QCOMPARE(s->sentTo(QStringLiteral("/tenant/reservations/%1/release").arg(idOf("4831"))).size(), 0);
        QCOMPARE(s->sentTo(QStringLiteral("/tenant/reservations/%1/complete").arg(idOf("4891"))).size(), 0);
    }

    // An id that cannot name one booking sends nothing: "." and ".." would
    // post to "/tenant/reservations/check-in" or "/tenant/check-in".
    void unusableIdSendsNothing_data()
    {
        testing::addUnusableIdRows();
    }
    void unusableIdSendsNothing()
    {
        QFETCH(QString, id);
        ReservationsController list(s->api.get());
        QSignalSpy busy(&list, &ReservationsController::busyChanged);
        list.checkIn(id);
        list.release(id);
        list.complete(id);
        QTest::qWait(150);
        // Covers the reloads as well: a refused id does not fetch the counts or the list, unlike
        // an action the platform refuses.
        QVERIFY(s->platform->requests().isEmpty());
        QCOMPARE(busy.size(), 0);
        QCOMPARE(list.notice(), api_path::unusableIdText());
        QCOMPARE(list.noticeTone(), QStringLiteral("warning"));
    }

    void idIsOneSegment()
    {
        s->platform->route("POST", "/tenant/reservations/:id/complete",
                           [](const Request &r) { return Response::ok(QJsonObject{{"id", r.params.value("id").toString()}}); });
        ReservationsController list(s->api.get());
        QSignalSpy mutated(&list, &ReservationsController::mutated);
        // Slash and percent sign must be escaped, as in a%2Fb%25c. A bare slash would split the id
        // into two segments, and the :id route would not match.
        list.complete("a/b%c");
        QVERIFY(mutated.wait());
        const QList<Request> posts = s->platform->requests();
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().params.value("id").toString(), QStringLiteral("a/b%c"));
    }

    // An action that empties the last page shows the new last page.
    void actionEmptyingLastPageMovesBack()
    {
        bool done = false;
        // Before the check-in there are 21 bookings on 2 pages, afterwards 20 on 1. A request for
        // page 2 then gets an empty list with the new page count instead of an error, and the
        // controller has to draw the conclusion.
        s->platform->route("GET", kList, [&done](const Request &r) {
            const int page = r.queryValue("page").toInt();
            if (!done)
                return Response::ok(testing::pageOf({QStringLiteral("p%1").arg(page)}, 21, 2));
            return Response::ok(page == 1 ? testing::pageOf({"p1"}, 20, 1) : testing::pageOf({}, 20, 1));
        });
        s->platform->route("POST", "/tenant/reservations/:id/check-in", [&done](const Request &) {
            done = true;
            return Response::ok(QJsonObject());
        });
        ReservationsController list(s->api.get());
        list.setPage(2);
        QVERIFY(testing::waitFor([&] { return settled(list) && list.page() == 2; }));
        list.checkIn("p2");
        // The reload of page 2 finds no rows and a total of 1 page, so the controller must ask
        // again for page 1 by itself; no call here does it.
        QVERIFY(testing::waitFor([&] { return settled(list) && list.page() == 1; }));
        QCOMPARE(idsIn(list.groups()), QStringList{"p1"});
        QCOMPARE(list.totalPages(), 1);
    }

    // A failed load of another view shows none of the old view's groups or
    // figures; a failed page change stays on the page on show; a failed
    // reload of the same view keeps what is on show.
    void failedLoads()
    {
        QString failView;
        QString failPage;
        // The handler reads failView and failPage by reference, so the steps below switch failures
        // on and off between loads. While empty they match no request, as the controller's list
        // requests carry both a view and a page.
        s->platform->route("GET", kList, [&](const Request &r) {
            if (r.queryValue("view") == failView || r.queryValue("page") == failPage)
                return Response::fail(503, QStringLiteral("Bookings are down."));
            return Response::ok(testing::pageOf({r.queryValue("view") + "-" + r.queryValue("page")}, 41, 3));
        });
        ReservationsController list(s->api.get());
        list.setView("upcoming");
        QVERIFY(testing::waitFor([&] { return settled(list); }));

        failPage = "2";
        list.setPage(2);
        // Waits for the end of loading alone, so that loaded() can be judged separately: it stays
        // true here and is false for the failed new view below.
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.error(), QStringLiteral("Bookings are down."));
        // The number goes with the rows on show; leaving it at 2 over the rows of page 1 would
        // mislabel them.
        QCOMPARE(list.page(), 1);
        QVERIFY(list.loaded());
        QCOMPARE(idsIn(list.groups()), QStringList{"upcoming-1"});
        QCOMPARE(list.total(), 41);

        failView = "upcoming";
        list.setView("upcoming");   // the same view again: what is on show stays
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(idsIn(list.groups()), QStringList{"upcoming-1"});
        QVERIFY(list.loaded());

        failView = "past";
        list.setView("past");
        QCOMPARE(idsIn(list.groups()), QStringList{"upcoming-1"});   // stays while the new view loads...
        QVERIFY(!list.loaded());                                     // ...but is not the new view's
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(!list.loaded());
        QVERIFY(list.groups().isEmpty());
        QCOMPARE(list.total(), 0);
        QCOMPARE(list.totalPages(), 1);
        QCOMPARE(list.page(), 1);
        QCOMPARE(list.view(), QStringLiteral("past"));

        failView.clear();
        failPage.clear();
        list.refresh();   // "Try again"
        QVERIFY(testing::waitFor([&] { return settled(list); }));
        QVERIFY(list.error().isEmpty());
        QCOMPARE(idsIn(list.groups()), QStringList{"past-1"});
    }

    void failedSummaryKeepsTheCounts()
    {
        serveNamedPages();
        serveSummary({{"needs_action", 4}, {"today", 2}});
        ReservationsController list(s->api.get());
        QSignalSpy counts(&list, &ReservationsController::summaryChanged);
        list.refresh();
        QVERIFY(counts.wait());
        // The failure is put in place after the first counts have arrived, so there is something
        // to keep.
        s->platform->script("GET", kSummary, Script{Response::fail(500, "down")});
        AnswerWait summary(*s->platform, "GET", kSummary);
        list.refresh();
        QVERIFY(summary.wait());
        // The platform has answered when wait() returns, but the reply may not have reached the
        // controller yet; the short pause lets it be handled before the checks.
        QTest::qWait(50);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(list.summary().value("today").toInt(), 2);
        QVERIFY(list.error().isEmpty());
    }

    void pollsWhileActive()
    {
        serveNamedPages();
        ReservationsController list(s->api.get());
        // Set before activate(); 60 ms keeps the test short. Three requests of each kind mean the
        // activation's own plus at least two from the timer.
        list.setPollInterval(60);
        list.activate();
        QVERIFY(testing::waitFor([&] { return s->sentTo(kSummary).size() >= 3 && s->sentTo(kList).size() >= 3; }));
        list.deactivate();
        // Lets requests already sent arrive before the count is taken. The 200 ms after it would
        // hold about three more polls if the timer were still running.
        QTest::qWait(50);
        const int count = s->sentTo(kList).size();
        QTest::qWait(200);
        QCOMPARE(s->sentTo(kList).size(), count);
        QVERIFY(list.loaded());   // deactivation keeps what was loaded
    }

    // The end of a session forgets everything, arms the move to "today"
    // again and drops every reply still on its way.
    void resetForgetsTheSession()
    {
        serveNamedPages();
        serveSummary({{"needs_action", 0}});
        ReservationsController list(s->api.get());
        list.activate();
        QVERIFY(testing::waitFor([&] { return settled(list) && list.view() == "today"; }));
        list.setPage(2);
        QVERIFY(testing::waitFor([&] { return settled(list) && list.page() == 2; }));
        list.checkIn(".");
        QVERIFY(!list.notice().isEmpty());

        // Replies of the ended session: an action, a summary and a page.
        const QString late = QStringLiteral("/tenant/reservations/late/check-in");
        s->platform->route("POST", "/tenant/reservations/:id/check-in", [](const Request &) { return Response::ok(QJsonObject()); });
        // Delays of 200 ms keep the three replies on their way when reset() runs, a few statements
        // later and with no event loop in between.
        s->platform->setDelay("POST", late, 200);
        s->platform->setDelay("GET", kSummary, 200);
        s->platform->setDelay("GET", kList, 200);
        list.checkIn("late");
        list.refresh();
        QVERIFY(list.loading());
        QSignalSpy mutated(&list, &ReservationsController::mutated);
        AnswerWait action(*s->platform, "POST", late);

        list.reset();
        QCOMPARE(list.view(), QStringLiteral("needs_action"));
        QCOMPARE(list.page(), 1);
        QCOMPARE(list.totalPages(), 1);
        QCOMPARE(list.total(), 0);
        QVERIFY(list.groups().isEmpty());
        QVERIFY(!list.loaded());
        QVERIFY(list.summary().isEmpty());
        QVERIFY(!list.loading());
        QVERIFY(list.error().isEmpty());
        QVERIFY(list.busyId().isEmpty());
        QVERIFY(list.notice().isEmpty());
        QVERIFY(list.noticeTone().isEmpty());
        QVERIFY(!list.polling());

        // The platform has now answered the action, and the pause covers the 200 ms of the page
        // and the summary. A reply getting through would refill the groups, the counts or the
        // notice, or report a change.
        QVERIFY(action.wait());
        QTest::qWait(300);
        QVERIFY(list.groups().isEmpty());
        QVERIFY(list.summary().isEmpty());
        QVERIFY(list.notice().isEmpty());
        QCOMPARE(mutated.size(), 0);

        // The next session moves to "today" again.
        s->platform->setDelay("GET", kSummary, 0);
        s->platform->setDelay("GET", kList, 0);
        list.activate();
        QVERIFY(testing::waitFor([&] { return settled(list) && list.view() == "today"; }));
        QCOMPARE(idsIn(list.groups()), QStringList{"today-1"});
        list.deactivate();
    }
};

QTEST_GUILESS_MAIN(TestReservations)
#include "tst_reservations.moc"
