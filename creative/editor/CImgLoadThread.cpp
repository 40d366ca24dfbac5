/*
 * Hands one load request at a time from the requesting thread to a worker through a single slot of
 * fields guarded by m_mutex. request fills the slot; run copies it out, releases the lock and only
 * then prepares the picture, so a new request never waits for a render. The thread starts with the
 * first request and sleeps between requests until the destructor stops it.
 */
#include "editor/CImgLoadThread.h"

#include "editor/CImgEditProvider.h"
#include "editor/SEditPicture.h"

#include <QMutexLocker>

CImgLoadThread::CImgLoadThread(QObject* parent)
    : QThread(parent)
{
    qRegisterMetaType<std::shared_ptr<SEditPicture>>();
}

CImgLoadThread::~CImgLoadThread()
{
    {
        // The lock must be released before wait(), because run needs the mutex to wake and see
        // m_stop.
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    wait();
}

void CImgLoadThread::request(quint64 serial, const QString& path, const SClipRect* clip,
                             const SColorSetting* color)
{
    QMutexLocker lock(&m_mutex);
    m_serial = serial;
    m_path = path;
    m_clip = clip ? std::optional<SClipRect>(*clip) : std::nullopt;
    m_color = color ? std::optional<SColorSetting>(*color) : std::nullopt;
    m_pending = true;
    m_wake.wakeAll();
    if (!isRunning())
        start();
}

void CImgLoadThread::run()
{
    for (;;) {
        quint64 serial = 0;
        QString path;
        std::optional<SClipRect> clip;
        std::optional<SColorSetting> color;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_pending && !m_stop)
                m_wake.wait(&m_mutex);
            // Stop is tested first, so a request still waiting at destruction is dropped.
            if (m_stop)
                return;
            serial = m_serial;
            path = m_path;
            clip = m_clip;
            color = m_color;
            m_pending = false;
        }
        emit loaded(serial, CImgEditProvider::prepare(path, clip ? &*clip : nullptr, color ? &*color : nullptr));
    }
}
