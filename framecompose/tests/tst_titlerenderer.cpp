/*
 * Draws titles on a black canvas through Torvelle and checks both the pixels and the measurements
 * it reports. The expected widths, heights and ink edges are worked out a second time straight
 * from FreeType, so the renderer is not checked against itself. Most tests build a TextInfo with
 * title(), pass it to draw(), then find the lit pixels with inkBox() and read the laid-out copy
 * back with titleInfo(), which describes the last draw. The rest cover UTF-8 decoding, font
 * fallback, the renderer's own return values, its shared ownership and the process locale.
 */
#include "CTitleTextRenderer.h"
#include "TestMain.h"
#include "Torvelle.h"
#include "Utf8.h"
#include "VideoFixtures.h"

#include <QRegularExpression>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <opencv2/imgproc.hpp>

#include <clocale>
#include <cstring>

// Lets a std::u32string be a column of a test table, which stores its cells as QVariant. The macro
// belongs outside any namespace.
Q_DECLARE_METATYPE(std::u32string)

namespace {

// Higher than wide. The 320 used as default x is the middle of this width, and the 1080 in
// animationKinds() is this height written out, so they have to change together.
const QSize kCanvas(640, 1080);

// FreeType's own figures for a text laid out as titles are: along the line
// each glyph's monochrome bitmap width (a space: half the size) plus a tenth
// of the size; across it the larger of the size and the highest glyph top
// above the baseline, plus the deepest descent below it.
struct Layout
{
    // Includes the gap after the last glyph, so it reaches further right than the ink does.
    int width = 0;
    int height = 0;
    int inkRight = -1; // last inked column, relative to the start
    int top = 0;       // highest ink above the baseline
    int descent = 0;   // deepest ink below it
};

// If the library or the font can't be opened, the width stays 0, which
// measuredExtentMatchesFreeType() rejects before comparing anything.
Layout freetypeLayout(const std::string& font, const std::string& text, int size)
{
    Layout layout;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return layout;
    if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
        // FT_Load_Char looks codes up in the selected charmap, and decodeUtf8() yields Unicode
        // code points.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        for (char32_t code : torvelle::decodeUtf8(text)) {
            double advance = size * 0.5;
            // For a code the font lacks, FT_Load_Char loads the font's missing-glyph shape instead
            // of failing. Such a text can't be measured here as the renderer lays it out, so
            // glyphNoFontHasIsLeftOut() measures "A B" in its place.
            if (code != 32 && FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0
                && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
                const int width = int(face->glyph->bitmap.width);
                const int rows = int(face->glyph->bitmap.rows);
                // Taken before the width moves on, while it is still this glyph's left edge.
                layout.inkRight = layout.width + width - 1;
                layout.top = std::max(layout.top, face->glyph->bitmap_top);
                // A bitmap 26 rows high whose top is 19 above the baseline reaches 7 below it. A
                // glyph that ends above the baseline gives a negative number, which the maximum
                // drops.
                layout.descent = std::max(layout.descent, rows - face->glyph->bitmap_top);
                advance = width;
            }
            // The fraction is cut off at each glyph, not once for the line. At size 36 a space
            // advances int(18 + 3.6) = 21 and a glyph 20 wide int(23.6) = 23; summing first and
            // truncating later would give a wider line.
            layout.width += int(advance + size * 0.1);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    layout.height = std::max(size, layout.top) + layout.descent;
    return layout;
}

// An empty rectangle means nothing was drawn. Otherwise x + width - 1 is the last lit column and y
// + height is the row just below the ink.
cv::Rect inkBox(const cv::Mat& picture)
{
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Point> ink;
    cv::findNonZero(grey, ink);
    return ink.empty() ? cv::Rect() : cv::boundingRect(ink);
}

cv::Mat blackCanvas()
{
    return cv::Mat(kCanvas.height(), kCanvas.width(), CV_8UC3, cv::Scalar::all(0));
}

// Leaves size, colour, start time and duration at TextInfo's defaults, on which many expected
// numbers rest. The point (x, y) is the bottom middle of the line's box, not its top left corner.
TextInfo title(const std::string& font, const std::string& text, int kind = 0, int x = 320, int y = 300)
{
    TextInfo info;
    info.fontPath = font;
    info.text = text;
    info.animationType = kind;
    info.x = x;
    info.y = y;
    return info;
}

// Draws `titles` on a black canvas for time `t`, with no template video.
cv::Mat draw(Torvelle& composer, const QList<TextInfo>& titles, float t)
{
    composer.setBGSize(kCanvas);
    // Replaces the whole list, so one composer can draw several times without earlier titles
    // showing up again. Positions and sizes are worked out while drawing, so titleInfo() is read
    // after Get().
    composer.setTitleInfo(titles);
    return composer.Get(blackCanvas(), 0, t, 0, false);
}

} // namespace

// Qt Test runs initTestCase() first, and each function ending in _data fills the table of rows for
// the test of the same name.
class TitleRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textInfoHasDefinedColours();
    void utf8Decoding_data();
    void utf8Decoding();
    void progress_data();
    void progress();
    void measuredExtentMatchesFreeType_data();
    void measuredExtentMatchesFreeType();
    void spaceAdvancesHalfSizePlusGap();
    void glyphsStandOnOneBaseline();
    void animationKinds_data();
    void animationKinds();
    void finishedTitleIsWhatTheFrameShows_data();
    void finishedTitleIsWhatTheFrameShows();
    void typewriterCountsCharactersNotBytes();
    void missingFontFallsBackToInstalledFont_data();
    void missingFontFallsBackToInstalledFont();
    void notAFontLeavesOnlyThatTitleOut();
    void glyphNoFontHasIsLeftOut();
    void characterBeyondBmpIsDrawn();
    void putTextResults();
    void copiesShareOneRendererReleasedWithTheLast();
    void drawingLeavesProcessLocaleAlone();

private:
    // Path of the font file in the file system's encoding, set once in initTestCase() and read by
    // the tests after it.
    std::string m_font;
};

void TitleRendererTest::initTestCase()
{
    m_font = QFile::encodeName(fixtures::fontFile("Liberation Sans")).toStdString();
    // A failure in initTestCase() makes Qt Test skip all the other tests, so a missing font is
    // reported once instead of as many pixel mismatches.
    QVERIFY2(QFile::exists(QString::fromStdString(m_font)), m_font.c_str());
    QVERIFY(QString::fromStdString(m_font).contains("LiberationSans"));
}

// Other tests lean on these values: size 36 and duration 30 are behind the numbers in
// animationKinds(), and progress() takes a curX of 483 as the sign of a title that was not laid
// out.
void TitleRendererTest::textInfoHasDefinedColours()
{
    const TextInfo info;
    QCOMPARE(info.red, 255);
    QCOMPARE(info.green, 255);
    QCOMPARE(info.blue, 255);
    QCOMPARE(info.fontSize, 36);
    QCOMPARE(info.duration, 30.0f);
    QCOMPARE(info.curX, 483);
    QCOMPARE(info.curY, 346);
    QVERIFY(!info.renderer);
}

void TitleRendererTest::utf8Decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::u32string>("codes");
    QTest::newRow("ascii") << QByteArray("Ab 1") << std::u32string(U"Ab 1");
    QTest::newRow("two bytes") << QByteArray("\xC3\xA9t\xC3\xA9") << std::u32string(U"\u00E9t\u00E9");
    QTest::newRow("cjk, three bytes") << QByteArray("\xE4\xB8\xAD\xE6\x96\x87") << std::u32string(U"\u4E2D\u6587");
    // The four bytes carry the bits 0, 0x20, 0x2E and 0x1F: 0x20000 + 0xB80 + 0x1F = 0x20B9F. The
    // result is one element of the u32string, not a surrogate pair.
    QTest::newRow("beyond U+FFFF") << QByteArray("\xF0\xA0\xAE\x9F!") << std::u32string(U"\U00020B9F!");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    QTest::newRow("stray continuation") << QByteArray("a\x80" "b") << std::u32string(U"a\uFFFDb");
    // Malformed input gives one U+FFFD for each rejected byte, not one for the whole sequence: two
    // here, three in the surrogate row.
    QTest::newRow("cut short") << QByteArray("a\xE4\xB8") << std::u32string(U"a\uFFFD\uFFFD");
    // These two bytes would spell the slash, 0x2F, in more bytes than it needs, and the decoder
    // has to refuse that form.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << std::u32string(U"\uFFFD\uFFFD");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << std::u32string(U"\uFFFD\uFFFD\uFFFD");
}

void TitleRendererTest::utf8Decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::u32string, codes);
    QVERIFY(torvelle::decodeUtf8(bytes.toStdString()) == codes);
    // Only well-formed rows can be encoded back to the same bytes, since U+FFFD no longer tells
    // which byte it replaced. The malformed rows are recognised by bytes they contain, so a new
    // valid row with one of these bytes would skip the round trip without notice.
    if (!bytes.contains('\x80') && !bytes.contains('\xC0') && !bytes.contains('\xED') && !bytes.endsWith('\xB8'))
        QCOMPARE(QByteArray::fromStdString(torvelle::encodeUtf8(codes)), bytes);
}

void TitleRendererTest::progress_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("duration");
    QTest::addColumn<float>("t");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<double>("p");
    QTest::newRow("before its start") << 10.0f << 20.0f << 9.0f << false << 0.0;
    QTest::newRow("half way") << 10.0f << 20.0f << 20.0f << true << 0.5;
    // (40 - 10) / 20 is 1.5 and is held at 1, so a finished title stays in its final place.
    QTest::newRow("past its end") << 10.0f << 20.0f << 40.0f << true << 1.0;
    // A title with no duration counts as finished from its start, with no division by zero.
    QTest::newRow("no duration") << 10.0f << 0.0f << 10.0f << true << 1.0;
}

void TitleRendererTest::progress()
{
    QFETCH(float, start);
    QFETCH(float, duration);
    QFETCH(float, t);
    QFETCH(bool, drawn);
    QFETCH(double, p);
    Torvelle composer;
    // Kind 1 slides in from the left, so its curX shows directly which progress was used.
    TextInfo info = title(m_font, "Progress", 1);
    info.startTime = start;
    info.duration = duration;
    const cv::Mat picture = draw(composer, {info}, t);
    const TextInfo after = composer.titleInfo().first();
    QCOMPARE(!inkBox(picture).empty(), drawn);
    if (!drawn) {
        // Still the default: a title whose time has not come is neither drawn nor positioned.
        QCOMPARE(after.curX, 483);
        return;
    }
    QCOMPARE(composer.progress(), p);
    const int x0 = info.x - after.textWidth / 2;
    // The line starts just off the left edge and ends at x0. With a width of 150, x0 is 245, and
    // half way gives int(395 * 0.5) - 150 = 47.
    QCOMPARE(after.curX, int((x0 + after.textWidth) * p) - after.textWidth);
}

void TitleRendererTest::measuredExtentMatchesFreeType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("latin") << "Hello, World" << 36;
    // At size 17 the gap is 1.7, so this row shows whether the fraction is dropped glyph by glyph.
    QTest::newRow("small") << "Brevanta 2.5" << 17;
    QTest::newRow("accents") << QString::fromUtf8("Été à Noël") << 48;
}

void TitleRendererTest::measuredExtentMatchesFreeType()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const std::string bytes = text.toStdString();
    Torvelle composer;
    TextInfo info = title(m_font, bytes, 0, 320, 200);
    info.fontSize = size;
    const cv::Mat picture = draw(composer, {info}, 0);
    const TextInfo after = composer.titleInfo().first();
    const Layout expected = freetypeLayout(m_font, bytes, size);
    QVERIFY(expected.width > 0);
    QCOMPARE(after.textWidth, expected.width);
    QCOMPARE(after.textHeight, expected.height);
    // The line's box stands with its bottom middle on (x, y); glyphs stand on
    // a baseline size pixels below the box's top.
    const int left = 320 - expected.width / 2;
    const int top = 200 - expected.height;
    const cv::Rect ink = inkBox(picture);
    // freetypeLayout() notes no first inked column, so the left edge is given two pixels of play.
    // The right edge, the bottom and the height must match exactly.
    QVERIFY(ink.x >= left && ink.x <= left + 2);
    QCOMPARE(ink.x + ink.width - 1, left + expected.inkRight);
    QCOMPARE(ink.y + ink.height, top + size + expected.descent);
    QCOMPARE(ink.height, expected.top + expected.descent);
}

void TitleRendererTest::spaceAdvancesHalfSizePlusGap()
{
    Torvelle composer;
    // The two titles lie over each other, which does no harm because only their widths are read.
    // The widths differ by exactly one space's advance.
    draw(composer, {title(m_font, "A B"), title(m_font, "AB")}, 0);
    const QList<TextInfo> after = composer.titleInfo();
    // 36 / 2 + 36 / 10, truncated: whatever the font's own space.
    QCOMPARE(after[0].textWidth - after[1].textWidth, 21);
}

void TitleRendererTest::glyphsStandOnOneBaseline()
{
    Torvelle composer;
    const cv::Mat letters = draw(composer, {title(m_font, "xx", 0, 50, 100)}, 0);
    const cv::Mat dash = draw(composer, {title(m_font, "x-x", 0, 50, 100)}, 0);
    const cv::Mat descender = draw(composer, {title(m_font, "xgx", 0, 50, 100)}, 0);
    const cv::Rect x = inkBox(letters);
    // Without a descender the line's box is size high: the baseline is y.
    QCOMPARE(x.y + x.height, 100);
    // The dash is drawn within the letters' height, not on their bottom row.
    const int dashColumn = inkBox(dash).x + inkBox(letters).width / 2 + 6;
    // For a letter w wide, "xx" is about 2w + 3 wide, so half of it plus 6 is w + 7. The dash
    // begins near w + 3, which puts this column inside the dash and clear of both letters.
    cv::Mat column = dash.col(dashColumn).clone();
    cv::Mat grey;
    cv::cvtColor(column, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Point> ink;
    cv::findNonZero(grey, ink);
    // Without this check an empty column would let the loop below pass without testing anything.
    QVERIFY(!ink.empty());
    for (const cv::Point& point : ink)
        QVERIFY(point.y > x.y && point.y < x.y + x.height - 3);
    // A descender reaches below the baseline; the rest keep to it.
    // The box grows by the descent, so its bottom stays on y.
    const cv::Rect g = inkBox(descender);
    // Belongs to the last draw, "xgx", so it has to be read before the composer draws anything
    // else. With h 44, the box top is 56, the baseline 92, and the letters stand 8 rows higher
    // than in "xx".
    const int h = composer.titleInfo().first().textHeight;
    const int baseline = 100 - h + 36;
    QVERIFY(h > 36 + 3);
    QVERIFY(g.y + g.height > baseline + 3);
    QCOMPARE(g.y, x.y - (h - 36));
    QCOMPARE(g.y + g.height, 100);
}

void TitleRendererTest::animationKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("t");
    QTest::addColumn<bool>("visible");
    // Start 0, duration 30: t 0, 15 and 30 are the start, middle and end.
    for (int kind = 0; kind <= 7; ++kind) {
        for (float t : {0.0f, 15.0f, 30.0f}) {
            bool visible = true;
            if ((kind == 1 || kind == 2 || kind == 4 || kind == 7) && t == 0.0f)
                visible = false; // off the left, the right, the top edge, no letter typed yet
            if (kind == 3 && t == 30.0f)
                visible = false; // risen to the top: no longer drawn
            QTest::newRow(qPrintable(QStringLiteral("kind %1 at %2").arg(kind).arg(t))) << kind << t << visible;
        }
    }
    // Progress 0.35 of ten letters is 3.5, of which three are shown: a letter appears only once it
    // is fully due.
    QTest::newRow("kind 7 at 10.5") << 7 << 10.5f << true;
}

void TitleRendererTest::animationKinds()
{
    QFETCH(int, kind);
    QFETCH(float, t);
    QFETCH(bool, visible);
    const std::string text = "Typewriter";
    Torvelle composer;
    const cv::Mat picture = draw(composer, {title(m_font, text, kind)}, t);
    const TextInfo after = composer.titleInfo().first();
    const double p = composer.progress();
    // Divided as float and widened afterwards. QCOMPARE on doubles is far stricter than float
    // precision, so dividing as double would miss the composer's value at t 10.5.
    QCOMPARE(p, double(t / 30.0f));

    // Every kind measures the text at the size it is drawn at and stands on
    // the middle of its bottom edge at (x, y).
    int size = 36;
    // Kind 5 grows from 18 to 36 and kind 6 shrinks from 54 to 36; half way they are at 27 and 45.
    // The whole box is measured again at that size, which keeps its bottom middle on (x, y).
    if (kind == 5)
        size = int((p * 0.5 + 0.5) * 36);
    if (kind == 6)
        size = int((1.5 - p * 0.5) * 36);
    const Layout full = freetypeLayout(m_font, text, size);
    const int w = full.width;
    const int h = full.height;
    QCOMPARE(after.textWidth, w);
    QCOMPARE(after.textHeight, h);
    const int x0 = 320 - w / 2;
    const int y0 = 300 - h;
    std::string shown = text;
    QPoint expected(x0, y0);
    // Truncation comes before the box's own size is subtracted, and this matters for negative
    // positions: int(98.75) - 150 is -52, but int(98.75 - 150) is -51.
    switch (kind) {
    case 1: expected.setX(int((x0 + w) * p) - w); break;
    // Runs from 640, just past the right edge, to x0.
    case 2: expected.setX(int((kCanvas.width() - x0) * (1 - p)) + x0); break;
    // Rises from 1080 - y0 to -h, just above the canvas, without stopping at y0. With h 43, y0 is
    // 257 and half way is int(866 * 0.5) - 43 = 390.
    case 3: expected.setY(int((h - y0 + 1080) * (1 - p)) - h); break;
    case 4: expected.setY(int((h + y0) * p) - h); break;
    // Cutting by bytes equals cutting by letters here because the text is plain ASCII.
    case 7: shown = text.substr(0, size_t(int(text.size() * p))); break;
    }
    QCOMPARE(QPoint(after.curX, after.curY), expected);

    const cv::Rect ink = inkBox(picture);
    QCOMPARE(!ink.empty(), visible);
    if (!visible)
        return;
    // Measures only the letters typed so far, while the position still comes from the full text.
    // For the other kinds both are the same.
    const Layout drawn = freetypeLayout(m_font, shown, size);
    // These comparisons hold only while a visible title lies wholly on the canvas, as it does at
    // the times in the table. A line cut by an edge would have a smaller ink box than its layout.
    QVERIFY(ink.x >= expected.x() && ink.x <= expected.x() + 2);
    QCOMPARE(ink.x + ink.width - 1, expected.x() + drawn.inkRight);
    QCOMPARE(ink.y + ink.height, expected.y() + size + drawn.descent);
    QCOMPARE(ink.height, drawn.top + drawn.descent);
    // At the end every kind is centred on x and stands on y.
    if (t == 30.0f && kind != 7) {
        // The box is centred, not the ink, and the box ends with an empty gap of about 3 pixels,
        // so the ink's middle lies slightly to the left.
        QVERIFY(std::abs((ink.x + ink.width / 2) - 320) <= 2);
        QVERIFY(ink.y + ink.height <= 300 && ink.y + ink.height >= 300 - h / 4);
    }
}

void TitleRendererTest::finishedTitleIsWhatTheFrameShows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // Kind 3 is left out because it has risen off the canvas once finished, leaving no line to
    // compare.
    for (int kind : {0, 1, 2, 4, 5, 6, 7})
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind << QStringLiteral("Holiday 2027");
    // Mixes scripts, so the lone line and the frame must also agree where glyphs may come from
    // fallback fonts.
    QTest::newRow("non-Latin") << 0 << QStringLiteral("Grüße 東京 Ελλάδα");
}

// The line drawn alone, as the canvas shows it, is the frame's line once its
// animation has finished, pixel for pixel, in the box the frame measured.
void TitleRendererTest::finishedTitleIsWhatTheFrameShows()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    TextInfo line = title(m_font, text.toStdString(), kind, 320, 400);
    line.duration = 10;
    Torvelle composer;
    const cv::Mat frame = draw(composer, {line}, 30);
    const TextInfo drawn = composer.titleInfo().first();
    // finishedTitle() writes the measured box into the title it is given. The copy is made from
    // the input line, not from the drawn one, so its figures are its own.
    TextInfo alone = line;
    const cv::Mat glyphs = Torvelle::finishedTitle(alone);
    QCOMPARE(glyphs.type(), CV_8UC1);
    QCOMPARE(cv::Size(alone.textWidth, alone.textHeight), cv::Size(drawn.textWidth, drawn.textHeight));
    QCOMPARE(glyphs.size(), cv::Size(drawn.textWidth, drawn.textHeight));
    const cv::Rect box(320 - alone.textWidth / 2, 400 - alone.textHeight, alone.textWidth, alone.textHeight);
    cv::Mat grey;
    // The title is white by default, so any one channel already holds the glyph mask, with no
    // conversion to grey.
    cv::extractChannel(frame, grey, 1);
    // Equal counts mean that no pixel of the line falls outside its measured box.
    QCOMPARE(cv::countNonZero(grey), cv::countNonZero(grey(box)));
    QCOMPARE(cv::countNonZero(grey(box) != glyphs), 0);
    // Two blank pictures would pass the comparisons above, so some ink is required.
    QVERIFY(cv::countNonZero(glyphs) > 100);

    TextInfo empty = title(m_font, "", kind);
    QVERIFY(Torvelle::finishedTitle(empty).empty());
}

void TitleRendererTest::typewriterCountsCharactersNotBytes()
{
    const std::string cjk = "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE9\xA2\x98\xE6\xB5\x8B\xE8\xAF\x95"; // 6 characters
    // Nine bytes are three whole characters, the number shown at half of the duration.
    const std::string half = cjk.substr(0, 9);
    Torvelle composer;
    const cv::Mat typed = draw(composer, {title(m_font, cjk, 7, 300, 200)}, 15);
    // The typewriter keeps the whole text's place: its first half starts
    // where the whole text does.
    const int whole = composer.titleInfo().first().textWidth;
    // Drawn only to learn the width of the half text, which the next position needs.
    draw(composer, {title(m_font, half, 0, 300, 200)}, 15);
    const int part = composer.titleInfo().first().textWidth;
    // Shifts the centre so that both lines start at the same column. With widths 230 and 115, x is
    // 300 - 115 + 57 = 242, and 242 - 57 = 185 is also where the whole text starts.
    const cv::Mat still = draw(composer, {title(m_font, half, 0, 300 - whole / 2 + part / 2, 200)}, 15);
    QVERIFY(!inkBox(typed).empty());
    QCOMPARE(inkBox(typed), inkBox(still));
}

void TitleRendererTest::missingFontFallsBackToInstalledFont_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("latin title, Windows font path") << "C:/Windows/Fonts/arial.ttf" << "Hello" << "LiberationSans";
    // The substitute depends on the text as well as on the missing font: the same kind of path
    // gives a CJK font here and a Latin one above.
    QTest::newRow("cjk title") << "/nowhere/arial.ttf" << QString::fromUtf8("中文标题") << "NotoSansCJK";
    QTest::newRow("family name") << "Arial" << "Hello" << "LiberationSans";
}

void TitleRendererTest::missingFontFallsBackToInstalledFont()
{
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(QString, chosen);
    Torvelle composer;
    // Has to stand before the draw that causes the warning. It is also a check, since Qt Test
    // fails the test if the announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not found; titles use .*" + chosen));
    const cv::Mat picture = draw(composer, {title(font.toStdString(), text.toStdString(), 0, 100, 300)}, 0);
    QVERIFY(!inkBox(picture).empty());
    const TextInfo after = composer.titleInfo().first();
    QVERIFY(after.renderer);
    QVERIFY2(QString::fromStdString(after.renderer->fontFile()).contains(chosen),
             after.renderer->fontFile().c_str());
}

void TitleRendererTest::notAFontLeavesOnlyThatTitleOut()
{
    QFile bogus("bogus.ttf");
    QVERIFY(bogus.open(QIODevice::WriteOnly));
    bogus.write("this is not a font at all, just some words in a file");
    // Closing writes the buffered bytes out, so the file has its content when the renderer opens
    // it.
    bogus.close();
    const std::string path = QFile::encodeName(QFileInfo(bogus).absoluteFilePath()).toStdString();
    Torvelle composer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a font"));
    // The broken title comes first, so the second one shows that drawing goes on after it. They
    // stand 600 rows apart, so ink below row 600 can only belong to the good one.
    const cv::Mat picture = draw(composer, {title(path, "Broken", 0, 50, 100), title(m_font, "Fine", 0, 50, 700)}, 0);
    QCOMPARE(picture.size(), cv::Size(kCanvas.width(), kCanvas.height()));
    const cv::Rect ink = inkBox(picture);
    QVERIFY(!ink.empty());
    QVERIFY(ink.y >= 600);
    QCOMPARE(composer.titleInfo().first().textWidth, 0);
}

void TitleRendererTest::glyphNoFontHasIsLeftOut()
{
    Torvelle composer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no installed font has a glyph for U\\+10FFFD"));
    // The four bytes are U+10FFFD. The literal is split before B, which would otherwise be read as
    // part of the hex escape.
    const cv::Mat picture = draw(composer, {title(m_font, "A\xF4\x8F\xBF\xBD" "B", 0, 50, 100)}, 0);
    const TextInfo after = composer.titleInfo().first();
    // The missing glyph leaves a space's gap.
    QCOMPARE(after.textWidth, freetypeLayout(m_font, "A B", 36).width);
    QVERIFY(!inkBox(picture).empty());
}

void TitleRendererTest::characterBeyondBmpIsDrawn()
{
    Torvelle composer;
    // U+20B9F is not in Liberation Sans: an installed CJK font draws it.
    const cv::Mat picture = draw(composer, {title(m_font, "\xF0\xA0\xAE\x9F", 0, 50, 100)}, 0);
    const cv::Rect ink = inkBox(picture);
    QVERIFY(!ink.empty());
    QVERIFY(ink.width > 10);
    // 21 is the advance of a space at size 36, which is also what a left-out glyph leaves. A wider
    // line means a real glyph was placed.
    QVERIFY(composer.titleInfo().first().textWidth > 21);
}

void TitleRendererTest::putTextResults()
{
    CTitleTextRenderer renderer;
    QVERIFY(renderer.init(m_font));
    renderer.setFont(24, 0, 0.5, 0.1);
    cv::Mat empty;
    cv::Point at(0, 0);
    // A picture without pixels is an error, -1, while an empty text in the next call is a success
    // with 0 that leaves the position alone.
    QCOMPARE(renderer.putText(empty, "abc", at, cv::Scalar::all(255), false), -1);
    cv::Mat picture(100, 200, CV_8UC3, cv::Scalar::all(0));
    QCOMPARE(renderer.putText(picture, "", at, cv::Scalar::all(255), false), 0);
    QCOMPARE(at, cv::Point(0, 0));
    // The result counts bytes, not characters: three for the first character and one for the a.
    // The position is moved along to where the next text would start.
    QCOMPARE(renderer.putText(picture, "\xE4\xB8\xAD" "a", at, cv::Scalar(10, 20, 30), false), 4);
    QVERIFY(at.x > 24);
    // The colour comes in as (blue, green, red).
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Point> ink;
    cv::findNonZero(grey, ink);
    QVERIFY(!ink.empty());
    // The first inked pixel has the exact colour, as monochrome glyphs have no blended edges.
    QCOMPARE(picture.at<cv::Vec3b>(ink.front()), cv::Vec3b(10, 20, 30));
    cv::Point down(150, 0);
    // With the last argument true the text runs downwards: y advances and x stays.
    renderer.putText(picture, "ab", down, cv::Scalar::all(255), true);
    QCOMPARE(down.x, 150);
    QVERIFY(down.y > 20);
}

void TitleRendererTest::copiesShareOneRendererReleasedWithTheLast()
{
    Torvelle composer;
    draw(composer, {title(m_font, "Shared")}, 0);
    // Watches the renderer without owning it, so it does not itself keep it alive.
    std::weak_ptr<CTitleTextRenderer> watched;
    {
        const QList<TextInfo> first = composer.titleInfo();
        const QList<TextInfo> second = composer.titleInfo();
        QVERIFY(first.first().renderer);
        QCOMPARE(first.first().renderer.get(), second.first().renderer.get());
        watched = first.first().renderer;
    }
    // Both copies of the list ended with the block, so what still holds the renderer is the
    // composer's own list.
    QVERIFY(!watched.expired());
    // A new title list starts with fresh renderers; the old one goes with its last copy.
    composer.setTitleInfo({title(m_font, "Next")});
    QVERIFY(watched.expired());
}

void TitleRendererTest::drawingLeavesProcessLocaleAlone()
{
    // Copied into a string because a later setlocale() call may overwrite the text behind the
    // returned pointer. A null second argument only asks for the locale and does not set it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    Torvelle composer;
    draw(composer, {title(m_font, "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD", 5)}, 3);
    QCOMPARE(std::string(std::setlocale(LC_ALL, nullptr)), before);
    char number[32];
    // printf takes its decimal sign from the current locale, so a changed one could print 2,5
    // here.
    std::snprintf(number, sizeof number, "%.1f", 2.5);
    QCOMPARE(QByteArray(number), QByteArray("2.5"));
}

// The .moc include has to follow because the Q_OBJECT class is defined in this .cpp and its
// generated code needs the full definition.
BREVANTA_TEST_GUILESS_MAIN(TitleRendererTest)
#include "tst_titlerenderer.moc"
