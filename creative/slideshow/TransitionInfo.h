#pragma once

#include <opencv2/core.hpp>

// The input of one frame of a transition between two slides. Copies share
// the pixel data of both pictures.
struct TransitionInfo
{
    cv::Mat from; // 8-bit BGR
    cv::Mat to;
    int width = 1920;
    int height = 1080;
    float frame = 5.0f; // 1-based
    float frameCount = 10.0f;
    int type = 0;
    bool flag = false; // reserved: always false
};
