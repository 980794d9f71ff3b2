/*
 * Drives a small PagedController subclass against a local server and checks its paging, tabs,
 * polling, actions, proof links and reset. The usual route names its rows after the tab, the page
 * and a running number, so a row's id tells which request it came from. Tests steer the server
 * through scripted answers, delays and refusals, and wait on the event loop for the replies. Many
 * checks stand directly after a call on purpose: they pin down what the list shows before its
 * reply lands, which matters as much as the final state.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "controllers/PagedController.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"
#include "tests/support/UnusableIds.h"

using namespace brivel;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::idsOf;
using brivel::testing::pageOf;

namespace {

// A minimal list on "/test/list" with tabs "a", "b" and "all".
class TestList : public PagedController
{
public:
    // Tab "a" is the starting tab and also the one reset() returns to. The using-declarations
    // below give the tests public access to these members of the base class.
    explicit TestList(ApiClient *api) : PagedController(api, QStringLiteral("a")) {}
    using PagedController::act;
    using PagedController::fetchProofAt;
    using PagedController::forgetProof;
    using PagedController::setNotice;

protected:
    QString endpoint() const override { return QStringLiteral("/test/list"); }
    void addQuery(QUrlQuery &q) const override
    {
        // Tab "all" adds no status at all, so its query begins with the page. The base class
        // appends page and page_size after whatever is added here.
        if (tab() != QLatin1String("all"))
            q.addQueryItem(QStringLiteral("status"), tab());
    }
    bool validTab(const QString &t) const override
    {
        // A tab refused here makes setTab do nothing: no signal, no request and no change of page.
        return t == QLatin1String("a") || t == QLatin1String("b") || t == QLatin1String("all");
    }
    QVariantMap decorateRow(const QVariantMap &row) const override
    {
        QVariantMap out = row;
        // The mark proves that a row went through this method. It is added to an empty row as
        // well, so elements that are no objects can be checked too.
        out.insert(QStringLiteral("_seen"), true);
        return out;
    }
};

} // namespace

class TestPagedController : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::SignedIn> s;
    // Counts the requests answered or refused by serveList's route. Scripted answers and routes
    // set by a single test do not raise it.
    int served = 0;
    QString failTab;   // a tab whose loads the stand-in refuses
    QString failPage;  // a page whose loads the stand-in refuses

    // Serves rows named after the tab, page and the request's number.
    // Serves `rowsLeft` rows named by their place, 20 a page.
    void serveRowsLeft(const int &rowsLeft)
    {
        // The count is captured by reference, so a test changes later replies just by changing its
        // variable. That variable must outlive every request to this route.
        s->platform->route("GET", "/test/list", [&rowsLeft](const Request &r) {
            const int page = r.query.queryItemValue("page").toInt();
            // Rounds up and never goes below one page: 41 rows give 60 / 20 = 3, 40 give 59 / 20 =
            // 2, and 0 rows give 1.
            const int pages = qMax(1, (rowsLeft + 19) / 20);
            QStringList ids;
            // For page 3 the loop starts at 40, so 41 rows yield the single id "40" and 40 rows
            // yield an empty page.
            for (int i = (page - 1) * 20; i < qMin(rowsLeft, page * 20); ++i)
                ids << QString::number(i);
            return Response::ok(pageOf(ids, rowsLeft, pages));
        });
    }

    void serveList()
    {
        // Besides setting up each test, this is called in the middle of one to put the usual route
        // back, so the counter and both refusals start afresh.
        served = 0;
        failTab.clear();
        failPage.clear();
        s->platform->route("GET", "/test/list", [this](const Request &r) {
            ++served;
            const QString tab = r.query.queryItemValue(QStringLiteral("status"));
            const QString page = r.query.queryItemValue(QStringLiteral("page"));
            // The checks for an empty setting are needed because tab "all" sends no status. Its
            // empty value would otherwise equal an unset failTab and be refused.
            if ((!failTab.isEmpty() && tab == failTab) || (!failPage.isEmpty() && page == failPage))
                return Response::fail(500, QStringLiteral("List is down."));
            // The first load of tab a gives the id "a1-1". The total and page count are the same
            // for all tabs, so tests about figures set another route or compare with the fallback
            // values.
            return Response::ok(pageOf({tab + page + "-" + QString::number(served)}, 41, 3));
        });
    }

private slots:
    void init()
    {
        // The session comes first, since serveList registers its route on the session's platform.
        // A fresh one for each test also empties the request log.
        s = std::make_unique<testing::SignedIn>();
        serveList();
    }
    // The lists are local to the tests and already gone here, so none of them outlives the
    // ApiClient it points to.
    void cleanup() { s.reset(); }

    void queryCarriesFilterThenPage()
    {
        TestList list(s->api.get());
        list.activate();
        // Waiting for rows as well as for the end of loading keeps the check from passing before
        // the first load has begun.
        QVERIFY(testing::waitFor([&] { return !list.loading() && !list.items().isEmpty(); }));
        const Request first = s->sentTo("/test/list").last();
        // The comparison covers the order too: the filter of the subclass, then the page, then the
        // page size.
        QCOMPARE(first.query.toString(), QStringLiteral("status=a&page=1&page_size=20"));
        QCOMPARE(list.total(), 41);
        QCOMPARE(list.totalPages(), 3);
        QCOMPARE(list.items().first().toMap().value("_seen").toBool(), true);

        list.setTab(QStringLiteral("all"));
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(s->sentTo("/test/list").last().query.toString(), QStringLiteral("page=1&page_size=20"));
        list.deactivate();
    }

    void tabAndPageGuards()
    {
        TestList list(s->api.get());
        QSignalSpy tabs(&list, &PagedController::tabChanged);
        list.setTab(QStringLiteral("nope"));
        list.setPage(0);
        list.setPage(-2);
        list.setPage(1);   // the current page
        // Time for a request sent by mistake to reach the server. Without the pause the empty log
        // would prove nothing.
        QTest::qWait(100);
        QCOMPARE(s->sentTo("/test/list").size(), 0);
        QCOMPARE(tabs.size(), 0);

        // Nothing has been loaded yet, so the list knows of one page at most, and still asks for
        // page 3. A known page count is no upper limit for setPage.
        list.setPage(3);
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.page() == 3; }));
        list.setTab(QStringLiteral("a"));   // the current tab on page 3: back to page 1, no tabChanged
        QCOMPARE(list.page(), 1);
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(tabs.size(), 0);
        QCOMPARE(s->sentTo("/test/list").last().query.queryItemValue("page"), QStringLiteral("1"));

        list.setPage(9);   // beyond the last page: asked as given
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(s->sentTo("/test/list").last().query.queryItemValue("page"), QStringLiteral("9"));
    }

    void payloadReadings_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("totalKnown");   // a count the page may show
        QTest::newRow("pages zero") << QByteArray(R"({"success":true,"data":{"items":[{"id":"x"}],"total":1,"total_pages":0}})") << 1 << 1 << 1 << true;
        QTest::newRow("pages negative") << QByteArray(R"({"success":true,"data":{"items":[],"total":5,"total_pages":-3}})") << 0 << 5 << 1 << true;
        QTest::newRow("pages missing") << QByteArray(R"({"success":true,"data":{"items":[],"total":2}})") << 0 << 2 << 1 << true;
        // The total reads 0 in this row and in the one for a real zero. Only totalKnown tells a
        // count from a fallback, which is why it has its own column.
        QTest::newRow("data not object") << QByteArray(R"({"success":true,"data":[1,2]})") << 0 << 0 << 1 << false;
        QTest::newRow("no items") << QByteArray(R"({"success":true,"data":{"total":"7"}})") << 0 << 0 << 1 << false;
        // The two readings are independent: the fraction makes the total unknown, while the page
        // count of 2 is still taken.
        QTest::newRow("item not object") << QByteArray(R"({"success":true,"data":{"items":[3,{"id":"y"}],"total":2.5,"total_pages":2}})") << 2 << 0 << 2 << false;
        QTest::newRow("total zero is a count") << QByteArray(R"({"success":true,"data":{"items":[],"total":0}})") << 0 << 0 << 1 << true;
        QTest::newRow("total missing") << QByteArray(R"({"success":true,"data":{"items":[{"id":"x"},{"id":"y"},{"id":"z"}]}})") << 3 << 0 << 1 << false;
        QTest::newRow("total null") << QByteArray(R"({"success":true,"data":{"items":[{"id":"x"}],"total":null}})") << 1 << 0 << 1 << false;
        // A negative total falls back to 0 and counts as unknown, unlike a negative page count,
        // which becomes 1 without touching the total.
        QTest::newRow("total negative") << QByteArray(R"({"success":true,"data":{"items":[{"id":"x"}],"total":-4}})") << 1 << 0 << 1 << false;
        QTest::newRow("total a boolean") << QByteArray(R"({"success":true,"data":{"items":[],"total":true}})") << 0 << 0 << 1 << false;
    }
    void payloadReadings()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        QFETCH(int, total);
        QFETCH(int, pages);
        // The scripted answer takes the place of the usual route, so the exact bytes of the row
        // reach the list.
        s->platform->script("GET", "/test/list", Script{Response::raw(200, body, "application/json")});
        TestList list(s->api.get());
        QSignalSpy changed(&list, &PagedController::listChanged);
        list.refresh();
        QVERIFY(changed.wait());
        QCOMPARE(list.items().size(), rows);
        QCOMPARE(list.total(), total);
        QCOMPARE(list.totalPages(), pages);
        // QTEST compares with the column of that name directly, so this value needs no QFETCH.
        QTEST(list.totalKnown(), "totalKnown");
        for (const QVariant &row : list.items())
            QVERIFY(row.toMap().value("_seen").toBool());   // every element decorated, even a non-object
    }

    // Whatever order the replies arrive in, only the newest load is shown.
    void staleRepliesDropped_data()
    {
        QTest::addColumn<bool>("firstIsSlow");
        QTest::newRow("first reply arrives last") << true;
        QTest::newRow("first reply arrives first") << false;
    }
    void staleRepliesDropped()
    {
        QFETCH(bool, firstIsSlow);
        // Used for one request and held back 400 ms: the first load gets the stale row late, while
        // the second is answered by the usual route at once.
        if (firstIsSlow)
            s->platform->script("GET", "/test/list", Script{Response::ok(pageOf({"stale"}, 1, 1)), 400, {}, 1});
        TestList list(s->api.get());
        QSignalSpy changed(&list, &PagedController::listChanged);
        list.refresh();
        // Waits until the first request has reached the server, so it is answered before the tab
        // changes the query. The list may not have handled that reply yet, and must drop it if it
        // comes after the change.
        if (!firstIsSlow)
            QVERIFY(testing::waitFor([&] { return s->sentTo("/test/list").size() == 1; }));
        list.setTab(QStringLiteral("b"));
        // Forgets the signals sent up to and including the tab change, so the count below covers
        // the arriving replies alone.
        changed.clear();
        QVERIFY(testing::waitFor([&] { return changed.size() == 1 && !list.loading(); }));
        QTest::qWait(600);   // the slow reply has landed by now and must change nothing
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.tab(), QStringLiteral("b"));
        // Only the prefix is compared, since the number differs between the rows: the scripted
        // answer is not counted, giving "b1-1", while two routed loads give "b1-2".
        QVERIFY(idsOf(list.items()).first().startsWith("b1-"));
    }

    void pollsWhileActive()
    {
        TestList list(s->api.get());
        list.setPollInterval(60);
        list.activate();
        // Activation accounts for one load at most, so three requests show that the timer repeats.
        QVERIFY(testing::waitFor([&] { return s->sentTo("/test/list").size() >= 3; }));
        list.deactivate();
        QVERIFY(!list.polling());
        // A request already on its way may still arrive after deactivate. The pause lets it be
        // counted before the number is taken that must then stay the same.
        QTest::qWait(50);
        const int count = s->sentTo("/test/list").size();
        QTest::qWait(200);
        QCOMPARE(s->sentTo("/test/list").size(), count);
    }

    void successOrderAndGuard()
    {
        s->platform->route("POST", "/test/act/:id", [](const Request &) { return Response::ok({}, "done"); });
        // Keeps the first action open while the second is tried, so the guard meets a list that is
        // really busy.
        s->platform->setDelay("POST", "/test/act/1", 150);
        TestList list(s->api.get());
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));

        // Connected after the first load has ended, so the recorded order begins with the action.
        QStringList order;
        connect(&list, &PagedController::busyChanged, this, [&] { order << "busy:" + list.busyId(); });
        connect(&list, &PagedController::noticeChanged, this, [&] { order << "notice"; });
        connect(&list, &PagedController::loadingChanged, this, [&] { order << (list.loading() ? "loading" : "loaded"); });
        connect(&list, &PagedController::mutated, this, [&] { order << "mutated"; });

        list.act("1", "/test/act/1", {{"x", 1}}, [&](const ApiResult &r) {
            order << "handler";
            list.setNotice(r.message);
        });
        list.act("2", "/test/act/2", {}, [&](const ApiResult &) { order << "second handler"; });   // dropped
        QVERIFY(testing::waitFor([&] { return order.contains("loaded"); }));
        // The row is released before the handler runs, and the handler's setNotice gives "notice".
        // The reload starts before mutated is sent, and its reply comes last. A listener to
        // mutated therefore finds the list idle for actions but already loading.
        QCOMPARE(order, (QStringList{"busy:1", "busy:", "handler", "notice", "loading", "mutated", "loaded"}));
        QCOMPARE(s->sentTo("/test/act/2").size(), 0);
        QCOMPARE(s->sentTo("/test/act/1").first().json(), (QJsonObject{{"x", 1}}));
        QCOMPARE(list.notice(), QStringLiteral("done"));
    }

    void failedActionKeepsListAndNotice()
    {
        s->platform->route("POST", "/test/act/:id", [](const Request &) {
            return Response::fail(422, QStringLiteral("Not allowed now."));
        });
        TestList list(s->api.get());
        list.setNotice("earlier");
        QSignalSpy busy(&list, &PagedController::busyChanged);
        QSignalSpy mutated(&list, &PagedController::mutated);
        bool handled = false;
        list.act("7", "/test/act/7", {}, [&](const ApiResult &) { handled = true; });
        // One signal for taking the row and one for releasing it, by which time the failure has
        // been handled.
        QVERIFY(testing::waitFor([&] { return busy.size() == 2; }));
        // Leaves room for a reload started by mistake, so the checks for no mutation and no list
        // request mean something.
        QTest::qWait(100);
        QCOMPARE(list.actionError(), QStringLiteral("Not allowed now."));
        QVERIFY(list.busyId().isEmpty());
        QVERIFY(!handled);
        QCOMPARE(mutated.size(), 0);
        QCOMPARE(s->sentTo("/test/list").size(), 0);
        QCOMPARE(list.notice(), QStringLiteral("earlier"));

        list.clearActionError();
        // The error shares its signal with the busy row: clearing it sends busyChanged a third
        // time.
        QCOMPARE(busy.size(), 3);
        list.clearActionError();   // already empty: no signal
        QCOMPARE(busy.size(), 3);
    }

    void proofStateMerges()
    {
        int calls = 0;
        s->platform->route("GET", "/test/proof/:id", [&calls](const Request &) {
            // Only the second fetch fails, after the first has stored a link that the failure
            // could overwrite.
            if (++calls == 2)
                return Response::fail(410, QStringLiteral("That link has expired."));
            return Response::ok(QJsonObject{{"url", "https://files.example/p.png"}, {"content_type", "image/png"}, {"file_name", "p.png"}});
        });
        TestList list(s->api.get());
        list.fetchProofAt("s1", "/test/proof/%1");
        // The entry exists as soon as the call returns, before any reply. The whole map is
        // compared, so a url or viewed key set too early would fail.
        QCOMPARE(list.proofs().value("s1").toMap(), (QVariantMap{{"loading", true}, {"error", QString()}}));
        QVERIFY(testing::waitFor([&] { return !list.proofs().value("s1").toMap().value("loading").toBool(); }));
        QVariantMap entry = list.proofs().value("s1").toMap();
        QCOMPARE(entry.value("url").toString(), QStringLiteral("https://files.example/p.png"));
        QCOMPARE(entry.value("contentType").toString(), QStringLiteral("image/png"));
        QCOMPARE(entry.value("fileName").toString(), QStringLiteral("p.png"));
        QVERIFY(entry.value("viewed").toBool());

        // A new fetch updates the entry and does not replace it: the old url can still be read
        // while loading is true.
        list.fetchProofAt("s1", "/test/proof/%1");   // fails: the previous link stays beside the error
        entry = list.proofs().value("s1").toMap();
        QVERIFY(entry.value("loading").toBool());
        QCOMPARE(entry.value("url").toString(), QStringLiteral("https://files.example/p.png"));
        QVERIFY(testing::waitFor([&] { return !list.proofs().value("s1").toMap().value("loading").toBool(); }));
        entry = list.proofs().value("s1").toMap();
        QCOMPARE(entry.value("error").toString(), QStringLiteral("That link has expired."));
        QVERIFY(entry.value("viewed").toBool());

        QSignalSpy proofs(&list, &PagedController::proofsChanged);
        // Dropping an id without an entry sends no signal, so listeners are not told of a change
        // that did not happen.
        list.forgetProof("nobody");
        QCOMPARE(proofs.size(), 0);
        list.forgetProof("s1");
        QCOMPARE(proofs.size(), 1);
    }

    // An id that cannot name one row asks for no link: the entry shows why.
    void proofOfUnusableIdSendsNothing_data()
    {
        testing::addUnusableIdRows();
    }
    void proofOfUnusableIdSendsNothing()
    {
        QFETCH(QString, id);
        TestList list(s->api.get());
        list.fetchProofAt(id, "/test/proof/%1");
        QTest::qWait(150);
        // The complete log is checked and not one path, because an unusable id could end up in a
        // different address.
        QVERIFY(s->platform->requests().isEmpty());
        const QVariantMap entry = list.proofs().value(id).toMap();
        // Loading must be false, since no reply will ever come to end it. The error is filed under
        // the id exactly as it was given.
        QVERIFY(!entry.value("loading").toBool());
        QCOMPARE(entry.value("error").toString(), QStringLiteral("Could not open the file."));
    }

    // Two fetches of one row's proof, the first answered last: the newer
    // link stays, and the older one never replaces it.
    void latestProofLinkApplies()
    {
        s->platform->route("GET", "/test/proof/:id", [](const Request &) {
            return Response::ok(QJsonObject{{"url", "https://files.example/new.pdf"}, {"file_name", "new.pdf"}});
        });
        // Serves one request, 400 ms late, with the old link. The second fetch falls through to
        // the route above and overtakes it.
        s->platform->script("GET", "/test/proof/s1",
                            Script{Response::ok(QJsonObject{{"url", "https://files.example/old.pdf"}, {"file_name", "old.pdf"}}),
                                   400, {}, 1});
        // Created before the first fetch so that both answers are counted. Waiting for the new
        // link alone would end the test before the old one arrives.
        testing::AnswerWait links(*s->platform, "GET", "/test/proof/s1");
        TestList list(s->api.get());
        list.fetchProofAt("s1", "/test/proof/%1");
        // Makes sure the first fetch has taken the scripted answer. Sent together, the two could
        // reach the server in either order.
        QVERIFY(testing::waitFor([&] { return s->sentTo("/test/proof/s1").size() == 1; }));
        list.fetchProofAt("s1", "/test/proof/%1");
        QVERIFY(links.wait(2));
        // The server has sent both answers by now; the pause lets the client handle the later one.
        QTest::qWait(50);
        const QVariantMap entry = list.proofs().value("s1").toMap();
        QCOMPARE(entry.value("url").toString(), QStringLiteral("https://files.example/new.pdf"));
        QCOMPARE(entry.value("fileName").toString(), QStringLiteral("new.pdf"));
        QVERIFY(!entry.value("loading").toBool());
    }

    // A count shows only while it is the filter's own: not while another
    // tab is loading or failed to load, and again once that tab loads.
    void totalKnownOnlyForTheFilterOnShow()
    {
        TestList list(s->api.get());
        QVERIFY(!list.totalKnown());   // nothing loaded yet
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(list.totalKnown());
        QCOMPARE(list.total(), 41);

        failTab = QStringLiteral("b");
        QSignalSpy changed(&list, &PagedController::listChanged);
        list.setTab(QStringLiteral("b"));
        // Checked before the event loop runs again, so the old count is gone with the tab change
        // itself and not with the reply.
        QVERIFY2(!list.totalKnown(), "tab a's count taken for tab b");
        QVERIFY(changed.size() >= 1);   // announced at once
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(!list.totalKnown());
        // The refusal brings no count of its own, and tab a's 41 does not come back.
        QCOMPARE(list.total(), 0);

        failTab.clear();
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(list.totalKnown());
        QCOMPARE(list.total(), 41);

        // A failed reload of the tab on show keeps its count.
        failPage = QStringLiteral("1");
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(!list.error().isEmpty());
        QVERIFY(list.totalKnown());
    }

    // While another tab loads, the list gives none of the old tab's figures:
    // no pages for a pager, no total, while the old rows may stay on show.
    void aTabThatIsLoadingHasNoFigures()
    {
        TestList list(s->api.get());
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.totalPages(), 3);
        QCOMPARE(list.total(), 41);

        // The new figures differ from 41 and 3, so old, fallback and fresh values can be told
        // apart: the total goes from 41 to 0 and then to 7.
        s->platform->route("GET", "/test/list", [](const Request &) {
            return Response::ok(pageOf({QStringLiteral("b1")}, 7, 1));
        });
        QSignalSpy changed(&list, &PagedController::listChanged);
        list.setTab(QStringLiteral("b"));
        QVERIFY(list.loading());
        QVERIFY(changed.size() >= 1);
        QCOMPARE(list.totalPages(), 1);
        QCOMPARE(list.total(), 0);
        QVERIFY(!list.totalKnown());
        QCOMPARE(list.items().size(), 1);   // the old rows stay, marked by `loaded`
        QVERIFY(!list.loaded());

        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.total(), 7);
        QCOMPARE(list.totalPages(), 1);

        // A page change within the tab on show keeps its figures while it loads.
        serveList();
        list.refresh();
        // Asks for 3 pages as well, since the figures of the route before would say 1. The page
        // change then starts from the usual reply.
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.totalPages() == 3; }));
        list.setPage(2);
        QVERIFY(list.loading());
        QCOMPARE(list.totalPages(), 3);
        QCOMPARE(list.total(), 41);
    }

    // An answer with more rows than the page asked for shows the page alone,
    // and says so once; a full page says nothing.
    void rowsBeyondThePageAreDropped()
    {
        QJsonArray many;
        for (int i = 0; i < 10000; ++i)
            many.append(QJsonObject{{"id", QString::number(i)}});
        // The figures agree with each other, 500 pages of 20 making 10000, so the only thing out
        // of order is the number of rows sent.
        s->platform->script("GET", "/test/list", Script{Response::ok(testing::pageOfRecords(many, 10000, 500)), 0, {}, 1});
        TestList list(s->api.get());
        // Has to be set before the load. The test fails if the message does not come or differs in
        // a single character, which fixes the method, path and both numbers.
        QTest::ignoreMessage(QtWarningMsg, "[api] GET /test/list: 10000 rows for a page of 20; the first 20 are shown");
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.items().size(), ListController::kPageSize);
        QCOMPARE(idsOf(list.items()).first(), QStringLiteral("0"));
        QCOMPARE(idsOf(list.items()).last(), QStringLiteral("19"));
        // Cutting the rows leaves the count alone: it still gives the size of the whole list.
        QCOMPARE(list.total(), 10000);

        QStringList twenty;
        for (int i = 0; i < ListController::kPageSize; ++i)
            twenty << QStringLiteral("f%1").arg(i);
        s->platform->script("GET", "/test/list", Script{Response::ok(pageOf(twenty, 20, 1)), 0, {}, 1});
        // Set only now, after the expected warning has passed. Exactly 20 rows is the limit case
        // that must bring no "[api]" warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^\\[api\\]")));
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(idsOf(list.items()), twenty);
    }

    // A link that lands after its row's proof state was dropped stays dropped.
    void forgottenProofStaysForgotten()
    {
        s->platform->route("GET", "/test/proof/:id", [](const Request &) {
            return Response::ok(QJsonObject{{"url", "https://files.example/late.pdf"}});
        });
        s->platform->setDelay("GET", "/test/proof/s2", 200);
        TestList list(s->api.get());
        list.fetchProofAt("s2", "/test/proof/%1");
        // Lets the request leave while its answer is held for 200 ms, so the entry is dropped in
        // the middle of the fetch. The wait after it runs well past that answer.
        QTest::qWait(50);
        list.forgetProof("s2");
        QTest::qWait(400);
        QVERIFY(!list.proofs().contains("s2"));
    }

    // A failed load after a change of tab shows neither the old tab's rows nor its count.
    void failedTabLoadShowsNothingOfTheOldTab()
    {
        TestList list(s->api.get());
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.total() == 41; }));
        failTab = "b";
        list.setTab("b");
        QCOMPARE(list.items().size(), 1);   // the old rows stay while the new tab loads
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.error(), QStringLiteral("List is down."));
        QCOMPARE(list.tab(), QStringLiteral("b"));
        QVERIFY(list.items().isEmpty());
        QCOMPARE(list.total(), 0);
        // The page count falls back to 1 along with the total, so a pager cannot offer pages of
        // the tab that was left.
        QCOMPARE(list.totalPages(), 1);

        // A failed page change within one tab keeps that tab's rows.
        failTab.clear();
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.total() == 41; }));
        // The list is already on tab b, so this refuses the page change below without any change
        // of tab. That is the difference from the first half, where the rows had to go.
        failTab = "b";
        list.setPage(2);
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.total(), 41);
        QCOMPARE(list.items().size(), 1);
    }

    // `loaded` holds while the rows on show were loaded for the tab on show:
    // the page hides its count and empty state while it does not.
    void loadedFollowsTheTabOnShow()
    {
        TestList list(s->api.get());
        QVERIFY(!list.loaded());
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(list.loaded());

        QSignalSpy changed(&list, &PagedController::listChanged);
        failTab = "b";
        list.setTab("b");
        QVERIFY(!list.loaded());   // the rows and count on show are still tab a's
        QCOMPARE(changed.size(), 1);
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(!list.loaded());
        QCOMPARE(list.error(), QStringLiteral("List is down."));

        failTab.clear();
        list.refresh();   // "Try again"
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(list.loaded());
        QVERIFY(list.error().isEmpty());

        // Back to a tab whose rows are still on show: loaded again at once.
        s->platform->setDelay("GET", "/test/list", 300);
        list.setTab("a");
        QVERIFY(!list.loaded());
        list.setTab("b");
        // No reply has arrived since the change. The rows on show were loaded for tab b, and
        // choosing b again makes them match the tab at once.
        QVERIFY(list.loaded());
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QVERIFY(list.loaded());

        list.reset();
        QVERIFY(!list.loaded());
    }

    // After a failed page load the page on show is the current page again,
    // so "Next" asks for the next page once more instead of being ignored.
    void failedPageLoadReturnsToThePageOnShow()
    {
        TestList list(s->api.get());
        list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.totalPages() == 3; }));
        failPage = "2";
        QSignalSpy changed(&list, &PagedController::listChanged);
        list.setPage(2);
        // The page changes as soon as it is asked for. The failure takes it back to 1, the page
        // whose rows are still shown.
        QCOMPARE(list.page(), 2);
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        QCOMPARE(list.error(), QStringLiteral("List is down."));
        QCOMPARE(list.page(), 1);
        // The whole attempt, from asking for the page to going back, sends listChanged once.
        QCOMPARE(changed.size(), 1);
        QVERIFY(list.loaded());
        QVERIFY(idsOf(list.items()).first().startsWith("a1-"));

        failPage.clear();
        const int sent = s->sentTo("/test/list").size();
        list.setPage(2);
        QVERIFY(testing::waitFor([&] { return !list.loading(); }));
        // Exactly one more request shows that page 2 was asked for again. Had the list stayed on
        // page 2, the call would count as the current page and send nothing.
        QCOMPARE(s->sentTo("/test/list").size(), sent + 1);
        QCOMPARE(list.page(), 2);
        QVERIFY(idsOf(list.items()).first().startsWith("a2-"));
        QVERIFY(list.error().isEmpty());
    }

    // Answering the only row of the last page shows the new last page.
    void emptiedLastPageMovesBack()
    {
        int rowsLeft = 41;
        serveRowsLeft(rowsLeft);
        // The action changes the same variable the list route reads, so the reload after it
        // already sees 40 rows.
        s->platform->route("POST", "/test/act/:id", [&rowsLeft](const Request &) {
            --rowsLeft;
            return Response::ok();
        });
        TestList list(s->api.get());
        list.setPage(3);
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.items().size() == 1; }));
        QSignalSpy mutated(&list, &PagedController::mutated);
        // No handler is given, which an action allows: the list reloads and mutated is sent all
        // the same.
        list.act("40", "/test/act/40", {}, {});
        QVERIFY(testing::waitFor([&] { return mutated.size() == 1 && !list.loading() && list.page() == 2; }));
        // Page 2 may become current before its rows are there, so the full page is waited for
        // separately.
        QVERIFY(testing::waitFor([&] { return list.items().size() == 20; }));
        QCOMPARE(list.totalPages(), 2);
        QCOMPARE(list.total(), 40);
    }

    // The same on any load: a refresh, or the minute's refresh, that finds the
    // last page emptied elsewhere (the row answered in another section or by
    // someone else) shows the new last page, never an empty page beyond the end.
    void emptiedLastPageFoundByARefreshMovesBack_data()
    {
        QTest::addColumn<bool>("byPoll");
        QTest::newRow("refresh") << false;
        QTest::newRow("the minute's refresh") << true;
    }
    void emptiedLastPageFoundByARefreshMovesBack()
    {
        QFETCH(bool, byPoll);
        int rowsLeft = 41;
        serveRowsLeft(rowsLeft);
        TestList list(s->api.get());
        if (byPoll) {
            // A short interval takes the place of the minute, so the timer finds the empty page
            // within the test.
            list.setPollInterval(100);
            list.activate();
        }
        list.setPage(3);
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.page() == 3 && list.items().size() == 1; }));
        // Counts the times the list announces itself without rows. It is connected once page 3 is
        // on show, because earlier signals may come from a list that is still empty.
        int emptyShown = 0;
        connect(&list, &PagedController::listChanged, this, [&] { emptyShown += list.items().isEmpty() ? 1 : 0; });
        rowsLeft = 40;   // the only row of page 3 went elsewhere
        if (!byPoll)
            list.refresh();
        QVERIFY(testing::waitFor([&] { return !list.loading() && list.page() == 2 && list.items().size() == 20; }));
        // Stops the timer, so no further load changes the figures or lengthens the request log
        // while both are checked.
        list.deactivate();
        QCOMPARE(list.totalPages(), 2);
        QCOMPARE(list.total(), 40);
        QVERIFY(list.loaded());
        QCOMPARE(emptyShown, 0);   // page 3 of 2 was never on show
        // The empty page 3 was followed at once by page 2.
        QStringList pages;
        for (const Request &r : s->sentTo("/test/list"))
            pages << r.query.queryItemValue("page");
        // The last request for page 3 is taken because polling may have asked for it several times
        // while it still had its row. The one after it must be for page 2, without another try in
        // between.
        const qsizetype last3 = pages.lastIndexOf("3");
        QVERIFY(last3 >= 0 && last3 + 1 < pages.size());
        QCOMPARE(pages.at(last3 + 1), QStringLiteral("2"));
    }

    // Signing out empties the list, and replies of the ended session change nothing.
    void resetForgetsEverything()
    {
        s->platform->route("GET", "/test/proof/:id", [](const Request &) {
            return Response::ok(QJsonObject{{"url", "https://files.example/x.png"}});
        });
        // The action fails, so a late reply would leave an error behind if the list still listened
        // to it.
        s->platform->route("POST", "/test/act/:id", [](const Request &) { return Response::fail(500, "boom"); });
        TestList list(s->api.get());
        // A tab other than the first, so that the return to "a" can be seen after the reset.
        list.setTab("b");
        QVERIFY(testing::waitFor([&] { return !list.loading() && !list.items().isEmpty(); }));
        list.fetchProofAt("s1", "/test/proof/%1");
        QVERIFY(testing::waitFor([&] { return list.proofs().value("s1").toMap().value("viewed").toBool(); }));
        list.setNotice("Answered.");

        // All three replies are held for 200 ms, so the list, the action and the proof are still
        // open when reset is called.
        s->platform->setDelay("GET", "/test/list", 200);
        s->platform->setDelay("POST", "/test/act/1", 200);
        s->platform->setDelay("GET", "/test/proof/s9", 200);
        list.refresh();
        list.act("1", "/test/act/1", {}, {});
        list.fetchProofAt("s9", "/test/proof/%1");
        list.reset();

        // Used twice: directly after the reset, to show that nothing waits for a reply, and after
        // the late ones. Each would leave a trace here: rows and figures, an action error, or an
        // entry for "s9".
        auto empty = [&] {
            return list.items().isEmpty() && list.total() == 0 && list.totalPages() == 1 && list.page() == 1
                && list.tab() == "a" && !list.loading() && list.error().isEmpty() && list.busyId().isEmpty()
                && list.actionError().isEmpty() && list.notice().isEmpty() && list.proofs().isEmpty();
        };
        QVERIFY(empty());
        QTest::qWait(500);   // the late list, action and proof replies land now
        QVERIFY(empty());
    }
};

QTEST_GUILESS_MAIN(TestPagedController)
#include "tst_paged_controller.moc"
