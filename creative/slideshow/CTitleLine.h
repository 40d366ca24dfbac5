#pragma once

#include "TextInfo.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct SPageText;

// One text line of a page or slide title as the video draws it: the font
// file it loads, the title record the composer gets, and the line drawn by
// the composer's own renderer for the canvas, so the canvas and the video lay
// a line out by one measure. Coordinates are in the 1920x1080 design space.
class CTitleLine
{
public:
    // The design frame every template is laid out in.
    static constexpr int kDesignWidth = 1920;
    static constexpr int kDesignHeight = 1080;

    struct SPicture
    {
        // The glyphs in the line's colour on transparent, the size of box;
        // transparent for an empty line.
        QImage picture;
        // Where the line stands once its animation has finished. An empty
        // line keeps a box as high as the line and three times as wide,
        // centred on its anchor, so the user can click into it.
        QRect box;
    };

    // The font file the video loads for line.
    static QString fontFile(const SPageText& line);
    // The composer's record of line at scale (frame pixels per design pixel).
    // Its anchor is the nearest one at which the finished line lies wholly in
    // the frame, so the frame never cuts a line off.
    static TextInfo textInfo(const SPageText& line, float scale);
    // line drawn at the design size, where the video draws it.
    static SPicture draw(const SPageText& line);

    // The anchor nearest `anchor` at which a line box of `extent` (standing
    // with the middle of its bottom edge on its anchor) lies in `frame`; a
    // box larger than the frame keeps its anchor on that side.
    static QPoint anchorInFrame(QPoint anchor, QSize extent, QSize frame = QSize(kDesignWidth, kDesignHeight));


private:
    // The composer's record of line in the design space, its anchor as given.
    static TextInfo designInfo(const SPageText& line);
    // Moves the anchor of a measured title so its box lies in frame.
    static void keepInFrame(TextInfo& title, QSize frame);
};
