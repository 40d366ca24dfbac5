#include "VideoFixtures.h"

#include <QProcess>

namespace fixtures {

bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", process.readAll().constData());
        return false;
    }
    return true;
}

static QString lavfi(const QString& source, QSize size, int rate)
{
    const QString dimensions = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (source.contains(QLatin1Char('=')))
        return QStringLiteral("%1:size=%2:rate=%3").arg(source, dimensions).arg(rate);
    return QStringLiteral("%1=size=%2:rate=%3").arg(source, dimensions).arg(rate);
}

bool makeVideo(const QString& path, const QString& source, QSize size, int frames)
{
    return ffmpeg({"-f", "lavfi", "-i", lavfi(source, size, 10), "-frames:v", QString::number(frames),
                   "-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj444p", path});
}

bool makePicture(const QString& path, const QString& source, QSize size)
{
    return ffmpeg({"-f", "lavfi", "-i", lavfi(source, size, 1), "-frames:v", "1", path});
}

QString fontFile(const QString& family)
{
    QProcess process;
    process.start(QStringLiteral("fc-match"), {"-f", "%{file}", family});
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace fixtures
