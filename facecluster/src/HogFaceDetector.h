#pragma once

#include "FaceDetector.h"

namespace facecluster {

// dlib's HOG frontal face detector (built into dlib, no model file). Its score
// is mapped onto the 0..100 confidence scale so that the detections dlib keeps
// at its default threshold (score >= 0) come out at 95 or more.
class HogFaceDetector : public FaceDetector
{
public:
    HogFaceDetector();
    ~HogFaceDetector() override;
    HogFaceDetector(const HogFaceDetector &other);
    HogFaceDetector &operator=(const HogFaceDetector &) = delete;

    std::vector<RawFace> detect(const cv::Mat &bgr) override;
    std::unique_ptr<FaceDetector> clone() const override;

    // The confidence of a dlib detection score.
    static int confidenceOf(double score);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace facecluster
