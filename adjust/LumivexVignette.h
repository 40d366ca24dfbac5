#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The vignette of Lumivex::Vignette taken apart, so that a caller working in
// its own pixel layout gives the same pixels: a mask per pixel, which
// depends only on where the pixel lies, a highlight factor per colour, and
// the step that turns a colour, its mask and its factor into the new colour.
// Lumivex::Vignette is these three over an 8-bit BGR picture.
class LumivexVignette
{
public:
    // Values as Lumivex::Vignette takes them, for a cols x rows picture.
    LumivexVignette(int cols, int rows, float amount, float size, float roundness, float feather, float exposure,
                    float highlight);

    // True when every pixel stays as it is (amount and exposure at 0).
    bool isIdentity() const { return m_identity; }

    // The mask of each pixel of row y into mask[0..cols). 0 (or less) leaves
    // the pixel as it is. The pixels from first to last (exclusive) lie well
    // inside the inner edge: their mask is 0 and is not written.
    void maskRow(int y, float* mask, int& first, int& last) const;

    // The highlight factor of a colour (8-bit blue, green, red).
    float highlightFactor(int blue, int green, int red) const
    {
        const float luma = (0.114f * blue + 0.587f * green + 0.299f * red) / 255.0f;
        return 1.0f - m_highlight * smoothstep(0.5f, 1.0f, luma);
    }

    // The vignetted colour of a pixel with mask > 0 and the colour's highlight
    // factor; in and out hold three channels in any order.
    void apply(float mask, float factor, const uchar* in, uchar* out) const
    {
        const float mm = std::clamp(mask * factor, 0.0f, 1.5f);
        const float gain = 1.0f + (m_gainAt1 - 1.0f) * mm;
        const float reach = std::min(mm, 1.0f);
#if defined(__SSE2__)
        // The three channels side by side: the same operations in the same
        // order on each, and the same rounding to the nearest, so the same bytes.
        const __m128 value = _mm_setr_ps(m_unit[in[0]], m_unit[in[1]], m_unit[in[2]], 0.0f);
        __m128 moved;
        if (m_amount < 0) {
            moved = _mm_mul_ps(value, _mm_set1_ps(1.0f + m_amount * reach));
        } else {
            const __m128 room = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), value), _mm_set1_ps(m_amount));
            moved = _mm_add_ps(value, _mm_mul_ps(room, _mm_set1_ps(reach)));
        }
        moved = _mm_mul_ps(_mm_mul_ps(moved, _mm_set1_ps(gain)), _mm_set1_ps(255.0f));
        __m128i bytes = _mm_cvtps_epi32(moved);
        const __m128i words = _mm_packs_epi32(bytes, bytes);
        bytes = _mm_packus_epi16(words, words);
        const int packed = _mm_cvtsi128_si32(bytes);
        out[0] = uchar(packed);
        out[1] = uchar(packed >> 8);
        out[2] = uchar(packed >> 16);
#else
        for (int c = 0; c < 3; ++c) {
            float value = m_unit[in[c]];
            value = m_amount < 0 ? value * (1.0f + m_amount * reach) : value + (1.0f - value) * m_amount * reach;
            out[c] = cv::saturate_cast<uchar>(value * gain * 255.0f);
        }
#endif
    }

    // Row y of an 8-bit BGR picture (cols pixels) into out.
    void applyRow(int y, const uchar* bgr, uchar* out, std::vector<float>& mask) const;

    static float smoothstep(float edge0, float edge1, float x)
    {
        const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }

private:
    void masks(int from, int to, float vv, float* mask) const;
    // The pixels from..to of a row as applyRow takes them, eight at a time
    // with AVX2 while eight fit; the first pixel not done.
    int applyEights(const uchar* bgr, uchar* out, const float* mask, int from, int to) const;

    int m_cols = 0;
    bool m_identity = true;
    float m_amount = 0;
    float m_highlight = 0;
    float m_gainAt1 = 1;
    float m_edge0 = 0;
    float m_edge1 = 0;
    float m_surelyInside = 0;
    float m_cy = 0;
    float m_sy = 0;
    std::vector<float> m_ux; // squared horizontal distance of each column
    std::array<float, 256> m_unit{}; // each 8-bit value / 255
};
