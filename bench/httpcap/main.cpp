// The update check's HTTP client against replies far over its 1 MiB cap,
// served as fast as the socket takes them from a loopback server in another
// process: a 20 MiB chunked reply, a 20 MiB and a 300 MiB gzip reply (a few
// KiB on the wire). For each it prints the bytes read, the body kept, why
// the reply was cut, the time and the client's peak resident memory; the
// reference is a plain QNetworkAccessManager GET of the same reply.
//
// Targets: every reply cut at the cap, at most 2 MiB read, under 200 MB.
//
//   bench_httpcap                      all cases (starts itself as server and client)
//   bench_httpcap --serve <case>       serve one case, print the port
//   bench_httpcap --fetch <port> <bounded|plain>

#include "LoopbackHttpServer.h"
#include "base/CHttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>

namespace {

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

const QStringList kCases = {"chunked20", "gzip20", "gzip300"};

QString caseTitle(const QString& name)
{
    if (name == "chunked20")
        return QStringLiteral("20 MiB chunked, no pauses");
    return name == "gzip20" ? QStringLiteral("20 MiB gzip") : QStringLiteral("300 MiB gzip");
}

Reply caseReply(const QString& name)
{
    const QByteArray mib(1024 * 1024, 'm');
    if (name == "gzip20")
        return Reply::gzipped(mib, 20);
    if (name == "gzip300")
        return Reply::gzipped(mib, 300);
    Reply chunked = Reply::json(QByteArray());
    for (int i = 0; i < 20; ++i)
        chunked.chunks.append(mib);
    chunked.chunkDelayMs = 0;
    return chunked;
}

qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

int serve(const QString& name)
{
    LoopbackHttpServer server;
    if (!server.start())
        return 1;
    server.setDefaultReply(caseReply(name));
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    // Until the coordinator closes our input.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char c = 0;
        if (std::fread(&c, 1, 1, stdin) != 1)
            qApp->quit();
    });
    return qApp->exec();
}

int fetch(quint16 port, bool bounded)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/any").arg(port);
    QElapsedTimer clock;
    clock.start();
    QNetworkAccessManager plainManager;
    QNetworkReply* reply = bounded ? CHttpClient::instance()->get(url, 60000)
                                   : plainManager.get(QNetworkRequest(QUrl(url)));
    QObject::connect(reply, &QNetworkReply::finished, qApp, &QCoreApplication::quit);
    qApp->exec();
    const qint64 body = bounded ? CHttpClient::body(reply).size() : reply->readAll().size();
    const qint64 received = bounded ? CHttpClient::bytesReceived(reply) : body;
    const QString cut = bounded ? CHttpClient::cutReason(reply) : QString();
    std::printf("%lld %lld %s %lld %lld\n", static_cast<long long>(received), static_cast<long long>(body),
                cut.isEmpty() ? "-" : qPrintable(cut), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(statusKiB("VmHWM:")));
    delete reply;
    return 0;
}

struct Figures
{
    qint64 received = -1, body = -1, ms = -1, peakKiB = -1;
    QString cut;
};

Figures run(const QString& name, const QString& mode)
{
    Figures figures;
    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {"--serve", name});
    if (!server.waitForReadyRead(60000))
        return figures;
    const QByteArray port = server.readLine().trimmed();
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), {"--fetch", QString::fromLatin1(port), mode});
    client.waitForFinished(120000);
    const QList<QByteArray> parts = client.readAllStandardOutput().trimmed().split(' ');
    server.closeWriteChannel();
    server.waitForFinished(10000);
    if (parts.size() == 5) {
        figures.received = parts[0].toLongLong();
        figures.body = parts[1].toLongLong();
        figures.cut = QString::fromLatin1(parts[2]);
        figures.ms = parts[3].toLongLong();
        figures.peakKiB = parts[4].toLongLong();
    }
    return figures;
}

int coordinate()
{
    QTextStream out(stdout);
    qint64 worstPeak = 0, worstRead = 0, referencePeak = 0;
    bool allCut = true;
    for (const QString& name : kCases) {
        const Figures bounded = run(name, QStringLiteral("bounded"));
        const Figures plain = run(name, QStringLiteral("plain"));
        out << caseTitle(name) << ": read " << bounded.received << " bytes, kept " << bounded.body
            << ", cut: " << bounded.cut << ", " << bounded.ms << " ms, peak " << bounded.peakKiB / 1024
            << " MiB; plain Qt: kept " << plain.body << " bytes, " << plain.ms << " ms, peak "
            << plain.peakKiB / 1024 << " MiB" << Qt::endl;
        allCut = allCut && bounded.cut == QLatin1String("size") && bounded.body <= CHttpClient::kMaxReplyBytes;
        worstPeak = qMax(worstPeak, bounded.peakKiB);
        worstRead = qMax(worstRead, bounded.received);
        referencePeak = qMax(referencePeak, plain.peakKiB);
    }
    const bool met = allCut && worstRead <= 2 * CHttpClient::kMaxReplyBytes && worstPeak * 1024 < 200LL * 1000 * 1000;
    out << "httpcap: peak " << worstPeak / 1024 << " MiB, at most " << worstRead << " bytes read, "
        << (allCut ? "every reply cut at the cap" : "NOT every reply cut at the cap") << "; ratio "
        << QString::number(double(worstPeak) / double(qMax<qint64>(1, referencePeak)), 'f', 3)
        << " of plain QNetworkAccessManager's peak (" << referencePeak / 1024 << " MiB); targets "
        << (met ? "met" : "NOT met") << Qt::endl;
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--serve"))
        return serve(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("--fetch"))
        return fetch(quint16(args[2].toUInt()), args[3] == QLatin1String("bounded"));
    return coordinate();
}
