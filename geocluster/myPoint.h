#pragma once

#include "SemprillExport.h"

#include <vector>

// One photo position while clustering, in single precision.
class SEMPRILL_EXPORT myPoint
{
public:
    myPoint() = default;
    // Sets the position and the cluster number only.
    myPoint(float x, float y, int clusterId);

    // Back to "not clustered": no cluster, no type, no neighbours, not visited.
    void init();

    float x = 0.0f;        // longitude in degrees
    float y = 0.0f;        // latitude in degrees
    int clusterId = 0;     // 0 = none
    int pointType = 0;     // 0 none, 3 core point, 2 assigned by the final pass
    int neighbourCount = 0;
    int pointId = -1;      // index in the full point list once it is a core point
    std::vector<int> coreNeighbours;
    int visited = 0;
};
