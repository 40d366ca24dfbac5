#pragma once

// Helpers shared by the geocoding tests: a loopback service that names
// places, the library's settings in the environment, and the log file.

#include "LoopbackHttpServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QUrlQuery>

namespace geotest {

using brevanta::test::LoopbackHttpServer;

inline const QByteArray kKey = "Zq7Kx2Lm9Np4Rs6Tv8Wy1Ab3Cd5Ef0Gh"; // made up for the tests

inline QByteArray cityJson(const QByteArray& city)
{
    return R"({"status":0,"result":{"location":{"lng":1.0,"lat":2.0},"addressComponent":{"country":"X","city":")"
        + city + R"(","district":""}}})";
}

inline QByteArray noCityJson()
{
    return R"({"status":0,"result":{"addressComponent":{"country":"X","province":""}}})";
}

inline void clearServiceSettings()
{
    for (const char* name : {"BREVANTA_GEOCODE_HOST", "BREVANTA_GEOCODE_KEY", "BREVANTA_GEOCODE_SCHEME",
                             "BREVANTA_GEOCODE_CA_FILE", "BREVANTA_GEOCODE_TIMEOUT_MS", "BREVANTA_GEOCODE_CONFIG"})
        qunsetenv(name);
}

// Points the library at the loopback server over plain HTTP, with a short
// timeout so that an unanswered request ends quickly.
inline void useServer(const LoopbackHttpServer& server, const QByteArray& key = kKey)
{
    qputenv("BREVANTA_GEOCODE_HOST", server.hostAndPort());
    qputenv("BREVANTA_GEOCODE_KEY", key);
    qputenv("BREVANTA_GEOCODE_SCHEME", "http");
    qputenv("BREVANTA_GEOCODE_TIMEOUT_MS", "800");
}

// Where the library keeps its log: the per-user state folder of the test's
// own home (TestHome), under the program's name.
inline QString logPath()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = state.startsWith('/') ? state : qEnvironmentVariable("HOME") + "/.local/state";
    return base + "/Olmiro/Olmiro Brevanta/SPL.log";
}

inline QByteArray readLog()
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The messages of the log, without the time prefix.
inline QList<QByteArray> logMessages()
{
    QList<QByteArray> out;
    for (const QByteArray& line : readLog().split('\n')) {
        const int mark = line.indexOf(" - ");
        if (mark >= 0)
            out.append(line.mid(mark + 3));
    }
    return out;
}

inline int countMessages(const QByteArray& prefix)
{
    int n = 0;
    for (const QByteArray& m : logMessages())
        n += m.startsWith(prefix) ? 1 : 0;
    return n;
}

inline void removeLog()
{
    QFile::remove(logPath());
}

// The "location" parameter of a geocoding request: "latitude,longitude".
inline QByteArray locationOf(const LoopbackHttpServer::Request& request)
{
    return QUrlQuery(request.url()).queryItemValue(QStringLiteral("location")).toUtf8();
}

} // namespace geotest
