#include "editor/CImgEditProvider.h"

#include "Lumivex.h"
#include "base/PhotoReader.h"
#include "editor/CImgColorEdit.h"
#include "editor/SEditPicture.h"
#include "records/SClipRect.h"
#include "records/SColorSetting.h"

#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kLong = 1280;
constexpr int kShort = 720;
constexpr int kCounterWrap = 0x100000;

using Locker = QMutexLocker;

// Holds the colour invokables off for as long as it lives.
class ColorHold
{
public:
    explicit ColorHold(CImgEditProvider& provider)
        : m_provider(provider)
        , m_was(provider.enableColor())
    {
        m_provider.setEnableColor(false);
    }
    ~ColorHold() { m_provider.setEnableColor(m_was); }
    ColorHold(const ColorHold&) = delete;
    ColorHold& operator=(const ColorHold&) = delete;

private:
    CImgEditProvider& m_provider;
    bool m_was;
};

} // namespace

CImgEditProvider::CImgEditProvider(QObject* parent)
    : QObject(parent)
    , QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_colorEdit(new CImgColorEdit(this))
{
}

CImgEditProvider::~CImgEditProvider() = default;

QImage CImgEditProvider::workingSize(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    if (h < w && (w > kLong || h > kShort))
        return picture.scaled(kLong, kShort, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (h >= w && (w > kShort || h > kLong))
        return picture.scaled(kShort, kLong, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QImage CImgEditProvider::readWorkingImage(const QString& path)
{
    // Upright, as every view and output reads the photo.
    return workingSize(readPhoto(path));
}

QRect CImgEditProvider::cutRect(const QSize& picture, int w, int h, int clipX, int clipY, int clipW, int clipH)
{
    if (picture.isEmpty() || w == 0 || h == 0)
        return QRect();
    // value x size / shown size in doubles is exact wherever the float
    // factor would land a hair below a whole pixel (the left half of a 6000
    // pixel photo drawn 700 wide is 3000 pixels, not 2999). Products are kept
    // to the picture before they become ints, so a record from elsewhere can
    // never overflow.
    auto scaled = [](double value, int size, int shown) {
        return int(std::clamp(value * double(size) / double(shown), -double(size), 2.0 * double(size)));
    };
    // Both edges are scaled, not the position and the width: a crop that
    // reaches the shown picture's edge reaches the picture's edge.
    const int left = scaled(clipX, picture.width(), w);
    const int top = scaled(clipY, picture.height(), h);
    const QRect rect(left, top, scaled(double(clipX) + clipW, picture.width(), w) - left,
                     scaled(double(clipY) + clipH, picture.height(), h) - top);
    // A rectangle reaching past the picture keeps only what lies on it.
    return rect.intersected(QRect(QPoint(0, 0), picture));
}

QImage CImgEditProvider::cut(const QImage& picture, int w, int h, int clipX, int clipY, int clipW, int clipH)
{
    // One wholly off the picture cuts nothing (copying an empty rectangle would copy all).
    const QRect onPicture = cutRect(picture.size(), w, h, clipX, clipY, clipW, clipH);
    return onPicture.isEmpty() ? QImage() : picture.copy(onPicture);
}

QString CImgEditProvider::makeUrl(const QString& kind)
{
    Locker lock(&m_mutex);
    if (m_counter > kCounterWrap)
        m_counter = 0;
    return QStringLiteral("image://mem/%1_%2").arg(kind).arg(m_counter++);
}

QString CImgEditProvider::colorUrl(bool rendered)
{
    Locker lock(&m_mutex);
    if (!rendered || !m_colorEdit->result(m_adjusted))
        return QString();
    m_answered = m_adjusted;
    m_answersResult = true;
    return makeUrl(QStringLiteral("color"));
}

QString CImgEditProvider::clip(int w, int h, int clipX, int clipY, int clipW, int clipH)
{
    Locker lock(&m_mutex);
    if (m_loaded.isNull())
        return QString();
    const QImage cropped = cut(m_loaded, w, h, clipX, clipY, clipW, clipH);
    if (cropped.isNull())
        return QString();
    m_cropped = cropped;
    m_answered = m_cropped;
    m_answersResult = false;
    m_colorEdit->setSource(m_cropped);
    return makeUrl(QStringLiteral("clip"));
}

QString CImgEditProvider::original()
{
    return makeUrl(QStringLiteral("original"));
}

QString CImgEditProvider::color()
{
    Locker lock(&m_mutex);
    m_colorEdit->invalidate();
    return colorUrl(m_colorEdit->applyWhiteBalance(m_colorEdit->temprature(), m_colorEdit->tint()));
}

QString CImgEditProvider::whiteBalance(float temprature, float tint)
{
    Locker lock(&m_mutex);
    return colorUrl(m_colorEdit->applyWhiteBalance(temprature, tint));
}

QString CImgEditProvider::exColor(float exposure, float brightness, float contrast, float vibrance, float saturation)
{
    Locker lock(&m_mutex);
    return colorUrl(m_colorEdit->applyColor(exposure, brightness, contrast, vibrance, saturation));
}

QString CImgEditProvider::light(float highlights, float shadows, float whites, float blacks)
{
    Locker lock(&m_mutex);
    return colorUrl(m_colorEdit->applyLight(highlights, shadows, whites, blacks));
}

QString CImgEditProvider::hsl(int color, float hue, float saturation, float luminance)
{
    Locker lock(&m_mutex);
    return colorUrl(m_colorEdit->applyHsl(color, hue, saturation, luminance));
}

QString CImgEditProvider::vignette(float amount, float size, float roundness, float feather, float exposure,
                                   float highlight)
{
    Locker lock(&m_mutex);
    return colorUrl(m_colorEdit->applyVignette(amount, size, roundness, feather, exposure, highlight));
}

void CImgEditProvider::setEnableColor(bool isEnable)
{
    Locker lock(&m_mutex);
    m_colorEnabled = isEnable;
}

bool CImgEditProvider::enableColor() const
{
    Locker lock(&m_mutex);
    return m_colorEnabled;
}

void CImgEditProvider::clearColor()
{
    // The panel's sliders follow the reset without calling back in.
    setEnableColor(false);
    {
        Locker lock(&m_mutex);
        m_colorEdit->reset();
    }
    setEnableColor(true);
}

QPixmap CImgEditProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(requestedSize)
    Locker lock(&m_mutex);
    QImage answer;
    if (id.startsWith(QLatin1String("original"))) {
        answer = m_loaded;
    } else if (id.startsWith(QLatin1String("clip"))) {
        m_current = m_cropped;
        answer = m_current;
    } else if (id.startsWith(QLatin1String("color"))) {
        m_current = m_adjusted;
        answer = m_current;
    } else {
        // A picture file of the slideshow's pages, by its percent-encoded path.
        const QString path = QUrl::fromPercentEncoding(id.toUtf8());
        answer = readWorkingImage(path);
        m_path = path;
        m_loaded = m_current = m_answered = answer;
        m_answersResult = false;
        m_colorEdit->setSource(answer);
    }
    if (size && !answer.isNull())
        *size = answer.size();
    return QPixmap::fromImage(answer);
}

QString CImgEditProvider::loadImage(const QString& path, const SClipRect* clip, const SColorSetting* color)
{
    return install(*prepare(path, clip, color));
}

std::shared_ptr<SEditPicture> CImgEditProvider::prepare(const QString& path, const SClipRect* clip,
                                                        const SColorSetting* color)
{
    auto picture = std::make_shared<SEditPicture>();
    picture->path = path;
    picture->loaded = readWorkingImage(path);
    if (clip && clip->isValid() && !picture->loaded.isNull())
        picture->cropped = cut(picture->loaded, clip->picW, clip->picH, clip->clipX, clip->clipY, clip->clipW,
                               clip->clipH);
    const QImage& source = picture->cropped.isNull() ? picture->loaded : picture->cropped;
    if (color) {
        picture->hasColor = true;
        picture->color = *color;
        Lumivex lumivex; // this thread's own
        picture->render = CImgColorEdit::renderAll(source, *color, lumivex);
        if (picture->render)
            picture->adjusted = lumivex.cvMat2QImage(picture->render->result);
    }
    if (!picture->render) {
        picture->render = std::make_unique<CImgColorEditCache>();
        picture->render->source = source;
    }
    return picture;
}

QString CImgEditProvider::install(SEditPicture& picture)
{
    Locker lock(&m_mutex);
    m_path = picture.path;
    m_loaded = picture.loaded;
    m_cropped = picture.cropped;
    m_adjusted = picture.adjusted;
    const bool cropped = !m_cropped.isNull();
    const bool rendered = picture.hasColor && !m_adjusted.isNull();
    // What a save right after the switch writes is what the answer shows.
    m_current = rendered ? m_adjusted : cropped ? m_cropped : m_loaded;
    m_answered = m_current;
    m_answersResult = rendered;
    {
        const ColorHold hold(*this);
        m_colorEdit->adopt(std::move(picture.render), picture.hasColor ? &picture.color : nullptr);
    }
    if (picture.hasColor)
        return rendered ? makeUrl(QStringLiteral("color")) : QString();
    return makeUrl(cropped ? QStringLiteral("clip") : QStringLiteral("original"));
}

QString CImgEditProvider::settle()
{
    Locker lock(&m_mutex);
    if (*m_colorEdit->toSetting() == SColorSetting())
        return QString();
    // A step renders in the saved order, so the picture answered last is the
    // saved one unless a value changed without a step or a crop came since.
    if (m_answersResult && m_colorEdit->isRendered()) {
        m_current = m_answered;
        return QString();
    }
    if (!m_colorEdit->applyWhiteBalance(m_colorEdit->temprature(), m_colorEdit->tint())
        || !m_colorEdit->result(m_adjusted))
        return QString();
    m_current = m_answered = m_adjusted;
    m_answersResult = true;
    return makeUrl(QStringLiteral("color"));
}

QImage CImgEditProvider::currentImage() const
{
    Locker lock(&m_mutex);
    return m_current;
}

QImage CImgEditProvider::editedImage() const
{
    Locker lock(&m_mutex);
    return m_answered;
}
