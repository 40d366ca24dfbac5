#pragma once

#include "FaceTypes.h"

#include <memory>

namespace cv { class Mat; }

namespace facecluster {

// Cuts the aligned 150x150 chip of the face inside a search rectangle
// {left, top, right, bottom}. Thread-safe: only reads its model.
class FaceAligner
{
public:
    virtual ~FaceAligner() = default;
    // False when no chip could be made.
    virtual bool chip(const cv::Mat &bgr, const FaceBox &searchRect, FaceChip &out) const = 0;
};

} // namespace facecluster
