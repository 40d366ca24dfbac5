/*
 * Runs analytics objects against a loopback server and checks what arrives: the hit lines, their
 * batches, the time bound, the off switches and the certificate check. The constructor reads
 * switch, endpoint, timeout and client id once, so each test prepares files and environment first
 * and builds its counter afterwards. Since flush() blocks until it has sent or given up, the
 * server's records can be checked right after it. Server, environment and configuration folder are
 * shared by the tests; init() resets the common part, and tests that change more clean up after
 * themselves.
 */
#include "LoopbackHttpServer.h"
#include "LoopbackTlsIdentity.h"
#include "TestMain.h"
#include "base/CAppSettings.h"
#include "base/analytics.h"

#include <QUuid>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Usage counts and their hits against a real HTTP(S) server on 127.0.0.1.
class TestAnalytics : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;

    // The file is closed when the function returns, so a counter built afterwards reads the
    // complete text. A failed QVERIFY leaves only this helper, not the calling test.
    static void writeSwitch(const QByteArray& text)
    {
        QFile file(CAppSettings::configPath() + "/Config.txt");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Lines are joined with "\r\n", so all but the last keep a "\r" at the end. That is harmless
    // for counting them and checking how they start.
    static QList<QByteArray> lines(const LoopbackHttpServer::Request& request)
    {
        return request.body.split('\n');
    }

private slots:
    void initTestCase()
    {
        // Qt builds per-application folders from these names, so they are set before the tests ask
        // for any path.
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
        QVERIFY(m_server.start());
    }

    // Qt Test calls this before each test function and again for each data row, so a row that
    // switches sending off does not affect the next.
    void init()
    {
        m_server.clearRecords();
        m_server.setDefaultReply(Reply::html(QByteArray()));
        qputenv("BREVANTA_ANALYTICS_HOST", m_server.hostAndPort());
        qputenv("BREVANTA_ANALYTICS_SCHEME", "http");
        qputenv("BREVANTA_TRACKING_ID", "UA-123456789-1");
        // The certificate test sets this variable, and the environment outlives a single test.
        qunsetenv("BREVANTA_SERVICES_CA_FILE");
        writeSwitch("[ANALYTICS]\nanalytics_up_open=1\n");
    }

    void countsPairsInOrder()
    {
        // A counter of its own rather than instance(), so the counts start at zero.
        analytics counter;
        QVERIFY(counter.isEnabled());
        // Three equal pairs fold into one event with three hits. It stays ahead of the import
        // event because order follows the first occurrence.
        for (int i = 0; i < 3; ++i)
            counter.insertFuncEvent(counter.ec_edit(), counter.ea_hit());
        counter.insertFuncEvent(counter.ec_impt(), counter.ea_impt_fold());
        counter.flush();

        QCOMPARE(m_server.requestCount(), 1);
        const LoopbackHttpServer::Request sent = m_server.requests().constFirst();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path(), QByteArray("/collect"));
        QCOMPARE(sent.header("Content-Type"), QByteArray("text/plain"));
        const QByteArray base = "v=1&tid=UA-123456789-1&cid=" + counter.clientId().toLatin1() + "&t=event";
        // The whole body is compared, which also proves that "\r\n" stands only between the lines
        // and not after the last.
        QCOMPARE(sent.body, base + "&ec=Edit&ea=hit&hit_num=3\r\n" + base + "&ec=Import&ea=fold&hit_num=1");
    }

    void batchesOfTwenty_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QList<int>>("batches");
        // With no events the loop in flush() is never entered, so not even an empty request is
        // expected.
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("twenty") << 20 << QList<int>{20};
        QTest::newRow("twenty-one") << 21 << QList<int>{20, 1};
        // flush() starts batches at 0, 20 and 40; the last one takes the remaining 5.
        QTest::newRow("forty-five") << 45 << QList<int>{20, 20, 5};
    }

    void batchesOfTwenty()
    {
        QFETCH(int, pairs);
        QFETCH(QList<int>, batches);
        analytics counter;
        // The number makes each pair distinct. Equal texts would be counted as hits of one event
        // and give a single line.
        for (int i = 0; i < pairs; ++i)
            counter.insertFuncEvent(QStringLiteral("navigation"), QStringLiteral("node %1").arg(i));
        counter.flush();

        const QList<LoopbackHttpServer::Request> sent = m_server.requests();
        // A mismatch ends the test here, which keeps batches[i] within range in the loop below.
        QCOMPARE(sent.size(), batches.size());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(lines(sent[i]).size(), batches[i]);
            QVERIFY(!sent[i].body.endsWith("\r\n"));
            for (const QByteArray& line : lines(sent[i]))
                QVERIFY(line.startsWith("v=1&tid="));
        }
        // Flushing leaves the counts.
        QCOMPARE(counter.hitLines().size(), pairs);
    }

    void failedBatchDropsTheRest()
    {
        // Queued replies are used in order: the first batch succeeds and the second gets status
        // 500, which Qt reports as an error. Of the three batches that 45 events make, the third
        // must therefore never reach the server.
        m_server.enqueue(Reply::html(QByteArray()));
        m_server.enqueue(Reply::html(QByteArray(), 500));
        analytics counter;
        for (int i = 0; i < 45; ++i)
            counter.insertFuncEvent(QStringLiteral("navigation"), QString::number(i));
        counter.flush();
        QCOMPARE(m_server.requestCount(), 2);
    }

    void deadServerIsBounded()
    {
        QFile services(CAppSettings::configPath() + "/services.ini");
        QVERIFY(services.open(QIODevice::WriteOnly | QIODevice::Truncate));
        services.write("analytics_timeout_ms=300\n");
        // Closed before the counter is built, because the constructor reads the timeout from the
        // settings only once.
        services.close();
        m_server.setDefaultReply(Reply::never());
        analytics counter;
        for (int i = 0; i < 45; ++i)
            counter.insertFuncEvent(QStringLiteral("navigation"), QString::number(i));
        counter.flush(); // returns: the first batch times out and the rest is dropped
        QCOMPARE(m_server.requestCount(), 1);
        // init() does not touch this file, so the short timeout would carry over into later tests
        // if it stayed.
        QVERIFY(services.remove());
        m_server.stop();
        QVERIFY(m_server.start());
        // The restarted server may listen on another port, so its address is published again.
        qputenv("BREVANTA_ANALYTICS_HOST", m_server.hostAndPort());
    }

    void tricklingServerIsBoundedInTotal()
    {
        // Each answer takes 1.2 s, never silent for long; 1.8 s for the whole
        // flush: the first batch arrives, the second is cut, the third is
        // never sent.
        QFile services(CAppSettings::configPath() + "/services.ini");
        QVERIFY(services.open(QIODevice::WriteOnly | QIODevice::Truncate));
        services.write("analytics_timeout_ms=1800\n");
        services.close();
        // The answer has 18 bytes, sent 3 at a time: six pieces with 200 ms each make the 1.2 s.
        // That leaves roughly 0.6 s for the second batch, which is too little.
        m_server.setDefaultReply(Reply::trickle("{\"ok\":1,\"n\":12345}", 3, 200));
        analytics counter;
        for (int i = 0; i < 45; ++i)
            counter.insertFuncEvent(QStringLiteral("navigation"), QString::number(i));
        counter.flush();
        // The second request is counted although its answer was cut. No time is left after it, so
        // the third batch is not posted.
        QCOMPARE(m_server.requestCount(), 2);
        QVERIFY(services.remove());
        m_server.stop();
        QVERIFY(m_server.start());
        qputenv("BREVANTA_ANALYTICS_HOST", m_server.hostAndPort());
    }

    void valuesArriveWhole()
    {
        analytics counter;
        // An unescaped "&" or "=" would be read as a field separator, and the accented letters
        // must arrive as UTF-8 bytes: "É" as %C3%89. Escaping also leaves plain ASCII, so the
        // toLatin1() in flush() loses nothing.
        counter.insertFuncEvent(QStringLiteral("navigation"), QStringLiteral("Rock & Roll = Été"));
        counter.flush();
        QCOMPARE(m_server.requestCount(), 1);
        const QByteArray body = m_server.requests().constFirst().body;
        QVERIFY2(body.endsWith("&ec=navigation&ea=Rock%20%26%20Roll%20%3D%20%C3%89t%C3%A9&hit_num=1"), body.constData());
    }

    void switchOffSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("trackingId");
        QTest::newRow("switched off") << QByteArray("[ANALYTICS]\nanalytics_up_open=0\n") << QByteArray("UA-123456789-1");
        // A value that is present but no number counts as 0, so it means off and does not pass the
        // decision on.
        QTest::newRow("not a number") << QByteArray("[ANALYTICS]\nanalytics_up_open=yes\n") << QByteArray("UA-123456789-1");
        // Without the key the lookup gives -1, and the file beside the program decides instead.
        QTest::newRow("no key") << QByteArray("[ANALYTICS]\n") << QByteArray("UA-123456789-1");
        QTest::newRow("no tracking id") << QByteArray("[ANALYTICS]\nanalytics_up_open=1\n") << QByteArray();
    }

    void switchOffSendsNothing()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, trackingId);
        writeSwitch(config);
        // An empty cell stands for an absent variable, so it is unset rather than set to an empty
        // value.
        if (trackingId.isEmpty())
            qunsetenv("BREVANTA_TRACKING_ID");
        analytics counter;
        counter.insertFuncEvent(counter.ec_export(), counter.ea_hit());
        counter.flush();
        QVERIFY(!counter.isEnabled());
        QCOMPARE(counter.hitLines().size(), 1); // counting goes on
        QCOMPARE(m_server.requestCount(), 0);
    }

    void clientIdIsARandomIdKeptInTheSettings()
    {
        analytics first;
        // The id is filled in only for an enabled counter, so this relies on the switch that
        // init() writes.
        const QString id = first.clientId();
        QVERIFY(!QUuid::fromString(id).isNull());
        // Rules out the colon-separated form of a hardware address.
        QVERIFY(!id.contains(':'));
        analytics second;
        // The second object finds the first one's id in the settings instead of making another.
        QCOMPARE(second.clientId(), id);
    }

    void httpsChecksTheCertificate()
    {
        LoopbackHttpServer tls;
        QVERIFY(tls.startTls());
        tls.setDefaultReply(Reply::html(QByteArray()));
        qputenv("BREVANTA_ANALYTICS_HOST", tls.hostAndPort());
        qputenv("BREVANTA_ANALYTICS_SCHEME", "https");
        {
            // Nothing names the test authority as trusted yet, so the handshake fails before any
            // HTTP request is sent and the server records none.
            analytics untrusted;
            untrusted.insertFuncEvent(QStringLiteral("Edit"), QStringLiteral("hit"));
            untrusted.flush();
            QCOMPARE(tls.requestCount(), 0);
        }
        const QString caFile = CAppSettings::configPath() + "/loopback-ca.pem";
        QFile ca(caFile);
        QVERIFY(ca.open(QIODevice::WriteOnly));
        ca.write(brevanta::test::LoopbackTlsIdentity::authorityPem());
        ca.close();
        qputenv("BREVANTA_SERVICES_CA_FILE", QFile::encodeName(caFile));
        // A new object is needed: the settings, including the authority file just named, are
        // loaded in the constructor.
        analytics trusted;
        trusted.insertFuncEvent(QStringLiteral("Edit"), QStringLiteral("hit"));
        trusted.flush();
        // The same server is now reached, so the earlier refusal came from the missing authority
        // and not from the address.
        QCOMPARE(tls.requestCount(), 1);
        // The TLS server is gone when this function ends, so the variable is pointed back at the
        // shared one.
        qputenv("BREVANTA_ANALYTICS_HOST", m_server.hostAndPort());
    }
};

BREVANTA_TEST_MAIN(TestAnalytics)
#include "tst_analytics.moc"
