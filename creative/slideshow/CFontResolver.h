#pragma once

#include <QString>

// Font files and families through fontconfig, for the title styles: the
// title renderer loads a file, the user picks a family.
class CFontResolver
{
public:
    // The installed file that fontconfig picks for family in this weight and
    // slant; "" when fontconfig answers nothing.
    static QString fileForFamily(const QString& family, bool bold, bool italic);
    // The family of a font file; "" when the file is not a font.
    static QString familyOfFile(const QString& path);
    // An installed stand-in for a missing template font that covers text.
    static QString fallbackFile(const QString& text);
};
