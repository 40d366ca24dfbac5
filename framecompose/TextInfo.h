#pragma once

#include <memory>
#include <string>

class CTitleTextRenderer;

// One animated title of a template clip. Positions and sizes are in frame
// pixels, times in frames. The text is UTF-8.
struct TextInfo
{
    std::string fontPath;
    int fontSize = 36;
    bool vertical = false;
    // Every colour component has a defined value: a title never takes its
    // colour from leftover memory. The default title is white.
    int red = 255;
    int green = 255;
    int blue = 255;
    std::string text;
    int x = 0;
    int y = 0;
    int index = 0;
    int animationType = 0;
    float startTime = 0.0f;
    float duration = 30.0f;
    int curX = 483;
    int curY = 346;
    int textWidth = 0;
    int textHeight = 0;
    // Copies of a title share one renderer; its FreeType objects go with the
    // last copy. Empty until the title is first drawn.
    std::shared_ptr<CTitleTextRenderer> renderer;

    // Two titles are the same when they describe the same drawing; the
    // measured and last drawn values and the renderer are not compared.
    bool operator==(const TextInfo& other) const;
    bool operator!=(const TextInfo& other) const { return !(*this == other); }
};
