/*
 * Parses a text colour table into a flat float array and maps 8-bit BGR pictures through it by
 * trilinear interpolation. read takes the header and the rows in one pass and checks the row count
 * and the domain at the end. apply relies on those checks, so it needs a read that returned true.
 * It works out each channel's grid position once, then blends eight table corners per pixel, with
 * SSE2 where the build has it.
 */
#include "CubeLut.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Limits the table to 256^3 * 3 floats, about 200 MB, before read reserves memory for it.
constexpr int kMaxSize = 256;

// Parses three finite floats from index from on; words after the third are ignored. On false, out
// may already be partly written.
bool readTriple(const QStringList& parts, int from, float* out)
{
    if (parts.size() < from + 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        out[i] = parts.at(from + i).toFloat(&ok);
        if (!ok || !std::isfinite(out[i]))
            return false;
    }
    return true;
}

} // namespace

bool LumivexLut::read(const QString& file, QString* error)
{
    const QFileInfo info(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open: ") + in.errorString();
        return false;
    }
    path = file;
    modified = info.lastModified();
    bytes = info.size();
    // Size 0 stands for no LUT_3D_SIZE line seen so far; the row check and the final check both
    // use it.
    size = 0;
    rgb.clear();
    QTextStream text(&in);
    QString line;
    while (text.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& key = parts.first();
        if (key == QLatin1String("TITLE"))
            continue;
        if (key == QLatin1String("LUT_1D_SIZE")) {
            *error = QStringLiteral("a 1D LUT, not a 3D one");
            return false;
        }
        if (key == QLatin1String("LUT_3D_SIZE")) {
            // A missing or unreadable number gives 0, which the range check refuses. At least 2
            // planes per axis are needed, because apply reads a plane and its upper neighbour.
            size = parts.value(1).toInt();
            if (size < 2 || size > kMaxSize) {
                *error = QStringLiteral("LUT_3D_SIZE out of range: ") + parts.value(1);
                return false;
            }
            rgb.reserve(size_t(size) * size * size * 3);
            continue;
        }
        if (key == QLatin1String("DOMAIN_MIN") || key == QLatin1String("DOMAIN_MAX")) {
            if (!readTriple(parts, 1, key == QLatin1String("DOMAIN_MIN") ? domainMin : domainMax)) {
                *error = QStringLiteral("bad ") + key;
                return false;
            }
            continue;
        }
        float value[3];
        // Rows count only after the size line. An unknown keyword ends up here too, as it does not
        // parse as a number.
        if (size == 0 || !readTriple(parts, 0, value)) {
            *error = QStringLiteral("unexpected line: ") + line.left(40);
            return false;
        }
        if (rgb.size() >= size_t(size) * size * size * 3) {
            *error = QStringLiteral("more rows than LUT_3D_SIZE says");
            return false;
        }
        rgb.insert(rgb.end(), value, value + 3);
    }
    // LUT_3D_SIZE 33 needs 33^3 = 35937 rows, so 107811 floats. A file with fewer rows, or with no
    // size line, fails here.
    if (size == 0 || rgb.size() != size_t(size) * size * size * 3) {
        *error = QStringLiteral("expected %1 rows, found %2").arg(size_t(size) * size * size).arg(rgb.size() / 3);
        return false;
    }
    for (int c = 0; c < 3; ++c) {
        if (!(domainMax[c] > domainMin[c])) {
            *error = QStringLiteral("empty domain");
            return false;
        }
    }
    return true;
}

cv::Mat LumivexLut::apply(const cv::Mat& bgr) const
{
    // Per channel, each 8-bit value maps once to the offsets of its two grid
    // planes and the fraction between them, so a pixel costs loads and lerps only.
    struct Axis { size_t lo; size_t hi; float t; };
    std::array<std::array<Axis, 256>, 3> axes; // r, g, b
    // Steps in floats that match the red-fastest order: 3 for red, size * 3 for green, size^2 * 3
    // for blue. With size 33 that is 3, 99 and 3267.
    const size_t stride[3] = {3, size_t(size) * 3, size_t(size) * size * 3};
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            const float x = (v / 255.0f - domainMin[c]) / (domainMax[c] - domainMin[c]);
            const float pos = std::clamp(x, 0.0f, 1.0f) * (size - 1);
            // Stopping lo at size - 2 keeps hi inside the table. With size 33 and the default
            // domain, value 255 gives pos 32, so lo is 31 and t is 1.
            const int lo = std::min(int(pos), size - 2);
            axes[c][v] = {lo * stride[c], (lo + 1) * stride[c], pos - lo};
        }
    }
    const float* table = rgb.data();
    cv::Mat out(bgr.size(), CV_8UC3);
    for (int y = 0; y < bgr.rows; ++y) {
        const uchar* src = bgr.ptr<uchar>(y);
        uchar* dst = out.ptr<uchar>(y);
        for (int x = 0; x < bgr.cols; ++x, src += 3, dst += 3) {
            const Axis& ar = axes[0][src[2]];
            const Axis& ag = axes[1][src[1]];
            const Axis& ab = axes[2][src[0]];
            // The four edges that run along red; the digits say low or high plane, first in green,
            // then in blue.
            const float* c00 = table + ag.lo + ab.lo;
            const float* c10 = table + ag.hi + ab.lo;
            const float* c01 = table + ag.lo + ab.hi;
            const float* c11 = table + ag.hi + ab.hi;
#if defined(__SSE2__)
            // The three channels side by side: the same lerps in the same
            // order on each, and the same rounding, so the same bytes.
            auto corner = [&](const float* at) {
                // Loads two floats and then one. A four-float load would read past the end of rgb
                // at the last grid point.
                return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(at)),
                                     _mm_load_ss(at + 2));
            };
            const __m128 tr = _mm_set1_ps(ar.t), tg = _mm_set1_ps(ag.t), tb = _mm_set1_ps(ab.t);
            auto alongRed = [&](const float* base) {
                const __m128 lo = corner(base + ar.lo);
                return _mm_add_ps(lo, _mm_mul_ps(_mm_sub_ps(corner(base + ar.hi), lo), tr));
            };
            const __m128 x00 = alongRed(c00), x10 = alongRed(c10), x01 = alongRed(c01), x11 = alongRed(c11);
            const __m128 y0 = _mm_add_ps(x00, _mm_mul_ps(_mm_sub_ps(x10, x00), tg));
            const __m128 y1 = _mm_add_ps(x01, _mm_mul_ps(_mm_sub_ps(x11, x01), tg));
            const __m128 result = _mm_add_ps(y0, _mm_mul_ps(_mm_sub_ps(y1, y0), tb));
            // Rounds to the nearest integer, and the two packs below saturate: a table value of
            // 1.2 becomes 306 and is stored as 255.
            const __m128i ints = _mm_cvtps_epi32(_mm_mul_ps(result, _mm_set1_ps(255.0f)));
            const __m128i words = _mm_packs_epi32(ints, ints);
            const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
            dst[2] = uchar(packed);
            dst[1] = uchar(packed >> 8);
            dst[0] = uchar(packed >> 16);
#else
            float result[3];
            for (int c = 0; c < 3; ++c) {
                const float x00 = c00[ar.lo + c] + (c00[ar.hi + c] - c00[ar.lo + c]) * ar.t;
                const float x10 = c10[ar.lo + c] + (c10[ar.hi + c] - c10[ar.lo + c]) * ar.t;
                const float x01 = c01[ar.lo + c] + (c01[ar.hi + c] - c01[ar.lo + c]) * ar.t;
                const float x11 = c11[ar.lo + c] + (c11[ar.hi + c] - c11[ar.lo + c]) * ar.t;
                const float y0 = x00 + (x10 - x00) * ag.t;
                const float y1 = x01 + (x11 - x01) * ag.t;
                result[c] = y0 + (y1 - y0) * ab.t;
            }
            dst[2] = cv::saturate_cast<uchar>(result[0] * 255.0f);
            dst[1] = cv::saturate_cast<uchar>(result[1] * 255.0f);
            dst[0] = cv::saturate_cast<uchar>(result[2] * 255.0f);
#endif
        }
    }
    return out;
}
