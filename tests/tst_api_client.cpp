#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include "api/ApiClient.h"
#include "rules/BuildConfig.h"
#include "standin/Platform.h"
#include "tests/support/SendOrder.h"
#include "tests/support/SignedIn.h"

using brivel::ApiClient;
using brivel::ApiReply;
using brivel::ApiResult;
using brivel::testing::resultOf;
using brivel::standin::Fault;
using brivel::standin::Platform;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;

namespace {

// Every "[api]" line the client writes during a test.
QStringList g_apiLog;
// The handler that was in force before init() put captureMessages in; messages are passed on to
// it, and cleanup() puts it back.
QtMessageHandler g_previousHandler = nullptr;

// qInstallMessageHandler takes a plain function, which can hold no pointer to the test object, so
// what it collects lives in the globals above.
void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Other messages stay out of the list, so a test may compare the whole list and not be upset
    // by a warning from Qt.
    if (message.startsWith(QLatin1String("[api]")))
        g_apiLog.append(message);
    // Passing every message on keeps it visible in the test output, "[api]" lines included.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Records the request line of every request and answers each with an empty
// success envelope. Shows the request target exactly as it was sent.
class RawServer : public QTcpServer
{
public:
    // The second word of each request line, added when that request's header block is complete.
    QList<QByteArray> targets;

    // Everything runs through signals on the caller's thread, so requests are served only while a
    // test runs the event loop, as resultOf() does.
    RawServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so they are taken until
            // nextPendingConnection() gives null.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // With the socket as context object, the connection ends with the socket and the
                // lambda cannot run on a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP may deliver a request in pieces, so the bytes are gathered for each
                    // socket until the header is whole.
                    m_buffers[socket] += socket->readAll();
                    const QByteArray &buf = m_buffers[socket];
                    // The empty line ends the header. Until it has come, nothing is answered and
                    // the next readyRead goes on from the same buffer; a body is not waited for.
                    if (!buf.contains("\r\n\r\n"))
                        return;
                    // "GET /api/v1/tenant/refunds HTTP/1.1" splits at its spaces into three parts,
                    // and part 1 is the target. value() gives an empty array when there is no such
                    // part, where an index would be out of range.
                    targets.append(buf.left(buf.indexOf("\r\n")).split(' ').value(1));
                    const QByteArray body = R"({"success":true})";
                    // The length is counted from the body, here 16 bytes; "Connection: close"
                    // tells the client not to reuse the connection that is closed next.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // disconnectFromHost() lets the bytes still waiting go out before it closes,
                    // so the answer is not cut off.
                    socket->disconnectFromHost();
                    // `buf` refers to this entry, so it must not be used after this line.
                    m_buffers.remove(socket);
                });
                // The signal comes from the socket itself, so the socket is deleted later and not
                // in the middle of its own call.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    // Keyed by socket, because several connections can be open at once; an entry goes when its
    // request has been answered.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

// The REST client's requests, headers, failures and delivery, over loopback
// HTTP against the stand-in platform.
class TestApiClient : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before and cleanup() after each test function, and for a function with a
    // data table around each row.
    void init();
    void cleanup();

    // A slot named like a test with "_data" added fills the table for that test, which then runs
    // once per row.
    void headersAndBodies_data();
    void headersAndBodies();
    void noTokenMeansNoAuthorization();
    void urlJoining_data();
    void urlJoining();
    void failures_data();
    void failures();
    void transferTimeouts();
    void noAnswerLogLeaksNoSecret();
    void noAnswerLineKeepsEncodedPaths_data();
    void noAnswerLineKeepsEncodedPaths();
    void deliveryComesLaterAndInOrder();
    void receiverGoneBeforeAnswer();
    void receiverDeletesReplyInHandler();
    void clientDestroyedWithCallsInFlight();

private:
    // Made anew by init(), so the request log starts empty and scripts and delays do not reach the
    // next row.
    std::unique_ptr<Platform> m_platform;
};

void TestApiClient::init()
{
    // Lines of an earlier test must not count here: several tests compare the whole list or its
    // size.
    g_apiLog.clear();
    g_previousHandler = qInstallMessageHandler(captureMessages);
    m_platform = std::make_unique<Platform>();
    QVERIFY(m_platform->listen());
    // The plain success behind /echo; a test that needs another answer puts a script on the same
    // method and path.
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"})
        m_platform->route(method, "/echo", [](const Request &) { return Response::ok(QJsonObject{}); });
}

// The platform goes while the capturing handler is still in place, then the earlier handler comes
// back, so that handlers do not pile up from test to test.
void TestApiClient::cleanup()
{
    m_platform.reset();
    qInstallMessageHandler(g_previousHandler);
}

// `call` is a label that headersAndBodies() turns into a client method. An empty `body` or
// `contentType` means that the request has none.
void TestApiClient::headersAndBodies_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("bearer");

    QTest::newRow("get") << "get" << QByteArray("GET") << QByteArray() << QByteArray() << true;
    // An empty object is still a body: it goes out as "{}" with a content type, unlike the get and
    // del rows, which send neither.
    QTest::newRow("post empty object") << "post{}" << QByteArray("POST") << QByteArray("{}") << QByteArray("application/json") << true;
    // Compact JSON has no blanks between its parts, and QJsonObject keeps its keys sorted, so the
    // bytes can be compared exactly.
    QTest::newRow("post compact") << "post" << QByteArray("POST") << QByteArray(R"({"note":"Paid in full","ok":true})")
                                  << QByteArray("application/json") << true;
    QTest::newRow("put compact") << "put" << QByteArray("PUT") << QByteArray(R"({"note":"Paid in full","ok":true})")
                                 << QByteArray("application/json") << true;
    QTest::newRow("del") << "del" << QByteArray("DELETE") << QByteArray() << QByteArray() << true;
    // The two public rows expect no bearer although the client holds a token, so it is the kind of
    // call that decides, not the state of the client.
    QTest::newRow("getPublic") << "getPublic" << QByteArray("GET") << QByteArray() << QByteArray() << false;
    QTest::newRow("postPublic") << "postPublic" << QByteArray("POST") << QByteArray(R"({"note":"Paid in full","ok":true})")
                                << QByteArray("application/json") << false;
}

void TestApiClient::headersAndBodies()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, bearer);

    ApiClient api(QUrl(m_platform->baseUrl()));
    // An opaque token: its claims cannot be read, so no renewal comes first.
    api.setTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    const QJsonObject object{{"note", "Paid in full"}, {"ok", true}};
    const QString path = QStringLiteral("/echo");

    // A label that matches no branch leaves this null, and the check below the chain stops the
    // row.
    ApiReply *reply = nullptr;
    if (call == "get") reply = api.get(path, {});
    else if (call == "post{}") reply = api.post(path, {});
    else if (call == "post") reply = api.post(path, object);
    else if (call == "put") reply = api.put(path, object);
    else if (call == "del") reply = api.del(path);
    else if (call == "getPublic") reply = api.getPublic(path, {});
    else if (call == "postPublic") reply = api.postPublic(path, object);
    QVERIFY(reply);
    QVERIFY(resultOf(reply, 5000).ok);

    // A copy of the log, which also keeps the reference `r` below valid.
    const auto log = m_platform->requests();
    // Exactly one request: neither a renewal before the call nor a second try after it.
    QCOMPARE(log.size(), 1);
    const Request &r = log.first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.path, path);
    QCOMPARE(r.body, body);
    QCOMPARE(r.header("Content-Type"), contentType);
    QCOMPARE(r.header("Authorization"), bearer ? QByteArray("Bearer access-1") : QByteArray());
    QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    QCOMPARE(r.header("X-Brivel-Version"), brivel::build::version().toLatin1());
    // A fixed word, while the User-Agent line asks the running system for its product name; the
    // test therefore expects a Linux run.
    QCOMPARE(r.header("X-Brivel-OS"), QByteArray("linux"));
    QCOMPARE(r.header("User-Agent"), "Brivel/" + brivel::build::version().toUtf8() + " (linux; " + QSysInfo::prettyProductName().toUtf8() + ")");
}

// A client that was given no tokens sends the call as it is, and the 401 reaches the caller with
// the server's own text.
void TestApiClient::noTokenMeansNoAuthorization()
{
    m_platform->script("GET", "/echo", Script{Response::fail(401, QStringLiteral("Sign in first."), QStringLiteral("unauthorized"))});
    ApiClient api(QUrl(m_platform->baseUrl()));

    const ApiResult r = resultOf(api.get(QStringLiteral("/echo")), 5000);
    QCOMPARE(r.status, 401);
    QCOMPARE(r.error, QStringLiteral("Sign in first."));
    QCOMPARE(m_platform->requests().size(), 1); // no renewal without a refresh token
    QVERIFY(m_platform->requests().first().header("Authorization").isEmpty());
}

// Base and path are joined as text: no slash is added, removed or merged, so a path must bring its
// own leading slash.
void TestApiClient::urlJoining_data()
{
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<QPair<QString, QString>>>("query");
    QTest::addColumn<QByteArray>("target");

    using Items = QList<QPair<QString, QString>>;
    QTest::newRow("joined as text") << "/api/v1" << "/tenant/refunds" << Items{} << QByteArray("/api/v1/tenant/refunds");
    QTest::newRow("slash kept twice") << "/api/v1/" << "/tenant/refunds" << Items{} << QByteArray("/api/v1//tenant/refunds");
    QTest::newRow("no slash added") << "/api/v1" << "tenant" << Items{} << QByteArray("/api/v1tenant");
    // The items keep the order in which they were given; sorted by name, "page" would come before
    // "status".
    QTest::newRow("query in order") << "/api/v1" << "/tenant/refunds"
                                    << Items{{"status", "pending"}, {"page", "2"}, {"page_size", "20"}}
                                    << QByteArray("/api/v1/tenant/refunds?status=pending&page=2&page_size=20");
    // Decoded, "%2F" would split the id into two segments; encoded again, it would become "%252F".
    // It must pass unchanged.
    QTest::newRow("encoded id stays one segment") << "/api/v1" << "/tenant/refunds/a%2Fb/proof" << Items{}
                                                  << QByteArray("/api/v1/tenant/refunds/a%2Fb/proof");
}

void TestApiClient::urlJoining()
{
    QFETCH(QString, basePath);
    QFETCH(QString, path);
    using Items = QList<QPair<QString, QString>>;
    QFETCH(Items, query);
    QFETCH(QByteArray, target);

    RawServer server;
    // Without a port, listen() takes any free one, and serverPort() below tells which.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(basePath)));
    QUrlQuery q;
    q.setQueryItems(query);
    QVERIFY(resultOf(api.get(path, q), 5000).ok);
    // The whole list is compared, so a second request would fail the row as well as a wrong
    // target.
    QCOMPARE(server.targets, QList<QByteArray>{target});
}

// Status 0 stands for a call that got no HTTP answer; every other row keeps the status the server
// sent, even where the result is a failure.
void TestApiClient::failures_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    QTest::newRow("no answer") << Script{{}, 0, Fault::Drop} << 0
                               << "Couldn't reach Velm. Check your internet connection and try again.";
    QTest::newRow("5xx page") << Script{Response::raw(503, "<html>busy</html>", "text/html")} << 503
                              << "Velm is having trouble right now (HTTP 503). Try again in a moment.";
    QTest::newRow("413 page") << Script{Response::raw(413, "<html>too big</html>", "text/html")} << 413
                              << "That file is too large to upload.";
    // A 200 alone is no success: the body must be a JSON object. This one is no JSON, and the next
    // is valid JSON but an array.
    QTest::newRow("not JSON") << Script{Response::raw(200, "OK")} << 200 << "Unexpected response from Velm (HTTP 200).";
    QTest::newRow("not an object") << Script{Response::raw(200, "[1,2]", "application/json")} << 200
                                   << "Unexpected response from Velm (HTTP 200).";
    // An empty "error" gives the user nothing to read, so the client's general sentence with the
    // status number takes its place.
    QTest::newRow("empty error") << Script{Response::raw(400, R"({"success":false,"error":""})", "application/json")} << 400
                                 << "Something went wrong (HTTP 400).";
    // A text the server supplies is shown unchanged, without the status number.
    QTest::newRow("server's own error") << Script{Response::fail(422, QStringLiteral("Amount is required."), QStringLiteral("invalid"))}
                                        << 422 << "Amount is required.";
}

void TestApiClient::failures()
{
    QFETCH(Script, script);
    QFETCH(int, status);
    QFETCH(QString, error);

    m_platform->script("POST", "/echo", script);
    ApiClient api(QUrl(m_platform->baseUrl()));
    const ApiResult r = resultOf(api.post(QStringLiteral("/echo"), {{"a", 1}}), 5000);
    QCOMPARE(r.status, status);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
    // Without an answer, `detail` has a form such as "POST /echo: some reason (Qt error 2) after
    // 15 ms", and the log holds exactly that text behind "[api] ".
    if (status == 0) {
        QVERIFY2(QRegularExpression(R"(^POST /echo: .+ \(Qt error \d+\) after \d+ ms$)").match(r.detail).hasMatch(),
                 qPrintable(r.detail));
        QCOMPARE(g_apiLog, QStringList{QStringLiteral("[api] ") + r.detail});
    } else {
        // HTTP error answers are the caller's to show, not the log's.
        QVERIFY(r.detail.isEmpty());
        QVERIFY(g_apiLog.isEmpty());
    }
}

// A stall ends after the transfer time-out: the renewal path has its own.
void TestApiClient::transferTimeouts()
{
    m_platform->script("GET", "/slow", Script{{}, 0, Fault::Stall});
    m_platform->script("POST", "/auth/refresh", Script{{}, 0, Fault::Stall});
    ApiClient api(QUrl(m_platform->baseUrl()));
    // The first limit is for ordinary calls, the second for /auth/refresh. They lie a second apart
    // so that the two endings cannot be confused.
    api.setTransferTimeouts(200, 1200);

    // Started before both calls, so both times are measured from the same moment.
    QElapsedTimer clock;
    clock.start();
    ApiReply *slow = api.get(QStringLiteral("/slow"));
    // Made as a plain public call: the path alone brings the longer limit, not the use of
    // refreshSession().
    ApiReply *renewal = api.postPublic(QStringLiteral("/auth/refresh"), {{"refresh_token", "x"}});
    // Both spies are in place before the event loop runs again, so neither result can be missed.
    QSignalSpy slowSpy(slow, &ApiReply::finished);
    QSignalSpy renewalSpy(renewal, &ApiReply::finished);

    QVERIFY(slowSpy.wait(3000));
    const qint64 slowMs = clock.elapsed();
    QCOMPARE(renewalSpy.size(), 0);
    QVERIFY(renewalSpy.wait(5000));
    const qint64 renewalMs = clock.elapsed();
    // The bounds leave room around 200 and 1200 ms: the short call must end before 1000, the long
    // one not before 1100, as timers may fire a little early.
    QVERIFY2(slowMs < 1000, qPrintable(QString::number(slowMs)));
    QVERIFY2(renewalMs >= 1100, qPrintable(QString::number(renewalMs)));

    const ApiResult s = slowSpy.first().first().value<ApiResult>();
    const ApiResult r = renewalSpy.first().first().value<ApiResult>();
    QCOMPARE(s.status, 0);
    QCOMPARE(s.error, QStringLiteral("Couldn't reach Velm. Check your internet connection and try again."));
    QVERIFY2(s.detail.startsWith(QLatin1String("GET /slow: ")), qPrintable(s.detail));
    QVERIFY2(r.detail.startsWith(QLatin1String("POST /auth/refresh: ")), qPrintable(r.detail));
    QCOMPARE(g_apiLog.size(), 2);
}

// The one log line of a call without an answer names the method and path
// only: no token, no query, no address.
void TestApiClient::noAnswerLogLeaksNoSecret()
{
    m_platform->script("GET", "/tenant/payment-submissions", Script{{}, 0, Fault::Stall});
    m_platform->script("POST", "/auth/refresh", Script{{}, 0, Fault::Drop});
    ApiClient api(QUrl(m_platform->baseUrl()));
    api.setTransferTimeouts(200, 200);
    // Both tokens and the query value contain the word "secret", so one search per line covers all
    // three.
    const QString access = QStringLiteral("secret-access-token");
    const QString refresh = QStringLiteral("secret-refresh-token");
    api.setTokens(access, refresh);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("status"), QStringLiteral("submitted-secret-query"));
    const ApiResult r = resultOf(api.get(QStringLiteral("/tenant/payment-submissions"), query), 5000);
    QCOMPARE(r.status, 0);
    // The renewal carries the refresh token in its body, so its failure line is checked too.
    QVERIFY(resultOf(api.refreshSession(), 5000).status == 0);

    QCOMPARE(g_apiLog.size(), 2);
    for (const QString &line : qAsConst(g_apiLog)) {
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("127.0.0.1")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("/api/v1")), qPrintable(line));
    }
    // The second call starts only after the first has ended, which fixes the order of the two
    // lines.
    QVERIFY(g_apiLog.at(0).startsWith(QLatin1String("[api] GET /tenant/payment-submissions: ")));
    QVERIFY(g_apiLog.at(1).startsWith(QLatin1String("[api] POST /auth/refresh: ")));
}

// Percent-encoded ids in a path ("%2F", "%3A", "%5B") stay as they are in
// the detail line; none of them is taken for a place of the line's own.
void TestApiClient::noAnswerLineKeepsEncodedPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("%2F") << "/tenant/refunds/a1%2Fb/proof";
    QTest::newRow("%3A") << "/tenant/reservation-requests/rq%3A7/respond";
    QTest::newRow("%5B%5D") << "/tenant/refunds/%5B1%5D/decline";
    // To QString::arg, "%25" reads as place 25 and the bare "%2" as place 2. The row mixes proper
    // escapes with one that is incomplete.
    QTest::newRow("%25 and %2") << "/tenant/refunds/50%25%2C%20%2/settle";
    QTest::newRow("plain") << "/tenant/refunds";
}

void TestApiClient::noAnswerLineKeepsEncodedPaths()
{
    QFETCH(QString, path);
    // A closed loopback port: no answer, at once.
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:9/api/v1")));
    const ApiResult r = resultOf(api.get(path), 5000);
    QCOMPARE(r.status, 0);
    // The path is escaped because it may hold characters with a meaning in a pattern. A single
    // arg() does not scan the text it has put in, so the path's own "%2F" survives here.
    const QRegularExpression shape(QStringLiteral("^GET %1: (.+) \\(Qt error (\\d+)\\) after (\\d+) ms$")
                                       .arg(QRegularExpression::escape(path)));
    const QRegularExpressionMatch m = shape.match(r.detail);
    QVERIFY2(m.hasMatch(), qPrintable(r.detail));
    // The first group takes as much as it can, so an error part that appeared twice would end up
    // inside it.
    QVERIFY2(!m.captured(1).contains(QLatin1String("Qt error")), qPrintable(r.detail));
    QCOMPARE(g_apiLog, QStringList{QStringLiteral("[api] ") + r.detail});
}

void TestApiClient::deliveryComesLaterAndInOrder()
{
    ApiClient api(QUrl(m_platform->baseUrl()));
    // The network manager takes ownership of the jar, so it is not deleted here and stays readable
    // while `api` lives.
    auto *sent = new SendOrder;
    api.networkManager()->setCookieJar(sent);
    // Even a call that cannot be answered at all finishes only later.
    ApiClient nowhere(QUrl(QStringLiteral("http://127.0.0.1:1/api/v1")));
    ApiReply *failing = nowhere.get(QStringLiteral("/echo"));
    QSignalSpy failingSpy(failing, &ApiReply::finished);

    QList<ApiReply *> replies;
    for (int i = 0; i < 5; ++i) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("n"), QString::number(i));
        replies.append(api.get(QStringLiteral("/echo"), q));
    }
    // Nothing goes out while the caller still runs.
    QVERIFY(m_platform->requests().isEmpty());
    QCOMPARE(failingSpy.size(), 0);

    // Results come only through the event loop, which has not run since the calls were made, so
    // spies attached now still see them all.
    QList<QSignalSpy *> spies;
    for (ApiReply *reply : replies)
        spies.append(new QSignalSpy(reply, &ApiReply::finished));
    for (QSignalSpy *spy : spies)
        QTRY_COMPARE(spy->size(), 1);
    qDeleteAll(spies);
    QTRY_COMPARE(failingSpy.size(), 1);
    QCOMPARE(failingSpy.first().first().value<ApiResult>().status, 0);

    // The cookie jar proves the order of sending; the platform's log proves only that five
    // requests arrived.
    QCOMPARE(sent->values(QStringLiteral("n")), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(m_platform->requests().size(), 5);
}

void TestApiClient::receiverGoneBeforeAnswer()
{
    // The delay keeps the answer back until long after the receiver is gone.
    m_platform->setDelay("GET", "/echo", 150);
    ApiClient api(QUrl(m_platform->baseUrl()));
    auto *receiver = new QObject;
    bool ran = false;
    // A QPointer becomes null when the reply is deleted, which is how the test sees the deletion.
    QPointer<ApiReply> reply = api.get(QStringLiteral("/echo"));
    connect(reply, &ApiReply::finished, receiver, [&ran] { ran = true; });
    delete receiver;

    QTRY_VERIFY(reply.isNull()); // delivered to nobody, and still deleted
    QVERIFY(!ran);
    QCOMPARE(m_platform->requests().size(), 1);
}

// Deleting the reply inside its own signal is allowed, so the client must not touch a reply after
// it has emitted finished().
void TestApiClient::receiverDeletesReplyInHandler()
{
    ApiClient api(QUrl(m_platform->baseUrl()));
    int calls = 0;
    ApiReply *reply = api.get(QStringLiteral("/echo"));
    connect(reply, &ApiReply::finished, this, [&calls, reply] {
        ++calls;
        delete reply;
    });
    QTRY_COMPARE(calls, 1);
    // The client goes on working afterwards.
    QVERIFY(resultOf(api.get(QStringLiteral("/echo")), 5000).ok);
    QCOMPARE(calls, 1);
}

// At the end of a run the client goes while calls may still be out: their
// replies go with it and nothing is delivered afterwards.
void TestApiClient::clientDestroyedWithCallsInFlight()
{
    m_platform->script("GET", "/slow", Script{{}, 0, Fault::Stall});
    // On the heap, so that the test can destroy it while calls are out.
    auto api = std::make_unique<ApiClient>(QUrl(m_platform->baseUrl()));
    api->setTokens(QString(), QStringLiteral("refresh-1")); // the first call waits for a renewal
    m_platform->script("POST", "/auth/refresh", Script{{}, 0, Fault::Stall});
    int delivered = 0;
    // Three calls in three states: one held behind the stalled renewal, one answered, one sent but
    // without an answer.
    QPointer<ApiReply> held = api->get(QStringLiteral("/echo"));
    QPointer<ApiReply> queued = api->getPublic(QStringLiteral("/echo"));
    QPointer<ApiReply> stalled = api->getPublic(QStringLiteral("/slow"));
    for (ApiReply *reply : {held.data(), queued.data(), stalled.data()})
        connect(reply, &ApiReply::finished, this, [&delivered] { ++delivered; });
    QTRY_COMPARE(delivered, 1); // the public call that was answered
    // The renewal and the two public calls; the held call has not gone out.
    QTRY_COMPARE(m_platform->requests().size(), 3);

    api.reset();
    // Checked before the event loop runs again, so the replies must go together with the client
    // and not by a later deletion.
    QVERIFY(held.isNull());
    QVERIFY(stalled.isNull());
    // Gives a late event the chance to deliver something, which the count below would show.
    QTest::qWait(100);
    QCOMPARE(delivered, 1);
}

// Runs without a GUI application. The .moc include after it is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
