#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "api/ApiResult.h"
#include "api/ReplyGuard.h"

class QNetworkReply;

namespace brivel {

// One-shot answer of a REST call. Emits `finished` exactly once, never before
// the call that made it has returned, and is deleted by the client right
// after. Connect to it with the receiving object as context; never keep or
// delete it.
class ApiReply : public QObject
{
    Q_OBJECT
public:
    explicit ApiReply(QObject *parent) : QObject(parent) {}

signals:
    void finished(const brivel::ApiResult &result);
};

// One part of a multipart upload. `fileName` and `contentType` stay empty
// for a plain form field.
struct MultipartField
{
    QString name;
    QByteArray data;
    QString fileName;
    QByteArray contentType;
};

// The application's one client of the platform's REST API. Keeps the
// session's tokens in memory, renews the session before the access token
// expires and after a 401, and holds authenticated calls while a renewal
// runs. Every call returns its reply at once and goes out on a later pass of
// the event loop, in the order the calls were made.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kDefaultRefreshTimeoutMs = 12000;

    explicit ApiClient(const QUrl &url, QObject *parent = nullptr);
    ~ApiClient() override;

    // Authenticated calls: carry the bearer token, take part in renewal and retry.
    ApiReply *get(const QString &path, const QUrlQuery &query = {});
    ApiReply *post(const QString &path, const QJsonObject &body = {});
    ApiReply *put(const QString &path, const QJsonObject &body = {});
    ApiReply *del(const QString &path);
    ApiReply *postMultipart(const QString &path, const QList<MultipartField> &list);

    // Public calls: never carry "Authorization", never held or retried.
    ApiReply *getPublic(const QString &path, const QUrlQuery &query = {});
    ApiReply *postPublic(const QString &path, const QJsonObject &body = {});

    // Renews the session now (or joins the running renewal); the reply gets
    // the renewal's answer, or the failure it ended with.
    ApiReply *refreshSession();

    // Replace or drop both tokens. Neither touches a running renewal or the
    // held calls; a renewal still in flight when the tokens change ends
    // without setting any token (its waiting calls get the session-ended result).
    void setTokens(const QString &access, const QString &refresh);
    void clearTokens();

    QString accessToken() const { return m_accessToken; }
    QString refreshToken() const { return m_refreshToken; }
    bool isRefreshing() const { return m_refreshing; }
    QUrl baseUrl() const { return m_baseUrl; }

    // The manager the calls go through, for diagnostics and tests (its
    // settings are the defaults; callers must not send through it).
    QNetworkAccessManager *networkManager() { return &m_network; }

    // Transfer time-outs (no bytes moving for that long aborts the call).
    // Defaults: 30000 ms for every call, 12000 ms for the renewal.
    void setTransferTimeouts(int callMs, int refreshMs);

    static QByteArray userAgent();
    static QByteArray encodeMultipart(const QList<MultipartField> &list, const QByteArray &boundary);
    static QByteArray makeBoundary();
    static void deliver(const QPointer<ApiReply> &reply, const ApiResult &result);

    // The text every call waiting on a refused renewal receives.
    static QString sessionEndedText();

signals:
    void refreshTokenRotated(const QString &refreshToken);
    void sessionExpired(const QString &reason);

private:
    // The renewal call's path; it alone gets the shorter time-out.
    static constexpr char kRefreshPath[] = "/auth/refresh";

    struct Pending
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QByteArray body;
        QByteArray contentType;
        bool authenticated = false;
        bool retried = false;
        QString sentToken;
        // One per call that changes state, made when it is first sent and
        // kept for its retry after a renewal; Qt's own resend of the same
        // request carries it as well.
        QByteArray idempotencyKey;
        QPointer<ApiReply> reply;
        // The session the call was made in (m_session): a call of an ended
        // session never goes out with the tokens of the next one.
        ReplyGuard::Serial session = 0;
    };

    // What a call of an ended session receives: status 401 and sessionEndedText().
    static ApiResult sessionEnded();

    ApiReply *enqueue(const QByteArray &method, const QString &path, const QUrlQuery &query,
                      const QByteArray &body, const QByteArray &contentType, bool authenticated);
    void schedule(const Pending &pending);
    void send(Pending pending);
    void dispatch(Pending pending);
    void answer(QNetworkReply *reply, Pending pending, qint64 elapsedMs);
    bool handle401(Pending &pending);

    bool accessExpiringSoon() const;
    void startRefresh(const QPointer<ApiReply> &reply);
    void finishRefresh(const ApiResult &result);

    QNetworkAccessManager m_network;
    QUrl m_baseUrl;
    QString m_accessToken;
    QString m_refreshToken;
    bool m_refreshing = false;
    QList<Pending> m_held;
    QList<QPointer<ApiReply>> m_waiters;

    ReplyGuard m_session;                    // ended by setTokens and clearTokens
    ReplyGuard::Serial m_refreshSession = 0; // the session the running renewal started in
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_refreshTimeoutMs = kDefaultRefreshTimeoutMs;
};

} // namespace brivel
