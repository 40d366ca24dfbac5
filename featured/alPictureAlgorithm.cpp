#include "alPictureAlgorithm.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <exception>

// How the thresholds were chosen: measure() on the two photos of Debian's
// facedetect examples (a 512x512 portrait, a 640x427 landscape) and the
// face-clustering test photos, each also enlarged to 960 and 1600 pixels and
// blurred with a Gaussian of sigma 3 and 6 at that size:
// - sharp pictures scored 127..4245 (enlarged copies lowest), sigma-3 copies
//   16..37 and sigma-6 copies 4..8, so 60 separates them with room each side;
// - a black or white frame has every pixel clipped and a variance of 0; the
//   real photos clipped 0.3%..17% (a dark-haired close-up 31%), hence 25%;
// - the portraits' mean levels lay between 33 (that close-up) and 145.

namespace {

cv::Mat scaledGrey(const cv::Mat& grey)
{
    const int longSide = std::max(grey.cols, grey.rows);
    if (longSide <= alPictureAlgorithm::kMeasureLongSide)
        return grey;
    const double scale = double(alPictureAlgorithm::kMeasureLongSide) / longSide;
    cv::Mat out;
    cv::resize(grey, out, cv::Size(), scale, scale, cv::INTER_AREA);
    return out;
}

} // namespace

PictureMeasure alPictureAlgorithm::measure(const std::string& path)
{
    PictureMeasure m;
    try {
        const cv::Mat grey = cv::imread(path, cv::IMREAD_GRAYSCALE);
        if (grey.empty())
            return m;
        m.width = grey.cols;
        m.height = grey.rows;
        const cv::Mat small = scaledGrey(grey);
        cv::Mat laplacian;
        cv::Laplacian(small, laplacian, CV_64F);
        cv::Scalar mean, deviation;
        cv::meanStdDev(laplacian, mean, deviation);
        m.sharpness = deviation[0] * deviation[0];
        const double pixels = double(small.total());
        const double dark = cv::countNonZero(small <= 8);
        const double bright = cv::countNonZero(small >= 247);
        m.clippedShare = (dark + bright) / pixels;
        m.meanLevel = cv::mean(small)[0];
        m.readable = true;
    } catch (const std::exception&) {
        m = PictureMeasure();
    }
    return m;
}

bool alPictureAlgorithm::isFeatured(const PictureMeasure& m)
{
    return m.readable && std::min(m.width, m.height) >= kMinShortSide && m.sharpness >= kMinSharpness
        && m.clippedShare <= kMaxClippedShare && m.meanLevel >= kMinMeanLevel && m.meanLevel <= kMaxMeanLevel;
}

void alPictureAlgorithm::getFeaturedPhotos(alPictureAlgorithm /*self*/, std::vector<std::string> paths)
{
    featuredResults.clear();
    for (const std::string& path : paths)
        if (isFeatured(measure(path)))
            featuredResults.push_back(path);
}

std::vector<std::string> alPictureAlgorithm::getFeaturedResults()
{
    return featuredResults;
}
