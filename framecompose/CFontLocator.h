#pragma once

#include <string>

// Finds installed fonts through fontconfig: a stand-in for a title whose font
// file is missing, and a font that has a glyph the title's own font lacks.
// Answers are cached; safe to call from any thread.
class CFontLocator
{
public:
    // A font file for `family` (a family name, or a font file name such as
    // "arial.ttf" whose base name is taken as the family) that covers as much
    // of the UTF-8 `text` as fontconfig can find; "" when there is none.
    static std::string fallbackFont(const std::string& family, const std::string& text);

    // A font file with a glyph for `code`, or "" when no installed font has one.
    static std::string fontCovering(char32_t code);
};
