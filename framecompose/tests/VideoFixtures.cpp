/*
 * Builds test media by running ffmpeg and finds fonts through fc-match. makeVideo and makePicture
 * describe their source with lavfi and pass it to ffmpeg, which overwrites existing files and logs
 * the tool's output when it fails.
 */
#include "VideoFixtures.h"

#include "FixtureTools.h"

namespace fixtures {

bool ffmpeg(const QStringList& arguments)
{
    QByteArray output;
    if (brevanta::test::runTool(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments,
                                &output))
        return true;
    qWarning("ffmpeg failed: %s", output.constData());
    return false;
}

static QString lavfi(const QString& source, QSize size, int rate)
{
    const QString dimensions = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // The first option follows the source's name after an equals sign, further ones after a colon:
    // testsrc2 becomes testsrc2=size=160x90:rate=10, and color=c=white becomes
    // color=c=white:size=40x30:rate=10.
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
    QByteArray output;
    brevanta::test::runTool(QStringLiteral("fc-match"), {"-f", "%{file}", family}, &output, 10000);
    return QString::fromLocal8Bit(output).trimmed();
}

} // namespace fixtures
