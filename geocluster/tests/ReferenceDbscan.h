#pragma once

// The plain clustering that the grid must match exactly: a full table of
// float distances, core points, depth-first growth and a final pass, with a
// minimum neighbour count of 1. Quadratic in time and memory: small inputs
// only. Shared by the tests and the benchmark.

#include "myPoint.h"

#include <cmath>
#include <map>
#include <vector>

namespace semprill::reference {

inline float planeDistance(const myPoint& a, const myPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Cluster number per point (0 = none), numbered from 1 in growth order.
inline std::vector<int> clusterIds(std::vector<myPoint> points)
{
    const float radius = 0.45f;
    const std::size_t n = points.size();
    for (myPoint& p : points)
        p.init();
    std::vector<float> d(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            d[i * n + j] = planeDistance(points[i], points[j]);
            if (d[i * n + j] <= radius)
                ++points[i].neighbourCount;
        }

    std::vector<myPoint> cores;
    for (std::size_t i = 0; i < n; ++i) {
        if (points[i].neighbourCount < 1)
            continue;
        points[i].pointType = 3;
        points[i].pointId = static_cast<int>(i);
        cores.push_back(points[i]);
    }
    for (myPoint& j : cores)
        for (std::size_t k = 0; k < cores.size(); ++k)
            if (d[j.pointId * n + cores[k].pointId] <= radius)
                j.coreNeighbours.push_back(static_cast<int>(k));

    int counter = 0;
    for (myPoint& j : cores) {
        if (j.visited)
            continue;
        j.clusterId = ++counter;
        std::vector<myPoint*> stack{&j};
        while (!stack.empty()) {
            myPoint* t = stack.back();
            stack.pop_back();
            t->visited = 1;
            for (int k : t->coreNeighbours) {
                if (cores[k].visited == 1)
                    continue;
                cores[k].clusterId = j.clusterId;
                cores[k].visited = 1;
                stack.push_back(&cores[k]);
            }
        }
    }

    std::vector<int> ids(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (const myPoint& k : cores)
            if (d[i * n + k.pointId] <= radius) {
                ids[i] = k.clusterId;
                break;
            }
    return ids;
}

// Renumbers clusters 1, 2, ... in the order of their first point; 0 stays 0.
inline std::vector<int> firstSeenNumbers(const std::vector<int>& ids)
{
    std::map<int, int> renumber;
    std::vector<int> out;
    out.reserve(ids.size());
    for (int id : ids) {
        if (id == 0) {
            out.push_back(0);
            continue;
        }
        auto it = renumber.emplace(id, static_cast<int>(renumber.size()) + 1).first;
        out.push_back(it->second);
    }
    return out;
}

} // namespace semprill::reference
