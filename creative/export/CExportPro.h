#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CEditRender;
class CMemoryBudget;
class COutputFile;
class CPreviewDataModel;
class CPrintJob;
class QImage;
class QPrinter;
struct SImageModelData;

// Writes the photos of the current view into a folder on its own thread,
// as copies ("Original", or the format the file already has) or re-encoded
// as JPG or PNG. A photo whose edit changed its picture is rendered again
// from its original at full resolution (CEditRender) and written under the
// original's name ("Original": in the original's format). A re-encoded photo
// carries its original's EXIF, XMP and IPTC (CExportMetadata), added while
// the new file is in memory; every file is written whole under a hidden name
// and named only when complete (COutputFile), so a failed write (a full
// disk) leaves nothing and says why. A photo whose name is taken in the
// folder gets a numbered name, so nothing is skipped or overwritten; whatever
// fails is collected and read with failures() after finished, a photo
// written with a loss (its EXIF) with notes().
// Inside the run a bounded pool re-encodes in parallel, its decoded pictures
// held within a memory budget, while exportIndex still reports in order.
//
// It also answers the export dialog's questions, hands photos to the
// system's printing (Qt's print dialog, one photo per page) and passes a
// video export on to whoever renders slideshows (videoExportRequested).
class CExportPro : public QThread
{
    Q_OBJECT

public:
    explicit CExportPro(QObject* parent = nullptr);
    ~CExportPro() override;

    Q_INVOKABLE void exportCurrent(CPreviewDataModel* model, const QString& path, const QString& format);
    Q_INVOKABLE void exportSelect(CPreviewDataModel* model, const QString& path, const QString& format);
    Q_INVOKABLE void exportinfo(CPreviewDataModel* model, const QString& path);
    Q_INVOKABLE bool printEx(CPreviewDataModel* model);
    Q_INVOKABLE int exportNumber(CPreviewDataModel* model) const;
    Q_INVOKABLE QString firstPicName(CPreviewDataModel* model) const;
    Q_INVOKABLE QString firstPicSize(CPreviewDataModel* model) const;
    // The name the first of them is written under in format ("Original",
    // "JPG", "PNG"), as the export names it: "IMG_0013.png" for PNG.
    Q_INVOKABLE QString firstExportName(CPreviewDataModel* model, const QString& format) const;

    // True while a photo export runs; a request made then is refused.
    Q_INVOKABLE bool isBusy() const { return isRunning(); }
    // Why the folder typed or chosen cannot take an export, or "".
    Q_INVOKABLE QString folderProblem(const QString& folder) const;

    // Stops a running export after the photos already begun.
    Q_INVOKABLE void stopExport() { m_stop = true; }
    // After finished: each photo not exported, as {"file": the photo's
    // file, "reason": text}.
    Q_INVOKABLE QVariantList failures() const { return m_failures; }
    Q_INVOKABLE int failureCount() const { return m_failures.size(); }
    // Each photo exported with a loss (without its EXIF), in the same form;
    // it is counted in writtenCount(), not as a failure.
    Q_INVOKABLE QVariantList notes() const { return m_notes; }
    Q_INVOKABLE int noteCount() const { return m_notes.size(); }
    // failures() followed by notes(), as the end of an export lists them.
    Q_INVOKABLE QVariantList problems() const;
    // The headline of problems(): how many photos failed and how many were
    // exported without their EXIF, or, when the folder could not be made,
    // which folder (none was tried then).
    Q_INVOKABLE QString failureSummary() const;
    // True when the last run was stopped before its end.
    Q_INVOKABLE bool wasStopped() const { return m_wasStopped; }

    // The thumbnail of an exportIndex name (or of a path) for the progress dialog.
    Q_INVOKABLE QString thumbnailSource(const QString& fileUrl) const;

    // The export dialog's video export: true when a renderer took it.
    Q_INVOKABLE bool exportVideo(const QString& path, const QString& name, const QString& fourcc,
                                 const QString& fps, const QString& size, const QString& suffix);

    // The folder the last run wrote into, and how many photos it wrote.
    Q_INVOKABLE QString lastFolder() const { return m_folder; }
    Q_INVOKABLE int writtenCount() const { return m_written; }
    // Re-encoding threads; 0 means one per core.
    void setWorkerCount(int count) { m_workerCount = count; }
    // Bytes the decoded pictures of a run may hold at once; 0 means a
    // quarter of the physical memory (CMemoryBudget::defaultLimit).
    void setMemoryBudget(qint64 bytes) { m_memoryBudget = bytes; }
    // Who picks the printer for printEx; by default Qt's print dialog.
    using PrinterChooser = std::function<bool(QPrinter&)>;
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }

    // The file exported for a photo: its last edited picture when its edit
    // changed the picture, else the import.
    static QString exportedFile(const SImageModelData* item);

signals:
    void exportIndex(float value, QString name);
    // A request was not started; message says why, for the user.
    void exportRefused(const QString& message);
    void videoExportRequested(const QString& path, const QString& name, const QString& fourcc,
                              const QString& fps, const QString& size, const QString& suffix);
    // printEx's pages are out; failedFiles could not be loaded or printed.
    void printFinished(int printedPages, const QStringList& failedFiles);

protected:
    void run() override;

private:
    struct Job
    {
        QString source;
        QString folder;
        QString name;       // the name planned in folder
        QString target;     // the file written, once it is
        const CEditRender* edit = nullptr; // rendered from the original when set
        bool copy = true;
        QByteArray format;  // the writer's format when re-encoded
        QString original;   // the photo itself: its name, its metadata
        qint64 bytes = 0;   // what its pictures hold at most while it runs
        bool written = false; // its file is in the folder
        QString error;      // why it was not written
        QString note;       // what the file written lacks
    };

    bool startRequest(CPreviewDataModel* model, const QString& path, const QString& format, bool selectedOnly);
    static QList<SImageModelData*> requestList(const CPreviewDataModel* model, bool selectedOnly);
    const SImageModelData* countedPhoto(CPreviewDataModel* model) const;
    bool makeFolder();
    void planTargets();
    void runJobs();
    // A photo's job in exportFormat, with the name it is written under
    // (before numbering) in *name.
    static Job planJob(const QString& source, const CEditRender* edit, const QString& exportFormat, QString* name);
    // Sets job's writer format and answers the name it is written under.
    static QString chooseFormat(Job& job, const QString& exportFormat);
    static void runJob(Job& job, CMemoryBudget& budget);
    static QByteArray encode(QImage picture, const QByteArray& format, QString* error);
    static void copyFile(Job& job);
    // Names out's file, or says why it could not be written.
    static void finish(Job& job, COutputFile& out);
    void addFailure(const QString& file, const QString& reason);
    void addNote(const QString& file, const QString& note);
    void onPrintFinished();

    // The request, written on the GUI thread before the run starts.
    CPreviewDataModel* model = nullptr;
    QString path;
    QString m_exportFormat = QStringLiteral("Original");
    bool selectedOnly = false;
    QStringList m_sources;
    // Per source, the edit to render, or null for a file written as it is.
    std::vector<std::shared_ptr<const CEditRender>> m_edits;
    // The progress thumbnail of each edited source (its cache id), made on
    // the GUI thread when the export is asked for.
    QHash<QString, QString> m_thumbnailIds;

    // The run's own state, read by the GUI thread only after finished.
    QString m_folder;
    std::vector<Job> m_jobs;
    QVariantList m_failures;
    QVariantList m_notes;
    bool m_wasStopped = false;
    bool m_folderFailed = false; // the last run could not make its folder
    int m_written = 0;
    std::atomic<bool> m_stop{false};
    int m_workerCount = 0;
    qint64 m_memoryBudget = 0;

    PrinterChooser m_chooser;
    std::unique_ptr<CPrintJob> m_printJob;
};
