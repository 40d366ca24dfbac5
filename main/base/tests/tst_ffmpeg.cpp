/*
 * Runs the real ffmpeg program through runFfmpeg and checks the result it hands back: success,
 * exit code, captured output, and whether the run was cut by its limit or by its caller. The input
 * is mostly ffmpeg's own generated silence, so no media files are needed. Output goes to a
 * temporary folder, or to the scratch folder when the name is relative.
 */
#include "base/CAppSettings.h"
#include "base/FfmpegRunner.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

class TestFfmpeg : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A failure in initTestCase makes Qt Test skip the other test functions, so a missing
        // program is reported once.
        if (ffmpegProgram().isEmpty())
            QFAIL("ffmpeg is not installed");
    }

    void successKeepsArgumentsUnchanged()
    {
        // Spaces, quotes, a shell character and a leading "-" in the name:
        // with no shell in between they reach ffmpeg as one argument each.
        const QString output = m_dir.filePath(QStringLiteral("-x 'b' \"c\" $(d);.wav"));
        const FfmpegResult result = runFfmpeg({"-hide_banner", "-nostdin", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono",
                                               "-t", "0.2", "-y", output},
                                              true);
        QVERIFY2(result.ok, result.output.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(!result.timedOut);
        // A plain WAV header takes 44 bytes, so a larger file holds samples as well.
        QVERIFY(QFileInfo(output).size() > 44);
        // Exactly one file with exactly this name: splitting or expanding the argument would have
        // left another name or more files.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QFileInfo(output).fileName()});
    }

    // A relative output name lands in our scratch folder, not beside the program.
    void runsInTheScratchFolder()
    {
        const FfmpegResult result = runFfmpeg({"-hide_banner", "-nostdin", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono",
                                               "-t", "0.1", "-y", "relative.wav"},
                                              true);
        QVERIFY2(result.ok, result.output.constData());
        QCOMPARE(ffmpegWorkingFolder(), CAppSettings::configPath() + "/tmp");
        QVERIFY(QFileInfo(CAppSettings::configPath() + "/tmp/relative.wav").isFile());
        QVERIFY(!QFileInfo(QFileInfo(ffmpegProgram()).absolutePath() + "/relative.wav").exists());
    }

    void failureIsReported()
    {
        const FfmpegResult result =
            runFfmpeg({"-hide_banner", "-i", m_dir.filePath(QStringLiteral("missing.wav")), "-f", "null", "-"}, true);
        // The program did launch and then ended with an error, which the result keeps apart from
        // not starting at all.
        QVERIFY(result.started);
        QVERIFY(!result.ok);
        QVERIFY(result.exitCode != 0);
        QVERIFY(result.output.contains("No such file"));
    }

    void outputOnlyWhenAsked()
    {
        // "-version" does print text, so the empty output below comes from passing false.
        const FfmpegResult result = runFfmpeg({"-hide_banner", "-version"}, false);
        QVERIFY(result.ok);
        QVERIFY(result.output.isEmpty());
    }

    void runIsStoppedAtTheLimit()
    {
        QElapsedTimer timer;
        timer.start();
        // -re reads the endless source in real time, so it never ends by itself.
        const FfmpegResult result = runFfmpeg({"-hide_banner", "-re", "-f", "lavfi", "-i", "anullsrc", "-f", "null", "-"},
                                              true, 500);
        QVERIFY(result.timedOut);
        QVERIFY(!result.ok);
        // Far above the 500 ms limit, to leave room for a slow machine while still catching a run
        // that is not stopped.
        QVERIFY(timer.elapsed() < 20000);
    }

    void runIsStoppedByItsCaller()
    {
        // The same endless run, its stop flag raised by a thread of the caller's.
        std::atomic_bool stop{false};
        std::thread raiser([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop = true;
        });
        // The limit of ten minutes is far out of reach, so only the flag, raised after 300 ms, can
        // end this run.
        const FfmpegResult result = runFfmpeg({"-hide_banner", "-re", "-f", "lavfi", "-i", "anullsrc", "-f", "null", "-"},
                                              false, 10 * 60 * 1000, &stop);
        // Joined before the checks: a failed check returns at once, and destroying a thread that
        // is still joinable terminates the process.
        raiser.join();
        QVERIFY(result.stopped);
        QVERIFY(!result.timedOut);
        QVERIFY(!result.ok);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestFfmpeg)
#include "tst_ffmpeg.moc"
