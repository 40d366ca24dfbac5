#pragma once

#include "records/SClipRect.h"
#include "records/SColorSetting.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <optional>

struct SEditPicture;

// Makes the current photo of the editor ready off the GUI thread: reads it at
// working size, cuts its crop and renders its saved colours, so the GUI
// thread only swaps the pictures in. Only the newest request is kept: one
// that arrives while another is made replaces the waiting one, and each
// answer carries its request's serial so the receiver can drop what is no
// longer wanted.
class CImgLoadThread : public QThread
{
    Q_OBJECT

public:
    explicit CImgLoadThread(QObject* parent = nullptr);
    ~CImgLoadThread() override;

    // The records are copied: the photo's own may change before the answer.
    void request(quint64 serial, const QString& path, const SClipRect* clip, const SColorSetting* color);

signals:
    void loaded(quint64 serial, const std::shared_ptr<SEditPicture>& picture);

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    quint64 m_serial = 0;
    QString m_path;
    std::optional<SClipRect> m_clip;
    std::optional<SColorSetting> m_color;
    bool m_pending = false;
    bool m_stop = false;
};
