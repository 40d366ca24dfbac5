#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// Writes the result of an edit as two PNG files into the program's temporary
// folder: the colour file with the view's zoom, flip and rotation applied, and
// the effect file as edited. Saves run one after another in the order asked.
class CSaveImgTasker : public QThread
{
    Q_OBJECT

public:
    explicit CSaveImgTasker(QObject* parent = nullptr);
    ~CSaveImgTasker() override;

    // Queues a save; answers its job number, or 0 for a null picture (no
    // job, no signal). flipState: 1 mirrors left to right, 2 top to bottom.
    quint64 setTask(const QImage& picture, float scale, int rotation, int flipState);

signals:
    // Both files were written.
    void saveSuccess(quint64 job, const QString& colorFile, const QString& lastFile);
    // Nothing was kept; reason says why, for the user.
    void saveFailed(quint64 job, const QString& reason);

protected:
    void run() override;

private:
    struct Job
    {
        quint64 id = 0;
        QImage picture;
        float scale = 1.0f;
        int rotation = 0;
        int flipState = 0;
    };
    void save(const Job& job);

    QMutex m_mutex;
    QWaitCondition m_wake;
    QList<Job> m_queue;
    quint64 m_lastJob = 0;
    bool m_stop = false;
};
