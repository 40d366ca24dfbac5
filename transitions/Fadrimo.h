#pragma once

#include <opencv2/core/mat.hpp>

#include <memory>
#include <string>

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

// Transition frames between two pictures. Both pictures are fitted into the
// frame (aspect kept, centred on black) whatever their size or depth; an
// empty picture stands for a black one. Frame frameCount is exactly the
// fitted `to`. An instance keeps the fitted pictures and the masks of the
// last kinds it drew, so a run of frames over the same pictures is cheap;
// use one instance per thread.
class Fadrimo
{
public:
    Fadrimo();
    ~Fadrimo();
    Fadrimo(const Fadrimo&) = delete;
    Fadrimo& operator=(const Fadrimo&) = delete;

    // An 8-bit BGR frame of exactly width x height (at least 1 x 1).
    cv::Mat GetMat(TransitionInfo info);

    // The kinds offered, numbered 0 .. kindCount() - 1; a kind outside that
    // range draws as a cross-fade.
    static int kindCount();
    static std::string kindName(int kind);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
