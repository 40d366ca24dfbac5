#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

// Each case crashes a child process on purpose and reads what it left behind.
class TestCrashdump : public QObject
{
    Q_OBJECT

    static QString trigger() { return qEnvironmentVariable("BREVANTA_CRASH_TRIGGER"); }

    static bool runTrigger(QProcess& child, const QString& folder, const QString& kind)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The sanitizers' own handlers would report the fault first.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(trigger(), {folder, kind});
        return child.waitForFinished(30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(trigger()).isExecutable(), "BREVANTA_CRASH_TRIGGER must name the trigger");
    }

    void oneDumpPerCrashAndTheSignalStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("segmentation fault") << "segv" << int(SIGSEGV) << QByteArray("SIGSEGV");
        QTest::newRow("bus error") << "bus" << int(SIGBUS) << QByteArray("SIGBUS");
        QTest::newRow("illegal instruction") << "ill" << int(SIGILL) << QByteArray("SIGILL");
        QTest::newRow("division by zero") << "fpe" << int(SIGFPE) << QByteArray("SIGFPE");
        QTest::newRow("abort") << "abort" << int(SIGABRT) << QByteArray("SIGABRT");
    }

    void oneDumpPerCrashAndTheSignalStays()
    {
        QFETCH(QString, kind);
        QFETCH(int, signal);
        QFETCH(QByteArray, name);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), kind));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal);

        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith(".dmp"), qPrintable(files.first()));
        QFile dump(folder.filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        QVERIFY(text.startsWith("Brevanta crash dump\n"));
        QVERIFY2(text.contains("signal: " + QByteArray::number(signal) + " " + name), text.left(200).constData());
        QVERIFY(text.contains("fault address: 0x"));
        QVERIFY(text.contains("\nregisters:\n"));
        QVERIFY(text.contains("\nbacktrace of the crashed thread:\n"));
        QVERIFY(text.contains("^ crashed"));
        // The memory map names the program itself.
        const QByteArray program = QFileInfo(trigger()).canonicalFilePath().toUtf8();
        QVERIFY(text.mid(text.indexOf("\nmemory map:\n")).contains(program));
        QCOMPARE(QFile(folder.filePath(files.first())).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void otherThreadsGiveTheirBacktraces()
    {
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), QStringLiteral("threads")));
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile dump(folder.filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        const int section = text.indexOf("  backtrace of thread ");
        QVERIFY2(section > 0, text.constData());
        const QByteArray answer = text.mid(section).split('\n').value(1);
        // The thread sleeps in libc, or in a sanitizer's wrapper of the call.
        QVERIFY2(answer.contains("crash_trigger") || answer.contains("libc") || answer.contains("libasan"),
                 answer.constData());
        QVERIFY(!text.contains("(no answer)"));
    }

    void missingFolderStillDiesWithTheSignal()
    {
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.filePath("gone"), QStringLiteral("segv")));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        QVERIFY(!QDir(folder.filePath("gone")).exists());
    }

    void noCrashWritesNothing()
    {
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), QStringLiteral("none")));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestCrashdump)
#include "tst_crashdump.moc"
