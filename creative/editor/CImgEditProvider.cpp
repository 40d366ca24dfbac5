#include "editor/CImgEditProvider.h"

#include "editor/CImgColorEdit.h"
#include "records/SClipRect.h"
#include "records/SColorSetting.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kLong = 1280;
constexpr int kShort = 720;
constexpr int kCounterWrap = 0x100000;

using Locker = QMutexLocker;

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
    QImageReader reader(path);
    return workingSize(reader.read());
}

QImage CImgEditProvider::cut(const QImage& picture, int w, int h, int clipX, int clipY, int clipW, int clipH)
{
    if (picture.isNull() || w == 0 || h == 0)
        return QImage();
    // value x size / shown size in doubles is exact wherever the float
    // factor would land a hair below a whole pixel (the left half of a 6000
    // pixel photo drawn 700 wide is 3000 pixels, not 2999). Products are kept
    // to the picture before they become ints, so a record from elsewhere can
    // never overflow.
    auto scaled = [](int value, int size, int shown) {
        return int(std::clamp(double(value) * double(size) / double(shown), -double(size), double(size)));
    };
    const QRect rect(scaled(clipX, picture.width(), w), scaled(clipY, picture.height(), h),
                     scaled(clipW, picture.width(), w), scaled(clipH, picture.height(), h));
    // A rectangle reaching past the picture keeps only what lies on it; one
    // wholly off it cuts nothing (copying an empty rectangle would copy all).
    const QRect onPicture = rect.intersected(picture.rect());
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
        m_loaded = m_current = answer;
        m_colorEdit->setSource(answer);
    }
    if (size && !answer.isNull())
        *size = answer.size();
    return QPixmap::fromImage(answer);
}

QString CImgEditProvider::loadImage(const QString& path, const SClipRect* clip, const SColorSetting* color)
{
    return install(path, readWorkingImage(path), clip, color);
}

QString CImgEditProvider::install(const QString& path, const QImage& loaded, const SClipRect* clip,
                                  const SColorSetting* color)
{
    Locker lock(&m_mutex);
    m_path = path;
    m_loaded = m_current = loaded;
    m_cropped = QImage();
    m_adjusted = QImage();
    if (clip && clip->isValid())
        m_cropped = cut(loaded, clip->picW, clip->picH, clip->clipX, clip->clipY, clip->clipW, clip->clipH);
    // A crop lying wholly off the picture is ignored.
    const bool cropped = !m_cropped.isNull();
    if (cropped)
        m_current = m_cropped;
    m_colorEdit->setSource(m_current);
    if (color) {
        m_colorEdit->fromSetting(color);
        return this->color();
    }
    m_colorEdit->reset();
    return makeUrl(cropped ? QStringLiteral("clip") : QStringLiteral("original"));
}

QImage CImgEditProvider::currentImage() const
{
    Locker lock(&m_mutex);
    return m_current;
}
