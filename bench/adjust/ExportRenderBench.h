#pragma once

#include <QString>

// Prints "export render: T s": the full-resolution render of a 6000x4000
// photo with a crop, every colour value, a turn and a flip, on one core.
// cube is a 3D LUT file for the colour record.
void printExportRender(const QString& cube);
