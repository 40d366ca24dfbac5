#pragma once

// The photo record the program hands to both clustering libraries (faces and
// places). Plain data, no Qt: the libraries only read it and hand the same
// pointers back inside their results; the program owns every record.

#include <string>

struct picsInfo
{
    // The photo's path as 8-bit text (UTF-8 on Linux); read by face clustering.
    std::string path;
    // Two doubles owned by the program: [0] longitude, [1] latitude in decimal
    // degrees, or null when place grouping is off. A photo without a GPS
    // position carries (0, 0). Read by place clustering only.
    double *coordinate = nullptr;
    // The photo back in the program, opaque to the libraries.
    void *item = nullptr;
    // Unused; kept empty.
    std::string extra;
};
