#include "standin/Platform.h"

#include "standin/Jwt.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace brivel::standin {

namespace {

const QString kApiBase = QStringLiteral("/api/v1");
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;

QByteArray scriptKey(const QByteArray &method, const QString &path)
{
    return method.toUpper() + ' ' + path.toUtf8();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

QStringList splitPath(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}

} // namespace

// ---------------------------------------------------------------- Request

QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QJsonObject Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// ---------------------------------------------------------------- Response

Response Response::ok(const QJsonValue &data, const QString &message)
{
    QJsonObject envelope{{"success", true}};
    if (!data.isUndefined())
        envelope.insert("data", data);
    if (!message.isEmpty())
        envelope.insert("message", message);
    Response r;
    r.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return r;
}

Response Response::fail(int status, const QString &error, const QString &code)
{
    QJsonObject envelope{{"success", false}, {"error", error}};
    if (!code.isEmpty())
        envelope.insert("code", code);
    Response r;
    r.status = status;
    r.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return r;
}

Response Response::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

// ---------------------------------------------------------------- Platform

struct Platform::Connection {
    QByteArray buffer;
    bool busy = false;      // a request is being answered (possibly after a delay)
    bool stalled = false;   // a stall was scripted: nothing more is answered here
};

Platform::Platform(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_data(DemoData::seeded())
    , m_signingKey(randomBytes(32))
{
    connect(m_server, &QTcpServer::newConnection, this, &Platform::onNewConnection);
    installSessionRoutes(*this);
    installTenantRoutes(*this);
    installRequestsRoutes(*this);
}

Platform::~Platform() = default;

bool Platform::listen(quint16 port)
{
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 Platform::port() const
{
    return m_server->serverPort();
}

QString Platform::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(kApiBase);
}

void Platform::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    Route r{method.toUpper(), splitPath(pattern), std::move(handler)};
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
    if (s.times == 0)
        return;
    m_scripts[scriptKey(method, path)].append(s);
}

void Platform::clearScripts()
{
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
    m_data = DemoData::seeded();
    m_scripts.clear();
    m_delays.clear();
    m_log.clear();
    m_refreshTokens.clear();
    m_signingKey = randomBytes(32);   // every access token issued so far stops verifying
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

// ---------------------------------------------------------------- HTTP

void Platform::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        m_connections.insert(socket, std::make_shared<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void Platform::onReadyRead(QTcpSocket *socket)
{
    const auto conn = m_connections.value(socket);
    if (!conn)
        return;
    conn->buffer.append(socket->readAll());
    processNext(socket);
}

void Platform::processNext(QTcpSocket *socket)
{
    const auto conn = m_connections.value(socket);
    if (!conn || conn->busy || conn->stalled)
        return;
    QByteArray &buf = conn->buffer;
    const qsizetype headerEnd = buf.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buf.size() > kMaxHeaderBytes)
            write(socket, Response::fail(431, QStringLiteral("Request headers too large.")), true);
        return;
    }

    const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        write(socket, Response::fail(400, QStringLiteral("Malformed request line.")), true);
        return;
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            write(socket, Response::fail(400, QStringLiteral("Malformed header.")), true);
            return;
        }
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    Request request;
    request.headers = headers;
    if (!request.header("Transfer-Encoding").isEmpty()) {
        write(socket, Response::fail(501, QStringLiteral("Chunked request bodies are not supported.")), true);
        return;
    }
    qint64 length = 0;
    const QByteArray lengthText = request.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        if (!ok || length < 0 || length > kMaxBodyBytes) {
            write(socket, Response::fail(ok && length > kMaxBodyBytes ? 413 : 400,
                                         QStringLiteral("Bad Content-Length.")), true);
            return;
        }
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buf.size() - bodyStart < length)
        return;   // wait for the rest of the body

    request.method = requestLine[0].toUpper();
    request.body = buf.mid(bodyStart, length);
    const QByteArray target = requestLine[1];
    const QByteArray version = requestLine[2];
    buf.remove(0, bodyStart + length);

    const qsizetype q = target.indexOf('?');
    const QByteArray rawPath = q < 0 ? target : target.left(q);
    if (q >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(q + 1)));
    QStringList segments;
    for (const QByteArray &seg : rawPath.split('/'))
        segments.append(QUrl::fromPercentEncoding(seg));
    const QString fullPath = segments.join(QLatin1Char('/'));
    // Route parameters are matched segment by segment, so an id holding an
    // encoded "/" stays one segment. Nothing outside the API base is routed.
    std::optional<QStringList> apiSegments;
    if (fullPath.startsWith(kApiBase + QLatin1Char('/'))) {
        request.path = fullPath.mid(kApiBase.size());
        apiSegments = segments.mid(splitPath(kApiBase).size() + 1);
    } else {
        request.path = fullPath;
    }

    const QByteArray connectionHeader = request.header("Connection").toLower();
    const bool close = connectionHeader.contains("close")
                       || (version == "HTTP/1.0" && !connectionHeader.contains("keep-alive"));
    conn->busy = true;
    handle(socket, std::move(request), apiSegments, close);
}

void Platform::handle(QTcpSocket *socket, Request request, const std::optional<QStringList> &apiSegments,
                      bool close)
{
    const QStringList segments = apiSegments.value_or(QStringList());
    const bool outside = !apiSegments;

    // Find the route first so the logged request carries its parameters.
    const Route *matched = nullptr;
    int matchedLiterals = -1;
    bool otherMethod = false;
    if (!outside) {
        for (const auto &r : m_routes) {
            if (r.segments.size() != segments.size())
                continue;
            QVariantMap params;
            int literals = 0;
            bool match = true;
            for (qsizetype i = 0; i < segments.size() && match; ++i) {
                const QString &p = r.segments[i];
                if (p.startsWith(QLatin1Char(':'))) {
                    if (segments[i].isEmpty())
                        match = false;   // an empty id never reaches a parameter
                    else
                        params.insert(p.mid(1), segments[i]);
                } else if (p == segments[i]) {
                    ++literals;
                } else {
                    match = false;
                }
            }
            if (!match)
                continue;
            if (r.method != request.method) {
                otherMethod = true;
                continue;
            }
            if (literals > matchedLiterals) {
                matched = &r;
                matchedLiterals = literals;
                request.params = params;
            }
        }
    }

    m_log.append(request);
    Q_EMIT requestArrived(request);

    const QByteArray key = scriptKey(request.method, request.path);
    Response response;
    int delay = 0;
    Fault fault = Fault::None;
    auto scripted = m_scripts.find(key);
    if (scripted != m_scripts.end() && !scripted->isEmpty()) {
        Script &s = scripted->first();
        response = s.response;
        delay = s.delayMs;
        fault = s.fault;
        if (s.times > 0 && --s.times == 0) {
            scripted->removeFirst();
            if (scripted->isEmpty())
                m_scripts.erase(scripted);
        }
    } else {
        if (matched) {
            // A copy: the handler may add routes, which moves the table.
            const Handler handler = matched->handler;
            response = handler(request);
        }
        else if (otherMethod)
            response = Response::fail(405, QStringLiteral("Method not allowed."), QStringLiteral("method_not_allowed"));
        else
            response = Response::fail(404, QStringLiteral("Not found."), QStringLiteral("not_found"));
        delay = m_delays.value(key, 0);
    }

    QPointer<QTcpSocket> guard(socket);
    auto finish = [this, guard, response, fault, close] {
        if (!guard)
            return;
        const auto conn = m_connections.value(guard.data());
        if (!conn)
            return;
        switch (fault) {
        case Fault::Stall:
            conn->stalled = true;   // read everything, answer nothing, keep the socket open
            return;
        case Fault::Drop:
            guard->abort();
            return;
        case Fault::None:
            break;
        }
        write(guard.data(), response, close);
    };
    if (delay > 0)
        QTimer::singleShot(delay, socket, finish);
    else
        finish();
}

void Platform::write(QTcpSocket *socket, const Response &response, bool close)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    out += response.body;
    socket->write(out);

    const auto conn = m_connections.value(socket);
    if (conn)
        conn->busy = false;
    if (close || !conn) {
        socket->disconnectFromHost();
        return;
    }
    processNext(socket);
}

} // namespace brivel::standin
