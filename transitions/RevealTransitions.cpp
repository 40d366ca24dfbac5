#include "TransitionFamilies.h"
#include "TransitionModule.h"

#include <algorithm>
#include <cmath>

// Each mask says when a point turns; the layer scales every mask so that its
// last point turns at 1, so a mask only has to grow the right way.
namespace transitions {
namespace {

constexpr float kPi = 3.14159265358979f;

float frac(float x) { return x - std::floor(x); }
float centred(float x) { return std::fabs(x - 0.5f) * 2.0f; } // 0 at the centre, 1 at the edge

// Angle of (x, y) in [0, 2 pi).
float angle(float x, float y)
{
    const float a = std::atan2(y, x);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

bool insideHeart(float x, float y)
{
    const float q = x * x + y * y - 1.0f;
    return q * q * q - x * x * y * y * y <= 0.0f;
}

} // namespace

float wipeUp(float, float v, float) { return 1.0f - v; }
float wipeDown(float, float v, float) { return v; }
float wipeLeft(float u, float, float) { return 1.0f - u; }
float wipeRight(float u, float, float) { return u; }
float rowMerge(float u, float, float) { return 1.0f - centred(u); }
float rowSplit(float u, float, float) { return centred(u); }
float colMerge(float, float v, float) { return 1.0f - centred(v); }
float colSplit(float, float v, float) { return centred(v); }

float bilateral(float u, float v, float)
{
    const int band = static_cast<int>(v * 8.0f);
    return band % 2 == 0 ? u : 1.0f - u;
}

float horShutter(float, float v, float) { return frac(v * 10.0f); }
float verShutter(float u, float, float) { return frac(u * 16.0f); }
float crossShutter(float u, float v, float) { return std::min(frac(v * 6.0f), frac(u * 10.0f)); }
float wipeRightDown(float u, float v, float) { return u + v; }
float wipeRightUp(float u, float v, float) { return u + 1.0f - v; }
float boxOut(float u, float v, float) { return std::max(centred(u), centred(v)); }
float boxIn(float u, float v, float) { return 1.0f - std::max(centred(u), centred(v)); }

float windmillCw(float u, float v, float a)
{
    const float quarter = kPi / 2.0f;
    return std::fmod(angle((u - 0.5f) * a, v - 0.5f), quarter) / quarter;
}

float windmillCcw(float u, float v, float a) { return 1.0f - windmillCw(u, v, a); }

float barsColumns(float u, float, float) { return transitionNoise(static_cast<unsigned>(u * 96.0f), 7u); }
float barsRows(float, float v, float) { return transitionNoise(11u, static_cast<unsigned>(v * 54.0f)); }
float crossSplit(float u, float v, float) { return std::min(centred(u), centred(v)); }
float crossMerge(float u, float v, float) { return 1.0f - std::min(centred(u), centred(v)); }

float circle(float u, float v, float a)
{
    const float x = (u - 0.5f) * a;
    const float y = v - 0.5f;
    return std::sqrt(x * x + y * y);
}

float vRight(float u, float v, float) { return u + centred(v) * 0.4f; }
float vLeft(float u, float v, float) { return 1.0f - u + centred(v) * 0.4f; }
float vUp(float u, float v, float) { return 1.0f - v + centred(u) * 0.4f; }
float vDown(float u, float v, float) { return v + centred(u) * 0.4f; }

// The smallest scale of the heart curve that holds the point, found by
// halving: the curve is star-shaped about its centre.
float heart(float u, float v, float a)
{
    const float x = (u - 0.5f) * a;
    const float y = 0.45f - v; // the heart's point down, a little above the centre
    float low = 0.0f;
    float high = 4.0f;
    for (int i = 0; i < 18; ++i) {
        const float mid = (low + high) / 2.0f;
        if (insideHeart(x / mid, y / mid))
            high = mid;
        else
            low = mid;
    }
    return high;
}

float horRipples(float u, float v, float) { return u + 0.08f * std::sin(v * 6.0f * 2.0f * kPi); }
float verRipples(float u, float v, float) { return v + 0.08f * std::sin(u * 8.0f * 2.0f * kPi); }

// A hand pinned at the bottom left corner sweeping up from the bottom edge.
float sweepUp(float u, float v, float a)
{
    return angle(u * a, 1.0f - v) / (kPi / 2.0f);
}

// A hand sweeping once round the centre from two o'clock (from twelve, half
// way would look like a wipe).
float sweepOut(float u, float v, float a)
{
    const float fromTwo = angle(v - 0.5f, (u - 0.5f) * a) + 2.0f * kPi / 3.0f;
    return std::fmod(fromTwo, 2.0f * kPi) / (2.0f * kPi);
}

} // namespace transitions
