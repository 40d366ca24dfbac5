#include "TransitionFamilies.h"
#include "TransitionModule.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace transitions {
namespace {

// Every point goes from `from` to a flat colour and later on to `to`, each
// point at its own random moment, the two waves overlapping.
void dissolveThrough(const cv::Mat& from, const cv::Mat& to, float t, uchar colour, cv::Mat& out)
{
    const cv::Vec3b flat(colour, colour, colour);
    for (int y = 0; y < out.rows; ++y) {
        const cv::Vec3b* a = from.ptr<cv::Vec3b>(y);
        const cv::Vec3b* b = to.ptr<cv::Vec3b>(y);
        cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < out.cols; ++x) {
            const float n = transitionNoise(static_cast<unsigned>(x), static_cast<unsigned>(y)) * 0.6f;
            o[x] = t >= n + 0.4f ? b[x] : t >= n ? flat : a[x];
        }
    }
}

} // namespace

// The new picture replaces the old one half way through.
void cut(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    (t < 0.5f ? from : to).copyTo(out);
}

void crossFade(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    cv::addWeighted(from, 1.0 - t, to, t, 0.0, out);
}

// A cross-fade under a white flash that peaks half way, not quite white.
void flash(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    crossFade(from, to, t, out);
    const float white = 0.85f * std::max(0.0f, 1.0f - std::fabs(t - 0.5f) * 4.0f);
    if (white > 0.0f)
        out.convertTo(out, -1, 1.0 - white, 255.0 * white);
}

void dissolveWhite(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    dissolveThrough(from, to, t, 255, out);
}

void dissolveBlack(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    dissolveThrough(from, to, t, 0, out);
}

} // namespace transitions
