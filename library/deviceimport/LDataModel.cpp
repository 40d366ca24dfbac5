/*
 * Carries photos from an attached device to the import view in three stages, each started from the
 * GUI thread and run on a worker: probe, listing, transfer. A probe fills the device list, and an
 * index into it starts a listing, whose callbacks collect file infos, fetch thumbnails and queue
 * each picture back as a row of its date group. The transfer then works on a copy of the selected
 * entries. Atomic flags carry the busy and stop states between threads, and a fourth makes a phase
 * close once. Workers have to be joined before the groups are emptied or the model goes away.
 */
#include "deviceimport/LDataModel.h"

#include "base/Utilities.h"
#include "deviceimport/DeviceImportLog.h"
#include "deviceimport/ImportData.h"
#include "deviceimport/ItemInfoModel.h"
#include "Harnwick.h"
#include "import/CScan.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// The message that tells the popup a phase is over; closePhase sends it.
const QString kClose = QStringLiteral("close");

// The first ten characters are the group key: "2026-03-01 09:15:30" gives "2026-03-01". A shorter
// text is its own key, so entries with an empty time share one group.
QString dateKey(const QString& time)
{
    return time.left(10);
}

QString notCopiedText(const QStringList& names)
{
    return QCoreApplication::translate("LDataModel", "%n file(s) could not be copied from the device:\n", nullptr,
                                       names.size())
        + names.join(QLatin1Char('\n'));
}

} // namespace

LDataModel::LDataModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_device(std::make_unique<Harnwick>())
    , m_imageSuffixes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("xif"),
                      QStringLiteral("PNG"), QStringLiteral("JPG"), QStringLiteral("peg")}
    , m_roles{{SelectedAllRole, "selected_all_role"},
              {SelectedNumRole, "selected_num_role"},
              {TimeRole, "time_role"},
              {NumRole, "num_role"}}
    , m_deviceLostNotice([] {
        QMessageBox::warning(nullptr, QStringLiteral("Device Lost"), QStringLiteral("Device Lost"));
    })
{
    // appendSignal is emitted on the device library's thread. The queued connection moves the row
    // insertion to the thread this model lives on, where views may be told about it.
    connect(this, &LDataModel::appendSignal, this, &LDataModel::append1, Qt::QueuedConnection);
    chooseDir(defaultTargetFolder());
}

LDataModel::~LDataModel()
{
    qCDebug(lcDeviceImport) << __LINE__ << "~LDataModel";
    // The workers hold a plain pointer to this model, so they must have ended before the groups
    // and members go. The item models made here are children of this object and are deleted with
    // it, not by the line that frees the groups.
    stopWorkers();
    qDeleteAll(m_groups);
}

QString LDataModel::defaultTargetFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    return pictures + QStringLiteral("/Brevanta/Upload");
}

int LDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_groups.size();
}

QVariant LDataModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= m_groups.size() || index.column() != 0)
        return {};
    const LDataStruct* group = m_groups.at(index.row());
    switch (role) {
    case SelectedAllRole: return group->selectedAll;
    case SelectedNumRole: return group->selectedNum;
    case TimeRole: return group->time;
    case NumRole: return group->num;
    default: return {};
    }
}

bool LDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    qCDebug(lcDeviceImport) << __LINE__ << "setData" << index.row() << role;
    if (role == SelectedAllRole && index.row() >= 0 && index.row() < m_groups.size())
        m_groups.at(index.row())->selectedAll = value.toBool();
    return false;
}

QHash<int, QByteArray> LDataModel::roleNames() const
{
    return m_roles;
}

void LDataModel::clear()
{
    qCDebug(lcDeviceImport) << __LINE__ << "clear";
    // Rows of a listing that was stopped may still wait in the queue; they
    // must not bring back groups that were just emptied.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    beginResetModel();
    for (LDataStruct* group : qAsConst(m_groups)) {
        if (group->model) {
            // The model outlives its group until the event loop deletes it. A late selection
            // change from it would otherwise reach onItemSelected with an index that may by then
            // belong to a group of the next listing.
            disconnect(group->model, nullptr, this, nullptr);
            // Views may still hold the model until the reset reaches them.
            group->model->deleteLater();
        }
        delete group;
    }
    m_groups.clear();
    // Each item model gets this count as its parent index, and onItemSelected uses that as a row,
    // so numbering restarts together with the rows.
    m_groupCount = 0;
    endResetModel();
}

// An index equal to the number of groups appends. On false nothing was stored and the caller still
// owns p.
bool LDataModel::insert(int index, LDataStruct* p)
{
    if (!p || index < 0 || index > m_groups.size())
        return false;
    beginInsertRows(QModelIndex(), index, index);
    m_groups.insert(index, p);
    endInsertRows();
    return true;
}

bool LDataModel::append(LDataStruct* p)
{
    return insert(0, p);
}

bool LDataModel::append(const QString& id, const QString& time, const QString& name, const QString& fileSize,
                        const QString& path)
{
    // This call already counts the entry in its group, so it is made once per entry.
    ItemInfoModel* model = getItemInfoModel(time);
    if (!model)
        return false;
    bool isNumber = false;
    int size = fileSize.toInt(&isNumber, 10);
    // Text that is no number, or one too large for an int such as "3000000000", counts as size 0;
    // the entry is still added.
    if (!isNumber)
        size = 0;
    const bool appended = model->append(id, name, path, size);
    emit selectedInfoChanged(QString(), 1, size);
    return appended;
}

bool LDataModel::append1(const QString& id, const QString& time, const QString& name, const QString& fileSize,
                         const QString& path)
{
    return append(id, time, name, fileSize, path);
}

ItemInfoModel* LDataModel::getItemInfoModel1(int index) const
{
    if (index < 0 || index >= m_groups.size())
        return nullptr;
    return m_groups.at(index)->model;
}

// Finds the group of a date and counts one more entry into it, or appends a new group. Two entries
// of 2026-03-03 and then one of 2026-03-02 give row 0 with num 2 and row 1 with num 1. It is no
// plain look-up: each call raises num and selectedNum.
ItemInfoModel* LDataModel::getItemInfoModel(const QString& time)
{
    const QString key = dateKey(time);
    for (int row = 0; row < m_groups.size(); ++row) {
        LDataStruct* group = m_groups.at(row);
        if (group->time != key)
            continue;
        ++group->num;
        ++group->selectedNum;
        emit dataChanged(index(row), index(row));
        return group->model;
    }
    auto group = std::make_unique<LDataStruct>();
    group->time = key;
    group->num = 1;
    group->selectedNum = 1;
    group->model = new ItemInfoModel(m_groupCount++, this);
    // Invokable methods hand this model to QML. Explicit C++ ownership keeps the script engine's
    // garbage collector from deleting it while the group still points to it.
    QQmlEngine::setObjectOwnership(group->model, QQmlEngine::CppOwnership);
    connect(group->model, &ItemInfoModel::selectedStateChanged, this, &LDataModel::onItemSelected);
    // Kept aside because the release below leaves group null.
    ItemInfoModel* model = group->model;
    const int row = m_groups.size();
    beginInsertRows(QModelIndex(), row, row);
    m_groups.append(group.release());
    endInsertRows();
    return model;
}

// parentIndex is the number the item model was created with. If it matches no row the repaint is
// skipped, but the change still goes out to the running totals.
void LDataModel::onItemSelected(int parentIndex, int changeNum, int changeSize)
{
    if (parentIndex >= 0 && parentIndex < m_groups.size())
        emit dataChanged(index(parentIndex), index(parentIndex));
    emit selectedInfoChanged(QStringLiteral("normal"), changeNum, changeSize);
}

bool LDataModel::selectedAllByIndex(int index, bool isSelected)
{
    if (index < 0 || index >= m_groups.size())
        return false;
    LDataStruct* group = m_groups.at(index);
    group->selectedAll = isSelected;
    // The parameter hides the method index(), hence this->index.
    emit dataChanged(this->index(index), this->index(index));
    if (!group->model) {
        qCDebug(lcDeviceImport) << __LINE__ << "----------------null";
        return false;
    }
    group->model->selectedAllItem(isSelected);
    return true;
}

bool LDataModel::selectedAll(bool isSelected)
{
    // The items report only real changes, so the running totals stay right
    // without being zeroed first.
    for (int row = 0; row < m_groups.size(); ++row)
        selectedAllByIndex(row, isSelected);
    if (!m_groups.isEmpty())
        emit dataChanged(index(0), index(m_groups.size() - 1));
    return true;
}

namespace {

// Keeps the device order, because the position of a name is the index that changeDevice expects.
QStringList namesOf(const QList<LDeviceInfo>& devices)
{
    QStringList names;
    for (const LDeviceInfo& device : devices)
        names << device.name;
    return names;
}

} // namespace

QStringList LDataModel::flush()
{
    emit selectedInfoChanged(QStringLiteral("clear"), 0, 0);
    startProbe();
    return namesOf(m_devices);
}

// Opening every device takes seconds on a slow camera: the probe runs on a
// thread of its own, never while a listing or transfer uses the device.
void LDataModel::startProbe()
{
    // With a probe under way its own end will answer this request too. During a listing or
    // transfer no probe starts, so the caller has just the names flush returns.
    if (isBusy() || m_probing)
        return;
    joinProbeThread();
    m_probing = true;
    const int generation = ++m_probeGeneration;
    m_probeThread.reset(QThread::create([this, generation] {
        int count = 0;
        m_probeResult = m_device->GetDeviceInfos(count);
        QMetaObject::invokeMethod(
            &m_probeContext, [this, generation] { probeEnded(generation); }, Qt::QueuedConnection);
    }));
    m_probeThread->start();
}

// Hands a probe's result over once: the first caller after a start gets true, later ones false. It
// waits for a probe still running, and that join must come before m_probeResult is read, since the
// probe thread writes it without a lock.
bool LDataModel::takeProbeResult()
{
    if (!m_probing)
        return false;
    joinProbeThread();
    m_probing = false;
    m_devices = m_probeResult;
    m_probeResult.clear();
    return true;
}

// The queued end of a probe can come too late. If changeDevice took the result of probe 1 and
// flush then started probe 2, the end of probe 1 arrives with generation 1 against 2 and is
// dropped. Without the check it would block here until probe 2 was done.
void LDataModel::probeEnded(int generation)
{
    if (generation != m_probeGeneration || !takeProbeResult())
        return;
    emit devicesListed(namesOf(m_devices));
}

void LDataModel::joinProbeThread()
{
    if (!m_probeThread)
        return;
    m_probeThread->wait();
    m_probeThread.reset();
}

bool LDataModel::changeDevice(int index)
{
    qCDebug(lcDeviceImport) << __LINE__ << "changeDevice" << index;
    clear();
    if (index < 0 || index >= m_devices.size() || isBusy())
        return false;
    // A copy, because takeProbeResult replaces m_devices below.
    LDeviceInfo device = m_devices.at(index);
    // A probe still under way may have renumbered the devices in the library:
    // find the one the user saw in its fresh list.
    if (takeProbeResult()) {
        // The port identifies the device across probes, while its index may shift: a card shown
        // second may come first in the fresh list. If the port is gone, nothing is listed.
        const auto found = std::find_if(m_devices.cbegin(), m_devices.cend(),
                                        [&device](const LDeviceInfo& d) { return d.port == device.port; });
        const QStringList names = namesOf(m_devices);
        // Queued, so the view gets the new names after this call has returned. The probe's own end
        // then finds its result taken and stays silent.
        QMetaObject::invokeMethod(
            &m_probeContext, [this, names] { emit devicesListed(names); }, Qt::QueuedConnection);
        if (found == m_devices.cend())
            return false;
        device = *found;
    }
    if (!device.canBulk) {
        qCDebug(lcDeviceImport) << __LINE__ << "changeDevice: this device cannot be listed, use a folder scan -->" << device.name;
        return false;
    }
    joinListingThread();
    m_devicePort = device.port;
    m_listingThumbnailDir = m_thumbnailDir;
    // Set before the thread starts, because changeDevice1 takes a false flag for a Cancel and
    // would end at once.
    m_importBusy = true;
    openPhase();
    m_listingThread.reset(QThread::create([this, device] { changeDevice1(device.index); }));
    m_listingThread->start();
    return true;
}

// Runs on the listing thread and is done once the listing has been started; from there
// receiveInfos carries on and closes the phase. Each early way out must therefore call
// listingEnded itself, or the popup would stay open and the model busy.
void LDataModel::changeDevice1(int deviceIndex)
{
    const Result selected = m_device->SelectDevice(deviceIndex);
    if (!selected.ok) {
        listingEnded(tr("The device could not be opened: %1").arg(selected.message));
        return;
    }
    // Cancel came while the device was being opened. The empty text ends the phase without a
    // problem report.
    if (!m_importBusy) {
        listingEnded(QString());
        return;
    }
    emit progressBarStateChanged(true, true, 0, 0, QStringLiteral("please wait a moment..."));
    // Registered before the listing starts, so that its first report finds a receiver.
    m_device->SetCallBack(&LDataModel::onFileInfos, this);
    const Result started = m_device->GetAllFileInfosAsyc();
    if (!started.ok)
        listingEnded(tr("The files of the device could not be listed: %1").arg(started.message));
}

void LDataModel::onFileInfos(void* context, QList<LFileInfo> infos, int status)
{
    static_cast<LDataModel*>(context)->receiveInfos(infos, status);
}

void LDataModel::receiveInfos(const QList<LFileInfo>& infos, int status)
{
    qCDebug(lcDeviceImport) << "callBack info: state->" << status << "  infoCount->" << infos.size();
    switch (status) {
    case FileInfoStart:
        m_files.clear();
        m_thumbnailsTotal = 0;
        m_thumbnailsDone = 0;
        m_thumbnailsFailed = 0;
        emit progressBarStateChanged(true, true, 1, 100, QStringLiteral("start getting file info from device..."));
        return;
    case FileInfoBatch:
        m_files += infos;
        // While infos arrive the total runs below zero: batches of 4 and 2 leave -6, shown as 6 in
        // the message. The negative sign also tells fetchThumbnails that the total has yet to be
        // set.
        m_thumbnailsTotal -= infos.size();
        emit progressBarStateChanged(true, true, 2, m_thumbnailsTotal,
                                     QStringLiteral("recived %1 file info from device...").arg(-m_thumbnailsTotal));
        return;
    case FileInfoEnd: {
        // Read before the thumbnails are fetched. A Cancel up to here explains an incomplete
        // listing and needs no report; one during the thumbnails does not, so a listing error is
        // still told.
        const bool cancelled = !m_importBusy;
        fetchThumbnails();
        const Result listed = m_device->LastListingResult();
        QString problem;
        if (!listed.ok && !cancelled)
            problem = tr("Not every file of the device could be listed: %1").arg(listed.message);
        if (m_thumbnailsFailed > 0)
            qCDebug(lcDeviceImport) << "thumbnails the device could not give:" << m_thumbnailsFailed;
        listingEnded(problem);
        return;
    }
    default:
        return;
    }
}

void LDataModel::fetchThumbnails()
{
    if (m_thumbnailsTotal < 0) {
        m_thumbnailsTotal = m_files.size();
        m_thumbnailsDone = 0;
    }
    // Newest first; equal dates keep the device's order.
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const LFileInfo& a, const LFileInfo& b) { return a.dateModified > b.dateModified; });
    for (const LFileInfo& file : qAsConst(m_files)) {
        // Checked before each file, so a Cancel takes effect once the current fetch returns.
        if (!m_importBusy)
            break;
        if (!isPicture(file.name)) {
            // Other files leave the total, so the progress can reach its end: 6 files with one
            // video finish at 5 / 5.
            --m_thumbnailsTotal;
            continue;
        }
        LFileInfo fetched = file;
        const Result got = m_device->GetFile(fetched, m_listingThumbnailDir, true);
        // No thumbnail: the row still comes, with no picture.
        const QString path = got.ok ? fetched.localPath : QString();
        if (!got.ok)
            ++m_thumbnailsFailed;
        ++m_thumbnailsDone;
        emit progressBarStateChanged(
            true, false, m_thumbnailsDone, m_thumbnailsTotal,
            QStringLiteral("loadding file thumbnail-- > %1 / %2").arg(m_thumbnailsDone).arg(m_thumbnailsTotal));
        emit appendSignal(file.id, file.dateModified, file.name, file.size, path);
        // With m_throttleEvery at 5 the pause follows the 5th, 10th and 15th thumbnail, failed
        // ones included. After a Cancel it is skipped.
        if (m_thumbnailsDone % m_throttleEvery == 0 && m_importBusy)
            QThread::msleep(400);
    }
    m_files.clear();
}

// Compares the last three characters exactly as spelled, so "a.jpeg" matches through "peg". Names
// under four characters do not match.
bool LDataModel::isPicture(const QString& name) const
{
    return name.size() >= 4 && m_imageSuffixes.contains(name.right(3));
}

void LDataModel::listingEnded(const QString& problem)
{
    // Cleared before the signals go out, so whoever reacts to "close" finds the listing no longer
    // busy.
    m_importBusy = false;
    if (!problem.isEmpty())
        emit importProblem(problem);
    closePhase(true, 3, 0);
}

void LDataModel::openPhase()
{
    m_phaseOpen = true;
}

// One "close" per phase, however many ways it ends (its own end, Cancel,
// a lost device).
void LDataModel::closePhase(bool indeterminate, int cur, int tol)
{
    // exchange reads and clears the flag in one step. When a worker and the GUI thread end the
    // same phase together, one of them sees true and sends the signal.
    if (m_phaseOpen.exchange(false))
        emit progressBarStateChanged(true, indeterminate, cur, tol, kClose);
}

// Does not wait. The flag stops the thumbnail loop, or a listing not yet started, and the library
// call stops one under way. The popup closes when the listing reaches its own end. A transfer goes
// on.
void LDataModel::cancel()
{
    m_importBusy = false;
    m_device->CancelListing();
}

QString LDataModel::chooseDir(const QString& path)
{
    QString folder = stripFileScheme(path);
    // A blank path keeps the folders chosen before.
    if (folder.trimmed().isEmpty())
        return QString();
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    // Both folders are stored with a trailing "/". For the root the base is empty, which gives "/"
    // and "/Thumbnail/" instead of a doubled slash.
    const QString base = folder == QLatin1String("/") ? QString() : folder;
    m_targetDir = base + QLatin1Char('/');
    m_thumbnailDir = base + QStringLiteral("/Thumbnail/");
    QDir().mkpath(m_thumbnailDir);
    // Thumbnails are the device's previews, not photos of the library.
    CScan::excludeFolder(base + QStringLiteral("/Thumbnail"));
    return QString();
}

QString LDataModel::targetFolder() const
{
    QString folder = m_targetDir;
    if (folder.size() > 1)
        folder.chop(1);
    return folder;
}

// Copies one file on the calling thread, so it returns when the copy has succeeded or failed.
void LDataModel::loadItem(const QString& id, const QString& name)
{
    LFileInfo info;
    info.id = id;
    info.name = name;
    const Result copied = m_device->GetFile(info, m_targetDir, false);
    if (!copied.ok)
        emit importProblem(notCopiedText({name}) + QStringLiteral("\n") + copied.message);
}

void LDataModel::loadAllSelectedItems()
{
    if (m_transferBusy)
        return;
    // The selection is gathered here on the GUI thread. The worker gets its own list and does not
    // touch the groups, which may be cleared meanwhile.
    QList<ImportData> items;
    for (const LDataStruct* group : qAsConst(m_groups)) {
        if (group->model)
            items += group->model->selectedItems();
    }
    if (m_transferThread) {
        m_transferThread->wait();
        m_transferThread.reset();
    }
    m_transferBusy = true;
    // stopWorkers leaves this flag set; without the reset the new transfer would count each file
    // as failed.
    m_stopTransfer = false;
    openPhase();
    // A copy, so choosing another folder during the transfer does not split the files between two
    // places.
    const QString folder = m_targetDir;
    m_transferThread.reset(QThread::create([this, items, folder] { loadAllSelectedItems1(items, folder); }));
    m_transferThread->start();
}

void LDataModel::loadAllSelectedItems1(const QList<ImportData>& items, const QString& folder)
{
    qCDebug(lcDeviceImport) << __LINE__ << "loadAllSelectedItems1";
    const int total = items.size();
    int n = 0;
    QStringList failed;
    for (const ImportData& item : items) {
        // After a stop the rest is still walked through and counted as failed, so copied and
        // failed add up to the total: 10 files stopped after 3 good copies report 3 and 7, and the
        // phase closes at 3 of 10.
        if (m_stopTransfer) {
            failed << item.name;
            continue;
        }
        LFileInfo info;
        info.id = item.id;
        info.name = item.name;
        const Result copied = m_device->GetFile(info, folder, false);
        if (!copied.ok) {
            qCDebug(lcDeviceImport) << "not copied:" << item.id << copied.message;
            failed << item.name;
        }
        ++n;
        QThread::msleep(10);
        emit progressBarStateChanged(true, false, n, total,
                                     QStringLiteral("transition file %1-->%2,please wait....").arg(n).arg(total));
    }
    // Cleared before the closing signals, so their receivers see the transfer as ended.
    m_transferBusy = false;
    emit transferFinished(total - failed.size(), failed.size(), failed);
    if (!failed.isEmpty())
        emit importProblem(notCopiedText(failed));
    closePhase(false, n, total);
}

bool LDataModel::onDevicesChanged(const QString& action, const QString& port)
{
    // A mouse or a stick plugged in during a transfer is no reason to stop
    // it; only the removal of the device it copies from is.
    const bool transferLost = m_transferBusy && action == QLatin1String("remove") && !port.isEmpty()
                              && port == m_devicePort;
    if (!m_importBusy && !transferLost)
        return false;
    // The workers are joined before clear() below, or one still running could queue rows after
    // clear() had dropped the waiting ones.
    stopWorkers();
    closePhase(true, 0, 0);
    // The notice comes after the popup is closed and before clear(). A message box runs an event
    // loop of its own in which queued rows can still arrive, and clear() then removes those too.
    if (m_deviceLostNotice)
        m_deviceLostNotice();
    clear();
    return true;
}

void LDataModel::registerQml(QQmlEngine* engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("LDataModel"), this);
    qmlRegisterUncreatableType<ItemInfoModel>("com.olmiro.model", 1, 0, "ItemInfoModel", QStringLiteral("Cannot create"));
}

void LDataModel::setFolderDevices(const QStringList& folders)
{
    m_device->SetFolderDevices(folders);
}

void LDataModel::setDeviceLostNotice(std::function<void()> notice)
{
    m_deviceLostNotice = std::move(notice);
}

void LDataModel::joinListingThread()
{
    if (!m_listingThread)
        return;
    m_listingThread->wait();
    m_listingThread.reset();
}

void LDataModel::stopWorkers()
{
    // A probe cannot be interrupted, so this waits for its full run. m_probing stays set, and the
    // result can still be taken afterwards.
    joinProbeThread();
    m_stopTransfer = true;
    cancel();
    joinListingThread();
    // The listing thread may have started a listing after the first cancel.
    m_device->CancelListing();
    // The stop flag is looked at between files, so this wait lasts until the file being copied is
    // finished.
    if (m_transferThread) {
        m_transferThread->wait();
        m_transferThread.reset();
    }
}
