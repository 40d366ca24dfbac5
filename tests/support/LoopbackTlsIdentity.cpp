#include "LoopbackTlsIdentity.h"

namespace brevanta::test {

QByteArray LoopbackTlsIdentity::authorityPem()
{
    return QByteArrayLiteral(
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBezCCASGgAwIBAgIBATAKBggqhkjOPQQDAjAkMSIwIAYDVQQDDBlCcmV2YW50\n"
        "YSBsb29wYmFjayB0ZXN0IENBMCAXDTAwMDEwMTAwMDAwMFoYDzIxOTkxMjMxMDAw\n"
        "MDAwWjAkMSIwIAYDVQQDDBlCcmV2YW50YSBsb29wYmFjayB0ZXN0IENBMFkwEwYH\n"
        "KoZIzj0CAQYIKoZIzj0DAQcDQgAE8VVnWxUJwpAqz/DZMjrw23j9p9CT/+CkXHXl\n"
        "zms2eocMTucEFAqI6EWVixv99k7fkPzxot3UCAjouoOPWhGKTqNCMEAwDwYDVR0T\n"
        "AQH/BAUwAwEB/zAOBgNVHQ8BAf8EBAMCAQYwHQYDVR0OBBYEFAS2BaVDXje1y3gT\n"
        "s0Zv4vtpxCPFMAoGCCqGSM49BAMCA0gAMEUCIBMBUYpHazY/Z1m/o3Y5ey8xfCmS\n"
        "GyN4RCIT7u9UMzZ8AiEA9jGAfCVTxgxsLEoYUp4+ObNvP5A31QnGm3M0/wWHcmM=\n"
        "-----END CERTIFICATE-----\n");
}

QByteArray LoopbackTlsIdentity::certificatePem()
{
    return QByteArrayLiteral(
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBvDCCAWKgAwIBAgIBAjAKBggqhkjOPQQDAjAkMSIwIAYDVQQDDBlCcmV2YW50\n"
        "YSBsb29wYmFjayB0ZXN0IENBMCAXDTAwMDEwMTAwMDAwMFoYDzIxOTkxMjMxMDAw\n"
        "MDAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjOPQMB\n"
        "BwNCAAQ6bK05oZ/DdXJLrSqF/rX5uShC1YBvNqtp/UIDA8EIzszRHxWTk73bvhGo\n"
        "6o3cKzfgAzP3/p6ILIi2d0XLM3glo4GSMIGPMBoGA1UdEQQTMBGHBH8AAAGCCWxv\n"
        "Y2FsaG9zdDAMBgNVHRMBAf8EAjAAMA4GA1UdDwEB/wQEAwIHgDATBgNVHSUEDDAK\n"
        "BggrBgEFBQcDATAfBgNVHSMEGDAWgBQEtgWlQ143tct4E7NGb+L7acQjxTAdBgNV\n"
        "HQ4EFgQUlIz7DaIJX2jIZwmFb+A4hYNzaC8wCgYIKoZIzj0EAwIDSAAwRQIgQx16\n"
        "MxjUWbBayXCTxUqk8OKCLfmwKaKTzuSkjxgASF0CIQCBj5Sc9KMXh7gd13cFQXd2\n"
        "tWi05o1Q2o7ouYDtwuq3ug==\n"
        "-----END CERTIFICATE-----\n");
}

QByteArray LoopbackTlsIdentity::privateKeyPem()
{
    // The key of the tests' loopback server only; it protects nothing else.
    return QByteArrayLiteral(
        "-----BEGIN PRIVATE KEY-----\n"
        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgSEwjTOTx/2RdDYcD\n"
        "FCSZQ6Rg5QdvJfibBWLeNFSgXoahRANCAAQ6bK05oZ/DdXJLrSqF/rX5uShC1YBv\n"
        "Nqtp/UIDA8EIzszRHxWTk73bvhGo6o3cKzfgAzP3/p6ILIi2d0XLM3gl\n"
        "-----END PRIVATE KEY-----\n");
}

} // namespace brevanta::test
