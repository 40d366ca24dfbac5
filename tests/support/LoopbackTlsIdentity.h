#pragma once

#include <QByteArray>

namespace brevanta::test {

// The identity of the loopback HTTPS server, made for these tests only: a
// small certificate authority and, signed by it, a server certificate for
// 127.0.0.1 and localhost, both valid from 2000 to 2199 (P-256 keys made with
// "openssl ecparam", certificates with "openssl ca" and those dates; the
// authority's key was thrown away). A client trusts the server only when it
// is told to trust authorityPem().
class LoopbackTlsIdentity
{
public:
    static QByteArray authorityPem();
    static QByteArray certificatePem();
    static QByteArray privateKeyPem();
};

} // namespace brevanta::test
