#pragma once

#include <opencv2/core.hpp>

namespace torvelle {

struct TorvelleState;

// Draws every title of the state's list onto `picture` for time `t` (frames),
// each at the position its animation kind gives. Stores the progress and
// each title's position and, for kinds 0 to 2, its measured extent.
void drawTitles(TorvelleState& state, cv::Mat& picture, float t);

// Animation progress of a title at time `t`, clamped to 0..1.
double titleProgress(float t, float startTime, float duration);

} // namespace torvelle
