/*
 * Drives the geocoding client end to end: a pair of coordinates goes through getReq::getRequest to
 * a loopback HTTP or TLS server, and the JSON that comes back goes through getReq::getAddress to
 * give a city name. The checks read the returned text, the requests the server recorded and the
 * lines the client logged. Settings come from environment variables and an ini file and hold for
 * the whole process, so they are reset around every test. A test therefore changes settings or
 * queues replies first, then calls the client, then looks at server and log.
 */
#include "GeoTestSupport.h"
#include "LoopbackTlsIdentity.h"
#include "TestMain.h"
#include "GeocodeSettings.h"
#include "getReq.h"

#include <QDir>
#include <QRegularExpression>

#include <sstream>

using namespace geotest;
using Reply = LoopbackHttpServer::Reply;

// Lets a Reply travel through QVariant, which the addColumn and QFETCH calls for the reply column
// need. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)

namespace {

// Takes longitude first, while the request and the log carry latitude first: ask(116.4, 39.9) ends
// up as location=39.9,116.4.
std::string ask(double longitude, double latitude)
{
    return getReq::getRequest({longitude, latitude});
}

// The body stays empty because the content is in the chunks; status and content type are those of
// a JSON reply.
Reply chunked(const QList<QByteArray>& chunks)
{
    Reply reply = Reply::json(QByteArray());
    reply.chunks = chunks;
    return reply;
}

// Creates the parent folder first, since QFile::open does not. The file is flushed and closed when
// the function returns, so the client can read it right after the call.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Qt Test runs the private slots: initTestCase once, init and cleanup around each test and each of
// its data rows. A slot ending in _data fills the table for the slot of the same name.
class TestGeoRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void locationText_data();
    void locationText();
    void replies_data();
    void replies();
    void replyIsCapped_data();
    void replyIsCapped();
    void keyTravelsOnlyInTheRequest();
    void httpsByDefault();
    void httpsChecksTheCertificate();
    void httpsWithTrustedCertificate();
    void missingSettingsMakeNoRequest_data();
    void missingSettingsMakeNoRequest();
    void loopbackHosts_data();
    void loopbackHosts();
    void settingsFromFile();
    void environmentOverridesFile();
    void addressFromReply_data();
    void addressFromReply();
    void logIsOnlyAppended();
    void logLivesInTheStateFolder();
    void writeDataAppendsBytes();

private:
    // Shared by the whole run, so a test that counts requests depends on init() having cleared the
    // records.
    LoopbackHttpServer m_server;
};

void TestGeoRequest::initTestCase()
{
    QVERIFY(m_server.start());
}

// Clearing comes before useServer(), which would otherwise have its settings wiped again.
// Afterwards the client points at m_server over plain http, nothing is recorded, and the log is
// gone, so tests can compare exact counts.
void TestGeoRequest::init()
{
    clearServiceSettings();
    getReq::setConfigFile(std::string());
    useServer(m_server);
    m_server.clearRecords();
    m_server.setDefaultReply(Reply::json(cityJson("Default")));
    removeLog();
}

// The config file path is kept inside getReq and not in the environment, so it needs its own
// reset; a path left over would feed the next test.
void TestGeoRequest::cleanup()
{
    clearServiceSettings();
    getReq::setConfigFile(std::string());
}

void TestGeoRequest::locationText_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QByteArray>("expected");
    // Six significant digits, not six decimals: 39.904211 becomes 39.9042 and 116.407396 becomes
    // 116.407.
    QTest::newRow("latitude first, 6 digits") << 116.407396 << 39.904211 << QByteArray("39.9042,116.407");
    QTest::newRow("tiny latitude in exponent form") << 10.0 << 0.00001 << QByteArray("1e-05,10");
    QTest::newRow("negative values") << -73.985428 << -40.748817 << QByteArray("-40.7488,-73.9854");
    QTest::newRow("no trailing zeros") << 2.5 << 48.0 << QByteArray("48,2.5");
}

void TestGeoRequest::locationText()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(ask(longitude, latitude)), cityJson("Default"));
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].path(), QByteArray("/reverse_geocoding/v3/"));
    // The whole query is compared, so the order of the parameters counts as well as their values.
    QCOMPARE(requests[0].query(), "output=json&ak=" + kKey + "&location=" + expected);
    // The logged URL is the one sent, except that the value after ak= is left empty.
    QVERIFY(logMessages().contains("[INFO]--url:http://" + m_server.hostAndPort()
                                   + "/reverse_geocoding/v3/?output=json&ak=&location=" + expected));
}

void TestGeoRequest::replies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QByteArray>("city");
    QTest::addColumn<bool>("resultLogged");

    QTest::newRow("city") << Reply::json(cityJson("北京市")) << QByteArray("北京市") << true;
    QTest::newRow("no city") << Reply::json(noCityJson()) << QByteArray() << true;
    QTest::newRow("error reply") << Reply::json(R"({"status":240,"message":"APP unknown"})") << QByteArray() << true;
    // The HTTP status does not decide whether a body is parsed: this 500 carries valid JSON and
    // still gets a result line, while the 502 page below is no JSON and gets none.
    QTest::newRow("error status") << Reply::json(R"({"status":1,"message":"server error"})", 500) << QByteArray() << true;
    QTest::newRow("html page") << Reply::html("<html><body>Bad Gateway</body></html>", 502) << QByteArray() << false;
    QTest::newRow("empty body") << Reply::json(QByteArray()) << QByteArray() << false;
    // The split falls inside the three bytes of one character.
    const QByteArray whole = cityJson("上海市");
    // indexOf gives the first byte of the character and the 1 moves past it, so one byte of it
    // ends the second chunk and the other two begin the third. Text decoded chunk by chunk would
    // be damaged.
    const int cut = whole.indexOf("上") + 1;
    QTest::newRow("chunked") << chunked({whole.left(9), whole.mid(9, cut - 9), whole.mid(cut)}) << QByteArray("上海市") << true;
    Reply late = Reply::json(cityJson("Late"));
    // Has to stay below the client's timeout, or this row would end like the one that is never
    // answered.
    late.delayMs = 200;
    QTest::newRow("slow but in time") << late << QByteArray("Late") << true;
    QTest::newRow("never answered") << Reply::never() << QByteArray() << false;
    Reply closed;
    closed.action = LoopbackHttpServer::Action::Close;
    QTest::newRow("connection dropped") << closed << QByteArray() << false;
}

void TestGeoRequest::replies()
{
    QFETCH(Reply, reply);
    QFETCH(QByteArray, city);
    QFETCH(bool, resultLogged);
    m_server.enqueue(reply);

    const std::string body = ask(116.4, 39.9);
    QCOMPARE(QByteArray::fromStdString(getReq::getAddress(body)), city);
    // Also holds for the rows that fail: the client does not repeat a request after a timeout or a
    // dropped connection.
    QCOMPARE(m_server.requestCount(), 1);
    const QList<QByteArray> messages = logMessages();
    // With an empty city this looks for a line that ends right after the prefix. The count below
    // finds lines by prefix, so a second result line with other text would also fail.
    QCOMPARE(messages.contains("[INFO]--地点结果：" + city), resultLogged);
    QCOMPARE(countMessages("[INFO]--地点结果："), resultLogged ? 1 : 0);
}

void TestGeoRequest::replyIsCapped_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("kept");
    const QByteArray mib(1024 * 1024, ' ');
    // The document sits behind the padding, so a reply merely cut at the cap would hold nothing
    // but spaces. In the chunked row below no total length is given, and the client has to count
    // what arrives.
    QTest::newRow("20 MiB announced") << Reply::json(QByteArray(20 * 1024 * 1024, ' ') + cityJson("Big")) << false;
    QList<QByteArray> pieces;
    for (int i = 0; i < 20; ++i)
        pieces.append(mib);
    pieces.append(cityJson("Big"));
    Reply fast = chunked(pieces);
    // Without pauses the pieces come as fast as the connection takes them, so the cap has to end
    // the transfer and not the timeout.
    fast.chunkDelayMs = 0;
    QTest::newRow("20 MiB chunked without pauses") << fast << false;
    // Just within: spaces before the document are still JSON.
    const QByteArray city = cityJson("Within");
    // The padding is the cap minus the length of the document, so the body is exactly
    // kMaxReplyBytes long. The limit itself is still accepted.
    QTest::newRow("at the cap") << Reply::json(QByteArray(int(getReq::kMaxReplyBytes) - city.size(), ' ') + city) << true;
}

void TestGeoRequest::replyIsCapped()
{
    QFETCH(Reply, reply);
    QFETCH(bool, kept);
    m_server.enqueue(reply);
    const std::string body = ask(116.4, 39.9);
    QVERIFY(body.size() <= getReq::kMaxReplyBytes);
    QCOMPARE(QByteArray::fromStdString(getReq::getAddress(body)), kept ? QByteArray("Within") : QByteArray());
    // The figure in the message is the cap in bytes, 1024 * 1024; a changed kMaxReplyBytes needs
    // this text changed too.
    QCOMPARE(countMessages("[WARN]--reply larger than 1048576 bytes; dropped"), kept ? 0 : 1);
}

void TestGeoRequest::keyTravelsOnlyInTheRequest()
{
    // Three outcomes in a row, a timeout, an error status and a success, because each can write
    // different log lines in which the key might turn up.
    m_server.enqueue(Reply::never());
    m_server.enqueue(Reply::html("<p>no</p>", 404));
    m_server.enqueue(Reply::json(cityJson("Ok")));
    for (int i = 0; i < 3; ++i)
        getReq::getAddress(ask(1.5 + i, 2.5));
    QCOMPARE(m_server.requestCount(), 3);
    // Shows that the key was really sent; without this the checks on the log could pass with no
    // key in use at all.
    QVERIFY(m_server.rawReceived().contains("ak=" + kKey));
    const QByteArray log = readLog();
    QVERIFY(log.contains("request failed")); // the timeout is logged ...
    QVERIFY(log.contains("http status: 404"));
    QVERIFY(!log.contains(kKey));            // ... and the key never is
    // A shortened key counts as a leak too, so its first 12 bytes must be absent as well.
    QVERIFY(!log.contains(kKey.left(12)));
}

void TestGeoRequest::httpsByDefault()
{
    // The loopback server speaks plain HTTP: a TLS client gets nothing from it
    // and the key never crosses the wire in the clear.
    qunsetenv("BREVANTA_GEOCODE_SCHEME");
    QCOMPARE(ask(116.4, 39.9), std::string());
    QCOMPARE(m_server.requestCount(), 0);
    // Not compared with empty, since the opening bytes of a TLS handshake may well have reached
    // the plain server.
    QVERIFY(!m_server.rawReceived().contains(kKey));
    // The URL is logged although no request got through, and it shows https as the scheme in use.
    QVERIFY(logMessages().contains("[INFO]--url:https://" + m_server.hostAndPort()
                                   + "/reverse_geocoding/v3/?output=json&ak=&location=39.9,116.4"));
    QVERIFY(!readLog().contains(kKey));
}

void TestGeoRequest::httpsChecksTheCertificate()
{
    LoopbackHttpServer tls;
    QVERIFY(tls.startTls());
    tls.setDefaultReply(Reply::json(cityJson("Secret")));
    // Replaces the host that init() set, so the client talks to this TLS server and m_server stays
    // idle. cleanup() clears the setting again.
    qputenv("BREVANTA_GEOCODE_HOST", tls.hostAndPort());
    qunsetenv("BREVANTA_GEOCODE_SCHEME");
    // A certificate nobody vouches for: the handshake fails, nothing is sent.
    QCOMPARE(ask(116.4, 39.9), std::string());
    QCOMPARE(tls.requestCount(), 0);
    QVERIFY(tls.rawReceived().isEmpty());
    // Exactly one warning: the failed handshake is reported once and not followed by another try.
    QCOMPARE(countMessages("[WARN]--request failed: "), 1);
    QVERIFY(!readLog().contains(kKey));
}

void TestGeoRequest::httpsWithTrustedCertificate()
{
    LoopbackHttpServer tls;
    QVERIFY(tls.startTls());
    tls.setDefaultReply(Reply::json(cityJson("Secret")));
    const QString caFile = QDir::currentPath() + "/loopback-ca.pem";
    // The authority has to be on disk before the request, because the client is given only the
    // path of the file.
    writeFile(caFile, brevanta::test::LoopbackTlsIdentity::authorityPem());
    qputenv("BREVANTA_GEOCODE_HOST", tls.hostAndPort());
    qputenv("BREVANTA_GEOCODE_SCHEME", "https");
    qputenv("BREVANTA_GEOCODE_CA_FILE", QFile::encodeName(caFile));
    QCOMPARE(QByteArray::fromStdString(getReq::getAddress(ask(116.4, 39.9))), QByteArray("Secret"));
    QCOMPARE(tls.requestCount(), 1);
    // Inside TLS the query is the same as over plain http, key included.
    QCOMPARE(tls.requests()[0].query(), "output=json&ak=" + kKey + "&location=39.9,116.4");
    QVERIFY(!readLog().contains(kKey));
}

// Each row spoils one variable of a working setup, so the reason logged can come from that
// variable alone. An empty value stands for a variable that is not set.
void TestGeoRequest::missingSettingsMakeNoRequest_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("reason"); // the log line names the real one
    QTest::newRow("no host") << QByteArray("BREVANTA_GEOCODE_HOST") << QByteArray() << QByteArray("(host missing)");
    QTest::newRow("no key") << QByteArray("BREVANTA_GEOCODE_KEY") << QByteArray() << QByteArray("(key missing)");
    QTest::newRow("odd scheme") << QByteArray("BREVANTA_GEOCODE_SCHEME") << QByteArray("file")
                                << QByteArray("scheme \"file\" refused");
    QTest::newRow("host with a path") << QByteArray("BREVANTA_GEOCODE_HOST") << QByteArray("127.0.0.1/x?")
                                      << QByteArray("not a plain host name");
    QTest::newRow("host with a user") << QByteArray("BREVANTA_GEOCODE_HOST") << QByteArray("me@127.0.0.1")
                                      << QByteArray("not a plain host name");
    // Plain http only to this machine: elsewhere the key would travel in clear.
    QTest::newRow("http to a named host") << QByteArray("BREVANTA_GEOCODE_HOST") << QByteArray("geo.example.org")
                                          << QByteArray("plain http refused for host geo.example.org: the access key would travel in clear");
    QTest::newRow("http to an outside address") << QByteArray("BREVANTA_GEOCODE_HOST") << QByteArray("192.0.2.7:8080")
                                                << QByteArray("plain http refused for host 192.0.2.7:8080");
    // Begins with a loopback address but is a name that can resolve to any machine, so comparing
    // the start of the text is not enough.
    QTest::newRow("http to a loopback-like name") << QByteArray("BREVANTA_GEOCODE_HOST")
                                                  << QByteArray("127.0.0.1.example.org")
                                                  << QByteArray("plain http refused");
}

void TestGeoRequest::missingSettingsMakeNoRequest()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, reason);
    if (value.isEmpty())
        qunsetenv(variable.constData());
    else
        qputenv(variable.constData(), value);
    // isConfigured() and the refused request together may leave one log line, as the count further
    // down shows.
    QVERIFY(!getReq::isConfigured());
    QCOMPARE(ask(116.4, 39.9), std::string());
    QCOMPARE(m_server.requestCount(), 0);
    // Stricter than the request count: not a single byte may have arrived.
    QVERIFY(m_server.rawReceived().isEmpty());
    const QList<QByteArray> messages = logMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].startsWith("[WARN]--geocoding"));
    QVERIFY2(messages[0].contains(reason), messages[0].constData());
    QVERIFY(messages[0].endsWith("no request made"));
    QVERIFY(!readLog().contains(kKey));
}

void TestGeoRequest::loopbackHosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("localhost") << "localhost" << true;
    // Letter case does not matter and the port is left out of the comparison.
    QTest::newRow("localhost with port") << "LocalHost:8080" << true;
    QTest::newRow("127.0.0.1") << "127.0.0.1:1234" << true;
    QTest::newRow("127.8.9.10") << "127.8.9.10" << true;
    QTest::newRow("::1 bracketed") << "[::1]:8080" << true;
    // Without brackets the last colon belongs to the address; taking it for the start of a port
    // would leave a wrong host.
    QTest::newRow("::1 bare") << "::1" << true;
    QTest::newRow("outside v4") << "192.0.2.7" << false;
    QTest::newRow("outside v6") << "[2001:db8::1]:80" << false;
    QTest::newRow("name") << "geo.example.org" << false;
    QTest::newRow("name starting like loopback") << "127.0.0.1.example.org" << false;
    QTest::newRow("localhost as a subdomain") << "localhost.example.org" << false;
}

void TestGeoRequest::loopbackHosts()
{
    QFETCH(QString, host);
    QFETCH(bool, loopback);
    QCOMPARE(GeocodeSettings::isLoopbackHost(host.toStdString()), loopback);
}

void TestGeoRequest::settingsFromFile()
{
    // Drops what init() set. Variables win over the file, so the file would go unnoticed if they
    // stayed.
    clearServiceSettings();
    QVERIFY(!getReq::isConfigured());
    // The default place: the program's configuration folder, written like QSettings does.
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Olmiro/Olmiro Brevanta/geocode.ini";
    // Covers a section header, a quoted value and a comment line between settings; the quotes must
    // not become part of the key.
    writeFile(path, "[Geocode]\nhost=" + m_server.hostAndPort() + "\nkey=\"" + kKey + "\"\n; a comment\nscheme=http\n");
    QVERIFY(getReq::isConfigured());
    QCOMPARE(QByteArray::fromStdString(getReq::getAddress(ask(1, 2))), QByteArray("Default"));
    QCOMPARE(m_server.requestCount(), 1);
    QVERIFY(m_server.requests()[0].query().contains("ak=" + kKey));

    // A file the caller names instead.
    const QString other = QDir::currentPath() + "/elsewhere.ini";
    // No section header this time: the settings are found without one too.
    writeFile(other, "host=" + m_server.hostAndPort() + "\nkey=FromOtherFile\nscheme=http\ntimeout_ms=900\n");
    // From here the named file is used in place of the default one, which still exists and holds
    // the other key.
    getReq::setConfigFile(QFile::encodeName(other).toStdString());
    ask(1, 2);
    QCOMPARE(m_server.requestCount(), 2);
    QVERIFY(m_server.requests()[1].query().contains("ak=FromOtherFile&"));
    QVERIFY(!readLog().contains("FromOtherFile"));
}

void TestGeoRequest::environmentOverridesFile()
{
    clearServiceSettings();
    const QString path = QDir::currentPath() + "/geo.ini";
    // Nothing of this test listens on port 1, so if the host from the file won, m_server would see
    // no request. The key is set only here, which shows that file and environment are merged
    // setting by setting.
    writeFile(path, "host=127.0.0.1:1\nkey=FileKey\nscheme=http\n");
    qputenv("BREVANTA_GEOCODE_CONFIG", QFile::encodeName(path));
    qputenv("BREVANTA_GEOCODE_HOST", m_server.hostAndPort());
    ask(1, 2);
    QCOMPARE(m_server.requestCount(), 1);
    QVERIFY(m_server.requests()[0].query().contains("ak=FileKey&"));
}

void TestGeoRequest::addressFromReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("city");
    QTest::addColumn<bool>("logged");
    QTest::newRow("city") << cityJson("Zürich") << QByteArray("Zürich") << true;
    // A reply without a city is still a valid result: it is logged with nothing after the prefix.
    // Replies that cannot be read as expected leave no line.
    QTest::newRow("no city") << noCityJson() << QByteArray() << true;
    QTest::newRow("no result") << QByteArray(R"({"status":302})") << QByteArray() << true;
    // A plain number is turned into text, so 5 gives "5"; the object in the next row cannot be and
    // counts as unreadable.
    QTest::newRow("number as city") << QByteArray(R"({"result":{"addressComponent":{"city":5}}})") << QByteArray("5") << true;
    QTest::newRow("object as city") << QByteArray(R"({"result":{"addressComponent":{"city":{}}}})") << QByteArray() << false;
    QTest::newRow("result is a list") << QByteArray(R"({"result":[1,2]})") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("<html>502</html>") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("cut off") << cityJson("Rome").left(40) << QByteArray() << false;
}

void TestGeoRequest::addressFromReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, city);
    QFETCH(bool, logged);
    QCOMPARE(QByteArray::fromStdString(getReq::getAddress(reply.toStdString())), city);
    // Compares the complete list of messages, so an unexpected extra line fails as well.
    QCOMPARE(logMessages(), logged ? QList<QByteArray>{"[INFO]--地点结果：" + city} : QList<QByteArray>());
}

void TestGeoRequest::logIsOnlyAppended()
{
    {
        // The inner block closes the file, which puts the earlier line on disk before the client
        // appends to it.
        QVERIFY(QDir().mkpath(QFileInfo(logPath()).path()));
        QFile file(logPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier line\n");
    }
    getReq::getAddress(ask(116.4, 39.9));
    getReq::getAddress(ask(2.35, 48.85));
    const QByteArray log = readLog();
    QVERIFY(log.startsWith("earlier line\n"));
    QVERIFY(!log.contains('\r'));
    QVERIFY(log.endsWith('\n'));
    // 13 is the length of "earlier line" plus its line break, so the split starts at the first
    // line the client wrote.
    const QList<QByteArray> lines = log.mid(13).split('\n');
    QCOMPARE(lines.size(), 7); // three lines per request and the final empty piece
    // A line starts like "2024-01-31-08:05:09 - " and text must follow at once.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d - \\S"));
    for (int i = 0; i < 6; ++i)
        QVERIFY2(stamp.match(QString::fromUtf8(lines[i])).hasMatch(), lines[i].constData());
    QVERIFY(!log.contains(kKey));
}

// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state; never
// the folder the program was started from.
void TestGeoRequest::logLivesInTheStateFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    // An absolute path with a space and a non-ASCII letter, a relative path, and an empty string
    // that stands for an unset variable. The last two both lead to ~/.local/state.
    for (const QString& state : {home + "/state é", QStringLiteral("relative/state"), QString()}) {
        if (state.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        const QString expected = (state.startsWith('/') ? state : home + "/.local/state")
            + "/Olmiro/Olmiro Brevanta/SPL.log";
        QCOMPARE(logPath(), expected);
        // The second and third rounds share one file, so without this the third would find two
        // messages instead of one.
        QFile::remove(expected);
        // getAddress() alone writes a log line, so no server is needed here.
        getReq::getAddress(cityJson("Here").toStdString());
        QCOMPARE(logMessages(), QList<QByteArray>{"[INFO]--地点结果：Here"});
        QVERIFY(!QFile::exists(QStringLiteral("SPL.log")));
        QVERIFY(!QFile::exists(QStringLiteral("relative/state")));
    }
    // The client creates this folder when it is absent, and neither group nor others may read it.
    QCOMPARE(QFileInfo(home + "/.local/state").permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    // A null value means the variable was not set before, which differs from set but empty.
    if (before.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", before);
}

void TestGeoRequest::writeDataAppendsBytes()
{
    std::ostringstream stream;
    // The zero byte in the middle must be kept: the data is counted, not treated as a C string.
    char first[] = {'a', '\0', 'b'};
    QCOMPARE(getReq::write_data(first, 1, 3, &stream), std::size_t(3));
    char second[] = "cdef";
    // Size times count gives the bytes to append, here 2 * 2 = 4, so the terminating zero of the
    // array stays out.
    QCOMPARE(getReq::write_data(second, 2, 2, &stream), std::size_t(4));
    // The length 7 is spelled out because the literal would otherwise end at its zero byte, after
    // "a".
    QCOMPARE(stream.str(), std::string("a\0bcdef", 7));
}

// The class with Q_OBJECT lives in this .cpp, so the code moc generates for it is included after
// it.
BREVANTA_TEST_GUILESS_MAIN(TestGeoRequest)
#include "tst_georequest.moc"
