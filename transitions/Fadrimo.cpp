/*
 * Renders one frame of a transition between two pictures. `GetMat` fits both to the output size,
 * turns the frame number into a time from 0 to 1 and lets the chosen module either compose the
 * frame itself or supply a reveal mask to blend through. Fitted pictures and masks are kept in
 * `Impl` from call to call, so a run of frames with the same pictures and size repeats only the
 * blending. Since `GetMat` changes that state, calls on one object must not overlap.
 */
#include "Fadrimo.h"

#include "TransitionModule.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// Also the length of the weight table, so a mask may hold no level above kLevels - 1.
constexpr int kLevels = 1024; // steps of a reveal mask

// Any depth and channel count as 8-bit BGR.
cv::Mat toBgr8(const cv::Mat& picture)
{
    cv::Mat eight;
    if (picture.depth() == CV_8U) {
        eight = picture;
    } else {
        // 65535 / 257 = 255 maps the full 16-bit range; floating-point pictures are taken to run
        // from 0 to 1.
        const double scale = picture.depth() == CV_16U ? 1.0 / 257.0
                           : (picture.depth() == CV_32F || picture.depth() == CV_64F) ? 255.0 : 1.0;
        picture.convertTo(eight, CV_8U, scale);
    }
    cv::Mat bgr;
    switch (eight.channels()) {
    case 1: cv::cvtColor(eight, bgr, cv::COLOR_GRAY2BGR); break;
    case 4: cv::cvtColor(eight, bgr, cv::COLOR_BGRA2BGR); break;
    case 3: bgr = eight; break;
    default: break; // an odd channel count reads as no picture
    }
    return bgr;
}

// The picture fitted into size with its aspect kept, centred on black.
cv::Mat fitted(const cv::Mat& picture, cv::Size size)
{
    cv::Mat out(size, CV_8UC3, cv::Scalar::all(0));
    const cv::Mat bgr = picture.empty() ? cv::Mat() : toBgr8(picture);
    // No picture, or one that could not be converted, gives a black frame.
    if (bgr.empty())
        return out;
    if (bgr.size() == size) {
        bgr.copyTo(out);
        return out;
    }
    // The smaller ratio makes both sides fit: 4000x3000 into 1920x1080 scales by 0.36 to
    // 1440x1080, with 240 black columns on each side.
    const double scale = std::min(double(size.width) / bgr.cols, double(size.height) / bgr.rows);
    // A very thin picture could round to 0 pixels, which resize rejects.
    const int w = std::clamp(int(std::lround(bgr.cols * scale)), 1, size.width);
    const int h = std::clamp(int(std::lround(bgr.rows * scale)), 1, size.height);
    const int interpolation = scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR;
    // The target is a window into `out` that already has the right size and type, so resize writes
    // in place and does not allocate a new matrix.
    cv::resize(bgr, out(cv::Rect((size.width - w) / 2, (size.height - h) / 2, w, h)), cv::Size(w, h), 0, 0,
               interpolation);
    return out;
}

// One picture as last fitted. The source matrix is held, so its pixel data
// cannot be freed and reused by another picture while it is the key.
struct SFittedPicture
{
    cv::Mat source;
    cv::Mat result;

    const cv::Mat& get(const cv::Mat& picture, cv::Size size)
    {
        // Compares address, size and type, not the pixels themselves.
        const bool same = !result.empty() && result.size() == size && source.data == picture.data
                          && source.size() == picture.size() && source.type() == picture.type()
                          && !picture.empty();
        if (!same) {
            source = picture;
            result = fitted(picture, size);
        }
        return result;
    }
};

// A mask sampled at each pixel centre, scaled to 0 .. kLevels - 1.
cv::Mat sampleMask(float (*reveal)(float, float, float), cv::Size size)
{
    cv::Mat_<float> values(size);
    const float aspect = float(size.width) / float(size.height);
    for (int y = 0; y < size.height; ++y) {
        const float v = (y + 0.5f) / size.height;
        float* row = values[y];
        for (int x = 0; x < size.width; ++x)
            row[x] = reveal((x + 0.5f) / size.width, v, aspect);
    }
    double low = 0.0;
    double high = 0.0;
    cv::minMaxLoc(values, &low, &high);
    // A mask with one value everywhere would divide by zero; with a span of 1 all its levels
    // become 0.
    const double span = high > low ? high - low : 1.0;
    cv::Mat levels;
    values.convertTo(levels, CV_16U, (kLevels - 1) / span, -low * (kLevels - 1) / span);
    return levels;
}

// Blends from and to through the mask at time t: a point of level l shows
// `to` once t has passed it, over a band `softness` wide.
void blendThroughMask(const cv::Mat& from, const cv::Mat& to, const cv::Mat& levels, float t, float softness,
                      cv::Mat& out)
{
    // Worked out once per level and frame, so the pixel loop only looks weights up.
    std::array<int, kLevels> weight{}; // of `to`, 0..256
    for (int l = 0; l < kLevels; ++l) {
        const float when = float(l) / (kLevels - 1);
        float a = 0.0f;
        // Stretching t by 1 + softness lets even the last level finish at t = 1. With softness 0.2
        // and t = 0.5 the front stands at 0.6: points due at 0.4 show `to` fully, those at 0.5
        // half, those at 0.6 not yet.
        if (softness > 0.0f)
            a = std::clamp((t * (1.0f + softness) - when) / softness, 0.0f, 1.0f);
        else
            a = when < t ? 1.0f : 0.0f;
        weight[l] = int(std::lround(a * 256.0f));
    }
    for (int y = 0; y < out.rows; ++y) {
        const uchar* a = from.ptr<uchar>(y);
        const uchar* b = to.ptr<uchar>(y);
        const ushort* m = levels.ptr<ushort>(y);
        uchar* o = out.ptr<uchar>(y);
        for (int x = 0; x < out.cols; ++x) {
            const int w = weight[m[x]];
            for (int c = 0; c < 3; ++c) {
                const int i = x * 3 + c;
                // Weight 256 shifted by 8 gives exactly `to`, and weight 0 exactly `from`.
                o[i] = static_cast<uchar>(a[i] + (((b[i] - a[i]) * w) >> 8));
            }
        }
    }
}

} // namespace

// `from` and `to` have a slot each, so the reference got for one stays valid while the other is
// fitted.
struct Fadrimo::Impl
{
    SFittedPicture from;
    SFittedPicture to;
    cv::Size maskSize;
    std::map<int, cv::Mat> masks; // by kind, all of maskSize

    const cv::Mat& mask(int kind, const STransitionModule& module, cv::Size size)
    {
        // Masks depend on the size and its aspect, so a new size discards them all.
        if (size != maskSize) {
            masks.clear();
            maskSize = size;
        }
        // Inserts an empty matrix for a kind not seen before, which is then sampled once.
        cv::Mat& levels = masks[kind];
        if (levels.empty())
            levels = sampleMask(module.reveal, size);
        return levels;
    }
};

Fadrimo::Fadrimo() : d(std::make_unique<Impl>()) {}
Fadrimo::~Fadrimo() = default;

int Fadrimo::kindCount() { return transitionModuleCount(); }

std::string Fadrimo::kindName(int kind)
{
    const STransitionModule* module = transitionModule(kind);
    return module ? module->name : "";
}

cv::Mat Fadrimo::GetMat(TransitionInfo info)
{
    // At least one pixel each way, since the fitting and mask sampling divide by or clamp to these
    // sizes.
    const cv::Size size(std::max(info.width, 1), std::max(info.height, 1));
    const cv::Mat& to = d->to.get(info.to, size);
    const float count = info.frameCount > 0.0f ? info.frameCount : 1.0f;
    // Past the end only `to` is needed. The clone keeps the caller from writing into the stored
    // picture.
    if (info.frame >= count)
        return to.clone();
    const cv::Mat& from = d->from.get(info.from, size);
    const float t = std::clamp(info.frame / count, 0.0f, 1.0f);

    static const STransitionModule crossFade = *transitionModule(1);
    // An unknown type falls back to module 1.
    const STransitionModule* found = transitionModule(info.type);
    const STransitionModule& module = found ? *found : crossFade;
    cv::Mat out(size, CV_8UC3);
    if (module.compose)
        module.compose(from, to, t, out);
    else
        blendThroughMask(from, to, d->mask(info.type, module, size), t, module.softness, out);
    return out;
}
