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

#include <QFile>
#include <QPixmap>
#include <QQmlContext>
#include <QQmlEngine>

#include <utility>

void CModelManager::initEditor()
{
    m_editProperty = new CImgEditProperty(this);
    m_editProvider = new CImgEditProvider(this);
    m_saveTasker = new CSaveImgTasker(this);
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
    if (!item || !item->info)
        return;
    const SPhotoEdit saved = item->edit;
    m_imgLoader->request(m_loadSerial, item->info->basic->path, saved.clip.isValid() ? &saved.clip : nullptr,
                         saved.hasColor() ? &saved.color : nullptr);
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
    storeHeldEdit();
    m_heldSerial = serial;
    // Back on the photo the editor still holds: what it shows is newer than
    // the record the picture was made from.
    if (item != m_heldItem) {
        // The working copy starts as the record's edit: the picture brings
        // its colours, the crop, turn and flip are set here.
        m_heldItem = item;
        const SPhotoEdit saved = item->edit;
        m_editProperty->setClip(saved.clip);
        setImgMem(m_editProvider->install(*picture));
        m_editProperty->setRotate(saved.rotate);
        m_editProperty->setFlipState(CImgEditProperty::FlipState(saved.flipState));
    }
    const WaitingSave waiting = std::exchange(m_waitingSave, WaitingSave::None);
    if (waiting == WaitingSave::Files)
        startSave(item);
    else if (waiting == WaitingSave::State)
        storeEdit(item, StoreFiles::WhenChanged);
}

void CModelManager::keepHeldPhoto(QObject* holder, bool keep)
{
    if (!holder)
        return;
    // Each holder lets go only of its own hold: a dialog closed late (its
    // deferred destruction) never frees the photo a newer one keeps.
    m_photoHolders.removeAll(nullptr);
    const bool held = m_photoHolders.contains(holder);
    if (keep && !held) {
        m_photoHolders.append(holder);
        connect(holder, &QObject::destroyed, this, &CModelManager::applyPhotoHolds, Qt::UniqueConnection);
    } else if (!keep && held) {
        m_photoHolders.removeAll(holder);
    }
    applyPhotoHolds();
}

void CModelManager::applyPhotoHolds()
{
    m_photoHolders.removeAll(nullptr);
    const bool kept = !m_photoHolders.isEmpty();
    if (kept == m_keepHeld)
        return;
    m_keepHeld = kept;
    if (kept || !m_deferred)
        return;
    const std::shared_ptr<SEditPicture> picture = std::exchange(m_deferred, nullptr);
    onImageLoaded(m_deferredSerial, picture);
}

SPhotoEdit CModelManager::shownEdit() const
{
    SPhotoEdit shown = m_editProperty->edit();
    if (m_editProvider)
        shown.color = *m_editProvider->colorEdit()->toSetting();
    return shown.normalized();
}

bool CModelManager::filesComing(const SImageModelData* item, const SPhotoEdit& edit) const
{
    for (const PendingSave& save : m_pendingSaves)
        if (save.item == item && save.edit == edit)
            return true;
    return false;
}

void CModelManager::storeHeldEdit()
{
    if (m_heldItem && m_editProvider)
        storeEdit(m_heldItem, StoreFiles::WhenChanged);
}

void CModelManager::letGoOfHeldPhoto()
{
    storeHeldEdit();
    m_heldItem = nullptr;
}

SImageModelData* CModelManager::heldPhoto() const
{
    if (m_heldSerial != m_loadSerial || m_imgIndex < 0 || m_imgIndex >= m_previewModel->showlength())
        return nullptr;
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    return item == m_loadItem ? item : nullptr;
}

bool CModelManager::hasCurrentPhoto() const
{
    return m_imgIndex >= 0 && m_imgIndex < m_previewModel->showlength() && m_previewModel->itemAt(m_imgDataIndex);
}


bool CModelManager::saveCurInfo()
{
    if (!hasCurrentPhoto())
        return false;
    // The slide's title and transition were made this photo's at the switch.
    saveCurTitle();
    if (SImageModelData* item = heldPhoto()) {
        storeEdit(item, StoreFiles::WhenChanged);
        return true;
    }
    // The editor still holds the photo before: the picture's state is stored
    // once this photo's own has landed, never the other's into this one.
    if (m_heldSerial != m_loadSerial && m_waitingSave == WaitingSave::None)
        m_waitingSave = WaitingSave::State;
    return true;
}

void CModelManager::storeEdit(SImageModelData* item, StoreFiles files)
{
    qCDebug(lcHub) << "saveCurInfo" << (item->info ? item->info->basic->name : QString());
    const SPhotoEdit edit = shownEdit();
    // The zoom is the view's: it goes only into the colour file.
    item->zoom = m_editProperty->zoom();
    if (item->edit != edit)
        item->setEdit(edit);
    if (files == StoreFiles::WhenChanged) {
        if (item->filesShowEdit() || filesComing(item, edit))
            return;
        // An edit undone by hand is no edit: no files, the photo shows and
        // exports as its original.
        if (edit.isNone()) {
            setEditFiles(item, QString(), QString(), edit);
            return;
        }
    }
    writeEditFiles(item, edit);
}

void CModelManager::setEditFiles(SImageModelData* item, const QString& colorFile, const QString& lastFile,
                                 const SPhotoEdit& shows)
{
    // The files and the edit they show change in one step, so no view turns
    // an old picture by a new turn.
    item->filesEdit = shows;
    if (m_previewModel->itemAt(item->dataIndex) == item) {
        m_previewModel->setEditFiles(item->dataIndex, colorFile, lastFile);
        return;
    }
    // Not in the rows shown now: the next node that shows it reads the fields.
    item->colorFile = colorFile;
    item->lastFile = lastFile;
}

void CModelManager::saveTasker()
{
    if (!m_editProvider || !hasCurrentPhoto()) {
        // "OK" never does nothing without a word.
        emit sigSaveFailed(tr("There is no photo to save."));
        return;
    }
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
    storeEdit(item, StoreFiles::Always);
}

void CModelManager::writeEditFiles(SImageModelData* item, const SPhotoEdit& edit)
{
    // The saved picture in the layer order of a reopen and the export; the
    // view shows it too, so what was seen at "OK" is what was saved.
    const QString settled = m_editProvider->settle();
    if (!settled.isEmpty())
        setImgMem(settled);
    const quint64 job = m_saveTasker->setTask(m_editProvider->editedImage(), m_editProperty->zoom(),
                                              m_editProperty->rotate(), m_editProperty->flipState());
    // The files go to the photo that was saved, whichever is current when they are written.
    if (job != 0)
        m_pendingSaves.insert(job, PendingSave{item, edit});
}

void CModelManager::saveClip(int picW, int picH, int clipX, int clipY, int clipW, int clipH)
{
    // A rectangle over the whole picture (the dialog untouched) is no crop.
    m_editProperty->setClip(SClipRect{picW, picH, clipX, clipY, clipW, clipH});
}

const SClipRect* CModelManager::currentClip() const
{
    return &m_editProperty->clip();
}

void CModelManager::onSaveSuccess(quint64 job, const QString& colorFile, const QString& lastFile)
{
    const PendingSave save = m_pendingSaves.take(job);
    if (!save.item)
        return;
    // Written for an edit the photo no longer keeps (undone, or changed
    // again since): the files of the newer state count, not these.
    if (save.edit != save.item->edit) {
        QFile::remove(colorFile);
        QFile::remove(lastFile);
        return;
    }
    setEditFiles(save.item, colorFile, lastFile, save.edit);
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
