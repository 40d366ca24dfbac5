/*
 * Owns the scanner, importer, model hub and other back-end objects and shows them to QML as
 * context properties. Files reach the importer from a finished scan or straight from addFiles;
 * imgProFinished then takes over the finished records and items, adds the items to the "All" node
 * and has the view loaded. The records and items stay owned here, while nodes and views get plain
 * pointers to them, so the hub has to be destroyed before they are.
 */
#include "CFuncManager.h"

#include "CModalShade.h"
#include "CNetworkRequest.h"

#include "base/analytics.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/CSetup.h"
#include "base/Utilities.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "import/CImgProcess.h"
#include "import/CScan.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"
#include "slideshow/CMusic.h"
#include "thumbnails/CImgProvider.h"

#include <QDebug>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStorageInfo>

// The workers are children of this object and are deleted with it. The image provider has no
// parent; it is held by a unique_ptr until an engine takes it over.
CFuncManager::CFuncManager(QObject* parent)
    : QObject(parent)
    , m_scan(new CScan(this))
    , m_imgProcess(new CImgProcess(this))
    , m_modelManager(new CModelManager(this))
    , m_music(new CMusic(this))
    , m_networkRequest(new CNetworkRequest(this))
    , m_imgProvider(std::make_unique<CImgProvider>())
{
    // Emitted on the import thread: the filter lists live on the GUI thread.
    connect(m_imgProcess, &CImgProcess::sigFormatCamerainfo, m_modelManager, &CModelManager::onFormatCamerainfo,
            Qt::QueuedConnection);
}

// The hub and its models only point at the photo items; they go first, then
// the items and records, then the remaining children (the workers, which
// stop and join their threads).
CFuncManager::~CFuncManager()
{
    // Deleting a child also takes it off its parent's list, so the QObject destructor does not
    // delete it a second time.
    delete m_modelManager;
    m_modelManager = nullptr;
}

void CFuncManager::registerQml(QQmlEngine* engine)
{
    // release leaves the pointer null, so the provider goes to the first engine registered and a
    // later call skips this step.
    if (m_imgProvider)
        engine->addImageProvider(QStringLiteral("cache"), m_imgProvider.release()); // the engine owns it

    // QML can name these two types but not create them; their instances arrive through the context
    // properties below.
    qmlRegisterUncreatableType<CScan>("com.olmiro.func", 1, 0, "Scan", QStringLiteral("Cannot create"));
    qmlRegisterUncreatableType<CFuncManager>("com.olmiro.func", 1, 0, "FuncManager", QStringLiteral("Cannot create"));
    qmlRegisterType<CModalShade>("com.olmiro.qml", 1, 0, "ModalShade");

    // The context does not own these objects, so they must live as long as the engine uses them.
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("FuncMgr"), this);
    context->setContextProperty(QStringLiteral("AppInfo"), CAppSettings::instance());
    context->setContextProperty(QStringLiteral("GlobalValue"), CGlobalValue::instance());
    // The first setup() call loads the settings from "config.ini".
    context->setContextProperty(QStringLiteral("Setup"), CAppSettings::instance()->setup());
    context->setContextProperty(QStringLiteral("ScanDisk"), m_scan);
    context->setContextProperty(QStringLiteral("ImgImport"), m_imgProcess);
    context->setContextProperty(QStringLiteral("Music"), m_music);
    context->setContextProperty(QStringLiteral("NetWorkRequest"), m_networkRequest);
    // The first use of the usage counter, which creates it.
    context->setContextProperty(QStringLiteral("Analys"), analytics::instance());

    m_modelManager->registerQml(engine);
}

// An empty path means everywhere: all the places that drivers lists are scanned, and nothing
// starts if there are none.
void CFuncManager::scan(const QString& path)
{
    if (!path.isEmpty()) {
        m_scan->scan(stripFileScheme(path));
        return;
    }
    const QStringList roots = drivers();
    if (!roots.isEmpty())
        m_scan->scan(roots);
}

// URLs that are not local files are logged and left out, and the rest are still imported.
void CFuncManager::addFiles(const QList<QUrl>& files)
{
    QStringList paths;
    for (const QUrl& url : files) {
        const QString path = stripFileScheme(url);
        if (path.isEmpty())
            qWarning() << "not a local file:" << url.toString();
        else
            paths << path;
    }
    m_imgProcess->importFiles(paths);
}

QStringList CFuncManager::drivers() const
{
    return CScan::scanAllPlaces();
}

// Gives "name ( root )". A volume without a name is called after its last folder: "/mnt/usb/"
// loses its final slash and becomes "usb ( /mnt/usb/ )".
QString CFuncManager::driveLabel(const QString& root) const
{
    // Both sides are cleaned first, so a trailing slash does not keep the home folder from being
    // recognised.
    if (QDir::cleanPath(root) == QDir::cleanPath(QDir::homePath()))
        return QStringLiteral("%1 ( %2 )").arg(tr("Home"), root);
    QString name = QStorageInfo(root).name();
    if (name.isEmpty()) {
        // The size check keeps "/" whole, which the next line needs to name it as the system
        // volume.
        const QString trimmed = root.size() > 1 && root.endsWith(QLatin1Char('/')) ? root.chopped(1) : root;
        name = trimmed == QLatin1String("/") ? tr("System") : trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return QStringLiteral("%1 ( %2 )").arg(name, root);
}

// The list is copied out and handed to the importer before the scanner is cleared. A scan that
// found nothing starts no import.
void CFuncManager::scanFinished()
{
    const QStringList found = m_scan->fileList();
    if (found.isEmpty())
        return;
    m_imgProcess->importFiles(found);
    m_scan->clear();
}

void CFuncManager::imgProFinished()
{
    CNaviTreeModel* navi = m_modelManager->naviModel();
    const QModelIndex allIndex = navi->indexFromPath(QStringLiteral("All"));
    CNaviTreeItem* all = navi->itemFromIndex(allIndex);
    // Leaving here comes before anything is taken, so the results stay with the importer.
    if (!all || !all->getData())
        return;
    SNaviNodeData* node = all->getData();

    for (auto& info : m_imgProcess->takeInfos())
        m_imageInfos.push_back(std::move(info));
    // Clears the old selection before the new items join the node, so that within it just the
    // latest import ends up selected.
    for (SImageModelData* item : node->images)
        item->selected = false;
    QList<SImageModelData*> added;
    for (auto& item : m_imgProcess->takeItems()) {
        item->selected = true;
        // The plain pointer has to be read before the move on the next line, which leaves item
        // null.
        added << item.get();
        m_items.push_back(std::move(item));
    }
    node->images << added;
    navi->updateNode(allIndex);

    // The view data is extended before it is loaded, so the load finds the new items in it.
    m_modelManager->appendViewData(allIndex, added);
    m_modelManager->loadViewData(allIndex);
    emit loadIndex(allIndex.parent());
    // Comes last, once both the records and the items have been taken out.
    m_imgProcess->reset();
}

QString CFuncManager::currentPath() const
{
    return QDir::currentPath();
}

// The index counts the records of all imports so far, in the order they were taken over; one out
// of range gives an empty string.
QString CFuncManager::getImageToList(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_imageInfos.size()))
        return QString();
    return m_imageInfos[static_cast<size_t>(index)]->basic->path;
}

int CFuncManager::getImageCount() const
{
    return static_cast<int>(m_imageInfos.size());
}

// The list is new but the items are still owned here, so the pointers must not be deleted or kept
// beyond this object.
QList<SImageModelData*> CFuncManager::items() const
{
    QList<SImageModelData*> list;
    for (const auto& item : m_items)
        list << item.get();
    return list;
}

QString CFuncManager::fileUrl(const QString& path) const
{
    return toFileUrl(path);
}

QString CFuncManager::localPath(const QUrl& url) const
{
    return stripFileScheme(url);
}

bool CFuncManager::showInFolder(const QString& path) const
{
    return showInExplorer(path);
}
