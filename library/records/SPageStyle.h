#pragma once

#include "records/SPageText.h"

#include <QList>
#include <QString>

// A page template (opener or ending clip) or a slide title: a clip laid into
// a picture box through a mask, with its text lines. Owns its lines.
struct SPageStyle
{
    int maskX = 0;
    int maskY = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    bool isErode = false;
    bool onlyVideo = false;
    QString pic;        // preview picture
    QString videoPath;
    QString maskPath;   // a mask clip (".mp4") or a grey picture (".png")
    QString folderPath;
    QString name;
    QList<SPageText*> texts;

    SPageStyle() = default;
    ~SPageStyle();
    SPageStyle(const SPageStyle&) = delete;
    SPageStyle& operator=(const SPageStyle&) = delete;

    // A deep copy, lines included; the caller owns it.
    SPageStyle* clone() const;
};
