#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// Reads the current photo of the editor at working size, off the GUI thread.
// Only the newest request is kept: one that arrives while another is read
// replaces the waiting one, and each answer carries its request's serial so
// the receiver can drop what is no longer wanted.
class CImgLoadThread : public QThread
{
    Q_OBJECT

public:
    explicit CImgLoadThread(QObject* parent = nullptr);
    ~CImgLoadThread() override;

    void request(quint64 serial, const QString& path);

signals:
    void loaded(quint64 serial, const QString& path, const QImage& picture);

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    quint64 m_serial = 0;
    QString m_path;
    bool m_pending = false;
    bool m_stop = false;
};
