/*
 * Looks up a font's file by family and style, and a file's family, through fontconfig, and leaves
 * the fallback for a text to CFontLocator. Patterns are held in owning pointers, and strings are
 * copied out before these are released. A fontconfig lookup that finds nothing returns an empty
 * string.
 */
#include "slideshow/CFontResolver.h"

#include "CFontLocator.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

QString stringOf(FcPattern* pattern, const char* object)
{
    // Points into the pattern, which keeps ownership: it must not be freed, only copied.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

} // namespace

QString CFontResolver::fileForFamily(const QString& family, bool bold, bool italic)
{
    if (family.isEmpty() || !FcInit())
        return QString();
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return QString();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to precede FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Gives the closest font, so a family that is not installed can yield another family's file.
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    return match ? stringOf(match.get(), FC_FILE) : QString();
}

QString CFontResolver::familyOfFile(const QString& path)
{
    if (path.isEmpty() || !FcInit())
        return QString();
    const QByteArray file = QFile::encodeName(path);
    int count = 0;
    // Reads face 0 only: for a collection, the first font's family.
    PatternPtr face(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.constData()), 0, nullptr, &count));
    return face ? stringOf(face.get(), FC_FAMILY) : QString();
}

QString CFontResolver::fallbackFile(const QString& text)
{
    return QString::fromStdString(CFontLocator::fallbackFont("Arial", text.toStdString()));
}
