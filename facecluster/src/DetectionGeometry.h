#pragma once

// The geometry around the detector: pictures are detected at a longer side of
// at most 500 pixels, boxes are scaled back to the original picture, weak
// detections are dropped, and the landmark search rectangle is derived.

#include "FaceTypes.h"

namespace cv { class Mat; }

namespace facecluster {

class FaceDetector;

class DetectionGeometry
{
public:
    static constexpr int maxSide = 500;
    static constexpr int minConfidence = 95; // "more than 94"

    // The picture to detect on, and the factor back to the original.
    static cv::Mat downscale(const cv::Mat &bgr, double &scale);

    // Boxes {left, top, right, bottom} of the detections above 94, scaled
    // back with truncation towards zero.
    static std::vector<FaceBox> keepAndScale(const std::vector<RawFace> &faces, double scale);

    // Downscale, detect, keep and scale.
    static std::vector<FaceBox> detect(FaceDetector &detector, const cv::Mat &bgr);

    // The square of side width + 10 standing on the box's bottom edge: the
    // detector's top edge is not used.
    static FaceBox landmarkRect(const FaceBox &box);
};

} // namespace facecluster
