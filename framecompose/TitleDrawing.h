#pragma once

#include "TextInfo.h"

#include <opencv2/core.hpp>

namespace torvelle {

struct TorvelleState;

// Draws every title of the state's list onto `picture` for time `t` (frames),
// each at the position its animation kind gives. Stores the progress and
// each title's position and, for kinds 0 to 2, its measured extent.
void drawTitles(TorvelleState& state, cv::Mat& picture, float t);

// One title alone, as drawTitles draws it once its animation has finished:
// fills its textWidth and textHeight (its box stands with the middle of its
// bottom edge on x, y) and returns that box with the glyphs at 255 on 0
// (8-bit, one channel); empty for an empty text or a missing font.
cv::Mat drawFinishedTitle(TextInfo& title);

// Animation progress of a title at time `t`, clamped to 0..1.
double titleProgress(float t, float startTime, float duration);

} // namespace torvelle
