#include "alDBSCAN.h"

#include "GeoGrid.h"
#include "GeoLog.h"
#include "GeocodeSettings.h"
#include "getReq.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Cluster numbers keep ascending for as long as the library is loaded.
int clusterCounter = 0;

constexpr double kPi = 3.1415926;

// A double outside the float range becomes an infinity (and so lands in
// "other") instead of an undefined conversion.
float narrowed(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

double longitudeOf(const picsInfo* photo)
{
    return photo && photo->coordinate ? photo->coordinate[0] : 0.0;
}

double latitudeOf(const picsInfo* photo)
{
    return photo && photo->coordinate ? photo->coordinate[1] : 0.0;
}

std::string fixed(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

struct Cluster
{
    std::vector<picsInfo*> photos;
    std::vector<std::unique_ptr<double[]>> positions; // (longitude, latitude) from the float point
};

// Same-named groups become one, at the place of the first, with the photos of
// the later ones appended in their order.
std::vector<std::unique_ptr<recInfo>> mergedByName(std::vector<std::unique_ptr<recInfo>> groups)
{
    std::vector<std::unique_ptr<recInfo>> kept;
    std::unordered_map<std::string, recInfo*> byName;
    for (auto& group : groups) {
        auto found = byName.find(group->name);
        if (found != byName.end()) {
            found->second->pics.insert(found->second->pics.end(), group->pics.begin(), group->pics.end());
            continue; // the set-aside record goes with `groups`
        }
        byName.emplace(group->name, group.get());
        kept.push_back(std::move(group));
    }
    return kept;
}

} // namespace

std::vector<recInfo*> alDBSCAN::getAddClassifyResult(std::vector<picsInfo*> photos)
{
    sortOutResult(photos);
    return results;
}

std::vector<recInfo*> alDBSCAN::getAddClassifyResult(std::vector<picsInfo*> photos, const std::atomic<bool>* stop)
{
    sortOutResult(photos, stop);
    return results;
}

void alDBSCAN::sortOutResult(std::vector<picsInfo*> photos, const std::atomic<bool>* stop)
{
    writeLocationLog("[INFO]--execute:sortOutResult");
    writeLocationLog("[INFO]--照片经纬度总数：" + std::to_string(photos.size()));
    writeLocationLog("INFO--所有照片的经纬度信息：");
    for (const picsInfo* photo : photos)
        writeLocationLog("[INFO]--经纬度：" + fixed(longitudeOf(photo)) + "," + fixed(latitudeOf(photo)));

    // The records of an earlier call belong to that call's caller.
    results.clear();

    std::vector<picsInfo*> other;
    std::vector<picsInfo*> positioned;
    for (picsInfo* photo : photos) {
        if (longitudeOf(photo) == 0.0 && latitudeOf(photo) == 0.0)
            other.push_back(photo);
        else
            positioned.push_back(photo);
    }
    writeLocationLog("有经纬度的照片数量：" + std::to_string(positioned.size()));

    const std::vector<myPoint> points = DBSCAN(positioned);
    std::map<int, Cluster> clusters;
    for (std::size_t i = 0; i < positioned.size(); ++i) {
        Cluster& cluster = clusters[points[i].clusterId];
        cluster.photos.push_back(positioned[i]);
        cluster.positions.push_back(std::unique_ptr<double[]>(new double[2]{points[i].x, points[i].y}));
    }

    const std::string problem = GeocodeSettings::load().problem();
    const bool canAsk = problem.empty();
    const bool anyPlace = !clusters.empty() && clusters.rbegin()->first != 0;
    if (anyPlace && !canAsk)
        writeLocationLog("[WARN]--" + problem + "; no request made, every place goes to \"other\"");

    std::vector<std::unique_ptr<recInfo>> groups;
    for (auto& [number, cluster] : clusters) {
        // Asked to stop: no further request; a partial answer would misplace photos.
        if (stop && stop->load()) {
            writeLocationLog("[INFO]--stopped before the next request");
            return;
        }
        try {
            std::string city;
            // Number 0 holds the positions that are not finite: nothing to ask about.
            if (number != 0 && canAsk) {
                std::vector<double*> positions;
                for (const auto& p : cluster.positions)
                    positions.push_back(p.get());
                const std::vector<double> centre = centerGeolocation(positions);
                city = getReq::getAddress(getReq::getRequest(centre));
            }
            if (city.empty()) {
                other.insert(other.end(), cluster.photos.begin(), cluster.photos.end());
                continue;
            }
            auto group = std::make_unique<recInfo>();
            group->pics = cluster.photos;
            group->name = city;
            groups.push_back(std::move(group));
        } catch (const std::exception&) {
            // Memory ran out for this cluster: it yields no group, the others go on.
        }
    }

    const std::size_t otherCount = other.size();
    if (!other.empty()) {
        auto group = std::make_unique<recInfo>();
        group->pics = std::move(other);
        group->name = "other";
        groups.push_back(std::move(group));
    }
    writeLocationLog("无经纬度的的照片数量：" + std::to_string(otherCount));

    for (auto& group : mergedByName(std::move(groups)))
        results.push_back(group.release());
}

std::vector<myPoint> alDBSCAN::DBSCAN(std::vector<picsInfo*> photos)
{
    std::vector<myPoint> points = loadData(photos);
    for (myPoint& p : points)
        p.init();

    // Every finite point counts itself, so each is a core point and the
    // clusters are the connected groups of the radius graph; the grid finds
    // them without an n x n table.
    const std::vector<int> groups = semprill::GeoGrid::groupNumbers(points);
    int count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (groups[i] == 0)
            continue; // not finite: within the radius of nothing, no cluster
        myPoint& p = points[i];
        p.clusterId = clusterCounter + groups[i];
        p.pointId = static_cast<int>(i);
        p.pointType = 2;
        p.neighbourCount = 1; // itself; the grid does not count the others
        count = std::max(count, groups[i]);
    }
    clusterCounter += count;
    return points;
}

std::vector<myPoint> alDBSCAN::loadData(std::vector<picsInfo*> photos)
{
    std::vector<myPoint> points;
    points.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i)
        points.emplace_back(narrowed(longitudeOf(photos[i])), narrowed(latitudeOf(photos[i])), static_cast<int>(i + 1));
    return points;
}

float alDBSCAN::squareDistance(myPoint a, myPoint b)
{
    return semprill::GeoGrid::distance(a, b);
}

std::vector<double> alDBSCAN::centerGeolocation(std::vector<double*> positions)
{
    double x = 0.0, y = 0.0, z = 0.0;
    for (const double* p : positions) {
        const double lon = p[0] * kPi / 180;
        const double lat = p[1] * kPi / 180;
        x += std::cos(lat) * std::cos(lon);
        y += std::cos(lat) * std::sin(lon);
        z += std::sin(lat);
    }
    const double n = static_cast<double>(positions.size());
    x /= n;
    y /= n;
    z /= n;
    const double lon = std::atan2(y, x);
    const double lat = std::atan2(z, std::sqrt(x * x + y * y));
    return {lon * 180 / kPi, lat * 180 / kPi};
}
