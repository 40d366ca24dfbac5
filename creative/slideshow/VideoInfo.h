#pragma once

#include <QString>

// The renderer's progress through the clip it shows, sent with every frame.
struct VideoInfo
{
    QString text;
    double duration = 0.0;
    double frameCount = 0.0;
    double frameIndex = 0.0;
    double start = 0.0;
    double end = 0.0;
};
