#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

// What one run of the ffmpeg program gave. ok only when it started, finished
// within the limit and exited with 0.
struct FfmpegResult
{
    bool ok = false;
    bool started = false;
    bool timedOut = false;
    bool stopped = false; // ended by the caller's stop flag
    int exitCode = -1;
    QByteArray output; // standard output and error merged, when asked for
};

// The ffmpeg program to run: the "ffmpeg" folder beside the executable when it
// holds one, else the ffmpeg found on PATH; "" when there is none.
QString ffmpegProgram();

// The folder ffmpeg runs in: the configuration's "tmp" folder, created when missing.
QString ffmpegWorkingFolder();

// A file as ffmpeg should be given it: absolute (ffmpeg runs in its own
// folder) and behind "file:", so a name with a colon is never read as one of
// ffmpeg's protocols.
QString ffmpegFile(const QString& path);

// Runs ffmpeg once with args exactly as given (no shell, nothing added) and
// waits for it, killing it at the limit, or within 100 ms of *stop turning
// true when a stop flag is given.
FfmpegResult runFfmpeg(const QStringList& args, bool wantOutput, int timeoutMs = 30000,
                       const std::atomic_bool* stop = nullptr);
