#pragma once

#include "editor/CImgColorEdit.h"

#include <QImage>

#include <opencv2/core.hpp>

// What the colour editor renders from and keeps between two steps: the
// source picture, the base (the source with every adjustment but the cached
// layer) and the last result. A photo switch fills one on the loader thread,
// and the editor takes it over whole on the GUI thread.
struct CImgColorEditCache
{
    QImage source;
    CImgColorEdit::ExColorType cached = CImgColorEdit::NoColorType;
    cv::Mat base;
    cv::Mat result;
};
