/*
 * Runs alDBSCAN on sets of photo records against a loopback HTTP service and compares the groups,
 * the number of requests and the log. Photos owns the records it lends to the clustering, and
 * Groups takes over the records that come back. PlaceNamer answers on the server's thread, picking
 * a city by the longitude in the request. init() runs before each test function and data row, so a
 * test may change the names or the settings without affecting the next one.
 */
#include "GeoTestSupport.h"
#include "TestMain.h"
#include "alDBSCAN.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

using namespace geotest;
using Reply = LoopbackHttpServer::Reply;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The caller's photo records: named by path, positions owned here.
class Photos
{
public:
    picsInfo* add(const char* name, double longitude, double latitude)
    {
        m_positions.push_back({longitude, latitude});
        return addRecord(name, m_positions.back().data());
    }
    picsInfo* addWithoutPosition(const char* name) { return addRecord(name, nullptr); }
    // In the order added, which decides the cluster order. The pointers are borrowed and end with
    // this object.
    std::vector<picsInfo*> all() const
    {
        std::vector<picsInfo*> out;
        for (const auto& r : m_records)
            out.push_back(r.get());
        return out;
    }

private:
    picsInfo* addRecord(const char* name, double* position)
    {
        auto record = std::make_unique<picsInfo>();
        record->path = name;
        record->coordinate = position;
        record->item = record.get();
        m_records.push_back(std::move(record));
        return m_records.back().get();
    }

    std::deque<std::array<double, 2>> m_positions; // stable addresses
    // Held by pointer so that the addresses given out by add() and all() survive the vector's
    // growth.
    std::vector<std::unique_ptr<picsInfo>> m_records;
};

// Groups as "name: a b c", owning the returned records.
class Groups
{
public:
    explicit Groups(std::vector<recInfo*> groups)
    {
        for (recInfo* g : groups)
            m_owned.emplace_back(g);
    }
    QStringList text() const
    {
        QStringList out;
        for (const auto& g : m_owned) {
            QStringList names;
            for (const picsInfo* p : g->pics)
                names << QString::fromStdString(p->path);
            out << QString::fromStdString(g->name) + ": " + names.join(' ');
        }
        return out;
    }
    std::size_t size() const { return m_owned.size(); }
    const recInfo* at(std::size_t i) const { return m_owned[i].get(); }

private:
    std::vector<std::unique_ptr<recInfo>> m_owned;
};

// The service: names the place by longitude; a name of "-" means no city.
class PlaceNamer
{
public:
    void set(std::vector<std::pair<double, QByteArray>> byLongitude)
    {
        // The test thread writes the list while the server's thread may be reading it in reply().
        QMutexLocker lock(&m_mutex);
        m_byLongitude = std::move(byLongitude);
    }
    Reply reply(const LoopbackHttpServer::Request& request)
    {
        // The text is "latitude,longitude", so index 1 is the longitude; a missing part would read
        // as 0.
        const QList<QByteArray> parts = locationOf(request).split(',');
        const double longitude = parts.value(1).toDouble();
        QMutexLocker lock(&m_mutex);
        // The first entry less than 1 degree away wins: 2.35 finds 2.3, and -0.12 finds -0.1.
        // Entries at least 2 degrees apart stay unambiguous.
        for (const auto& [lon, name] : m_byLongitude)
            if (std::abs(lon - longitude) < 1.0)
                return Reply::json(name == "-" ? noCityJson() : cityJson(name));
        return Reply::json(noCityJson());
    }

private:
    QMutex m_mutex;
    std::vector<std::pair<double, QByteArray>> m_byLongitude;
};

} // namespace

class TestDbscan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyListGivesNoGroups();
    void photosWithoutPositionGoToOther();
    void groupsInClusterOrder();
    void clustersFollowTheRadius_data();
    void clustersFollowTheRadius();
    void sameCityMergesAtFirstPlace();
    void cityNamedOtherMergesWithOther();
    void positionsNotFiniteAskNothing();
    void centreIsTheSphericalMean();
    void unansweredRequestEndsInOther();
    void missingSettingsAskNothing();
    void secondCallKeepsFirstRecords();
    void manyPhotosInLinearMemory();
    void stopEndsBeforeTheNextRequest();

private:
    QStringList run(const std::vector<picsInfo*>& photos);

    PlaceNamer m_namer; // outlives the server, whose thread calls it
    LoopbackHttpServer m_server;
};

void TestDbscan::initTestCase()
{
    // A test that replaces this handler has to put it back, because init() does not.
    m_server.setHandler([this](const LoopbackHttpServer::Request& r) { return m_namer.reply(r); });
    QVERIFY(m_server.start());
}

void TestDbscan::init()
{
    // Cleared first so that no setting from the real environment or an earlier test is left;
    // useServer() sets only four of the six variables.
    clearServiceSettings();
    useServer(m_server);
    m_server.clearRecords();
    m_namer.set({{116.4, "北京市"}, {2.3, "Paris"}, {-0.1, "-"}, {10, "Same"}, {30, "Mid"}, {20, "Same"}});
    removeLog();
}

QStringList TestDbscan::run(const std::vector<picsInfo*>& photos)
{
    alDBSCAN clustering;
    // The temporary Groups frees the returned records at the end of the statement; the strings
    // from text() are copies and outlive them.
    return Groups(clustering.getAddClassifyResult(photos)).text();
}

void TestDbscan::emptyListGivesNoGroups()
{
    QCOMPARE(run({}), QStringList());
    QCOMPARE(m_server.requestCount(), 0);
    QCOMPARE(logMessages(), (QList<QByteArray>{"[INFO]--execute:sortOutResult", "[INFO]--照片经纬度总数：0",
                                               "INFO--所有照片的经纬度信息：", "有经纬度的照片数量：0",
                                               "无经纬度的的照片数量：0"}));
}

void TestDbscan::photosWithoutPositionGoToOther()
{
    Photos photos;
    photos.add("a", 0.0, 0.0);
    photos.addWithoutPosition("b");
    // Negative zero compares equal to zero, so c and d count as having no position just like a.
    photos.add("c", -0.0, 0.0);
    photos.add("d", 0.0, -0.0);
    QCOMPARE(run(photos.all()), QStringList{"other: a b c d"});
    QCOMPARE(m_server.requestCount(), 0);
    const QList<QByteArray> messages = logMessages();
    QCOMPARE(messages.value(1), QByteArray("[INFO]--照片经纬度总数：4"));
    QCOMPARE(messages.value(3), QByteArray("[INFO]--经纬度：0.000000,0.000000"));
    QVERIFY(messages.contains("有经纬度的照片数量：0"));
    QCOMPARE(messages.last(), QByteArray("无经纬度的的照片数量：4"));
}

// The caller's stop flag is read before each request: set while the first
// one is answered, no second request is made and no group comes back.
void TestDbscan::stopEndsBeforeTheNextRequest()
{
    Photos photos;
    photos.add("beijing", 116.40, 39.90);
    photos.add("paris", 2.35, 48.85);
    photos.add("mid", 30, 10);
    std::atomic<bool> stop{false};
    m_server.setHandler([this, &stop](const LoopbackHttpServer::Request& r) {
        // Set on the server's thread while the clustering waits for this answer, hence the atomic;
        // the flag is already true when it is next read.
        stop = true;
        return m_namer.reply(r);
    });
    alDBSCAN clustering;
    const Groups groups(clustering.getAddClassifyResult(photos.all(), &stop));
    // Restored before the checks: a failing QCOMPARE returns at once, and the handler would keep a
    // reference to the local stop.
    m_server.setHandler([this](const LoopbackHttpServer::Request& r) { return m_namer.reply(r); });
    QCOMPARE(m_server.requestCount(), 1);
    QCOMPARE(groups.size(), std::size_t(0));
    QVERIFY(logMessages().contains("[INFO]--stopped before the next request"));

    // Without a stop the same photos are all named.
    stop = false;
    QCOMPARE(Groups(clustering.getAddClassifyResult(photos.all(), &stop)).size(), std::size_t(3));
}

void TestDbscan::groupsInClusterOrder()
{
    Photos photos;
    photos.add("beijing1", 116.40, 39.90);
    photos.add("nowhere", 0, 0);
    photos.add("paris", 2.35, 48.85);
    photos.add("beijing2", 116.45, 39.92);
    photos.add("london", -0.12, 51.5); // the service knows no city here
    photos.addWithoutPosition("none");
    // "other" collects photos without a position first, then those whose cluster got no city,
    // which is why none precedes london.
    QCOMPARE(run(photos.all()), (QStringList{"北京市: beijing1 beijing2", "Paris: paris", "other: nowhere none london"}));
    QCOMPARE(m_server.requestCount(), 3);
    const QList<QByteArray> messages = logMessages();
    QVERIFY(messages.contains("[INFO]--经纬度：116.400000,39.900000"));
    QVERIFY(messages.contains("有经纬度的照片数量：4"));
    // london is counted twice in the log: among the 4 with a position, and again here among the 3
    // that end in "other".
    QCOMPARE(messages.last(), QByteArray("无经纬度的的照片数量：3"));
}

void TestDbscan::clustersFollowTheRadius_data()
{
    QTest::addColumn<QVector<double>>("longitudes");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<int>("requests");
    QTest::newRow("row 0.4 apart is one cluster") << QVector<double>{10.0, 10.4, 10.8} << 45.0 << 1;
    // 0.45f widened to double keeps its exact value, so it narrows back to the very radius; the
    // limit is inclusive.
    QTest::newRow("exactly the radius") << QVector<double>{0.0, 0.45f} << 45.0 << 1;
    QTest::newRow("a hair above") << QVector<double>{0.0, std::nextafter(0.45f, 1.0f)} << 45.0 << 2;
    // 0.2 degrees apart on the globe but 359.8 in the plane, where longitude does not wrap.
    QTest::newRow("both sides of the antimeridian") << QVector<double>{179.9, -179.9} << 10.0 << 2;
    QTest::newRow("near the pole, plain plane") << QVector<double>{0.2, 0.5, 179.0} << 89.9 << 2;
}

void TestDbscan::clustersFollowTheRadius()
{
    QFETCH(QVector<double>, longitudes);
    QFETCH(double, latitude);
    QFETCH(int, requests);
    // With no names, every cluster ends in "other", so the request count alone tells how many
    // clusters there were.
    m_namer.set({});
    Photos photos;
    int i = 0;
    for (double lon : longitudes)
        photos.add(qPrintable(QString::number(i++)), lon, latitude);
    const QStringList groups = run(photos.all());
    QCOMPARE(m_server.requestCount(), requests);
    QCOMPARE(groups.size(), 1); // no city anywhere: all in "other", clusters in order
    QVERIFY(groups[0].startsWith("other: 0 1"));
}

void TestDbscan::sameCityMergesAtFirstPlace()
{
    Photos photos;
    photos.add("s1", 10.0, 0.5);
    photos.add("m1", 30.0, 0.5);
    photos.add("s2", 20.0, 0.5);
    photos.add("s1b", 10.2, 0.5);
    photos.add("m2", 30.1, 0.6);
    // Clusters at 10, 30 and 20 degrees are named Same, Mid and Same. The last joins the first
    // group by name alone, so s2 moves ahead of Mid although its cluster came later.
    QCOMPARE(run(photos.all()), (QStringList{"Same: s1 s1b s2", "Mid: m1 m2"}));
    QCOMPARE(m_server.requestCount(), 3);
}

void TestDbscan::cityNamedOtherMergesWithOther()
{
    m_namer.set({{5, "other"}, {50, "-"}, {60, "Town"}});
    Photos photos;
    photos.add("x", 5.0, 5.0);
    photos.add("z", 50.0, 5.0);
    photos.addWithoutPosition("y");
    photos.add("t", 60.0, 5.0);
    // A city literally called "other" shares the group of the unnamed photos, which then keeps the
    // place of x's cluster instead of going last. y has no position, so it comes before z.
    QCOMPARE(run(photos.all()), (QStringList{"other: x y z", "Town: t"}));
}

void TestDbscan::positionsNotFiniteAskNothing()
{
    Photos photos;
    photos.add("nan", kNaN, 30.0);
    photos.add("paris", 2.35, 48.85);
    photos.add("inf", 2.35, std::numeric_limits<double>::infinity());
    photos.add("zero", 0, 0);
    photos.add("huge", 2.35, 1e300); // beyond float: an infinity once narrowed
    QCOMPARE(run(photos.all()), (QStringList{"Paris: paris", "other: zero nan inf huge"}));
    QCOMPARE(m_server.requestCount(), 1);
    QVERIFY(!m_server.rawReceived().contains("nan"));
    QVERIFY(!m_server.rawReceived().contains("inf"));
}

void TestDbscan::centreIsTheSphericalMean()
{
    Photos photos;
    photos.add("a", 10.0, 0.0);
    photos.add("b", 10.4, 0.0);
    photos.add("c", 100.0, 60.0);
    // 0.3 off in both directions is about 0.424, so c and d form one cluster.
    photos.add("d", 100.3, 60.3);
    run(photos.all());
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(locationOf(requests[0]), QByteArray("0,10.2"));
    // The mean on the sphere, not in the plane (which would be 60.15,100.15).
    QCOMPARE(locationOf(requests[1]), QByteArray("60.1501,100.149"));
}

void TestDbscan::unansweredRequestEndsInOther()
{
    // Queued replies are used up before the handler is asked: the first request runs into the 800
    // ms timeout, the second gets an HTML body that does not parse as JSON, and the third is named
    // by m_namer.
    m_server.enqueue(Reply::never());
    m_server.enqueue(Reply::html("<h1>oops</h1>", 500));
    Photos photos;
    photos.add("silent", 116.4, 39.9);
    photos.add("broken", 2.35, 48.85);
    photos.add("fine", 20.0, 0.5);
    QCOMPARE(run(photos.all()), (QStringList{"Same: fine", "other: silent broken"}));
    QCOMPARE(m_server.requestCount(), 3);
}

void TestDbscan::missingSettingsAskNothing()
{
    clearServiceSettings();
    Photos photos;
    photos.add("p", 116.4, 39.9);
    photos.addWithoutPosition("q");
    photos.add("r", 2.35, 48.85);
    QCOMPARE(run(photos.all()), QStringList{"other: q p r"});
    QCOMPARE(m_server.requestCount(), 0);
    QVERIFY(m_server.rawReceived().isEmpty());
    // Two clusters but one warning: getRequest would log it on each call, so the clustering has to
    // report missing settings once, not per cluster.
    QCOMPARE(countMessages("[WARN]--geocoding service not configured (host and key missing)"), 1);
}

void TestDbscan::secondCallKeepsFirstRecords()
{
    Photos photos;
    photos.add("b1", 116.4, 39.9);
    photos.add("p1", 2.35, 48.85);
    alDBSCAN clustering;
    Groups first(clustering.getAddClassifyResult(photos.all()));
    const std::vector<picsInfo*> onlyParis{photos.all()[1]};
    Groups second(clustering.getAddClassifyResult(onlyParis));
    QCOMPARE(first.text(), (QStringList{"北京市: b1", "Paris: p1"}));
    QCOMPARE(second.text(), QStringList{"Paris: p1"});
    // results holds the latest call's records only, and they are the same pointers that were
    // returned, now owned by Groups.
    QCOMPARE(clustering.results.size(), std::size_t(1));
    QCOMPARE(clustering.results[0], second.at(0));
    QVERIFY(first.at(1) != second.at(0));
    // The photos in the groups are the caller's own records.
    QCOMPARE(second.at(0)->pics[0], photos.all()[1]);
    QCOMPARE(second.at(0)->pics[0]->item, static_cast<void*>(photos.all()[1]));
}

// 50,000 positioned photos once needed a 10 GB table of distances.
void TestDbscan::manyPhotosInLinearMemory()
{
    clearServiceSettings(); // clusters only, no requests
    Photos photos;
    const int count = 50000;
    for (int i = 0; i < count; ++i) {
        const double city = 20.0 * (i % 5);
        // The offsets stay below 0.1 degree, so each city is one cluster. Latitude starts at 10,
        // which keeps longitude 0 from being read as the missing position (0, 0).
        photos.add("p", city + 0.0001 * (i % 997), 10.0 + 0.0001 * (i % 991));
    }
    alDBSCAN clustering;
    Groups groups(clustering.getAddClassifyResult(photos.all()));
    QCOMPARE(groups.size(), std::size_t(1));
    QCOMPARE(groups.at(0)->name, std::string("other"));
    QCOMPARE(groups.at(0)->pics.size(), std::size_t(count));
    // Five clusters, in the order of their first photo: cities 0, 20, 40, 60, 80.
    int misplaced = 0;
    for (int i = 0; i < count; ++i) {
        const double longitude = groups.at(0)->pics[static_cast<std::size_t>(i)]->coordinate[0];
        // Each city has 10,000 photos in a row: index 12,345 belongs to block 1 and must lie near
        // longitude 20. Counting the misses leaves one check instead of 50,000.
        misplaced += qRound(longitude / 20.0) == i / (count / 5) ? 0 : 1;
    }
    QCOMPARE(misplaced, 0);
}

BREVANTA_TEST_GUILESS_MAIN(TestDbscan)
#include "tst_dbscan.moc"
