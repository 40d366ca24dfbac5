#pragma once

#include <QString>

// One face box of the picture shown in the editor, in picture pixels.
struct SFaceRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    QString name; // person name, empty when found
};
