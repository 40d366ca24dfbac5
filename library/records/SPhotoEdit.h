#pragma once

#include "records/SClipRect.h"
#include "records/SColorSetting.h"

// The lasting edit of one photo as one value: its crop, quarter turn, flip
// and colours. The editor's working copy, the hub's held edit and the
// photo's record are compared and copied as this value; the view's zoom is
// not part of it. A value is kept in one form: a crop that is not valid or
// keeps the whole picture is all zero, the turn lies in [0, 360) and the
// flip is 0, 1 or 2, so "no edit" is exactly SPhotoEdit().
struct SPhotoEdit
{
    SClipRect clip;
    int rotate = 0;
    int flipState = 0; // 1 mirrored left to right, 2 top to bottom
    SColorSetting color;

    // The same edit in its one form.
    SPhotoEdit normalized() const
    {
        SPhotoEdit out = *this;
        out.clip = out.clip.normalized();
        out.rotate = (out.rotate % 360 + 360) % 360;
        if (out.flipState != 1 && out.flipState != 2)
            out.flipState = 0;
        return out;
    }
    bool isNone() const { return normalized() == SPhotoEdit(); }
    bool hasColor() const { return !(color == SColorSetting()); }

    bool operator==(const SPhotoEdit& other) const
    {
        return clip == other.clip && rotate == other.rotate && flipState == other.flipState && color == other.color;
    }
    bool operator!=(const SPhotoEdit& other) const { return !(*this == other); }
};
