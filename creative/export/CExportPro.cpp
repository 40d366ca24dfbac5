#include "export/CExportPro.h"

#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/COutputFile.h"
#include "base/OutputFiles.h"
#include "base/PhotoReader.h"
#include "base/Utilities.h"
#include "editor/CEditRender.h"
#include "export/CExportMetadata.h"
#include "export/CMemoryBudget.h"
#include "export/CPngEncoder.h"
#include "export/ExportLog.h"
#include "export/ExportNames.h"
#include "hub/CPreviewDataModel.h"
#include "print/CPrintJob.h"
#include "thumbnails/CImgProvider.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMetaMethod>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString kOriginal = QStringLiteral("Original");

bool isView(const char* name)
{
    return CGlobalValue::instance()->currentView() == QLatin1String(name);
}

QString suffixOf(const QString& source)
{
    const int dot = source.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? source : source.mid(dot + 1);
}

// What a photo's pictures hold at most while it is exported, in bytes per
// pixel of its original: the decoded picture (4) and what the encoder makes
// beside it (JPG's rows, PNG's compressed rows); the file in memory and
// exiv2's copy of it come after the picture has gone. A render of an edit
// also holds its cut and its coloured copy.
constexpr qint64 kReencodeBytes = 5;
constexpr qint64 kRenderBytes = 12;
// A copy reads and writes its file in pieces of this size.
constexpr qint64 kCopyPiece = qint64(4) << 20;

qint64 pictureBytes(const QString& file, qint64 bytesPerPixel)
{
    const QSize size = QImageReader(file).size();
    return size.isValid() ? qint64(size.width()) * size.height() * bytesPerPixel : 0;
}

bool askPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CExportPro::CExportPro(QObject* parent)
    : QThread(parent)
    , m_chooser(askPrintDialog)
{
}

CExportPro::~CExportPro()
{
    m_stop = true;
    wait();
}

QString CExportPro::exportedFile(const SImageModelData* item)
{
    if (!item)
        return QString();
    // A photo only given a title, say, keeps its original's resolution.
    if (!item->lastFile.isEmpty() && CEditRender(*item).changesPicture())
        return item->lastFile;
    return item->info && item->info->basic ? item->info->basic->path : QString();
}

QList<SImageModelData*> CExportPro::requestList(const CPreviewDataModel* model, bool selectedOnly)
{
    if (!model)
        return {};
    if (selectedOnly) {
        const QList<SImageModelData*> selected = model->getShowSelectedList();
        if (!selected.isEmpty())
            return selected;
    }
    return model->getShowAllList();
}

void CExportPro::exportCurrent(CPreviewDataModel* model, const QString& path, const QString& format)
{
    startRequest(model, path, format, false);
}

void CExportPro::exportSelect(CPreviewDataModel* model, const QString& path, const QString& format)
{
    startRequest(model, path, format, true);
}

void CExportPro::exportinfo(CPreviewDataModel* model, const QString& path)
{
    const bool anySelected = model && !model->getShowSelectedList().isEmpty();
    startRequest(model, path, m_exportFormat, anySelected);
}

bool CExportPro::startRequest(CPreviewDataModel* requestModel, const QString& requestPath, const QString& format,
                              bool requestSelectedOnly)
{
    // One run at a time; a running worker's request stays as it is.
    if (isRunning()) {
        qCWarning(lcExport) << "an export is running; the new request is refused";
        emit exportRefused(tr("An export is still running, so this one was not started. "
                              "Export again when it has finished."));
        return false;
    }
    model = requestModel;
    path = requestPath;
    m_exportFormat = format.isEmpty() ? kOriginal : format;
    selectedOnly = requestSelectedOnly;
    // The worker reads copies of the paths, never the live items.
    m_sources.clear();
    m_edits.clear();
    m_thumbnailIds.clear();
    for (const SImageModelData* item : requestList(model, selectedOnly)) {
        auto edit = std::make_shared<const CEditRender>(*item);
        m_sources << exportedFile(item);
        m_edits.push_back(edit->changesPicture() ? edit : nullptr);
        // The progress dialog shows an edit turned and flipped as the grid
        // does; its working file is kept unturned for the editor, and turned
        // by the edit it was written for, which a save on its way may pass.
        if (edit->changesPicture()) {
            const SPhotoEdit& shown = m_sources.last() == item->lastFile ? item->filesEdit : item->edit;
            m_thumbnailIds.insert(m_sources.last(), CImgProvider::turnedId(m_sources.last(), shown.rotate, shown.flipState));
        }
    }
    m_folder = path.isEmpty()
        ? CAppSettings::configPath() + QStringLiteral("/export_default_%1/")
              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")))
        : path;
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    m_failures.clear();
    m_notes.clear();
    m_folderFailed = false;
    m_written = 0;
    m_wasStopped = false;
    m_stop = false;
    start();
    return true;
}

void CExportPro::run()
{
    m_jobs.clear();
    if (!makeFolder())
        return;
    qCDebug(lcExport) << "file total:" << m_sources.size();
    planTargets();
    runJobs();
    m_wasStopped = m_stop;
}

bool CExportPro::makeFolder()
{
    if (QDir(m_folder).exists())
        return true;
    qCDebug(lcExport) << "not exists, ready create: " << m_folder;
    const QString problem = makeFolders(m_folder);
    if (problem.isEmpty())
        return true;
    qCWarning(lcExport) << "---create faild !" << m_folder;
    // No photo was tried: the one failure is the folder, and it says why.
    m_folderFailed = true;
    addFailure(m_folder, tr("The folder cannot be made: %1").arg(problem));
    return false;
}

void CExportPro::planTargets()
{
    // Names are chosen one after another before any file is written, so two
    // photos of one name get two names however the pool orders the writes.
    QSet<QString> taken;
    for (int k = 0; k < m_sources.size(); ++k) {
        QString name;
        Job job = planJob(m_sources[k], m_edits[size_t(k)].get(), m_exportFormat, &name);
        job.folder = m_folder;
        job.name = uniqueFileName(m_folder, name, taken);
        job.target = m_folder + job.name;
        if (!job.copy)
            job.bytes = pictureBytes(job.original, job.edit ? kRenderBytes : kReencodeBytes);
        m_jobs.push_back(job);
    }
}

CExportPro::Job CExportPro::planJob(const QString& source, const CEditRender* edit, const QString& exportFormat,
                                    QString* name)
{
    Job job;
    job.source = source;
    job.edit = edit;
    // A rendered edit is the photo itself: it keeps the original's name and metadata.
    job.original = edit ? edit->original() : source;
    job.copy = !edit
        && (exportFormat == kOriginal || exportFormat.compare(suffixOf(source), Qt::CaseInsensitive) == 0);
    *name = chooseFormat(job, exportFormat);
    return job;
}

QString CExportPro::chooseFormat(Job& job, const QString& exportFormat)
{
    const QString originalName = QFileInfo(job.original).fileName();
    if (!job.edit || exportFormat != kOriginal) {
        job.format = exportFormat.toLower().toLatin1();
        return exportFileName(originalName, exportFormat, job.copy);
    }
    // "Original" for an edit: the original's own format, read from its
    // content, under its own name when Qt can write it; else PNG, which
    // loses none of the edit.
    const QByteArray own = QImageReader::imageFormat(job.original).toLower();
    const bool writable = QImageWriter::supportedImageFormats().contains(own);
    job.format = writable ? own : QByteArrayLiteral("png");
    return exportFileName(originalName, QString::fromLatin1(job.format), writable);
}

void CExportPro::runJob(Job& job, CMemoryBudget& budget)
{
    if (job.copy) {
        copyFile(job);
        return;
    }
    // Held to the end: the file in memory and exiv2's copy of it take less
    // than the picture did.
    const CMemoryBudget::Share share(&budget, job.bytes);
    QByteArray file;
    QSize size;
    {
        // The new file carries no EXIF orientation: the pixels are upright.
        QImage picture = job.edit ? job.edit->render(&job.error) : readPhoto(job.source, QSize(), &job.error);
        if (picture.isNull())
            return;
        size = picture.size();
        // Handed over whole, so the encoder can let the decoded picture go early.
        file = encode(std::move(picture), job.format, &job.error);
        if (file.isEmpty())
            return;
    }
    // The metadata goes into the file in memory: the file is written once,
    // whole, and a write that fails is known.
    QString reason;
    if (!CExportMetadata::carry(job.original, &file, size, &reason)) {
        if (file.isEmpty()) {
            job.error = reason;
            return;
        }
        job.note = QObject::tr("The photo was exported without its EXIF (date, camera, place). %1").arg(reason);
    }
    COutputFile out(job.folder, job.name);
    out.write(file);
    file = QByteArray();
    finish(job, out);
}

QByteArray CExportPro::encode(QImage picture, const QByteArray& format, QString* error)
{
    QString reason;
    if (format == "png") {
        const QByteArray file = CPngEncoder::encode(std::move(picture), &reason);
        if (!file.isEmpty())
            return file;
    } else {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (writer.write(picture))
            return file;
        reason = writer.errorString();
    }
    *error = QObject::tr("The photo cannot be written: %1").arg(reason);
    return QByteArray();
}

void CExportPro::copyFile(Job& job)
{
    QFile in(job.source);
    if (!in.open(QIODevice::ReadOnly)) {
        job.error = QObject::tr("The photo cannot be read: %1").arg(in.errorString());
        return;
    }
    COutputFile out(job.folder, job.name);
    while (!out.failed()) {
        const QByteArray piece = in.read(kCopyPiece);
        if (in.error() != QFileDevice::NoError) {
            job.error = QObject::tr("The photo cannot be read: %1").arg(in.errorString());
            return;
        }
        if (piece.isEmpty())
            break;
        out.write(piece);
    }
    finish(job, out);
}

void CExportPro::finish(Job& job, COutputFile& out)
{
    const QString written = out.commit();
    if (written.isEmpty()) {
        // Nothing of it is left in the folder; the note of a lost EXIF is moot.
        job.note.clear();
        job.error = QObject::tr("The photo cannot be written: %1").arg(out.errorString());
        return;
    }
    job.target = written;
    job.written = true;
}

void CExportPro::runJobs()
{
    const int n = static_cast<int>(m_jobs.size());
    if (n == 0)
        return;
    const int cores = std::max(1, QThread::idealThreadCount());
    const int workers = std::min(n, m_workerCount > 0 ? m_workerCount : cores);
    CMemoryBudget budget(m_memoryBudget > 0 ? m_memoryBudget : CMemoryBudget::defaultLimit());
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done(static_cast<size_t>(n), 0);
    int next = 0;
    auto work = [&] {
        for (;;) {
            int k = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (m_stop || next >= n)
                    return;
                k = next++;
            }
            runJob(m_jobs[static_cast<size_t>(k)], budget);
            {
                std::lock_guard<std::mutex> lock(mutex);
                done[static_cast<size_t>(k)] = 1;
            }
            doneChanged.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i)
        pool.emplace_back(work);

    // Progress leaves in the order of the view, whatever order the pool keeps.
    for (int k = 0; k < n; ++k) {
        std::unique_lock<std::mutex> lock(mutex);
        bool skipped = false;
        while (!done[static_cast<size_t>(k)]) {
            // A stopped run ends after the photos already begun.
            if (m_stop && k >= next) {
                skipped = true;
                break;
            }
            doneChanged.wait_for(lock, std::chrono::milliseconds(50));
        }
        lock.unlock();
        if (skipped)
            break;
        const Job& job = m_jobs[static_cast<size_t>(k)];
        qCDebug(lcExport) << "m_exportFormat:" << m_exportFormat << (job.copy ? "copy:" : "save:") << job.source
                          << "exportPath:" << job.target;
        // Each photo counts once: written (perhaps with a note, such as its
        // EXIF lost), or failed. Both name the photo's own file, not the
        // editor's working file it may have been read from.
        if (job.written) {
            ++m_written;
            if (!job.note.isEmpty())
                addNote(job.original, job.note);
        } else {
            addFailure(job.original, job.error.isEmpty() ? tr("The photo cannot be written.") : job.error);
        }
        emit exportIndex(float(k + 1) / float(n), toFileUrl(job.source));
    }
    for (std::thread& thread : pool)
        thread.join();
}

void CExportPro::addFailure(const QString& file, const QString& reason)
{
    qCWarning(lcExport) << "export failed:" << file << reason;
    m_failures.append(QVariantMap{{QStringLiteral("file"), file}, {QStringLiteral("reason"), reason}});
}

void CExportPro::addNote(const QString& file, const QString& note)
{
    qCWarning(lcExport) << "exported with a note:" << file << note;
    m_notes.append(QVariantMap{{QStringLiteral("file"), file}, {QStringLiteral("reason"), note}});
}

const SImageModelData* CExportPro::countedPhoto(CPreviewDataModel* countModel) const
{
    if (!countModel)
        return nullptr;
    if (isView("View")) {
        const QList<SImageModelData*> photos = requestList(countModel, true);
        if (!photos.isEmpty())
            return photos.first();
        const QList<SImageModelData*> all = countModel->allItems();
        return all.isEmpty() ? nullptr : all.first();
    }
    if (isView("Edit")) {
        const QList<SImageModelData*> photos = countModel->getShowAllList();
        return photos.isEmpty() ? nullptr : photos.first();
    }
    return nullptr;
}

int CExportPro::exportNumber(CPreviewDataModel* countModel) const
{
    if (!countModel)
        return 0;
    if (isView("View"))
        return requestList(countModel, true).size();
    if (isView("Edit"))
        return countModel->getShowAllList().size();
    return 0;
}

QString CExportPro::firstPicName(CPreviewDataModel* countModel) const
{
    const SImageModelData* photo = countedPhoto(countModel);
    return photo && photo->info && photo->info->basic ? photo->info->basic->name : QString();
}

QString CExportPro::firstPicSize(CPreviewDataModel* countModel) const
{
    const SImageModelData* photo = countedPhoto(countModel);
    const qint64 bytes = photo && photo->info && photo->info->basic ? photo->info->basic->size : 0;
    return QString::number(double(bytes) / 1024 / 1024, 'g', 2) + QStringLiteral("MB");
}

QString CExportPro::failureSummary() const
{
    if (m_folderFailed)
        return tr("The folder %1 cannot be made; no photo was exported.").arg(QDir::cleanPath(m_folder));
    const int failed = m_failures.size();
    const int noted = m_notes.size();
    const QString failedText = failed == 1 ? tr("1 photo failed to export") : tr("%1 photos failed to export").arg(failed);
    const QString notedText = noted == 1 ? tr("1 photo was exported without its EXIF")
                                         : tr("%1 photos were exported without their EXIF").arg(noted);
    if (failed > 0 && noted > 0)
        return failedText + QStringLiteral("; ") + notedText;
    return noted > 0 ? notedText : failedText;
}

QVariantList CExportPro::problems() const
{
    return m_failures + m_notes;
}

QString CExportPro::firstExportName(CPreviewDataModel* countModel, const QString& format) const
{
    const SImageModelData* photo = countedPhoto(countModel);
    if (!photo)
        return QString();
    const CEditRender edit(*photo);
    QString name;
    planJob(exportedFile(photo), edit.changesPicture() ? &edit : nullptr, format.isEmpty() ? kOriginal : format, &name);
    return name;
}

QString CExportPro::folderProblem(const QString& folder) const
{
    if (folder.trimmed().isEmpty())
        return tr("Type the folder to export to.");
    if (!QDir::isAbsolutePath(folder))
        return tr("Type the whole path of the folder, beginning with \"/\": %1").arg(folder);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return tr("%1 is a file, not a folder.").arg(folder);
    return QString();
}

QString CExportPro::thumbnailSource(const QString& fileUrl) const
{
    const QString file = stripFileScheme(fileUrl);
    if (file.isEmpty())
        return QString();
    return QStringLiteral("image://cache/") + m_thumbnailIds.value(file, CImgProvider::turnedId(file, 0, 0));
}

bool CExportPro::exportVideo(const QString& folder, const QString& name, const QString& fourcc, const QString& fps,
                             const QString& size, const QString& suffix)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&CExportPro::videoExportRequested))) {
        qCWarning(lcExport) << "no slideshow renderer takes the video export";
        return false;
    }
    emit videoExportRequested(folder, name, fourcc, fps, size, suffix);
    return true;
}

bool CExportPro::printEx(CPreviewDataModel* printModel)
{
    const QList<SImageModelData*> photos = requestList(printModel, true);
    if (photos.isEmpty()) {
        qCWarning(lcExport) << "no print file.";
        return false;
    }
    if (m_printJob) {
        qCWarning(lcExport) << "a print is running; the new request is refused";
        return false;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    if (!m_chooser || !m_chooser(*printer))
        return false;
    // Each photo rendered with its edit from its original, as exported.
    std::vector<CEditRender> pages;
    for (const SImageModelData* item : photos)
        pages.emplace_back(*item);
    m_printJob = std::make_unique<CPrintJob>(std::move(printer), std::move(pages));
    connect(m_printJob.get(), &QThread::finished, this, &CExportPro::onPrintFinished);
    m_printJob->start();
    return true;
}

void CExportPro::onPrintFinished()
{
    const int printed = m_printJob->printedPages();
    const QStringList failed = m_printJob->failedFiles();
    // Deleted later, as a child until then: this runs from the job's own
    // finished signal.
    CPrintJob* done = m_printJob.release();
    done->setParent(this);
    done->deleteLater();
    emit printFinished(printed, failed);
}
