/*
 * Passes jobs on to the worker and its boxes to the editor's model. detect() empties the model
 * first, as the worker deletes the old boxes, and detectFinished() fills it again.
 */
#include "autosort/CFaceProcess.h"

#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceInfoModel.h"

CFaceProcess::CFaceProcess(QObject* parent)
    : QObject(parent)
    , m_model(new CFaceInfoModel(this))
    , m_thread(new CFaceDetectThread(this))
{
    connect(m_thread, &CFaceDetectThread::faceDetectFinished, this, &CFaceProcess::detectFinished);
    connect(m_thread, &CFaceDetectThread::classifyFinished, this, &CFaceProcess::classifyFinished);
}

CFaceProcess::~CFaceProcess()
{
    // The model lets go of the boxes before the worker deletes them.
    m_model->clear();
    m_thread->stop();
    m_thread->wait();
}

void CFaceProcess::detect(const QPixmap& picture)
{
    // Tested before clearing, so a refused call leaves the boxes on show.
    if (m_thread->isRunning())
        return;
    clearFaces();
    m_thread->detect(picture);
}

void CFaceProcess::classify(const QList<SImageModelData*>& photos)
{
    // No run starts for an empty list, so classifyFinished() does not follow.
    if (photos.isEmpty())
        return;
    m_thread->classify(photos);
}

void CFaceProcess::clearFaces()
{
    m_model->clear();
}

void CFaceProcess::stop()
{
    m_thread->stop();
}

void CFaceProcess::detectFinished()
{
    m_model->setFaces(m_thread->faceRects());
}
