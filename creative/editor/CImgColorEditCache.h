#pragma once

#include "records/SColorSetting.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <array>

// What the colour editor renders from and keeps between two steps: the
// source picture, the picture entering each layer of the chain and the last
// result. The layers run in one order, whichever control moved (white
// balance last), the order a reopened photo and its export use, so a step
// runs the moved layer and those after it from the picture kept before it.
// A photo switch fills one on the loader thread, and the editor takes it
// over whole on the GUI thread.
struct CImgColorEditCache
{
    // The layers in the order they run. HSL band 0 is none of them: it is
    // kept with the values but never rendered.
    enum Layer {
        Lut3DLayer = 0,
        ColorLayer,
        LightLayer,
        FirstBandLayer, // bands 1 to 8
        VignetteLayer = FirstBandLayer + SColorSetting::kBands - 1,
        WhiteBalanceLayer,
        LayerCount
    };

    // The layers up to band 8 change each colour alone, so they run over
    // the source's palette, each distinct colour once; the picture is made
    // from the palette (through index) only before the vignette, which
    // depends on where a pixel lies.
    static constexpr int kLastColourLayer = VignetteLayer - 1;

    QImage source;
    // Each pixel's slot in the source's palette (32-bit, the source's size).
    cv::Mat index;
    // before[k]: the source through every layer ahead of k, made with the
    // values in made: the palette (one row) up to kLastColourLayer, the
    // picture from the vignette on; valid for k < ready.
    std::array<cv::Mat, LayerCount> before;
    int ready = 0;
    SColorSetting made;
    // The source through every layer with made; valid when complete.
    cv::Mat result;
    bool complete = false;
};
