#pragma once

#include "standin/DemoData.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QUrlQuery>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace brivel::standin {

// One request as the stand-in received it.
struct Request {
    QByteArray method;      // "GET", "POST", ...
    QString path;           // below the API base, decoded, without the query: "/auth/login"
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;   // as received
    QByteArray body;
    QVariantMap params;     // route parameters, e.g. {"id": "42"} for "/tenant/refunds/:id/proof"

    QByteArray header(const QByteArray &name) const;   // case-insensitive, empty when absent
    QJsonObject json() const;                           // body as a JSON object, empty on failure
};

struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    // {"success":true,"data":..,"message":..}; "data" and "message" are left
    // out when not given.
    static Response ok(const QJsonValue &data = QJsonValue(QJsonValue::Undefined),
                       const QString &message = {});
    // {"success":false,"error":..,"code":..}; "code" is left out when empty.
    static Response fail(int status, const QString &error, const QString &code = {});
    static Response raw(int status, const QByteArray &body,
                        const QByteArray &contentType = "text/plain");
};

// Stall: read the request and never answer; the connection stays open until
// the client gives up. Drop: close the connection without answering.
// QNetworkAccessManager sends a request once more when a reused keep-alive
// connection closes before any byte of the answer, so a drop reaches the
// caller only when scripted for at least two times (or -1); both attempts
// are in the request log.
enum class Fault { None, Stall, Drop };

// A scripted answer for one method and exact path. Scripts for the same
// method and path queue up: the first one answers until its `times` are used
// up (-1: until cleared), then the next one takes over, then the real route.
struct Script {
    Response response;
    int delayMs = 0;
    Fault fault = Fault::None;
    int times = -1;
};

using Handler = std::function<Response(const Request &)>;

class Platform : public QObject {
    Q_OBJECT
public:
    explicit Platform(QObject *parent = nullptr);   // seeded with the demo venue
    ~Platform() override;

    bool listen(quint16 port = 0);                   // loopback only
    quint16 port() const;
    QString baseUrl() const;                         // "http://127.0.0.1:<port>/api/v1"

    // pattern below /api/v1, with ":name" segments captured into Request::params.
    // A later route for the same method and pattern replaces the earlier one.
    // When several patterns match, the one with more literal segments wins
    // ("/tenant/refunds/summary" over "/tenant/refunds/:id").
    void route(const QByteArray &method, const QString &pattern, Handler handler);
    void script(const QByteArray &method, const QString &path, const Script &s);
    void clearScripts();
    void setDelay(const QByteArray &method, const QString &path, int ms);  // 0 removes it

    int connectionsAccepted() const { return m_accepted; }   // TCP connections so far

    QList<Request> requests() const;
    void clearRequests();
    QList<Request> requestsTo(const QString &path) const;

    // Fresh demo data, no scripts or delays, empty log, every token revoked.
    // Routes stay installed.
    void reset();

    // Sessions
    void setAccessTokenLifetime(int seconds);        // default 900
    int accessTokenLifetime() const { return m_accessLifetime; }
    QString issueAccessToken(const QString &email, int lifetimeSeconds);
    QString issueRefreshToken(const QString &email); // a valid stored session
    // Takes the refresh token (single use): the account's email when it was
    // valid, nothing when it is unknown, already used or revoked.
    std::optional<QString> consumeRefreshToken(const QString &token);
    void revokeRefreshTokens(const QString &email);
    // The account behind the bearer token of a venue call. On refusal, fills
    // *refusal with 401 (missing, malformed, badly signed, expired or unknown
    // token, or an account that is no longer active) or 403 (an account that
    // is not the owner or staff of this venue, or a staff member on an
    // owner-only call).
    std::optional<Account> authorize(const Request &r, Response *refusal,
                                     bool ownerOnly = false) const;
    // The same token checks for calls every signed-in account may make
    // ("/me", the password change), whatever its role.
    std::optional<Account> authorizeAnyAccount(const Request &r, Response *refusal) const;

    DemoData &data();
    const DemoData &data() const;

Q_SIGNALS:
    void requestArrived(const brivel::standin::Request &r);

private:
    struct Connection;
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };

    enum class Access { AnyAccount, VenueMember, Owner };
    std::optional<Account> check(const Request &r, Response *refusal, Access access) const;

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processNext(QTcpSocket *socket);
    void handle(QTcpSocket *socket, Request request, const std::optional<QStringList> &apiSegments,
                bool close);
    Response dispatch(Request &request) const;
    void write(QTcpSocket *socket, const Response &response, bool close);

    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    QList<Route> m_routes;
    QHash<QByteArray, QList<Script>> m_scripts;   // key: method + ' ' + path
    QHash<QByteArray, int> m_delays;
    QList<Request> m_log;
    DemoData m_data;
    QByteArray m_signingKey;
    QHash<QByteArray, QString> m_refreshTokens;   // SHA-256 of the token -> email
    int m_accessLifetime = 900;
    int m_accepted = 0;
};

// The page payload of a paged list: "items", "total", "total_pages", "page",
// "page_size", read from the query's "page" (default 1) and "page_size"
// (default 20, at most 100). 422 when either is not a positive whole number.
Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query);

// Route modules, installed by the Platform's constructor.
void installSessionRoutes(Platform &platform);
void installTenantRoutes(Platform &platform);
void installRequestsRoutes(Platform &platform);

} // namespace brivel::standin
