#include "export/CExportRender.h"

#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QImageReader>
#include <QObject>
#include <QSemaphore>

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
    if (m_color) {
        // All adjustments in the order a reopened photo shows them: white balance last.
        CImgColorEdit colours;
        colours.setSource(picture);
        colours.fromSetting(&*m_color);
        if (!colours.applyWhiteBalance(m_color->temprature, m_color->tint) || !colours.result(picture)) {
            setError(error, QObject::tr("The colours of the photo cannot be applied."));
            return QImage();
        }
    }
    return CSaveImgTasker::transformed(picture, 1.0f, m_rotate, m_flipState);
}
