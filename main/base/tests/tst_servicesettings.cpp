/*
 * Checks how CServiceSettings builds addresses from its text fields, and where those fields come
 * from. The table-driven cases fill a settings object by hand and compare the built address as
 * text, with an empty string standing for a refused input. Two other cases go through load(): one
 * with nothing configured, one with a services.ini and an environment variable at the same time.
 */
#include "TestMain.h"
#include "base/CAppSettings.h"
#include "base/CServiceSettings.h"

// Which service addresses are taken: nothing built in, HTTPS unless the host
// is this machine, and nothing that could carry a user, a path or a script.
class TestServiceSettings : public QObject
{
    Q_OBJECT

private slots:
    // The names come first because CAppSettings::configPath(), where services.ini is written
    // below, ends in them.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
    }

    // Holds while the configuration folder has no services.ini and no override is set, which is
    // why the case that uses both clears them again. With no site, sitePage() gives an empty
    // address too, not a bare "/pages/x".
    void nothingBuiltIn()
    {
        const CServiceSettings settings = CServiceSettings::load();
        QVERIFY(settings.updateBase().isEmpty());
        QVERIFY(settings.analyticsEndpoint().isEmpty());
        QVERIFY(settings.siteUrl().isEmpty());
        QVERIFY(settings.sitePage(QStringLiteral("/pages/x")).isEmpty());
    }

    void updateHosts_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("base");
        // A host without a port gets 8088. A port that is given stays in the text, even 443, the
        // usual one for https.
        QTest::newRow("https, default port") << "https" << "updates.olmiro.test" << "https://updates.olmiro.test:8088";
        QTest::newRow("https, own port") << "https" << "updates.olmiro.test:443" << "https://updates.olmiro.test:443";
        QTest::newRow("http on loopback") << "http" << "127.0.0.1:9000" << "http://127.0.0.1:9000";
        QTest::newRow("http on localhost") << "http" << "localhost" << "http://localhost:8088";
        QTest::newRow("http on ipv6 loopback") << "http" << "[::1]:9000" << "http://[::1]:9000";
        QTest::newRow("http off this machine") << "http" << "updates.olmiro.test" << "";
        QTest::newRow("another scheme") << "ftp" << "updates.olmiro.test" << "";
        // The field may hold a host and a port. Anything more makes the whole address empty; the
        // extra part is not cut off.
        QTest::newRow("a path") << "https" << "updates.olmiro.test/x" << "";
        QTest::newRow("a user") << "https" << "me@updates.olmiro.test" << "";
        QTest::newRow("a query") << "https" << "updates.olmiro.test?x=1" << "";
        QTest::newRow("empty") << "https" << "" << "";
    }

    void updateHosts()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, host);
        QFETCH(QString, base);
        CServiceSettings settings;
        settings.updateScheme = scheme;
        settings.updateHost = host;
        QCOMPARE(settings.updateBase().toString(), base);
    }

    void sites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("page");
        QTest::newRow("https") << "https://www.olmiro.test" << "https://www.olmiro.test/pages/help";
        // Only scheme and host of the site survive: "/shop/" is dropped and the page starts at the
        // root.
        QTest::newRow("trailing slash and path") << "https://www.olmiro.test/shop/" << "https://www.olmiro.test/pages/help";
        QTest::newRow("http off this machine") << "http://www.olmiro.test" << "";
        // Unlike in the update host, a user name here is dropped and the rest is kept.
        QTest::newRow("a user") << "https://me@www.olmiro.test" << "https://www.olmiro.test/pages/help";
        QTest::newRow("a script") << "javascript:alert(1)" << "";
        QTest::newRow("a file") << "file:///etc/passwd" << "";
        QTest::newRow("no scheme") << "www.olmiro.test" << "";
    }

    void sites()
    {
        QFETCH(QString, site);
        QFETCH(QString, page);
        CServiceSettings settings;
        settings.site = site;
        QCOMPARE(settings.sitePage(QStringLiteral("/pages/help")).toString(), page);
    }

    // The host alone gives no address. Setting the id on the same object then does, with the
    // scheme and "/collect" added to the bare host.
    void analyticsNeedsATrackingId()
    {
        CServiceSettings settings;
        settings.analyticsHost = QStringLiteral("collect.olmiro.test");
        QVERIFY(settings.analyticsEndpoint().isEmpty());
        settings.trackingId = QStringLiteral("UA-123456789-1");
        QCOMPARE(settings.analyticsEndpoint().toString(), QStringLiteral("https://collect.olmiro.test/collect"));
    }

    void environmentOverridesTheFile()
    {
        QFile file(CAppSettings::configPath() + "/services.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("site=https://file.olmiro.test\nupdate_host=file.olmiro.test\ntimeout_ms=5\n"
                   "analytics_timeout_ms=abc\n");
        // Closed before load(), so the buffered text is on disk when it is read.
        file.close();
        qputenv("BREVANTA_UPDATE_HOST", "env.olmiro.test");
        const CServiceSettings settings = CServiceSettings::load();
        // Unset before the checks: a failing QCOMPARE leaves the function at once and would
        // otherwise leave the variable to later cases.
        qunsetenv("BREVANTA_UPDATE_HOST");
        QCOMPARE(settings.siteUrl().toString(), QStringLiteral("https://file.olmiro.test"));
        QCOMPARE(settings.updateBase().host(), QStringLiteral("env.olmiro.test"));
        // The file's 5 is below the lower bound and becomes 100.
        QCOMPARE(settings.timeoutMs, 100);           // clamped
        QCOMPARE(settings.analyticsTimeoutMs, 3000); // not a number: the default
        QVERIFY(file.remove());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestServiceSettings)
#include "tst_servicesettings.moc"
