#pragma once

#include "deviceimport/LDataStruct.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class Harnwick;
class ItemInfoModel;
class QThread;
struct ImportData;
struct LDeviceInfo;
struct LFileInfo;

// The device import window's model: lists the attached devices, lists the
// chosen one on the device library's thread, fetches a thumbnail per picture,
// groups the pictures by date (one row per day, newest first) and copies the
// selected ones into the transfer folder on a worker thread. Lives on the GUI
// thread; everything the worker threads report reaches it queued.
class QQmlEngine;

class LDataModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        SelectedAllRole = Qt::UserRole + 1, // 257
        SelectedNumRole,
        TimeRole,
        NumRole,
    };

    explicit LDataModel(QObject* parent = nullptr);
    ~LDataModel() override; // cancels and joins the listing and the transfer

    // Pictures/Brevanta/Upload: where the device's files go unless the user picks another folder.
    static QString defaultTargetFolder();

    // Publishes this model as "LDataModel" and the uncreatable ItemInfoModel.
    void registerQml(QQmlEngine* engine);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clear();
    bool insert(int index, LDataStruct* p); // takes ownership
    bool append(LDataStruct* p);
    Q_INVOKABLE bool append(const QString& id, const QString& time, const QString& name,
                            const QString& fileSize, const QString& path);
    Q_INVOKABLE bool append1(const QString& id, const QString& time, const QString& name,
                             const QString& fileSize, const QString& path);
    Q_INVOKABLE ItemInfoModel* getItemInfoModel1(int index) const;
    Q_INVOKABLE ItemInfoModel* getItemInfoModel(const QString& time);
    Q_INVOKABLE bool selectedAllByIndex(int index, bool isSelected);
    Q_INVOKABLE bool selectedAll(bool isSelected);

    // The names of the last device probe, at once; a fresh probe runs off the
    // GUI thread and its names follow through devicesListed.
    Q_INVOKABLE QStringList flush();
    Q_INVOKABLE bool changeDevice(int index);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE QString chooseDir(const QString& path);
    Q_INVOKABLE QString targetFolder() const; // the transfer folder, without the trailing "/"
    Q_INVOKABLE void loadItem(const QString& id, const QString& name);
    Q_INVOKABLE void loadAllSelectedItems();

    bool isBusy() const { return m_importBusy || m_transferBusy; }
    bool isListingBusy() const { return m_importBusy; }
    bool isTransferBusy() const { return m_transferBusy; }
    bool isProbing() const { return m_probing; }
    // Folders offered as devices besides the environment's (tests).
    void setFolderDevices(const QStringList& folders);
    // What a lost device shows; a message box unless replaced (tests).
    void setDeviceLostNotice(std::function<void()> notice);

public slots:
    // Some device was plugged in or out (action "add" or "remove", port in
    // libgphoto2's form). Any change stops a listing; a transfer stops only
    // when its own device is removed. Either way: close the popup, say
    // "Device Lost" and empty the groups. Answers whether it reacted.
    bool onDevicesChanged(const QString& action, const QString& port);
    void onItemSelected(int parentIndex, int changeNum, int changeSize);

signals:
    void progressBarStateChanged(bool visible, bool indeterminate, int cur, int tol, const QString& msg);
    void appendSignal(const QString& id, const QString& time, const QString& name, const QString& filesize,
                      const QString& path);
    void selectedInfoChanged(const QString& state, int changeNum, int changeSize);
    // A device probe started by flush has ended: the names in device order.
    void devicesListed(const QStringList& names);
    // A phase ended with files that could not be read or copied: a text for the user.
    void importProblem(const QString& message);
    // The transfer is over: copied and failed counts, failed names.
    void transferFinished(int copied, int failed, const QStringList& failedNames);

private:
    static void onFileInfos(void* context, QList<LFileInfo> infos, int status);
    void changeDevice1(int index);
    void loadAllSelectedItems1(const QList<ImportData>& items, const QString& folder);
    void receiveInfos(const QList<LFileInfo>& infos, int status);
    void fetchThumbnails();
    bool isPicture(const QString& name) const;
    void openPhase();
    void closePhase(bool indeterminate, int cur, int tol);
    void listingEnded(const QString& problem);
    void stopWorkers();
    void joinListingThread();
    void startProbe();
    void probeEnded(int generation);
    void joinProbeThread();
    bool takeProbeResult();

    std::unique_ptr<Harnwick> m_device;
    QList<LFileInfo> m_files; // the device library's thread only
    const QStringList m_imageSuffixes;
    QList<LDeviceInfo> m_devices;
    QList<LDataStruct*> m_groups;
    int m_groupCount = 0;
    QHash<int, QByteArray> m_roles;

    QString m_targetDir;    // GUI thread
    QString m_thumbnailDir; // GUI thread
    QString m_listingThumbnailDir; // fixed for one listing, before it starts
    int m_thumbnailsDone = 0;    // the device library's thread only
    int m_thumbnailsTotal = 0;   // the device library's thread only
    int m_thumbnailsFailed = 0;  // the device library's thread only
    int m_throttleEvery = 5;     // a pause after this many thumbnails (the device's breath)

    std::atomic<bool> m_importBusy{false};
    std::atomic<bool> m_transferBusy{false};
    std::atomic<bool> m_stopTransfer{false};
    std::atomic<bool> m_phaseOpen{false};
    std::unique_ptr<QThread> m_listingThread;
    std::unique_ptr<QThread> m_transferThread;
    std::unique_ptr<QThread> m_probeThread;
    QList<LDeviceInfo> m_probeResult; // written by the probe thread, read after it is joined
    bool m_probing = false;           // GUI thread: a probe result is still to be taken
    int m_probeGeneration = 0;        // GUI thread: tells a stale probe end from the current one
    QString m_devicePort;             // GUI thread: the port of the device last listed
    QObject m_probeContext;           // receives the probe's end (clear() drops this model's posted calls)
    std::function<void()> m_deviceLostNotice;
};
