#pragma once

#include "editor/CEditRender.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class QPrinter;

// Prints photos one per page on its own thread, so the window never waits
// for a printer. Each photo is rendered with its edit (turned, flipped,
// cropped, coloured) from its original at the page's resolution, or the
// photo's own when that is smaller, before its page is begun: one that
// cannot be rendered gets no page and its original is listed in
// failedFiles. The page turns with the picture (landscape for a wide one),
// and the picture fills the printable area as far as its aspect ratio
// allows, centred. Results are read after finished.
class CPrintJob : public QThread
{
    Q_OBJECT

public:
    // The printer is set up by the caller (name, or PDF output) and owned here.
    CPrintJob(std::unique_ptr<QPrinter> printer, std::vector<CEditRender> photos, QObject* parent = nullptr);
    ~CPrintJob() override;

    // Stops before the next page.
    void stop() { m_stop = true; }

    int printedPages() const { return m_printed; }
    QStringList failedFiles() const { return m_failed; }
    // False when the printer could not be opened at all.
    bool printerOpened() const { return m_opened; }

protected:
    void run() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    const std::vector<CEditRender> m_photos;
    QStringList m_failed;
    int m_printed = 0;
    bool m_opened = true;
    std::atomic<bool> m_stop{false};
};
