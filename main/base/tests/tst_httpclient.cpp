/*
 * Fetches replies from a loopback server through CHttpClient and checks when it cuts them: at the
 * deadline, at the size cap, or for a content coding it cannot read. Each test queues its reply
 * first, then calls fetch(), which waits for the end, and finally looks at the error, the cut
 * reason and the body kept. The cap is tested with a small value for exact edges and with the real
 * one for very large replies.
 */
#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "base/CHttpClient.h"

#include <QNetworkReply>

#include <memory>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;
// Lets a Reply travel through a QVariant, which the data columns and QFETCH need.
Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)

// The client's bounds against a real HTTP server on 127.0.0.1.
class TestHttpClient : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;

    // Runs the event loop until the reply has finished and passes its ownership to the caller. The
    // result of the wait is dropped, so callers check isFinished() themselves.
    std::unique_ptr<QNetworkReply> fetch(int timeoutMs, qint64 maxBytes)
    {
        std::unique_ptr<QNetworkReply> reply(
            CHttpClient::instance()->get(m_server.baseUrl().toString() + "/any", timeoutMs, maxBytes));
        // The bounds end every reply long before this.
        (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 20000);
        return reply;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void trickleEndsAtTheDeadline()
    {
        // Never silent for more than 200 ms, 4 s in all: a per-silence
        // bound of 1000 ms would wait for all of it.
        m_server.enqueue(Reply::trickle(QByteArray(20, 'x'), 1, 200));
        const auto reply = fetch(1000, CHttpClient::kMaxReplyBytes);
        QVERIFY(reply->isFinished());
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QCOMPARE(CHttpClient::cutReason(reply.get()), QStringLiteral("deadline"));
        // With one byte every 200 ms, about five of the twenty can arrive within 1000 ms.
        QVERIFY(CHttpClient::body(reply.get()).size() < 20);
    }

    void bodyIsCapped_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("whole");
        const QByteArray big(4096, 'b');
        QTest::newRow("announced larger than the cap") << Reply::json(big) << false;
        Reply chunked = Reply::json(QByteArray());
        // Eight chunks of 512 make 4096 bytes with no length announced, so the excess shows only
        // while reading: two chunks fill the cap of 1024 and the third passes it.
        for (int i = 0; i < 8; ++i)
            chunked.chunks.append(QByteArray(512, 'c'));
        chunked.chunkDelayMs = 0;
        QTest::newRow("chunked past the cap") << chunked << false;
        // Exactly the cap, which is still allowed.
        QTest::newRow("within the cap") << Reply::json(QByteArray(1024, 'w')) << true;
        // Compressed although we asked for none: what counts is what it inflates to.
        QTest::newRow("gzip within the cap") << Reply::gzipped(QByteArray(250, 'g'), 4) << true;
        // Inflates to 3 * 512 = 1536 bytes, although far fewer cross the network. The row above
        // gives 4 * 250 = 1000 and fits.
        QTest::newRow("gzip past the cap") << Reply::gzipped(QByteArray(512, 'g'), 3) << false;
    }

    void bodyIsCapped()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, whole);
        m_server.enqueue(reply);
        const auto answer = fetch(10000, 1024);
        QVERIFY(answer->isFinished());
        // Setting this header by hand also turns off Qt's automatic decompression, so inflating a
        // gzip reply is left to the client.
        QCOMPARE(m_server.requests().last().header("Accept-Encoding"), QByteArray("identity"));
        if (whole) {
            QCOMPARE(answer->error(), QNetworkReply::NoError);
            const bool gzip = !reply.headers.isEmpty() && reply.headers.last().first == "Content-Encoding";
            // A gzip reply must come back inflated, so it is compared with the 1000 plain letters
            // and not with the bytes sent.
            QCOMPARE(CHttpClient::body(answer.get()), gzip ? QByteArray(1000, 'g') : reply.body);
            QVERIFY(CHttpClient::cutReason(answer.get()).isEmpty());
            return;
        }
        QVERIFY(answer->error() != QNetworkReply::NoError);
        QCOMPARE(CHttpClient::cutReason(answer.get()), QStringLiteral("size"));
        QVERIFY(CHttpClient::body(answer.get()).size() <= 1024);
    }

    // At the real cap, replies far larger than it, sent as fast as the
    // socket takes them: each is cut at the cap, having read little more.
    void capHoldsHoweverTheReplyArrives_data()
    {
        QTest::addColumn<Reply>("reply");
        const QByteArray mib(1024 * 1024, 'm');
        Reply chunked = Reply::json(QByteArray());
        for (int i = 0; i < 20; ++i)
            chunked.chunks.append(mib);
        chunked.chunkDelayMs = 0;
        QTest::newRow("20 MiB chunked without pauses") << chunked;
        QTest::newRow("20 MiB gzip") << Reply::gzipped(mib, 20);
        // A run of one letter shrinks to around a thousandth, so some 300 KiB on the wire stand
        // for 300 MiB. Counting received bytes alone would notice far too late.
        QTest::newRow("300 MiB gzip") << Reply::gzipped(mib, 300);
    }

    void capHoldsHoweverTheReplyArrives()
    {
        QFETCH(Reply, reply);
        m_server.enqueue(reply);
        const auto answer = fetch(15000, CHttpClient::kMaxReplyBytes);
        QVERIFY(answer->isFinished());
        QVERIFY(answer->error() != QNetworkReply::NoError);
        QCOMPARE(CHttpClient::cutReason(answer.get()), QStringLiteral("size"));
        QVERIFY(CHttpClient::body(answer.get()).size() <= CHttpClient::kMaxReplyBytes);
        // The size of the body would also pass if the client read everything and then shortened
        // it. This bounds what was really taken from the network.
        QVERIFY2(CHttpClient::bytesReceived(answer.get()) <= 2 * CHttpClient::kMaxReplyBytes,
                 QByteArray::number(CHttpClient::bytesReceived(answer.get())).constData());
    }

    // A coding we cannot read is refused rather than handed on as a body.
    void unknownCodingIsRefused()
    {
        Reply brotli = Reply::json("{}");
        brotli.headers.append(LoopbackHttpServer::Header("Content-Encoding", "br"));
        m_server.enqueue(brotli);
        Reply broken = Reply::json("this is no gzip stream");
        broken.headers.append(LoopbackHttpServer::Header("Content-Encoding", "gzip"));
        m_server.enqueue(broken);
        // The replies are served in the order queued: first the unsupported coding, then the text
        // that only claims to be gzip. Both must end with the same reason.
        for (int i = 0; i < 2; ++i) {
            const auto answer = fetch(10000, CHttpClient::kMaxReplyBytes);
            QVERIFY(answer->error() != QNetworkReply::NoError);
            QCOMPARE(CHttpClient::cutReason(answer.get()), QStringLiteral("encoding"));
            // The undecoded bytes must not be passed off as content.
            QVERIFY(CHttpClient::body(answer.get()).isEmpty());
        }
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
