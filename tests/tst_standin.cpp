// The stand-in platform over real loopback HTTP: envelope, routing and the
// route forms, scripted faults, the request log and the answered signal,
// keep-alive, and the session rules it enforces.
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "standin/Routing.h"
#include "support/Answers.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

using namespace brivel::standin;
using brivel::testing::AnswerWait;

namespace {

// One finished call as plain values, so a test can look at it after the network reply is gone. A
// status of 0 means no HTTP status arrived at all, which sets a drop, a stall or a time-out apart
// from a refusal such as 401.
struct Reply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    qint64 elapsedMs = 0;
    // A body that is not a JSON object, such as HTML or nothing, gives an empty object instead of
    // an error. Tests therefore pass a default that would fail the check when a key may be
    // missing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Useful only where data is an object. For a string, a number or null it is empty, so such
    // tests read json().value("data") instead.
    QJsonObject data() const { return json().value("data").toObject(); }
};

// Token parts use the URL alphabet of base64 without "=" padding, so parts rebuilt by a test must
// be encoded the same way to get as far as the signature check.
QByteArray b64url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Decodes the middle of the dot-separated parts without looking at the signature, so it reads
// forged tokens as well as real ones. Text with no second part ends up as an empty object, because
// value(1) falls back to an empty array.
QJsonObject claimsOf(const QString &token)
{
    const auto payload = QByteArray::fromBase64(token.toLatin1().split('.').value(1),
                                                QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

} // namespace

// Qt Test runs the private slots as test cases. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row, with init() and cleanup() around each
// run.
class TestStandin : public QObject {
    Q_OBJECT

private:
    // Both objects live for one run only. Routes, scripts, delays, account changes and the request
    // log set up by one test or row do not reach the next.
    Platform *platform = nullptr;
    QNetworkAccessManager *nam = nullptr;

    // Sends one request and blocks until it is finished, failed or timed out, running the event
    // loop meanwhile. Because it returns only then, route handlers may capture a test's local
    // variables by reference.
    Reply call(const QByteArray &method, const QString &path, const QByteArray &body = {},
               const QByteArray &bearer = {}, int timeoutMs = 5000)
    {
        // The path is joined to the base as text, so a test writes its own percent escapes and
        // query string, as in "/tenant/things/a%2Fb%20c/proof".
        QNetworkRequest req(QUrl(platform->baseUrl() + path));
        // When this time-out strikes, the reply is aborted and reports OperationCanceledError. The
        // wait further down is 5 s longer, so the abort comes first and the reply is finished by
        // the time its fields are read.
        req.setTransferTimeout(timeoutMs);
        req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // A POST is labelled as JSON even when its body is empty; other methods are labelled only
        // when they carry a body.
        if (!body.isEmpty() || method == "POST")
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Without a token the header is left out altogether, not sent empty. The "no token" rows
        // and the request log checks rely on that.
        if (!bearer.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + bearer);
        QElapsedTimer clock;
        clock.start();
        QNetworkReply *r = nam->sendCustomRequest(req, method, body);
        // The spy is attached after sending, so a reply that is already finished would never
        // signal it. The isFinished() check avoids sitting out the whole wait in that case.
        QSignalSpy done(r, &QNetworkReply::finished);
        if (!r->isFinished())
            done.wait(timeoutMs + 5000);
        Reply out;
        // Measured from before the send, so it includes any scripted delay and any repeat the
        // client makes by itself.
        out.elapsedMs = clock.elapsed();
        out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.error = r->error();
        // An aborted reply is closed, and reading a closed device yields nothing but a warning.
        if (r->isOpen())
            out.body = r->readAll();
        out.contentType = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        r->deleteLater();
        return out;
    }

    // Returns the whole answer, refusals included. On success the tokens are under data as
    // access_token and refresh_token, next to the user record.
    Reply login(const QString &email, const QString &password)
    {
        return call("POST", "/auth/login",
                    QJsonDocument(QJsonObject{{"email", email}, {"password", password}}).toJson());
    }

    // No bearer is sent: the token in the body is the only credential. An empty string still goes
    // out as a present key, which the rotation test uses to tell 422 for no token from 401 for an
    // unknown one.
    Reply refresh(const QString &token)
    {
        return call("POST", "/auth/refresh",
                    QJsonDocument(QJsonObject{{"refresh_token", token}}).toJson());
    }

private slots:
    // Runs before each test function and each data row. The platform has to listen first, since
    // call() builds its addresses from the platform's base URL.
    void init()
    {
        platform = new Platform(this);
        QVERIFY(platform->listen());
        nam = new QNetworkAccessManager(this);
    }

    // The client goes first, so its open connections end before the server does. Both have the
    // test object as parent, which lives for the whole run, so without these deletes they would
    // pile up until the end.
    void cleanup()
    {
        delete nam;
        delete platform;
    }

    void envelopeShapes_data()
    {
        // An index into the answers list in envelopeShapes(), so the rows and that list must stay
        // in step: 3 is the 422 answer with a code, 5 the HTML one.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("expected");   // compact JSON, or the raw body

        QTest::newRow("ok with data and message") << 0 << 200 << QByteArray("application/json")
            << QByteArray(R"({"data":{"n":1},"message":"Saved.","success":true})");
        QTest::newRow("ok without data") << 1 << 200 << QByteArray("application/json")
            << QByteArray(R"({"success":true})");
        // Null data is still sent as a key, while ok() without an argument leaves the key out. The
        // two rows keep that difference fixed.
        QTest::newRow("ok with null data") << 2 << 200 << QByteArray("application/json")
            << QByteArray(R"({"data":null,"success":true})");
        QTest::newRow("fail with code") << 3 << 422 << QByteArray("application/json")
            << QByteArray(R"({"code":"identity_verification_required","error":"Verify first.","success":false})");
        QTest::newRow("fail without code") << 4 << 500 << QByteArray("application/json")
            << QByteArray(R"({"error":"Boom.","success":false})");
        QTest::newRow("raw html") << 5 << 502 << QByteArray("text/html")
            << QByteArray("<html>bad gateway</html>");
    }

    void envelopeShapes()
    {
        QFETCH(int, which);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, expected);
        const QList<Response> answers{
            Response::ok(QJsonObject{{"n", 1}}, "Saved."),
            Response::ok(),
            Response::ok(QJsonValue(QJsonValue::Null)),
            Response::fail(422, "Verify first.", "identity_verification_required"),
            Response::fail(500, "Boom."),
            Response::raw(502, "<html>bad gateway</html>", "text/html"),
        };
        // The handler holds references to answers and which; both outlive it because call()
        // returns only once the exchange is over.
        platform->route("GET", "/shape", [&](const Request &) { return answers[which]; });
        const Reply r = call("GET", "/shape");
        QCOMPARE(r.status, status);
        QCOMPARE(r.contentType, contentType);
        // JSON is compared after parsing, so key order and white space do not matter. The raw body
        // has to match byte for byte.
        if (contentType == "application/json")
            QCOMPARE(QJsonDocument::fromJson(r.body), QJsonDocument::fromJson(expected));
        else
            QCOMPARE(r.body, expected);
    }

    void routingWithParams()
    {
        // Filled in by the parameter route each time it runs, so after a call these show what the
        // handler was given, not just what the client got back.
        QVariantMap seen;
        QString seenPath;
        platform->route("GET", "/tenant/things/:id/proof", [&](const Request &r) {
            seen = r.params;
            seenPath = r.path;
            return Response::ok(r.query.queryItemValue("kind", QUrl::FullyDecoded));
        });
        platform->route("GET", "/tenant/things/special/proof", [](const Request &) {
            return Response::ok("literal");
        });

        // The query reaches the handler separately from the path: kind is decoded to "pdf file",
        // while seenPath has neither the query nor the API base in it.
        Reply r = call("GET", "/tenant/things/42/proof?kind=pdf%20file");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value("data").toString(), QString("pdf file"));
        QCOMPARE(seen.value("id").toString(), QString("42"));
        QCOMPARE(seenPath, QString("/tenant/things/42/proof"));

        // An encoded "/" stays inside its one segment.
        r = call("GET", "/tenant/things/a%2Fb%20c/proof");
        // The path has to be split at "/" before it is decoded. Decoded first, "a/b c" would count
        // as two segments, the route would not match and this would be 404.
        QCOMPARE(r.status, 200);
        QCOMPARE(seen.value("id").toString(), QString("a/b c"));

        // A literal segment beats a parameter, whatever the order of the routes.
        QCOMPARE(call("GET", "/tenant/things/special/proof").json().value("data").toString(), QString("literal"));

        // An empty segment does not match a parameter (it would reach a different resource).
        r = call("GET", "/tenant/things//proof");
        QCOMPARE(r.status, 404);
        // The default of true makes a missing success key fail the check. With a default of false,
        // an answer that has no envelope at all would pass.
        QCOMPARE(r.json().value("success").toBool(true), false);
        QCOMPARE(r.json().value("code").toString(), QString("not_found"));

        // A path that is known under another method gives 405; a path that matches no route, here
        // one lacking its last segment, gives 404.
        QCOMPARE(call("POST", "/tenant/things/42/proof", "{}").status, 405);
        QCOMPARE(call("GET", "/tenant/things/42").status, 404);

        // Outside the API base nothing is routed.
        QNetworkRequest outside(QUrl(QString("http://127.0.0.1:%1/me").arg(platform->port())));
        // Sent through the manager directly, because call() puts the API base in front of any path
        // it is given.
        QNetworkReply *raw = nam->get(outside);
        QSignalSpy done(raw, &QNetworkReply::finished);
        QVERIFY(done.wait());
        QCOMPARE(raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        raw->deleteLater();
    }

    // Scripts for the same method and path form a queue that stands in front of the route. With
    // counts of 2 and 1, the four calls give 503, 503, "scripted" and then the route's own "real".
    void scriptsRunOutInOrder()
    {
        platform->route("GET", "/thing", [](const Request &) { return Response::ok("real"); });
        Script first;
        first.response = Response::fail(503, "Down.");
        first.times = 2;
        Script second;
        second.response = Response::ok("scripted");
        second.times = 1;
        platform->script("GET", "/thing", first);
        platform->script("GET", "/thing", second);

        QCOMPARE(call("GET", "/thing").status, 503);
        QCOMPARE(call("GET", "/thing").status, 503);
        QCOMPARE(call("GET", "/thing").json().value("data").toString(), QString("scripted"));
        QCOMPARE(call("GET", "/thing").json().value("data").toString(), QString("real"));

        // A script is tied to its method and exact path.
        Script always;
        // With times left at its default the script is not used up by a call: both POSTs get 500,
        // and only clearScripts() ends it. After that POST is 405 again, since the path has a
        // route for GET alone.
        always.response = Response::fail(500, "Always.");
        platform->script("POST", "/thing", always);
        QCOMPARE(call("GET", "/thing").status, 200);
        QCOMPARE(call("POST", "/thing", "{}").status, 500);
        QCOMPARE(call("POST", "/thing", "{}").status, 500);
        platform->clearScripts();
        QCOMPARE(call("POST", "/thing", "{}").status, 405);

        // A script answers a path that has no route at all.
        Script lone;
        lone.response = Response::ok("there");
        platform->script("GET", "/nowhere", lone);
        QCOMPARE(call("GET", "/nowhere").status, 200);
    }

    void stallNeverAnswers()
    {
        Script stall;
        stall.fault = Fault::Stall;
        stall.times = 1;
        platform->script("GET", "/me", stall);
        // The short time-out keeps the test brief; nothing but the client's own abort can end this
        // call.
        const Reply r = call("GET", "/me", {}, {}, 300);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.error, QNetworkReply::OperationCanceledError);
        // The lower bound sits 50 ms under the 300 ms time-out, to leave room for coarse timers.
        QVERIFY2(r.elapsedMs >= 250, QByteArray::number(r.elapsedMs));
        // A request is logged on arrival, so a call that never gets an answer still counts.
        QCOMPARE(platform->requestsTo("/me").size(), 1);
        // The script is used up: the next call is answered by the real route.
        QCOMPARE(call("GET", "/me").status, 401);
    }

    void dropClosesWithoutAnswer()
    {
        // Warm up one keep-alive connection, as the console's client has.
        QCOMPARE(call("GET", "/app/latest?platform=linux").status, 200);

        // QNetworkAccessManager sends a request once more when a reused
        // connection closes before any byte of the answer, so one drop is
        // absorbed by the client and two reach the caller.
        Script once;
        // The first send uses up the drop, and the client's own repeat then reaches the real
        // route. The caller sees an ordinary 401, and only the log, with two entries, shows that
        // something was lost.
        once.fault = Fault::Drop;
        once.times = 1;
        platform->script("GET", "/me", once);
        QCOMPARE(call("GET", "/me").status, 401);
        QCOMPARE(platform->requestsTo("/me").size(), 2);

        platform->clearRequests();
        // The copy keeps the drop fault and changes only the count. Two drops cover the first send
        // and the one repeat, so the failure reaches the caller.
        Script twice = once;
        twice.times = 2;
        platform->script("POST", "/auth/refresh", twice);
        const Reply r = refresh("whatever");
        QCOMPARE(r.status, 0);
        QCOMPARE(r.error, QNetworkReply::RemoteHostClosedError);
        QVERIFY(r.body.isEmpty());
        QCOMPARE(platform->requestsTo("/auth/refresh").size(), 2);
        // Both drops are spent, so the route itself answers and refuses the unknown token.
        QCOMPARE(refresh("whatever").status, 401);
    }

    void lostAnswerRunsTheRoute()
    {
        // Counts runs of the handler on the server side, independent of what the client receives.
        int runs = 0;
        platform->route("POST", "/thing", [&](const Request &) { return Response::ok(++runs); });
        Script lose;
        lose.fault = Fault::LoseAnswer;
        lose.times = 2;
        platform->script("POST", "/thing", lose);
        // The route runs, its answer never arrives; the client sends once
        // more by itself and loses that answer too.
        const Reply r = call("POST", "/thing", "{}");
        QCOMPARE(r.status, 0);
        QCOMPARE(r.error, QNetworkReply::RemoteHostClosedError);
        // The handler ran for both sends although the caller saw no answer. A POST whose answer is
        // lost may thus have taken effect, even twice, and the next answer carries 3.
        QCOMPARE(runs, 2);
        QCOMPARE(call("POST", "/thing", "{}").json().value("data").toInt(), 3);
    }

    void answeredSignal()
    {
        // The signal carries the request first and the status second, which is the order the two
        // checks below read them in.
        QSignalSpy answered(platform, &Platform::answered);
        QCOMPARE(call("GET", "/me").status, 401);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered[0][0].value<Request>().path, QString("/me"));
        QCOMPARE(answered[0][1].toInt(), 401);

        // A waiter counts only its own call, from the moment it was made.
        AnswerWait latest(*platform, "GET", "/app/latest");
        // The earlier GET on /me was answered before this waiter existed and went to another path,
        // so the count starts at 0.
        QCOMPARE(latest.count(), 0);
        // The delay makes both waits predictable: the one limited to 50 ms has to give up before
        // the answer at 200 ms, and the next one has to see it.
        platform->setDelay("GET", "/app/latest", 200);
        // Sent without call(), which would block until the answer was in and leave nothing to wait
        // for.
        QNetworkReply *slow = nam->get(QNetworkRequest(QUrl(platform->baseUrl() + "/app/latest?platform=linux")));
        QVERIFY(!latest.wait(1, 50));
        QVERIFY(latest.wait());
        QCOMPARE(latest.lastStatus(), 200);
        QCOMPARE(latest.last().queryValue("platform"), QString("linux"));
        slow->deleteLater();

        // A dropped call is answered with 0; a stalled one never is.
        Script drop;
        drop.fault = Fault::Drop;
        drop.times = 2;
        platform->script("GET", "/me", drop);
        AnswerWait dropped(*platform, "GET", "/me");
        call("GET", "/me");
        // The client's own repeat counts as a call of its own, so two drops give two answers with
        // status 0.
        QCOMPARE(dropped.count(), 2);
        QCOMPARE(dropped.lastStatus(), 0);
        Script stall;
        stall.fault = Fault::Stall;
        platform->script("GET", "/app/latest", stall);
        AnswerWait stalled(*platform, "GET", "/app/latest");
        call("GET", "/app/latest?platform=linux", {}, {}, 200);
        QCOMPARE(stalled.count(), 0);
        // One entry is the slow call from above, the other the stalled one. The client does not
        // repeat a request it has timed out on, so there is no third.
        QCOMPARE(platform->requestsTo("/app/latest").size(), 2);
    }

    // Each route form checks the caller before its handler runs.
    void routeForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("status");
        // The empty caller stands for a call without a token; routeForms() tests for it with
        // isEmpty().
        const QString none, owner = demo::kOwnerEmail, staff = demo::kStaffEmail,
                            outsider = demo::kCustomerEmail, suspended = demo::kSuspendedEmail;
        // One line for each route form and one column for each caller, which the loop below turns
        // into 4 x 5 = 20 rows. A suspended account is 401 wherever a token is checked, before its
        // role matters, while customers get 403 on the venue's forms.
        const struct {
            const char *form;
            int none, owner, staff, outsider, suspended;
        } table[] = {
            {"public", 200, 200, 200, 200, 200},
            {"any account", 401, 200, 200, 200, 401},
            {"member", 401, 200, 200, 403, 401},
            {"owner only", 401, 200, 403, 403, 401},
        };
        for (const auto &row : table) {
            const QString form = row.form;
            QTest::addRow("%s, no token", row.form) << form << none << row.none;
            QTest::addRow("%s, owner", row.form) << form << owner << row.owner;
            QTest::addRow("%s, staff", row.form) << form << staff << row.staff;
            QTest::addRow("%s, customer", row.form) << form << outsider << row.outsider;
            QTest::addRow("%s, suspended", row.form) << form << suspended << row.suspended;
        }
    }

    void routeForms()
    {
        QFETCH(QString, form);
        QFETCH(QString, caller);
        QFETCH(int, status);
        // A marker instead of an empty string, because a public route hands its handler an account
        // with an empty e-mail. Starting out empty would make "ran without an account" look like
        // "did not run".
        QString seen = "handler not run";
        const CallHandler handler = [&](const Call &c) {
            seen = c.account.email;
            return Response::ok(c.param("id"));
        };
        Routes routes(*platform);
        // The form names must match the table's text exactly, as any other text falls through to
        // ownerOnly.
        if (form == "public") routes.publicRoute("GET", "/form/:id", handler);
        else if (form == "any account") routes.anyAccount("GET", "/form/:id", handler);
        else if (form == "member") routes.member("GET", "/form/:id", handler);
        else routes.ownerOnly("GET", "/form/:id", handler);

        // A token is issued for the suspended account too, so its refusal comes from the check
        // made when the call arrives, not from a missing token.
        const QByteArray token = caller.isEmpty() ? QByteArray() : platform->issueAccessToken(caller, 60).toLatin1();
        const Reply r = call("GET", "/form/x%2Fy", {}, token);
        QCOMPARE(r.status, status);
        if (status != 200) {
            // The marker is untouched, which proves the refusal came before the handler and not
            // from it.
            QCOMPARE(seen, QString("handler not run"));
            QVERIFY(!r.json().value("error").toString().isEmpty());
            return;
        }
        QCOMPARE(r.json().value("data").toString(), QString("x/y"));
        // The handler gets the checked account; a public route none.
        QCOMPARE(seen, form == "public" ? QString() : caller);
    }

    void listsAndLookups()
    {
        QList<QJsonObject> rows;
        // Gives r1 to r5, of which r2 and r4 are even.
        for (int i = 1; i <= 5; ++i)
            rows << QJsonObject{{"id", QString("r%1").arg(i)}, {"even", i % 2 == 0}};
        platform->route("GET", "/rows", [&](const Request &r) {
            return pagedList(rows, r.query, [](const QJsonObject &row) { return row.value("even").toBool(); });
        });
        const QByteArray none;
        // The filter has to run before the paging: the even rows are r2 and r4, so page 2 of size
        // 1 holds r4, with 2 rows and 2 pages in total. Paging first would pick r2 from the full
        // list.
        const Reply evens = call("GET", "/rows?page_size=1&page=2", none);
        QCOMPARE(evens.data().value("total").toInt(), 2);
        QCOMPARE(evens.data().value("total_pages").toInt(), 2);
        QCOMPARE(evens.data().value("items").toArray().first().toObject().value("id").toString(), QString("r4"));

        QCOMPARE(findById(rows, "r3")->value("even").toBool(true), false);
        QVERIFY(!findById(rows, "r9"));
        QVERIFY(!findById(rows, ""));
        const QList<QJsonObject> &constRows = rows;
        // Compares addresses, not contents: the lookup has to point at the row inside the list, so
        // that a caller can change the row in place. Such a pointer holds only until the list is
        // altered.
        QCOMPARE(findById(constRows, "r2"), &constRows[1]);
        // The answer is built without a running call, so its body can be parsed directly.
        const QJsonObject missing = QJsonDocument::fromJson(notFound("Payout").body).object();
        QCOMPARE(missing.value("error").toString(), QString("Payout not found."));
        QCOMPARE(missing.value("code").toString(), QString("not_found"));
    }

    void delays()
    {
        // Unlike a counted script, a delay set here stays in force until it is set again; 0
        // removes it.
        platform->setDelay("GET", "/app/latest", 300);
        Reply r = call("GET", "/app/latest?platform=linux&version=0.3.0");
        QCOMPARE(r.status, 200);
        // 20 ms under the delay allows for timer rounding. The 250 ms limit further down is below
        // the old delay, so it fails if the delay were still there.
        QVERIFY2(r.elapsedMs >= 280, QByteArray::number(r.elapsedMs));
        platform->setDelay("GET", "/app/latest", 0);
        QVERIFY(call("GET", "/app/latest?platform=linux").elapsedMs < 250);

        // A delay longer than the client's transfer time-out gives no answer.
        Script slow;
        slow.response = Response::ok();
        // The client gives up after 200 ms, about 400 ms before this answer is due, so the
        // platform writes to a connection that has already gone.
        slow.delayMs = 600;
        platform->script("GET", "/app/latest", slow);
        r = call("GET", "/app/latest?platform=linux", {}, {}, 200);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.error, QNetworkReply::OperationCanceledError);
        // The late write to the abandoned connection harms nothing.
        AnswerWait late(*platform, "GET", "/app/latest");
        // The waiter is made after the request was sent but before its answer, so it catches the
        // late one. The status is the 200 that was produced, though nobody received it.
        QVERIFY(late.wait());
        QCOMPARE(late.lastStatus(), 200);
        QCOMPARE(call("GET", "/app/latest?platform=linux").status, 200);
    }

    void requestLog()
    {
        QSignalSpy arrived(platform, &Platform::requestArrived);
        call("POST", "/auth/login", R"({"email":"x@y.z","password":"p"})");
        // The token is not a real one; the log has to record the request as it came, whatever the
        // outcome of the token check.
        call("GET", "/tenant/refunds?status=pending&page_size=1", {}, "abc");

        QCOMPARE(arrived.size(), 2);
        const QList<Request> log = platform->requests();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].method, QByteArray("POST"));
        QCOMPARE(log[0].path, QString("/auth/login"));
        QCOMPARE(log[0].json().value("email").toString(), QString("x@y.z"));
        // Header names are looked up without regard to case: this one is asked for in small
        // letters and the bearer token below in capitals.
        QCOMPARE(log[0].header("content-type"), QByteArray("application/json"));
        QVERIFY(log[0].header("Authorization").isEmpty());
        QCOMPARE(log[1].method, QByteArray("GET"));
        QCOMPARE(log[1].path, QString("/tenant/refunds"));
        // The query is kept apart from the path, in the order the client sent it. That is why
        // requestsTo() finds the call by its path alone.
        QCOMPARE(log[1].query.toString(), QString("status=pending&page_size=1"));
        QCOMPARE(log[1].header("AUTHORIZATION"), QByteArray("Bearer abc"));
        QVERIFY(log[1].body.isEmpty());
        QVERIFY(log[1].json().isEmpty());

        QCOMPARE(platform->requestsTo("/tenant/refunds").size(), 1);
        platform->clearRequests();
        QVERIFY(platform->requests().isEmpty());
    }

    void keepAliveAndPipelining()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, platform->port());
        QVERIFY(socket.waitForConnected(2000));
        // Two requests in one write, the second with a body split off into a
        // later write; both are answered on the same connection, in order.
        const QByteArray body = R"({"email":"nobody@x.y","password":"p"})";
        // Written on a bare socket to control exactly how the bytes are split. Content-Length
        // announces the full body but only 5 bytes of it follow, so the platform must answer the
        // first request and hold the second until the rest arrives.
        socket.write("GET /api/v1/app/latest?platform=linux HTTP/1.1\r\nHost: x\r\n\r\n"
                     "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(5));
        // Runs the event loop so that the first part really goes out by itself; otherwise both
        // writes could leave together and the split would not be tested.
        QTest::qWait(50);
        socket.write(body.mid(5));

        QByteArray received;
        // The expression is evaluated again on each try, and readAll() empties the socket, so the
        // bytes are gathered with +=. Two status lines and a closing brace mean that both answers
        // are complete.
        QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll()).count("HTTP/1.1 ") == 2
                                     && received.endsWith("}"), 3000);
        QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(received.contains("HTTP/1.1 401 Unauthorized\r\n"));
        // Each text occurs in the body of one answer, so their positions show that the answers
        // came in the order of the requests.
        QVERIFY(received.indexOf("latest_version") < received.indexOf("invalid_credentials"));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);

        // "Connection: close" is honoured.
        socket.write("GET /api/v1/nope HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 3000);

        // QNetworkAccessManager reuses the one connection for calls in a row.
        const int before = platform->connectionsAccepted();
        QCOMPARE(call("GET", "/app/latest?platform=linux").status, 200);
        QCOMPARE(call("POST", "/auth/login", "{}").status, 422);
        QCOMPARE(call("GET", "/app/latest?platform=linux").status, 200);
        QCOMPARE(platform->connectionsAccepted(), before + 1);
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("raw");
        // Only the start of the answer is compared, so a row fixes the version and status code but
        // not the reason phrase.
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("bad request line") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400");
        QTest::newRow("bad length") << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nContent-Length: x\r\n\r\n")
                                    << QByteArray("HTTP/1.1 400");
        QTest::newRow("chunked body") << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                      << QByteArray("HTTP/1.1 501");
    }

    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, statusLine);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, platform->port());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(raw);
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll()).startsWith(statusLine), 3000);
        // The platform must also hang up after the refusal: with a bad length or an unread chunked
        // body, nothing tells where a next request would begin.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 3000);
        // A request that cannot be parsed never reaches the log, so tests that count requests see
        // only well-formed ones.
        QVERIFY(platform->requests().isEmpty());
    }

    void accessTokens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("valid") << "valid" << 200;
        QTest::newRow("no token") << "none" << 401;
        QTest::newRow("expired") << "expired" << 401;
        QTest::newRow("tampered claims") << "tampered" << 401;
        QTest::newRow("another server's key") << "foreign" << 401;
        QTest::newRow("unsigned alg none") << "none-alg" << 401;
        QTest::newRow("garbage") << "garbage" << 401;
        QTest::newRow("suspended account") << "suspended" << 401;
    }

    void accessTokens()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        const QString owner = demo::kOwnerEmail;
        // Stays empty for the "none" kind, which has no branch below, and call() then sends no
        // Authorization header.
        QByteArray token;
        if (kind == "valid") {
            token = platform->issueAccessToken(owner, 60).toLatin1();
        } else if (kind == "expired") {
            // A lifetime of -1 puts the expiry a second into the past, so the test need not wait
            // for a token to run out.
            token = platform->issueAccessToken(owner, -1).toLatin1();
        } else if (kind == "tampered") {
            // The staff member's token rewritten to claim the owner's role.
            QList<QByteArray> parts = platform->issueAccessToken(demo::kStaffEmail, 60).toLatin1().split('.');
            // The claims are changed and put back between the original header and signature. The
            // token keeps a valid form and expiry, so only a signature check can tell that the
            // claims were altered.
            QJsonObject claims = claimsOf(platform->issueAccessToken(demo::kStaffEmail, 60));
            claims["role"] = "tenant_admin";
            claims["user_id"] = "usr_owner";
            parts[1] = b64url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
            token = parts.join('.');
        } else if (kind == "foreign") {
            // It never listens; it is needed only to sign. The account and lifetime are the same
            // as in the valid case, so the 401 must come from the signing key, which two platforms
            // therefore must not share.
            Platform other;
            token = other.issueAccessToken(owner, 60).toLatin1();
        } else if (kind == "none-alg") {
            const QJsonObject claims = claimsOf(platform->issueAccessToken(owner, 60));
            // The claims are genuine and not expired; the header says there is no signature, and
            // the part after the last dot is empty. The platform must not let the token's own
            // header decide whether a signature is needed.
            token = b64url(R"({"alg":"none","typ":"JWT"})") + '.'
                    + b64url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + '.';
        } else if (kind == "garbage") {
            token = "not-a-token";
        } else if (kind == "suspended") {
            // Signed and in date, so the refusal rests on the state of the account, looked up at
            // the time of the call.
            token = platform->issueAccessToken(demo::kSuspendedEmail, 60).toLatin1();
        }
        const Reply r = call("GET", "/me", {}, token);
        QCOMPARE(r.status, status);
        if (status == 200)
            QCOMPARE(r.data().value("email").toString(), owner);
        else
            QCOMPARE(r.json().value("success").toBool(true), false);
    }

    void tokenClaims()
    {
        // Read before the token is issued, so the expiry may differ by a second when the clock
        // ticks in between. With now at 1000, a lifetime of 900 passes from 1898 to 1902.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString token = platform->issueAccessToken(demo::kStaffEmail, 900);
        QCOMPARE(token.count('.'), 2);
        const QJsonObject c = claimsOf(token);
        QCOMPARE(c.value("user_id").toString(), QString("usr_staff"));
        QCOMPARE(c.value("sub").toString(), QString("usr_staff"));
        QCOMPARE(c.value("role").toString(), QString("staff"));
        QCOMPARE(c.value("email").toString(), QString(demo::kStaffEmail));
        QCOMPARE(c.value("tenant_id").toString(), QString("tn_demo"));
        QVERIFY(qAbs(c.value("exp").toInteger() - (now + 900)) <= 2);

        // The login honours the configured lifetime.
        platform->setAccessTokenLifetime(30);
        const Reply r = login(demo::kOwnerEmail, demo::kPassword);
        QVERIFY(qAbs(claimsOf(r.data().value("access_token").toString()).value("exp").toInteger() - (now + 30)) <= 2);
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("mustChange");
        const QString pw = demo::kPassword;
        QTest::newRow("owner") << QString(demo::kOwnerEmail) << pw << 200 << "tenant_admin" << false;
        // The address must match without regard to case, and the answer must carry it in small
        // letters, as signIn() compares it with email.toLower().
        QTest::newRow("staff, e-mail in capitals") << QString(demo::kStaffEmail).toUpper() << pw << 200 << "staff" << false;
        QTest::newRow("must change password") << QString(demo::kNewStaffEmail) << pw << 200 << "staff" << true;
        QTest::newRow("super admin gets a session") << QString(demo::kAdminEmail) << pw << 200 << "super_admin" << false;
        QTest::newRow("customer gets a session") << QString(demo::kCustomerEmail) << pw << 200 << "customer" << false;
        QTest::newRow("wrong password") << QString(demo::kOwnerEmail) << "wrong" << 401 << "" << false;
        QTest::newRow("password with a blank added") << QString(demo::kOwnerEmail) << pw + " " << 401 << "" << false;
        QTest::newRow("unknown e-mail") << "nobody@demo.velmora.ph" << pw << 401 << "" << false;
        // Read with the next row, this fixes the order of the checks: the password comes first.
        // Only a caller who knows it learns of the suspension through 403; a wrong one gets the
        // same 401 as for an unknown address.
        QTest::newRow("suspended") << QString(demo::kSuspendedEmail) << pw << 403 << "" << false;
        QTest::newRow("suspended, wrong password") << QString(demo::kSuspendedEmail) << "x" << 401 << "" << false;
        // The key is sent with an empty value, which counts as an incomplete form and not as a
        // wrong password.
        QTest::newRow("missing password") << QString(demo::kOwnerEmail) << "" << 422 << "" << false;
    }

    void signIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, role);
        QFETCH(bool, mustChange);
        const Reply r = login(email, password);
        QCOMPARE(r.status, status);
        if (status != 200) {
            QVERIFY(!r.json().value("error").toString().isEmpty());
            // Searches the raw bytes, so a token key anywhere in a refusal fails the test, not
            // just one under data.
            QVERIFY(!r.body.contains("token"));
            return;
        }
        const QJsonObject user = r.data().value("user").toObject();
        QCOMPARE(user.value("role").toString(), role);
        QCOMPARE(user.value("email").toString(), email.toLower());
        QCOMPARE(user.value("must_change_password").toBool(), mustChange);
        QVERIFY(!user.value("full_name").toString().isEmpty());
        const QByteArray access = r.data().value("access_token").toString().toLatin1();
        // The whole user record is compared, so a field added to the sign-in answer must be added
        // to /me as well. The call also proves that the new access token works.
        QCOMPARE(call("GET", "/me", {}, access).data(), user);
    }

    void refreshRotates()
    {
        const Reply signedIn = login(demo::kOwnerEmail, demo::kPassword);
        const QString first = signedIn.data().value("refresh_token").toString();
        QVERIFY(!first.isEmpty());

        // Trades the first refresh token for a new pair. Each refresh token is good for one trade,
        // so a client has to store the new one before it renews again.
        const Reply renewed = refresh(first);
        QCOMPARE(renewed.status, 200);
        const QString second = renewed.data().value("refresh_token").toString();
        const QString access = renewed.data().value("access_token").toString();
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QCOMPARE(call("GET", "/me", {}, access.toLatin1()).status, 200);

        // The old one is spent; the new one still works once.
        const Reply reused = refresh(first);
        QCOMPARE(reused.status, 401);
        QCOMPARE(reused.json().value("success").toBool(true), false);
        // Works even though the spent token was just presented again: that attempt is refused
        // without cancelling its successor.
        QCOMPARE(refresh(second).status, 200);
        QCOMPARE(refresh(second).status, 401);

        QCOMPARE(refresh("").status, 422);
        QCOMPARE(refresh("made-up").status, 401);
    }

    void refreshOfSuspendedAccountIsRefused()
    {
        // Issued while the account is still active, so the token itself is valid and only the
        // later change of status can cause the refusal.
        const QString token = platform->issueRefreshToken(demo::kStaffEmail);
        // account() gives access to the platform's live record, so the change counts from the next
        // request on.
        platform->data().account(demo::kStaffEmail)->status = "suspended";
        const Reply r = refresh(token);
        QCOMPARE(r.status, 403);
        QVERIFY(!r.json().value("error").toString().isEmpty());
    }

    void resetRevokesEverything()
    {
        // One piece of each kind of state is set up before the reset: both tokens, release data, a
        // script and a log entry. The 600 s lifetime rules out expiry as the reason for the later
        // 401.
        const QByteArray access = platform->issueAccessToken(demo::kOwnerEmail, 600).toLatin1();
        const QString refreshToken = platform->issueRefreshToken(demo::kOwnerEmail);
        platform->data().release.latestVersion = "9.9.9";
        Script s;
        s.response = Response::fail(500, "x");
        platform->script("GET", "/app/latest", s);
        call("GET", "/me", {}, access);

        platform->reset();
        QVERIFY(platform->requests().isEmpty());
        QCOMPARE(call("GET", "/me", {}, access).status, 401);
        QCOMPARE(refresh(refreshToken).status, 401);
        // One call checks two things: status 200 shows that the scripted 500 is gone, and version
        // 0.3.0 that the release data is back at its starting value instead of 9.9.9.
        const Reply latest = call("GET", "/app/latest?platform=linux&version=0.3.0");
        QCOMPARE(latest.status, 200);
        QCOMPARE(latest.data().value("latest_version").toString(), QString("0.3.0"));
    }

    void ownerOnlyRefusesStaff()
    {
        // Uses authorize() directly, without the Routes forms. When it returns nothing it has
        // filled in refusal, which the handler must send back as it is; the last argument limits
        // the route to the owner.
        platform->route("GET", "/tenant/owner-thing", [this](const Request &r) {
            Response refusal;
            if (!platform->authorize(r, &refusal, true))
                return refusal;
            return Response::ok("yes");
        });
        const auto tokenOf = [this](const char *email) {
            return platform->issueAccessToken(email, 60).toLatin1();
        };
        Reply r = call("GET", "/tenant/owner-thing", {}, tokenOf(demo::kStaffEmail));
        QCOMPARE(r.status, 403);
        QVERIFY(!r.json().value("error").toString().isEmpty());
        QCOMPARE(call("GET", "/tenant/owner-thing", {}, tokenOf(demo::kOwnerEmail)).status, 200);
        // Without a valid token it is 401, not 403.
        QCOMPARE(call("GET", "/tenant/owner-thing").status, 401);
        // Staff may read what every venue account reads; accounts outside the
        // venue may not, though they may read their own user record.
        QCOMPARE(call("GET", "/tenant/refunds", {}, tokenOf(demo::kStaffEmail)).status, 200);
        // The payout history is the owner's.
        QCOMPARE(call("GET", "/tenant/payouts", {}, tokenOf(demo::kStaffEmail)).status, 403);
        QCOMPARE(call("GET", "/tenant/payouts", {}, tokenOf(demo::kOwnerEmail)).status, 200);
        // Customer, administrator and unassigned account all have valid tokens, so they get 403
        // and not 401 on the venue's routes. The administrator is no exception, even on the
        // owner's route.
        for (const char *outsider : {demo::kCustomerEmail, demo::kAdminEmail, demo::kUnassignedEmail}) {
            QCOMPARE(call("GET", "/tenant/refunds", {}, tokenOf(outsider)).status, 403);
            QCOMPARE(call("GET", "/tenant/owner-thing", {}, tokenOf(outsider)).status, 403);
            QCOMPARE(call("GET", "/me", {}, tokenOf(outsider)).status, 200);
        }
    }

    void changePassword()
    {
        // This account starts with must_change_password set, so the test can watch the flag being
        // cleared.
        const QByteArray access = login(demo::kNewStaffEmail, demo::kPassword)
                                      .data().value("access_token").toString().toLatin1();
        // The calls share the one access token obtained before the change, and it is expected to
        // go on working afterwards.
        const auto change = [&](const QString &current, const QString &next) {
            return call("POST", "/auth/change-password",
                        QJsonDocument(QJsonObject{{"current_password", current}, {"new_password", next}}).toJson(),
                        access);
        };
        // A wrong current password must not be 401, or the console would renew and retry.
        QCOMPARE(change("wrong", "long enough 1").status, 400);
        // The current password is right here, so the 422 can only be about the new one. It has 7
        // characters; the accepted one below has 10.
        QCOMPARE(change(demo::kPassword, "short7!").status, 422);
        QCOMPARE(call("POST", "/auth/change-password", "{}", {}).status, 401);

        const Reply ok = change(demo::kPassword, "new pass 8");
        QCOMPARE(ok.status, 200);
        QVERIFY(!ok.json().value("message").toString().isEmpty());
        // Read with the old token, so the flag comes from the account as it is now and not from
        // anything fixed at sign-in.
        QCOMPARE(call("GET", "/me", {}, access).data().value("must_change_password").toBool(true), false);
        QCOMPARE(login(demo::kNewStaffEmail, demo::kPassword).status, 401);
        QCOMPARE(login(demo::kNewStaffEmail, "new pass 8").status, 200);
    }

    void appLatestFromSettableFields()
    {
        // A reference into the platform's data: the route reads the fields when a request comes
        // in, so they can be set at any time without a restart.
        ReleaseInfo &rel = platform->data().release;
        rel.latestVersion = "0.4.1";
        rel.minimumVersion = "0.4.0";
        rel.downloadUrl = "https://example.org/brivel-0.4.1.tar.gz";
        rel.notes = "Faster lists.";
        // The caller's version is below the minimum set above, and the answer is still 200. The
        // route only reports the versions and leaves the decision to the client.
        const Reply r = call("GET", "/app/latest?platform=linux&version=0.3.0");
        QCOMPARE(r.status, 200);
        const QJsonObject d = r.data();
        QCOMPARE(d.value("latest_version").toString(), QString("0.4.1"));
        QCOMPARE(d.value("min_version").toString(), QString("0.4.0"));
        QCOMPARE(d.value("download_url").toString(), QString("https://example.org/brivel-0.4.1.tar.gz"));
        QCOMPARE(d.value("notes").toString(), QString("Faster lists."));
        // Public: a bearer token is not needed.
        QVERIFY(platform->requestsTo("/app/latest").first().header("Authorization").isEmpty());
    }

    void consoleHeaderData_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("totalPages");
        // 3 refunds are pending, and with one to a page that makes 1 item and 3 pages. The
        // smallest page is enough when only the total is wanted.
        QTest::newRow("pending badge count") << "status=pending&page_size=1" << 200 << 3 << 1 << 3;
        QTest::newRow("no refund covers declined and not required") << "status=no_refund" << 200 << 2 << 2 << 1;
        QTest::newRow("with Velmora") << "status=failed" << 200 << 1 << 1 << 1;
        QTest::newRow("all") << "status=all&page=1&page_size=20" << 200 << 8 << 8 << 1;
        // 8 rows in pages of 5 make 2 pages, the second holding the remaining 3. In the next row,
        // page 9 is not an error: it has no items, but the totals are unchanged.
        QTest::newRow("last partial page") << "status=all&page=2&page_size=5" << 200 << 8 << 3 << 2;
        QTest::newRow("past the last page") << "status=all&page=9&page_size=5" << 200 << 8 << 0 << 2;
        // A status nobody has is treated as a filter that matches nothing. The page count stays at
        // 1 even for an empty list, so it never drops to 0.
        QTest::newRow("unknown status") << "status=weird" << 200 << 0 << 0 << 1;
        // A malformed page number is refused, not corrected to 1. The zeros in the last three
        // columns are not compared, because consoleHeaderData() returns early on a status other
        // than 200.
        QTest::newRow("page zero") << "page=0" << 422 << 0 << 0 << 0;
        QTest::newRow("page size not a number") << "page_size=ten" << 422 << 0 << 0 << 0;
    }

    void consoleHeaderData()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(int, total);
        QFETCH(int, items);
        QFETCH(int, totalPages);
        const QByteArray access = platform->issueAccessToken(demo::kOwnerEmail, 60).toLatin1();
        const Reply r = call("GET", "/tenant/refunds?" + query, {}, access);
        QCOMPARE(r.status, status);
        if (status != 200)
            return;
        // The default of -1 keeps a missing total apart from a real 0, which the unknown status
        // row expects.
        QCOMPARE(r.data().value("total").toInt(-1), total);
        QCOMPARE(r.data().value("items").toArray().size(), items);
        QCOMPARE(r.data().value("total_pages").toInt(-1), totalPages);

        const Reply site = call("GET", "/tenant/site-content", {}, access);
        // Compared with the platform's own data instead of a fixed text, so the demo name can
        // change without breaking the test.
        QCOMPARE(site.data().value("business_name").toString(), platform->data().tenantName);
        QVERIFY(site.data().value("site_url").toString().startsWith("https://"));
    }
};

// Runs with an event loop but no GUI application, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"
