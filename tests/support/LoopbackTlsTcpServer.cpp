#include "LoopbackTlsTcpServer.h"

#include "LoopbackTlsIdentity.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace brevanta::test {

LoopbackTlsTcpServer::LoopbackTlsTcpServer(QObject* parent)
    : QTcpServer(parent)
{
}

void LoopbackTlsTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this); // owned by this server, like every pending connection
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(QSslCertificate(LoopbackTlsIdentity::certificatePem(), QSsl::Pem));
    socket->setPrivateKey(QSslKey(LoopbackTlsIdentity::privateKeyPem(), QSsl::Ec, QSsl::Pem));
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // A client that rejects the certificate ends the handshake: drop the connection.
    connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), socket, &QSslSocket::abort);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

} // namespace brevanta::test
