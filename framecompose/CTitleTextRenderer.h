#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <opencv2/core.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Draws one title's glyphs, rendered by FreeType in monochrome, into an
// 8-bit BGR picture. Owns its FreeType library and faces; a title's copies
// share one instance (see TextInfo::renderer).
class CTitleTextRenderer
{
public:
    CTitleTextRenderer();
    ~CTitleTextRenderer();
    CTitleTextRenderer(const CTitleTextRenderer&) = delete;
    CTitleTextRenderer& operator=(const CTitleTextRenderer&) = delete;

    // Opens face 0 of `fontPath`. A missing file is replaced by an installed
    // font that fontconfig finds for that family name and for `text` (UTF-8).
    // Returns whether a face is available; initialised() is true either way.
    bool init(const std::string& fontPath, const std::string& text = std::string());
    void release();
    bool initialised() const { return m_initialised; }
    bool hasFace() const { return m_face != nullptr; }
    std::string fontFile() const { return m_fontFile; }

    void setFont(int size, double angle, double spaceRatio, double separatorRatio);
    double size() const { return m_size; }

    // Draws the UTF-8 `text` from `position` on and advances it. Returns the
    // number of bytes consumed, -1 for an empty picture.
    int putText(cv::Mat& picture, const std::string& text, cv::Point& position,
                const cv::Scalar& colour, bool vertical);
    void putWChar(cv::Mat& picture, char32_t code, cv::Point& position,
                  const cv::Scalar& colour, bool vertical);

    // Extent of `text` as putText lays it out: the pen advance along the
    // line; across it (horizontal text) the larger of the pixel size and the
    // highest glyph top above the baseline, plus the deepest descent below it.
    cv::Size measure(const std::string& text, bool vertical);

private:
    struct FaceDeleter
    {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    struct LibraryDeleter
    {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;
    using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;

    struct Glyph
    {
        int width = 0;
        int rows = 0;
        int pitch = 0;
        // Rows above the baseline (FreeType's bitmap_top).
        int top = 0;
        std::vector<unsigned char> bits;
    };

    // The face that draws `code`: the title's own, an installed one that has
    // the glyph, or null when no font has it.
    FT_Face faceFor(char32_t code, FT_UInt& glyphIndex);
    const Glyph* glyphFor(char32_t code);
    void applySize(FT_Face face) const;
    void applyTransform(FT_Face face);
    int advanceOf(char32_t code, const Glyph* glyph, bool vertical) const;

    bool m_initialised = false;
    // Declared before the faces: faces are freed first, then the library.
    LibraryPtr m_library;
    FacePtr m_face;
    std::map<std::string, FacePtr> m_fallbackFaces;
    std::map<char32_t, FT_Face> m_faceOfChar;
    std::map<std::tuple<FT_Face, FT_UInt, int>, Glyph> m_glyphs;
    std::set<char32_t> m_reportedMissing;
    std::string m_fontFile;
    FT_Matrix m_matrix{};
    FT_Vector m_pen{};
    int m_error = 0;
    double m_size = 16;
    double m_spaceRatio = 0.5;
    double m_separatorRatio = 0.1;
    double m_angle = 0;
    float m_alpha = 1.0f;
};
