/*
 * Installs the built program once into a temporary prefix and checks the result from outside:
 * files in place, a valid menu entry, resolved libraries, a program that starts and a face library
 * that finds its data. Paths to cmake, the build folder and the sources come from environment
 * variables, so the test needs a runner that sets them. The cases share that one prefix and only
 * read from it; scratch files go to temporary folders of their own. External tools and the program
 * run as child processes with time limits, while the face library is loaded into the test process
 * itself.
 */
#include "FaceClusteringApi.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <memory>

// cmake --install into a fresh prefix: the program, its libraries, the face
// models and thresholds land in their folders, the program starts from there,
// and the face library finds its data whatever the working folder.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

    // Only joins the paths; whether the file exists is for the caller to check.
    QString installed(const QString& relative) const { return m_prefix.path() + "/" + relative; }

    // The one file under the prefix whose name starts so (the library folder
    // may be lib/ or lib/<multiarch>/).
    QString findUnderPrefix(const QString& start) const
    {
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).fileName().startsWith(start))
                return path;
        }
        return QString();
    }

    static QString sourceDir() { return qEnvironmentVariable("BREVANTA_SOURCE_DIR"); }

private slots:
    // A failure here makes Qt Test skip the cases, as none of them means anything without the
    // installed prefix.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        // Errors and normal output come through one channel, so readAll() below shows the whole
        // story when the install fails.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(qEnvironmentVariable("BREVANTA_CMAKE"),
                      {"--install", qEnvironmentVariable("BREVANTA_BUILD_DIR"), "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(240000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void everythingLandsInItsFolder_data()
    {
        QTest::addColumn<QString>("start");
        for (const char* name : {"Brevanta", "libDravolin.so", "libQuorvane.so", "libSemprill.so", "libHarnwick.so",
                                 "libTorvelle.so", "libNestoval.so", "config.json"})
            QTest::newRow(name) << QString(name);
    }

    void everythingLandsInItsFolder()
    {
        QFETCH(QString, start);
        QVERIFY2(!findUnderPrefix(start).isEmpty(), qPrintable(start));
        QVERIFY(QFileInfo(installed("bin/Brevanta")).isExecutable());
        QVERIFY(QFileInfo(installed("share/brevanta/config.json")).isFile());
    }

    // The menu entry passes the desktop's own check, names the installed
    // program and an icon that the hicolor theme has in every usual size.
    void desktopEntryValidates()
    {
        const QString entry = installed("share/applications/brevanta.desktop");
        QVERIFY(QFileInfo(entry).isFile());
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        // A missing tool fails the case and doesn't skip it, so an unchecked entry can't pass
        // unnoticed.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing (apt-get install desktop-file-utils)");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray said = validate.readAll();
        // Both are needed: the exit code is only meaningful if the process ended normally and
        // didn't crash.
        QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0, said.constData());
        QVERIFY2(said.trimmed().isEmpty(), said.constData()); // not even a hint

        // A desktop entry has the section and key=value layout of an INI file, so QSettings can
        // read it.
        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup("Desktop Entry");
        // Compared as a whole, so the entry must hold the absolute path under this prefix, with no
        // argument behind it.
        QCOMPARE(desktop.value("Exec").toString(), installed("bin/Brevanta"));
        QCOMPARE(desktop.value("TryExec").toString(), installed("bin/Brevanta"));
        const QString icon = desktop.value("Icon").toString();
        // A slash would make it a path; a bare name is what an icon theme looks up.
        QVERIFY(!icon.isEmpty() && !icon.contains('/'));
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // %1 is filled in twice: size 48 gives share/icons/hicolor/48x48/apps/ and then the
            // icon's name.
            const QString file = installed(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
            QImageReader picture(file);
            QVERIFY2(picture.canRead(), qPrintable(file));
            // The real size of the picture must fit its folder, so a file copied into the wrong
            // size folder is caught.
            QCOMPARE(picture.size(), QSize(size, size));
        }
        QVERIFY(QFileInfo(installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")).isFile());
    }

    // Every library the program needs resolves, ours inside the prefix.
    void theProgramFindsItsLibraries()
    {
        QProcess ldd;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable set, libraries could be found through the caller's environment, and
        // the check would say nothing about the installed files.
        env.remove("LD_LIBRARY_PATH");
        ldd.setProcessEnvironment(env);
        ldd.start("ldd", {installed("bin/Brevanta")});
        QVERIFY(ldd.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(!out.contains("not found"), qPrintable(out));
        for (const char* name : {"libDravolin.so", "libSemprill.so", "libHarnwick.so", "libNestoval.so"}) {
            // Takes the text after the first occurrence of the name, up to its next occurrence or
            // the end of the line. From "libDravolin.so => /prefix/lib/libDravolin.so" that leaves
            // " => /prefix/lib/", which holds the prefix. A library that ldd doesn't list leaves
            // an empty string and fails too.
            const QString line = out.section(QString(name), 1, 1).section('\n', 0, 0);
            QVERIFY2(line.contains(m_prefix.path()), qPrintable(QString(name) + line));
        }
    }

    // Started from a folder without models or config.json, the installed
    // program comes up and stays up.
    void theInstalledProgramStarts()
    {
        QTemporaryDir elsewhere;
        QProcess program;
        program.setWorkingDirectory(elsewhere.path());
        program.start(installed("bin/Brevanta"), QStringList());
        QVERIFY(program.waitForStarted(10000));
        // Here a timeout is the success: the program must still be running after 3 seconds. If it
        // ended earlier, its error output becomes the failure message.
        QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
        // Asks politely first and kills only after 10 seconds, so that no child process is left
        // behind.
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // No ./models, no ./config.json: the installed face library takes both
    // from <prefix>/share/brevanta and groups two persons.
    void theFaceLibraryFindsItsDataWhateverTheWorkingFolder()
    {
        // The models are provisioned separately, so a build without them skips this case and
        // doesn't fail it.
        if (!QFileInfo(installed("share/brevanta/models/dlib_face_recognition_resnet_model_v1.dat")).isFile())
            QSKIP("face models not provisioned: run scripts/provision-models.sh before installing");
        QTemporaryDir elsewhere;
        // The working folder belongs to the whole process, so it is remembered here and put back
        // before the temporary folder goes away.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QVERIFY(!QFileInfo::exists("config.json") && !QFileInfo::exists("models"));

        // RTLD_NOW makes an unresolved symbol fail here, with a message from dlerror(), and not
        // later in the middle of a call.
        void* handle = dlopen(QFile::encodeName(findUnderPrefix("libDravolin.so")).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(handle, dlerror());
        auto getter = reinterpret_cast<FaceClusteringApiGetter>(dlsym(handle, "Dravolin_faceClusteringApi"));
        QVERIFY(getter);
        const FaceClusteringApi* api = getter();
        // The version is compared before any function of the table is called, since a table of
        // another version could be laid out differently.
        QVERIFY(api && api->version == FACE_CLUSTERING_API_VERSION);

        // Owns the records. The list for the library and the result map hold plain pointers, so
        // this vector has to outlive their use.
        std::vector<std::unique_ptr<picsInfo>> owned;
        std::vector<picsInfo*> photos;
        for (const char* name : {"grace_hopper_300.jpg", "faceapi_sample1_face.jpg"}) {
            // Three copies of each of two pictures make six photos, which must fall into exactly
            // two groups. The copy number goes in front of the name to keep the paths apart.
            for (int copy = 0; copy < 3; ++copy) {
                const QString path = elsewhere.path() + QString("/%1-%2").arg(copy).arg(name);
                QVERIFY(QFile::copy(sourceDir() + "/facecluster/tests/fixtures/" + name, path));
                owned.push_back(std::make_unique<picsInfo>());
                owned.back()->path = QFile::encodeName(path).toStdString();
                photos.push_back(owned.back().get());
            }
        }
        QVERIFY(QDir().mkpath(elsewhere.path() + "/avatar"));
        FaceClustering* object = api->create();
        QVERIFY(object);
        api->setAvatarDir(object, QFile::encodeName(elsewhere.path() + "/avatar/").constData());
        api->cluster(object, &photos);
        std::map<int, std::vector<picsInfo*>> results;
        api->results(object, &results);
        // The results are in a map of the test's own, so the object can be destroyed before they
        // are counted.
        api->destroy(object);
        QDir::setCurrent(before);
        QCOMPARE(results.size(), size_t(2));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
