#pragma once

#include "FaceAligner.h"

#include <string>

namespace facecluster {

// Aligns with dlib's shape predictor (5 or 68 landmarks) and cuts the chip
// with get_face_chip_details(size 150, padding 0.25).
class ShapeFaceAligner : public FaceAligner
{
public:
    ~ShapeFaceAligner() override;

    // Null when the file is missing or not a shape predictor; error says why.
    static std::shared_ptr<ShapeFaceAligner> load(const std::string &path, std::string &error);

    bool chip(const cv::Mat &bgr, const FaceBox &searchRect, FaceChip &out) const override;

private:
    ShapeFaceAligner();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace facecluster
