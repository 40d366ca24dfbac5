/*
 * Shrinks large pictures before detection, maps the detections back to original pixels and derives
 * the rectangle used for the landmark search.
 */
#include "DetectionGeometry.h"

#include "FaceDetector.h"

#include <opencv2/imgproc.hpp>

namespace facecluster {

cv::Mat DetectionGeometry::downscale(const cv::Mat &bgr, double &scale)
{
    scale = 1.0;
    const int w = bgr.cols, h = bgr.rows;
    cv::Mat small;
    // A 4000x3000 picture gets scale 8 and becomes 500x375. Squares take this branch, and a side
    // of exactly 500 is left alone.
    if (w >= h && w > maxSide) {
        scale = w / double(maxSide);
        cv::resize(bgr, small, cv::Size(maxSide, int(h / scale)), 0, 0, cv::INTER_AREA);
        return small;
    }
    if (h > w && h > maxSide) {
        scale = h / double(maxSide);
        cv::resize(bgr, small, cv::Size(int(w / scale), maxSide), 0, 0, cv::INTER_AREA);
        return small;
    }
    // No pixels are copied here: the returned Mat shares its data with the argument.
    return bgr;
}

std::vector<FaceBox> DetectionGeometry::keepAndScale(const std::vector<RawFace> &faces, double scale)
{
    std::vector<FaceBox> boxes;
    for (const RawFace &f : faces) {
        if (f.confidence < minConfidence)
            continue;
        const int left = int(f.x * scale);
        const int top = int(f.y * scale);
        // The sum starts from the already truncated left edge: x 3, width 5 and scale 1.5 give
        // left 4 and right int(7.5 + 4) = 11.
        const int right = int(f.width * scale + left);
        const int bottom = int(f.height * scale + top);
        boxes.push_back({left, top, right, bottom});
    }
    return boxes;
}

std::vector<FaceBox> DetectionGeometry::detect(FaceDetector &detector, const cv::Mat &bgr)
{
    if (bgr.empty())
        return {};
    double scale = 1.0;
    const cv::Mat small = downscale(bgr, scale);
    return keepAndScale(detector.detect(small), scale);
}

FaceBox DetectionGeometry::landmarkRect(const FaceBox &box)
{
    const int left = box[0], right = box[2], bottom = box[3];
    // The box {100, 80, 200, 220} gives {95, 115, 205, 225}, a square of side 110.
    return {left - 5, bottom - (right - left) - 5, right + 5, bottom + 5};
}

} // namespace facecluster
