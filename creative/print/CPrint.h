#pragma once

#include <QList>
#include <QObject>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include "print/CPrintPreview.h"

#include <memory>

class CPreviewDataModel;
class CPrintJob;
class QQuickImageProvider;
struct SImageModelData;

// The print page's back end: the printers, stepping through the photos to
// print (the selected photos shown, else all shown) and printing the one
// shown. The preview is the photo as it prints: its own file (upright by
// its orientation), or for an edit that changes its picture a render of the
// edit ("image://print/"). Printing runs on a job thread; printFinished tells the page what
// came of it.
class CPrint : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString strdex READ strdex WRITE setStrdex NOTIFY sg_dexChanged)
    Q_PROPERTY(QString strPrintName READ strPrintName WRITE setStrPrintName NOTIFY sg_PrintChanged)
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)

public:
    enum EM_SHOWTYPE {
        EM_SHOWTYPE_FIRST = 0,
        EM_SHOWTYPE_LAST,
        EM_SHOWTYPE_NEXT,
        EM_SHOWTYPE_MAX
    };
    Q_ENUM(EM_SHOWTYPE)

    explicit CPrint(QObject* parent = nullptr);
    ~CPrint() override;

    QString strdex() const { return m_strdex; }
    void setStrdex(const QString& value);
    QString strPrintName() const { return m_strPrintName; }
    void setStrPrintName(const QString& value);
    bool printing() const { return m_job != nullptr; }

    Q_INVOKABLE QStringList getPrintDeviceList();
    Q_INVOKABLE QString getShowPicResourse(CPreviewDataModel* model, int em_showType = EM_SHOWTYPE_FIRST);
    // Starts printing the photo shown; false when nothing was started (no
    // photo, or a print still running).
    Q_INVOKABLE bool doPrint();

    // Prints into this PDF file instead of a printer (tests; no printer needed).
    void setOutputFile(const QString& pdfFile) { m_outputFile = pdfFile; }

    // The provider of the previews of edited photos ("image://print/"), for
    // the engine to own; it shares the photo shown with this object.
    QQuickImageProvider* makePreviewProvider() const;

signals:
    void sg_dexChanged();
    void sg_PrintChanged();
    void printingChanged();
    // failedFiles: the pictures that could not be loaded or printed.
    void printFinished(int printedPages, const QStringList& failedFiles);

private:
    void onJobFinished();

    QString m_strdex;
    QString m_strPrintName;
    int m_index = 0;
    QList<QPrinterInfo> m_printers;
    QList<SImageModelData*> m_pages; // not owned
    QString m_outputFile;
    std::unique_ptr<CPrintJob> m_job;
    std::shared_ptr<CPrintPreview::SShown> m_shown;
    int m_previewCounter = 0;
};
