/*
 * Lays out and draws a title one character at a time, from monochrome bitmaps that FreeType
 * renders and a cache keeps. A successful init opens the face and resets size, ratios and angle,
 * so setFont has to follow it. putText and measure share glyphFor and advanceOf, which keeps the
 * measured extent in step with what is drawn. Without a face nothing is drawn and measure returns
 * a zero size. Faces and caches change without a lock, even in measure, so one instance must not
 * serve two threads at once.
 */
#include "CTitleTextRenderer.h"

#include "CFontLocator.h"
#include "Utf8.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr size_t kMaxCachedGlyphs = 4096;

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The messages a failed font has always printed, one line each.
void printLine(const char* message)
{
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

CTitleTextRenderer::CTitleTextRenderer() = default;

CTitleTextRenderer::~CTitleTextRenderer()
{
    release();
}

bool CTitleTextRenderer::init(const std::string& fontPath, const std::string& text)
{
    release();
    // Set before anything can fail, so initialised() reports the attempt and hasFace() the
    // outcome.
    m_initialised = true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        printLine("library initial error!");
        return false;
    }
    m_library.reset(library);

    std::string file = fontPath;
    if (!isRegularFile(file)) {
        file = CFontLocator::fallbackFont(fontPath, text);
        qWarning("Torvelle: font file \"%s\" not found; titles use \"%s\"", fontPath.c_str(), file.c_str());
    }
    FT_Face face = nullptr;
    m_error = file.empty() ? FT_Err_Cannot_Open_Resource : FT_New_Face(m_library.get(), file.c_str(), 0, &face);
    if (m_error == FT_Err_Unknown_File_Format) {
        printLine("unsupported font format!");
        qWarning("Torvelle: \"%s\" is not a font; the title is left out", file.c_str());
        return false;
    }
    if (m_error != 0) {
        printLine(" can not open font files");
        qWarning("Torvelle: cannot open font \"%s\"; the title is left out", file.c_str());
        return false;
    }
    m_face.reset(face);
    m_fontFile = file;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    m_size = 16;
    m_spaceRatio = 0.5;
    m_separatorRatio = 0.1;
    m_angle = 0;
    m_alpha = 1.0f;
    applySize(face);
    applyTransform(face);
    return true;
}

void CTitleTextRenderer::release()
{
    // The order matters: the glyph keys and m_faceOfChar hold plain pointers to the faces, and
    // each face must be closed before its library, which would otherwise free it first.
    // m_reportedMissing stays, so a warning is not repeated after another init.
    m_glyphs.clear();
    m_faceOfChar.clear();
    m_fallbackFaces.clear();
    m_face.reset();
    m_library.reset();
    m_fontFile.clear();
}

void CTitleTextRenderer::setFont(int size, double angle, double spaceRatio, double separatorRatio)
{
    m_size = std::abs(static_cast<double>(size));
    m_spaceRatio = std::abs(spaceRatio);
    m_separatorRatio = std::abs(separatorRatio);
    // The cache key holds the size but not the angle, so a new angle makes the stored bitmaps
    // stale while a new size does not.
    if (angle != m_angle)
        m_glyphs.clear();
    m_angle = angle;
    if (!m_face)
        return;
    applySize(m_face.get());
    applyTransform(m_face.get());
    for (auto& entry : m_fallbackFaces) {
        applySize(entry.second.get());
        applyTransform(entry.second.get());
    }
}

void CTitleTextRenderer::applySize(FT_Face face) const
{
    if (m_size >= 1)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_size));
}

void CTitleTextRenderer::applyTransform(FT_Face face)
{
    // Degrees become radians, and 0x10000 is 1.0 in FreeType's 16.16 fixed point, so an angle of 0
    // gives xx = 65536 and xy = 0.
    const double a = m_angle / 360 * 3.14159 * 2;
    m_matrix.xx = static_cast<FT_Fixed>(std::cos(a) * 0x10000);
    m_matrix.xy = static_cast<FT_Fixed>(-std::sin(a) * 0x10000);
    m_matrix.yx = static_cast<FT_Fixed>(std::sin(a) * 0x10000);
    m_matrix.yy = m_matrix.xx;
    m_pen.x = 0;
    m_pen.y = 0;
    FT_Set_Transform(face, &m_matrix, &m_pen);
}

// Tries the title's own face, then the answer remembered for this character, then an installed
// font. A null answer is remembered too, so the search is not repeated until release(). glyphIndex
// is 0 whenever null is returned.
FT_Face CTitleTextRenderer::faceFor(char32_t code, FT_UInt& glyphIndex)
{
    glyphIndex = FT_Get_Char_Index(m_face.get(), code);
    if (glyphIndex != 0)
        return m_face.get();
    const auto known = m_faceOfChar.find(code);
    if (known != m_faceOfChar.end()) {
        glyphIndex = known->second ? FT_Get_Char_Index(known->second, code) : 0;
        return known->second;
    }
    FT_Face chosen = nullptr;
    const std::string file = CFontLocator::fontCovering(code);
    if (!file.empty()) {
        auto open = m_fallbackFaces.find(file);
        if (open == m_fallbackFaces.end()) {
            FT_Face face = nullptr;
            if (FT_New_Face(m_library.get(), file.c_str(), 0, &face) == 0) {
                FT_Select_Charmap(face, FT_ENCODING_UNICODE);
                applySize(face);
                applyTransform(face);
                open = m_fallbackFaces.emplace(file, FacePtr(face)).first;
            }
        }
        // The face's own character map has the last word, since index 0 would draw the
        // missing-glyph shape.
        if (open != m_fallbackFaces.end() && FT_Get_Char_Index(open->second.get(), code) != 0)
            chosen = open->second.get();
    }
    if (!chosen && m_reportedMissing.insert(code).second)
        qWarning("Torvelle: no installed font has a glyph for U+%04X; it is left out",
                 static_cast<unsigned>(code));
    m_faceOfChar.emplace(code, chosen);
    glyphIndex = chosen ? FT_Get_Char_Index(chosen, code) : 0;
    return chosen;
}

// The pointer survives the adding of other glyphs, since map nodes do not move, but not a clearing
// of the cache, so use it before the next call. Null means nothing to draw; a failed rendering is
// not cached and is tried again.
const CTitleTextRenderer::Glyph* CTitleTextRenderer::glyphFor(char32_t code)
{
    if (!m_face || m_size < 1)
        return nullptr;
    FT_UInt index = 0;
    FT_Face face = faceFor(code, index);
    if (!face)
        return nullptr;
    const auto key = std::make_tuple(face, index, static_cast<int>(m_size));
    const auto cached = m_glyphs.find(key);
    if (cached != m_glyphs.end())
        return &cached->second;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0
        || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return nullptr;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A font's embedded bitmap can come in another pixel mode, while putWChar reads one bit per
    // pixel.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return nullptr;
    Glyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.pitch = std::abs(bitmap.pitch);
    glyph.top = face->glyph->bitmap_top;
    const size_t bytes = static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.rows);
    if (bytes > 0 && !bitmap.buffer) {
        // Nothing to draw; keep the width for the advance.
        glyph.rows = 0;
    } else if (bytes > 0) {
        glyph.bits.resize(bytes);
        for (int i = 0; i < glyph.rows; ++i) {
            // With a negative pitch the rows are taken from the far end: of 3 rows, row 0 comes
            // from offset 2 * pitch. Either way bits starts with the top row.
            const unsigned char* row = bitmap.pitch >= 0
                ? bitmap.buffer + static_cast<size_t>(i) * glyph.pitch
                : bitmap.buffer + static_cast<size_t>(glyph.rows - 1 - i) * glyph.pitch;
            std::copy(row, row + glyph.pitch, glyph.bits.begin() + static_cast<size_t>(i) * glyph.pitch);
        }
    }
    if (m_glyphs.size() >= kMaxCachedGlyphs)
        m_glyphs.clear();
    return &m_glyphs.emplace(key, std::move(glyph)).first->second;
}

int CTitleTextRenderer::advanceOf(char32_t code, const Glyph* glyph, bool vertical) const
{
    // A space or a character without a glyph takes the space ratio: at size 36 with ratios 0.5 and
    // 0.1 that is 18 + 3.6, cut to 21. Others advance by their bitmap's extent, so a glyph 20 wide
    // moves the pen by 23.
    double s = m_size * m_spaceRatio;
    if (code != 32 && glyph)
        s = vertical ? glyph->rows : glyph->width;
    return static_cast<int>(s + m_size * m_separatorRatio);
}

int CTitleTextRenderer::putText(cv::Mat& picture, const std::string& text, cv::Point& position,
                                const cv::Scalar& colour, bool vertical)
{
    if (picture.empty())
        return -1;
    for (char32_t code : torvelle::decodeUtf8(text))
        putWChar(picture, code, position, colour, vertical);
    return static_cast<int>(text.size());
}

void CTitleTextRenderer::putWChar(cv::Mat& picture, char32_t code, cv::Point& position,
                                  const cv::Scalar& colour, bool vertical)
{
    if (!m_face)
        return;
    const Glyph* glyph = code == 32 ? nullptr : glyphFor(code);
    // In horizontal text at size 36 and y = 100, a glyph with top 26 starts at row 110. Other
    // picture types get no pixels, yet the pen still moves.
    if (glyph && picture.type() == CV_8UC3) {
        // Glyphs stand on one baseline, `size` rows below the position, so
        // a dash stays a dash and descenders reach below the line.
        const int top = vertical ? position.y : static_cast<int>(m_size) + position.y - glyph->top;
        const int channels[3] = {cv::saturate_cast<int>(colour[0]), cv::saturate_cast<int>(colour[1]),
                                 cv::saturate_cast<int>(colour[2])};
        for (int i = 0; i < glyph->rows; ++i) {
            const int row = top + i;
            if (row < 0 || row >= picture.rows)
                continue;
            const unsigned char* bits = glyph->bits.data() + static_cast<size_t>(i) * glyph->pitch;
            auto* line = picture.ptr<unsigned char>(row);
            for (int j = 0; j < glyph->width; ++j) {
                const int column = position.x + j;
                // Bits run from the high end of each byte: column 10 of a glyph is byte 1, mask
                // 0x20. The range test cuts off what lies outside the picture.
                if (column < 0 || column >= picture.cols || !(bits[j / 8] & (0x80 >> (j % 8))))
                    continue;
                unsigned char* pixel = line + static_cast<size_t>(column) * 3;
                for (int c = 0; c < 3; ++c)
                    pixel[c] = cv::saturate_cast<unsigned char>(
                        static_cast<int>(pixel[c] * (1 - m_alpha) + m_alpha * channels[c]));
            }
        }
    }
    const int advance = advanceOf(code, glyph, vertical);
    if (vertical)
        position.y += advance;
    else
        position.x += advance;
}

cv::Size CTitleTextRenderer::measure(const std::string& text, bool vertical)
{
    if (!m_face)
        return {0, 0};
    int along = 0;
    int widest = 0;
    // Starts at the pixel size because putWChar puts the baseline that many rows below the
    // position. At size 36, a glyph with top 26 and 34 rows gives below = 8 and a height of 44; a
    // top above 36 raises it further.
    int above = static_cast<int>(m_size);
    int below = 0;
    for (char32_t code : torvelle::decodeUtf8(text)) {
        const Glyph* glyph = code == 32 ? nullptr : glyphFor(code);
        along += advanceOf(code, glyph, vertical);
        if (!glyph)
            continue;
        widest = std::max(widest, glyph->width);
        above = std::max(above, glyph->top);
        below = std::max(below, glyph->rows - glyph->top);
    }
    return vertical ? cv::Size(widest, along) : cv::Size(along, above + below);
}
