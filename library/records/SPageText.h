#pragma once

#include <QString>

// One text line of a page template or slide title. Positions and sizes are in
// the 1920-wide design space, times in frames of the clip.
struct SPageText
{
    int fontSize = 36;
    int align = 0; // 0 left, 1 centre, 2 right
    int x = 0;
    int y = 0;
    int index = 0;       // the line's number in its template
    int motionStyle = 0; // title animation kind 0..7
    // A line read without these keys starts at once and animates over the
    // renderer's default length.
    float frame2Start = 0.0f;
    float frame2Last = 30.0f;
    float opacity = 1.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString text;
    QString font;   // a font file: what the title renderer loads
    QString family; // the family the user chose for it; empty for a template's own font
    QString color;  // "#rrggbb"

    // The caller owns the copy.
    SPageText* clone() const { return new SPageText(*this); }
};
