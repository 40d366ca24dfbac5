/*
 * Runs the built program from the outside and judges it by its exit codes, its error output, its
 * requests to a local server and the files it leaves. A case usually gets a running instance from
 * startRunning(), which returns once the main window's log line appears, acts on it, then ends it
 * and looks at what remains. The instances share one lock file and one configuration folder, so a
 * case has to end its program before the next case can start another. Variables changed for a case
 * go into a copy of the environment handed to the child, never into the test process itself.
 */
#include "FixtureTools.h"
#include "LoopbackHttpServer.h"
#include "TestMain.h"

#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#include <memory>

// Starts the real program as separate processes, each in this test's home.
class TestStartup : public QObject
{
    Q_OBJECT

    static QString program() { return qEnvironmentVariable("BREVANTA_APP"); }
    // Cases create and delete folders below this path, so XDG_CONFIG_HOME must name the test's own
    // home; unset, the path would begin at the root directory.
    static QString configFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Olmiro/Olmiro Brevanta"; }
    static QString lockFile() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/brevanta_singleton.lock"; }

    // Starts an instance and waits until its main window is up; what it wrote
    // until then goes to *written when asked for.
    std::unique_ptr<QProcess> startRunning(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                                           QByteArray* written = nullptr)
    {
        // Each early return destroys the QProcess, which kills a child that is still running, so a
        // failed start does not leave an instance holding the lock.
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program(), QStringList());
        if (!process->waitForStarted(10000))
            return nullptr;
        QByteArray log;
        QElapsedTimer timer;
        timer.start();
        // The search runs over everything read so far, because the marker may arrive split between
        // two reads.
        while (!log.contains("---main window loaded") && timer.elapsed() < 30000) {
            // A program that has ended can't load its window any more, so the wait stops here
            // instead of using up the 30 seconds.
            if (process->state() == QProcess::NotRunning)
                return nullptr;
            process->waitForReadyRead(200);
            log += process->readAllStandardError();
        }
        if (!log.contains("---main window loaded"))
            return nullptr;
        // These bytes have been taken out of the process; a caller that wants the whole output
        // must append what it reads later to them.
        if (written)
            *written = log;
        return process;
    }

    static void stop(QProcess& process)
    {
        // On Unix this sends SIGTERM, which lets the program clean up. The kill after 15 seconds
        // skips that, and the caller's check for a normal exit then fails.
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(program()).isExecutable(), "BREVANTA_APP must name the built program");
        // A skip in initTestCase() skips every case of the class, the one without a display
        // included.
        if (!qEnvironmentVariableIsSet("DISPLAY"))
            QSKIP("needs a display (run under xvfb-run)");
    }

    void secondInstanceExitsAtOnce()
    {
        auto first = startRunning();
        QVERIFY(first);
        QVERIFY(QFile::exists(lockFile()));

        QProcess second;
        QElapsedTimer timer;
        timer.start();
        second.start(program(), QStringList());
        QVERIFY(second.waitForFinished(10000));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 255); // -1 as a process exit code
        QVERIFY(second.readAllStandardError().isEmpty());

        // The second instance must give way without disturbing the first.
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    // Closing during Auto Sort ends the program after the request in hand:
    // thirty places, one slow answer each, would keep it half a minute.
    void closingDuringAutoSortExitsAfterTheCurrentRequest()
    {
        QTemporaryDir photos;
        for (int i = 0; i < 30; ++i) {
            const QString path = photos.filePath(QStringLiteral("place%1.jpg").arg(i));
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QVERIFY(image.save(path, "JPG"));
            // Longitudes run from 10 to 39 degrees east, so no two photos share a position.
            if (!brevanta::test::exiftool({"-GPSLatitude=45", "-GPSLatitudeRef=N",
                                           QStringLiteral("-GPSLongitude=%1").arg(10 + i), "-GPSLongitudeRef=E", path}))
                QSKIP("exiftool is not available");
        }
        brevanta::test::LoopbackHttpServer server;
        server.setHandler([](const brevanta::test::LoopbackHttpServer::Request&) {
            // Thirty answers of one second each outlast the 10 seconds allowed for the exit below,
            // so a sort that ran on to its end would fail there.
            QThread::msleep(1000);
            return brevanta::test::LoopbackHttpServer::Reply::json(R"({"status":0,"result":{"addressComponent":{"country":"X"}}})");
        });
        QVERIFY(server.start());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BREVANTA_SORT_FOLDER", photos.path());
        environment.insert("BREVANTA_GEOCODE_HOST", server.hostAndPort());
        environment.insert("BREVANTA_GEOCODE_KEY", "test-key");
        environment.insert("BREVANTA_GEOCODE_SCHEME", "http");
        // Longer than the one-second answer, so a request ends with its reply and not by running
        // out of time.
        environment.insert("BREVANTA_GEOCODE_TIMEOUT_MS", "5000");
        auto running = startRunning(environment);
        QVERIFY(running);
        // The face stage comes first and loads its models: on a loaded machine
        // that alone can take a minute.
        QTRY_VERIFY_WITH_TIMEOUT(server.requestCount() >= 1, 180000); // the place stage is asking
        running->terminate(); // the event loop ends, as when the window is closed
        QVERIFY2(running->waitForFinished(10000), "still sorting after the window was closed");
        QCOMPARE(running->exitStatus(), QProcess::NormalExit);
        // Thirty requests would mean that every place had been asked for before the program ended.
        QVERIFY(server.requestCount() < 30);
        QLockFile lock(lockFile());
        QVERIFY(lock.tryLock(0)); // the single-instance lock is free again
        // Unlocking also removes the lock file, so the next case can start its instance.
        lock.unlock();
        server.stop();
    }

    // QML's console is debug output: the main window's first list counts
    // are written only when QT_LOGGING_RULES asks for them.
    void qmlConsoleOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("written");
        QTest::newRow("by default") << QString() << false;
        QTest::newRow("qml.debug=true") << QString("qml.debug=true") << true;
    }

    void qmlConsoleOnlyWhenAskedFor()
    {
        QFETCH(QString, rules);
        QFETCH(bool, written);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A value inherited from the caller's shell would otherwise decide the "by default" row.
        environment.remove("QT_LOGGING_RULES");
        if (!rules.isEmpty())
            environment.insert("QT_LOGGING_RULES", rules);
        QByteArray log;
        auto running = startRunning(environment, &log);
        QVERIFY(running);
        stop(*running);
        // Console lines can come after the window marker, so the rest is read once the program has
        // ended and nothing more can arrive.
        log += running->readAllStandardError();
        QCOMPARE(log.contains("qml: "), written);
    }

    void normalExitRemovesTemporaryFolderOnly()
    {
        auto running = startRunning();
        QVERIFY(running);
        QVERIFY(QDir(configFolder() + "/crash").exists());
        QVERIFY(QDir().mkpath(configFolder() + "/tmp/edit"));
        // A file inside a nested folder means that removing only an empty tmp would not be enough
        // to pass.
        QFile scratch(configFolder() + "/tmp/edit/1.png");
        QVERIFY(scratch.open(QIODevice::WriteOnly));
        scratch.close();

        stop(*running);
        QCOMPARE(running->exitStatus(), QProcess::NormalExit);
        QCOMPARE(running->exitCode(), 0);
        QVERIFY(!QDir(configFolder() + "/tmp").exists());
        QVERIFY(QDir(configFolder() + "/crash").exists());
        QVERIFY(!QFile::exists(lockFile()));
    }

    void staleLockOfKilledInstanceDoesNotBlock()
    {
        auto killed = startRunning();
        QVERIFY(killed);
        // SIGKILL can't be caught, so no cleanup runs and the lock file stays behind, which is the
        // state this case needs.
        killed->kill();
        QVERIFY(killed->waitForFinished(10000));
        QVERIFY(QFile::exists(lockFile()));

        auto next = startRunning();
        QVERIFY2(next, "a new instance must start over a stale lock");
        stop(*next);
        QCOMPARE(next->exitCode(), 0);
    }

    void uncreatableCrashFolderLeavesStartUpWorking()
    {
        QVERIFY(QDir().mkpath(configFolder()));
        QDir(configFolder() + "/crash").removeRecursively();
        // A plain file under the folder's name makes creating the folder fail, whatever the user's
        // rights.
        QFile blocker(configFolder() + "/crash");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        auto running = startRunning();
        QVERIFY2(running, "the program must start without its crash folder");
        stop(*running);
        QCOMPARE(running->exitCode(), 0);
        // The name must be free again, or later instances could not make their crash folder
        // either.
        QVERIFY(QFile::remove(configFolder() + "/crash"));
    }

    // The installed handler leaves one dump and the signal still ends the program.
    void crashWritesOneDump()
    {
        // Dumps of earlier runs would spoil the count, so they go before the program starts.
        QDir(configFolder() + "/crash").removeRecursively();
        auto running = startRunning();
        QVERIFY(running);
        // QProcess::kill() would send SIGKILL, which no handler sees, so the signal is sent
        // directly.
        QVERIFY(::kill(static_cast<pid_t>(running->processId()), SIGSEGV) == 0);
        QVERIFY(running->waitForFinished(15000));
        QCOMPARE(running->exitStatus(), QProcess::CrashExit);
        // For a child ended by a signal, Qt on Unix gives the signal's number as the exit code.
        QCOMPARE(running->exitCode(), int(SIGSEGV));
        const QStringList dumps = QDir(configFolder() + "/crash").entryList({"*.dmp"}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        QFile dump(configFolder() + "/crash/" + dumps.first());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QVERIFY(dump.readAll().contains("signal: 11 SIGSEGV"));
        // Counts files of any name, so a leftover beside the .dmp file fails too.
        QCOMPARE(QDir(configFolder() + "/crash").entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
    }

    void noDisplayGivesAClearMessage()
    {
        QProcess headless;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform chosen here, such as offscreen, could let the program start without a
        // display.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        headless.setProcessEnvironment(env);
        headless.start(program(), QStringList());
        QVERIFY(headless.waitForFinished(10000));
        QCOMPARE(headless.exitStatus(), QProcess::NormalExit);
        QCOMPARE(headless.exitCode(), 255);
        QVERIFY(headless.readAllStandardError().contains("DISPLAY"));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
