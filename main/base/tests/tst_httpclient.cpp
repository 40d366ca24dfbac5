#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "base/CHttpClient.h"

#include <QNetworkReply>

#include <memory>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;
Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)

// The client's bounds against a real HTTP server on 127.0.0.1.
class TestHttpClient : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;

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
        QVERIFY(reply->readAll().size() < 20);
    }

    void bodyIsCapped_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("whole");
        const QByteArray big(4096, 'b');
        QTest::newRow("announced larger than the cap") << Reply::json(big) << false;
        Reply chunked = Reply::json(QByteArray());
        for (int i = 0; i < 8; ++i)
            chunked.chunks.append(QByteArray(512, 'c'));
        QTest::newRow("chunked past the cap") << chunked << false;
        QTest::newRow("within the cap") << Reply::json(QByteArray(1024, 'w')) << true;
    }

    void bodyIsCapped()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, whole);
        m_server.enqueue(reply);
        const auto answer = fetch(10000, 1024);
        QVERIFY(answer->isFinished());
        if (whole) {
            QCOMPARE(answer->error(), QNetworkReply::NoError);
            QCOMPARE(answer->readAll(), reply.body);
            QVERIFY(CHttpClient::cutReason(answer.get()).isEmpty());
            return;
        }
        QVERIFY(answer->error() != QNetworkReply::NoError);
        QCOMPARE(CHttpClient::cutReason(answer.get()), QStringLiteral("size"));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
