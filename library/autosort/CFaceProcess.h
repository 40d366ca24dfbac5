#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class CFaceDetectThread;
class CFaceInfoModel;
struct SImageModelData;

// The hub's way to the Auto Sort worker and to the face boxes of the editor.
class CFaceProcess : public QObject
{
    Q_OBJECT

public:
    explicit CFaceProcess(QObject* parent = nullptr);
    ~CFaceProcess() override;

    void detect(const QPixmap& picture);
    void classify(const QList<SImageModelData*>& photos);
    void clearFaces();
    // Asks a running Auto Sort to end soon; doClassify then gets what was done.
    void stop();

    CFaceInfoModel* faceModel() const { return m_model; }
    CFaceDetectThread* worker() const { return m_thread; }

signals:
    void classifyFinished();

private slots:
    void detectFinished();

private:
    CFaceInfoModel* m_model;
    CFaceDetectThread* m_thread;
};
