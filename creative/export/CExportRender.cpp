#include "export/CExportRender.h"

#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QImageReader>
#include <QObject>
#include <QSemaphore>

#include <algorithm>
#include <vector>

namespace {

// Each render holds several full-size copies of its picture (a 24-megapixel
// photo takes about 70 MB a copy), so only a few run at once, however many
// threads the export has.
QSemaphore& renderSlots()
{
    static QSemaphore free(2);
    return free;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

CExportRender::CExportRender(const SImageModelData& item)
    : m_original(item.info && item.info->basic ? item.info->basic->path : QString())
    , m_rotate((item.rotate % 360 + 360) % 360)
    , m_flipState(item.flipState == 1 || item.flipState == 2 ? item.flipState : 0)
{
    if (item.clip && item.clip->isValid())
        m_clip = *item.clip;
    if (item.color && *item.color != SColorSetting())
        m_color = *item.color;
}

bool CExportRender::changesPicture() const
{
    return m_clip.isValid() || m_color.has_value() || m_rotate != 0 || m_flipState != 0;
}

QImage CExportRender::render(QString* error) const
{
    renderSlots().acquire();
    const QSemaphoreReleaser release(renderSlots());
    // Read as the editor reads it, so the crop falls where it was drawn.
    QImageReader reader(m_original);
    const QImage original = reader.read();
    if (original.isNull()) {
        setError(error, QObject::tr("The photo cannot be read: %1").arg(reader.errorString()));
        return QImage();
    }
    return apply(original, error);
}

QImage CExportRender::apply(const QImage& original, QString* error) const
{
    QImage picture = original;
    if (m_clip.isValid()) {
        const QImage cut = CImgEditProvider::cut(picture, m_clip.picW, m_clip.picH, m_clip.clipX, m_clip.clipY,
                                                 m_clip.clipW, m_clip.clipH);
        // A crop that lies off the picture is ignored, as the editor ignores it.
        if (!cut.isNull())
            picture = cut;
    }
    if (m_color && !applyColours(picture)) {
        setError(error, QObject::tr("The colours of the photo cannot be applied."));
        return QImage();
    }
    return CSaveImgTasker::transformed(picture, 1.0f, m_rotate, m_flipState);
}

bool CExportRender::applyColours(QImage& picture) const
{
    // The editor's chain, as a reopened photo shows it (white balance last),
    // in two parts: the per-pixel colour maps (LUT, colour, light, HSL) run
    // once per distinct colour of the photo, a few hundred thousand instead
    // of twenty-odd million pixels; the vignette, which depends on where a
    // pixel lies, and the white balance after it run over the whole picture.
    // A value at 0 leaves the picture as it is, so each part is the whole
    // chain with the other part's values at 0.
    SColorSetting perColour = *m_color;
    perColour.temprature = perColour.tint = 0;
    perColour.amount = perColour.size = perColour.roundness = perColour.feather = 0;
    perColour.vigExposure = perColour.vigHighlight = 0;
    SColorSetting perPixel;
    perPixel.temprature = m_color->temprature;
    perPixel.tint = m_color->tint;
    perPixel.amount = m_color->amount;
    perPixel.size = m_color->size;
    perPixel.roundness = m_color->roundness;
    perPixel.feather = m_color->feather;
    perPixel.vigExposure = m_color->vigExposure;
    perPixel.vigHighlight = m_color->vigHighlight;
    QImage mapped = picture;
    if (perColour != SColorSetting() && !mapColours(mapped, perColour))
        return false;
    if (perPixel != SColorSetting() && !runChain(mapped, perPixel))
        return false;
    picture = mapped;
    return true;
}

bool CExportRender::runChain(QImage& picture, const SColorSetting& setting)
{
    CImgColorEdit colours;
    colours.setSource(picture);
    colours.fromSetting(&setting);
    return colours.applyWhiteBalance(setting.temprature, setting.tint) && colours.result(picture);
}

bool CExportRender::mapColours(QImage& picture, const SColorSetting& setting)
{
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Each distinct colour gets a slot in a table over all 2^24 colours.
    std::vector<qint32> slot(size_t(1) << 24, -1);
    std::vector<QRgb> palette;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb key = line[x] & 0xFFFFFFu;
            qint32& at = slot[key];
            if (at < 0) {
                at = qint32(palette.size());
                palette.push_back(key);
            }
        }
    }
    // The palette as a picture of its own, through the same chain.
    const int width = int(std::min<size_t>(palette.size(), 4096));
    const int height = int((palette.size() + size_t(width) - 1) / size_t(width));
    QImage colours(width, height, QImage::Format_RGB32);
    colours.fill(Qt::black);
    for (size_t k = 0; k < palette.size(); ++k)
        colours.setPixel(int(k % size_t(width)), int(k / size_t(width)), palette[k] | 0xFF000000u);
    if (!runChain(colours, setting))
        return false;
    colours = colours.convertToFormat(QImage::Format_RGB32);
    for (size_t k = 0; k < palette.size(); ++k)
        palette[k] = colours.pixel(int(k % size_t(width)), int(k / size_t(width)));
    for (int y = 0; y < rgb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            line[x] = palette[size_t(slot[line[x] & 0xFFFFFFu])];
    }
    picture = rgb;
    return true;
}
