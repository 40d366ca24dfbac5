#pragma once

#include "SemprillExport.h"
#include "myPoint.h"
#include "picsInfo.h"
#include "recInfo.h"

#include <atomic>
#include <vector>

// Groups photos by where they were taken: positions within 0.45 degrees of
// each other (chained) form a cluster, each cluster is named after the city
// the reverse-geocoding service gives for its centre, and photos without a
// position or without a city go to one group "other". Runs entirely on the
// caller's thread, one blocking request per cluster; calls must not overlap.
class SEMPRILL_EXPORT alDBSCAN
{
public:
    alDBSCAN() = default;
    ~alDBSCAN() = default; // frees the list only, never the records
    alDBSCAN(const alDBSCAN&) = default;
    alDBSCAN(alDBSCAN&&) = default;
    alDBSCAN& operator=(const alDBSCAN&) = default;
    alDBSCAN& operator=(alDBSCAN&&) = default;

    // The place groups of these photos, in the library's order. Every
    // returned record is the caller's, to be freed with delete; the photos
    // in it are the caller's own records.
    std::vector<recInfo*> getAddClassifyResult(std::vector<picsInfo*> photos);
    // The same, stopping before the next request once *stop is true: a
    // stopped call makes no more requests and returns no groups.
    std::vector<recInfo*> getAddClassifyResult(std::vector<picsInfo*> photos, const std::atomic<bool>* stop);

    // The groups of the last call (not owned).
    std::vector<recInfo*> results;

private:
    void sortOutResult(std::vector<picsInfo*> photos, const std::atomic<bool>* stop = nullptr);
    std::vector<myPoint> DBSCAN(std::vector<picsInfo*> photos);
    std::vector<myPoint> loadData(std::vector<picsInfo*> photos);
    float squareDistance(myPoint a, myPoint b);
    std::vector<double> centerGeolocation(std::vector<double*> positions);
};
