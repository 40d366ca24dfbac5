#include "slideshow/LTPreViewVideo.h"

#include "Clipmora.h"
#include "base/FfmpegRunner.h"
#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "records/SBasicInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "slideshow/CFontResolver.h"
#include "records/SPageStyle.h"
#include "slideshow/SlideshowLog.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

constexpr int kTickMs = 20;         // the preview's frame clock: 50 frames a second
constexpr int kShownEveryMs = 40;   // how often an export shows its progress frame
constexpr int kDesignWidth = 1920;  // template coordinates are in this space
constexpr int kMuxTimeoutMs = 10 * 60 * 1000;
constexpr double kShortestMusic = 1.0; // seconds

QString fontFileFor(const SPageText& line)
{
    if (!line.font.isEmpty() && QFileInfo(line.font).isFile())
        return line.font;
    if (!line.family.isEmpty()) {
        const QString file = CFontResolver::fileForFamily(line.family, line.bold, line.italic);
        if (!file.isEmpty())
            return file;
    }
    // A family name or a missing file: an installed font that covers the text.
    return CFontResolver::fallbackFile(line.text);
}

// "Duration: 00:01:02.50" of ffmpeg's report on a file, in seconds; -1 when
// it says none.
double durationOf(const QString& file)
{
    // "-t 0" into the null muxer: ffmpeg reads the header, reports and exits 0.
    const FfmpegResult result
        = runFfmpeg({"-nostdin", "-hide_banner", "-i", ffmpegFile(file), "-t", "0", "-f", "null", "-"}, true);
    static const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = duration.match(QString::fromUtf8(result.output));
    if (!match.hasMatch())
        return -1.0;
    return match.captured(1).toInt() * 3600.0 + match.captured(2).toInt() * 60.0 + match.captured(3).toDouble();
}

QImage toImage(const cv::Mat& bgr)
{
    return QImage(bgr.data, bgr.cols, bgr.rows, int(bgr.step[0]), QImage::Format_BGR888).copy();
}

} // namespace

LTPreViewVideo::LTPreViewVideo(QObject* parent)
    : QThread(parent), m_size(videoWidth(), videoHeight())
{
    qRegisterMetaType<VideoInfo>();
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    // The clock stops itself at its first tick after a run (TimerTimeOut): a
    // queued finished() of one run would stop the clock of the next.
    connect(m_timer, &QTimer::timeout, this, &LTPreViewVideo::TimerTimeOut);
    m_outputPath = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/brevanta.mp4";
    m_fourcc = QStringLiteral("XVID");
}

LTPreViewVideo::~LTPreViewVideo()
{
    quit();
    wait();
}

void LTPreViewVideo::setOutput(QString dir, QString name, QString fourcc, QString suffix, double fps, QSize size)
{
    // A run still going reads these: it is stopped first (within one frame).
    if (isRunning()) {
        quit();
        wait();
    }
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    dir = stripFileScheme(dir);
    // The name is the user's text, never a path of its own.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("brevanta");
    if (fourcc.isEmpty())
        fourcc = QStringLiteral("XVID");
    if (suffix.isEmpty())
        suffix = QStringLiteral(".mp4");
    if (!QDir(dir).exists()) {
        qCDebug(lcSlideshow) << "not exists, ready create: " << dir;
        if (!QDir().mkpath(dir))
            qCWarning(lcSlideshow) << "---create faild !" << dir;
    }
    m_outputPath = dir + "/" + name + suffix;
    m_fourcc = fourcc;
    m_fps = fps > 0.0 && fps <= 240.0 ? fps : 25.0;
    if (size.width() < 2 || size.height() < 2)
        size = QSize(videoWidth(), videoHeight());
    m_size = QSize(size.width() & ~1, size.height() & ~1);
    qCDebug(lcSlideshow) << "m_code" << m_fourcc << m_fps << m_size;
}

std::optional<SMergeInfo> LTPreViewVideo::toMergeInfo(const SPageStyle* page) const
{
    if (!page)
        return std::nullopt;
    SMergeInfo info;
    info.name = page->name.toStdString();
    info.folderPath = QFile::encodeName(page->folderPath).toStdString();
    info.videoPath = QFile::encodeName(page->videoPath).toStdString();
    info.maskPath = QFile::encodeName(page->maskPath).toStdString();
    info.maskWidth = int(page->maskWidth * m_scale);
    info.maskHeight = int(page->maskHeight * m_scale);
    info.maskX = int(page->maskX * m_scale);
    info.maskY = int(page->maskY * m_scale);
    info.onlyVideo = page->onlyVideo;
    info.isErode = page->isErode;
    for (const SPageText* line : page->texts) {
        TextInfo text;
        text.fontPath = QFile::encodeName(fontFileFor(*line)).toStdString();
        text.fontSize = int(line->fontSize * m_scale);
        const QColor colour(line->color);
        if (colour.isValid()) {
            text.red = colour.red();
            text.green = colour.green();
            text.blue = colour.blue();
        }
        text.text = line->text.toStdString();
        text.x = int(line->x * m_scale);
        text.y = int(line->y * m_scale);
        text.index = line->index;
        text.animationType = line->motionStyle;
        text.startTime = line->frame2Start;
        text.duration = line->frame2Last;
        info.titles.append(text);
    }
    return info;
}

void LTPreViewVideo::startVideo(SPageStyle* opener, SPageStyle* ending, QList<SImageModelData*> slides,
                                bool exportMode)
{
    if (isRunning()) {
        quit();
        wait();
    }
    qCDebug(lcSlideshow) << "-----------xx:" << exportMode << slides.size();
    m_exportMode = exportMode;
    m_quit = false;
    m_playing = true;
    // Template coordinates are in the 1920-wide design space, whatever the
    // canvas shows: the frame size alone decides the scale.
    m_scale = float(m_size.width()) / kDesignWidth;
    m_opener = toMergeInfo(opener);
    m_ending = toMergeInfo(ending);
    m_slides.clear();
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (int i = 0; i < slides.size(); ++i) {
        const SImageModelData* item = slides[i];
        if (!item)
            continue;
        SSlide slide;
        slide.picture = item->colorFile;
        if (slide.picture.isEmpty() && item->info && item->info->basic)
            slide.picture = item->info->basic->path;
        slide.kind = item->animalIndex;
        if (slide.kind == -1)
            slide.kind = m_slides.isEmpty() ? 0 : int(random.bounded(50));
        slide.title = toMergeInfo(item->title.get());
        m_slides.append(slide);
    }
    m_previous.release();
    m_current.release();
    m_videoInfo = VideoInfo();
    m_framesRendered = 0;
    m_lastShown = -1;
    while (m_ticks.tryAcquire()) {
    }
    m_timer->start();
    start();
}

void LTPreViewVideo::quit()
{
    m_quit = true;
    m_ticks.release(); // wakes a run that waits for its frame slot
}

void LTPreViewVideo::TimerTimeOut()
{
    if (!m_playing) {
        m_timer->stop();
        return;
    }
    // At most one frame owed: a slow frame is not followed by a burst.
    if (m_ticks.available() == 0)
        m_ticks.release();
}

bool LTPreViewVideo::waitForFrameSlot()
{
    if (m_exportMode)
        return !m_quit;
    while (!m_quit) {
        if (m_ticks.tryAcquire(1, 100))
            return !m_quit;
    }
    return false;
}

cv::Mat LTPreViewVideo::conformed(const cv::Mat& frame) const
{
    const cv::Size size(m_size.width(), m_size.height());
    if (frame.empty() || frame.type() != CV_8UC3)
        return m_previous.empty() ? cv::Mat(size, CV_8UC3, cv::Scalar::all(0)) : m_previous.clone();
    if (frame.size() == size)
        return frame;
    cv::Mat out;
    cv::resize(frame, out, size, 0, 0, cv::INTER_AREA);
    return out;
}

void LTPreViewVideo::showFrame(const cv::Mat& frame, float progress, double clipFrames, double index)
{
    cv::Mat copy = frame.clone();
    if (m_writer && !m_writeFailed && !m_writer->AddMat(copy)) {
        m_writeFailed = true;
        m_quit = true;
    }
    ++m_framesRendered;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!m_exportMode || m_lastShown < 0 || now - m_lastShown >= kShownEveryMs) {
        m_lastShown = now;
        emit curImg(toImage(copy), progress);
    }
    m_videoInfo.frameCount = clipFrames;
    m_videoInfo.frameIndex = index;
    emit PostVideoInfo(m_videoInfo);
}

void LTPreViewVideo::renderClip(const SMergeInfo& clip, float progress)
{
    // A clip that does not open is left out: the composer would otherwise
    // keep playing the clip it had before.
    if (!m_composer.setVideoInfo(clip.videoPath, "", QPoint(0, 0), m_size)) {
        qCWarning(lcSlideshow) << "clip left out:" << QString::fromStdString(clip.videoPath);
        return;
    }
    m_composer.setBGSize(m_size);
    m_composer.setTitleInfo(clip.titles);
    const int frames = m_composer.GetVideoFrams();
    for (int j = 0; j < frames && waitForFrameSlot(); ++j) {
        m_previous = conformed(m_composer.Get(float(j), float(frames)));
        showFrame(m_previous, progress, frames, j);
    }
}

void LTPreViewVideo::renderSlide(const SSlide& slide, int number, int count)
{
    const cv::Mat picture = cv::imread(QFile::encodeName(slide.picture).toStdString(), cv::IMREAD_COLOR);
    TransitionInfo info;
    info.to = picture;
    info.from = m_previous.empty() ? picture : m_previous;
    info.width = m_size.width();
    info.height = m_size.height();
    info.frameCount = kClipFrames;
    info.type = slide.kind;
    float progress = 0.0f;
    for (int frame = 1; frame <= kClipFrames && waitForFrameSlot(); ++frame) {
        TransitionInfo step = info;
        step.frame = float(frame);
        m_current = m_transition.GetMat(step);
        progress = (float(number - 1) + float(frame) / kClipFrames) / float(count);
        showFrame(m_current, progress, kClipFrames, frame);
        if (frame == kClipFrames)
            m_previous = m_current;
    }
    if (!slide.title || m_quit)
        return;
    const SMergeInfo& title = *slide.title;
    const bool fits = title.maskX + title.maskWidth <= m_size.width()
                      && title.maskY + title.maskHeight <= m_size.height();
    if (fits && m_composer.setVideoInfo(title.videoPath, title.maskPath, QPoint(title.maskX, title.maskY),
                                        QSize(title.maskWidth, title.maskHeight))) {
        m_composer.setBGSize(m_size);
        m_composer.setTitleInfo(title.titles);
        for (int k = 0; k < kClipFrames && waitForFrameSlot(); ++k) {
            m_current = conformed(m_composer.Get(m_previous.clone(), float(k), float(kClipFrames - 1), 0, false));
            showFrame(m_current, progress, kClipFrames, k);
        }
    }
    m_previous = m_current;
    for (int l = 0; l < kClipFrames && waitForFrameSlot(); ++l)
        showFrame(m_previous, progress, kClipFrames, l);
}

void LTPreViewVideo::run()
{
    emit beginVideoprocess();
    m_writeFailed = false;
    if (m_exportMode && !m_opener && !m_ending && m_slides.isEmpty()) {
        // An empty video helps no one.
        m_playing = false;
        emit exportFailed(tr("The slideshow has no photos and no opener or ending to export."));
        emit endVideoprocess();
        return;
    }
    if (m_exportMode) {
        qCDebug(lcSlideshow) << "merge video" << m_outputPath;
        m_writer = std::make_unique<Clipmora>();
        if (!m_writer->Init(QFile::encodeName(m_outputPath).toStdString(), m_fourcc.toStdString(), m_fps,
                            m_size)) {
            const QString why = QString::fromStdString(m_writer->lastError());
            m_writer.reset();
            m_playing = false;
            qCWarning(lcSlideshow) << "the video cannot be written:" << why;
            emit exportFailed(tr("The video cannot be written: %1").arg(why));
            emit endVideoprocess();
            return;
        }
    } else {
        qCDebug(lcSlideshow) << "preview";
    }

    if (m_opener && !m_quit)
        renderClip(*m_opener, 0.0f);
    for (int i = 0; i < m_slides.size() && !m_quit; ++i)
        renderSlide(m_slides[i], i + 1, int(m_slides.size()));
    if (m_ending && !m_quit)
        renderClip(*m_ending, m_slides.isEmpty() ? 0.0f : 1.0f);

    const bool stopped = m_quit;
    if (m_writer) {
        const bool closed = m_writer->Close();
        const QString why = QString::fromStdString(m_writer->lastError());
        m_writer.reset();
        if (m_writeFailed || !closed) {
            m_playing = false;
            std::remove(QFile::encodeName(m_outputPath).constData());
            emit exportFailed(tr("The video cannot be written: %1").arg(why));
            emit endVideoprocess();
            return;
        }
    }
    m_playing = false;
    if (!m_exportMode)
        return;
    if (stopped)
        skipMusic(tr("the export was stopped"));
    else
        addMusic();
    emit endVideoprocess();
}

void LTPreViewVideo::skipMusic(const QString& reason)
{
    qCWarning(lcSlideshow) << "music skipped:" << reason;
    emit musicSkipped(reason);
}

// Fits the trimmed music to the video's length (looped when shorter, cut
// when longer) and muxes it in. The mux goes into a fresh name beside the
// video and replaces it only when ffmpeg reports success, so a killed or
// failed run leaves the silent video as it was.
void LTPreViewVideo::addMusic()
{
    const QString music = CGlobalValue::tmpAudioPath();
    qCDebug(lcSlideshow) << "--------视频:" << m_outputPath;
    if (!QFileInfo(music).isFile()) {
        qCDebug(lcSlideshow) << "no out file:" << music; // no music chosen: a silent video
        return;
    }
    if (!QFileInfo(m_outputPath).isFile()) {
        qCWarning(lcSlideshow) << "no video file:" << m_outputPath;
        return;
    }
    const double musicSeconds = durationOf(music);
    if (musicSeconds < kShortestMusic) {
        skipMusic(musicSeconds < 0 ? tr("the length of the music cannot be read")
                                   : tr("the music is shorter than one second"));
        return;
    }
    const double videoSeconds = m_framesRendered / m_fps;
    const QFileInfo video(m_outputPath);
    QTemporaryFile merged(video.absolutePath() + "/." + video.completeBaseName() + "_merge_XXXXXX."
                          + video.suffix());
    if (!merged.open()) {
        skipMusic(tr("no room beside the video for the merge"));
        return;
    }
    merged.close();
    qCDebug(lcSlideshow) << "--merge:" << merged.fileName();
    const FfmpegResult result = runFfmpeg(
        {"-y", "-nostdin", "-v", "error", "-i", ffmpegFile(m_outputPath), "-stream_loop", "-1", "-i",
         ffmpegFile(music), "-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-c:a", "copy", "-t",
         QString::number(videoSeconds, 'f', 3), ffmpegFile(merged.fileName())},
        true, kMuxTimeoutMs);
    if (!result.ok) {
        qCWarning(lcSlideshow) << "merge failed:" << result.exitCode << result.output;
        skipMusic(result.timedOut ? tr("merging the music took too long") : tr("ffmpeg could not merge the music"));
        return;
    }
    if (std::rename(QFile::encodeName(merged.fileName()).constData(), QFile::encodeName(m_outputPath).constData())
        != 0) {
        skipMusic(tr("the merged video cannot replace the silent one"));
        return;
    }
    merged.setAutoRemove(false);
    qCDebug(lcSlideshow) << "---------------end";
}
