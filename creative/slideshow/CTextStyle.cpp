/*
 * Holds the values of the slide title being edited, moves them from and to SPageStyle records, and
 * serves the text line and masked picture that the canvas shows. Setters go through assign(),
 * which signals real changes only, and the constructor ties the signals that affect a drawing to
 * the dropping of its cached copy. Both drawings are made when first read: the line by CTitleLine
 * from line(), the picture by masked(). loadFromTitle() also keeps the template's font file and
 * mask path, which have no property of their own but shape those drawings.
 */
#include "slideshow/CTextStyle.h"

#include "base/Utilities.h"
#include "slideshow/CFontResolver.h"
#include "records/SPageStyle.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTimer>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace {

// The frame of a title clip that the video holds: the last of its title clip.
constexpr int kHeldFrame = 30;
// A mask clip's grey values above this let the clip through, as in the video.
constexpr int kMaskThreshold = 20;

// A mask clip's frame at the held frame (its last, when it is shorter), grey.
QImage maskClipFrame(const QString& path)
{
    cv::VideoCapture capture(QFile::encodeName(path).toStdString(), cv::CAP_ANY);
    cv::Mat frame;
    cv::Mat kept;
    // A clip of 12 frames ends the loop early and leaves its twelfth in kept. Each frame is cloned
    // because the next read may write into the same buffer.
    for (int k = 0; k <= kHeldFrame && capture.read(frame) && !frame.empty(); ++k)
        kept = frame.clone();
    if (kept.empty())
        return QImage();
    cv::Mat grey;
    cv::cvtColor(kept, grey, kept.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_RGB2GRAY);
    // Grey 20 and below becomes 0 and 21 upwards becomes 255, so masked() need only test for zero.
    cv::threshold(grey, grey, kMaskThreshold, 255, cv::THRESH_BINARY);
    // The inner QImage merely wraps grey's pixels, which are freed on return; copy() gives the
    // result its own.
    return QImage(grey.data, grey.cols, grey.rows, int(grey.step[0]), QImage::Format_Grayscale8).copy();
}

// The picture with what its mask hides made transparent; a mask that
// cannot be read hides nothing.
QImage masked(const QImage& picture, const QString& maskPath)
{
    if (picture.isNull())
        return picture;
    QImage mask;
    if (maskPath.endsWith(QLatin1String(".mp4")))
        mask = maskClipFrame(maskPath);
    else if (maskPath.endsWith(QLatin1String(".png")))
        mask = QImage(maskPath).convertToFormat(QImage::Format_Grayscale8);
    if (mask.isNull())
        return picture;
    // At the mask's own size (the box's, for a picture mask), so its edge
    // stays sharp on the canvas.
    const QSize size = mask.size();
    // Proportions are given up so that picture and mask match pixel for pixel and the loops can
    // use one index for both.
    QImage out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* shown = mask.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Zero is full transparency in the premultiplied format. Any other grey keeps the
            // pixel unchanged, so there is no partial cover.
            if (!shown[x])
                line[x] = 0;
        }
    }
    return out;
}

} // namespace

CTextStyle::CTextStyle(QObject* parent)
    : QObject(parent)
    , m_familyList(QFontDatabase().families())
{
    // Index i stands for size i + 8: index 5 is 13 and the last, 291, is 299.
    for (int size = 8; size <= 299; ++size)
        m_fontSizeList.append(QString::number(size));
    m_family = m_familyList.indexOf(defaultFamily());
    // Without it, any installed family that covers Chinese.
    if (m_family < 0)
        m_family = m_familyList.indexOf(QFontDatabase().families(QFontDatabase::SimplifiedChinese).value(0));
    // Opacity, underline and alignment are absent because CTitleLine does not read them when it
    // draws, so changing them leaves the cached line valid.
    for (auto changed : {&CTextStyle::textChanged, &CTextStyle::familyChanged, &CTextStyle::colorChanged,
                         &CTextStyle::fontSizeIndexChanged, &CTextStyle::boldChanged, &CTextStyle::italicChanged,
                         &CTextStyle::textXChanged, &CTextStyle::textYChanged, &CTextStyle::motionStyleChanged})
        connect(this, changed, this, &CTextStyle::lineMayHaveChanged);
    connect(this, &CTextStyle::picUrlChanged, this, [this] {
        m_titlePicture.reset();
        emit titlePictureChanged();
    });
}

// The cached line goes at once, so a read before the signal already gets the new one. The signal
// waits for the event loop, and further changes until then share it.
void CTextStyle::lineMayHaveChanged()
{
    m_line.reset();
    if (m_lineSignalDue)
        return;
    m_lineSignalDue = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made by a receiver schedules a signal of its own.
        m_lineSignalDue = false;
        emit lineChanged();
    });
}

// The template's font goes in first because writeLine() replaces it only when the resolver finds a
// file. The motion style is added here, not in writeLine(), so fillTitle() leaves the one in its
// copy alone.
SPageText CTextStyle::line() const
{
    SPageText line;
    line.font = m_templateFont;
    writeLine(line);
    line.motionStyle = m_motionStyle;
    return line;
}

void CTextStyle::writeLine(SPageText& line) const
{
    line.text = m_text;
    const QString family = getFamily();
    const QString file = CFontResolver::fileForFamily(family, m_bold, m_italic);
    // Without an answer the template's own font file stays.
    if (!file.isEmpty()) {
        line.family = family;
        line.font = file;
    }
    line.fontSize = fontSize();
    line.opacity = m_opacityIndex;
    line.bold = m_bold;
    line.italic = m_italic;
    line.underline = m_underline;
    line.color = m_color;
    line.x = m_textX;
    line.y = m_textY;
    line.align = m_align;
}

// lineBox() and linePicture() share this one drawing. The reference holds only until
// lineMayHaveChanged() drops it, so use it at once.
const CTitleLine::SPicture& CTextStyle::shownLine() const
{
    if (!m_line)
        m_line = CTitleLine::draw(line());
    return *m_line;
}

// Turns a top left corner into the middle of the bottom edge. With a box of 400 by 100, (100, 50)
// gives (300, 150), while a left of -30 gives x = 170, which is moved to 200.
QPoint CTextStyle::anchorFor(int left, int top) const
{
    const QSize extent = lineBox().size();
    return CTitleLine::anchorInFrame(QPoint(left + extent.width() / 2, top + extent.height()), extent);
}

QImage CTextStyle::titlePicture() const
{
    // A null image is cached too: the optional tells "not made yet" from "no picture", so an
    // unreadable file is not tried at each read.
    if (!m_titlePicture) {
        const QString path = stripFileScheme(m_picUrl);
        m_titlePicture = path.isEmpty() ? QImage() : masked(QImage(path), m_maskPath);
    }
    return *m_titlePicture;
}

// An equal value emits nothing, which keeps two-way bindings from looping. The member is stored
// before the signals, so receivers read the new value.
template<typename T>
void CTextStyle::assign(T& member, const T& value, void (CTextStyle::*changed)())
{
    if (member == value)
        return;
    member = value;
    emit(this->*changed)();
    emit styleChanged();
}

void CTextStyle::setText(const QString& value) { assign(m_text, value, &CTextStyle::textChanged); }
void CTextStyle::setFamily(int value) { assign(m_family, value, &CTextStyle::familyChanged); }
void CTextStyle::setColor(const QString& value) { assign(m_color, value, &CTextStyle::colorChanged); }
void CTextStyle::setFontSizeIndex(int value) { assign(m_fontSizeIndex, value, &CTextStyle::fontSizeIndexChanged); }
void CTextStyle::setOpacityIndex(float value) { assign(m_opacityIndex, value, &CTextStyle::opacityIndexChanged); }
void CTextStyle::setBold(bool value) { assign(m_bold, value, &CTextStyle::boldChanged); }
void CTextStyle::setItalic(bool value) { assign(m_italic, value, &CTextStyle::italicChanged); }
void CTextStyle::setUnderline(bool value) { assign(m_underline, value, &CTextStyle::underlineChanged); }
void CTextStyle::setAlign(Align value) { assign(m_align, value, &CTextStyle::alignChanged); }
void CTextStyle::setTextX(int value) { assign(m_textX, value, &CTextStyle::textXChanged); }
void CTextStyle::setTextY(int value) { assign(m_textY, value, &CTextStyle::textYChanged); }
void CTextStyle::setPicUrl(const QString& value) { assign(m_picUrl, value, &CTextStyle::picUrlChanged); }
void CTextStyle::setPicX(int value) { assign(m_picX, value, &CTextStyle::picXChanged); }
void CTextStyle::setPicY(int value) { assign(m_picY, value, &CTextStyle::picYChanged); }
void CTextStyle::setPicW(int value) { assign(m_picW, value, &CTextStyle::picWChanged); }
void CTextStyle::setPicH(int value) { assign(m_picH, value, &CTextStyle::picHChanged); }

int CTextStyle::fontSize(int index) const
{
    // A -1 from a failed indexOf() therefore reads as the first entry, while an index past the end
    // gives 0.
    index = qMax(0, index);
    return index < m_fontSizeList.size() ? m_fontSizeList.at(index).toInt() : 0;
}

QString CTextStyle::getFamily(int index) const
{
    index = qMax(0, index);
    return index < m_familyList.size() ? m_familyList.at(index) : QString();
}

// A title without exactly one line is ignored and the present style stays.
void CTextStyle::loadFromTitle(const SPageStyle* title)
{
    if (!title || title->texts.size() != 1 || !title->texts.first())
        return;
    const SPageText& line = *title->texts.first();
    m_templateFont = line.font;
    // The mask can change while the picture stays the same, and then picUrlChanged would not fire,
    // so the cached picture is dropped here. This comes before setPicUrl(), so a redraw uses the
    // new mask.
    if (title->maskPath != m_maskPath) {
        m_maskPath = title->maskPath;
        m_titlePicture.reset();
        emit titlePictureChanged();
    }
    // The template font has no signal, so the line is marked here even if every setter below finds
    // its value unchanged.
    lineMayHaveChanged();
    setText(line.text);
    // A template names a font file, a saved title also the family chosen.
    const QString family = line.family.isEmpty() ? CFontResolver::familyOfFile(line.font) : line.family;
    setFamily(m_familyList.indexOf(family));
    setFontSizeIndex(m_fontSizeList.indexOf(QString::number(line.fontSize)));
    setOpacityIndex(line.opacity);
    setBold(line.bold);
    setItalic(line.italic);
    setUnderline(line.underline);
    setColor(line.color);
    setAlign(static_cast<Align>(line.align));
    setTextX(line.x);
    setTextY(line.y);
    setPicUrl(title->pic.isEmpty() ? QString() : toFileUrl(title->pic));
    setPicX(title->maskX);
    setPicY(title->maskY);
    setPicW(title->maskWidth);
    setPicH(title->maskHeight);
    // The property is read-only for QML and has no setter, so assign() is called directly.
    assign(m_motionStyle, line.motionStyle, &CTextStyle::motionStyleChanged);
}

// Returns the pointer it was given. The picture and its box are written even when the copy does
// not have exactly one line; the mask path stays the copy's own.
SPageStyle* CTextStyle::fillTitle(SPageStyle* copy) const
{
    if (!copy)
        return nullptr;
    copy->pic = stripFileScheme(m_picUrl);
    copy->maskX = m_picX;
    copy->maskY = m_picY;
    copy->maskWidth = m_picW;
    copy->maskHeight = m_picH;
    if (copy->texts.size() != 1 || !copy->texts.first())
        return copy;
    writeLine(*copy->texts.first());
    return copy;
}
