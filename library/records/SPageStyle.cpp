/*
 * Frees and deep-copies the text lines that a page style owns.
 */
#include "records/SPageStyle.h"

SPageStyle::~SPageStyle()
{
    qDeleteAll(texts);
}

SPageStyle* SPageStyle::clone() const
{
    // The copy constructor is deleted, so a field added to the type must be copied here too.
    auto* copy = new SPageStyle;
    copy->maskX = maskX;
    copy->maskY = maskY;
    copy->maskWidth = maskWidth;
    copy->maskHeight = maskHeight;
    copy->isErode = isErode;
    copy->onlyVideo = onlyVideo;
    copy->pic = pic;
    copy->videoPath = videoPath;
    copy->maskPath = maskPath;
    copy->folderPath = folderPath;
    copy->name = name;
    for (const SPageText* line : texts)
        copy->texts.append(line ? line->clone() : nullptr);
    return copy;
}
