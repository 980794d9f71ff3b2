#pragma once

#include "standin/Http.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace brivel::standin {

class HttpWire;

// The answering side of one request read off a connection. The wire reads
// nothing more from that connection until the request is answered, stalled
// or dropped, so pipelined requests are answered in order. A copy may be
// kept and used later (after a delay): once its connection has closed,
// every operation does nothing and `respond` returns false.
class Exchange {
public:
    // Writes the answer, then reads the next request on the connection, or
    // closes it when the request asked for that ("Connection: close",
    // HTTP/1.0 without keep-alive). False when the connection had gone.
    bool respond(const Response &response) const;
    // Never answers: the connection stays open until the client gives up,
    // and nothing more is read from it.
    void stall() const;
    // Closes the connection at once, without an answer.
    void drop() const;

private:
    friend class HttpWire;
    QPointer<HttpWire> m_wire;
    QPointer<QTcpSocket> m_socket;
    bool m_close = false;
};

// An HTTP/1.1 server of its own on loopback: request framing (request line,
// headers, Content-Length bodies), keep-alive and pipelining, and the writer.
// Malformed requests are answered here (400, 413, 431, 501) and the
// connection closed; every well-formed one goes to the receiver together
// with its Exchange. It knows nothing of routes or of the API.
class HttpWire : public QObject {
    Q_OBJECT
public:
    // `request.path` holds the whole decoded path; `segments` the same path
    // split at "/" before decoding, so an encoded "/" stays inside its
    // segment (the leading empty segment is left out).
    using Receiver = std::function<void(Request request, const QStringList &segments, const Exchange &exchange)>;

    explicit HttpWire(Receiver receiver, QObject *parent = nullptr);
    ~HttpWire() override;

    bool listen(quint16 port = 0);   // loopback only; true when already listening
    quint16 port() const;
    int connectionsAccepted() const { return m_accepted; }

private:
    friend class Exchange;
    struct Connection;

    void onNewConnection();
    void readNext(QTcpSocket *socket);
    bool write(QTcpSocket *socket, const Response &response, bool close);
    void stall(QTcpSocket *socket);

    Receiver m_receiver;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    int m_accepted = 0;
};

} // namespace brivel::standin
