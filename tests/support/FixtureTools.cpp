/*
 * Runs external programs synchronously and finds the ImageMagick binary by fixed paths.
 */
#include "FixtureTools.h"

#include <QFileInfo>
#include <QProcess>

namespace brevanta::test {

bool runTool(const QString& program, const QStringList& args, QByteArray* output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input gets end of file instead of waiting for a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        // Reached on a timeout and also when the program could not start; output stays untouched.
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAll();
    // The exit code means nothing after a crash, so both are checked.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool exiftool(const QStringList& args)
{
    return runTool(QStringLiteral("exiftool"), QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + args);
}

QString imageMagick()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/convert-im6.q16"), QStringLiteral("/usr/bin/convert")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QString();
}

} // namespace brevanta::test
