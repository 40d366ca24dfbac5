#pragma once

#include <algorithm>
#include <cmath>

// A slider value (-100..100) as -1..1; anything that is not a number counts as 0.
inline float sliderUnit(float sliderValue)
{
    if (!std::isfinite(sliderValue))
        return 0.0f;
    return std::clamp(sliderValue / 100.0f, -1.0f, 1.0f);
}
