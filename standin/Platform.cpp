/*
 * Answers the requests the wire delivers, from test scripts or from the real routes. receive
 * strips the API base, matches a route, logs the request, then takes the first queued script or
 * calls run, and sends the result through the Exchange at once or after a delay. run asks the
 * idempotency store before calling a handler and records the answer after it. Scripts and delays
 * share one key format, and seed builds the demo state both at construction and on reset.
 */
#include "standin/Platform.h"
#include "standin/WebConsole.h"

#include "standin/HttpWire.h"
#include "standin/Jwt.h"
#include "standin/Routing.h"

#include <QTimer>

namespace brivel::standin {

namespace {

const QString kApiBase = QStringLiteral("/api/v1");

QByteArray scriptKey(const QByteArray &method, const QString &path)
{
    return method.toUpper() + ' ' + path.toUtf8();
}

// Drops the leading empty part as the wire does, so patterns and request segments compare one to
// one: "/tenant/refunds/:id" gives "tenant", "refunds", ":id". A trailing slash leaves an empty
// last segment.
QStringList splitPath(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}

bool changesState(const QByteArray &method)
{
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

} // namespace

Platform::Platform(QObject *parent)
    : QObject(parent)
    , m_startedAt(QDateTime::currentDateTimeUtc())
{
    m_wire = new HttpWire([this](Request request, const QStringList &segments, const Exchange &exchange) {
        receive(std::move(request), segments, exchange);
    }, this);
    seed();
    installRoutes(*this);
}

Platform::~Platform() = default;

void Platform::seed()
{
    m_signingKey = randomBytes(32);   // every access token and file link issued so far stops verifying
    m_data = DemoData::seeded(m_startedAt);
    // The store is emptied and refilled in place, so references handed out by files() stay valid
    // over a reset.
    m_files.clear();
    m_files.setKey(m_signingKey);
    m_files.setLinkLifetime(FileStore::kDefaultLinkLifetime);
    addDemoFiles(m_files, m_data);
}

bool Platform::listen(quint16 port)
{
    return m_wire->listen(port);
}

quint16 Platform::port() const
{
    return m_wire->port();
}

QString Platform::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(kApiBase);
}

int Platform::connectionsAccepted() const
{
    return m_wire->connectionsAccepted();
}

QString Platform::fileLink(const QString &name, int lifetimeSeconds) const
{
    // File links hang off the server root, not the API base. The port is 0 until listen has
    // succeeded, so a link made earlier leads nowhere.
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + m_files.signedPath(name, lifetimeSeconds);
}

void Platform::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    Route r{method.toUpper(), splitPath(pattern), std::move(handler)};
    // Patterns are compared as text, so "/x/:id" and "/x/:name" count as two routes.
    for (auto &existing : m_routes) {
        if (existing.method == r.method && existing.segments == r.segments) {
            existing.handler = std::move(r.handler);
            return;
        }
    }
    m_routes.append(std::move(r));
}

void Platform::script(const QByteArray &method, const QString &path, const Script &s)
{
    // receive counts down only positive values, so a script stored with 0 would answer until
    // cleared.
    if (s.times == 0)
        return;
    m_scripts[scriptKey(method, path)].append(s);
}

void Platform::clearScripts()
{
    // Answers already waiting for their delay still go out, as each holds its own copy of the
    // response.
    m_scripts.clear();
}

void Platform::setDelay(const QByteArray &method, const QString &path, int ms)
{
    if (ms <= 0)
        m_delays.remove(scriptKey(method, path));
    else
        m_delays.insert(scriptKey(method, path), ms);
}

QList<Request> Platform::requests() const
{
    return m_log;
}

void Platform::clearRequests()
{
    m_log.clear();
}

QList<Request> Platform::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const auto &r : m_log) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

void Platform::reset()
{
    seed();
    m_scripts.clear();
    m_delays.clear();
    m_log.clear();
    // These live in a table that seed does not touch, so the new signing key alone would leave
    // them in place.
    m_refreshTokens.clear();
    m_idempotency.clear();
    m_accessLifetime = 900;
}

DemoData &Platform::data()
{
    return m_data;
}

const DemoData &Platform::data() const
{
    return m_data;
}

// ---------------------------------------------------------------- answering

void Platform::receive(Request request, const QStringList &segments, const Exchange &exchange)
{
    // Nothing outside the API base is routed but the file route. Route
    // parameters are matched segment by segment, so an id holding an
    // encoded "/" stays one segment.
    std::optional<QStringList> apiSegments;
    // The slash after the base keeps "/api/v10/me" out. For "/api/v1/me" the path becomes "/me",
    // and dropping two segments leaves "me".
    if (request.path.startsWith(kApiBase + QLatin1Char('/'))) {
        request.path = request.path.mid(kApiBase.size());
        apiSegments = segments.mid(splitPath(kApiBase).size());
    }
    // Found first, so that the logged request carries its parameters.
    const Match m = match(request, apiSegments);

    // Logged before a script is chosen, so stalled and dropped requests are in the log too. A slot
    // connected directly to the signal can still script an answer for this very request.
    m_log.append(request);
    emit requestArrived(request);

    const QByteArray key = scriptKey(request.method, request.path);
    Response response;
    int delay = 0;
    Fault fault = Fault::None;
    auto scripted = m_scripts.find(key);
    if (scripted != m_scripts.end() && !scripted->isEmpty()) {
        // Copied first, because the queue entry may be removed below. With times at 2 the first
        // request leaves 1 and the second removes the script; -1 is not counted down.
        const Script s = scripted->first();
        if (s.times > 0 && --scripted->first().times == 0) {
            scripted->removeFirst();
            if (scripted->isEmpty())
                m_scripts.erase(scripted);
        }
        // LoseAnswer goes through run, so the answer is remembered under its Idempotency-Key and a
        // retry with that key gets it replayed. Other scripts bypass run and leave nothing in the
        // store.
        response = s.fault == Fault::LoseAnswer ? run(request, apiSegments, m) : s.response;
        delay = s.delayMs;
        fault = s.fault;
    } else {
        response = run(request, apiSegments, m);
        delay = m_delays.value(key, 0);
    }

    // Captures copies, since it may run long after receive has returned. The route has already run
    // by then; a delay holds back only the answer.
    auto finish = [this, request, response, fault, exchange] {
        switch (fault) {
        case Fault::Stall:
            exchange.stall();   // read everything, answer nothing, keep the socket open
            return;
        case Fault::Drop:
        case Fault::LoseAnswer:
            exchange.drop();
            emit answered(request, 0);
            return;
        case Fault::None:
            break;
        }
        exchange.respond(response);
        emit answered(request, response.status);
    };
    // With this as context, the timer does not fire into a Platform that has been destroyed.
    if (delay > 0)
        QTimer::singleShot(delay, this, finish);
    else
        finish();
}

Platform::Match Platform::match(Request &request, const std::optional<QStringList> &apiSegments) const
{
    Match out;
    if (!apiSegments)
        return out;
    const QStringList &segments = *apiSegments;
    // Starts below zero so that a route made only of parameters, with 0 literals, can still win.
    int matchedLiterals = -1;
    for (const auto &r : m_routes) {
        if (r.segments.size() != segments.size())
            continue;
        // Collected per candidate and handed to the request only when it wins, so a losing pattern
        // leaves no parameters behind.
        QVariantMap params;
        int literals = 0;
        bool fits = true;
        for (qsizetype i = 0; i < segments.size() && fits; ++i) {
            const QString &p = r.segments[i];
            if (p.startsWith(QLatin1Char(':'))) {
                if (segments[i].isEmpty())
                    fits = false;   // an empty id never reaches a parameter
                else
                    params.insert(p.mid(1), segments[i]);
            } else if (p == segments[i]) {
                ++literals;
            } else {
                fits = false;
            }
        }
        if (!fits)
            continue;
        // Checked after the path has fitted, so otherMethod means a known path; run turns it into
        // 405 only when no route was found.
        if (r.method != request.method) {
            out.otherMethod = true;
            continue;
        }
        // For "/tenant/refunds/summary" the literal pattern scores 3 and "/tenant/refunds/:id"
        // scores 2, in whichever order they were added. On a tie the route added first stays.
        if (literals > matchedLiterals) {
            out.route = &r;
            matchedLiterals = literals;
            request.params = params;
        }
    }
    return out;
}

// The real answer to a request: outside the API the file route and the web
// console's demo pages, else its route; a call that changes state and carries an Idempotency-Key is run
// once per key and caller, and answered again from memory after that.
Response Platform::run(const Request &request, const std::optional<QStringList> &apiSegments, const Match &m)
{
    if (!apiSegments) {
        if (FileStore::isFilePath(request.path))
            return m_files.serve(request);
        if (web_console::isPagePath(request.path))
            return web_console::page(request);
        return Response::fail(404, QStringLiteral("Not found."), QStringLiteral("not_found"));
    }

    // An empty key makes lookup answer Fresh and remember do nothing, so reads and calls without
    // the header pass straight through to the handler.
    const QByteArray key = changesState(request.method) ? request.header("Idempotency-Key") : QByteArray();
    const QByteArray scope = key.isEmpty() ? QByteArray() : callerScope(request);
    const IdempotencyStore::Lookup seen = m_idempotency.lookup(scope, key, request);
    if (seen.outcome != IdempotencyStore::Lookup::Fresh)
        return seen.response;

    Response response;
    if (m.route) {
        // A copy: the handler may add routes, which moves the table.
        const Handler handler = m.route->handler;
        response = handler(request);
    } else if (m.otherMethod) {
        response = Response::fail(405, QStringLiteral("Method not allowed."), QStringLiteral("method_not_allowed"));
    } else {
        response = Response::fail(404, QStringLiteral("Not found."), QStringLiteral("not_found"));
    }
    // 404 and 405 answers are kept as well, since only 401 is excluded; a route added later is not
    // reached by a repeat under the same key.
    m_idempotency.remember(scope, key, request, response);
    return response;
}

} // namespace brivel::standin
