/*
 * Runs CAppSettings and CSetup against a real config.ini: defaults, loading, saving, reset, change
 * signals, and files or folders that cannot be used. A store holds two CSetup objects: setup() is
 * the copy being edited, liveSetup() the values in force. saveConfig() carries edits to the live
 * copy and to the file, while copyConfig() overwrites the edits with the live values. Cases share
 * one configuration folder, so config.ini is removed before each of them.
 */
#include "base/CAppSettings.h"
#include "base/CSetup.h"
#include "TestMain.h"

#include <QSettings>
#include <QSignalSpy>

// Each case builds its own CAppSettings over the isolated home, so it reads
// exactly the "config.ini" the case wrote.
class TestSettings : public QObject
{
    Q_OBJECT

    QString iniPath() const { return CAppSettings::configPath() + "/config.ini"; }

    // Replaces the whole file. It must run before the case builds its CAppSettings, or the store
    // may already have read the old state.
    void writeIni(const QByteArray& body)
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
        // Flushed before the time is set: bytes written out later would give the file a new
        // modification time again.
        QVERIFY(file.flush());
        // Qt keeps parsed INI files by name, size and modification time; cases
        // written within one millisecond could otherwise read the previous one.
        static qint64 written = 0;
        // The counter grows over the whole run, so two files written in the same millisecond are
        // stamped one second apart, for example now+1 s and now+2 s.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++written), QFileDevice::FileModificationTime));
    }

private slots:
    // Must come before the first iniPath(), since the folder ends in these two names.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
    }

    // Qt Test calls this before each case and each data row, so one that writes no file sees a
    // first start. Asking for the path also creates the folder, which is why writeIni() can open
    // the file without making it.
    void init() { QFile::remove(iniPath()); }

    void configPathIsTheApplicationsOwnFolder()
    {
        const QString path = CAppSettings::configPath();
        QVERIFY(path.endsWith(QStringLiteral("/Olmiro/Olmiro Brevanta")));
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(QDir(path).removeRecursively());
        // Returning a remembered string would not do here: the folder has just been deleted, and
        // the call has to create it again.
        QCOMPARE(CAppSettings::configPath(), path);
        QVERIFY(QDir(path).exists());
    }

    void firstStartGivesDefaultsAndWritesNothing()
    {
        CAppSettings store;
        CSetup* page = store.setup();
        QCOMPARE(page->automaticupdate(), true);
        // This is the value for a missing key. resetToDefaults() gives 3 instead, as the reset
        // case checks.
        QCOMPARE(page->photolength(), 2);
        QCOMPARE(page->updatetime(), 0);
        QCOMPARE(page->path4temp(), CAppSettings::configPath() + "/tmp");
        QCOMPARE(page->path4upload(),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Brevanta/Upload");
        QCOMPARE(page->path4export(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Olmiro Brevanta");
        QCOMPARE(page->folder(), QString());
        QCOMPARE(page->icon(), false);
        // Looked at after the values were read, to show that reading defaults does not create the
        // file.
        QVERIFY(!QFile::exists(iniPath()));
    }

    void valuesReadFromFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("photolength absent") << QByteArray("[Config]\nlanguage=0\n") << "photolength" << QVariant(2);
        // A missing key gives the default 2, but a key that is present and cannot be converted
        // gives 0.
        QTest::newRow("photolength not a number") << QByteArray("[Config]\nphotolength=abc\n") << "photolength" << QVariant(0);
        QTest::newRow("photolength stored") << QByteArray("[Config]\nphotolength=4\n") << "photolength" << QVariant(4);
        QTest::newRow("automaticupdate absent") << QByteArray("[Config]\n") << "automaticupdate" << QVariant(true);
        QTest::newRow("automaticupdate false") << QByteArray("[Config]\nautomaticupdate=false\n") << "automaticupdate" << QVariant(false);
        // Keys are matched by letter case. The file's name for this setting is "path4Temp",
        // although the property is all lower case, so this line is not seen and the default stays.
        QTest::newRow("path key in wrong case") << QByteArray("[Config]\npath4temp=/x\n") << "path4temp" << QVariant(CSetup::defaultTempPath());
        QTest::newRow("path key") << QByteArray("[Config]\npath4Temp=/data/tmp\n") << "path4temp" << QVariant("/data/tmp");
        QTest::newRow("utf-8 text") << QStringLiteral("[Config]\nfolder=/home/zé/中\n").toUtf8() << "folder"
                                    << QVariant(QStringLiteral("/home/zé/中"));
        QTest::newRow("wrong group ignored") << QByteArray("[Other]\nupdatetime=2\n") << "updatetime" << QVariant(0);
        // Control bytes and a group header that is never closed must still leave a usable store
        // with default values.
        QTest::newRow("garbage lines") << QByteArray("\x01\x02 not ini at all\n[Config\nzoom==\n") << "updatetime" << QVariant(0);
    }

    void valuesReadFromFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        writeIni(ini);
        CAppSettings store;
        // Read by name through the meta-object, so one function serves rows of int, bool and text
        // properties.
        const QVariant value = store.setup()->property(property.toLatin1().constData());
        QCOMPARE(value, expected);
    }

    void loadEmitsNothing()
    {
        writeIni("[Config]\ntransitions=3\nicon=true\n");
        CAppSettings store;
        // The spy has to be connected before setup() is called, or signals sent during that call
        // would be missed.
        QSignalSpy transitions(store.liveSetup(), &CSetup::transitionsChanged);
        store.setup();
        QCOMPARE(transitions.count(), 0);
        // Shows that the value did arrive, so the silence above does not come from nothing having
        // been loaded.
        QCOMPARE(store.liveSetup()->transitions(), 3);
    }

    void saveWritesEveryKeyAndRoundTrips()
    {
        {
            CAppSettings store;
            CSetup* page = store.setup();
            page->setPhotolength(5);
            page->setFolder(QStringLiteral("/média/photos"));
            page->setImprovementplan(true);
            store.saveConfig();
        }
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setIniCodec("utf-8");
        ini.beginGroup(QStringLiteral("Config"));
        // Three values were edited, yet the whole set is written. Adding or removing a stored
        // setting means changing this count.
        QCOMPARE(ini.childKeys().size(), 31);
        QVERIFY(ini.contains(QStringLiteral("path4Temp")));
        QVERIFY(ini.contains(QStringLiteral("openPath")));
        ini.endGroup();

        // A new store, so the values cannot come from the objects that were edited.
        CAppSettings reread;
        CSetup* page = reread.setup();
        QCOMPARE(page->photolength(), 5);
        QCOMPARE(page->folder(), QStringLiteral("/média/photos"));
        QCOMPARE(page->improvementplan(), true);
        QCOMPARE(page->automaticupdate(), true);
    }

    void cancelledEditsAreReplacedOnCopy()
    {
        CAppSettings store;
        CSetup* page = store.setup();
        page->setTransitions(4);
        page->setPath4export(QStringLiteral("/elsewhere"));
        // Stands for leaving the page without saving: the edited 4 goes back to the live 0, and
        // the file is still not written.
        store.copyConfig();
        QCOMPARE(page->transitions(), 0);
        QCOMPARE(page->path4export(), store.liveSetup()->path4export());
        QVERIFY(!QFile::exists(iniPath()));
    }

    void resetGivesLinuxDefaultsAndKeepsTheRest()
    {
        writeIni("[Config]\nlanguage=0\nupdatetime=2\nautomaticupdate=false\nphotolength=5\ntransitions=4\n"
                 "path4Temp=C:/Brevanta/Temp\npath4Upload=/x\npath4Export=/y\nzoom=7\n");
        CAppSettings store;
        CSetup* page = store.setup();
        // Connected after loading, so it counts the reset alone: 2 from the file becomes 0, one
        // signal.
        QSignalSpy updateChanged(page, &CSetup::updatetimeChanged);
        page->resetToDefaults();
        QCOMPARE(updateChanged.count(), 1);
        QCOMPARE(page->updatetime(), 0);
        QCOMPARE(page->automaticupdate(), true);
        QCOMPARE(page->photolength(), 3);
        QCOMPARE(page->transitions(), 0);
        // Zoom is not part of the reset and keeps the file's 7.
        QCOMPARE(page->zoom(), 7);
        QCOMPARE(page->path4temp(), CAppSettings::configPath() + "/tmp");
        QVERIFY(!page->path4upload().startsWith(QStringLiteral("C:")));
        QVERIFY(page->path4export().endsWith(QStringLiteral("/Olmiro Brevanta")));
    }

    // The two setters differ: setPhotolength() is silent when the value stays the same, while
    // setIcon() signals on each call, so setting true twice counts 2.
    void setterSignals()
    {
        CSetup page;
        QSignalSpy length(&page, &CSetup::photolengthChanged);
        page.setPhotolength(3);
        page.setPhotolength(3);
        QCOMPARE(length.count(), 1);
        QSignalSpy icon(&page, &CSetup::iconChanged);
        page.setIcon(true);
        page.setIcon(true);
        QCOMPARE(icon.count(), 2);
    }

    // Transitions goes from 0 to 2 and signals once. The bool and the text are copied without a
    // signal, so listeners on them learn nothing from a copy. Language is equal on both sides and
    // stays silent.
    void copyToNotifiesChangedIntsOnly()
    {
        CSetup from;
        CSetup to;
        from.setTransitions(2);
        from.setImprovementplan(true);
        from.setFolder(QStringLiteral("/a"));
        QSignalSpy transitions(&to, &CSetup::transitionsChanged);
        QSignalSpy plan(&to, &CSetup::improvementplanChanged);
        QSignalSpy folder(&to, &CSetup::folderChanged);
        QSignalSpy language(&to, &CSetup::languageChanged);
        from.copyTo(&to);
        QCOMPARE(transitions.count(), 1);
        QCOMPARE(plan.count(), 0);
        QCOMPARE(folder.count(), 0);
        QCOMPARE(language.count(), 0);
        QCOMPARE(to.improvementplan(), true);
        QCOMPARE(to.folder(), QStringLiteral("/a"));
    }

    void exportFolders()
    {
        CAppSettings store;
        QCOMPARE(store.exportFolder(), CAppSettings::configPath() + "/export-default");
        QCOMPARE(store.exportVideoFolder(), store.exportPhotoFolder());
        store.setExportFolder(QStringLiteral("file:///srv/out%20put"));
        QCOMPARE(store.exportFolder(), QStringLiteral("/srv/out put"));
        store.setExportFolder(QStringLiteral("/srv/plain"));
        QCOMPARE(store.exportFolder(), QStringLiteral("/srv/plain"));
        store.setExportFolder(QStringLiteral("FILE:///srv/x"));
        QCOMPARE(store.exportFolder(), QStringLiteral("FILE:///srv/x"));
        // An empty folder means unset and brings the default back.
        store.setExportFolder(QString());
        QCOMPARE(store.exportFolder(), CAppSettings::configPath() + "/export-default");
    }

    void lastUpdateTime()
    {
        CAppSettings store;
        QCOMPARE(store.lastUpdateTime(), QString());
        store.setLastUpdateTime(QStringLiteral("2026-12-31"));
        // Built while the first store still exists and without saveConfig(): the setter alone
        // makes the value visible to others.
        CAppSettings reread;
        QCOMPARE(reread.lastUpdateTime(), QStringLiteral("2026-12-31"));
    }

    // A file Qt cannot parse is copied aside, byte for byte, before the
    // first write replaces it; a readable one is not.
    void unreadableFileIsKeptAsideBeforeItIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a line without =") << QByteArray("[Config]\nzoom=2\nnot a key line\n") << true;
        QTest::newRow("readable") << QByteArray("[Config]\nzoom=2\n") << false;
    }

    void unreadableFileIsKeptAsideBeforeItIsRewritten()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, kept);
        const QDir folder(CAppSettings::configPath());
        // init() removes config.ini but not these copies, and one left from an earlier row or run
        // would spoil the count below.
        for (const QString& old : folder.entryList({"config.ini.unreadable-*"}, QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(old)));
        writeIni(ini);
        {
            CAppSettings store;
            // Holds for both rows: the good line before the broken one is still read.
            QCOMPARE(store.setup()->zoom(), 2);
            store.setup()->setZoom(1);
            store.saveConfig();
        }
        const QStringList copies = folder.entryList({"config.ini.unreadable-*"}, QDir::Files);
        QCOMPARE(copies.size(), kept ? 1 : 0);
        if (kept) {
            QFile copy(folder.filePath(copies.first()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), ini);
        }
        QSettings written(iniPath(), QSettings::IniFormat);
        QCOMPARE(written.value("Config/zoom").toInt(), 1);
    }

    // Saving fails here, yet both copies keep the edited 3, and asking for setup() again does not
    // load over it.
    void unusableFolderKeepsValuesInMemory()
    {
        // A plain file where the organisation folder belongs: nothing can be
        // created below it, not even by root.
        const QString organisation = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Olmiro";
        QVERIFY(QDir(organisation).removeRecursively());
        QFile blocker(organisation);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        {
            CAppSettings store;
            store.setup()->setZoom(3);
            store.saveConfig();
            QCOMPARE(store.liveSetup()->zoom(), 3);
            QCOMPARE(store.setup()->zoom(), 3);
        }
        // The blocker goes first, because iniPath() asks for the folder, which can then be created
        // again.
        QVERIFY(QFile::remove(organisation));
        QVERIFY(!QFile::exists(iniPath()));
    }
};

BREVANTA_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
