/*
 * Keeps the list of music files and runs ffmpeg to draw a waveform or to cut a stretch with its
 * fades. Both jobs exist as a blocking call and as an Async twin that queues the same call on a
 * pool with a single thread. Their scratch files have fixed names in one folder, so jobs must not
 * overlap, and that single thread keeps the queued ones apart. Each job deletes its old output
 * first and reports its end by a signal, sent from the thread that ran it.
 */
#include "slideshow/CMusic.h"

#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/FfmpegRunner.h"
#include "base/Utilities.h"
#include "slideshow/SlideshowLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

namespace {

bool isClockTime(const QString& text)
{
    static const QRegularExpression clock(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?$"));
    // The pattern checks the shape and QTime the ranges: "00:75:00" fits the pattern but is no
    // valid time.
    return clock.match(text).hasMatch() && QTime::fromString(text.left(8), QStringLiteral("hh:mm:ss")).isValid();
}

int seconds(const QString& clock)
{
    // Fractions are dropped, so "00:01:30.500" gives 90. The text must have passed isClockTime()
    // first.
    return QTime(0, 0).secsTo(QTime::fromString(clock.left(8), QStringLiteral("hh:mm:ss")));
}

bool madeFile(const FfmpegResult& result, const QString& path)
{
    // A good exit is not enough, since ffmpeg can succeed and still leave an empty file.
    return result.ok && QFileInfo(path).size() > 0;
}

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        QFile::remove(path);
}

} // namespace

CMusic::CMusic(QObject* parent)
    : QObject(parent)
{
    m_jobs.setMaxThreadCount(1);
    const QDir folder(musicFolder());
    if (!folder.exists())
        return;
    const QStringList names = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        m_musics.append(musicFolder() + name);
}

CMusic::~CMusic()
{
    // Queued jobs hold this pointer, so they are dropped and the running one is waited for before
    // the members go away.
    m_jobs.clear();
    m_jobs.waitForDone();
}

QString CMusic::musicFolder()
{
    return CAppSettings::configPath() + "/Res/Music/";
}

QString CMusic::workFolder()
{
    return QFileInfo(CGlobalValue::tmpAudioPath()).absolutePath() + "/";
}

QString CMusic::waveformPath()
{
    return workFolder() + "tmp_brevanta_pinpu.png";
}

QStringList CMusic::musicNameFilters() const
{
    return {QStringLiteral("*.mp3"), QStringLiteral("*.wav"), QStringLiteral("*.m4a")};
}

void CMusic::addMusics(const QList<QUrl>& files)
{
    for (const QUrl& url : files) {
        const QString path = stripFileScheme(url);
        if (path.isEmpty())
            continue;
        qCInfo(lcSlideshow) << "Add Music file-->" << path;
        // A path already listed is not added twice, and the order of adding is kept.
        if (!m_musics.contains(path))
            m_musics.append(path);
    }
}

void CMusic::audioffmpeg(const QString& path)
{
    const QString picture = waveformPath();
    // With the old picture gone, the check below cannot mistake an earlier waveform for a new one.
    QFile::remove(picture);
    const FfmpegResult result = runFfmpeg({"-y", "-i", ffmpegFile(path), "-filter_complex", "showwavespic=s=640x120",
                                           "-frames:v", "1", ffmpegFile(picture)},
                                          false);
    const bool ok = madeFile(result, picture);
    if (!ok)
        qCWarning(lcSlideshow) << "no waveform of" << path;
    emit fade(ok ? picture : QString());
}

void CMusic::audioffmpegAsync(const QString& path)
{
    m_jobs.start([this, path] { audioffmpeg(path); });
}

// Works in three ffmpeg steps: the cut goes to out1, the fade-in to out2 and the fade-out to the
// music file. The old files are removed even before the arguments are checked, so a refused call
// leaves no music file either.
bool CMusic::tailoringaudio(const QString& left, const QString& lastTime, const QString& fadein,
                            const QString& fadeout, const QString& fileName)
{
    const QString out1 = workFolder() + "tmp_brevanta_out1.mp3";
    const QString out2 = workFolder() + "tmp_brevanta_out2.mp3";
    const QString music = CGlobalValue::tmpAudioPath();
    // Nothing of an earlier cut may survive into this one.
    removeFiles({out1, out2, music});

    bool fadeInOk = false;
    bool fadeOutOk = false;
    // A failed toInt() also returns 0, so the flags are needed to tell a real "0", which is
    // allowed, from bad text.
    const int fadeIn = fadein.toInt(&fadeInOk);
    const int fadeOut = fadeout.toInt(&fadeOutOk);
    if (!isClockTime(left) || !isClockTime(lastTime) || !fadeInOk || !fadeOutOk || fadeIn < 0 || fadeOut < 0
        || fileName.isEmpty()) {
        qCWarning(lcSlideshow) << "clip audio: bad arguments" << left << lastTime << fadein << fadeout << fileName;
        emit audioClipped(false, QString());
        return false;
    }
    if (!QFileInfo(fileName).isFile()) {
        qCWarning(lcSlideshow) << "clip audio: no music file" << fileName;
        emit audioClipped(false, QString());
        return false;
    }
    // The start is counted within the cut, not the source file: 30 seconds with a fade-out of 5
    // gives 25. For a cut of 3 seconds, 3 - 5 is raised to 0.
    const int fadeOutStart = qMax(0, seconds(lastTime) - fadeOut);
    qCDebug(lcSlideshow) << "fade-out starts at" << fadeOutStart;

    // An mp3 is cut without decoding; any other format is encoded on the way.
    QStringList cut{"-y", "-ss", left, "-i", ffmpegFile(fileName)};
    if (QFileInfo(fileName).suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
        cut << "-acodec" << "copy";
    // Given as an output option, -t is a length and not an end time: left "00:01:00" with lastTime
    // "00:00:30" takes seconds 60 to 90.
    cut << "-t" << lastTime << ffmpegFile(out1);
    const QStringList fadeInStep{"-y", "-i", ffmpegFile(out1), "-filter_complex",
                                 QString("afade=t=in:d=%1").arg(fadeIn), ffmpegFile(out2)};
    // The tag is set whatever the source file's own tags say.
    const QStringList fadeOutStep{"-y", "-i", ffmpegFile(out2), "-filter_complex",
                                  QString("afade=t=out:st=%1:d=%2").arg(fadeOutStart).arg(fadeOut), "-metadata",
                                  QString("%1=%2").arg(QLatin1String(kFadeOutTag)).arg(fadeOut), ffmpegFile(music)};

    // Each step reads what the one before wrote, so && stops the chain at the first failure.
    const bool ok = madeFile(runFfmpeg(cut, false), out1) && madeFile(runFfmpeg(fadeInStep, false), out2)
                    && madeFile(runFfmpeg(fadeOutStep, false), music);
    removeFiles({out1, out2});
    if (!ok) {
        // The last step may have left part of a file, and its presence would look like a finished
        // cut.
        QFile::remove(music);
        qCWarning(lcSlideshow) << "clip audio failed:" << fileName;
        emit audioClipped(false, QString());
        return false;
    }
    qCInfo(lcSlideshow) << "---clip audio:" << music;
    emit audioClipped(true, music);
    return true;
}

void CMusic::tailoringaudioAsync(const QString& left, const QString& lastTime, const QString& fadein,
                                 const QString& fadeout, const QString& fileName)
{
    // The strings are captured by value, as the caller's own may be gone when the job starts.
    m_jobs.start([=] { tailoringaudio(left, lastTime, fadein, fadeout, fileName); });
}
