// The library hub's glue to the photo editor: the editor's objects, loading
// the current photo into it, storing its state into the photo and saving.

#include "hub/CModelManager.h"

#include "autosort/CFaceProcess.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CImgLoadThread.h"
#include "editor/CSaveImgTasker.h"
#include "editor/SEditPicture.h"
#include "hub/CPreviewDataModel.h"
#include "hub/HubLog.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QPixmap>
#include <QQmlContext>
#include <QQmlEngine>

#include <utility>

void CModelManager::initEditor()
{
    m_editProperty = new CImgEditProperty(this);
    m_editProvider = new CImgEditProvider(this);
    m_saveTasker = new CSaveImgTasker(this);
    m_clip = std::make_unique<SClipRect>();
    m_imgLoader = new CImgLoadThread(this);
    connect(m_saveTasker, &CSaveImgTasker::saveSuccess, this, &CModelManager::onSaveSuccess);
    connect(m_saveTasker, &CSaveImgTasker::saveFailed, this, &CModelManager::onSaveFailed);
    connect(m_imgLoader, &CImgLoadThread::loaded, this, &CModelManager::onImageLoaded);
}

void CModelManager::registerEditorQml(QQmlEngine* engine)
{
    qmlRegisterUncreatableType<CImgEditProperty>("com.olmiro.func", 1, 0, "ImgEditProperty",
                                                 QStringLiteral("Cannot create"));
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("EditProperty"), m_editProperty);
    if (!m_editProvider)
        return;
    // The engine deletes its providers; the hub keeps only a guarded pointer.
    m_editProvider->setParent(nullptr);
    engine->addImageProvider(QStringLiteral("mem"), m_editProvider.data());
    context->setContextProperty(QStringLiteral("ImgProvider"), m_editProvider.data());
    context->setContextProperty(QStringLiteral("ImgColor"), m_editProvider->colorEdit());
}

void CModelManager::loadEditorPhoto(SImageModelData* item)
{
    // Every switch gets a new serial, so an older picture still on its way is
    // dropped, and so is a save that waited for it.
    ++m_loadSerial;
    m_loadItem = item;
    m_waitingSave = WaitingSave::None;
    if (item && item->info)
        m_imgLoader->request(m_loadSerial, item->info->basic->path, item->clip.get(), item->color.get());
}

void CModelManager::onImageLoaded(quint64 serial, const std::shared_ptr<SEditPicture>& picture)
{
    SImageModelData* item = m_loadItem;
    if (serial != m_loadSerial || !picture)
        return;
    if (!item || !m_editProvider || m_previewModel->itemAt(m_imgDataIndex) != item) {
        m_waitingSave = WaitingSave::None;
        return;
    }
    // The crop dialog works on the picture it shows: the photo switched to
    // takes its place once the dialog is closed.
    if (m_keepHeld) {
        m_deferredSerial = serial;
        m_deferred = picture;
        return;
    }
    // An edit made on the photo before, also one made while this one was on
    // its way, is kept as "OK" keeps it before its picture goes.
    keepHeldEdit();
    m_heldSerial = serial;
    // Back on the photo the editor still holds: what it shows is newer than
    // the record the picture was made from.
    if (item != m_heldItem) {
        m_heldItem = item;
        copyClipRect(m_clip.get(), item->clip.get());
        setImgMem(m_editProvider->install(*picture));
        m_editProperty->setRotate(item->rotate);
        m_editProperty->setFlipState(CImgEditProperty::FlipState(item->flipState));
    }
    const WaitingSave waiting = std::exchange(m_waitingSave, WaitingSave::None);
    if (waiting == WaitingSave::Files)
        startSave(item);
    else if (waiting == WaitingSave::State)
        storePictureState(item);
}

void CModelManager::keepHeldPhoto(bool keep)
{
    if (keep == m_keepHeld)
        return;
    m_keepHeld = keep;
    if (keep || !m_deferred)
        return;
    const std::shared_ptr<SEditPicture> picture = std::exchange(m_deferred, nullptr);
    onImageLoaded(m_deferredSerial, picture);
}

bool CModelManager::heldEditChanged() const
{
    const SImageModelData* item = m_heldItem;
    if (!item || !m_editProvider)
        return false;
    if (item->rotate != m_editProperty->rotate() || item->flipState != m_editProperty->flipState())
        return true;
    const SClipRect none;
    const SClipRect& saved = item->clip ? *item->clip : none;
    const bool cropped = m_clip->isValid();
    if (cropped != saved.isValid())
        return true;
    if (cropped
        && (saved.picW != m_clip->picW || saved.picH != m_clip->picH || saved.clipX != m_clip->clipX
            || saved.clipY != m_clip->clipY || saved.clipW != m_clip->clipW || saved.clipH != m_clip->clipH))
        return true;
    const std::unique_ptr<SColorSetting> shown = m_editProvider->colorEdit()->toSetting();
    return !(*shown == (item->color ? *item->color : SColorSetting()));
}

void CModelManager::keepHeldEdit()
{
    if (heldEditChanged())
        writeEdit(m_heldItem);
}

void CModelManager::letGoOfHeldPhoto()
{
    keepHeldEdit();
    m_heldItem = nullptr;
}

SImageModelData* CModelManager::heldPhoto() const
{
    if (m_heldSerial != m_loadSerial || m_imgIndex < 0 || m_imgIndex >= m_previewModel->rowCount())
        return nullptr;
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    return item == m_loadItem ? item : nullptr;
}

bool CModelManager::saveCurInfo()
{
    if (m_imgIndex < 0 || m_imgIndex >= m_previewModel->rowCount() || !m_previewModel->itemAt(m_imgDataIndex))
        return false;
    // The slide's title and transition were made this photo's at the switch.
    saveCurTitle();
    if (SImageModelData* item = heldPhoto()) {
        storePictureState(item);
        return true;
    }
    // The editor still holds the photo before: the picture's state is stored
    // once this photo's own has landed, never the other's into this one.
    if (m_heldSerial != m_loadSerial && m_waitingSave == WaitingSave::None)
        m_waitingSave = WaitingSave::State;
    return true;
}

void CModelManager::storePictureState(SImageModelData* item)
{
    qCDebug(lcHub) << "saveCurInfo" << (item->info ? item->info->basic->name : QString());
    item->zoom = m_editProperty->zoom();
    item->rotate = m_editProperty->rotate();
    item->flipState = m_editProperty->flipState();
    if (!item->clip)
        item->clip = std::make_unique<SClipRect>();
    copyClipRect(item->clip.get(), m_clip.get());
    if (m_editProvider)
        item->color = m_editProvider->colorEdit()->toSetting();
}

void CModelManager::saveTasker()
{
    if (!m_editProvider || m_imgIndex < 0 || m_imgIndex >= m_previewModel->rowCount()
        || !m_previewModel->itemAt(m_imgDataIndex))
        return;
    if (SImageModelData* item = heldPhoto()) {
        startSave(item);
        return;
    }
    // "OK" just after a switch saves the photo switched to, once it is loaded.
    if (m_heldSerial != m_loadSerial)
        m_waitingSave = WaitingSave::Files;
}

void CModelManager::startSave(SImageModelData* item)
{
    saveCurTitle();
    writeEdit(item);
}

void CModelManager::writeEdit(SImageModelData* item)
{
    storePictureState(item);
    // The saved picture in the layer order of a reopen and the export; the
    // view shows it too, so what was seen at "OK" is what was saved.
    const QString settled = m_editProvider->settle();
    if (!settled.isEmpty())
        setImgMem(settled);
    const quint64 job = m_saveTasker->setTask(m_editProvider->editedImage(), m_editProperty->zoom(),
                                              m_editProperty->rotate(), m_editProperty->flipState());
    // The files go to the photo that was saved, whichever is current when they are written.
    if (job != 0)
        m_pendingSaves.insert(job, item);
}

void CModelManager::saveClip(int picW, int picH, int clipX, int clipY, int clipW, int clipH)
{
    *m_clip = SClipRect{picW, picH, clipX, clipY, clipW, clipH};
}

void CModelManager::onSaveSuccess(quint64 job, const QString& colorFile, const QString& lastFile)
{
    SImageModelData* item = m_pendingSaves.take(job);
    if (!item)
        return;
    if (m_previewModel->itemAt(item->dataIndex) == item) {
        m_previewModel->setEditFiles(item->dataIndex, colorFile, lastFile);
        return;
    }
    // Not in the rows shown now: the next node that shows it reads the fields.
    item->colorFile = colorFile;
    item->lastFile = lastFile;
}

void CModelManager::onSaveFailed(quint64 job, const QString& reason)
{
    m_pendingSaves.remove(job);
    emit sigSaveFailed(reason);
}

void CModelManager::faceProcess()
{
    if (!m_editProvider)
        return;
    const QImage picture = m_editProvider->currentImage();
    if (!picture.isNull())
        m_faceProcess->detect(QPixmap::fromImage(picture));
}

CImgEditProvider* CModelManager::editProvider() const
{
    return m_editProvider.data();
}
