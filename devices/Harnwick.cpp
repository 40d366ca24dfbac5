/*
 * Finds cameras and folders that act as cameras, opens one of them, lists its files through a
 * callback and copies single files from it. A caller detects with GetDeviceInfos, picks a position
 * in that list with SelectDevice, sets the callback and then starts a listing, which runs on its
 * own thread; GetFile then takes the ids of single objects. One mutex in State guards what the
 * calls share, and slow work such as detecting, opening, copying and joining is done without
 * holding it. A running listing is ended before the device is changed.
 */
#include "Harnwick.h"

#include "HarnwickCamera.h"
#include "HarnwickFileName.h"
#include "HarnwickGPhoto.h"
#include "HarnwickListing.h"
#include "HarnwickTransfer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <mutex>

namespace {

// Doubles as the mark of a folder device: records() compares the model with it to choose the name,
// so both places must use this constant.
const char kFolderModel[] = "Directory Browse";

// Folders are separated by colons. Empty parts are dropped, so an unset variable gives no folders
// and "/a::/b" gives two.
QStringList foldersFromEnvironment()
{
    const QString value = qEnvironmentVariable("BREVANTA_DEVICE_FOLDERS");
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Entries that are not directories are left out silently. Paths are compared after cleaning, so
// "/a/b/" and "/a/./b" make one device, and the first mention decides its place.
QList<HarnwickGPhoto::Found> folderDevices(const QStringList& folders)
{
    QList<HarnwickGPhoto::Found> found;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.isDir())
            continue;
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (seen.contains(path))
            continue;
        seen.insert(path);
        found.append({QString::fromLatin1(kFolderModel), QStringLiteral("disk:") + path});
    }
    return found;
}

// The model's name, with the port where the model alone would not tell two
// devices apart (two equal cameras, every folder device).
QList<LDeviceInfo> records(const QList<HarnwickGPhoto::Found>& found)
{
    // Counted in a pass of its own, because the first of two equal cameras must already know that
    // a second one follows.
    QHash<QString, int> perModel;
    for (const HarnwickGPhoto::Found& f : found)
        ++perModel[f.model];
    QList<LDeviceInfo> list;
    for (const HarnwickGPhoto::Found& f : found) {
        LDeviceInfo info;
        // Taken before the append, so index equals the position in the list, which is what
        // SelectDevice looks up.
        info.index = list.size();
        info.model = f.model;
        info.port = f.port;
        const bool folder = f.model == QLatin1String(kFolderModel);
        // mid(5) cuts the five characters of "disk:", so a folder device on port "disk:/a/b" is
        // named "Directory Browse (/a/b)". A camera keeps its full port, shown only when its model
        // occurs more than once.
        info.name = (folder || perModel.value(f.model) > 1)
                        ? f.model + QStringLiteral(" (") + (folder ? f.port.mid(5) : f.port) + QLatin1Char(')')
                        : f.model;
        list.append(info);
    }
    return list;
}

// The callback last set on any instance: a listing on an instance that set
// none of its own reports there, as callers of a single process-wide
// registration expect.
struct ModuleCallBack
{
    std::mutex mutex;
    FileInfoCallBack callBack = nullptr;
    void* context = nullptr;
};

// A static inside the function is made on first use, and the language makes that first use
// thread-safe.
ModuleCallBack& moduleCallBack()
{
    static ModuleCallBack registration;
    return registration;
}

} // namespace

struct Harnwick::State
{
    mutable std::mutex mutex; // guards every field below
    QString savePath;
    QList<LDeviceInfo> deviceInfos;
    QStringList folders;
    std::shared_ptr<HarnwickCamera> device;
    // While this is null, a listing falls back to the process-wide callback together with its
    // context.
    FileInfoCallBack callBack = nullptr;
    void* callBackContext = nullptr;
    std::unique_ptr<HarnwickListing> listing;
    Result lastResult; // of the last listing taken out of listing

    // Hands out a shared pointer, so the camera stays alive for the caller even if SelectDevice
    // drops it as soon as the lock is released.
    std::shared_ptr<HarnwickCamera> currentDevice() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return device;
    }

    // Only the folder list is copied under the lock; the scan itself runs without it, so other
    // calls are not held up. Folders from the environment come before those set by
    // SetFolderDevices.
    QList<LDeviceInfo> detect() const
    {
        QStringList extra;
        {
            std::lock_guard<std::mutex> guard(mutex);
            extra = folders;
        }
        QList<HarnwickGPhoto::Found> found = HarnwickGPhoto::detect();
        found += folderDevices(foldersFromEnvironment() + extra);
        return records(found);
    }

    // Takes the listing out under the lock and joins it outside, so the
    // callback may call into this instance while we wait.
    void stopListing()
    {
        std::unique_ptr<HarnwickListing> old;
        {
            std::lock_guard<std::mutex> guard(mutex);
            // A thread cannot join itself. Called from the callback, this only asks the listing to
            // stop and leaves it in place, so a caller must not assume that listing is null
            // afterwards.
            if (listing && listing->onListingThread()) {
                listing->requestStop();
                return;
            }
            // Moving it out leaves listing null, so a second thread stopping at the same time
            // finds nothing and does not join the same thread twice.
            old = std::move(listing);
        }
        if (old)
            old->stopAndJoin();
        std::lock_guard<std::mutex> guard(mutex);
        // Read after the join, when the result can no longer change; LastListingResult serves it
        // from here on.
        if (old)
            lastResult = old->result();
    }
};

Harnwick::Harnwick()
    : d(std::make_unique<State>())
{
}

// The copy shares the open camera and the callback but gets its own State and mutex. A running
// listing and the last result stay with the original.
Harnwick::Harnwick(const Harnwick& other)
    : savePath(other.savePath)
    , deviceInfos(other.deviceInfos)
    , d(std::make_unique<State>())
{
    std::lock_guard<std::mutex> guard(other.d->mutex);
    d->savePath = other.d->savePath;
    d->deviceInfos = other.d->deviceInfos;
    d->folders = other.d->folders;
    d->device = other.d->device;
    d->callBack = other.d->callBack;
    d->callBackContext = other.d->callBackContext;
}

Harnwick& Harnwick::operator=(const Harnwick& other)
{
    if (this == &other)
        return *this;
    // Copying first means the two instances' mutexes are never held together, so a = b on one
    // thread and b = a on another cannot block each other.
    Harnwick copy(other);
    d->stopListing();
    savePath = copy.savePath;
    deviceInfos = copy.deviceInfos;
    std::lock_guard<std::mutex> guard(d->mutex);
    d->savePath = copy.d->savePath;
    d->deviceInfos = copy.d->deviceInfos;
    d->folders = copy.d->folders;
    d->device = copy.d->device;
    d->callBack = copy.d->callBack;
    d->callBackContext = copy.d->callBackContext;
    return *this;
}

Harnwick::~Harnwick()
{
    // Comes first, because the listing may still be reporting to the callback and its context.
    d->stopListing();
    // The process-wide registration goes with the instance that made it, so
    // no later listing reports to a context that is gone.
    ModuleCallBack& module = moduleCallBack();
    std::lock_guard<std::mutex> guard(module.mutex);
    if (d->callBack && module.callBack == d->callBack && module.context == d->callBackContext) {
        module.callBack = nullptr;
        module.context = nullptr;
    }
}

// Detects afresh and tries each device by opening it and reading its root folder; canBulk tells
// whether both worked. The list is kept, because SelectDevice counts its index in it.
QList<LDeviceInfo> Harnwick::GetDeviceInfos(int& count)
{
    QList<LDeviceInfo> list = d->detect();
    const std::shared_ptr<HarnwickCamera> open = d->currentDevice();
    for (LDeviceInfo& info : list) {
        // The device this instance has open is known to work; opening it a
        // second time would fail on a claimed USB interface.
        if (open && open->port() == info.port) {
            info.canBulk = true;
            continue;
        }
        QString error;
        const std::shared_ptr<HarnwickCamera> probe = HarnwickCamera::open(info.model, info.port, &error);
        QStringList folders;
        // A device that did not open is not asked for folders, so error tells of the step that
        // failed.
        info.canBulk = probe && probe->listFolders(QStringLiteral("/"), &folders, nullptr, &error);
        if (!info.canBulk)
            qWarning() << "Harnwick:" << info.name << error;
    }
    qInfo().noquote() << "Harnwick:" << list.size() << "device(s) found";
    // No device: count stays as the caller left it.
    if (!list.isEmpty())
        count = list.size();
    std::lock_guard<std::mutex> guard(d->mutex);
    d->deviceInfos = list;
    deviceInfos = list;
    return list;
}

Result Harnwick::SelectDevice(int index)
{
    // The listing of the device given up ends first (it may hold its port).
    d->stopListing();
    QList<LDeviceInfo> list;
    {
        std::lock_guard<std::mutex> guard(d->mutex);
        // Released before the new one is opened, since choosing the same camera again would
        // otherwise meet its own claimed port. If the opening fails, no device is selected, not
        // the former one.
        d->device.reset();
        list = d->deviceInfos;
    }
    // Without an earlier list the index counts a fresh detection.
    if (list.isEmpty()) {
        list = d->detect();
        std::lock_guard<std::mutex> guard(d->mutex);
        d->deviceInfos = list;
    }
    // Checked against the remembered list: with two devices 0 and 1 pass, while -1 and 2 are
    // refused.
    if (index < 0 || index >= list.size())
        return {false, QStringLiteral("This device is not exsist now,please refresh it!")};
    const LDeviceInfo info = list.at(index);
    QString error;
    std::shared_ptr<HarnwickCamera> camera = HarnwickCamera::open(info.model, info.port, &error);
    if (!camera) {
        qWarning() << "Harnwick:" << info.name << error;
        return {false, error};
    }
    std::lock_guard<std::mutex> guard(d->mutex);
    d->device = std::move(camera);
    return {true, QString()};
}

// The two locks are taken one after the other, never nested. A listing is given its callback when
// it starts, so this must be called before GetAllFileInfosAsyc.
void Harnwick::SetCallBack(FileInfoCallBack callBack, void* context)
{
    {
        ModuleCallBack& module = moduleCallBack();
        std::lock_guard<std::mutex> guard(module.mutex);
        module.callBack = callBack;
        module.context = context;
    }
    std::lock_guard<std::mutex> guard(d->mutex);
    d->callBack = callBack;
    d->callBackContext = context;
}

// Stops a listing still under way and starts a new one, returning at once; the files arrive
// through the callback. The loop repeats until the lock is held with no listing left, so two
// threads cannot both start one.
Result Harnwick::GetAllFileInfosAsyc()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(d->mutex);
            if (!d->device)
                return {false, QStringLiteral("please selected a device first!")};
            // Without this check a call from the callback would go round for ever: stopListing
            // leaves the listing in place on its own thread, and the loop would find it there each
            // time.
            if (d->listing && d->listing->onListingThread())
                return {false, QStringLiteral("A listing is running; it cannot start another one")};
        }
        d->stopListing();
        std::lock_guard<std::mutex> guard(d->mutex);
        // Asked again because the lock was released while stopping, and another thread may have
        // given up the device meanwhile.
        if (!d->device)
            return {false, QStringLiteral("please selected a device first!")};
        // Another thread started one meanwhile: stop that one too.
        if (d->listing)
            continue;
        FileInfoCallBack callBack = d->callBack;
        void* context = d->callBackContext;
        if (!callBack) {
            ModuleCallBack& module = moduleCallBack();
            // Taken while the instance's mutex is held. Code that needs both must keep this order,
            // or two threads could block each other.
            std::lock_guard<std::mutex> moduleGuard(module.mutex);
            callBack = module.callBack;
            context = module.context;
        }
        auto listing = std::make_unique<HarnwickListing>(d->device, callBack, context);
        QString error;
        if (!listing->start(&error))
            return {false, error};
        d->listing = std::move(listing);
        // Clears the outcome of the listing before, so it cannot be mistaken for this one's;
        // stopListing fills it in again.
        d->lastResult = {false, QString()};
        return {true, QString()};
    }
}

// Copies one object, or its thumbnail, into the folder given here and not into the path of
// SetFileSavePath. The id decides what is read from the device, info.name only what the copy is
// called. localPath is set on success alone.
Result Harnwick::GetFile(LFileInfo& info, QString folder, bool thumbnail)
{
    const std::shared_ptr<HarnwickCamera> camera = d->currentDevice();
    if (!camera)
        return {false, QStringLiteral("please select a device first!")};
    QString deviceFolder;
    QString deviceName;
    if (!HarnwickFileName::splitId(info.id, &deviceFolder, &deviceName))
        return {false, QStringLiteral("Not an object of this device: ") + info.id};
    // The device's name shows what the user sees; it is made safe either way.
    const QString shownName = info.name.isEmpty() ? deviceName : info.name;
    HarnwickTransfer transfer(*camera, deviceFolder, deviceName);
    const bool ok = thumbnail ? transfer.copyThumbnail(folder, shownName, info.id)
                              : transfer.copyFile(folder, HarnwickFileName::safeName(shownName));
    if (!ok) {
        qWarning() << "Harnwick:" << info.id << transfer.error();
        return {false, transfer.error()};
    }
    info.localPath = transfer.localPath();
    return {true, QStringLiteral("file is copy to ") + folder};
}

Result Harnwick::SetFileSavePath(QString path)
{
    std::lock_guard<std::mutex> guard(d->mutex);
    d->savePath = path;
    savePath = path;
    return {true, QString()};
}

// Returns once the listing thread has ended, except when called from that thread, where it only
// asks for the stop.
void Harnwick::CancelListing()
{
    d->stopListing();
}

bool Harnwick::IsListing() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    // A finished listing stays in place until the next stop, so its presence alone does not mean
    // that it runs.
    return d->listing && d->listing->isRunning();
}

Result Harnwick::LastListingResult() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    // While a listing is held it answers for itself, and its result is read only once it has
    // ended. After a stop the result kept in State answers.
    if (d->listing)
        return d->listing->hasEnded() ? d->listing->result()
                                      : Result{false, QStringLiteral("The listing is running")};
    return d->lastResult;
}

// Replaces the earlier folders instead of adding to them. They show up at the next detection; a
// list already kept for SelectDevice does not change.
void Harnwick::SetFolderDevices(const QStringList& folders)
{
    std::lock_guard<std::mutex> guard(d->mutex);
    d->folders = folders;
}
