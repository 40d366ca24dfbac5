/*
 * Turns a page or title line into the record the composer takes, and draws that line for the
 * canvas. textInfo() and draw() both start from designInfo(), have Torvelle::finishedTitle()
 * measure the text, and then shift the anchor by the same rule, one at the frame's scale and the
 * other at design size. The anchor is the middle of the box's bottom edge.
 */
#include "slideshow/CTitleLine.h"

#include "Torvelle.h"
#include "records/SPageText.h"
#include "slideshow/CFontResolver.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// An existing font file wins over the family, so the family matters only when that file is gone,
// and the text only when both fail.
QString CTitleLine::fontFile(const SPageText& line)
{
    if (!line.font.isEmpty() && QFileInfo(line.font).isFile())
        return line.font;
    if (!line.family.isEmpty()) {
        const QString file = CFontResolver::fileForFamily(line.family, line.bold, line.italic);
        if (!file.isEmpty())
            return file;
    }
    // A family name or a missing file: an installed font that covers the text.
    return CFontResolver::fallbackFile(line.text);
}

TextInfo CTitleLine::designInfo(const SPageText& line)
{
    TextInfo text;
    text.fontPath = QFile::encodeName(fontFile(line)).toStdString();
    text.fontSize = line.fontSize;
    const QColor colour(line.color);
    // A colour name that QColor cannot read leaves the record's own default colour.
    if (colour.isValid()) {
        text.red = colour.red();
        text.green = colour.green();
        text.blue = colour.blue();
    }
    text.text = line.text.toStdString();
    text.x = line.x;
    text.y = line.y;
    text.index = line.index;
    text.animationType = line.motionStyle;
    text.startTime = line.frame2Start;
    text.duration = line.frame2Last;
    return text;
}

QPoint CTitleLine::anchorInFrame(QPoint anchor, QSize extent, QSize frame)
{
    // The box spans x - w / 2 .. x - w / 2 + w across and y - h .. y down.
    const int w = extent.width();
    const int h = extent.height();
    // The check also keeps std::clamp valid, as its lower bound must not exceed the upper. A width
    // of 401 in 1920 allows x from 200 to 1719; at 1719 the box spans 1519 to 1920.
    if (w > 0 && w <= frame.width())
        anchor.setX(std::clamp(anchor.x(), w / 2, frame.width() - w + w / 2));
    if (h > 0 && h <= frame.height())
        anchor.setY(std::clamp(anchor.y(), h, frame.height()));
    return anchor;
}

// Needs textWidth and textHeight, so finishedTitle() must have run on the title first.
void CTitleLine::keepInFrame(TextInfo& title, QSize frame)
{
    const QPoint kept = anchorInFrame(QPoint(title.x, title.y), QSize(title.textWidth, title.textHeight), frame);
    title.x = kept.x();
    title.y = kept.y();
}

TextInfo CTitleLine::textInfo(const SPageText& line, float scale)
{
    TextInfo text = designInfo(line);
    // Fractions are cut off: size 13 at a scale of 2/3 becomes 8.
    text.fontSize = int(line.fontSize * scale);
    text.x = int(line.x * scale);
    text.y = int(line.y * scale);
    if (text.text.empty())
        return text;
    // Measured as the frame will draw it, at its own scale, so a frame of any
    // size holds the whole line.
    const QSize frame(int(std::lround(kDesignWidth * scale)), int(std::lround(kDesignHeight * scale)));
    // Measuring works on a copy, so only the corrected anchor reaches the record returned.
    TextInfo measured = text;
    Torvelle::finishedTitle(measured);
    keepInFrame(measured, frame);
    text.x = measured.x;
    text.y = measured.y;
    return text;
}

CTitleLine::SPicture CTitleLine::draw(const SPageText& line)
{
    TextInfo title = designInfo(line);
    const cv::Mat glyphs = title.text.empty() ? cv::Mat() : Torvelle::finishedTitle(title);
    SPicture out;
    if (glyphs.empty()) {
        // No glyphs: a box to click into, as high as the line would be and
        // three times as wide, centred on the anchor.
        const QSize extent(3 * std::max(1, line.fontSize), std::max(1, line.fontSize));
        const QPoint anchor = anchorInFrame(QPoint(line.x, line.y), extent);
        out.box = QRect(QPoint(anchor.x() - extent.width() / 2, anchor.y() - extent.height()), extent);
        out.picture = QImage(extent, QImage::Format_ARGB32_Premultiplied);
        out.picture.fill(Qt::transparent);
        return out;
    }
    keepInFrame(title, QSize(kDesignWidth, kDesignHeight));
    // Halves the width with the same integer division as anchorInFrame(); another rounding could
    // push an odd width one pixel out of the frame.
    out.box = QRect(title.x - title.textWidth / 2, title.y - title.textHeight, title.textWidth, title.textHeight);
    QImage picture(glyphs.cols, glyphs.rows, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRgb ink = qRgb(title.red, title.green, title.blue);
    for (int y = 0; y < glyphs.rows; ++y) {
        const uchar* from = glyphs.ptr<uchar>(y);
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < glyphs.cols; ++x) {
            // Any covered pixel gets the full opaque colour, which needs no premultiplying.
            if (from[x])
                to[x] = ink;
        }
    }
    out.picture = picture;
    return out;
}
