#include "print/CPrintJob.h"

#include "print/PrintLog.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>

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

CPrintJob::CPrintJob(std::unique_ptr<QPrinter> printer, const QStringList& files, QObject* parent)
    : QThread(parent)
    , m_printer(std::move(printer))
    , m_files(files)
{
}

CPrintJob::~CPrintJob()
{
    stop();
    wait();
}

void CPrintJob::run()
{
    QPainter painter;
    for (const QString& file : m_files) {
        if (m_stop)
            break;
        QImageReader reader(file);
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            qCWarning(lcPrint) << "cannot load for printing:" << file << reader.errorString();
            m_failed << file;
            continue;
        }
        // The orientation is set before the page it applies to is begun.
        m_printer->setPageOrientation(orientationFor(picture));
        if (!painter.isActive()) {
            if (!painter.begin(m_printer.get())) {
                qCWarning(lcPrint) << "the printer cannot be opened:" << m_printer->printerName();
                m_opened = false;
                m_failed = m_files;
                return;
            }
        } else if (!m_printer->newPage()) {
            m_failed << file;
            continue;
        }
        // The page may have turned: paint in this page's own device pixels.
        const QRect page(QPoint(0, 0), m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size());
        painter.setViewport(page);
        painter.setWindow(page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted(picture.size(), page), picture);
        ++m_printed;
        qCDebug(lcPrint) << "printed" << file;
    }
    if (painter.isActive())
        painter.end();
}
