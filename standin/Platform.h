#pragma once

#include "standin/DemoData.h"
#include "standin/FileStore.h"
#include "standin/Http.h"
#include "standin/Idempotency.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace brivel::standin {

class Exchange;
class HttpWire;

// Stall: read the request and never answer; the connection stays open until
// the client gives up. Drop: close the connection without answering; the
// route does not run. LoseAnswer: the real route runs (its changes happen)
// and the connection closes before its answer is written, as when an answer
// is lost on the way back.
// QNetworkAccessManager sends a request once more when the connection closes
// before any byte of the answer, so a drop reaches the caller only when
// scripted for at least two times (or -1); both attempts are in the request
// log.
enum class Fault { None, Stall, Drop, LoseAnswer };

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

// The stand-in platform: the venue's REST API below "/api/v1" and the file
// route at "/files/", over an HTTP/1.1 wire of its own on loopback (see
// HttpWire). It keeps the routes, the scripted answers and faults of tests,
// the request log, the sessions, the file store and the venue's demo data.
// Routes are added by the route files under routes/ through the forms of
// Routing.h; see there for how to add an area.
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
    // A script's path is the path below /api/v1, or the whole path of a file
    // link ("/files/...", without the query).
    void script(const QByteArray &method, const QString &path, const Script &s);
    void clearScripts();
    void setDelay(const QByteArray &method, const QString &path, int ms);  // 0 removes it

    int connectionsAccepted() const;                 // TCP connections so far

    QList<Request> requests() const;
    void clearRequests();
    QList<Request> requestsTo(const QString &path) const;

    // Fresh demo data (dated from the same start), fresh files, no scripts
    // or delays, empty log, every token and file link revoked, idempotency
    // keys forgotten, default lifetimes. Routes stay installed.
    void reset();
    // When this stand-in started: the demo's dates are counted from that
    // day in Asia/Manila.
    QDateTime startedAt() const { return m_startedAt; }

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
    // owner-only call). Route files use the forms of Routing.h instead.
    std::optional<Account> authorize(const Request &r, Response *refusal,
                                     bool ownerOnly = false) const;
    // The same token checks for calls every signed-in account may make
    // ("/me", the password change), whatever its role.
    std::optional<Account> authorizeAnyAccount(const Request &r, Response *refusal) const;

    // Files: the store, and a link to one of its files signed with the
    // platform's key ("http://127.0.0.1:<port>/files/<name>?expires=..&signature=..").
    // The lifetime is FileStore::kDefaultLinkLifetime unless set; 0 takes
    // the current default, a negative one gives a link that has already
    // expired.
    FileStore &files() { return m_files; }
    const FileStore &files() const { return m_files; }
    QString fileLink(const QString &name, int lifetimeSeconds = 0) const;
    void setFileLinkLifetime(int seconds) { m_files.setLinkLifetime(seconds); }

    DemoData &data();
    const DemoData &data() const;

signals:
    // A request arrived (it is in the log from now on).
    void requestArrived(const brivel::standin::Request &r);
    // The stand-in is done with a request: it wrote its answer with this
    // status (also when the client had already gone), or closed the
    // connection without one (status 0: a scripted Drop or LoseAnswer). A
    // stalled request is never answered.
    void answered(const brivel::standin::Request &r, int status);

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    struct Match {
        const Route *route = nullptr;
        bool otherMethod = false;   // the path matches a route of another method
    };

    enum class Access { AnyAccount, VenueMember, Owner };
    std::optional<Account> check(const Request &r, Response *refusal, Access access) const;

    void receive(Request request, const QStringList &segments, const Exchange &exchange);
    Match match(Request &request, const std::optional<QStringList> &apiSegments) const;
    Response run(const Request &request, const std::optional<QStringList> &apiSegments, const Match &m);
    QByteArray callerScope(const Request &request) const;
    void seed();

    HttpWire *m_wire = nullptr;
    QList<Route> m_routes;
    QHash<QByteArray, QList<Script>> m_scripts;   // key: method + ' ' + path
    QHash<QByteArray, int> m_delays;
    QList<Request> m_log;
    QDateTime m_startedAt;
    DemoData m_data;
    FileStore m_files;
    IdempotencyStore m_idempotency;
    QByteArray m_signingKey;
    QHash<QByteArray, QString> m_refreshTokens;   // SHA-256 of the token -> email
    int m_accessLifetime = 900;
};

} // namespace brivel::standin
