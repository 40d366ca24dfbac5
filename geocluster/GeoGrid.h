#pragma once

#include "SemprillExport.h"
#include "myPoint.h"

#include <vector>

namespace semprill {

// Finds the groups of photo positions that lie within the neighbourhood
// radius of each other, chained (single linkage in the plain
// longitude-latitude plane), without a table of all pairwise distances.
//
// Positions go into square cells; a cell's points are all within the radius
// of each other when its diagonal is shorter than the radius, so dense cities
// join without comparing every pair, and only cells up to two steps apart
// are compared at all. The float distance and the <= test are the same as a
// comparison of every pair would use, so the groups are exactly the same.
// Memory is linear in the number of points; exported for tests and the bench.
class SEMPRILL_EXPORT GeoGrid
{
public:
    // The neighbourhood radius in degrees, as a single-precision value.
    static constexpr float radius = 0.45f;

    // The plane distance in degrees, computed in single precision.
    static float distance(const myPoint& a, const myPoint& b);
    static bool withinRadius(const myPoint& a, const myPoint& b);

    // For every point, in point order, the number of its group: 1 for the
    // group of the first point, then ascending in the order of each group's
    // first point. A point with a coordinate that is infinite or not a
    // number is within the radius of nothing, itself included: it gets 0.
    static std::vector<int> groupNumbers(const std::vector<myPoint>& points);
};

} // namespace semprill
