/*
 * Runs Qt's HTTP client, and once a bare TCP socket, against LoopbackHttpServer, then compares
 * what the client received with what the server recorded. A test sets up queued replies, a handler
 * or a default reply, sends a request, and waits in the event loop through finished(). Queued
 * replies are used up first, then the handler or the default answers. The server works on a thread
 * of its own, so tests wait for a count or signal and do not assume a request has already arrived.
 */
#include "LoopbackHttpServer.h"
#include "LoopbackTlsIdentity.h"
#include "TestMain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>

#include <memory>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Waits in the event loop, as an asynchronous client in a test would.
std::unique_ptr<QNetworkReply> finished(QNetworkReply* reply, int timeoutMs = 5000)
{
    // Takes over the reply, which is deleted together with the returned pointer.
    std::unique_ptr<QNetworkReply> owned(reply);
    // A reply that is already done will not emit finished() again, and the spy would then wait for
    // the full timeout. If the time runs out, the reply comes back unfinished and the caller's
    // checks have to notice.
    if (!reply->isFinished()) {
        QSignalSpy spy(reply, &QNetworkReply::finished);
        spy.wait(timeoutMs);
    }
    return owned;
}

} // namespace

class TestLoopbackHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listensOnLoopbackWithEphemeralPort();
    void repliesInQueueOrderThenDefault();
    void recordsMethodTargetHeadersAndBody();
    void chunkedReplyArrivesWhole();
    void delayedReply();
    void neverAnsweredUntilStopped();
    void closeWithoutReply();
    void handlerAnswersOnServerThread();
    void turnsAwayWhatIsNoHttp();
    void tlsWithTheTestIdentity();

private:
    // New for each test, so queue, handler, default reply and records never carry over.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Kept for the whole run, along with the connections and TLS settings it remembers per host.
    QNetworkAccessManager m_manager;
};

void TestLoopbackHttpServer::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->start());
}

void TestLoopbackHttpServer::cleanup()
{
    m_server.reset();
}

void TestLoopbackHttpServer::listensOnLoopbackWithEphemeralPort()
{
    QVERIFY(m_server->isRunning());
    // Port 0 is only a request for any free port; once the server listens, the real number must be
    // known.
    QVERIFY(m_server->port() != 0);
    QCOMPARE(m_server->baseUrl().host(), QStringLiteral("127.0.0.1"));
    // Both servers run at the same time, so tests can start their own beside m_server without
    // agreeing on ports.
    LoopbackHttpServer second;
    QVERIFY(second.start());
    QVERIFY(second.port() != m_server->port());
    second.stop();
    QVERIFY(!second.isRunning());
}

void TestLoopbackHttpServer::repliesInQueueOrderThenDefault()
{
    m_server->enqueue(Reply::json("{\"n\":1}"));
    m_server->enqueue(Reply::html("<b>two</b>", 503));
    const QUrl url = m_server->baseUrl().resolved(QUrl("/a"));
    auto one = finished(m_manager.get(QNetworkRequest(url)));
    QCOMPARE(one->readAll(), QByteArray("{\"n\":1}"));
    QCOMPARE(one->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(one->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json; charset=utf-8"));
    auto two = finished(m_manager.get(QNetworkRequest(url)));
    QCOMPARE(two->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
    QCOMPARE(two->readAll(), QByteArray("<b>two</b>"));
    auto three = finished(m_manager.get(QNetworkRequest(url)));
    // The queue held two replies and no default was set, so the third request gets the built-in
    // 404.
    QCOMPARE(three->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    QCOMPARE(m_server->requestCount(), 3);
}

void TestLoopbackHttpServer::recordsMethodTargetHeadersAndBody()
{
    QNetworkRequest request(m_server->baseUrl().resolved(QUrl("/collect?v=1&t=event")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setRawHeader("X-Test", "yes");
    auto reply = finished(m_manager.post(request, QByteArray("ec=start&ea=open")));
    QCOMPARE(reply->error(), QNetworkReply::ContentNotFoundError); // the default 404
    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("POST"));
    QCOMPARE(requests[0].path(), QByteArray("/collect"));
    // The query comes without its question mark and otherwise as it was sent.
    QCOMPARE(requests[0].query(), QByteArray("v=1&t=event"));
    // Sent as X-Test and looked up as x-test: header names are found whatever their case.
    QCOMPARE(requests[0].header("x-test"), QByteArray("yes"));
    QCOMPARE(requests[0].body, QByteArray("ec=start&ea=open"));
    QCOMPARE(requests[0].url().path(), QStringLiteral("/collect"));
    m_server->clearRecords();
    QCOMPARE(m_server->requestCount(), 0);
    QVERIFY(m_server->rawReceived().isEmpty());
}

void TestLoopbackHttpServer::chunkedReplyArrivesWhole()
{
    Reply reply = Reply::json(QByteArray());
    // The empty piece is deliberate. In chunked coding a chunk of length zero ends the body, so
    // sending it as it stands would cut the reply off after the first piece.
    reply.chunks = {"{\"ci", QByteArray(), "ty\":\"", "Köln\"}"};
    m_server->enqueue(reply);
    auto answer = finished(m_manager.get(QNetworkRequest(m_server->baseUrl())));
    QCOMPARE(answer->error(), QNetworkReply::NoError);
    QCOMPARE(answer->readAll(), QByteArray("{\"city\":\"Köln\"}"));
}

void TestLoopbackHttpServer::delayedReply()
{
    Reply reply = Reply::json("{}");
    reply.delayMs = 150;
    m_server->enqueue(reply);
    QNetworkReply* raw = m_manager.get(QNetworkRequest(m_server->baseUrl()));
    // The request is counted when it arrives and not when it is answered, which leaves time within
    // the 150 ms to see the reply still open.
    QTRY_COMPARE(m_server->requestCount(), 1);
    QVERIFY(!raw->isFinished());
    auto answer = finished(raw);
    QCOMPARE(answer->readAll(), QByteArray("{}"));
}

void TestLoopbackHttpServer::neverAnsweredUntilStopped()
{
    m_server->setDefaultReply(Reply::never());
    // Watched before the request goes: Qt sends it from its own thread, so
    // it may arrive before get() has even returned.
    QSignalSpy received(m_server.get(), &LoopbackHttpServer::requestReceived);
    QNetworkReply* raw = m_manager.get(QNetworkRequest(m_server->baseUrl()));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 15000);
    // The signal carries the number of requests so far, here 1.
    QCOMPARE(received.first().first().toInt(), 1);
    // Gives a wrongly sent answer time to arrive before the check that nothing came.
    QTest::qWait(100);
    QVERIFY(!raw->isFinished());
    m_server->stop(); // closes the open connection
    auto answer = finished(raw);
    QVERIFY(answer->isFinished());
    QVERIFY(answer->error() != QNetworkReply::NoError);
}

void TestLoopbackHttpServer::closeWithoutReply()
{
    Reply reply;
    reply.action = LoopbackHttpServer::Action::Close;
    // Set as the default and not queued: a single queued reply would cover the first try only, and
    // a repeated request would then get the 404 instead of a dropped connection.
    m_server->setDefaultReply(reply);
    auto answer = finished(m_manager.get(QNetworkRequest(m_server->baseUrl())));
    QVERIFY(answer->error() != QNetworkReply::NoError);
    // Qt's client tries a dropped request once more before it gives up.
    QVERIFY(m_server->requestCount() >= 1);
}

void TestLoopbackHttpServer::handlerAnswersOnServerThread()
{
    QThread* testThread = QThread::currentThread();
    bool otherThread = false;
    // Runs on the server's thread and writes to a local variable of the test, so the test reads it
    // only after the reply is complete.
    m_server->setHandler([&otherThread, testThread](const LoopbackHttpServer::Request& r) {
        otherThread = QThread::currentThread() != testThread;
        return Reply::json("\"" + r.path() + "\"");
    });
    auto answer = finished(m_manager.get(QNetworkRequest(m_server->baseUrl().resolved(QUrl("/echo")))));
    QCOMPARE(answer->readAll(), QByteArray("\"/echo\""));
    QVERIFY(otherThread);
    // The queue still comes first.
    m_server->enqueue(Reply::json("queued"));
    auto queued = finished(m_manager.get(QNetworkRequest(m_server->baseUrl())));
    QCOMPARE(queued->readAll(), QByteArray("queued"));
}

void TestLoopbackHttpServer::turnsAwayWhatIsNoHttp()
{
    // A bare socket, because QNetworkAccessManager could not send bytes that are no HTTP request.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(5000));
    // The length is given because the fifth byte is zero; without it the array would stop after
    // four bytes.
    socket.write(QByteArray("\x16\x03\x01\x02\x00\x01", 6));
    QVERIFY(socket.waitForDisconnected(5000));
    QCOMPARE(m_server->requestCount(), 0);
    // The raw record keeps what arrived even though no request could be made of it.
    QCOMPARE(m_server->rawReceived(), QByteArray("\x16\x03\x01\x02\x00\x01", 6));
}

void TestLoopbackHttpServer::tlsWithTheTestIdentity()
{
    LoopbackHttpServer tls;
    QVERIFY(tls.startTls());
    QCOMPARE(tls.baseUrl().scheme(), QStringLiteral("https"));
    tls.setDefaultReply(Reply::json("{\"secure\":true}"));

    // Not trusted: the client refuses, and no request is recorded.
    auto refused = finished(m_manager.get(QNetworkRequest(tls.baseUrl())));
    QCOMPARE(refused->error(), QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(tls.requestCount(), 0);

    QNetworkRequest request(tls.baseUrl().resolved(QUrl("/check?v=2")));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities instead of adding to them, so success can only come from
    // the test authority.
    config.setCaCertificates(QSslCertificate::fromData(brevanta::test::LoopbackTlsIdentity::authorityPem()));
    request.setSslConfiguration(config);
    QNetworkAccessManager fresh; // Qt keeps the first connection's TLS settings per host
    auto trusted = finished(fresh.get(request));
    QCOMPARE(trusted->error(), QNetworkReply::NoError);
    QCOMPARE(trusted->readAll(), QByteArray("{\"secure\":true}"));
    QCOMPARE(tls.requestCount(), 1);
    // The target is the path with the query, while path() and query() give its two halves.
    QCOMPARE(tls.requests()[0].target, QByteArray("/check?v=2"));
}

BREVANTA_TEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "tst_loopbackhttpserver.moc"
