#pragma once

#include "TextInfo.h"

#include <QList>

#include <string>

// One clip as the frame composer gets it: the page's paths (UTF-8), its box
// in frame pixels and its titles.
struct SMergeInfo
{
    std::string name;
    std::string folderPath;
    std::string videoPath;
    std::string maskPath;
    int maskWidth = 0;
    int maskHeight = 0;
    int maskX = 0;
    int maskY = 0;
    bool onlyVideo = false;
    bool isErode = false;
    QList<TextInfo> titles;
};
