/*
 * Runs real imports on small pictures in a temporary folder and checks what ends up in the
 * manager, the navigation tree, the preview and the filter lists. A case starts a scan or hands
 * over picked files, waits for the worker threads, and calls the manager's finishing slots itself,
 * in the order scanFinished() then imgProFinished(). Each case builds its own manager, so image
 * counts start at zero, while the temporary folder, the global import setting and the logging rule
 * are shared by the whole run. Each case that writes to that folder therefore uses a subfolder or
 * a file name prefix of its own.
 */
#include "base/CGlobalValue.h"
#include "CFuncManager.h"
#include "hub/CFilterModel.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "import/CImgProcess.h"
#include "import/CScan.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"
#include "TestMain.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The file format follows from the suffix of the path, and the folder must exist already. Returns
// false when the picture can't be written, so callers wrap it in QVERIFY.
bool savePicture(const QString& path, const QColor& colour = Qt::gray)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

} // namespace

// The import road as QML drives it: scan, scanFinished, the importer's run,
// imgProFinished.
class TestFuncManagerImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The caller owns the result and keeps it in a QScopedPointer. Both pauses are set to zero
    // before any thread starts, so the cases don't spend time on them.
    static CFuncManager* newManager()
    {
        auto* manager = new CFuncManager;
        manager->scanner()->setPauses(0, 0);
        manager->importer()->setPauses(0, 0);
        return manager;
    }

    // Takes a started scan to its end. Each wait() blocks until that thread is done, so the slot
    // after it works on complete results; false means a thread ran past its limit of 20 or 30
    // seconds. Don't use it after an empty scan, where the point is that no importer starts.
    static bool finishScan(CFuncManager& manager)
    {
        if (!manager.scanner()->wait(20000))
            return false;
        manager.scanFinished();
        if (!manager.importer()->wait(30000))
            return false;
        manager.imgProFinished();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set on the shared instance, so it holds for all cases below.
        CGlobalValue::instance()->setImportByScanAll(false);
        // The per-file lines are off by default; the cases below expect them.
        QLoggingCategory::setFilterRules(QStringLiteral("brevanta.import.debug=true"));
    }

    void noRecordBeforeAnImport()
    {
        QScopedPointer<CFuncManager> manager(newManager());
        QCOMPARE(manager->getImageCount(), 0);
        QCOMPARE(manager->getImageToList(0), QString());
        QCOMPARE(manager->getImageToList(-1), QString());
    }

    void twoImportsInARow()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("first/sub")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("second")));
        // One picture lies in the folder itself and one in a subfolder, so the count of 2 below
        // also proves that the scan goes down into subfolders.
        QVERIFY(savePicture(m_dir.filePath(QStringLiteral("first/a.jpg"))));
        QVERIFY(savePicture(m_dir.filePath(QStringLiteral("first/sub/b.png"))));
        QVERIFY(savePicture(m_dir.filePath(QStringLiteral("second/c.png"))));
        QScopedPointer<CFuncManager> manager(newManager());
        QSignalSpy shown(manager.data(), &CFuncManager::loadIndex);

        // A folder URL as the folder dialog gives it.
        manager->scan(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("first"))).toString());
        QVERIFY(finishScan(*manager));
        QCOMPARE(manager->getImageCount(), 2);
        QCOMPARE(manager->scanner()->length(), 0); // cleared after the hand-over
        QVERIFY(manager->importer()->infoList().isEmpty());

        // A plain path is scanned unchanged.
        manager->scan(m_dir.filePath(QStringLiteral("second")));
        QVERIFY(finishScan(*manager));
        // The second import adds to the first: 2 + 1 = 3, and the new picture takes index 2.
        QCOMPARE(manager->getImageCount(), 3);
        QCOMPARE(manager->getImageToList(2), m_dir.filePath(QStringLiteral("second/c.png")));
        const QList<SImageModelData*> items = manager->items();
        QCOMPARE(items.size(), 3);
        // Only the picture of the latest import stays selected; the two from the first import have
        // lost their mark.
        QVERIFY(!items.at(0)->selected);
        QVERIFY(!items.at(1)->selected);
        QVERIFY(items.at(2)->selected);

        // The "All" node holds them in import order and is the node shown.
        CModelManager* hub = manager->modelManager();
        const CNaviTreeItem* all = hub->naviModel()->itemFromPath(QStringLiteral("All"));
        QVERIFY(all);
        QCOMPARE(all->getData()->images, items);
        QCOMPARE(hub->shownNode(), hub->naviModel()->indexFromPath(QStringLiteral("All")));
        QCOMPARE(hub->previewModel()->rowCount(), 3);
        // One loadIndex per import. Its argument is the parent of the "All" node, not the node
        // itself.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().at(0).value<QModelIndex>(), hub->naviModel()->indexFromPath(QStringLiteral("All")).parent());
    }

    void importGrowsTheFilterLists()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("formats")));
        // Three suffixes but two formats: jpg and JPG count as one, listed in upper case.
        for (const char* name : {"x.jpg", "y.JPG", "z.png"})
            QVERIFY(savePicture(m_dir.filePath(QStringLiteral("formats/") + name)));
        QScopedPointer<CFuncManager> manager(newManager());
        CFilterModel* filters = manager->modelManager()->filterModel();
        // The spy is connected before the scan, so no signal can be missed.
        QSignalSpy formats(filters, &CFilterModel::sigAddformatlist);
        manager->scan(m_dir.filePath(QStringLiteral("formats")));
        QVERIFY(finishScan(*manager));
        // The lists are filled through queued calls from the import thread.
        QTRY_COMPARE(formats.size(), 2);
        QStringList met = filters->formatlist();
        // Sorted because the order in which the formats are met is not part of the check.
        met.sort();
        QCOMPARE(met, (QStringList{"JPG", "PNG"}));
        // The generated pictures carry no camera data, and the three of them give a single NONE
        // entry.
        QCOMPARE(filters->cameralist(), QStringList{"NONE"});
    }

    void emptyScanStartsNoImport()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("nothing")));
        QScopedPointer<CFuncManager> manager(newManager());
        manager->scan(m_dir.filePath(QStringLiteral("nothing")));
        QVERIFY(manager->scanner()->wait(20000));
        // Called as after any scan; with nothing found it must leave the importer idle, so there
        // is no imgProFinished() to follow.
        manager->scanFinished();
        QVERIFY(!manager->importer()->isRunning());
        QCOMPARE(manager->getImageCount(), 0);
    }

    void fileGoneBetweenScanAndImport()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("vanishing")));
        const QString stays = m_dir.filePath(QStringLiteral("vanishing/stays.png"));
        const QString goes = m_dir.filePath(QStringLiteral("vanishing/goes.png"));
        QVERIFY(savePicture(stays));
        QVERIFY(savePicture(goes));
        QScopedPointer<CFuncManager> manager(newManager());
        manager->scan(m_dir.filePath(QStringLiteral("vanishing")));
        // The scan has to be over before the file is removed. Otherwise it might never list the
        // file, and the importer would have nothing to miss.
        QVERIFY(manager->scanner()->wait(20000));
        QVERIFY(QFile::remove(goes));
        // Registered before the importer starts, because the message comes during its run. The
        // case also fails if the message never comes, which is why the debug category is switched
        // on in initTestCase().
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not find file:")));
        manager->scanFinished();
        QVERIFY(manager->importer()->wait(30000));
        // Read before imgProFinished(), which empties the list, as the last check shows.
        QCOMPARE(manager->importer()->faildList(), QStringList{goes});
        manager->imgProFinished();
        QCOMPARE(manager->getImageCount(), 1);
        QCOMPARE(manager->getImageToList(0), stays);
        QVERIFY(manager->importer()->faildList().isEmpty());
    }

    void addFilesDecodesUrls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("space") << "with space.png";
        QTest::newRow("accents and CJK") << QString::fromUtf8("été 中山.png");
        // The percent signs are part of the file name itself. Decoded once, the URL gives the name
        // back; decoded twice, it would end up as "100% A.png".
        QTest::newRow("percent") << "100%25 %41.png";
        QTest::newRow("hash") << "#1.png";
    }

    void addFilesDecodesUrls()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(QStringLiteral("picked-") + name);
        QVERIFY(savePicture(path, Qt::magenta));
        QScopedPointer<CFuncManager> manager(newManager());
        // Picked files go straight to the importer. There is no scan, so scanFinished() is left
        // out.
        manager->addFiles({QUrl::fromLocalFile(path)});
        QVERIFY(manager->importer()->wait(30000));
        manager->imgProFinished();
        QCOMPARE(manager->getImageCount(), 1);
        QCOMPARE(manager->getImageToList(0), path);
    }

    void drivesAreMountedVolumes()
    {
        CFuncManager manager;
        const QStringList drives = manager.drivers();
        QVERIFY(!drives.isEmpty());
        QVERIFY(!drives.contains(QStringLiteral("/proc")));
        // Each menu entry names the volume and its mount point.
        for (const QString& root : drives) {
            const QString label = manager.driveLabel(root);
            QVERIFY2(label.endsWith(QStringLiteral(" ( ") + root + QStringLiteral(" )")), qPrintable(label));
            // The decoration " ( " and " )" takes 5 characters, so a longer label proves that the
            // name before it is not empty. For "/nowhere/card/" below, the label has 4 + 14 + 5 =
            // 23 characters, more than 14 + 5 = 19.
            QVERIFY2(label.size() > root.size() + 5, qPrintable(label));
        }
        // A folder that is no mounted volume is named after the last part of its path.
        QCOMPARE(manager.driveLabel(QStringLiteral("/nowhere/card/")), QStringLiteral("card ( /nowhere/card/ )"));
        // Scan All walks the home folder first and never the system's folders.
        QCOMPARE(drives.first(), QDir::homePath());
        QCOMPARE(manager.driveLabel(QDir::homePath()), "Home ( " + QDir::homePath() + " )");
        QVERIFY(!drives.contains(QStringLiteral("/")));
    }

    void publishesToQml()
    {
        CFuncManager manager;
        QQmlEngine engine;
        manager.registerQml(&engine);
        QVERIFY(engine.imageProvider(QStringLiteral("cache")));
        // Compared as QObject pointers: QML must get the manager's own scanner, importer and model
        // manager, not other instances of the same types.
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("ScanDisk")).value<QObject*>(),
                 static_cast<QObject*>(manager.scanner()));
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("ImgImport")).value<QObject*>(),
                 static_cast<QObject*>(manager.importer()));
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("ModelMgr")).value<QObject*>(),
                 static_cast<QObject*>(manager.modelManager()));

        QQmlComponent component(&engine);
        component.setData("import com.olmiro.func 1.0\nScan {}", QUrl());
        QVERIFY(component.isError());
        // This message tells a type that is registered but closed to QML from a name that QML
        // doesn't know at all.
        QVERIFY(component.errorString().contains(QStringLiteral("Cannot create")));

        QQmlComponent uses(&engine);
        // The type can't be created from QML, yet the published instance can be used, and its
        // length() can be called from a binding.
        uses.setData("import QtQml 2.12\nQtObject { property int found: ScanDisk.length() }", QUrl());
        QScopedPointer<QObject> object(uses.create());
        QVERIFY2(object, qPrintable(uses.errorString()));
        QCOMPARE(object->property("found").toInt(), 0);
    }
};

BREVANTA_TEST_MAIN(TestFuncManagerImport)
#include "tst_funcmanager_import.moc"
