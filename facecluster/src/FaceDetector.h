#pragma once

#include "FaceTypes.h"

#include <memory>

namespace cv { class Mat; }

namespace facecluster {

// Finds faces in a BGR picture. One object serves one thread at a time; each
// worker thread takes its own clone.
class FaceDetector
{
public:
    virtual ~FaceDetector() = default;
    virtual std::vector<RawFace> detect(const cv::Mat &bgr) = 0;
    virtual std::unique_ptr<FaceDetector> clone() const = 0;
};

} // namespace facecluster
