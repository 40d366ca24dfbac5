/*
 * Builds points and resets their clustering state; init() keeps position and coreNeighbours.
 */
#include "myPoint.h"

myPoint::myPoint(float x_, float y_, int clusterId_)
    : x(x_)
    , y(y_)
    , clusterId(clusterId_)
{
}

void myPoint::init()
{
    pointId = -1;
    clusterId = 0;
    pointType = 0;
    neighbourCount = 0;
    visited = 0;
}
