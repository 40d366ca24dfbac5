#pragma once

#include "records/SClipRect.h"
#include "records/SColorSetting.h"
#include "records/SPageStyle.h"
#include "records/SPhotoEdit.h"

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
    // The edit the two files above show, which the views turn and flip the
    // effect file by: the record's edit may be newer while they are written.
    SPhotoEdit filesEdit;
    SImageInfo* info = nullptr; // set by import, never changed
    int animalIndex = 0;  // slide transition
    std::unique_ptr<SPageStyle> title; // the slide's title, owned; null for none
    // The item owns its saved crop and colours; replacing one frees the old.
    std::unique_ptr<SClipRect> clip;
    std::unique_ptr<SColorSetting> color;

    // The saved crop, turn, flip and colours as one value, in its one form.
    SPhotoEdit edit() const
    {
        SPhotoEdit out;
        if (clip)
            out.clip = *clip;
        out.rotate = rotate;
        out.flipState = flipState;
        if (color)
            out.color = *color;
        return out.normalized();
    }
    // Stores an edit; no crop and no colours are kept as no records at all.
    void setEdit(const SPhotoEdit& value)
    {
        const SPhotoEdit kept = value.normalized();
        rotate = kept.rotate;
        flipState = kept.flipState;
        clip = kept.clip.isValid() ? std::make_unique<SClipRect>(kept.clip) : nullptr;
        color = kept.hasColor() ? std::make_unique<SColorSetting>(kept.color) : nullptr;
    }
    // Whether the files show the saved edit; with no edit there are none to show it.
    bool filesShowEdit() const { return lastFile.isEmpty() ? edit().isNone() : filesEdit == edit(); }
};
