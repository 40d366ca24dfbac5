#include "editor/CImgLoadThread.h"

#include "editor/CImgEditProvider.h"

#include <QMutexLocker>

CImgLoadThread::CImgLoadThread(QObject* parent)
    : QThread(parent)
{
}

CImgLoadThread::~CImgLoadThread()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    wait();
}

void CImgLoadThread::request(quint64 serial, const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_serial = serial;
    m_path = path;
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
        {
            QMutexLocker lock(&m_mutex);
            while (!m_pending && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
            serial = m_serial;
            path = m_path;
            m_pending = false;
        }
        emit loaded(serial, path, CImgEditProvider::readWorkingImage(path));
    }
}
