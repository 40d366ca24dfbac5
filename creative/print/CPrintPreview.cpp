/*
 * Answers preview requests by copying the shared photo under its lock and rendering the copy
 * within the size asked for.
 */
#include "print/CPrintPreview.h"

#include "print/PrintLog.h"

#include <QMutexLocker>

namespace {

constexpr int kLongestSide = 2048;

} // namespace

CPrintPreview::CPrintPreview(std::shared_ptr<SShown> shown)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_shown(std::move(shown))
{
}

QImage CPrintPreview::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The id only makes each answer new; the photo is the one shown now.
    Q_UNUSED(id)
    CEditRender photo;
    {
        QMutexLocker lock(&m_shown->mutex);
        // Copied so that the slow render runs unlocked and the print page can step on meanwhile.
        photo = m_shown->photo;
    }
    // Both sides must be given: 400 by 0 also gets the default bounds.
    const QSize bounds = requestedSize.width() > 0 && requestedSize.height() > 0
        ? requestedSize
        : QSize(kLongestSide, kLongestSide);
    QString why;
    const QImage picture = photo.render(bounds, &why);
    if (picture.isNull())
        qCWarning(lcPrint) << "no preview of" << photo.original() << why;
    else if (size)
        *size = picture.size();
    return picture;
}
