#pragma once

#include "records/SClipRect.h"
#include "records/SColorSetting.h"
#include "records/SPageStyle.h"

#include <QString>

#include <memory>

struct SImageInfo;

// One photo of the library, shared by pointer between the navigation nodes,
// the models and the tools; none of them owns it.
struct SImageModelData
{
    bool selected = true; // a freshly imported batch shows as selected
    bool like = false;
    int dataIndex = 0;    // row in the preview list model
    int rotate = 0;       // saved editor state
    int flipState = 0;
    float zoom = 1.0f;
    QString colorFile;    // colour-edited picture
    QString lastFile;     // last edited picture
    SImageInfo* info = nullptr; // set by import, never changed
    int animalIndex = 0;  // slide transition
    std::unique_ptr<SPageStyle> title; // the slide's title, owned; null for none
    // The item owns its saved crop and colours; replacing one frees the old.
    std::unique_ptr<SClipRect> clip;
    std::unique_ptr<SColorSetting> color;
};
