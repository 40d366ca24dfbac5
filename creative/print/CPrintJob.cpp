#include "print/CPrintJob.h"

#include "print/PrintLog.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

QPageLayout::Orientation orientationFor(const QImage& picture)
{
    return picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The largest rectangle of the picture's shape inside area, centred in it.
QRectF fitted(const QSizeF& picture, const QRectF& area)
{
    const QSizeF size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

CPrintJob::CPrintJob(std::unique_ptr<QPrinter> printer, std::vector<CEditRender> photos, QObject* parent)
    : QThread(parent)
    , m_printer(std::move(printer))
    , m_photos(std::move(photos))
{
}

CPrintJob::~CPrintJob()
{
    stop();
    wait();
}

void CPrintJob::run()
{
    // Whichever way the page turns, its long side bounds the picture.
    const QSize page = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size();
    const int longSide = std::max(page.width(), page.height());
    QPainter painter;
    for (const CEditRender& photo : m_photos) {
        if (m_stop)
            break;
        const QString& file = photo.original();
        QString why;
        const QImage picture = photo.render(QSize(longSide, longSide), &why);
        if (picture.isNull()) {
            qCWarning(lcPrint) << "cannot load for printing:" << file << why;
            m_failed << file;
            continue;
        }
        // The orientation is set before the page it applies to is begun.
        m_printer->setPageOrientation(orientationFor(picture));
        if (!painter.isActive()) {
            if (!painter.begin(m_printer.get())) {
                qCWarning(lcPrint) << "the printer cannot be opened:" << m_printer->printerName();
                m_opened = false;
                m_failed.clear();
                for (const CEditRender& each : m_photos)
                    m_failed << each.original();
                return;
            }
        } else if (!m_printer->newPage()) {
            m_failed << file;
            continue;
        }
        // The page may have turned: paint in this page's own device pixels.
        const QRect area(QPoint(0, 0), m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size());
        painter.setViewport(area);
        painter.setWindow(area);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted(picture.size(), area), picture);
        ++m_printed;
        qCDebug(lcPrint) << "printed" << file;
    }
    if (painter.isActive())
        painter.end();
}
