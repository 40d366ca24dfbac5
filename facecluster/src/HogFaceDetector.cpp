/*
 * Runs dlib's frontal face detector on a picture and turns each detection into a RawFace. The
 * filters are decoded once into a static prototype; the constructors copy a ready detector, so
 * each clone owns the one it runs.
 */
#include "HogFaceDetector.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace facecluster {

struct HogFaceDetector::Impl
{
    dlib::frontal_face_detector detector;
};

namespace {

// Building the detector decodes its filters; do it once and copy.
const dlib::frontal_face_detector &prototype()
{
    static const dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    return detector;
}

} // namespace

HogFaceDetector::HogFaceDetector() : d(new Impl{prototype()}) {}
HogFaceDetector::~HogFaceDetector() = default;
HogFaceDetector::HogFaceDetector(const HogFaceDetector &other) : FaceDetector(), d(new Impl{other.d->detector}) {}

int HogFaceDetector::confidenceOf(double score)
{
    // Score 0 (dlib's threshold) is 95; each 0.1 of score is one step.
    const double c = std::floor(95.0 + score * 10.0);
    // A score of 0.25 gives 97.5, floored to 97; scores from 0.5 upwards all end at 100.
    return int(std::clamp(c, 0.0, 100.0));
}

std::vector<RawFace> HogFaceDetector::detect(const cv::Mat &bgr)
{
    std::vector<RawFace> faces;
    // The bgr_pixel view below fits only 8-bit, three-channel data, so grey or four-channel
    // pictures give an empty list.
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return faces;
    const dlib::cv_image<dlib::bgr_pixel> image(bgr);
    std::vector<dlib::rect_detection> detections;
    d->detector(image, detections, 0.0);
    for (const auto &det : detections) {
        // dlib can place a box partly outside the picture, so left and top may be negative;
        // nothing is clipped here.
        const dlib::rectangle &r = det.rect;
        faces.push_back({confidenceOf(det.detection_confidence), int(r.left()), int(r.top()), int(r.width()),
                         int(r.height())});
    }
    return faces;
}

std::unique_ptr<FaceDetector> HogFaceDetector::clone() const
{
    return std::make_unique<HogFaceDetector>(*this);
}

} // namespace facecluster
