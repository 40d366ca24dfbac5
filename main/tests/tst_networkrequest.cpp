/*
 * Drives CNetworkRequest against local servers and checks when it asks, what it sends, how it
 * takes good and bad answers, and which links it opens. init() puts server records, environment,
 * services.ini and the stored settings back to a known state before each case or data row; a case
 * then sets up its surroundings first and creates the request object afterwards. Results arrive
 * through the signals sigNewVersion and sigNoNewVersion, so the cases wait on signal spies and
 * then compare the state of the request with what the server recorded. Links meant for the desktop
 * end in a recorder, so no browser starts.
 */
#include "CNetworkRequest.h"
#include "LoopbackHttpServer.h"
#include "LoopbackTlsIdentity.h"
#include "TestMain.h"
#include "base/CAppSettings.h"

#include <QDesktopServices>
#include <QNetworkProxy>
#include <QSignalSpy>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;
// Lets a Reply travel as a column of a data table and come back through QFETCH.
Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)

// Records what the program asked the desktop to open, instead of a browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by its name, which initTestCase() passes as the string "open", so renaming this slot
    // would break the recording without a compile error.
    void open(const QUrl& url) { opened.append(url); }
};

// The update check against a real HTTP(S) server on 127.0.0.1.
class TestNetworkRequest : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;
    UrlRecorder m_urls;

    // A date counted from today, in the form the setting is stored in; day(-7) is the same weekday
    // last week. Counting from today keeps the schedule rows valid on any date.
    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

    // Builds an update record as JSON text. The arguments go in unescaped, so they must not
    // contain quotes or backslashes. The text starts with its opening brace, which the oversized
    // row in replies_data() relies on.
    static QByteArray versionReply(bool isOk, const QByteArray& version, const QByteArray& link = QByteArray())
    {
        return "{\"isOk\":" + QByteArray(isOk ? "true" : "false") + ",\"data\":{\"productVersion\":\"" + version
            + "\",\"updateContent\":\"Faster import\\nNew filters\",\"createTime\":\"2026-12-01\","
              "\"downloadLink\":\"" + link + "\"}}";
    }

    // Points the update check at the loopback server. Cases call it for themselves, because init()
    // clears both variables, and it asks for the address anew each time, since replies() restarts
    // the server.
    void useServer(const char* scheme = "http")
    {
        qputenv("BREVANTA_UPDATE_HOST", m_server.hostAndPort());
        qputenv("BREVANTA_UPDATE_SCHEME", scheme);
    }

    // Replaces the whole file. It is closed when the helper returns, so the text is on disk before
    // a request is created. init() removes it again.
    static void writeServicesFile(const QByteArray& text)
    {
        const QString path = CAppSettings::configPath() + "/services.ini";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }


private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
        QVERIFY(m_server.start());
        // Both schemes are caught, so even a link that should have been refused would be recorded
        // here and not reach a real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
    }

    void cleanupTestCase()
    {
        // The recorder dies with this object, so the desktop services must let go of it first.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    void init()
    {
        m_server.clearRecords();
        // The answer to any request a case has not queued a reply for: readable, and with nothing
        // newer.
        m_server.setDefaultReply(Reply::json(versionReply(false, "2.5.0")));
        m_urls.opened.clear();
        for (const char* name : {"BREVANTA_UPDATE_HOST", "BREVANTA_UPDATE_SCHEME", "BREVANTA_SERVICES_CONFIG",
                                 "BREVANTA_SERVICES_CA_FILE", "BREVANTA_SITE"})
            qunsetenv(name);
        QFile::remove(CAppSettings::configPath() + "/services.ini");
        // No date and frequency 0 mean that a scheduled check is due, which is the starting point
        // for the start-up and proxy cases.
        CAppSettings::instance()->setLastUpdateTime(QString());
        CAppSettings::instance()->setValue(QStringLiteral("updatetime"), 0);
    }

    // The frequency is 0 for every day, 1 for every week, 2 for every month and 3 for never. The
    // rows sit on both sides of each limit: 6 days is too early for a week and 7 is due, 30 days
    // is too early for a month and 31 is due.
    void schedule_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("sent");
        // With no date stored, one check goes out even when the setting says never.
        QTest::newRow("no check yet, never") << QString() << 3 << true;
        QTest::newRow("today, every day") << day(0) << 0 << false;
        QTest::newRow("yesterday, every day") << day(-1) << 0 << true;
        QTest::newRow("6 days, every week") << day(-6) << 1 << false;
        QTest::newRow("a week, every week") << day(-7) << 1 << true;
        QTest::newRow("30 days, every month") << day(-30) << 2 << false;
        QTest::newRow("a month, every month") << day(-31) << 2 << true;
        QTest::newRow("a month, never") << day(-31) << 3 << false;
        QTest::newRow("future date, every day") << day(5) << 0 << false;
        // A text that is no date counts as not due, and the case also checks that it is left as it
        // is.
        QTest::newRow("not a date, every day") << QStringLiteral("last tuesday") << 0 << false;
        QTest::newRow("not a date, every week") << QStringLiteral("2026-13-45") << 1 << false;
    }

    void schedule()
    {
        QFETCH(QString, last);
        QFETCH(int, frequency);
        QFETCH(bool, sent);
        useServer();
        CAppSettings::instance()->setLastUpdateTime(last);
        CAppSettings::instance()->setValue(QStringLiteral("updatetime"), frequency);

        CNetworkRequest request;
        QSignalSpy none(&request, &CNetworkRequest::sigNoNewVersion);
        request.scheduledCheck();
        if (sent) {
            // The answer comes through the event loop, so the case retries until the signal is
            // there; the check then has today's date on record.
            QTRY_COMPARE(none.count(), 1);
            QCOMPARE(CAppSettings::instance()->lastUpdateTime(), day(0));
        } else {
            // Can be asked right after the call, without waiting: a check that is not due must not
            // even start a request.
            QVERIFY(!request.isRequestInFlight());
            QCOMPARE(CAppSettings::instance()->lastUpdateTime(), last);
        }
        QCOMPARE(m_server.requestCount(), sent ? 1 : 0);
    }

    void queryNamesTheProduct()
    {
        useServer();
        CNetworkRequest request;
        QSignalSpy none(&request, &CNetworkRequest::sigNoNewVersion);
        request.checkUpdateNow();
        QTRY_COMPARE(none.count(), 1);
        QCOMPARE(m_server.requestCount(), 1);
        const LoopbackHttpServer::Request sent = m_server.requests().constFirst();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path(), QByteArray("/olmiro/api/shopify/product/clientValidationUpdate"));
        QVERIFY2(sent.query().startsWith("&productId=110&productName="), sent.query().constData());
        QVERIFY(sent.query().endsWith("&productVersion=2.5.0"));
        // The query starts with &, so the split gives an empty part 0, productId in part 1 and
        // productName in part 2. mid(12) drops the 12 characters of "productName=", and the rest
        // is decoded and compared with the title.
        const QString name = QUrl::fromPercentEncoding(sent.query().split('&').at(2).mid(12));
        QCOMPARE(name, CAppSettings::appTitle());
        // A manual check leaves the schedule alone.
        QCOMPARE(CAppSettings::instance()->lastUpdateTime(), QString());
    }

    void startUpTimerChecksOnce()
    {
        useServer();
        CNetworkRequest request;
        QSignalSpy none(&request, &CNetworkRequest::sigNoNewVersion);
        // Nobody calls a check here; the request object starts one by itself some time after it is
        // created, hence the long limit. The stored date below shows that it counts as a scheduled
        // check.
        QTRY_COMPARE_WITH_TIMEOUT(none.count(), 1, 15000);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(CAppSettings::instance()->lastUpdateTime(), day(0));
    }

    void replies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("newer");
        // The version that newVersion() must give afterwards. "earlier" comes from a first,
        // readable reply and means that the tested reply changed nothing.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("failure"); // why the check failed, "" when the reply was read
        const QString late = QStringLiteral("It did not answer in time.");
        const QString unreadable = QStringLiteral("Its answer could not be read.");
        const QString oversized = QStringLiteral("Its answer was not an update record (too large or in an unknown coding).");
        QTest::newRow("newer version") << Reply::json(versionReply(true, "2.6.0")) << true << "2.6.0" << "";
        QTest::newRow("no newer version") << Reply::json(versionReply(false, "2.6.0")) << false << "2.6.0" << "";
        // An empty object is still a readable answer: isOk counts as false, the version becomes
        // empty and no failure is reported.
        QTest::newRow("no isOk, no data") << Reply::json("{}") << false << "" << "";
        QTest::newRow("not json") << Reply::html("<html>maintenance</html>") << false << "earlier" << unreadable;
        QTest::newRow("json that is no object") << Reply::json("[1,2]") << false << "earlier" << unreadable;
        // The body is a valid record of a newer version, so only the status code can be the reason
        // to reject it.
        QTest::newRow("http 500") << Reply::json(versionReply(true, "9.9.9"), 500) << false << "earlier"
                                  << "It answered with an error (HTTP 500).";
        QTest::newRow("no answer at all") << Reply::never() << false << "earlier" << late;
        // Never silent for 400 ms, but 3 s in all: the bound is total.
        QTest::newRow("trickles past the deadline")
            << Reply::trickle(versionReply(true, "9.9.9"), 10, 150) << false << "earlier" << late;
        // 1100 * 1024 = 1126400 bytes of padding, in front of the record.
        const QByteArray pad(1100 * 1024, 'p');
        QTest::newRow("larger than the cap")
            << Reply::json("{\"pad\":\"" + pad + "\"," + versionReply(true, "9.9.9").mid(1)) << false << "earlier"
            << oversized;
        Reply fast = Reply::json(QByteArray());
        // Spaces before a JSON value are allowed, so the 20 MiB would parse if they were read in
        // full. Without pauses between the chunks, the size has to stop the reading and not the
        // deadline.
        for (int i = 0; i < 20; ++i)
            fast.chunks.append(QByteArray(1024 * 1024, ' '));
        fast.chunks.append(versionReply(true, "9.9.9"));
        fast.chunkDelayMs = 0;
        QTest::newRow("20 MiB chunked without pauses") << fast << false << "earlier" << oversized;
        QTest::newRow("gzip past the cap") << Reply::gzipped(QByteArray(1024 * 1024, ' '), 20) << false << "earlier"
                                           << oversized;

    }

    void replies()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, newer);
        QFETCH(QString, version);
        QFETCH(QString, failure);
        useServer();
        // Shortens the deadline to 400 ms, so the rows without a timely answer end quickly.
        writeServicesFile("timeout_ms=400\n");
        CNetworkRequest request;
        QSignalSpy fresh(&request, &CNetworkRequest::sigNewVersion);
        QSignalSpy none(&request, &CNetworkRequest::sigNoNewVersion);

        // An earlier readable reply, which an unreadable one leaves standing.
        m_server.enqueue(Reply::json(versionReply(false, "earlier")));
        request.checkUpdateNow();
        QTRY_COMPARE(none.count(), 1);
        // From here on the spies count only what the tested reply brings.
        none.clear();

        m_server.enqueue(reply);
        request.checkUpdateNow();
        // Either signal ends the wait; the compares below then check that it was the right one and
        // came once.
        QTRY_VERIFY_WITH_TIMEOUT(fresh.count() + none.count() > 0, 15000);
        QVERIFY(!request.isRequestInFlight());
        QCOMPARE(fresh.count(), newer ? 1 : 0);
        QCOMPARE(none.count(), newer ? 0 : 1);
        QCOMPARE(request.newVersion(), version);
        QCOMPARE(request.checkFailure(), failure);

        // A hung or failed check never blocks the next one.
        request.checkUpdateNow();
        // One signal from the tested reply and one from this further check make 2, whichever
        // signal each of them was.
        QTRY_COMPARE_WITH_TIMEOUT(fresh.count() + none.count(), 2, 15000);
        // Restarts the server, so that the next row begins with a fresh listener.
        m_server.stop();
        QVERIFY(m_server.start());
    }

    void secondCheckJoinsTheRunningOne()
    {
        useServer();
        Reply slow = Reply::json(versionReply(true, "2.6.0"));
        // Keeps the first check running long enough for the second call to fall within it.
        slow.delayMs = 300;
        m_server.enqueue(slow);
        CNetworkRequest request;
        QSignalSpy fresh(&request, &CNetworkRequest::sigNewVersion);
        request.checkUpdateNow();
        request.checkUpdateNow();
        QTRY_COMPARE(fresh.count(), 1);
        // Gives a second request time to show up before the requests are counted; counting at once
        // could miss it.
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 1);
    }

    // A link has to be https and free of a user name. The host may differ from the update host.
    void downloadLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https on the update host") << "https://127.0.0.1/downloads/brevanta-2.6.0.deb" << true;
        QTest::newRow("plain http") << "http://127.0.0.1/downloads/brevanta-2.6.0.deb" << false;
        QTest::newRow("another host") << "https://downloads.example.org/brevanta.deb" << true;
        // The part before the @ is only a user name; the link really leads to
        // downloads.example.org.
        QTest::newRow("a user name") << "https://127.0.0.1@downloads.example.org/x" << false;
        QTest::newRow("a local file") << "file:///usr/bin/sh" << false;
        QTest::newRow("empty") << "" << false;
    }

    void downloadLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        useServer();
        m_server.enqueue(Reply::json(versionReply(true, "2.6.0", link.toUtf8())));
        CNetworkRequest request;
        QSignalSpy fresh(&request, &CNetworkRequest::sigNewVersion);
        request.checkUpdateNow();
        QTRY_COMPARE(fresh.count(), 1);
        request.downloadNewVersion();
        QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(m_urls.opened.constFirst(), QUrl(link));
        // A refused link is not kept either: newUrl() is empty in exactly the rows where nothing
        // is opened.
        QCOMPARE(request.newUrl().isEmpty(), !opened);
    }

    void httpsWithTheConfiguredAuthority()
    {
        LoopbackHttpServer tls;
        // A second server, because this case needs TLS while the shared one speaks plain HTTP.
        QVERIFY(tls.startTls());
        tls.setDefaultReply(Reply::json(versionReply(true, "2.7.0")));
        const QString caFile = CAppSettings::configPath() + "/loopback-ca.pem";
        QFile ca(caFile);
        QVERIFY(ca.open(QIODevice::WriteOnly));
        ca.write(brevanta::test::LoopbackTlsIdentity::authorityPem());
        // Must be closed before the check runs, so that the certificate is complete on disk when
        // it is read.
        ca.close();
        // Host and certificate come from the file alone, as init() has cleared the environment. No
        // scheme is given, and the check still has to reach a TLS server.
        writeServicesFile("update_host=" + tls.hostAndPort() + "\nca_file=" + QFile::encodeName(caFile) + "\n");

        CNetworkRequest request;
        QSignalSpy fresh(&request, &CNetworkRequest::sigNewVersion);
        request.checkUpdateNow();
        QTRY_COMPARE(fresh.count(), 1);
        QCOMPARE(request.newVersion(), QStringLiteral("2.7.0"));
        QCOMPARE(tls.requestCount(), 1);
    }

    // Every request that left the machine would reach this proxy (the
    // loopback server); none may.
    void nothingReachesAnyOtherAddress_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("scheme");
        // With an empty host the variables stay unset, which covers a program without any
        // configuration.
        QTest::newRow("no host") << QByteArray() << QByteArray();
        QTest::newRow("plain http off this machine") << QByteArray("updates.example.org") << QByteArray("http");
        // Put into a URL as it stands, this text would supply a path of its own, and the ? would
        // turn the real path into a query.
        QTest::newRow("a host with a path") << QByteArray("127.0.0.1/evil?") << QByteArray("http");
        QTest::newRow("a host with a user") << QByteArray("me@updates.example.org") << QByteArray("https");
    }

    void nothingReachesAnyOtherAddress()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, scheme);
        if (!host.isEmpty()) {
            qputenv("BREVANTA_UPDATE_HOST", host);
            qputenv("BREVANTA_UPDATE_SCHEME", scheme);
        }
        // The proxy applies to the whole process, so a request to any outside host would come to
        // the loopback server and be seen there.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.port()));
        CNetworkRequest request;
        QSignalSpy none(&request, &CNetworkRequest::sigNoNewVersion);
        request.scheduledCheck();
        request.checkUpdateNow();
        // Two checks were asked for, but only one signal is expected.
        QTRY_COMPARE(none.count(), 1);
        // Leaves time for a late connection before the server's records are read.
        QTest::qWait(200);
        // Reset before the compares, because a failing one leaves the function and the proxy would
        // stay on for later cases.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QCOMPARE(m_server.requestCount(), 0);
        // Looks at the raw bytes as well, so that traffic which never became a counted request is
        // noticed too.
        QVERIFY(m_server.rawReceived().isEmpty());
        // A check that was refused is not recorded as done, so the schedule still sees it as due.
        QCOMPARE(CAppSettings::instance()->lastUpdateTime(), QString());
    }

    void webLinks()
    {
        CNetworkRequest request;
        // Without a configured site there is no page address, and gotoSupport() opens nothing.
        QCOMPARE(request.sitePage(QStringLiteral("/pages/brevanta-product-faq")), QString());
        request.gotoSupport();
        request.openUrl(QStringLiteral("file:///usr/bin/sh"));
        QCOMPARE(m_urls.opened.size(), 0);

        // Set after the request object was created and effective at once, so the site is looked up
        // with each call.
        qputenv("BREVANTA_SITE", "https://www.olmiro.test");
        QCOMPARE(request.sitePage(QStringLiteral("/pages/olmiro-support-center")),
                 QStringLiteral("https://www.olmiro.test/pages/olmiro-support-center"));
        request.gotoSupport();
        request.openUrl(request.sitePage(QStringLiteral("/pages/olmiro-support-center")));
        // The list is in order of opening. gotoSupport() leads to the product FAQ, and the support
        // centre comes from the openUrl() call after it.
        QCOMPARE(m_urls.opened, (QList<QUrl>{QUrl("https://www.olmiro.test/pages/brevanta-product-faq"),
                                             QUrl("https://www.olmiro.test/pages/olmiro-support-center")}));
    }
};

BREVANTA_TEST_MAIN(TestNetworkRequest)
#include "tst_networkrequest.moc"
