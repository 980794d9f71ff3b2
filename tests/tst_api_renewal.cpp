/*
 * Checks how the client replaces its access token and what becomes of calls made before, during
 * and after that. The fixture plays a server that remembers which access tokens it accepts: its
 * renewal route hands out the tokens a test has set and adds the access token to the accepted set,
 * and its data routes answer 401 to any other bearer. Tests read the outcome from three sides: the
 * results delivered, the requests logged, and the client's tokens and signals. A delay or a script
 * on /auth/refresh keeps a renewal open, and a test that acts during it first waits until the
 * renewal has reached the server.
 */
#include <QtTest>

#include "api/ApiClient.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "tests/support/SendOrder.h"

using brivel::ApiClient;
using brivel::ApiReply;
using brivel::ApiResult;
using brivel::MultipartField;
using brivel::standin::Fault;
using brivel::standin::Platform;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;

namespace {

// The client's own wording. It also replaces the server's text when a renewal is refused with a
// 401, but not when it is refused with a 403.
const QString kEnded = QStringLiteral("Your session has ended. Please sign in again.");
const QString kNoAnswer = QStringLiteral("Couldn't reach Velm. Check your internet connection and try again.");

// Tokens use the URL-safe alphabet without padding: the two bytes "{}" become "e30" and not
// "e30=".
QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An access token whose claims the client can read; `exp` 0 leaves it out.
QString jwt(qint64 exp)
{
    // The claims are fixed except for the expiry, the one thing the tests here vary.
    QJsonObject claims{{"user_id", "u_1"}, {"role", "tenant_admin"}, {"tenant_id", "tn_1"}};
    if (exp > 0)
        claims.insert("exp", exp);
    // Header, claims and signature joined by dots. The last part is a bare "x", so such a token is
    // good only for having its claims read.
    return b64(R"({"alg":"none"})") + '.' + b64(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".x";
}

// Waits until the current second is young, so that "whole seconds left"
// is the same when the token is made and when the call is sent.
qint64 alignedNowSecs()
{
    // At 400 ms into a second it waits 605 ms and lands about 5 ms into the next one; at 100 ms it
    // does not wait at all.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
    if (ms > 150)
        QTest::qWait(int(1005 - ms));
    return QDateTime::currentSecsSinceEpoch();
}

// Gives the text after "Bearer ", which is seven characters long. A missing header and another
// scheme both give an empty string, so a test that must tell them apart looks at the header
// itself.
QString bearerOf(const Request &r)
{
    const QByteArray h = r.header("Authorization");
    return h.startsWith("Bearer ") ? QString::fromUtf8(h.mid(7)) : QString();
}

// Collects the one result of each reply and the order of events.
struct Results
{
    // An entry here belongs to the entry of `events` at the same place as long as only watch()
    // adds to them; refusedRenewalEndsSession() also adds an event that has no result.
    QList<ApiResult> results;
    QStringList events;

    // The lambda keeps a pointer to this object, so a Results must stay where it is until its
    // calls have ended.
    void watch(ApiReply *reply, QObject *context, const QString &name)
    {
        QObject::connect(reply, &ApiReply::finished, context, [this, name](const ApiResult &r) {
            results.append(r);
            events.append(name);
        });
    }
};

} // namespace

// Session renewal: before expiry, after a 401, with held calls, refused,
// failed, rotated, and ended by a sign-out while it runs.
class TestApiRenewal : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void renewsBeforeCall_data();
    void renewsBeforeCall();
    void callsDuringRenewalGoOutInOrder();
    void retryAfter401_data();
    void retryAfter401();
    void secondRefusalIsDelivered();
    void forbiddenIsNotRetried();
    void withoutRefreshTokenNothingWaits();
    void tokenReplacedMeanwhileResendsAtOnce();
    void refusedRenewalEndsSession_data();
    void refusedRenewalEndsSession();
    void failedRenewalKeepsTokens_data();
    void failedRenewalKeepsTokens();
    void rotation_data();
    void rotation();
    void refreshSessionJoinsRunningRenewal();
    void refreshSessionWithoutRefreshToken();
    void lateRenewalChangesNothing_data();
    void lateRenewalChangesNothing();
    void refusalAfterSessionEndedIsNeverResent_data();
    void refusalAfterSessionEndedIsNeverResent();

private:
    // The path of every request in order of arrival, without the base path: "/data" here is
    // "/api/v1/data" in a SendOrder.
    QStringList paths() const;
    QList<Request> dataCalls() const;

    std::unique_ptr<Platform> m_platform;
    // Declared after the platform, so it is also destroyed before it should cleanup() not have
    // run.
    std::unique_ptr<ApiClient> m_api;
    QSet<QString> m_valid;          // access tokens the server accepts
    QString m_nextAccess;           // what the next renewal hands out
    QJsonValue m_nextRefresh;       // undefined: no "refresh_token" member
    // Raised by the handler in init() when a renewal reaches it, which with a delay set is before
    // the client has the answer.
    int m_renewals = 0;
};

// Builds the server's side first and a client without tokens last; each test then sets the tokens
// its case needs.
void TestApiRenewal::init()
{
    m_platform = std::make_unique<Platform>();
    QVERIFY(m_platform->listen());
    m_valid.clear();
    m_nextAccess = QStringLiteral("access-new");
    m_nextRefresh = QStringLiteral("refresh-new");
    m_renewals = 0;

    // The handler reads the members when a request comes, so a test can change the next tokens
    // after init() has run.
    m_platform->route("POST", "/auth/refresh", [this](const Request &) {
        ++m_renewals;
        QJsonObject data;
        // An empty text leaves the member out of the answer, and then no new token becomes valid
        // either.
        if (!m_nextAccess.isEmpty()) {
            data.insert("access_token", m_nextAccess);
            m_valid.insert(m_nextAccess);
        }
        if (!m_nextRefresh.isUndefined())
            data.insert("refresh_token", m_nextRefresh);
        return Response::ok(data);
    });
    // Accepts a bearer by looking it up in the set and never reads an expiry, so an expired token
    // passes if a test has put it in.
    const auto guarded = [this](const Request &r) {
        if (!m_valid.contains(bearerOf(r)))
            return Response::fail(401, QStringLiteral("Token expired."), QStringLiteral("unauthorized"));
        // The path and the number "n" go back to the caller, so a test can tell that a reply got
        // the answer to its own call.
        return Response::ok(QJsonObject{{"path", r.path}, {"n", r.query.queryItemValue(QStringLiteral("n"))}});
    };
    for (const QString path : {"/data", "/a", "/b"}) {
        m_platform->route("GET", path, guarded);
        m_platform->route("POST", path, guarded);
    }
    m_api = std::make_unique<ApiClient>(QUrl(m_platform->baseUrl()));
}

// The client goes first, so that none of its calls is still out when the server disappears.
void TestApiRenewal::cleanup()
{
    m_api.reset();
    m_platform.reset();
}

QStringList TestApiRenewal::paths() const
{
    QStringList out;
    for (const Request &r : m_platform->requests())
        out << r.path;
    return out;
}

QList<Request> TestApiRenewal::dataCalls() const
{
    return m_platform->requestsTo(QStringLiteral("/data"));
}

// A call waits for a renewal if there is no access token or if it has less than 120 seconds left.
// A token whose expiry cannot be read is sent as it is.
void TestApiRenewal::renewsBeforeCall_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("secondsLeft"); // whole seconds left as the client counts them
    QTest::addColumn<bool>("renewsFirst");

    QTest::newRow("no access token") << "none" << 0 << true;
    QTest::newRow("claims unreadable") << "opaque" << 0 << false;
    QTest::newRow("no expiry claim") << "noexp" << 0 << false;
    QTest::newRow("already expired") << "jwt" << -30 << true;
    // This row and the next mark the limit: 119 whole seconds left renew, 120 do not.
    QTest::newRow("119 s left") << "jwt" << 119 << true;
    QTest::newRow("120 s left") << "jwt" << 120 << false;
    QTest::newRow("an hour left") << "jwt" << 3600 << false;
    QTest::newRow("stand-in token, 60 s") << "standin" << 60 << true;
    QTest::newRow("stand-in token, an hour") << "standin" << 3600 << false;
}

void TestApiRenewal::renewsBeforeCall()
{
    QFETCH(QString, kind);
    QFETCH(int, secondsLeft);
    QFETCH(bool, renewsFirst);

    // Stays empty for the kind "none", so that only the refresh token is set.
    QString access;
    if (kind == "opaque")
        access = QStringLiteral("opaque-access");
    else if (kind == "noexp")
        access = jwt(0);
    else if (kind == "jwt")
        // Made at the start of a second: secondsLeft + 1 - (a fraction) left.
        access = jwt(alignedNowSecs() + secondsLeft + 1);
    else if (kind == "standin")
        access = m_platform->issueAccessToken(QString::fromLatin1(brivel::standin::demo::kOwnerEmail), secondsLeft);
    // The server accepts even the expired token, so a renewal can only come from the client's own
    // look at the expiry, not from a 401. For "none" this lets an empty bearer pass, and the list
    // of paths shows whether the renewal came first.
    m_valid.insert(access);
    m_api->setTokens(access, QStringLiteral("refresh-1"));

    QSignalSpy spy(m_api->get(QStringLiteral("/data")), &ApiReply::finished);
    QVERIFY(spy.wait(5000));
    QVERIFY(spy.first().first().value<ApiResult>().ok);

    if (renewsFirst) {
        QCOMPARE(paths(), (QStringList{"/auth/refresh", "/data"}));
        QCOMPARE(bearerOf(dataCalls().first()), QStringLiteral("access-new"));
        const Request renewal = m_platform->requestsTo(QStringLiteral("/auth/refresh")).first();
        // The refresh token travels in the body alone; the renewal carries no Authorization
        // header.
        QCOMPARE(renewal.body, QByteArray(R"({"refresh_token":"refresh-1"})"));
        QVERIFY(renewal.header("Authorization").isEmpty());
    } else {
        // One request in all, with the token exactly as it was set.
        QCOMPARE(paths(), QStringList{"/data"});
        QCOMPARE(bearerOf(dataCalls().first()), access);
    }
}

// Ten calls made while a renewal is out must wait for it, go out in the order made and carry the
// new token.
void TestApiRenewal::callsDuringRenewalGoOutInOrder()
{
    auto *sent = new SendOrder;
    m_api->networkManager()->setCookieJar(sent);
    // Without an access token, a refresh token alone makes every ordinary call depend on a
    // renewal.
    m_api->setTokens(QString(), QStringLiteral("refresh-1"));
    // Long enough for the ten calls to be made before the answer comes.
    m_platform->setDelay("POST", "/auth/refresh", 300);
    Results got;
    got.watch(m_api->refreshSession(), this, "renewal");
    QTRY_COMPARE(m_renewals, 1); // the renewal is at the server, its answer not yet back
    QVERIFY(m_api->isRefreshing());

    for (int i = 0; i < 10; ++i) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("n"), QString::number(i));
        got.watch(m_api->get(QStringLiteral("/data"), q), this, QString::number(i));
    }
    // The renewal's own result and those of the ten calls.
    QTRY_COMPARE(got.results.size(), 11);

    QCOMPARE(m_renewals, 1);
    QCOMPARE(got.events.first(), QStringLiteral("renewal"));
    // The caller of refreshSession() gets the data of the renewal's answer, the new access token
    // included.
    QCOMPARE(got.results.first().data.toObject().value("access_token").toString(), QStringLiteral("access-new"));
    for (const ApiResult &r : got.results)
        QVERIFY2(r.ok, qPrintable(r.error));
    // Sent in the order made, after the renewal...
    QStringList expected{"/api/v1/auth/refresh"};
    for (int i = 0; i < 10; ++i)
        expected << "/api/v1/data";
    QCOMPARE(sent->paths(), expected);
    // The first value belongs to the renewal, whose URL has no "n", and is cut off.
    QCOMPARE(sent->values(QStringLiteral("n")).mid(1), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // ...and each reached the server once, with the new token.
    const auto calls = dataCalls();
    QCOMPARE(calls.size(), 10);
    // Arrival order may differ from sending order, so the numbers are gathered in a set: ten calls
    // with ten different numbers mean that each came once.
    QSet<QString> seen;
    for (const Request &call : calls) {
        seen.insert(call.query.queryItemValue(QStringLiteral("n")));
        QCOMPARE(bearerOf(call), QStringLiteral("access-new"));
    }
    QCOMPARE(seen.size(), 10);
    // Each reply got the answer to its own call.
    for (int i = 1; i < got.results.size(); ++i)
        QCOMPARE(got.results[i].data.toObject().value("n").toString(), got.events[i]);
    // The client goes on holding the token that the calls were sent with.
    QCOMPARE(m_api->accessToken(), QStringLiteral("access-new"));
}

void TestApiRenewal::retryAfter401_data()
{
    QTest::addColumn<bool>("multipart");
    QTest::newRow("json") << false;
    QTest::newRow("multipart upload") << true;
}

// "access-old" cannot be read for an expiry and is not in the accepted set. The call therefore
// goes out at once, is refused, and is sent again after a renewal.
void TestApiRenewal::retryAfter401()
{
    QFETCH(bool, multipart);
    m_api->setTokens(QStringLiteral("access-old"), QStringLiteral("refresh-1"));

    // The upload has a plain field and a file; both kinds of body must survive until the second
    // sending.
    ApiReply *reply = multipart
        ? m_api->postMultipart(QStringLiteral("/data"), {{"amount", "1500.00", {}, {}},
                                                         {"proof", QByteArray("\x89PNG\r\n\x1a\n", 8), "p.png", "image/png"}})
        : m_api->post(QStringLiteral("/data"), {{"note", "Paid"}, {"amount", 1500}});
    QSignalSpy spy(reply, &ApiReply::finished);
    QVERIFY(spy.wait(5000));
    const ApiResult r = spy.first().first().value<ApiResult>();
    QVERIFY2(r.ok, qPrintable(r.error));

    QCOMPARE(paths(), (QStringList{"/data", "/auth/refresh", "/data"}));
    const auto calls = dataCalls();
    QCOMPARE(bearerOf(calls[0]), QStringLiteral("access-old"));
    QCOMPARE(bearerOf(calls[1]), QStringLiteral("access-new"));
    // The bytes must be the same, the multipart boundary included, because the content type
    // compared next names that boundary.
    QCOMPARE(calls[1].body, calls[0].body);
    QCOMPARE(calls[1].header("Content-Type"), calls[0].header("Content-Type"));
    // Two empty bodies would also be equal, so this makes sure that there was something to
    // compare.
    QVERIFY(!calls[0].body.isEmpty());
}

// The script refuses whatever token comes, so the resent call gets a 401 too. It is then delivered
// with the server's text, and no second renewal follows; otherwise the two could take turns
// without end.
void TestApiRenewal::secondRefusalIsDelivered()
{
    m_platform->script("GET", "/data", Script{Response::fail(401, QStringLiteral("Not allowed here."))});
    m_api->setTokens(QStringLiteral("access-old"), QStringLiteral("refresh-1"));

    QSignalSpy spy(m_api->get(QStringLiteral("/data")), &ApiReply::finished);
    QVERIFY(spy.wait(5000));
    const ApiResult r = spy.first().first().value<ApiResult>();
    QCOMPARE(r.status, 401);
    QCOMPARE(r.error, QStringLiteral("Not allowed here."));
    QCOMPARE(paths(), (QStringList{"/data", "/auth/refresh", "/data"}));
    QCOMPARE(m_api->refreshToken(), QStringLiteral("refresh-new")); // the renewal itself succeeded
}

// A 403 does not start a renewal, even with a refresh token at hand: a new token would not change
// what the user may do. Text and code reach the caller after a single request.
void TestApiRenewal::forbiddenIsNotRetried()
{
    m_platform->script("GET", "/data", Script{Response::fail(403, QStringLiteral("Owners only."), QStringLiteral("forbidden"))});
    m_api->setTokens(QStringLiteral("access-old"), QStringLiteral("refresh-1"));

    QSignalSpy spy(m_api->get(QStringLiteral("/data")), &ApiReply::finished);
    QVERIFY(spy.wait(5000));
    const ApiResult r = spy.first().first().value<ApiResult>();
    QCOMPARE(r.status, 403);
    QCOMPARE(r.error, QStringLiteral("Owners only."));
    QCOMPARE(r.code, QStringLiteral("forbidden"));
    QCOMPARE(paths(), QStringList{"/data"});
}

// An expired token would normally bring a renewal first. With no refresh token there is nothing to
// renew with, so the call goes out with the old token and its 401 is delivered.
void TestApiRenewal::withoutRefreshTokenNothingWaits()
{
    const QString expired = jwt(QDateTime::currentSecsSinceEpoch() - 60);
    m_api->setTokens(expired, QString());

    QSignalSpy spy(m_api->get(QStringLiteral("/data")), &ApiReply::finished);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().first().value<ApiResult>().status, 401);
    QCOMPARE(paths(), QStringList{"/data"});
    QCOMPARE(bearerOf(dataCalls().first()), expired);
}

// A call refused after another call's renewal already replaced its token
// goes out again at once, without a second renewal.
void TestApiRenewal::tokenReplacedMeanwhileResendsAtOnce()
{
    auto *sent = new SendOrder;
    m_api->networkManager()->setCookieJar(sent);
    // Holds back the refusal of /b until /a has been refused and its renewal is through.
    m_platform->setDelay("GET", "/b", 400);
    m_api->setTokens(QStringLiteral("access-A"), QStringLiteral("refresh-1"));

    Results got;
    got.watch(m_api->get(QStringLiteral("/a")), this, "a");
    got.watch(m_api->get(QStringLiteral("/b")), this, "b");
    QTRY_COMPARE(got.results.size(), 2);

    for (const ApiResult &r : got.results)
        QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(m_renewals, 1);
    // /a and /b go out with access-A; the refusal of /a brings the renewal and its second sending.
    // When /b is refused, the client already holds access-new, so /b follows at once.
    QCOMPARE(sent->paths(), (QStringList{"/api/v1/a", "/api/v1/b", "/api/v1/auth/refresh", "/api/v1/a", "/api/v1/b"}));
    const auto b = m_platform->requestsTo(QStringLiteral("/b"));
    QCOMPARE(bearerOf(b[0]), QStringLiteral("access-A"));
    QCOMPARE(bearerOf(b[1]), QStringLiteral("access-new"));
}

// Any refused renewal ends the session. A 401 gives the client's own sentence, with or without a
// readable body, while a 403 keeps the reason the server gave.
void TestApiRenewal::refusedRenewalEndsSession_data()
{
    QTest::addColumn<Response>("answer");
    QTest::addColumn<QString>("error");

    QTest::newRow("401 envelope") << Response::fail(401, QStringLiteral("Refresh token revoked."), QStringLiteral("invalid_token")) << kEnded;
    QTest::newRow("401 without envelope") << Response::raw(401, "Unauthorized") << kEnded;
    QTest::newRow("403 with its own text") << Response::fail(403, QStringLiteral("Your account is suspended.")) << QStringLiteral("Your account is suspended.");
}

void TestApiRenewal::refusedRenewalEndsSession()
{
    QFETCH(Response, answer);
    QFETCH(QString, error);
    m_platform->script("POST", "/auth/refresh", Script{answer, 200});
    // No access token, so both data calls are held and their fate depends on the renewal alone.
    m_api->setTokens(QString(), QStringLiteral("refresh-1"));
    QSignalSpy expired(m_api.get(), &ApiClient::sessionExpired);
    QSignalSpy rotated(m_api.get(), &ApiClient::refreshTokenRotated);

    Results got;
    // Written into the same list as the results, which shows where the signal falls among them.
    connect(m_api.get(), &ApiClient::sessionExpired, this, [&got] { got.events.append("expired"); });
    got.watch(m_api->get(QStringLiteral("/data")), this, "call 1");
    // Made after the first call but delivered before it, as the order checked below shows.
    got.watch(m_api->refreshSession(), this, "waiter");
    got.watch(m_api->post(QStringLiteral("/data"), {}), this, "call 2");
    QTRY_COMPARE(expired.size(), 1);

    // Checked as soon as the signal has been seen: by then all three results must be there.
    QCOMPARE(got.results.size(), 3);
    for (const ApiResult &r : got.results) {
        // Callers see a 401 even in the row where the server answered the renewal with 403, so one
        // status stands for an ended session.
        QCOMPARE(r.status, 401);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
    }
    // Waiters first, then the held calls in order, then the end of the session.
    QCOMPARE(got.events, (QStringList{"waiter", "call 1", "call 2", "expired"}));
    QCOMPARE(expired.first().first().toString(), error);
    QVERIFY(m_api->accessToken().isEmpty());
    QVERIFY(m_api->refreshToken().isEmpty());
    QCOMPARE(rotated.size(), 0);
    // The held calls were answered by the client itself and never went out.
    QVERIFY(dataCalls().isEmpty());
    // Leaves time for a second signal, which must not come.
    QTest::qWait(50);
    QCOMPARE(expired.size(), 1);
}

// Failures that say nothing about the refresh token: no answer, a server error, a gateway page.
// None of them may sign the user out.
void TestApiRenewal::failedRenewalKeepsTokens_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    QTest::newRow("no answer") << Script{{}, 0, Fault::Stall} << 0 << kNoAnswer;
    QTest::newRow("5xx envelope") << Script{Response::fail(500, QStringLiteral("Database is down."))} << 500
                                  << QStringLiteral("Database is down.");
    QTest::newRow("not an envelope") << Script{Response::raw(502, "<html>gateway</html>", "text/html")} << 502
                                     << QStringLiteral("Velm is having trouble right now (HTTP 502). Try again in a moment.");
}

void TestApiRenewal::failedRenewalKeepsTokens()
{
    QFETCH(Script, script);
    QFETCH(int, status);
    QFETCH(QString, error);
    m_platform->script("POST", "/auth/refresh", script);
    // The second limit ends the stalled renewal after 300 ms; the first is far longer, so it
    // cannot be the one that fires.
    m_api->setTransferTimeouts(5000, 300);
    m_api->setTokens(QString(), QStringLiteral("refresh-1"));
    QSignalSpy expired(m_api.get(), &ApiClient::sessionExpired);
    QSignalSpy rotated(m_api.get(), &ApiClient::refreshTokenRotated);

    Results got;
    got.watch(m_api->get(QStringLiteral("/data")), this, "call");
    got.watch(m_api->refreshSession(), this, "waiter");
    QTRY_COMPARE(got.results.size(), 2);

    // The held call takes over the renewal's failure as its own result. Without an answer, even
    // its detail names /auth/refresh and not /data.
    for (const ApiResult &r : got.results) {
        QCOMPARE(r.status, status);
        QCOMPARE(r.error, error);
        if (status == 0)
            QVERIFY2(r.detail.startsWith(QLatin1String("POST /auth/refresh: ")), qPrintable(r.detail));
    }
    // The token is kept, so the renewal can be tried again later.
    QCOMPARE(m_api->refreshToken(), QStringLiteral("refresh-1"));
    QCOMPARE(expired.size(), 0);
    QCOMPARE(rotated.size(), 0);
    QVERIFY(dataCalls().isEmpty());
    // A renewal left marked as running would make every later call wait for an answer that no
    // longer comes.
    QVERIFY(!m_api->isRefreshing());
}

// Only a text that is not empty and differs from the held refresh token replaces it and raises the
// signal; anything else leaves the old one in place.
void TestApiRenewal::rotation_data()
{
    QTest::addColumn<QString>("access");        // "" : the answer has none
    QTest::addColumn<QJsonValue>("refresh");    // undefined: the answer has none
    QTest::addColumn<QString>("heldRefresh");
    QTest::addColumn<bool>("signal");

    QTest::newRow("new refresh token") << "access-new" << QJsonValue("refresh-2") << "refresh-2" << true;
    QTest::newRow("same refresh token") << "access-new" << QJsonValue("refresh-1") << "refresh-1" << false;
    // Taking this over would lose the only token with which the session can be renewed.
    QTest::newRow("empty refresh token") << "access-new" << QJsonValue("") << "refresh-1" << false;
    QTest::newRow("no refresh token") << "access-new" << QJsonValue(QJsonValue::Undefined) << "refresh-1" << false;
    QTest::newRow("refresh token not text") << "access-new" << QJsonValue(7) << "refresh-1" << false;
    // The two tokens are handled apart: the new refresh token is kept although the access token is
    // missing.
    QTest::newRow("no access token") << "" << QJsonValue("refresh-2") << "refresh-2" << true;
}

void TestApiRenewal::rotation()
{
    QFETCH(QString, access);
    QFETCH(QJsonValue, refresh);
    QFETCH(QString, heldRefresh);
    QFETCH(bool, signal);
    m_nextAccess = access;
    m_nextRefresh = refresh;
    m_api->setTokens(QString(), QStringLiteral("refresh-1"));

    // One list for the signal and the result, so their order can be checked.
    QStringList order;
    connect(m_api.get(), &ApiClient::refreshTokenRotated, this,
            [&order](const QString &token) { order << "rotated:" + token; });
    ApiReply *reply = m_api->get(QStringLiteral("/data"));
    connect(reply, &ApiReply::finished, this, [&order] { order << "call"; });
    // The result is the last event expected, so the order is complete once it is there.
    QTRY_VERIFY(order.contains("call"));

    QCOMPARE(m_api->refreshToken(), heldRefresh);
    QCOMPARE(m_api->accessToken(), access);
    // The new refresh token is announced before the held call's result, so a receiver has it in
    // hand before the caller goes on.
    const QStringList expected = signal ? QStringList{"rotated:" + heldRefresh, "call"} : QStringList{"call"};
    QCOMPARE(order, expected);
    // The held call carries the token the renewal gave, or none at all.
    QCOMPARE(bearerOf(dataCalls().first()), access);
    QCOMPARE(dataCalls().first().header("Authorization").isEmpty(), access.isEmpty());
}

// A second refreshSession() during a renewal sends nothing of its own: both callers get the one
// answer, in the order in which they asked.
void TestApiRenewal::refreshSessionJoinsRunningRenewal()
{
    m_platform->setDelay("POST", "/auth/refresh", 200);
    m_api->setTokens(QString(), QStringLiteral("refresh-1"));
    Results got;
    got.watch(m_api->refreshSession(), this, "first");
    // Makes sure that the second request meets a renewal that is already at the server.
    QTRY_COMPARE(m_renewals, 1);
    got.watch(m_api->refreshSession(), this, "second");
    QTRY_COMPARE(got.results.size(), 2);

    QCOMPARE(m_renewals, 1);
    QCOMPARE(got.events, (QStringList{"first", "second"}));
    for (const ApiResult &r : got.results) {
        QVERIFY(r.ok);
        QCOMPARE(r.data.toObject().value("access_token").toString(), QStringLiteral("access-new"));
    }
}

// With no refresh token, the session counts as ended without asking the server, although an access
// token is still held.
void TestApiRenewal::refreshSessionWithoutRefreshToken()
{
    m_api->setTokens(QStringLiteral("access-1"), QString());
    QSignalSpy expired(m_api.get(), &ApiClient::sessionExpired);
    QSignalSpy done(m_api->refreshSession(), &ApiReply::finished);
    // Neither the result nor the signal may come from within the call itself, as the caller has
    // yet to connect to the reply.
    QCOMPARE(done.size(), 0);
    QCOMPARE(expired.size(), 0);

    QVERIFY(done.wait(2000));
    const ApiResult r = done.first().first().value<ApiResult>();
    QCOMPARE(r.status, 401);
    QCOMPARE(r.error, kEnded);
    QCOMPARE(expired.size(), 1);
    QCOMPARE(expired.first().first().toString(), kEnded);
    // The access token goes too, so no later call can be sent with it.
    QVERIFY(m_api->accessToken().isEmpty());
    QVERIFY(m_platform->requests().isEmpty());
}

// The tokens change while a renewal is in flight (a sign-out, or a new
// sign-in): its late answer sets no token, rotates and stores nothing, and
// ends no session. The calls that waited on it belong to the old session
// and get the session-ended result; calls of the new session go out.
void TestApiRenewal::lateRenewalChangesNothing_data()
{
    QTest::addColumn<bool>("newSession");
    QTest::addColumn<bool>("refused");

    QTest::newRow("signed out, renewal succeeds") << false << false;
    QTest::newRow("signed out, renewal refused") << false << true;
    QTest::newRow("new session, renewal succeeds") << true << false;
    QTest::newRow("new session, renewal refused") << true << true;
}

// Changes the tokens while a renewal is at the server, then waits for its answer and checks that
// it left no trace.
void TestApiRenewal::lateRenewalChangesNothing()
{
    QFETCH(bool, newSession);
    QFETCH(bool, refused);
    // Both ways hold the answer back for 300 ms: the script brings a refusal, while the plain
    // delay lets the handler in init() answer with new tokens.
    if (refused)
        m_platform->script("POST", "/auth/refresh", Script{Response::fail(401, QStringLiteral("Revoked.")), 300});
    else
        m_platform->setDelay("POST", "/auth/refresh", 300);
    // A name used nowhere else, so it would stand out if the late answer were taken over.
    m_nextRefresh = QStringLiteral("refresh-rotated");
    m_api->setTokens(QString(), QStringLiteral("refresh-old"));
    QSignalSpy expired(m_api.get(), &ApiClient::sessionExpired);
    QSignalSpy rotated(m_api.get(), &ApiClient::refreshTokenRotated);

    Results old;
    old.watch(m_api->refreshSession(), this, "waiter");
    old.watch(m_api->get(QStringLiteral("/data")), this, "old call");
    // Counted in the request log, since m_renewals is raised only by the handler in init() and not
    // tied to every row.
    QTRY_COMPARE(m_platform->requestsTo(QStringLiteral("/auth/refresh")).size(), 1);

    Results fresh;
    if (newSession) {
        m_valid.insert(QStringLiteral("access-fresh"));
        m_api->setTokens(QStringLiteral("access-fresh"), QStringLiteral("refresh-fresh"));
        // Must not wait for the old session's renewal: it has a token of its own and goes out with
        // it.
        fresh.watch(m_api->get(QStringLiteral("/data")), this, "new call");
    } else {
        m_api->clearTokens();
    }
    QTRY_COMPARE(old.results.size(), 2);
    if (newSession)
        QTRY_COMPARE(fresh.results.size(), 1);
    // Leaves time for a late signal or request, which the checks below would then see.
    QTest::qWait(50);

    for (const ApiResult &r : old.results) {
        QCOMPARE(r.status, 401);
        QCOMPARE(r.error, kEnded);
        QVERIFY(!r.ok);
        // In the rows where the renewal succeeds, its answer holds a token; it must not reach
        // callers of the ended session.
        QVERIFY(r.data.toObject().value("access_token").isUndefined());
    }
    // No rotation, so nothing would store the late token, and no expiry, so the new user is not
    // signed out by the old session's refusal.
    QCOMPARE(rotated.size(), 0);
    QCOMPARE(expired.size(), 0);
    QCOMPARE(m_api->accessToken(), newSession ? QStringLiteral("access-fresh") : QString());
    QCOMPARE(m_api->refreshToken(), newSession ? QStringLiteral("refresh-fresh") : QString());

    const auto calls = dataCalls();
    if (newSession) {
        QVERIFY2(fresh.results.first().ok, qPrintable(fresh.results.first().error));
        // Only the new session's call arrived; the old one that was held was never sent.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(bearerOf(calls.first()), QStringLiteral("access-fresh"));
    } else {
        QVERIFY(calls.isEmpty());
    }
}

// A call belongs to the session that made it. When that session ends (the
// user signs out, and maybe someone else signs in) before the call goes out,
// or before its 401 comes back, the call is neither renewed nor resent: the
// next account's token never carries it.
void TestApiRenewal::refusalAfterSessionEndedIsNeverResent_data()
{
    QTest::addColumn<bool>("beforeSending");
    QTest::addColumn<bool>("nextAccount");
    QTest::newRow("ended before it went out") << true << true;
    QTest::newRow("signed out, then refused") << false << false;
    QTest::newRow("next account signed in, then refused") << false << true;
}

// Runs the same call through a session change at two moments, before it is sent and while its
// refusal is on the way.
void TestApiRenewal::refusalAfterSessionEndedIsNeverResent()
{
    QFETCH(bool, beforeSending);
    QFETCH(bool, nextAccount);
    // The refusal is held back for 400 ms, so the session change below falls between sending and
    // answer.
    m_platform->script("POST", "/data", Script{Response::fail(401, QStringLiteral("Token expired.")), 400, {}, 1});
    m_valid.insert(QStringLiteral("access-A"));
    m_api->setTokens(QStringLiteral("access-A"), QStringLiteral("refresh-A"));
    Results old;
    old.watch(m_api->post(QStringLiteral("/data"), {{"action", "approve"}}), this, "A's call");
    // Without this wait the event loop has not run since the call was made, so the call is still
    // with the client when the tokens are cleared.
    if (!beforeSending)
        QTRY_COMPARE(dataCalls().size(), 1);   // at the server, its answer not yet back

    // Signing out and in again are two steps here, as for a user. The second alone would already
    // leave a token that a resend could wrongly pick up.
    m_api->clearTokens();
    if (nextAccount) {
        m_valid.insert(QStringLiteral("access-B"));
        m_api->setTokens(QStringLiteral("access-B"), QStringLiteral("refresh-B"));
    }
    QTRY_COMPARE(old.results.size(), 1);
    // Time for a renewal or a second copy to show up in the request log.
    QTest::qWait(100);

    const ApiResult r = old.results.first();
    QCOMPARE(r.status, 401);
    QVERIFY(!r.ok);
    // The client's sentence and not the server's "Token expired.": the caller learns that the
    // session is over.
    QCOMPARE(r.error, kEnded);
    // No renewal, no second copy; the one copy that went out carried A's token.
    QCOMPARE(paths(), beforeSending ? QStringList() : QStringList{"/data"});
    if (!beforeSending)
        QCOMPARE(bearerOf(dataCalls().first()), QStringLiteral("access-A"));
    if (nextAccount) {
        // The new session is untouched and works as before.
        QCOMPARE(m_api->accessToken(), QStringLiteral("access-B"));
        QCOMPARE(m_api->refreshToken(), QStringLiteral("refresh-B"));
        // Takes away the scripted refusal, so /data judges the bearer by the accepted set again.
        m_platform->clearScripts();
        Results fresh;
        fresh.watch(m_api->post(QStringLiteral("/data"), {}), this, "B's call");
        QTRY_COMPARE(fresh.results.size(), 1);
        QVERIFY2(fresh.results.first().ok, qPrintable(fresh.results.first().error));
        // The last request is the new call, which carries the new account's token.
        QCOMPARE(bearerOf(dataCalls().last()), QStringLiteral("access-B"));
    }
}

QTEST_GUILESS_MAIN(TestApiRenewal)
#include "tst_api_renewal.moc"
