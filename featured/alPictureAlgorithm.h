#pragma once

// Nestoval: decides which photos are worth featuring. A photo is featured
// when it is large enough, sharp and well exposed; every figure is measured
// on a grey copy scaled down to a fixed size, so the verdict does not depend
// on the camera's resolution beyond the minimum.

#include "NestovalExport.h"

#include <string>
#include <vector>

// The figures of one picture, as the test sees them.
struct PictureMeasure
{
    bool readable = false;
    int width = 0;            // pixels of the file, after EXIF orientation
    int height = 0;
    double sharpness = 0;     // variance of the Laplacian of the scaled grey copy
    double clippedShare = 0;  // share of scaled pixels at most 8 or at least 247
    double meanLevel = 0;     // mean grey level of the scaled copy, 0..255
};

class NESTOVAL_EXPORT alPictureAlgorithm
{
public:
    // The shorter side must reach this many pixels.
    static constexpr int kMinShortSide = 480;
    // The longer side of the grey copy the figures are measured on.
    static constexpr int kMeasureLongSide = 640;
    // Variance of the Laplacian below this is blurred (see alPictureAlgorithm.cpp).
    static constexpr double kMinSharpness = 60.0;
    // More clipped pixels than this share is badly exposed.
    static constexpr double kMaxClippedShare = 0.25;
    // A mean grey level outside this range is too dark or too bright.
    static constexpr double kMinMeanLevel = 40.0;
    static constexpr double kMaxMeanLevel = 215.0;

    // Tests every path and stores the featured ones, in the given order, in
    // this object (self is a copy the caller hands over and is not used).
    // Unreadable files are never featured; nothing is thrown.
    void getFeaturedPhotos(alPictureAlgorithm self, std::vector<std::string> paths);
    // The featured paths of the last getFeaturedPhotos on this object.
    std::vector<std::string> getFeaturedResults();

    static PictureMeasure measure(const std::string& path);
    static bool isFeatured(const PictureMeasure& m);

    std::vector<std::string> featuredResults;
};
