/*
 * Declares the functions that draw the kinds, in two shapes. A mask takes a point (u, v) and the
 * aspect a and returns a number that grows with the moment the point turns; its scale is free,
 * because the layer stretches each mask afterwards. The other functions draw a whole frame at
 * progress t into out; the motion kinds read the frame size from out, so it must be allocated at
 * full size before the call.
 */
#pragma once

#include <opencv2/core/mat.hpp>

// The transition kinds, by family; TransitionTable.cpp puts them in order.
namespace transitions {

// Masks: when each point turns (see STransitionModule::reveal).
float wipeUp(float u, float v, float a);
float wipeDown(float u, float v, float a);
float wipeLeft(float u, float v, float a);
float wipeRight(float u, float v, float a);
// Reads u alone: 1 - |u - 0.5| * 2 is 0 at the left and right edges and 1 on the centre column, so
// the new picture closes in from both sides.
float rowMerge(float u, float v, float a);
float rowSplit(float u, float v, float a);
float colMerge(float u, float v, float a);
float colSplit(float u, float v, float a);
float bilateral(float u, float v, float a);
float horShutter(float u, float v, float a);
float verShutter(float u, float v, float a);
float crossShutter(float u, float v, float a);
// The sum runs from 0 at the top left to 2 at the bottom right, so it relies on the layer's
// scaling to end at 1.
float wipeRightDown(float u, float v, float a);
float wipeRightUp(float u, float v, float a);
float boxOut(float u, float v, float a);
float boxIn(float u, float v, float a);
float windmillCw(float u, float v, float a);
float windmillCcw(float u, float v, float a);
float barsColumns(float u, float v, float a);
float barsRows(float u, float v, float a);
float crossSplit(float u, float v, float a);
float crossMerge(float u, float v, float a);
float circle(float u, float v, float a);
float vRight(float u, float v, float a);
float vLeft(float u, float v, float a);
float vUp(float u, float v, float a);
float vDown(float u, float v, float a);
float heart(float u, float v, float a);
float horRipples(float u, float v, float a);
float verRipples(float u, float v, float a);
float sweepUp(float u, float v, float a);
float sweepOut(float u, float v, float a);

// Motion: pictures that move or change size.
void pushUp(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void pushDown(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void pushRight(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void pushLeft(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void moveUp(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void moveDown(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void moveRight(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void moveLeft(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void zoomIn(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void zoomOut(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
// Each leg lasts 0.55 of the time and they overlap from 0.45 to 0.55: at t = 0.5 `from` has gone
// 91% of the way down and `to` has risen 9% from the bottom.
void downThenUp(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void upThenDown(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void leftThenRight(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void rightThenLeft(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);

// Blends: every point changes colour at once.
void cut(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void crossFade(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void flash(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void dissolveWhite(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
void dissolveBlack(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);

} // namespace transitions
