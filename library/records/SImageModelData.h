#pragma once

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
    // The saved crop, turn, flip and colours, kept in their one form
    // (normalized), so "no edit" is exactly SPhotoEdit().
    SPhotoEdit edit;
    float zoom = 1.0f;    // the view's, not part of the edit
    QString colorFile;    // colour-edited picture
    QString lastFile;     // last edited picture
    // The edit the two files above show, which the views turn and flip the
    // effect file by: the record's edit may be newer while they are written.
    SPhotoEdit filesEdit;
    SImageInfo* info = nullptr; // set by import, never changed
    int animalIndex = 0;  // slide transition
    std::unique_ptr<SPageStyle> title; // the slide's title, owned; null for none
    // Stores an edit in its one form.
    void setEdit(const SPhotoEdit& value) { edit = value.normalized(); }
    // Whether the files show the saved edit; with no edit there are none to show it.
    bool filesShowEdit() const { return lastFile.isEmpty() ? edit.isNone() : filesEdit == edit; }
};
