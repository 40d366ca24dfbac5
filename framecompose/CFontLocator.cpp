/*
 * Turns a family name or a single character into the path of an installed font by asking
 * fontconfig. Both public lookups take one shared mutex, look in their own cache and query
 * fontconfig only on a miss, still holding the lock, so these queries run one at a time. An empty
 * answer is cached like any other, so a lookup that found nothing is not retried while the process
 * runs.
 */
#include "CFontLocator.h"

#include "Utf8.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter
{
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// "C:/Windows/Fonts/arial.ttf" -> "arial": fontconfig's aliases know the
// metric-compatible stand-ins for the usual family names.
std::string familyFrom(const std::string& name)
{
    std::string base = name;
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // The dot must not come first, so ".ttf" stays whole instead of becoming empty. A path that
    // ends in a slash does become empty and falls back to sans-serif.
    if (dot != std::string::npos && dot > 0)
        base = base.substr(0, dot);
    return base.empty() ? std::string("sans-serif") : base;
}

std::string fileOf(FcPattern* pattern)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    // The string belongs to the pattern, so it is copied out before the caller's pattern is
    // destroyed.
    return reinterpret_cast<const char*>(file);
}

PatternPtr makePattern(const std::string& family, FcCharSet* charset)
{
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return pattern;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (charset)
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset);
    // fontconfig needs both substitutions before it can match: the first applies the configured
    // aliases, the second fills in defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::string matchFont(const std::string& family, const std::u32string& codes)
{
    if (!FcInit())
        return {};
    CharSetPtr charset(FcCharSetCreate());
    // Spaces and control characters need no glyph, so they are kept out of the wanted coverage.
    for (char32_t code : codes)
        if (code > 0x20)
            FcCharSetAddChar(charset.get(), code);
    PatternPtr pattern = makePattern(family, charset.get());
    if (!pattern)
        return {};
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return {};
    return fileOf(match.get());
}

std::string firstCovering(char32_t code)
{
    if (!FcInit())
        return {};
    PatternPtr pattern = makePattern("sans-serif", nullptr);
    if (!pattern)
        return {};
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the full list; trimming would drop fonts that add no new characters to those
    // before them. The list runs from the closest match outwards, so the first scalable font with
    // the glyph wins.
    FontSetPtr fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts)
        return {};
    for (int i = 0; i < fonts->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FcBool scalable = FcFalse;
        FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable);
        if (scalable && FcCharSetHasChar(charset, code))
            return fileOf(fonts->fonts[i]);
    }
    return {};
}

} // namespace

std::string CFontLocator::fallbackFont(const std::string& family, const std::string& text)
{
    const std::string wanted = familyFrom(family);
    // The text is part of the key because it steers the match; the newline keeps "ab" with "c"
    // apart from "a" with "bc".
    const std::string key = wanted + '\n' + text;
    std::lock_guard<std::mutex> lock(cacheMutex());
    static std::map<std::string, std::string> cache;
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const std::string file = matchFont(wanted, torvelle::decodeUtf8(text));
    cache.emplace(key, file);
    return file;
}

std::string CFontLocator::fontCovering(char32_t code)
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    static std::map<char32_t, std::string> cache;
    const auto found = cache.find(code);
    if (found != cache.end())
        return found->second;
    const std::string file = firstCovering(code);
    cache.emplace(code, file);
    return file;
}
