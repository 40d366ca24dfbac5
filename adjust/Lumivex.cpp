/*
 * Applies photo adjustments to 8-bit BGR pictures and converts between them and Qt images. Each
 * filter brings its input to BGR through asBgr, hands that back unchanged when its settings come
 * to nothing, and otherwise writes a new picture. Adjustments that depend on one channel value
 * become 256-entry tables, while saturation and hue shifts run per pixel in scalar and vector
 * versions that must give the same bytes. The 8-wide versions depend on the CPU and on one
 * process-wide switch. The last 3D table read stays in the object, so Lut3D calls on it share that
 * state.
 */
#include "Lumivex.h"

#include "AdjustLog.h"
#include "CubeLut.h"
#include "LumivexVignette.h"
#include "SliderUnit.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define LUMIVEX_WIDE 1 // an 8-wide HSL, chosen at run time where the CPU has AVX2
#endif

namespace {

using Curve = std::array<float, 256>; // 8-bit value to 0..1

// The blocks a filter hands OpenCV's pool (whose threads, as many as
// cv::setNumThreads allows, share them out, so uneven blocks even out), and
// the fewest pixels worth a block of their own.
constexpr int kPoolBlocks = 16;
// HSL therefore runs as a single block below 32768 pixels and reaches all 16 blocks at 262144
// pixels.
constexpr size_t kMinBlockPixels = 16384;

float srgbToLinear(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Inverse of srgbToLinear. The clamp comes first, so a gain that pushes a value above 1 ends at
// white and pow gets no negative number.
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
    // An empty or already fitting picture comes back as a header on the same pixels, so callers
    // must not write into the result.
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

// The values are compared after unit has converted them, so this early-out test agrees with the
// numbers the filters go on to compute with.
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
    // kBandHue is not in wheel order, so neighbours are looked up in a sorted copy: 0, 30, 60, 90,
    // 180, 240, 270, 300.
    std::array<float, 8> sorted{};
    std::copy(kBandHue.begin(), kBandHue.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    const float centre = kBandHue[band - 1];
    const auto at = std::find(sorted.begin(), sorted.end(), centre) - sorted.begin();
    // Adding 7 or 1 modulo 8 wraps around the wheel. Band 1 at 0 degrees has 300 before it and 30
    // after it, so left becomes 60 and right 30.
    const float prev = sorted[(at + 7) % 8];
    const float next = sorted[(at + 1) % 8];
    const float left = std::fmod(centre - prev + 360.0f, 360.0f);
    const float right = std::fmod(next - centre + 360.0f, 360.0f);
    std::array<float, 1440> weights{};
    for (int q = 0; q < 1440; ++q) {
        const float h = q / 4.0f;
        // Signed distance the short way round. For band 1 at hue 330 it is 870 mod 360 - 180 =
        // -30, half of the left span of 60, so the weight is cos^2 of 45 degrees, 0.5. Band 5,
        // centred at 300, gets the other 0.5.
        float d = std::fmod(h - centre + 540.0f, 360.0f) - 180.0f; // -180..180
        const float span = d < 0 ? left : right;
        d = std::abs(d);
        weights[q] = d >= span ? 0.0f : std::pow(std::cos(float(M_PI) / 2.0f * d / span), 2.0f);
    }
    return weights;
}

// Gives one channel of an HSL colour, where t is the hue in turns, moved by a third for red and
// blue. Over one turn the value climbs from p to q, stays there, falls back and rests at p; p 0, q
// 1 and t 1/12 give 0.5. It wraps once, so t must lie within one turn of 0..1.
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


// One band's shift of hue, saturation and luminance, as HSL applies it.
struct BandShift
{
    // A reference and not a copy, so the table must outlive the shift; HSL binds it to a static
    // one.
    const std::array<float, 1440>& weights; // by hue in quarter degrees
    bool everyHue = false;           // band 0: greys take part, at full weight
    float dh = 0, ds = 0, dl = 0;
};

// One pixel (blue, green, red) through the band's shift.
inline void shiftPixel(uchar* px, const BandShift& shift)
{
    const int bl = px[0], gr = px[1], rd = px[2];
    const int mx = std::max({bl, gr, rd});
    const int mn = std::min({bl, gr, rd});
    const int chroma = mx - mn;
    if (chroma == 0 && !shift.everyHue)
        return; // a grey has no hue
    float h6 = 0; // hue in sixths
    if (chroma != 0) {
        // The largest channel picks the third of the wheel. Red wins a tie over green, and green
        // over blue, which the vector versions repeat with their masks. Blue 0, green 128, red 255
        // gives h6 = 128 / 255, about 0.502, or 30 degrees.
        if (mx == rd)
            h6 = float(gr - bl) / float(chroma);
        else if (mx == gr)
            h6 = 2.0f + float(bl - rd) / float(chroma);
        else
            h6 = 4.0f + float(rd - gr) / float(chroma);
        if (h6 < 0)
            h6 += 6.0f;
    }
    // One sixth of the wheel is 240 quarter degrees, so h6 0.502 gives index 120. The min keeps
    // the index within the 1440 weights.
    const int quarter = std::min(int(h6 * 240.0f), 1439);
    // Dull colours take part less, so near-greys keep their colour.
    const float w = shift.weights[size_t(quarter)] * (shift.everyHue ? 1.0f : std::min(1.0f, float(chroma) / 40.0f));
    if (w <= 0.0f)
        return;
    const float l = float(mx + mn) / 510.0f;
    const float c = float(chroma) / 255.0f;
    const float denom = 1.0f - std::abs(2.0f * l - 1.0f);
    // denom is 0 for pure black and pure white, where chroma is 0 too, so they get saturation 0
    // instead of 0 / 0.
    float sat = denom > 0 ? c / denom : 0.0f;
    float hh = h6 / 6.0f + shift.dh * w;
    // Brings the hue back to one turn after a shift either way, so -0.05 becomes 0.95. hueToRgb
    // needs this, as it wraps only once.
    hh -= std::floor(hh);
    sat = std::clamp(sat * (1.0f + shift.ds * w), 0.0f, 1.0f);
    // Moves lightness part of the way to white, or to black when dl is negative, so the effect
    // fades towards that end. At full weight, l 0.4 becomes 0.4 + 0.5 * 0.6 = 0.7 with dl 1, and
    // 0.2 with dl -1.
    const float nl = std::clamp(l + shift.dl * w * 0.5f * (shift.dl > 0 ? 1.0f - l : l), 0.0f, 1.0f);
    const float q = nl < 0.5f ? nl * (1 + sat) : nl + sat - nl * sat;
    const float p = 2 * nl - q;
    px[2] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh + 1.0f / 3) * 255.0f);
    px[1] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh) * 255.0f);
    px[0] = cv::saturate_cast<uchar>(hueToRgb(p, q, hh - 1.0f / 3) * 255.0f);
}

#if defined(__SSE2__)
inline __m128 select(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

inline __m128i selectInt(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

inline __m128i maxInt(__m128i a, __m128i b)
{
    return selectInt(_mm_cmpgt_epi32(a, b), a, b);
}

inline __m128i minInt(__m128i a, __m128i b)
{
    return selectInt(_mm_cmplt_epi32(a, b), a, b);
}

// hueToRgb on four lanes, every branch taken and the right one kept.
inline __m128 hueToRgbFour(__m128 p, __m128 q, __m128 t)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    t = select(_mm_cmplt_ps(t, zero), _mm_add_ps(t, one), t);
    t = select(_mm_cmpgt_ps(t, one), _mm_sub_ps(t, one), t);
    const __m128 span = _mm_sub_ps(q, p);
    const __m128 six = _mm_set1_ps(6.0f);
    // Multiplied in the order in which the scalar expression is evaluated; another grouping could
    // round differently and change a byte.
    const __m128 up = _mm_add_ps(p, _mm_mul_ps(_mm_mul_ps(span, six), t));
    const __m128 down = _mm_add_ps(p, _mm_mul_ps(_mm_mul_ps(span, _mm_sub_ps(_mm_set1_ps(2.0f / 3), t)), six));
    // The selects go from the largest limit down, so the one for the smallest t is applied last
    // and wins, as the first matching if does in hueToRgb.
    __m128 value = select(_mm_cmplt_ps(t, _mm_set1_ps(2.0f / 3)), down, p);
    value = select(_mm_cmplt_ps(t, _mm_set1_ps(0.5f)), q, value);
    return select(_mm_cmplt_ps(t, _mm_set1_ps(1.0f / 6)), up, value);
}

// Four pixels side by side through the band's shift: the operations of
// shiftPixel in the same order on each lane, so the same bytes, without a
// branch that a photo's changing hues would mispredict.
inline void shiftFour(uchar* px, const BandShift& shift)
{
    const __m128i bl = _mm_setr_epi32(px[0], px[3], px[6], px[9]);
    const __m128i gr = _mm_setr_epi32(px[1], px[4], px[7], px[10]);
    const __m128i rd = _mm_setr_epi32(px[2], px[5], px[8], px[11]);
    const __m128i mx = maxInt(maxInt(bl, gr), rd);
    const __m128i mn = minInt(minInt(bl, gr), rd);
    const __m128i chromaInt = _mm_sub_epi32(mx, mn);
    const __m128i grey = _mm_cmpeq_epi32(chromaInt, _mm_setzero_si128());
    if (!shift.everyHue && _mm_movemask_epi8(grey) == 0xFFFF)
        return;
    const __m128 chroma = _mm_cvtepi32_ps(chromaInt);
    const __m128i isRed = _mm_cmpeq_epi32(mx, rd);
    // Lanes already taken by red are left out, so yellow, with red and green equal, counts as red
    // here as in shiftPixel.
    const __m128i isGreen = _mm_andnot_si128(isRed, _mm_cmpeq_epi32(mx, gr));
    const __m128i num = selectInt(isRed, _mm_sub_epi32(gr, bl),
                                  selectInt(isGreen, _mm_sub_epi32(bl, rd), _mm_sub_epi32(rd, gr)));
    // Grey lanes divide by 1 instead of 0. Their h6 is cleared further down, so for band 0 they go
    // on with hue 0, as in the scalar code.
    const __m128 ratio = _mm_div_ps(_mm_cvtepi32_ps(num), select(_mm_castsi128_ps(grey), _mm_set1_ps(1.0f), chroma));
    __m128 h6 = select(_mm_castsi128_ps(isRed), ratio,
                       _mm_add_ps(select(_mm_castsi128_ps(isGreen), _mm_set1_ps(2.0f), _mm_set1_ps(4.0f)), ratio));
    h6 = select(_mm_cmplt_ps(h6, _mm_setzero_ps()), _mm_add_ps(h6, _mm_set1_ps(6.0f)), h6);
    h6 = _mm_andnot_ps(_mm_castsi128_ps(grey), h6);
    __m128i quarter = _mm_cvttps_epi32(_mm_mul_ps(h6, _mm_set1_ps(240.0f)));
    quarter = minInt(quarter, _mm_set1_epi32(1439));
    alignas(16) int at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), quarter);
    const __m128 weight = _mm_setr_ps(shift.weights[size_t(at[0])], shift.weights[size_t(at[1])],
                                      shift.weights[size_t(at[2])], shift.weights[size_t(at[3])]);
    const __m128 dull = shift.everyHue ? _mm_set1_ps(1.0f)
                                       : _mm_min_ps(_mm_set1_ps(1.0f), _mm_div_ps(chroma, _mm_set1_ps(40.0f)));
    const __m128 w = _mm_mul_ps(weight, dull);
    // Marks the lanes whose bytes must come through untouched: those with no weight and, unless
    // band 0 is applied, the greys.
    __m128 keep = _mm_cmple_ps(w, _mm_setzero_ps());
    if (!shift.everyHue)
        keep = _mm_or_ps(keep, _mm_castsi128_ps(grey));
    if (_mm_movemask_ps(keep) == 0xF)
        return;

    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 l = _mm_div_ps(_mm_cvtepi32_ps(_mm_add_epi32(mx, mn)), _mm_set1_ps(510.0f));
    const __m128 c = _mm_div_ps(chroma, _mm_set1_ps(255.0f));
    const __m128 twoLMinusOne = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), l), one);
    const __m128 denom = _mm_sub_ps(one, _mm_andnot_ps(_mm_set1_ps(-0.0f), twoLMinusOne));
    const __m128 positive = _mm_cmpgt_ps(denom, zero);
    __m128 sat = _mm_and_ps(positive, _mm_div_ps(c, select(positive, denom, one)));
    __m128 hh = _mm_add_ps(_mm_div_ps(h6, _mm_set1_ps(6.0f)), _mm_mul_ps(_mm_set1_ps(shift.dh), w));
    // floor: truncation, one less where that rounded up (below 0).
    __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(hh));
    // For hh -0.05 truncation gives 0, which is above hh, so whole becomes -1 and hh ends at 0.95.
    whole = select(_mm_cmpgt_ps(whole, hh), _mm_sub_ps(whole, one), whole);
    hh = _mm_sub_ps(hh, whole);
    sat = _mm_max_ps(_mm_min_ps(_mm_mul_ps(sat, _mm_add_ps(one, _mm_mul_ps(_mm_set1_ps(shift.ds), w))), one), zero);
    const __m128 toward = shift.dl > 0 ? _mm_sub_ps(one, l) : l;
    const __m128 moved =
        _mm_add_ps(l, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(shift.dl), w), _mm_set1_ps(0.5f)), toward));
    const __m128 nl = _mm_max_ps(_mm_min_ps(moved, one), zero);
    const __m128 q = select(_mm_cmplt_ps(nl, _mm_set1_ps(0.5f)), _mm_mul_ps(nl, _mm_add_ps(one, sat)),
                            _mm_sub_ps(_mm_add_ps(nl, sat), _mm_mul_ps(nl, sat)));
    const __m128 p = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), nl), q);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128i newRed = _mm_cvtps_epi32(_mm_mul_ps(hueToRgbFour(p, q, _mm_add_ps(hh, _mm_set1_ps(1.0f / 3))), scale));
    const __m128i newGreen = _mm_cvtps_epi32(_mm_mul_ps(hueToRgbFour(p, q, hh), scale));
    const __m128i newBlue = _mm_cvtps_epi32(_mm_mul_ps(hueToRgbFour(p, q, _mm_sub_ps(hh, _mm_set1_ps(1.0f / 3))), scale));
    const __m128i kept = _mm_castps_si128(keep);
    alignas(16) int out[3][4];
    // Saturated to 0..255 as saturate_cast does; kept lanes as they were.
    auto clampByte = [](__m128i v) { return maxInt(minInt(v, _mm_set1_epi32(255)), _mm_setzero_si128()); };
    _mm_store_si128(reinterpret_cast<__m128i*>(out[0]), selectInt(kept, bl, clampByte(newBlue)));
    _mm_store_si128(reinterpret_cast<__m128i*>(out[1]), selectInt(kept, gr, clampByte(newGreen)));
    _mm_store_si128(reinterpret_cast<__m128i*>(out[2]), selectInt(kept, rd, clampByte(newRed)));
    // Byte writes stay within these 12 bytes. The pixels after them may belong to a block that
    // another thread is working on.
    for (int k = 0; k < 4; ++k) {
        px[3 * k] = uchar(out[0][k]);
        px[3 * k + 1] = uchar(out[1][k]);
        px[3 * k + 2] = uchar(out[2][k]);
    }
}
#endif

#if defined(LUMIVEX_WIDE)
// Built for AVX2 without FMA, so each multiply and add rounds on its own as
// in shiftPixel and the bytes stay the same.
#define LUMIVEX_AVX2 __attribute__((target("avx2")))

LUMIVEX_AVX2 inline __m256 selectEight(__m256 mask, __m256 yes, __m256 no)
{
    return _mm256_blendv_ps(no, yes, mask);
}

LUMIVEX_AVX2 inline __m256i selectEightInt(__m256i mask, __m256i yes, __m256i no)
{
    return _mm256_blendv_epi8(no, yes, mask);
}

// hueToRgbFour on eight lanes.
LUMIVEX_AVX2 inline __m256 hueToRgbEight(__m256 p, __m256 q, __m256 t)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    t = selectEight(_mm256_cmp_ps(t, zero, _CMP_LT_OQ), _mm256_add_ps(t, one), t);
    t = selectEight(_mm256_cmp_ps(t, one, _CMP_GT_OQ), _mm256_sub_ps(t, one), t);
    const __m256 span = _mm256_sub_ps(q, p);
    const __m256 six = _mm256_set1_ps(6.0f);
    const __m256 up = _mm256_add_ps(p, _mm256_mul_ps(_mm256_mul_ps(span, six), t));
    const __m256 down =
        _mm256_add_ps(p, _mm256_mul_ps(_mm256_mul_ps(span, _mm256_sub_ps(_mm256_set1_ps(2.0f / 3), t)), six));
    __m256 value = selectEight(_mm256_cmp_ps(t, _mm256_set1_ps(2.0f / 3), _CMP_LT_OQ), down, p);
    value = selectEight(_mm256_cmp_ps(t, _mm256_set1_ps(0.5f), _CMP_LT_OQ), q, value);
    return selectEight(_mm256_cmp_ps(t, _mm256_set1_ps(1.0f / 6), _CMP_LT_OQ), up, value);
}

// One channel of eight packed pixels (24 bytes in lo and the low half of
// hi) as eight integers; lo and hi pick its bytes.
LUMIVEX_AVX2 inline __m256i channelEight(__m128i lo, __m128i hi, __m128i pickLo, __m128i pickHi)
{
    // An index of -1 makes the shuffle write 0, so each half fills only its own places and the or
    // joins them before the bytes widen to 32 bits.
    return _mm256_cvtepu8_epi32(_mm_or_si128(_mm_shuffle_epi8(lo, pickLo), _mm_shuffle_epi8(hi, pickHi)));
}

// Eight integers, saturated to 0..255 as saturate_cast does, as eight
// bytes in the low half.
LUMIVEX_AVX2 inline __m128i bytesEight(__m256i v)
{
    v = _mm256_max_epi32(_mm256_min_epi32(v, _mm256_set1_epi32(255)), _mm256_setzero_si256());
    // This shuffle works within each 128-bit half and leaves four packed bytes at the start of
    // both. The permute then puts word 4 next to word 0.
    const __m256i low = _mm256_shuffle_epi8(
        v, _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1, -1, -1, -1,
                            -1, -1, -1, -1, -1, -1, -1, -1));
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(low, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1)));
}

LUMIVEX_AVX2 inline void storeEight(uchar* px, __m128i blue, __m128i green, __m128i red);

// shiftFour on eight pixels: the same operations in the same order on
// each lane, so the same bytes.
LUMIVEX_AVX2 void shiftEight(uchar* px, const BandShift& shift)
{
    // 16 bytes and then 8 are exactly eight pixels, so nothing beyond them is read. Indices into
    // hi count from byte 16: blue sits at every third byte from 0, and its last two, at 18 and 21,
    // are 2 and 5 in hi.
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + 16));
    const __m256i bl = channelEight(lo, hi, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                    _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1));
    const __m256i gr = channelEight(lo, hi, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                    _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1));
    const __m256i rd = channelEight(lo, hi, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                    _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1));
    const __m256i mx = _mm256_max_epi32(_mm256_max_epi32(bl, gr), rd);
    const __m256i mn = _mm256_min_epi32(_mm256_min_epi32(bl, gr), rd);
    const __m256i chromaInt = _mm256_sub_epi32(mx, mn);
    const __m256i grey = _mm256_cmpeq_epi32(chromaInt, _mm256_setzero_si256());
    if (!shift.everyHue && _mm256_movemask_epi8(grey) == -1)
        return;
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 chroma = _mm256_cvtepi32_ps(chromaInt);
    const __m256i isRed = _mm256_cmpeq_epi32(mx, rd);
    const __m256i isGreen = _mm256_andnot_si256(isRed, _mm256_cmpeq_epi32(mx, gr));
    const __m256i num = selectEightInt(isRed, _mm256_sub_epi32(gr, bl),
                                       selectEightInt(isGreen, _mm256_sub_epi32(bl, rd), _mm256_sub_epi32(rd, gr)));
    const __m256 ratio =
        _mm256_div_ps(_mm256_cvtepi32_ps(num), selectEight(_mm256_castsi256_ps(grey), one, chroma));
    __m256 h6 = selectEight(_mm256_castsi256_ps(isRed), ratio,
                            _mm256_add_ps(selectEight(_mm256_castsi256_ps(isGreen), _mm256_set1_ps(2.0f),
                                                      _mm256_set1_ps(4.0f)),
                                          ratio));
    h6 = selectEight(_mm256_cmp_ps(h6, zero, _CMP_LT_OQ), _mm256_add_ps(h6, _mm256_set1_ps(6.0f)), h6);
    h6 = _mm256_andnot_ps(_mm256_castsi256_ps(grey), h6);
    __m256i quarter = _mm256_cvttps_epi32(_mm256_mul_ps(h6, _mm256_set1_ps(240.0f)));
    quarter = _mm256_min_epi32(quarter, _mm256_set1_epi32(1439));
    // Reads eight weights at once, with 4 as the size of a float in bytes. The gather checks no
    // bounds, so the indices must already lie in 0..1439.
    const __m256 weight = _mm256_i32gather_ps(shift.weights.data(), quarter, 4);
    const __m256 dull = shift.everyHue ? one : _mm256_min_ps(one, _mm256_div_ps(chroma, _mm256_set1_ps(40.0f)));
    const __m256 w = _mm256_mul_ps(weight, dull);
    __m256 keep = _mm256_cmp_ps(w, zero, _CMP_LE_OQ);
    if (!shift.everyHue)
        keep = _mm256_or_ps(keep, _mm256_castsi256_ps(grey));
    if (_mm256_movemask_ps(keep) == 0xFF)
        return;

    const __m256 l = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(mx, mn)), _mm256_set1_ps(510.0f));
    const __m256 c = _mm256_div_ps(chroma, _mm256_set1_ps(255.0f));
    const __m256 twoLMinusOne = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), l), one);
    const __m256 denom = _mm256_sub_ps(one, _mm256_andnot_ps(_mm256_set1_ps(-0.0f), twoLMinusOne));
    const __m256 positive = _mm256_cmp_ps(denom, zero, _CMP_GT_OQ);
    __m256 sat = _mm256_and_ps(positive, _mm256_div_ps(c, selectEight(positive, denom, one)));
    __m256 hh = _mm256_add_ps(_mm256_div_ps(h6, _mm256_set1_ps(6.0f)), _mm256_mul_ps(_mm256_set1_ps(shift.dh), w));
    // floor, as shiftFour takes it.
    __m256 whole = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(hh));
    whole = selectEight(_mm256_cmp_ps(whole, hh, _CMP_GT_OQ), _mm256_sub_ps(whole, one), whole);
    hh = _mm256_sub_ps(hh, whole);
    sat = _mm256_max_ps(
        _mm256_min_ps(_mm256_mul_ps(sat, _mm256_add_ps(one, _mm256_mul_ps(_mm256_set1_ps(shift.ds), w))), one), zero);
    const __m256 toward = shift.dl > 0 ? _mm256_sub_ps(one, l) : l;
    const __m256 moved = _mm256_add_ps(
        l, _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(shift.dl), w), _mm256_set1_ps(0.5f)), toward));
    const __m256 nl = _mm256_max_ps(_mm256_min_ps(moved, one), zero);
    const __m256 q = selectEight(_mm256_cmp_ps(nl, _mm256_set1_ps(0.5f), _CMP_LT_OQ),
                                 _mm256_mul_ps(nl, _mm256_add_ps(one, sat)),
                                 _mm256_sub_ps(_mm256_add_ps(nl, sat), _mm256_mul_ps(nl, sat)));
    const __m256 p = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), nl), q);
    const __m256 scale = _mm256_set1_ps(255.0f);
    const __m256i newRed =
        _mm256_cvtps_epi32(_mm256_mul_ps(hueToRgbEight(p, q, _mm256_add_ps(hh, _mm256_set1_ps(1.0f / 3))), scale));
    const __m256i newGreen = _mm256_cvtps_epi32(_mm256_mul_ps(hueToRgbEight(p, q, hh), scale));
    const __m256i newBlue =
        _mm256_cvtps_epi32(_mm256_mul_ps(hueToRgbEight(p, q, _mm256_sub_ps(hh, _mm256_set1_ps(1.0f / 3))), scale));
    const __m256i kept = _mm256_castps_si256(keep);
    storeEight(px, bytesEight(selectEightInt(kept, bl, newBlue)), bytesEight(selectEightInt(kept, gr, newGreen)),
               bytesEight(selectEightInt(kept, rd, newRed)));
}

// Eight pixels' blue, green and red bytes (the low halves) interleaved into px.
LUMIVEX_AVX2 inline void storeEight(uchar* px, __m128i blue, __m128i green, __m128i red)
{
    // Blue and green side by side, red apart.
    const __m128i blueGreen = _mm_unpacklo_epi64(blue, green);
    // blueGreen holds blue in bytes 0 to 7 and green in 8 to 15, so 0, 8, -1 places the first
    // pixel's pair and leaves a gap for red. outLo ends with the blue of the sixth pixel, and
    // outHi goes on with its green, 13, and its red, 5.
    const __m128i outLo = _mm_or_si128(
        _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5)),
        _mm_shuffle_epi8(red, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
    const __m128i outHi = _mm_or_si128(
        _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(red, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), outLo);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 16), outHi);
}

// One channel moved away from its grey by k, as bytes.
LUMIVEX_AVX2 inline __m128i awayFromGrey(__m256 channel, __m256 grey, __m256 k)
{
    return bytesEight(_mm256_cvtps_epi32(_mm256_add_ps(grey, _mm256_mul_ps(_mm256_sub_ps(channel, grey), k))));
}

// Color's saturation and vibrance on count pixels from src into dst, eight
// at a time while eight fit, in its operations' order; the pixels done.
LUMIVEX_AVX2 size_t saturateEights(const uchar* src, uchar* dst, size_t count, float saturation, float vibrance)
{
    const __m256 s = _mm256_set1_ps(saturation), v = _mm256_set1_ps(vibrance);
    const __m256 one = _mm256_set1_ps(1.0f);
    size_t x = 0;
    // Up to seven pixels at the end of the row are left over; the caller finishes them from the
    // returned index.
    for (; x + 8 <= count; x += 8, src += 24, dst += 24) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 16));
        const __m256 bl = _mm256_cvtepi32_ps(
            channelEight(lo, hi, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1)));
        const __m256 gr = _mm256_cvtepi32_ps(
            channelEight(lo, hi, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                         _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1)));
        const __m256 rd = _mm256_cvtepi32_ps(
            channelEight(lo, hi, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                         _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
        // Summed in the order blue, green, red like the scalar loop in Color, since float sums
        // depend on their order.
        const __m256 grey = _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.114f), bl), _mm256_mul_ps(_mm256_set1_ps(0.587f), gr)),
            _mm256_mul_ps(_mm256_set1_ps(0.299f), rd));
        const __m256 chroma = _mm256_div_ps(_mm256_sub_ps(_mm256_max_ps(_mm256_max_ps(bl, gr), rd),
                                                          _mm256_min_ps(_mm256_min_ps(bl, gr), rd)),
                                            _mm256_set1_ps(255.0f));
        const __m256 k = _mm256_mul_ps(s, _mm256_add_ps(one, _mm256_mul_ps(v, _mm256_sub_ps(one, chroma))));
        storeEight(dst, awayFromGrey(bl, grey, k), awayFromGrey(gr, grey, k), awayFromGrey(rd, grey, k));
    }
    return x;
}

// Eight pixels at a time from px while a whole eight fits before end; the
// first pixel not shifted.
LUMIVEX_AVX2 size_t shiftEights(uchar* px, size_t from, size_t to, const BandShift& shift)
{
    // px must already point at pixel from. Only the local copy of it advances, so the caller has
    // to work out its own pointer again from the returned index.
    size_t x = from;
    for (; x + 8 <= to; x += 8, px += 24)
        shiftEight(px, shift);
    return x;
}
#endif

// Shared by all Lumivex objects and atomic, so it can be flipped while other threads read it.
// Relaxed order will do, as no other data is published through it.
std::atomic<bool> g_wide{true};

bool wideHsl()
{
#if defined(LUMIVEX_WIDE)
    // The CPU is asked once, on the first call, while the switch is read again on every call where
    // AVX2 exists.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && g_wide.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

} // namespace

Lumivex::Lumivex() = default;
// Defined here, after CubeLut.h is included, so LumivexLut is a complete type where m_lut is
// destroyed.
Lumivex::~Lumivex() = default;

// The result owns its pixels and may outlive the QImage. A null image gives an empty Mat, which
// the filters pass straight through.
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
    // The view borrows the memory of rgb and is only read; constBits avoids the deep copy that
    // bits can cause. The step is bytesPerLine because rows may be padded: at width 5 Qt allocates
    // 16 bytes for 15 bytes of pixels.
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
    // The view already has the size and type of the result, so cvtColor writes straight into the
    // image's memory instead of allocating its own.
    cv::Mat view(image.height(), image.width(), CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
    cv::cvtColor(bgr, view, cv::COLOR_BGR2RGB);
    return image;
}

QPixmap Lumivex::cvMat2QPixmap(cv::Mat mat)
{
    return QPixmap::fromImage(cvMat2QImage(mat));
}

// Fills three 256-byte tables one after the other, blue from 0, green from 256 and red from 512.
// Returns false and leaves bgr alone when both sliders come to zero.
bool Lumivex::whiteBalanceTables(double temperature, double tint, std::array<uchar, 768>& bgr)
{
    if (allZero({float(temperature), float(tint)}))
        return false;
    const float t = unit(float(temperature));
    const float g = unit(float(tint));
    // Warmer lifts red and lowers blue; magenta lowers green. The gains are
    // scaled so that a mid grey keeps its luminance.
    float gain[3] = {std::exp2(-0.6f * t), std::exp2(-0.45f * g), std::exp2(0.6f * t)}; // b, g, r
    // For t 1 and g 0 the gains are about 0.66, 1 and 1.52 and luma is 1.085, so blue, green and
    // red are scaled by about 0.61, 0.92 and 1.40.
    const float luma = 0.0722f * gain[0] + 0.7152f * gain[1] + 0.2126f * gain[2];
    // The gains act on linear light, so each value is decoded, scaled and encoded again. Bright
    // values in a raised channel may clip at 255.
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

// Keeps the last table while path, modification time and size all match, and reads the file again
// otherwise. The pointer belongs to m_lut and is good only until a later call replaces or drops
// the table.
const LumivexLut* Lumivex::lutFor(const QString& path)
{
    const QFileInfo info(path);
    if (m_lut && m_lut->path == path && m_lut->modified == info.lastModified() && m_lut->bytes == info.size())
        return m_lut.get();
    auto lut = std::make_unique<LumivexLut>();
    QString error;
    if (!lut->read(path, &error)) {
        qCWarning(lcAdjust) << "LUT not applied:" << path << error;
        // The earlier table goes too, so a file that failed is tried again on the next call
        // instead of being remembered as bad.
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

// Exposure, brightness and contrast come first, as one table for all three channels. Saturation
// and vibrance then work on that toned picture. Either step is skipped when its sliders come to
// zero.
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
            // 0 and 1 stay in place while the values between them move. With b 1 the exponent is
            // 0.5, so 0.25 becomes 0.5.
            x = std::pow(x, std::exp2(-b));                                          // mid-tones
            // Positive contrast blends towards this S-curve, which keeps 0, 0.5 and 1: at c 1,
            // 0.25 becomes about 0.156. Negative contrast shrinks the distance from 0.5, to 30
            // percent of it at c -1.
            const float s = x * x * (3.0f - 2.0f * x);
            x = c >= 0 ? x + c * (s - x) : 0.5f + (x - 0.5f) * (1.0f + 0.7f * c);
            curve[i] = std::clamp(x, 0.0f, 1.0f);
        }
        // Into a new picture: the input is the caller's and stays as it is.
        cv::Mat curved;
        cv::LUT(mat, lutMat(curve), curved);
        out = curved;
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
        int x = 0;
#if defined(LUMIVEX_WIDE)
        if (wideHsl()) {
            x = int(saturateEights(src, dst, size_t(out.cols), s, v));
            src += 3 * x;
            dst += 3 * x;
        }
#endif
        for (; x < out.cols; ++x, src += 3, dst += 3) {
            const float bl = src[0], gr = src[1], rd = src[2];
            const float grey = 0.114f * bl + 0.587f * gr + 0.299f * rd;
            const float chroma = (std::max({bl, gr, rd}) - std::min({bl, gr, rd})) / 255.0f;
            // With s 1 and v 0.5, a chroma of 0.2 gives k 1.4, while a full chroma of 1 gives k 1
            // and so no vibrance.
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
        // x * (1 - x)^2 reaches 4/27 at 1/3, so the factor 6.75 = 27/4 brings the peak to 1; the
        // highlight bump is its mirror image.
        const float shadowBump = 6.75f * x * (1 - x) * (1 - x);  // peaks at 1/3
        const float highlightBump = 6.75f * x * x * (1 - x);     // peaks at 2/3
        // Both bumps are 0 at the ends, so black and white move through blacks and whites alone.
        // With b 1, black rises to 0.2, which is 51; with s 1, a value of 1/3 rises by 0.25 to
        // about 0.583.
        const float y = x + 0.25f * (h * highlightBump + s * shadowBump) + 0.2f * (w * x * x + b * (1 - x) * (1 - x));
        curve[i] = std::clamp(y, 0.0f, 1.0f);
    }
    cv::Mat out;
    cv::LUT(mat, lutMat(curve), out);
    return out;
}

// Shifts one band, 1 to 8, or the whole picture for band 0. Any other band number returns the
// picture as it is.
cv::Mat Lumivex::HSL(cv::Mat mat, int band, float hue, float saturation, float luminance)
{
    mat = asBgr(mat);
    if (mat.empty() || band < 0 || band > 8 || allZero({hue, saturation, luminance}))
        return mat;
    // The bands' weights, made once.
    static const std::array<std::array<float, 1440>, 9> kWeights = [] {
        std::array<std::array<float, 1440>, 9> weights{};
        weights[0].fill(1.0f);
        for (int b = 1; b <= 8; ++b)
            weights[size_t(b)] = bandWeights(b);
        return weights;
    }();
    BandShift shift{kWeights[size_t(band)]};
    shift.everyHue = band == 0;
    shift.dh = unit(hue) * 30.0f / 360.0f; // at most a sector's width
    shift.ds = unit(saturation);
    shift.dl = unit(luminance);

    cv::Mat out = mat.clone(); // continuous: its pixels are one run
    const size_t pixels = out.total();
    uchar* const first = out.ptr<uchar>(0);
    // Blocks of the run on OpenCV's pool; each pixel is shifted alone, so
    // the bytes do not depend on the blocks.
    const size_t blockCount = std::min<size_t>(kPoolBlocks, std::max<size_t>(1, pixels / kMinBlockPixels));
    // Read once before the blocks start, so they all use the same width even if the switch is
    // flipped meanwhile.
    const bool wide = wideHsl();
    cv::parallel_for_(cv::Range(0, int(blockCount)), [&](const cv::Range& blocks) {
        for (int block = blocks.start; block < blocks.end; ++block) {
            // Multiplying before dividing spreads the remainder and makes each block end where the
            // next begins. 100000 pixels make 6 blocks, the first from 0 to 16666 and the second
            // from there to 33333.
            const size_t from = pixels * size_t(block) / blockCount;
            const size_t to = pixels * size_t(block + 1) / blockCount;
            uchar* px = first + 3 * from;
            size_t x = from;
#if defined(LUMIVEX_WIDE)
            if (wide) {
                x = shiftEights(px, from, to, shift);
                px = first + 3 * x;
            }
#endif
#if defined(__SSE2__)
            for (; x + 4 <= to; x += 4, px += 12)
                shiftFour(px, shift);
#endif
            for (; x < to; ++x, px += 3)
                shiftPixel(px, shift);
        }
    }, double(blockCount));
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
    // Bands of rows at once on OpenCV's pool, as HSL's blocks.
    const int bands = std::min(kPoolBlocks, std::max(1, mat.rows / 8));
    cv::parallel_for_(cv::Range(0, mat.rows), [&](const cv::Range& rows) {
        std::vector<float> mask;
        for (int y = rows.start; y < rows.end; ++y)
            vignette.applyRow(y, mat.ptr<uchar>(y), out.ptr<uchar>(y), mask);
    }, double(bands));
    return out;
}

// Applies to the whole process, not to one object. A running Color call picks up the change at its
// next row, whereas HSL keeps the width it started with.
void Lumivex::setWideVectors(bool on)
{
    g_wide.store(on, std::memory_order_relaxed);
}

// Tells whether the 8-wide path would be taken now, so it is false while the switch is off, even
// on a CPU with AVX2.
bool Lumivex::hasWideVectors()
{
    return wideHsl();
}
