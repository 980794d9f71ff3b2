/*
 * Turns the bytes of each loopback connection into requests and writes their answers back.
 * Incoming bytes gather in the socket's Connection; readNext cuts one complete request off the
 * front, marks the connection busy and calls the receiver with an Exchange. The answer returns
 * through that Exchange to write, which clears the mark and calls readNext for what is already
 * buffered. Entries leave m_connections on disconnect, so a failed lookup there means the
 * connection has gone.
 */
#include "standin/HttpWire.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace brivel::standin {

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;

} // namespace

// Held by shared_ptr, so the copy readNext takes keeps the buffer alive when a disconnect removes
// the map entry in the middle of the call.
struct HttpWire::Connection {
    QByteArray buffer;
    bool busy = false;      // a request is being answered (possibly after a delay)
    bool stalled = false;   // a stall was asked for: nothing more is answered here
};

// ---------------------------------------------------------------- Exchange

bool Exchange::respond(const Response &response) const
{
    if (!m_wire || !m_socket)
        return false;
    return m_wire->write(m_socket.data(), response, m_close);
}

void Exchange::stall() const
{
    if (m_wire && m_socket)
        m_wire->stall(m_socket.data());
}

void Exchange::drop() const
{
    if (m_socket)
        m_socket->abort();
}

// ---------------------------------------------------------------- HttpWire

HttpWire::HttpWire(Receiver receiver, QObject *parent)
    : QObject(parent), m_receiver(std::move(receiver)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpWire::onNewConnection);
}

HttpWire::~HttpWire() = default;

bool HttpWire::listen(quint16 port)
{
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpWire::port() const
{
    return m_server->serverPort();
}

void HttpWire::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        m_connections.insert(socket, std::make_shared<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const auto conn = m_connections.value(socket);
            if (!conn)
                return;
            // Bytes are taken in even while a request is being answered; readNext then returns at
            // once and they wait in the buffer.
            conn->buffer.append(socket->readAll());
            readNext(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

// Consumes nothing until a whole request is buffered, so parsing starts again from the first byte
// each time more data arrives.
void HttpWire::readNext(QTcpSocket *socket)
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
    Request request;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            write(socket, Response::fail(400, QStringLiteral("Malformed header.")), true);
            return;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    // Only Content-Length tells where a body ends here; chunk data left in the buffer would be
    // parsed as the next request.
    if (!request.header("Transfer-Encoding").isEmpty()) {
        write(socket, Response::fail(501, QStringLiteral("Chunked request bodies are not supported.")), true);
        return;
    }
    qint64 length = 0;
    const QByteArray lengthText = request.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        // A length of 67108865, one byte above the limit, gives 413; "-1", "abc" and a number too
        // big for qint64 give 400.
        if (!ok || length < 0 || length > kMaxBodyBytes) {
            write(socket, Response::fail(ok && length > kMaxBodyBytes ? 413 : 400,
                                         QStringLiteral("Bad Content-Length.")), true);
            return;
        }
    }
    // For "POST /x HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}" headerEnd is 35 and bodyStart 39; with
    // 41 bytes buffered the body is complete, with 40 the method returns and tries again on the
    // next readyRead.
    const qsizetype bodyStart = headerEnd + 4;
    if (buf.size() - bodyStart < length)
        return;   // wait for the rest of the body

    request.method = requestLine[0].toUpper();
    request.body = buf.mid(bodyStart, length);
    const QByteArray target = requestLine[1];
    const QByteArray version = requestLine[2];
    // Removed before the receiver runs, since an answer given at once leads back into readNext,
    // which must find the next request at the front.
    buf.remove(0, bodyStart + length);

    const qsizetype q = target.indexOf('?');
    const QByteArray rawPath = q < 0 ? target : target.left(q);
    if (q >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(q + 1)));
    // Split first, decoded second: "/a%2Fb/c" gives the segments "a/b" and "c", while the path
    // becomes "/a/b/c".
    QStringList segments;
    for (const QByteArray &seg : rawPath.split('/'))
        segments.append(QUrl::fromPercentEncoding(seg));
    request.path = segments.join(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();

    const QByteArray connectionHeader = request.header("Connection").toLower();
    Exchange exchange;
    exchange.m_wire = this;
    exchange.m_socket = socket;
    exchange.m_close = connectionHeader.contains("close")
                       || (version == "HTTP/1.0" && !connectionHeader.contains("keep-alive"));
    // Set before the call: a receiver that answers at once has write clear it, and setting it
    // afterwards would leave the connection busy for good.
    conn->busy = true;
    m_receiver(std::move(request), segments, exchange);
}

bool HttpWire::write(QTcpSocket *socket, const Response &response, bool close)
{
    const auto conn = m_connections.value(socket);
    if (!conn || socket->state() != QAbstractSocket::ConnectedState)
        return false;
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

    conn->busy = false;
    if (close) {
        socket->disconnectFromHost();
        return true;
    }
    // A pipelined request already in the buffer raises no new readyRead, so it is picked up here.
    readNext(socket);
    return true;
}

void HttpWire::stall(QTcpSocket *socket)
{
    // The flag is not cleared again; it goes with the entry when the socket disconnects.
    if (const auto conn = m_connections.value(socket))
        conn->stalled = true;
}

} // namespace brivel::standin
