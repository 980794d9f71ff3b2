// A call that changes state runs once, even when its answer is lost on the
// way back and Qt's network layer sends the request again by itself: the
// console's REST client gives every such call its own Idempotency-Key, and
// the stand-in answers a key it has seen with its first answer.
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>
#include <QtTest>

#include "api/ApiClient.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "support/SignedIn.h"

using brivel::ApiClient;
using brivel::ApiReply;
using brivel::ApiResult;
using brivel::MultipartField;
using brivel::testing::resultOf;
using brivel::testing::SignedIn;
using namespace brivel::standin;

namespace {

Script losesAnswer(int times = 1)
{
    Script s;
    s.fault = Fault::LoseAnswer;
    s.times = times;
    return s;
}

QByteArray keyOf(const Request &r)
{
    return r.header("Idempotency-Key");
}

} // namespace

class TestIdempotency : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SignedIn> s;
    int runs = 0;

    // Every method on "/count": each run counts and answers the count.
    void countingRoutes()
    {
        runs = 0;
        for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"}) {
            s->platform->route(method, "/count", [this](const Request &) {
                return Response::ok(QJsonObject{{"run", ++runs}});
            });
        }
    }

    // A raw call with the key and bearer given, for the stand-in's own rules.
    int raw(const QByteArray &method, const QByteArray &key, const QByteArray &body = "{}",
            const QByteArray &bearer = {}, int *run = nullptr)
    {
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(s->platform->baseUrl() + "/count"));
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!key.isEmpty())
            req.setRawHeader("Idempotency-Key", key);
        if (!bearer.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + bearer);
        QNetworkReply *reply = nam.sendCustomRequest(req, method, body);
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(5000);
        if (run)
            *run = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject().value("run").toInt();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }

private slots:
    void init()
    {
        s = std::make_unique<SignedIn>();
        countingRoutes();
    }

    void cleanup() { s.reset(); }

    // The answer of every kind of call that changes state is lost once: the
    // route runs once, and the client still gets that run's answer.
    void lostAnswerRunsOnce_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("post") << "post" << QByteArray("POST");
        QTest::newRow("put") << "put" << QByteArray("PUT");
        QTest::newRow("delete") << "del" << QByteArray("DELETE");
        QTest::newRow("multipart upload") << "multipart" << QByteArray("POST");
        QTest::newRow("public post") << "postPublic" << QByteArray("POST");
    }

    void lostAnswerRunsOnce()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        s->platform->script(method, "/count", losesAnswer());
        ApiClient &api = *s->api;
        ApiReply *reply = nullptr;
        if (call == "post") reply = api.post("/count", {{"a", 1}});
        else if (call == "put") reply = api.put("/count", {{"a", 1}});
        else if (call == "del") reply = api.del("/count");
        else if (call == "multipart") reply = api.postMultipart("/count", {MultipartField{"proof", "x", "p.png", "image/png"}});
        else reply = api.postPublic("/count", {{"a", 1}});
        const ApiResult r = resultOf(reply);

        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.data.toObject().value("run").toInt(), 1);
        QCOMPARE(runs, 1);
        const QList<Request> attempts = s->platform->requestsTo("/count");
        QCOMPARE(attempts.size(), 2);
        QVERIFY(!keyOf(attempts[0]).isEmpty());
        QCOMPARE(keyOf(attempts[1]), keyOf(attempts[0]));
        QCOMPARE(attempts[1].method, method);
    }

    void eachCallHasItsOwnKey()
    {
        QVERIFY(resultOf(s->api->post("/count", {})).ok);
        QVERIFY(resultOf(s->api->post("/count", {})).ok);
        QVERIFY(resultOf(s->api->get("/count")).ok);
        const QList<Request> log = s->platform->requestsTo("/count");
        QCOMPARE(log.size(), 3);
        QVERIFY(keyOf(log[0]) != keyOf(log[1]));
        QVERIFY(!QUuid::fromString(QString::fromLatin1(keyOf(log[0]))).isNull());
        QVERIFY(keyOf(log[2]).isEmpty());   // a read needs none
        QCOMPARE(runs, 3);
    }

    // A call refused with 401 is sent again after the renewal under the
    // same key, and runs then.
    void retryAfterRenewalKeepsTheKey()
    {
        s->api->setTokens("expired-and-unreadable", s->platform->issueRefreshToken(demo::kOwnerEmail));
        s->platform->route("POST", "/count", [this](const Request &r) {
            Response refusal;
            if (!s->platform->authorize(r, &refusal))
                return refusal;
            return Response::ok(QJsonObject{{"run", ++runs}});
        });
        const ApiResult r = resultOf(s->api->post("/count", {}));
        QVERIFY2(r.ok, qPrintable(r.error));
        const QList<Request> attempts = s->platform->requestsTo("/count");
        QCOMPARE(attempts.size(), 2);
        QVERIFY(!keyOf(attempts[0]).isEmpty());
        QCOMPARE(keyOf(attempts[1]), keyOf(attempts[0]));
        QCOMPARE(runs, 1);
    }

    // Without the key, the resend of an answer to a customer would be
    // refused as already answered, though the answer went through.
    void respondingToARequestRunsOnce()
    {
        const QString path = "/tenant/reservation-requests/rq_1012/respond";
        const int refundsBefore = int(s->platform->data().refunds.size());
        s->platform->script("POST", path, losesAnswer());
        const ApiResult r = resultOf(s->api->post(path, {{"outcome", "approved"}, {"message", ""}}));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.data.toObject().value("message").toString(),
                 QString("Booking cancelled. A refund you owe is now open under Refunds."));
        QCOMPARE(s->platform->requestsTo(path).size(), 2);
        QCOMPARE(s->platform->data().refunds.size(), refundsBefore + 1);
    }

    // Without the key, the resend of a renewal would present a refresh
    // token already spent, and the session would end.
    void renewalSurvivesALostAnswer()
    {
        s->platform->script("POST", "/auth/refresh", losesAnswer());
        QSignalSpy rotated(s->api.get(), &ApiClient::refreshTokenRotated);
        const ApiResult first = resultOf(s->api->refreshSession());
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(rotated.size(), 1);
        QCOMPARE(s->platform->requestsTo("/auth/refresh").size(), 2);
        // The rotated token is the one the platform holds: it renews again.
        QVERIFY(resultOf(s->api->refreshSession()).ok);
        QVERIFY(resultOf(s->api->get("/me")).ok);
    }

    void signInSurvivesALostAnswer()
    {
        ApiClient fresh(QUrl(s->platform->baseUrl()));
        s->platform->script("POST", "/auth/login", losesAnswer());
        const ApiResult r = resultOf(fresh.postPublic("/auth/login", {{"email", demo::kOwnerEmail},
                                                                      {"password", demo::kPassword}}));
        QVERIFY2(r.ok, qPrintable(r.error));
        const QJsonObject data = r.data.toObject();
        // The answer is the first attempt's: its tokens are valid.
        fresh.setTokens(data.value("access_token").toString(), data.value("refresh_token").toString());
        QVERIFY(resultOf(fresh.get("/me")).ok);
        QVERIFY(resultOf(fresh.refreshSession()).ok);
    }

    // The stand-in's rules, on raw requests.
    void standinRules()
    {
        const QByteArray owner = s->platform->issueAccessToken(demo::kOwnerEmail, 600).toLatin1();
        const QByteArray staff = s->platform->issueAccessToken(demo::kStaffEmail, 600).toLatin1();
        int run = 0;

        // The same key and request: the first answer again, nothing runs.
        QCOMPARE(raw("POST", "k1", "{}", owner, &run), 200);
        QCOMPARE(run, 1);
        QCOMPARE(raw("POST", "k1", "{}", owner, &run), 200);
        QCOMPARE(run, 1);
        QCOMPARE(runs, 1);
        // The same key with another body, path or method is refused.
        QCOMPARE(raw("POST", "k1", R"({"other":1})", owner), 422);
        QCOMPARE(raw("PUT", "k1", "{}", owner), 422);
        QCOMPARE(runs, 1);
        // Keys belong to their caller: another account's k1 runs.
        QCOMPARE(raw("POST", "k1", "{}", staff, &run), 200);
        QCOMPARE(run, 2);
        // Before sign-in, callers share the public scope.
        QCOMPARE(raw("POST", "k1", "{}", {}, &run), 200);
        QCOMPARE(run, 3);
        QCOMPARE(raw("POST", "k1", "{}", {}, &run), 200);
        QCOMPARE(run, 3);
        // No key, or a read: every request runs.
        QCOMPARE(raw("POST", {}, "{}", owner, &run), 200);
        QCOMPARE(raw("POST", {}, "{}", owner, &run), 200);
        QCOMPARE(run, 5);
        QCOMPARE(raw("GET", "k2", {}, owner, &run), 200);
        QCOMPARE(raw("GET", "k2", {}, owner, &run), 200);
        QCOMPARE(run, 7);
        // A key longer than 255 characters is refused.
        QCOMPARE(raw("POST", QByteArray(256, 'k'), "{}", owner), 400);
        QCOMPARE(runs, 7);

        // A 401 ran nothing and is not kept: the same key runs once signed in.
        s->platform->route("POST", "/count", [this](const Request &r) {
            Response refusal;
            if (!s->platform->authorize(r, &refusal))
                return refusal;
            return Response::ok(QJsonObject{{"run", ++runs}});
        });
        QCOMPARE(raw("POST", "k3", "{}", "not-a-token"), 401);
        QCOMPARE(raw("POST", "k3", "{}", owner, &run), 200);
        QCOMPARE(run, 8);
        // A scripted answer is the test's, not the route's: it is not kept.
        Script busy;
        busy.response = Response::fail(503, "Busy.");
        busy.times = 1;
        s->platform->script("POST", "/count", busy);
        QCOMPARE(raw("POST", "k4", "{}", owner), 503);
        QCOMPARE(raw("POST", "k4", "{}", owner, &run), 200);
        QCOMPARE(run, 9);
        // A reset forgets every key.
        s->platform->reset();
        countingRoutes();
        const QByteArray again = s->platform->issueAccessToken(demo::kOwnerEmail, 600).toLatin1();
        QCOMPARE(raw("POST", "k1", "{}", again, &run), 200);
        QCOMPARE(run, 1);
    }
};

QTEST_GUILESS_MAIN(TestIdempotency)
#include "tst_idempotency.moc"
