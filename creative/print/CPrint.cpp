#include "print/CPrint.h"

#include "base/Utilities.h"
#include "hub/CPreviewDataModel.h"
#include "print/CPrintJob.h"
#include "print/PrintLog.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QMutexLocker>
#include <QPrinter>

CPrint::CPrint(QObject* parent)
    : QObject(parent)
    , m_shown(std::make_shared<CPrintPreview::SShown>())
{
}

// The job joins its thread in its own destructor.
CPrint::~CPrint() = default;

void CPrint::setStrdex(const QString& value)
{
    m_strdex = value;
    emit sg_dexChanged();
}

void CPrint::setStrPrintName(const QString& value)
{
    m_strPrintName = value;
    emit sg_PrintChanged();
}

QQuickImageProvider* CPrint::makePreviewProvider() const
{
    return new CPrintPreview(m_shown);
}

QStringList CPrint::getPrintDeviceList()
{
    m_printers = QPrinterInfo::availablePrinters();
    QStringList names;
    for (const QPrinterInfo& printer : qAsConst(m_printers))
        names << printer.printerName();
    return names;
}

QString CPrint::getShowPicResourse(CPreviewDataModel* model, int em_showType)
{
    if (!model)
        return QString();
    m_pages = model->getShowSelectedList();
    if (m_pages.isEmpty())
        m_pages = model->getShowAllList();
    const int n = m_pages.size();
    if (n == 0)
        return QString();
    switch (em_showType) {
    case EM_SHOWTYPE_FIRST: m_index = 0; break;
    case EM_SHOWTYPE_LAST: if (m_index > 0) --m_index; break;
    case EM_SHOWTYPE_NEXT: m_index = m_index < n - 1 ? m_index + 1 : n - 1; break;
    default: break;
    }
    // The list may have shrunk since the previous call.
    m_index = qBound(0, m_index, n - 1);
    setStrdex(QStringLiteral("%1/%2").arg(m_index + 1).arg(n));
    // Shown as it prints: the original, or the edit rendered from it.
    CEditRender photo(*m_pages.at(m_index));
    if (!photo.changesPicture())
        return toFileUrl(photo.original());
    {
        QMutexLocker lock(&m_shown->mutex);
        m_shown->photo = std::move(photo);
    }
    return QStringLiteral("image://print/%1").arg(++m_previewCounter);
}

bool CPrint::doPrint()
{
    if (m_pages.isEmpty() || m_job)
        return false;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    if (!m_outputFile.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_outputFile);
    } else {
        // No printer picked on the page: the system's default one.
        printer->setPrinterName(m_strPrintName.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_strPrintName);
    }
    // Rendered from the original with its edit, at the page's resolution.
    CEditRender photo(*m_pages.at(qBound(0, m_index, m_pages.size() - 1)));
    qCDebug(lcPrint) << "print" << photo.original() << "on" << printer->printerName();
    m_job = std::make_unique<CPrintJob>(std::move(printer), std::vector<CEditRender>{std::move(photo)});
    connect(m_job.get(), &QThread::finished, this, &CPrint::onJobFinished);
    m_job->start();
    emit printingChanged();
    return true;
}

void CPrint::onJobFinished()
{
    const int printed = m_job->printedPages();
    const QStringList failed = m_job->failedFiles();
    // Deleted later, as a child until then: this runs from the job's own
    // finished signal.
    CPrintJob* done = m_job.release();
    done->setParent(this);
    done->deleteLater();
    emit printingChanged();
    emit printFinished(printed, failed);
}
