#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <array>
#include <memory>

struct SPageStyle;

// Reads the slideshow templates once, shortly after start-up, and answers the
// hub's lookups by template number. Each template is a folder under
// configPath + "/res/" ("Title/n" or "StartEnd/n", n from 1 to 24) with its
// "C.json"; the program's own templates are copied there first when missing.
class CMouldStyleInfo : public QThread
{
public:
    static constexpr int kTemplateCount = 24;

    explicit CMouldStyleInfo(QObject* parent = nullptr);
    ~CMouldStyleInfo() override;

    // Title template of panel cell index (folder index + 1); null for a
    // missing folder, an index outside 0..23, or while the load still runs.
    SPageStyle* titleStyle(int index) const;
    // Opener or ending template of panel cell index (folder index); cell 0
    // stands for no page and gives null, like a missing folder.
    SPageStyle* startEndStyle(int index) const;

    // Both lists, read on the calling thread; replaces (and frees) what an
    // earlier load gave.
    void load();

    // One template folder ("/" at its end) into a new page, or null when its
    // "C.json" cannot be read; the caller owns the page.
    static SPageStyle* parseTemplate(const QString& folder, const QString& fontDir);

    QString titleDir() const { return m_titleDir; }
    QString startEndDir() const { return m_startEndDir; }
    QString fontDir() const { return m_fontDir; }

protected:
    void run() override;

private:
    using Templates = std::array<std::unique_ptr<SPageStyle>, kTemplateCount>;
    Templates readList(const QString& dir) const;
    static SPageStyle* at(const Templates& list, int position);

    mutable QMutex m_lock; // guards both lists
    Templates m_titles;
    Templates m_startEnds;
    QString m_fontDir;
    QString m_titleDir;
    QString m_startEndDir;
};
