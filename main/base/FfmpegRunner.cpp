/*
 * Finds the ffmpeg program, runs it once and waits until it ends, runs out of time or is told to
 * stop. runFfmpeg() blocks its calling thread throughout and reports each outcome in the result,
 * with a warning in the log for failures but not for a requested stop.
 */
#include "base/FfmpegRunner.h"

#include "base/CAppSettings.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString ffmpegProgram()
{
    const QString bundled = CAppSettings::appDirPath() + "/ffmpeg/ffmpeg";
    const QFileInfo info(bundled);
    // A folder can carry the executable bit too, so both tests are needed.
    if (info.isFile() && info.isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString ffmpegWorkingFolder()
{
    // Our own scratch folder: anything ffmpeg writes by a relative name lands
    // with our other temporary files, never beside the program in /usr/bin.
    const QString folder = CAppSettings::configPath() + QStringLiteral("/tmp");
    QDir().mkpath(folder);
    return folder;
}

QString ffmpegFile(const QString& path)
{
    return QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
}

namespace {

// Waits for the process to end: false at the limit or when *stop turns true.
bool waitForEnd(QProcess& process, int timeoutMs, const std::atomic_bool* stop)
{
    // Without a flag there is nothing to poll, so one wait covers the whole limit.
    if (!stop)
        return process.waitForFinished(timeoutMs);
    constexpr int kPollMs = 100;
    QElapsedTimer clock;
    clock.start();
    while (!*stop) {
        // A negative limit means none: left is then 100 each time. With a limit of 250, after 200
        // ms left is 50, so the last wait is cut short.
        const qint64 left = timeoutMs < 0 ? kPollMs : timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        if (process.waitForFinished(int(qMin<qint64>(left, kPollMs))))
            return true;
        // waitForFinished() also returns false for a process that has already ended, which must
        // not count as a timeout.
        if (process.state() == QProcess::NotRunning)
            return true;
    }
    return false;
}

} // namespace

FfmpegResult runFfmpeg(const QStringList& args, bool wantOutput, int timeoutMs, const std::atomic_bool* stop)
{
    FfmpegResult result;
    const QString program = ffmpegProgram();
    if (program.isEmpty()) {
        qWarning() << "ffmpeg: program not found";
        return result;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(ffmpegWorkingFolder());
    // No input ever: ffmpeg must not stop to ask whether to overwrite.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        qWarning() << "ffmpeg: could not start" << program << process.errorString();
        return result;
    }
    result.started = true;

    if (!waitForEnd(process, timeoutMs, stop)) {
        result.stopped = stop && *stop;
        result.timedOut = !result.stopped;
        process.kill();
        // Collects the killed process, so that the QProcess is not destroyed while it still runs.
        process.waitForFinished(5000);
        if (result.timedOut)
            qWarning() << "ffmpeg: no result within" << timeoutMs << "ms, stopped";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
        result.ok = result.exitCode == 0;
        if (!result.ok)
            qWarning() << "ffmpeg: exited with" << result.exitCode;
    } else {
        qWarning() << "ffmpeg: crashed";
    }
    // Also reached after a kill or crash, so output may be partial.
    if (wantOutput)
        result.output = process.readAll();
    return result;
}
