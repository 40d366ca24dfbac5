#pragma once

#include <QTcpServer>

namespace brevanta::test {

// A listening socket whose connections speak TLS with the loopback test
// identity (LoopbackTlsIdentity); the sockets it hands out are QSslSockets
// that deliver the decrypted bytes.
class LoopbackTlsTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LoopbackTlsTcpServer(QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace brevanta::test
