/*
 * Loads a dlib landmark model and uses it to cut one aligned 150x150 chip per face rectangle out
 * of a BGR picture. The constructor is private and load returns an object only after its checks,
 * so chip can rely on a predictor with 5 or 68 landmarks, the two layouts get_face_chip_details
 * accepts.
 */
#include "ShapeFaceAligner.h"

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/image_transforms/interpolation.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/core.hpp>

namespace facecluster {

struct ShapeFaceAligner::Impl
{
    dlib::shape_predictor predictor;
};

ShapeFaceAligner::ShapeFaceAligner() : d(new Impl) {}
// Defined here because unique_ptr can only delete Impl where Impl is a complete type.
ShapeFaceAligner::~ShapeFaceAligner() = default;

std::shared_ptr<ShapeFaceAligner> ShapeFaceAligner::load(const std::string &path, std::string &error)
{
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<ShapeFaceAligner> aligner(new ShapeFaceAligner);
    try {
        dlib::deserialize(path) >> aligner->d->predictor;
    } catch (const std::exception &e) {
        error = e.what();
        return nullptr;
    }
    const unsigned long parts = aligner->d->predictor.num_parts();
    if (parts != 5 && parts != 68) {
        error = "a shape predictor of " + std::to_string(parts) + " landmarks cannot align faces";
        return nullptr;
    }
    return aligner;
}

bool ShapeFaceAligner::chip(const cv::Mat &bgr, const FaceBox &searchRect, FaceChip &out) const
{
    if (bgr.empty() || bgr.type() != CV_8UC3 || searchRect.size() != 4)
        return false;
    const dlib::cv_image<dlib::bgr_pixel> image(bgr);
    // dlib::rectangle takes left, top, right, bottom with inclusive edges, not a width and height:
    // {10, 20, 109, 119} covers 100x100 pixels.
    const dlib::rectangle rect(searchRect[0], searchRect[1], searchRect[2], searchRect[3]);
    const dlib::full_object_detection shape = d->predictor(image, rect);
    dlib::extract_image_chip(image, dlib::get_face_chip_details(shape, 150, 0.25), out);
    return out.nr() == 150 && out.nc() == 150;
}

} // namespace facecluster
