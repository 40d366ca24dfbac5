/*
 * Runs the trigger program as a child process, so that a real fatal signal ends the child and not
 * the test, then judges its exit status and what lies in a temporary folder. runTrigger() starts
 * the child, completeDump() checks a dump from its header to the last line of the memory map and
 * returns its text, and field() reads numbers out of that text. The trigger's path comes from
 * BREVANTA_CRASH_TRIGGER, which initTestCase() checks before the cases run.
 */
#include "TestMain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

// Each case crashes a child process on purpose and reads what it left behind.
class TestCrashdump : public QObject
{
    Q_OBJECT

    static QString trigger() { return qEnvironmentVariable("BREVANTA_CRASH_TRIGGER"); }

    // True only says that the child ended within 30 seconds. A crash counts as ended too, so
    // callers still have to look at exitStatus() and exitCode().
    static bool runTrigger(QProcess& child, const QString& folder, const QString& kind)
    {
        // Starting from the test's own environment keeps what the child may need to load and run;
        // an inherited ASAN_OPTIONS is replaced as a whole.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The sanitizers' own handlers would report the fault first.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(trigger(), {folder, kind});
        return child.waitForFinished(30000);
    }

    // The one dump in folder, with every section through to a memory map
    // whose last line is whole; empty (and a failure) when there is none.
    static QByteArray completeDump(const QString& folder, int signal, const QByteArray& name)
    {
        // Hidden files count as well, so a leftover dot file next to the dump fails the check.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (files.size() != 1 || !files.first().endsWith(".dmp")) {
            // qFail() records the failure but does not return from anything, so the empty result
            // is what lets the caller's QVERIFY stop the case.
            QTest::qFail(qPrintable("not one dump: " + files.join(' ')), __FILE__, __LINE__);
            return QByteArray();
        }
        QFile dump(QDir(folder).filePath(files.first()));
        if (!dump.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = dump.readAll();
        const bool complete = text.startsWith("Brevanta crash dump\n")
            && text.contains("signal: " + QByteArray::number(signal) + " " + name)
            && text.contains("fault address: 0x") && text.contains("\nregisters:\n")
            && text.contains("\nbacktrace of the crashed thread:\n") && text.contains("^ crashed")
            && text.contains("\nmemory map:\n") && text.endsWith('\n');
        // The map is searched for the path with symbolic links resolved; a trigger reached through
        // a link would not match under its own name.
        const QByteArray program = QFileInfo(trigger()).canonicalFilePath().toUtf8();
        const QByteArray map = text.mid(text.indexOf("\nmemory map:\n"));
        // Without trimmed() the final newline would make the last element empty. A line starting
        // "7f00-7f10 r-xp " passes the pattern below; one cut off inside the addresses or
        // permissions does not.
        const QByteArray last = text.trimmed().split('\n').constLast();
        const bool mapWhole = map.contains(program)
            && QRegularExpression(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ [-r][-w][-x][ps] ")).match(QString::fromUtf8(last)).hasMatch();
        if (!complete || !mapWhole) {
            QTest::qFail(text.right(300).constData(), __FILE__, __LINE__);
            return QByteArray();
        }
        return text;
    }

    // The value after "name: " on a line of its own, -1 when there is no such line and 0 when it
    // is no decimal number. The 3 skips the newline, colon and space: for "\npid: 42" found at 0,
    // reading starts at 0 + 3 + 3 = 6, the "4".
    static long field(const QByteArray& text, const QByteArray& name)
    {
        const int at = text.indexOf("\n" + name + ": ");
        return at < 0 ? -1 : text.mid(at + name.size() + 3).split('\n').value(0).toLong();
    }

private slots:
    // A failure here keeps the cases from running. With the variable unset the path is empty and
    // fails this check.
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
        // For a crashed child on Unix, QProcess gives the signal number here, so this holds only
        // if the process dies by the original signal after the dump is written.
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
        // Masks out all but the read bits of group and others: mode 0600 leaves nothing and
        // passes, 0640 leaves ReadGroup and fails.
        QCOMPARE(QFile(folder.filePath(files.first())).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    // The trigger cuts off "overflow-" and compares the rest with "qthread" and "pool"; anything
    // else, "stdthread" included, runs on a std::thread.
    void overflowOnAnyThreadWritesOneDump_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("QThread") << "overflow-qthread";
        QTest::newRow("pool worker") << "overflow-pool";
        QTest::newRow("std::thread") << "overflow-stdthread";
    }

    // The faulting thread has no stack left, so a dump can only come from a handler running on
    // that thread's alternate stack.
    void overflowOnAnyThreadWritesOneDump()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), kind));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        const QByteArray text = completeDump(folder.path(), SIGSEGV, "SIGSEGV");
        QVERIFY(!text.isEmpty());
        // The worker crashed, not the main thread.
        QVERIFY(field(text, "thread") > 0);
        // On Linux the main thread's id equals the pid. The check before this one is needed
        // because a missing field gives -1, which would differ from the pid too.
        QVERIFY(field(text, "thread") != field(text, "pid"));
    }

    // The trigger's filter holds the main thread in the handler until the second thread is about
    // to fault, and 200 ms longer, so the two faults overlap. An exit code of SIGILL would mean
    // that the second thread ended the process first.
    void secondFaultWaitsForTheDump()
    {
        // The main thread's SIGSEGV is written while another thread hits an
        // illegal instruction: one whole dump, and death by the first signal.
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), QStringLiteral("two-faults")));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        const QByteArray text = completeDump(folder.path(), SIGSEGV, "SIGSEGV");
        QVERIFY(!text.isEmpty());
        QCOMPARE(field(text, "thread"), field(text, "pid"));
    }

    void replacedHandlerWritesIntoTheNewFolder()
    {
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.path(), QStringLiteral("reinstall")));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        // The trigger creates both folders before installing, so a dump from the replaced handler
        // would have a place to land and show up here.
        QVERIFY(QDir(folder.filePath("first")).isEmpty());
        QVERIFY(!completeDump(folder.filePath("second"), SIGSEGV, "SIGSEGV").isEmpty());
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

    // The trigger does not create the folder for this kind. Installing must still succeed, as the
    // trigger otherwise returns 4, a normal exit.
    void missingFolderStillDiesWithTheSignal()
    {
        QTemporaryDir folder;
        QProcess child;
        QVERIFY(runTrigger(child, folder.filePath("gone"), QStringLiteral("segv")));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        QVERIFY(!QDir(folder.filePath("gone")).exists());
    }

    // The trigger installs the handler and returns 0, so this covers installation alone leaving no
    // file behind.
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
