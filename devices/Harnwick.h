#pragma once

#include "HarnwickExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One attached device, as GetDeviceInfos lists it.
struct LDeviceInfo
{
    int index = -1;       // position in the list GetDeviceInfos returned: what SelectDevice takes
    QString name;         // shown to the user; unique within one list
    bool canBulk = false; // the device opened and its folders could be read (required for listing)
    QString model;        // libgphoto2 camera model ("Directory Browse" for a folder)
    QString port;         // libgphoto2 port ("usb:001,007", "disk:/path/to/folder")
};

// One object on the device; every field is text.
struct LFileInfo
{
    QString id;           // device folder + "/" + file name ("/DCIM/100CANON/IMG_0001.JPG")
    QString name;         // the name the device reports; never trusted as a path
    QString dateModified; // local time "yyyy-MM-dd HH:mm:ss", empty when the device has none
    QString size;         // bytes as decimal text, empty when the device has none (folders)
    QString localPath;    // filled by GetFile: the file it wrote
};

// The outcome of an operation; the message is English text.
struct Result
{
    bool ok = false;
    QString message;
};

// Statuses a listing reports through the callback, in this order: one
// FileInfoStart, any number of FileInfoBatch, always one FileInfoEnd.
enum FileInfoStatus { FileInfoStart = 1, FileInfoBatch = 2, FileInfoEnd = 3 };

// Called on the listing thread of the library with the context given to
// SetCallBack, a batch of objects (empty for start and end) and a status.
typedef void (*FileInfoCallBack)(void* context, QList<LFileInfo> infos, int status);

// Lists cameras and phones, lists the objects of one of them on a thread of
// its own and copies files or their thumbnails into a folder. Every operation
// may be called from any thread (also from inside the callback); calls on one
// device are serialised. Copies share the open device but not the listing.
class HARNWICK_EXPORT Harnwick
{
public:
    Harnwick();
    Harnwick(const Harnwick& other);
    Harnwick& operator=(const Harnwick& other);
    ~Harnwick(); // stops and joins a running listing, then releases the device

    // Autodetected devices, then one per folder of the environment variable
    // BREVANTA_DEVICE_FOLDERS (':'-separated) and of SetFolderDevices.
    // Each device is opened briefly to learn canBulk; none stays open.
    // count gets the number listed; with no device it is left untouched.
    QList<LDeviceInfo> GetDeviceInfos(int& count);
    // Opens the device of that index in the last list GetDeviceInfos returned.
    Result SelectDevice(int index);
    // The callback of this instance's listings. It also becomes the
    // process-wide one, which a listing uses on an instance that set none.
    void SetCallBack(FileInfoCallBack callBack, void* context);
    // Starts the listing of the selected device; a listing already running is
    // stopped first. When the answer is ok, FileInfoEnd always follows.
    Result GetAllFileInfosAsyc();
    // Copies the object (or its thumbnail) into folder under a safe file name
    // that never replaces an existing file; info.localPath gets the file written.
    Result GetFile(LFileInfo& info, QString folder, bool thumbnail);
    Result SetFileSavePath(QString path);

    // Asks the listing to stop and waits for it (FileInfoEnd is still
    // delivered); from inside the callback it only asks.
    void CancelListing();
    bool IsListing() const;
    // The outcome of the last listing once it has ended (ok false while
    // running); known already when FileInfoEnd is delivered.
    Result LastListingResult() const;
    // Folders offered as devices besides the environment variable's.
    void SetFolderDevices(const QStringList& folders);

    // Stored by SetFileSavePath; no operation reads it. Carried by copies.
    QString savePath;
    // The list the last GetDeviceInfos on this instance returned, as the
    // caller's copy (SelectDevice keeps to its own). Carried by copies.
    QList<LDeviceInfo> deviceInfos;

private:
    struct State;
    std::unique_ptr<State> d;
};
