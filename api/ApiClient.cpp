/*
 * Takes a REST call from the public methods to its delivered answer. enqueue() packs the call into
 * a Pending and queues it; on a later event loop pass send() ends it, holds it in m_held or passes
 * it to dispatch(), which puts it on the wire. answer() reads the reply and either lets
 * handle401() take a 401 back or calls deliver(). The tokens, m_refreshing and m_held are shared
 * with the renewal, which releases held calls through dispatch() or send(), or answers them
 * itself.
 */
#include "api/ApiClient.h"

#include "rules/BuildConfig.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUuid>

namespace brivel {

namespace {

QByteArray compact(const QJsonObject &body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace

ApiClient::ApiClient(const QUrl &url, QObject *parent)
    : QObject(parent), m_baseUrl(url)
{
    qRegisterMetaType<brivel::ApiResult>("brivel::ApiResult");
}

ApiClient::~ApiClient() = default;

QByteArray ApiClient::userAgent()
{
    return QStringLiteral("Brivel/%1 (%2; %3)")
        .arg(build::version(), build::platformName(), QSysInfo::prettyProductName())
        .toUtf8();
}

QString ApiClient::sessionEndedText()
{
    return QStringLiteral("Your session has ended. Please sign in again.");
}

ApiResult ApiClient::sessionEnded()
{
    ApiResult result;
    result.status = 401;
    result.data = QJsonValue(QJsonValue::Null);
    result.error = sessionEndedText();
    return result;
}

void ApiClient::setTransferTimeouts(int callMs, int refreshMs)
{
    // dispatch() reads both values per request, so queued and held calls get the new ones while
    // calls in flight keep theirs.
    m_timeoutMs = callMs;
    m_refreshTimeoutMs = refreshMs;
}

ApiReply *ApiClient::get(const QString &path, const QUrlQuery &query)
{
    return enqueue("GET", path, query, {}, {}, true);
}

ApiReply *ApiClient::post(const QString &path, const QJsonObject &body)
{
    return enqueue("POST", path, {}, compact(body), {}, true);
}

ApiReply *ApiClient::put(const QString &path, const QJsonObject &body)
{
    return enqueue("PUT", path, {}, compact(body), {}, true);
}

ApiReply *ApiClient::del(const QString &path)
{
    return enqueue("DELETE", path, {}, {}, {}, true);
}

ApiReply *ApiClient::getPublic(const QString &path, const QUrlQuery &query)
{
    return enqueue("GET", path, query, {}, {}, false);
}

ApiReply *ApiClient::postPublic(const QString &path, const QJsonObject &body)
{
    return enqueue("POST", path, {}, compact(body), {}, false);
}

ApiReply *ApiClient::enqueue(const QByteArray &method, const QString &path, const QUrlQuery &query,
                             const QByteArray &body, const QByteArray &contentType, bool authenticated)
{
    auto *reply = new ApiReply(this);
    Pending pending;
    pending.method = method;
    pending.path = path;
    pending.query = query;
    pending.body = body;
    pending.contentType = contentType;
    pending.authenticated = authenticated;
    pending.reply = reply;
    // Taken at call time rather than in send(), so that tokens changed in between make the call
    // stale.
    pending.session = m_session.current();
    schedule(pending);
    return reply;
}

// The call goes out on the next pass of the event loop, so `finished` can
// never be emitted before the caller has connected to it.
void ApiClient::schedule(const Pending &pending)
{
    QMetaObject::invokeMethod(this, [this, pending] { send(pending); }, Qt::QueuedConnection);
}

void ApiClient::send(Pending pending)
{
    if (!pending.reply)
        return; // the caller's reply is gone: nothing to send, nothing to deliver

    if (pending.authenticated) {
        if (!m_session.isCurrent(pending.session)) {
            // Its session ended before it went out: it must not go as the next one.
            deliver(pending.reply, sessionEnded());
            return;
        }
        if (m_refreshing) {
            m_held.append(pending);
            return;
        }
        // With 90 seconds left the call waits for a renewal, with 120 it goes out. Without a
        // refresh token nothing can be renewed, so it goes out as it is and a 401 comes back to
        // the caller.
        if (!m_refreshToken.isEmpty() && accessExpiringSoon()) {
            m_held.append(pending);
            startRefresh({});
            return;
        }
    }
    dispatch(pending);
}

void ApiClient::dispatch(Pending pending)
{
    // Joined as text because resolving a path that starts with a slash would drop the base's own
    // path: /v1 and /me give /v1/me. TolerantMode keeps an encoded %2F as it is.
    QUrl url(m_baseUrl.toString() + pending.path, QUrl::TolerantMode);
    if (!pending.query.isEmpty())
        url.setQuery(pending.query);

    QNetworkRequest request(url);
    request.setTransferTimeout(pending.path == QLatin1String(kRefreshPath) ? m_refreshTimeoutMs : m_timeoutMs);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Brivel-Version", build::version().toLatin1());
    request.setRawHeader("X-Brivel-OS", build::platformName().toLatin1());
    if (!pending.contentType.isEmpty())
        request.setRawHeader("Content-Type", pending.contentType);
    else if (!pending.body.isEmpty() || pending.method == "POST" || pending.method == "PUT")
        request.setRawHeader("Content-Type", "application/json");
    const bool bearer = pending.authenticated && !m_accessToken.isEmpty();
    if (bearer)
        request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());

    // handle401() compares this with the token held when the answer lands: the same token calls
    // for a renewal, a newer one only for a resend.
    pending.sentToken = pending.authenticated ? m_accessToken : QString();
    // Made only when still empty, so the resend after a 401 repeats the first key; a GET gets none
    // here.
    if (pending.method != "GET" && pending.idempotencyKey.isEmpty())
        pending.idempotencyKey = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    if (!pending.idempotencyKey.isEmpty())
        request.setRawHeader("Idempotency-Key", pending.idempotencyKey);

    const bool hasBody = pending.method != "GET" && pending.method != "DELETE";
    QNetworkReply *reply = m_network.sendCustomRequest(request, pending.method,
                                                       hasBody ? pending.body : QByteArray());
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The copy of pending carries the token and key set above to answer(); this as context drops
    // the callback if the client is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [this, reply, pending, stopwatch] {
        answer(reply, pending, stopwatch.elapsed());
    });
}

void ApiClient::answer(QNetworkReply *reply, Pending pending, qint64 elapsedMs)
{
    // Deferred because this runs inside the reply's own finished signal and the reply is still
    // read below.
    reply->deleteLater();
    // Without an HTTP answer the attribute is invalid and toInt() gives 0, the value fromHttp()
    // takes for unreachable.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted transfer has no readable body, and none is needed then.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    ApiResult result = ApiResult::fromHttp(status, body);

    if (status == 0) {
        // Qt's error text may name the whole address; keep only the path so
        // that neither the base address nor the query reaches the log.
        QString errorText = reply->errorString();
        const QUrl url = reply->request().url();
        errorText.replace(url.toString(), pending.path);
        errorText.replace(url.toString(QUrl::FullyEncoded), pending.path);
        // The whole address had to go first: replacing its query-less start earlier would have
        // left the query behind in the text.
        if (!pending.query.isEmpty()) {
            errorText.replace(url.toString(QUrl::RemoveQuery), pending.path);
            errorText.replace(url.toString(QUrl::RemoveQuery | QUrl::FullyEncoded), pending.path);
        }
        // One arg() call: a chained one would read a "%2" of an encoded path
        // ("%2F") as a place for the next value.
        result.detail = QStringLiteral("%1 %2: %3 (Qt error %4) after %5 ms")
                            .arg(QString::fromLatin1(pending.method), pending.path, errorText,
                                 QString::number(int(reply->error())), QString::number(elapsedMs));
        qWarning().noquote() << "[api]" << result.detail;
    }

    // The renewal is sent unauthenticated, so its own 401 skips this and reaches finishRefresh()
    // instead of starting another renewal.
    if (pending.authenticated && status == 401 && handle401(pending))
        return;
    deliver(pending.reply, result);
}

void ApiClient::deliver(const QPointer<ApiReply> &reply, const ApiResult &result)
{
    if (!reply)
        return;
    emit reply->finished(result);
    // Checked again because a slot may have destroyed the reply during the emit.
    if (reply)
        reply->deleteLater();
}

} // namespace brivel
