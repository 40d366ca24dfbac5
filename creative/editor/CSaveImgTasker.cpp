#include "editor/CSaveImgTasker.h"

#include "base/CAppSettings.h"
#include "base/Utilities.h"
#include "editor/CEditRender.h"
#include "editor/EditorLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMutexLocker>

namespace {

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss.zzz"));
}

// Writes a PNG; on failure no partial file stays and error says why.
bool writePng(const QImage& picture, const QString& path, QString* error)
{
    QImageWriter writer(path, "png");
    if (writer.write(picture))
        return true;
    *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
    QFile::remove(path);
    return false;
}

} // namespace

CSaveImgTasker::CSaveImgTasker(QObject* parent)
    : QThread(parent)
{
}

CSaveImgTasker::~CSaveImgTasker()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    wait();
}

quint64 CSaveImgTasker::setTask(const QImage& picture, float scale, int rotation, int flipState)
{
    if (picture.isNull())
        return 0;
    QMutexLocker lock(&m_mutex);
    Job job;
    job.id = ++m_lastJob;
    job.picture = picture.copy(); // the worker's own copy
    job.scale = scale;
    job.rotation = rotation;
    job.flipState = flipState;
    m_queue.append(job);
    m_wake.wakeAll();
    if (!isRunning())
        start();
    return job.id;
}

void CSaveImgTasker::run()
{
    // The thread waits for work until it is asked to stop, so a job queued
    // while the last one finishes is never left behind.
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.isEmpty() && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
            job = m_queue.takeFirst();
        }
        save(job);
    }
}

void CSaveImgTasker::save(const Job& job)
{
    QString folder = ensureDir(CAppSettings::configPath() + QStringLiteral("/tmp/"));
    if (folder.isEmpty()) {
        // Never into the current folder.
        emit saveFailed(job.id, QStringLiteral("The folder for edited pictures cannot be made."));
        return;
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Scaled, mirrored, then turned clockwise, as the edit's render at any size turns it.
    const QImage colorPicture = CEditRender::transformed(job.picture, job.scale, job.rotation, job.flipState);
    QString error;
    const QString colorFile = folder + QStringLiteral("Brevanta_color_") + stamp() + QStringLiteral(".png");
    if (colorPicture.isNull() || !writePng(colorPicture, colorFile, &error)) {
        qCWarning(lcEditor) << "save failed:" << error;
        emit saveFailed(job.id, error.isEmpty() ? QStringLiteral("The edited picture is empty.") : error);
        return;
    }
    msleep(20);
    const QString lastFile = folder + QStringLiteral("Brevanta_") + stamp() + QStringLiteral(".png");
    if (!writePng(job.picture, lastFile, &error)) {
        QFile::remove(colorFile);
        qCWarning(lcEditor) << "save failed:" << error;
        emit saveFailed(job.id, error);
        return;
    }
    qCInfo(lcEditor).noquote() << "save: " + lastFile;
    emit saveSuccess(job.id, colorFile, lastFile);
}
