#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class CImgProcess;
class CImgProvider;
class CModelManager;
class CMusic;
class CNetworkRequest;
class CScan;
class QQmlEngine;
struct SImageInfo;
struct SImageModelData;

// The root of the back end: creates the workers and the library hub, publishes
// them to QML and keeps the records of every file imported during the run.
class CFuncManager : public QObject
{
    Q_OBJECT

public:
    explicit CFuncManager(QObject* parent = nullptr);
    ~CFuncManager() override;

    // Publishes the back end to the engine; called once, before main.qml loads.
    void registerQml(QQmlEngine* engine);

    // A folder (a path or a file URL), or every drive when path is empty.
    Q_INVOKABLE void scan(const QString& path = QString());
    Q_INVOKABLE void addFiles(const QList<QUrl>& files);
    // The places "Scan All" walks: the home folder and the user volumes.
    Q_INVOKABLE QStringList drivers() const;
    // The scan menu's text for a drive root: its volume name and mount point.
    Q_INVOKABLE QString driveLabel(const QString& root) const;
    Q_INVOKABLE QString currentPath() const;
    Q_INVOKABLE QString getImageToList(int index) const;
    Q_INVOKABLE int getImageCount() const;
    // The one way QML turns a local path into a file URL, and a URL a file
    // dialog gives back into a local path ("" for a URL that is not a file).
    Q_INVOKABLE QString fileUrl(const QString& path) const;
    Q_INVOKABLE QString localPath(const QUrl& url) const;
    // Shows the file selected in the desktop's file manager.
    Q_INVOKABLE bool showInFolder(const QString& path) const;

    CScan* scanner() const { return m_scan; }
    CImgProcess* importer() const { return m_imgProcess; }
    CModelManager* modelManager() const { return m_modelManager; }
    CMusic* music() const { return m_music; }
    CNetworkRequest* networkRequest() const { return m_networkRequest; }
    // Every photo item imported so far, in import order; the navigation
    // nodes and models hold them by pointer.
    QList<SImageModelData*> items() const;

signals:
    // QML shows the icon view and expands this navigation node.
    void loadIndex(QModelIndex index);

public slots:
    void scanFinished();
    void imgProFinished();

private:
    CScan* m_scan = nullptr;
    CImgProcess* m_imgProcess = nullptr;
    CModelManager* m_modelManager = nullptr;
    CMusic* m_music = nullptr;
    CNetworkRequest* m_networkRequest = nullptr; // child: update check and web links
    std::unique_ptr<CImgProvider> m_imgProvider; // handed to the engine by registerQml
    // Declared before the items, so the items (which point into the records)
    // go first; both go before the children are destroyed.
    std::vector<std::unique_ptr<SImageInfo>> m_imageInfos; // only grows; freed at exit
    std::vector<std::unique_ptr<SImageModelData>> m_items;
};
