/*
 * Darkens or lightens the outer part of an 8-bit BGR picture, one row at a time. The constructor
 * turns the slider values into edges, gains and per-column squared distances, which the const
 * methods afterwards only read. For a row, applyRow asks maskRow for the masks and for the run of
 * columns the effect cannot reach, copies that run, and recolours both sides of it. There
 * applyEights takes whole groups of eight where AVX2 is on, and apply takes what is left, so both
 * must do the same float operations in the same order.
 */
#include "LumivexVignette.h"

#include "Lumivex.h"
#include "SliderUnit.h"

#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Says only that the compiler can build the AVX2 code; whether it runs is asked per row through
// Lumivex::hasWideVectors.
#define VIGNETTE_WIDE 1
#endif

LumivexVignette::LumivexVignette(int cols, int rows, float amount, float size, float roundness, float feather,
                                 float exposure, float highlight)
    : m_cols(std::max(cols, 0))
{
    const float a = sliderUnit(amount);
    const float e = sliderUnit(exposure);
    m_identity = a == 0.0f && e == 0.0f;
    m_amount = a;
    m_highlight = sliderUnit(highlight);
    // Negative roundness, size and feather count as 0, while amount, exposure and highlight keep
    // their sign.
    const float round = std::max(0.0f, sliderUnit(roundness));
    const float radius = 0.55f + 0.75f * std::max(0.0f, sliderUnit(size));
    // At least 0.25, so the edges never meet and smoothstep never divides by 0. Size 0 and feather
    // 0 give edges 0.425 and 0.675; feather 100 gives -0.025 and 1.125, where even the centre has
    // a small mask.
    const float width = 0.25f + 0.9f * std::max(0.0f, sliderUnit(feather));
    m_edge0 = radius - width / 2;
    m_edge1 = radius + width / 2;
    const float cx = cols / 2.0f, cy = rows / 2.0f;
    // In a 400 x 200 frame, round 0 scales by 1/200 and 1/100, so all four sides lie at distance
    // 1. Round 1 scales both by 1/100, which puts the left and right sides at distance 2.
    const float shortSide = std::min(cx, cy);
    // Round 0 follows the frame's shape; round 1 is a circle.
    const float sx = 1.0f / (cx + (shortSide - cx) * round);
    m_sy = 1.0f / (cy + (shortSide - cy) * round);
    m_cy = cy;
    m_ux.resize(size_t(m_cols));
    for (int x = 0; x < m_cols; ++x) {
        // Distances are taken at pixel centres, hence the 0.5: four columns lie at -1.5, -0.5, 0.5
        // and 1.5 before scaling.
        const float u = (x + 0.5f - cx) * sx;
        m_ux[size_t(x)] = u * u;
    }
    for (int i = 0; i < 256; ++i)
        m_unit[size_t(i)] = i / 255.0f;
    // Exposure 100 gives a gain of about 2.83 at mask 1, exposure -100 about 0.354, and 0 gives
    // exactly 1.
    m_gainAt1 = std::exp2(1.5f * e);
    // Well inside the inner edge the mask is 0; the margin keeps the test on
    // the safe side of the exact one.
    const float inner = std::max(0.0f, m_edge0);
    // With an inner edge at or below 0 this is 0, and the strict comparison in maskRow then finds
    // no pixel inside.
    m_surelyInside = inner * inner * 0.999f;
}

void LumivexVignette::maskRow(int y, float* mask, int& first, int& last) const
{
    const float v = (y + 0.5f - m_cy) * m_sy;
    const float vv = v * v;
    // The columns' distances fall to the centre and rise after it, so the
    // pixels well inside are one run, found by halving.
    auto inside = [&](float ux) { return ux + vv < m_surelyInside; };
    const auto begin = m_ux.begin();
    // The searched part reaches past the centre (columns 0 to 2 of 4 or of 5), so if none of it is
    // inside, nothing in the row is. The min matters for a picture without columns.
    const auto middle = begin + std::min(m_cols, m_cols / 2 + 1);
    const auto from = std::partition_point(begin, middle, [&](float ux) { return !inside(ux); });
    if (from == middle) {
        first = last = m_cols; // nothing is inside
    } else {
        first = int(from - begin);
        // From the first inside column on, the test is true and then false, the order
        // partition_point needs.
        last = int(std::partition_point(from, m_ux.end(), inside) - begin);
    }
    // The run between first and last is not written, so a reused buffer still holds an earlier
    // row's values there.
    masks(0, first, vv, mask);
    masks(last, m_cols, vv, mask);
}

void LumivexVignette::masks(int from, int to, float vv, float* mask) const
{
    int x = from;
#if defined(__SSE2__)
    // Four at a time: square root, division and clamp are exact per lane, so
    // each mask is the one smoothstep gives.
    const __m128 distance2 = _mm_set1_ps(vv);
    const __m128 edge0 = _mm_set1_ps(m_edge0);
    const __m128 span = _mm_set1_ps(m_edge1 - m_edge0);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
    for (; x + 4 <= to; x += 4) {
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_loadu_ps(m_ux.data() + x), distance2));
        const __m128 t = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(d, edge0), span), zero), one);
        _mm_storeu_ps(mask + x, _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(three, _mm_mul_ps(two, t))));
    }
#endif
    // Takes the last one to three columns, or the whole range without SSE2.
    for (; x < to; ++x)
        mask[x] = smoothstep(m_edge0, m_edge1, std::sqrt(m_ux[size_t(x)] + vv));
}

void LumivexVignette::applyRow(int y, const uchar* bgr, uchar* out, std::vector<float>& mask) const
{
    mask.resize(size_t(m_cols));
    int first = 0, last = 0;
    maskRow(y, mask.data(), first, last);
    std::copy(bgr + 3 * first, bgr + 3 * last, out + 3 * first);
    const bool wide = Lumivex::hasWideVectors();
    auto outside = [&](int from, int to) {
        // applyEights returns the first column it did not do, so at most seven are left here when
        // it ran.
        for (int x = wide ? applyEights(bgr, out, mask.data(), from, to) : from; x < to; ++x) {
            const uchar* src = bgr + 3 * x;
            uchar* dst = out + 3 * x;
            const float m = mask[size_t(x)];
            if (m <= 0.0f) {
                dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
                continue;
            }
            apply(m, highlightFactor(src[0], src[1], src[2]), src, dst);
        }
    };
    outside(0, first);
    outside(last, m_cols);
}

#if defined(VIGNETTE_WIDE)
namespace {

// One channel of eight packed pixels (the 24 bytes in lo and the low half
// of hi) as eight floats.
__attribute__((target("avx2"))) inline __m256 channelEight(__m128i lo, __m128i hi, __m128i pickLo, __m128i pickHi)
{
    // An index of -1 yields a zero byte, so the OR joins the bytes picked from lo with those
    // picked from hi.
    return _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_or_si128(_mm_shuffle_epi8(lo, pickLo), _mm_shuffle_epi8(hi, pickHi))));
}

// Eight floats rounded to the nearest and saturated to 0..255 (as the
// four-wide pack does) as eight bytes in the low half.
__attribute__((target("avx2"))) inline __m128i bytesEight(__m256 v)
{
    __m256i n = _mm256_cvtps_epi32(v);
    n = _mm256_max_epi32(_mm256_min_epi32(n, _mm256_set1_epi32(255)), _mm256_setzero_si256());
    const __m256i low = _mm256_shuffle_epi8(
        n, _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1, -1, -1, -1,
                            -1, -1, -1, -1, -1, -1, -1, -1));
    // The shuffle worked in each 128-bit half separately; this brings double words 0 and 4
    // together and fills the rest from double word 1, which is zero.
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(low, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1)));
}

} // namespace

// Built for AVX2 without FMA: apply and highlightFactor's operations in
// their order, each rounding on its own, so the same bytes.
__attribute__((target("avx2"))) int LumivexVignette::applyEights(const uchar* bgr, uchar* out, const float* mask,
                                                                int from, int to) const
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 byteMax = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 highlight = _mm256_set1_ps(m_highlight);
    const __m256 amount = _mm256_set1_ps(m_amount);
    const __m256 gainStep = _mm256_set1_ps(m_gainAt1 - 1.0f);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        const __m256 m = _mm256_loadu_ps(mask + x);
        const __m256 untouched = _mm256_cmp_ps(m, zero, _CMP_LE_OQ);
        const uchar* src = bgr + 3 * x;
        uchar* dst = out + 3 * x;
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        // Eight pixels are 24 bytes: 16 in lo and 8 here. A full 16-byte load would read past
        // them.
        const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 16));
        if (_mm256_movemask_ps(untouched) == 0xFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), lo);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), hi);
            continue;
        }
        // Blue sits at bytes 0, 3, 6 up to 21; the last two, 18 and 21, are bytes 2 and 5 of hi.
        const __m256 b = channelEight(lo, hi, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                      _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1));
        const __m256 g = channelEight(lo, hi, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                      _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1));
        const __m256 r = channelEight(lo, hi, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                      _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1));
        // highlightFactor
        const __m256 luma = _mm256_div_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.114f), b), _mm256_mul_ps(_mm256_set1_ps(0.587f), g)),
                          _mm256_mul_ps(_mm256_set1_ps(0.299f), r)),
            byteMax);
        // Half serves twice: as the lower edge 0.5 and as the span from 0.5 to 1.
        const __m256 t = _mm256_min_ps(_mm256_max_ps(_mm256_div_ps(_mm256_sub_ps(luma, half), half), zero), one);
        const __m256 smooth =
            _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_sub_ps(_mm256_set1_ps(3.0f), _mm256_mul_ps(_mm256_set1_ps(2.0f), t)));
        const __m256 factor = _mm256_sub_ps(one, _mm256_mul_ps(highlight, smooth));
        // apply
        const __m256 mm = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(m, factor), zero), _mm256_set1_ps(1.5f));
        const __m256 gain = _mm256_add_ps(one, _mm256_mul_ps(gainStep, mm));
        // A negative highlight can raise the factor to 2 and mm to 1.5. Capping reach at 1 keeps
        // amount -1 from turning the darkening factor negative; the gain uses mm uncapped and at
        // exposure -100 still stays at about 0.03.
        const __m256 reach = _mm256_min_ps(mm, one);
        __m256 channel[3] = {_mm256_div_ps(b, byteMax), _mm256_div_ps(g, byteMax), _mm256_div_ps(r, byteMax)};
        __m128i bytes[3];
        const __m256 darken = _mm256_add_ps(one, _mm256_mul_ps(amount, reach));
        for (int c = 0; c < 3; ++c) {
            const __m256 value = channel[c];
            const __m256 moved = m_amount < 0
                ? _mm256_mul_ps(value, darken)
                : _mm256_add_ps(value, _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(one, value), amount), reach));
            bytes[c] = bytesEight(_mm256_mul_ps(_mm256_mul_ps(moved, gain), byteMax));
        }
        const __m128i blueGreen = _mm_unpacklo_epi64(bytes[0], bytes[1]);
        // Blue is in bytes 0 to 7 of blueGreen and green in 8 to 15. The first 16 output bytes end
        // with blue of pixel 5, so outHi starts with its green.
        __m128i outLo = _mm_or_si128(
            _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5)),
            _mm_shuffle_epi8(bytes[2], _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
        __m128i outHi = _mm_or_si128(
            _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
            _mm_shuffle_epi8(bytes[2], _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
        // Pixels with a mask of 0 or less keep their bytes.
        const int kept = _mm256_movemask_ps(untouched);
        if (kept) {
            // Spread each pixel's flag over its three bytes.
            alignas(16) uchar flags[32] = {};
            for (int k = 0; k < 8; ++k)
                if (kept >> k & 1)
                    flags[3 * k] = flags[3 * k + 1] = flags[3 * k + 2] = 0xFF;
            const __m128i flagLo = _mm_load_si128(reinterpret_cast<const __m128i*>(flags));
            const __m128i flagHi = _mm_load_si128(reinterpret_cast<const __m128i*>(flags + 16));
            // The blend looks at the top bit of each flag byte, and 0xFF picks the original byte.
            outLo = _mm_blendv_epi8(outLo, lo, flagLo);
            outHi = _mm_blendv_epi8(outHi, hi, flagHi);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), outLo);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), outHi);
    }
    return x;
}
#else
int LumivexVignette::applyEights(const uchar*, uchar*, const float*, int from, int) const
{
    return from;
}
#endif
