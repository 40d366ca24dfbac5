#pragma once

// The crop of one photo, in the pixels of the picture as the crop dialog
// showed it, so it applies to any copy of the picture whatever its size.
struct SClipRect
{
    int picW = 0;
    int picH = 0;
    int clipX = 0;
    int clipY = 0;
    int clipW = 0;
    int clipH = 0;

    // A zero width or height means the photo has no crop; the origin may be 0.
    bool isValid() const { return picW != 0 && picH != 0 && clipW != 0 && clipH != 0; }
    // A rectangle over the whole shown picture cuts nothing away: it is no crop.
    bool coversPicture() const
    {
        return clipX <= 0 && clipY <= 0 && clipX + clipW >= picW && clipY + clipH >= picH;
    }
    // The crop that changes the picture, or the all-zero record of no crop.
    SClipRect normalized() const { return isValid() && !coversPicture() ? *this : SClipRect(); }

    bool operator==(const SClipRect& other) const
    {
        return picW == other.picW && picH == other.picH && clipX == other.clipX && clipY == other.clipY
            && clipW == other.clipW && clipH == other.clipH;
    }
    bool operator!=(const SClipRect& other) const { return !(*this == other); }
};

// Copies source into target; without a source the target only becomes
// invalid, so the photo loads uncropped.
inline void copyClipRect(SClipRect* target, const SClipRect* source)
{
    if (!target)
        return;
    if (!source) {
        target->picW = 0;
        target->picH = 0;
        return;
    }
    *target = *source;
}
