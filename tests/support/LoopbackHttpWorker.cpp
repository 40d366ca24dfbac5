#include "LoopbackHttpWorker.h"

#include "LoopbackTlsTcpServer.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace brevanta::test {

namespace {

constexpr int kMaxHeaderBytes = 1 << 20;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool hasHeader(const QList<LoopbackHttpServer::Header>& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

LoopbackHttpWorker::LoopbackHttpWorker(LoopbackHttpServer* owner)
    : m_owner(owner)
{
}

LoopbackHttpWorker::~LoopbackHttpWorker() = default;

quint16 LoopbackHttpWorker::listen(bool tls)
{
    if (tls && !QSslSocket::supportsSsl())
        return 0;
    m_server = tls ? new LoopbackTlsTcpServer(this) : new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpWorker::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return 0;
    return m_server->serverPort();
}

void LoopbackHttpWorker::shutdown()
{
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    delete m_server;
    m_server = nullptr;
}

void LoopbackHttpWorker::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, Connection());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpWorker::onReadyRead(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QByteArray bytes = socket->readAll();
    m_owner->recordRaw(bytes);
    Connection& connection = it.value();
    if (connection.answered)
        return;
    connection.buffer.append(bytes);

    LoopbackHttpServer::Request request;
    bool bad = false;
    if (!takeRequest(socket, connection, request, bad)) {
        if (bad)
            socket->abort();
        return;
    }
    connection.answered = true;
    m_owner->record(request);
    answer(socket, m_owner->nextReply(request));
}

bool LoopbackHttpWorker::takeRequest(QTcpSocket* socket, Connection& connection,
                                     LoopbackHttpServer::Request& request, bool& bad)
{
    // A request line is printable ASCII: anything else (a TLS handshake sent
    // to this plain server) is turned away at once instead of waiting.
    const int lineEnd = connection.buffer.indexOf('\n');
    const QByteArray firstLine = lineEnd < 0 ? connection.buffer : connection.buffer.left(lineEnd);
    for (char c : firstLine) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\r') || u >= 0x7f) {
            bad = true;
            return false;
        }
    }
    const int headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        bad = connection.buffer.size() > kMaxHeaderBytes;
        return false;
    }
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.")) {
        bad = true;
        return false;
    }
    request.method = start[0];
    request.target = start[1];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.headers.append(LoopbackHttpServer::Header(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }

    bool lengthOk = false;
    const int length = request.header("Content-Length").toInt(&lengthOk);
    const int bodyLength = lengthOk && length > 0 ? length : 0;
    const int bodyStart = headerEnd + 4;
    if (connection.buffer.size() - bodyStart < bodyLength) {
        if (!connection.continueSent && request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            connection.continueSent = true;
        }
        return false;
    }
    request.body = connection.buffer.mid(bodyStart, bodyLength);
    return true;
}

void LoopbackHttpWorker::answer(QTcpSocket* socket, const LoopbackHttpServer::Reply& reply)
{
    switch (reply.action) {
    case LoopbackHttpServer::Action::NeverAnswer:
        return; // the connection stays open until the client gives up or stop()
    case LoopbackHttpServer::Action::Close:
        socket->abort();
        return;
    case LoopbackHttpServer::Action::Respond:
        break;
    }
    if (reply.delayMs <= 0) {
        sendResponse(socket, reply);
        return;
    }
    // The socket is the timer's context: a connection that goes away cancels it.
    QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { sendResponse(socket, reply); });
}

void LoopbackHttpWorker::sendResponse(QTcpSocket* socket, const LoopbackHttpServer::Reply& reply)
{
    const bool chunked = !reply.chunks.isEmpty();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!hasHeader(reply.headers, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    if (!chunked) {
        socket->write(head + reply.body);
        finish(socket);
        return;
    }
    socket->write(head);
    socket->flush();
    const int delay = qMax(0, reply.chunkDelayMs);
    for (int i = 0; i < reply.chunks.size(); ++i) {
        const QByteArray chunk = reply.chunks[i];
        const bool last = i == reply.chunks.size() - 1;
        QTimer::singleShot(delay * (i + 1), socket, [this, socket, chunk, last] {
            // An empty chunk would end the body early: it is simply not sent.
            QByteArray piece = chunk.isEmpty() ? QByteArray()
                                               : QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            if (last)
                piece += "0\r\n\r\n";
            socket->write(piece);
            socket->flush();
            if (last)
                finish(socket);
        });
    }
}

void LoopbackHttpWorker::finish(QTcpSocket* socket)
{
    // Closes once everything written has gone out.
    socket->disconnectFromHost();
}

} // namespace brevanta::test
