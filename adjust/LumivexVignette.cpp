#include "LumivexVignette.h"

#include "SliderUnit.h"

#include <cmath>

LumivexVignette::LumivexVignette(int cols, int rows, float amount, float size, float roundness, float feather,
                                 float exposure, float highlight)
    : m_cols(std::max(cols, 0))
{
    const float a = sliderUnit(amount);
    const float e = sliderUnit(exposure);
    m_identity = a == 0.0f && e == 0.0f;
    m_amount = a;
    m_highlight = sliderUnit(highlight);
    const float round = std::max(0.0f, sliderUnit(roundness));
    const float radius = 0.55f + 0.75f * std::max(0.0f, sliderUnit(size));
    const float width = 0.25f + 0.9f * std::max(0.0f, sliderUnit(feather));
    m_edge0 = radius - width / 2;
    m_edge1 = radius + width / 2;
    const float cx = cols / 2.0f, cy = rows / 2.0f;
    const float shortSide = std::min(cx, cy);
    // Round 0 follows the frame's shape; round 1 is a circle.
    const float sx = 1.0f / (cx + (shortSide - cx) * round);
    m_sy = 1.0f / (cy + (shortSide - cy) * round);
    m_cy = cy;
    m_ux.resize(size_t(m_cols));
    for (int x = 0; x < m_cols; ++x) {
        const float u = (x + 0.5f - cx) * sx;
        m_ux[size_t(x)] = u * u;
    }
    for (int i = 0; i < 256; ++i)
        m_unit[size_t(i)] = i / 255.0f;
    m_gainAt1 = std::exp2(1.5f * e);
    // Well inside the inner edge the mask is 0; the margin keeps the test on
    // the safe side of the exact one.
    const float inner = std::max(0.0f, m_edge0);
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
    const auto middle = begin + std::min(m_cols, m_cols / 2 + 1);
    const auto from = std::partition_point(begin, middle, [&](float ux) { return !inside(ux); });
    if (from == middle) {
        first = last = m_cols; // nothing is inside
    } else {
        first = int(from - begin);
        last = int(std::partition_point(from, m_ux.end(), inside) - begin);
    }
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
    for (; x < to; ++x)
        mask[x] = smoothstep(m_edge0, m_edge1, std::sqrt(m_ux[size_t(x)] + vv));
}

void LumivexVignette::applyRow(int y, const uchar* bgr, uchar* out, std::vector<float>& mask) const
{
    mask.resize(size_t(m_cols));
    int first = 0, last = 0;
    maskRow(y, mask.data(), first, last);
    std::copy(bgr + 3 * first, bgr + 3 * last, out + 3 * first);
    auto outside = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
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
