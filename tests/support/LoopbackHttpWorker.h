#pragma once

#include "LoopbackHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace brevanta::test {

// The part of LoopbackHttpServer that lives on the server thread: it owns
// the listening socket and the connections, parses each request and sends
// the reply its owner scripts.
class LoopbackHttpWorker : public QObject
{
    Q_OBJECT

public:
    explicit LoopbackHttpWorker(LoopbackHttpServer* owner);
    ~LoopbackHttpWorker() override;

public slots:
    quint16 listen(bool tls); // 0 when 127.0.0.1 cannot be bound
    void shutdown();   // closes every connection and the listening socket

private:
    struct Connection
    {
        QByteArray buffer;
        bool continueSent = false;
        bool answered = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // Parses a complete request from the buffer; false while bytes are missing.
    // Sets bad when the bytes are no HTTP request.
    bool takeRequest(QTcpSocket* socket, Connection& connection, LoopbackHttpServer::Request& request, bool& bad);
    void answer(QTcpSocket* socket, const LoopbackHttpServer::Reply& reply);
    void sendResponse(QTcpSocket* socket, const LoopbackHttpServer::Reply& reply);
    void finish(QTcpSocket* socket);

    LoopbackHttpServer* m_owner;
    QTcpServer* m_server = nullptr; // child of this object
    QHash<QTcpSocket*, Connection> m_connections;
};

} // namespace brevanta::test
