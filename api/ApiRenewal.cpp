// Session renewal and the retry after a 401: the parts of ApiClient that
// hold authenticated calls while the session is renewed.
#include "api/ApiClient.h"

#include "api/Jwt.h"

#include <QDateTime>
#include <QJsonDocument>

#include <utility>

namespace brivel {

namespace {

// Seconds before expiry at which a call first renews the session.
constexpr qint64 kRenewAheadSeconds = 120;

} // namespace

void ApiClient::setTokens(const QString &access, const QString &refresh)
{
    m_accessToken = access;
    m_refreshToken = refresh;
    m_session.endSession();
}

void ApiClient::clearTokens()
{
    m_accessToken.clear();
    m_refreshToken.clear();
    m_session.endSession();
}

bool ApiClient::accessExpiringSoon() const
{
    if (m_accessToken.isEmpty())
        return true;
    const auto claims = decodeJwt(m_accessToken);
    if (!claims || !claims->expiresAt.isValid())
        return false; // unreadable claims never cause a renewal; only a 401 does
    const qint64 left = QDateTime::currentDateTimeUtc().secsTo(claims->expiresAt);
    return left < kRenewAheadSeconds;
}

ApiReply *ApiClient::refreshSession()
{
    auto *reply = new ApiReply(this);
    QPointer<ApiReply> waiter(reply);
    QMetaObject::invokeMethod(this, [this, waiter] { startRefresh(waiter); }, Qt::QueuedConnection);
    return reply;
}

// Decides what happens to an authenticated call refused with 401. Returns
// true when the call was answered here or taken back (held for a renewal or
// sent again); false when the 401 is to be delivered as it came.
bool ApiClient::handle401(Pending &pending)
{
    if (!m_session.isCurrent(pending.session)) {
        // The session that made the call has ended: renewing or resending it
        // now would run it as whoever holds the tokens since.
        deliver(pending.reply, sessionEnded());
        return true;
    }
    if (pending.retried || m_refreshToken.isEmpty())
        return false;
    pending.retried = true;
    if (m_accessToken.isEmpty() || m_accessToken == pending.sentToken || m_refreshing) {
        m_held.append(pending);
        startRefresh({});
    } else {
        // Another renewal already replaced the token this call carried.
        dispatch(pending);
    }
    return true;
}

void ApiClient::startRefresh(const QPointer<ApiReply> &reply)
{
    if (reply)
        m_waiters.append(reply);
    if (m_refreshing)
        return;

    m_refreshSession = m_session.current();
    if (m_refreshToken.isEmpty()) {
        finishRefresh(sessionEnded());
        return;
    }

    m_refreshing = true;
    auto *internal = new ApiReply(this);
    connect(internal, &ApiReply::finished, this, &ApiClient::finishRefresh);

    Pending renewal;
    renewal.method = "POST";
    renewal.path = QString::fromLatin1(kRefreshPath);
    renewal.body = QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), m_refreshToken}})
                       .toJson(QJsonDocument::Compact);
    renewal.authenticated = false;
    renewal.reply = internal;
    renewal.session = m_session.current();
    dispatch(renewal);
}

void ApiClient::finishRefresh(const ApiResult &result)
{
    const QList<Pending> held = std::exchange(m_held, {});
    const QList<QPointer<ApiReply>> waiters = std::exchange(m_waiters, {});
    m_refreshing = false;

    // The tokens were cleared or replaced while the renewal ran (a sign-out,
    // an ended session, a new sign-in): its answer belongs to a session that
    // is over and changes nothing. Calls of that session get the
    // session-ended result; calls made since go through the hold decision
    // of the session now held.
    if (!m_session.isCurrent(m_refreshSession)) {
        const ApiResult ended = sessionEnded();
        for (const auto &waiter : waiters)
            deliver(waiter, ended);
        for (const Pending &pending : held) {
            if (m_session.isCurrent(pending.session))
                send(pending);
            else
                deliver(pending.reply, ended);
        }
        return;
    }

    if (result.ok) {
        const QJsonObject data = result.data.toObject();
        const QJsonValue access = data.value(QLatin1String("access_token"));
        const QJsonValue refresh = data.value(QLatin1String("refresh_token"));
        m_accessToken = access.isString() ? access.toString() : QString();
        const QString rotated = refresh.isString() ? refresh.toString() : QString();
        if (!rotated.isEmpty() && rotated != m_refreshToken) {
            m_refreshToken = rotated;
            emit refreshTokenRotated(rotated);
        }
        for (const auto &waiter : waiters)
            deliver(waiter, result);
        for (const Pending &pending : held)
            if (pending.reply)
                dispatch(pending);
        return;
    }

    ApiResult failure = result;
    const bool refused = result.status == 401 || result.status == 403;
    if (refused) {
        const bool ownText = result.status == 403 && !result.error.isEmpty();
        clearTokens();
        failure.status = 401;
        if (!ownText)
            failure.error = sessionEndedText();
    }
    for (const auto &waiter : waiters)
        deliver(waiter, failure);
    for (const Pending &pending : held)
        deliver(pending.reply, failure);
    if (refused)
        emit sessionExpired(failure.error);
}

} // namespace brivel
