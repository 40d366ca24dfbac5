#include "Lumivex.h"

#include "AdjustLog.h"
#include "CubeLut.h"
#include "LumivexVignette.h"
#include "SliderUnit.h"

#include <opencv2/imgproc.hpp>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Curve = std::array<float, 256>; // 8-bit value to 0..1

float srgbToLinear(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float v)
{
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

cv::Mat lutMat(const Curve& curve)
{
    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(curve[i] * 255.0f);
    return lut;
}

// Pictures come in as 8-bit BGR; anything else is brought there first.
cv::Mat asBgr(const cv::Mat& mat)
{
    if (mat.empty() || mat.type() == CV_8UC3)
        return mat;
    cv::Mat eight = mat;
    if (mat.depth() != CV_8U)
        mat.convertTo(eight, CV_8U);
    cv::Mat bgr;
    switch (eight.channels()) {
    case 1: cv::cvtColor(eight, bgr, cv::COLOR_GRAY2BGR); break;
    case 4: cv::cvtColor(eight, bgr, cv::COLOR_BGRA2BGR); break;
    default: bgr = eight; break;
    }
    return bgr;
}

float unit(float sliderValue)
{
    return sliderUnit(sliderValue);
}

bool allZero(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return unit(v) == 0.0f; });
}

// Hue centres of bands 1 to 8 in degrees, as the editor's colour chips show them.
constexpr std::array<float, 8> kBandHue = {0, 30, 60, 90, 300, 270, 240, 180};

// Weight of band (1..8) at a hue, for hue in quarter degrees: the band's
// neighbours on the colour wheel share the space between them as cos^2 and
// sin^2, so the weights of all bands add up to 1 at every hue.
std::array<float, 1440> bandWeights(int band)
{
    std::array<float, 8> sorted{};
    std::copy(kBandHue.begin(), kBandHue.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    const float centre = kBandHue[band - 1];
    const auto at = std::find(sorted.begin(), sorted.end(), centre) - sorted.begin();
    const float prev = sorted[(at + 7) % 8];
    const float next = sorted[(at + 1) % 8];
    const float left = std::fmod(centre - prev + 360.0f, 360.0f);
    const float right = std::fmod(next - centre + 360.0f, 360.0f);
    std::array<float, 1440> weights{};
    for (int q = 0; q < 1440; ++q) {
        const float h = q / 4.0f;
        float d = std::fmod(h - centre + 540.0f, 360.0f) - 180.0f; // -180..180
        const float span = d < 0 ? left : right;
        d = std::abs(d);
        weights[q] = d >= span ? 0.0f : std::pow(std::cos(float(M_PI) / 2.0f * d / span), 2.0f);
    }
    return weights;
}

float hueToRgb(float p, float q, float t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0f / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3)
        return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

} // namespace

Lumivex::Lumivex() = default;
Lumivex::~Lumivex() = default;

cv::Mat Lumivex::QImage2cvMat(const QImage& image)
{
    if (image.isNull())
        return cv::Mat();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (image.format() == QImage::Format_RGB32) {
        // Its bytes are blue, green, red and an opaque alpha: one pass, where
        // Qt's conversion to 24 bits and the swap would take two.
        const cv::Mat view(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                           size_t(image.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(view, bgr, cv::COLOR_BGRA2BGR);
        return bgr;
    }
#endif
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR); // a copy that owns its pixels
    return bgr;
}

QImage Lumivex::cvMat2QImage(cv::Mat mat)
{
    const cv::Mat bgr = asBgr(mat);
    if (bgr.empty())
        return QImage();
    QImage image(bgr.cols, bgr.rows, QImage::Format_RGB888);
    cv::Mat view(image.height(), image.width(), CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
    cv::cvtColor(bgr, view, cv::COLOR_BGR2RGB);
    return image;
}

QPixmap Lumivex::cvMat2QPixmap(cv::Mat mat)
{
    return QPixmap::fromImage(cvMat2QImage(mat));
}

bool Lumivex::whiteBalanceTables(double temperature, double tint, std::array<uchar, 768>& bgr)
{
    if (allZero({float(temperature), float(tint)}))
        return false;
    const float t = unit(float(temperature));
    const float g = unit(float(tint));
    // Warmer lifts red and lowers blue; magenta lowers green. The gains are
    // scaled so that a mid grey keeps its luminance.
    float gain[3] = {std::exp2(-0.6f * t), std::exp2(-0.45f * g), std::exp2(0.6f * t)}; // b, g, r
    const float luma = 0.0722f * gain[0] + 0.7152f * gain[1] + 0.2126f * gain[2];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            bgr[size_t(256 * c + i)] =
                cv::saturate_cast<uchar>(linearToSrgb(srgbToLinear(i / 255.0f) * gain[c] / luma) * 255.0f);
    return true;
}

cv::Mat Lumivex::WhiteBalance(cv::Mat mat, double temperature, double tint)
{
    mat = asBgr(mat);
    std::array<uchar, 768> tables{};
    if (mat.empty() || !whiteBalanceTables(temperature, tint, tables))
        return mat;
    cv::Mat lut(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        lut.at<cv::Vec3b>(i) = cv::Vec3b(tables[size_t(i)], tables[size_t(256 + i)], tables[size_t(512 + i)]);
    cv::Mat out;
    cv::LUT(mat, lut, out);
    return out;
}

const LumivexLut* Lumivex::lutFor(const QString& path)
{
    const QFileInfo info(path);
    if (m_lut && m_lut->path == path && m_lut->modified == info.lastModified() && m_lut->bytes == info.size())
        return m_lut.get();
    auto lut = std::make_unique<LumivexLut>();
    QString error;
    if (!lut->read(path, &error)) {
        qCWarning(lcAdjust) << "LUT not applied:" << path << error;
        m_lut.reset();
        return nullptr;
    }
    m_lut = std::move(lut);
    return m_lut.get();
}

cv::Mat Lumivex::Lut3D(cv::Mat mat, const QString& path)
{
    mat = asBgr(mat);
    if (mat.empty() || path.isEmpty())
        return mat;
    const LumivexLut* lut = lutFor(path);
    return lut ? lut->apply(mat) : mat;
}

cv::Mat Lumivex::Color(cv::Mat mat, float exposure, float brightness, float contrast, float vibrance,
                       float saturation)
{
    mat = asBgr(mat);
    if (mat.empty() || allZero({exposure, brightness, contrast, vibrance, saturation}))
        return mat;
    cv::Mat out = mat;
    if (!allZero({exposure, brightness, contrast})) {
        const float e = unit(exposure);
        const float b = unit(brightness);
        const float c = unit(contrast);
        Curve curve{};
        for (int i = 0; i < 256; ++i) {
            float x = linearToSrgb(srgbToLinear(i / 255.0f) * std::exp2(2.0f * e)); // +-2 stops
            x = std::pow(x, std::exp2(-b));                                          // mid-tones
            const float s = x * x * (3.0f - 2.0f * x);
            x = c >= 0 ? x + c * (s - x) : 0.5f + (x - 0.5f) * (1.0f + 0.7f * c);
            curve[i] = std::clamp(x, 0.0f, 1.0f);
        }
        cv::LUT(mat, lutMat(curve), out);
    }
    if (allZero({vibrance, saturation}))
        return out;
    // Saturation scales every colour away from its grey; vibrance does so
    // more for colours that are still dull.
    const float s = 1.0f + unit(saturation);
    const float v = unit(vibrance);
    cv::Mat result(out.size(), CV_8UC3);
    for (int y = 0; y < out.rows; ++y) {
        const uchar* src = out.ptr<uchar>(y);
        uchar* dst = result.ptr<uchar>(y);
        for (int x = 0; x < out.cols; ++x, src += 3, dst += 3) {
            const float bl = src[0], gr = src[1], rd = src[2];
            const float grey = 0.114f * bl + 0.587f * gr + 0.299f * rd;
            const float chroma = (std::max({bl, gr, rd}) - std::min({bl, gr, rd})) / 255.0f;
            const float k = s * (1.0f + v * (1.0f - chroma));
            dst[0] = cv::saturate_cast<uchar>(grey + (bl - grey) * k);
            dst[1] = cv::saturate_cast<uchar>(grey + (gr - grey) * k);
            dst[2] = cv::saturate_cast<uchar>(grey + (rd - grey) * k);
        }
    }
    return result;
}

cv::Mat Lumivex::Light(cv::Mat mat, float highlights, float shadows, float whites, float blacks)
{
    mat = asBgr(mat);
    if (mat.empty() || allZero({highlights, shadows, whites, blacks}))
        return mat;
    const float h = unit(highlights), s = unit(shadows), w = unit(whites), b = unit(blacks);
    Curve curve{};
    for (int i = 0; i < 256; ++i) {
        const float x = i / 255.0f;
        const float shadowBump = 6.75f * x * (1 - x) * (1 - x);  // peaks at 1/3
        const float highlightBump = 6.75f * x * x * (1 - x);     // peaks at 2/3
        const float y = x + 0.25f * (h * highlightBump + s * shadowBump) + 0.2f * (w * x * x + b * (1 - x) * (1 - x));
        curve[i] = std::clamp(y, 0.0f, 1.0f);
    }
    cv::Mat out;
    cv::LUT(mat, lutMat(curve), out);
    return out;
}

cv::Mat Lumivex::HSL(cv::Mat mat, int band, float hue, float saturation, float luminance)
{
    mat = asBgr(mat);
    if (mat.empty() || band < 0 || band > 8 || allZero({hue, saturation, luminance}))
        return mat;
    std::array<float, 1440> weights;
    if (band == 0)
        weights.fill(1.0f);
    else
        weights = bandWeights(band);
    const float dh = unit(hue) * 30.0f / 360.0f; // at most a sector's width
    const float ds = unit(saturation);
    const float dl = unit(luminance);

    cv::Mat out = mat.clone();
    for (int y = 0; y < out.rows; ++y) {
        uchar* px = out.ptr<uchar>(y);
        for (int x = 0; x < out.cols; ++x, px += 3) {
            const int bl = px[0], gr = px[1], rd = px[2];
            const int mx = std::max({bl, gr, rd});
            const int mn = std::min({bl, gr, rd});
            const int chroma = mx - mn;
            if (chroma == 0 && band != 0)
                continue; // a grey has no hue
            float h6 = 0; // hue in sixths
            if (chroma != 0) {
                if (mx == rd)
                    h6 = float(gr - bl) / chroma;
                else if (mx == gr)
                    h6 = 2.0f + float(bl - rd) / chroma;
                else
                    h6 = 4.0f + float(rd - gr) / chroma;
                if (h6 < 0)
                    h6 += 6.0f;
            }
            const int quarter = std::min(int(h6 * 240.0f), 1439);
            // Dull colours take part less, so near-greys keep their colour.
            float w = weights[quarter] * (band == 0 ? 1.0f : std::min(1.0f, chroma / 40.0f));
            if (w <= 0.0f)
                continue;
            const float l = (mx + mn) / 510.0f;
            const float c = chroma / 255.0f;
            const float denom = 1.0f - std::abs(2.0f * l - 1.0f);
            float sat = denom > 0 ? c / denom : 0.0f;
            float hh = h6 / 6.0f + dh * w;
            hh -= std::floor(hh);
            sat = std::clamp(sat * (1.0f + ds * w), 0.0f, 1.0f);
            const float nl = std::clamp(l + dl * w * 0.5f * (dl > 0 ? 1.0f - l : l), 0.0f, 1.0f);
            const float q = nl < 0.5f ? nl * (1 + sat) : nl + sat - nl * sat;
            const float p = 2 * nl - q;
            px[2] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh + 1.0f / 3) * 255.0f);
            px[1] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh) * 255.0f);
            px[0] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh - 1.0f / 3) * 255.0f);
        }
    }
    return out;
}

cv::Mat Lumivex::Vignette(cv::Mat mat, float amount, float size, float roundness, float feather, float exposure,
                          float highlight)
{
    mat = asBgr(mat);
    if (mat.empty())
        return mat;
    const LumivexVignette vignette(mat.cols, mat.rows, amount, size, roundness, feather, exposure, highlight);
    if (vignette.isIdentity())
        return mat;
    cv::Mat out(mat.size(), CV_8UC3);
    std::vector<float> mask;
    for (int y = 0; y < mat.rows; ++y)
        vignette.applyRow(y, mat.ptr<uchar>(y), out.ptr<uchar>(y), mask);
    return out;
}
