/*
 * Holds GeoGrid::groupNumbers to the cluster numbers of the plain quadratic reference, on
 * hand-made tables and on seeded random sets. The numbers themselves must agree, not just the
 * grouping: clusters count from 1 in the order of their first point, and 0 marks a point without a
 * cluster. Further tests probe the radius one float step at a time and check the distance function
 * itself.
 */
#include "GeoGrid.h"
#include "ReferenceDbscan.h"
#include "TestMain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using semprill::GeoGrid;

namespace {

using Points = std::vector<myPoint>;

myPoint at(float x, float y)
{
    return myPoint(x, y, 0);
}

// A partner point exactly at the float distance 0.45 along the longitude.
float partnerAtRadius(float x)
{
    // The sum is rounded to float, so the distance may miss the radius slightly; the loop then
    // moves the candidate one representable value at a time. NaN after 64 steps means that no
    // partner was found.
    float candidate = x + GeoGrid::radius;
    for (int step = 0; step < 64; ++step) {
        const float d = GeoGrid::distance(at(x, 10), at(candidate, 10));
        if (d == GeoGrid::radius)
            return candidate;
        candidate = std::nextafter(candidate, d < GeoGrid::radius ? 1e9f : -1e9f);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

// Point i goes to centre i % centres, so centres must be at least 1. The same seed may give other
// points with another standard library, whose distributions can differ, so the tests compare with
// the reference and not with stored results.
Points randomPoints(unsigned seed, int count, float spread, int centres, bool gridAligned)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> lon(-180, 180), lat(-90, 90);
    std::normal_distribution<float> jitter(0, spread);
    Points centre;
    for (int c = 0; c < centres; ++c)
        centre.push_back(at(lon(rng), lat(rng)));
    Points out;
    for (int i = 0; i < count; ++i) {
        const myPoint& c = centre[static_cast<std::size_t>(i) % centre.size()];
        float x = c.x + jitter(rng), y = c.y + jitter(rng);
        if (gridAligned) {
            // Snap onto multiples of 0.15 and 0.45: cell borders and radius steps.
            x = std::round(x / 0.15f) * 0.15f;
            y = std::round(y / 0.45f) * 0.45f;
        }
        out.push_back(at(x, y));
    }
    return out;
}

} // namespace

class TestGeoGrid : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void randomSetsMatchReference_data();
    void randomSetsMatchReference();
    void exactRadiusJoinsHairAboveSplits();
    void parallelRoadsNearTheRadius_data();
    void parallelRoadsNearTheRadius();
    void distanceIsTheFloatPlaneDistance();
    void emptyInput();
};

void TestGeoGrid::matchesReference_data()
{
    QTest::addColumn<QVector<QPointF>>("positions");
    QTest::addColumn<QVector<int>>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The ends join only through the middle point, 0.4 from both.
    QTest::newRow("row 0.4 apart, ends 0.8") << QVector<QPointF>{{10, 50}, {10.4, 50}, {10.8, 50}} << QVector<int>{1, 1, 1};
    QTest::newRow("antimeridian is no neighbour") << QVector<QPointF>{{179.9, 10}, {-179.9, 10}} << QVector<int>{1, 2};
    QTest::newRow("near the north pole, plain plane") << QVector<QPointF>{{0.2, 89.9}, {179.0, 89.9}, {0.5, 89.95}}
                                                      << QVector<int>{1, 2, 1};
    // The first two are about 0.424 apart. The third is the same spot on the globe as the first,
    // yet 90 away in the plane.
    QTest::newRow("south pole and its neighbour") << QVector<QPointF>{{-45, -90}, {-45.3, -89.7}, {45, -90}}
                                                  << QVector<int>{1, 1, 2};
    QTest::newRow("numbered by first point") << QVector<QPointF>{{100, 0}, {20, 0}, {100.1, 0}, {20.2, 0}, {-60, 5}}
                                             << QVector<int>{1, 2, 1, 2, 3};
    QTest::newRow("chain across cell borders") << QVector<QPointF>{{0.29, 0.01}, {0.31, 0.01}, {0.74, 0.01}, {1.15, 0.01}}
                                               << QVector<int>{1, 1, 1, 1};
    // Steps of about 0.424 and 0.438, both just within 0.45; the ends are about 0.863 apart and
    // join only through the middle.
    QTest::newRow("diagonal neighbours two cells away") << QVector<QPointF>{{0.01, 0.01}, {0.31, 0.31}, {0.62, 0.62}}
                                                        << QVector<int>{1, 1, 1};
    // NaN fails the radius comparison, and infinity minus infinity is NaN, so these points are not
    // even their own neighbours and stay at 0.
    QTest::newRow("not finite: no group") << QVector<QPointF>{{nan, 10}, {10, 10}, {inf, 10}, {10, nan}, {10.1, 10}}
                                          << QVector<int>{0, 1, 0, 0, 1};
    QTest::newRow("duplicates") << QVector<QPointF>{{5, 5}, {5, 5}, {5, 5}} << QVector<int>{1, 1, 1};
    // Large differences overflow to infinity when squared and count as apart; equal points still
    // have distance 0 and join.
    QTest::newRow("far beyond the globe") << QVector<QPointF>{{1e30, 1e30}, {1e30, 1e30}, {-1e30, 5}, {3e38, 3e38}, {1e7, 0}}
                                          << QVector<int>{1, 1, 2, 3, 4};
}

void TestGeoGrid::matchesReference()
{
    QFETCH(QVector<QPointF>, positions);
    QFETCH(QVector<int>, expected);
    Points points;
    for (const QPointF& p : positions)
        points.push_back(at(static_cast<float>(p.x()), static_cast<float>(p.y())));

    // The reference is checked against the table first, so a mistaken expectation is not blamed on
    // the grid.
    const std::vector<int> reference = semprill::reference::clusterIds(points);
    QCOMPARE(QVector<int>(reference.begin(), reference.end()), expected);
    const std::vector<int> grid = GeoGrid::groupNumbers(points);
    QCOMPARE(QVector<int>(grid.begin(), grid.end()), expected);
}

void TestGeoGrid::randomSetsMatchReference_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("spread");
    QTest::addColumn<int>("centres");
    QTest::addColumn<bool>("aligned");
    QTest::newRow("dense cities") << 1u << 900 << 0.2f << 4 << false;
    QTest::newRow("loose chains") << 2u << 900 << 1.5f << 6 << false;
    QTest::newRow("sparse world") << 3u << 700 << 40.0f << 3 << false;
    QTest::newRow("on cell borders and radius steps") << 4u << 900 << 1.0f << 3 << true;
    QTest::newRow("tight duplicates") << 5u << 600 << 0.001f << 5 << false;
}

void TestGeoGrid::randomSetsMatchReference()
{
    QFETCH(unsigned, seed);
    QFETCH(int, count);
    QFETCH(float, spread);
    QFETCH(int, centres);
    QFETCH(bool, aligned);
    // Counts stay at 900 or below because the reference keeps a table of count squared distances:
    // 810,000 floats for 900.
    const Points points = randomPoints(seed, count, spread, centres, aligned);
    const std::vector<int> reference = semprill::reference::clusterIds(points);
    const std::vector<int> grid = GeoGrid::groupNumbers(points);
    QCOMPARE(grid, reference);
    // The reference numbers its clusters in order of their first point.
    QCOMPARE(semprill::reference::firstSeenNumbers(reference), reference);
}

void TestGeoGrid::exactRadiusJoinsHairAboveSplits()
{
    // Starting points on a coarse binary grid, so that a float partner at
    // exactly 0.45f exists; one of them straddles a cell border.
    for (float x : {0.0f, 0.25f, 0.125f, -0.25f, -0.4375f, 0.5f}) {
        const float partner = partnerAtRadius(x);
        QVERIFY2(std::isfinite(partner), qPrintable(QString::number(x)));
        const Points together{at(x, 10), at(partner, 10)};
        QCOMPARE(GeoGrid::groupNumbers(together), (std::vector<int>{1, 1}));
        QCOMPARE(semprill::reference::clusterIds(together), (std::vector<int>{1, 1}));

        // The partner lies above x, so this steps away from it. One step may be too small to
        // change the rounded distance, so the loop goes on until it really exceeds the radius.
        float apart = std::nextafter(partner, x < partner ? 1e9f : -1e9f);
        while (GeoGrid::distance(at(x, 10), at(apart, 10)) <= GeoGrid::radius)
            apart = std::nextafter(apart, 1e9f);
        const Points split{at(x, 10), at(apart, 10)};
        QCOMPARE(GeoGrid::groupNumbers(split), (std::vector<int>{1, 2}));
        QCOMPARE(semprill::reference::clusterIds(split), (std::vector<int>{1, 2}));
    }
}

void TestGeoGrid::parallelRoadsNearTheRadius_data()
{
    QTest::addColumn<float>("gap");
    QTest::addColumn<int>("groups");
    QTest::newRow("just apart") << 0.4501f << 2;
    QTest::newRow("just within") << 0.4499f << 1;
}

// Two diagonal rows of photos in neighbouring cells whose boxes touch: the
// rows are joined only through pairs that are really within the radius.
void TestGeoGrid::parallelRoadsNearTheRadius()
{
    QFETCH(float, gap);
    QFETCH(int, groups);
    Points points;
    // Moving by gap / sqrt(2) along both axes puts the second row at distance gap, measured across
    // the rows: 0.4501 gives a shift of about 0.3183.
    const float shift = gap / std::sqrt(2.0f);
    for (int i = 0; i < 300; ++i) {
        // t runs from 0.01 to just under 0.29, so a row is about 0.39 long and forms one cluster
        // by itself; only the gap decides between 1 and 2.
        const float t = 0.01f + 0.28f * static_cast<float>(i) / 300.0f;
        points.push_back(at(t, 0.3f - t));                 // x + y = 0.3
        points.push_back(at(t + shift, 0.3f - t + shift)); // the parallel row
    }
    const std::vector<int> reference = semprill::reference::clusterIds(points);
    QCOMPARE(GeoGrid::groupNumbers(points), reference);
    // Numbers start at 1 without holes, so the largest is the number of clusters.
    QCOMPARE(*std::max_element(reference.begin(), reference.end()), groups);
}

void TestGeoGrid::distanceIsTheFloatPlaneDistance()
{
    QCOMPARE(GeoGrid::distance(at(0, 0), at(3, 4)), 5.0f);
    QCOMPARE(GeoGrid::distance(at(179.9f, 0), at(-179.9f, 0)), 359.8f);
    QVERIFY(!GeoGrid::withinRadius(at(std::nanf(""), 0), at(std::nanf(""), 0)));
    QVERIFY(GeoGrid::withinRadius(at(1, 1), at(1, 1)));
    // Compared bit by bit, since QCOMPARE on floats is approximate and would accept a neighbouring
    // value.
    quint32 bits = 0;
    const float r = GeoGrid::radius;
    std::memcpy(&bits, &r, sizeof bits);
    QCOMPARE(bits, 0x3EE66666u);
}

void TestGeoGrid::emptyInput()
{
    QVERIFY(GeoGrid::groupNumbers({}).empty());
}

BREVANTA_TEST_GUILESS_MAIN(TestGeoGrid)
#include "tst_geogrid.moc"
