#pragma once

#include <opencv2/core/mat.hpp>

// What one transition kind fills in: exactly one of the two ways to draw.
//
// reveal: the moment, from 0 to 1, at which the point (u, v) of the frame
// (both 0..1, aspect = width / height) turns from `from` into `to`. The layer
// samples it once per frame size, scales it so that the last point turns at
// 1, and blends a band `softness` wide (in the same time units) at the edge.
//
// compose: draws the frame at progress t (0..1) into out (already of the
// frame's size and type) from the two pictures, both already of that size.
struct STransitionModule
{
    const char* name;
    float (*reveal)(float u, float v, float aspect);
    void (*compose)(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out);
    float softness;
};

// The kinds in the order the slideshow offers them; null outside the range.
const STransitionModule* transitionModule(int kind);
int transitionModuleCount();

// A stable pseudo-random value in [0, 1) for an integer cell, the same on
// every run, so a dissolve looks the same in preview and export.
float transitionNoise(unsigned x, unsigned y);
