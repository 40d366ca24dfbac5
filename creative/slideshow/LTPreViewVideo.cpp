#include "slideshow/LTPreViewVideo.h"

#include "Clipmora.h"
#include "base/FfmpegRunner.h"
#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "records/SBasicInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "slideshow/CMusic.h"
#include "records/SPageStyle.h"
#include "slideshow/CTitleLine.h"
#include "slideshow/SlideshowLog.h"
#include "base/OutputFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShownEveryMs = 40;   // how often an export shows its progress frame
constexpr int kDesignWidth = 1920;  // template coordinates are in this 16:9 space
constexpr int kDesignHeight = 1080;
constexpr int kMuxTimeoutMs = 10 * 60 * 1000;
constexpr double kShortestMusic = 1.0; // seconds

// The slideshow's music file as ffmpeg reports it.
struct SMusicFile
{
    double seconds = -1.0; // -1 when the report says no length
    double fadeOut = 0.0;  // the fade-out chosen for it, 0 for none
};

// One look at the music file: "Duration: 00:01:02.50" and its fade-out tag.
SMusicFile probeMusic(const QString& file)
{
    // "-t 0" into the null muxer: ffmpeg reads the header, reports and exits 0.
    const FfmpegResult result
        = runFfmpeg({"-nostdin", "-hide_banner", "-i", ffmpegFile(file), "-t", "0", "-f", "null", "-"}, true);
    const QString report = QString::fromUtf8(result.output);
    SMusicFile music;
    static const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = duration.match(report);
    if (match.hasMatch())
        music.seconds
            = match.captured(1).toInt() * 3600.0 + match.captured(2).toInt() * 60.0 + match.captured(3).toDouble();
    static const QRegularExpression fade(QStringLiteral("^\\s*%1\\s*:\\s*(\\d{1,3})\\s*$").arg(QLatin1String(CMusic::kFadeOutTag)),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch tag = fade.match(report);
    if (tag.hasMatch())
        music.fadeOut = tag.captured(1).toInt();
    return music;
}

// The filter that ends music longer than the video with its chosen fade-out
// over the video's last seconds (at most half the video); none when the
// music is shorter, so each pass keeps the fade it was cut with.
QStringList endingFade(const SMusicFile& music, double videoSeconds)
{
    if (music.fadeOut <= 0.0 || videoSeconds <= 0.0 || music.seconds <= videoSeconds)
        return {};
    const double length = std::min(music.fadeOut, videoSeconds / 2.0);
    return {"-af", QStringLiteral("afade=t=out:st=%1:d=%2")
                       .arg(QString::number(videoSeconds - length, 'f', 3), QString::number(length, 'f', 3))};
}

QImage toImage(const cv::Mat& bgr)
{
    return QImage(bgr.data, bgr.cols, bgr.rows, int(bgr.step[0]), QImage::Format_BGR888).copy();
}

// A picture as the transitions take it: 8-bit BGR, its own pixels; empty for a null one.
cv::Mat toMat(const QImage& picture)
{
    if (picture.isNull())
        return cv::Mat();
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull())
        return cv::Mat();
    return cv::Mat(bgr.height(), bgr.width(), CV_8UC3, const_cast<uchar*>(bgr.constBits()), size_t(bgr.bytesPerLine()))
        .clone();
}

} // namespace

LTPreViewVideo::LTPreViewVideo(QObject* parent)
    : QThread(parent)
{
    qRegisterMetaType<VideoInfo>();
    m_timer = new QTimer(this);
    // The preview shows one timeline frame per tick, at the pace the video
    // plays, so a photo's length can be judged from it.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(previewTickMs());
    // The clock stops itself at its first tick after a run (TimerTimeOut): a
    // queued finished() of one run would stop the clock of the next.
    connect(m_timer, &QTimer::timeout, this, &LTPreViewVideo::TimerTimeOut);
    // A run asked for while a preview was ending starts once it has.
    connect(this, &QThread::finished, this, &LTPreViewVideo::startPending, Qt::QueuedConnection);
    m_next.folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    m_next.name = QStringLiteral("brevanta");
    m_next.suffix = QStringLiteral(".mp4");
    m_next.size = QSize(videoWidth(), videoHeight());
}

LTPreViewVideo::~LTPreViewVideo()
{
    quit();
    wait();
}

void LTPreViewVideo::setOutput(QString dir, QString name, QString fourcc, QString suffix, double fps, QSize size)
{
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
    suffix.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (size.width() < 2 || size.height() < 2)
        size = QSize(videoWidth(), videoHeight());
    // A run going keeps its own copy: only the next one reads these.
    m_next.folder = dir;
    m_next.name = name;
    m_next.suffix = suffix;
    m_next.fourcc = fourcc;
    m_next.fps = fps > 0.0 && fps <= 240.0 ? fps : kTimelineFps;
    m_next.size = QSize(size.width() & ~1, size.height() & ~1);
    qCDebug(lcSlideshow) << "m_code" << m_next.fourcc << m_next.fps << m_next.size;
}

namespace {

// The frames the composer plays of a clip (none when it does not open).
int clipFrames(const std::string& video)
{
    Torvelle probe;
    if (!probe.setVideoInfo(video, "", QPoint(0, 0), QSize(kDesignWidth, kDesignHeight)))
        return 0;
    return probe.GetVideoFrams();
}

// Removes a file of the run's own, when there is one.
void dropFile(const QString& file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

int clipFrames(const SPageStyle* page)
{
    return page ? clipFrames(QFile::encodeName(page->videoPath).toStdString()) : 0;
}

} // namespace

double LTPreViewVideo::showSeconds(const SPageStyle* opener, const SPageStyle* ending,
                                   const QList<SImageModelData*>& slides)
{
    qint64 frames = qint64(clipFrames(opener)) + clipFrames(ending);
    for (const SImageModelData* item : slides) {
        if (item)
            frames += item->title ? 3 * kClipFrames : kClipFrames;
    }
    return double(frames) / kTimelineFps;
}

void LTPreViewVideo::setAudioBitrate(int kbps)
{
    if (kbps < 32 || kbps > 512)
        kbps = 192;
    if (kbps == m_next.audioKbps)
        return;
    m_next.audioKbps = kbps;
    emit audioBitrateChanged();
}

void LTPreViewVideo::setVideoBitrate(int kbps)
{
    if (kbps < 100 || kbps > 100000)
        kbps = 8000;
    if (kbps == m_next.videoKbps)
        return;
    m_next.videoKbps = kbps;
    emit videoBitrateChanged();
}

std::optional<SMergeInfo> LTPreViewVideo::toMergeInfo(const SPageStyle* page, float scale) const
{
    if (!page)
        return std::nullopt;
    SMergeInfo info;
    info.name = page->name.toStdString();
    info.folderPath = QFile::encodeName(page->folderPath).toStdString();
    info.videoPath = QFile::encodeName(page->videoPath).toStdString();
    info.maskPath = QFile::encodeName(page->maskPath).toStdString();
    info.maskWidth = int(page->maskWidth * scale);
    info.maskHeight = int(page->maskHeight * scale);
    info.maskX = int(page->maskX * scale);
    info.maskY = int(page->maskY * scale);
    info.onlyVideo = page->onlyVideo;
    info.isErode = page->isErode;
    for (const SPageText* line : page->texts) {
        if (line)
            info.titles.append(CTitleLine::textInfo(*line, scale));
    }
    return info;
}

bool LTPreViewVideo::startVideo(SPageStyle* opener, SPageStyle* ending, QList<SImageModelData*> slides,
                                bool exportMode)
{
    if (m_exporting) {
        // An export ends by its own end or the user's stop, never by another window.
        const QString message = exportMode
            ? tr("A video is being exported. The next export can start when it has finished.")
            : tr("A video is being exported. The preview can be played when the export has finished.");
        qCInfo(lcSlideshow) << "refused:" << message;
        emit refused(message);
        return false;
    }
    qCDebug(lcSlideshow) << "-----------xx:" << exportMode << slides.size();
    SRun run;
    run.exportMode = exportMode;
    run.output = m_next;
    // The 16:9 design fitted into the frame and centred; template coordinates
    // are in its 1920-wide space, so the canvas width alone decides the scale.
    const QSize frame = run.output.size;
    const double fit = std::min(double(frame.width()) / kDesignWidth, double(frame.height()) / kDesignHeight);
    run.canvas = QSize(std::clamp(int(std::lround(kDesignWidth * fit)), 2, frame.width()),
                       std::clamp(int(std::lround(kDesignHeight * fit)), 2, frame.height()));
    run.offset = QPoint((frame.width() - run.canvas.width()) / 2, (frame.height() - run.canvas.height()) / 2);
    const float scale = float(run.canvas.width()) / kDesignWidth;
    run.opener = toMergeInfo(opener, scale);
    run.ending = toMergeInfo(ending, scale);
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (const SImageModelData* item : slides) {
        if (!item)
            continue;
        SSlide slide;
        // From the original with its edit, never the working-size files.
        slide.picture = CEditRender(*item);
        slide.kind = item->animalIndex;
        if (slide.kind == -1)
            slide.kind = run.slides.isEmpty() ? 0 : int(random.bounded(50));
        slide.title = toMergeInfo(item->title.get(), scale);
        run.slides.append(slide);
    }
    if (exportMode && !m_exporting.exchange(true))
        emit exportingChanged();
    if (isRunning()) {
        // A preview: it ends at its next frame, and this run follows it.
        m_pending = std::move(run);
        m_quit = true;
        m_ticks.release();
        return true;
    }
    m_pending.reset();
    launch(std::move(run));
    return true;
}

void LTPreViewVideo::launch(SRun run)
{
    m_run = std::move(run);
    m_quit = false;
    m_playing = true;
    m_previous.release();
    m_current.release();
    m_videoInfo = VideoInfo();
    m_framesRendered = 0;
    m_framesWritten = 0;
    m_lastShown = -1;
    while (m_ticks.tryAcquire()) {
    }
    m_timer->start();
    start();
}

void LTPreViewVideo::startPending()
{
    if (!m_pending || isRunning())
        return;
    SRun run = std::move(*m_pending);
    m_pending.reset();
    launch(std::move(run));
}

void LTPreViewVideo::dropPending()
{
    if (!m_pending)
        return;
    // Only a preview is ever followed by a pending run, so a pending export
    // was the only one.
    const bool wasExport = m_pending->exportMode;
    m_pending.reset();
    if (wasExport && m_exporting.exchange(false))
        emit exportingChanged();
}

void LTPreViewVideo::quit()
{
    dropPending();
    m_quit = true;
    m_ticks.release(); // wakes a run that waits for its frame slot
}

void LTPreViewVideo::stopPreview()
{
    if (m_pending && !m_pending->exportMode)
        m_pending.reset();
    if (isRunning() && !m_run.exportMode) {
        m_quit = true;
        m_ticks.release();
    }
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
    if (m_run.exportMode)
        return !m_quit;
    while (!m_quit) {
        if (m_ticks.tryAcquire(1, 100))
            return !m_quit;
    }
    return false;
}

cv::Mat LTPreViewVideo::conformed(const cv::Mat& frame) const
{
    const cv::Size size(m_run.canvas.width(), m_run.canvas.height());
    if (frame.empty() || frame.type() != CV_8UC3)
        return m_previous.empty() ? cv::Mat(size, CV_8UC3, cv::Scalar::all(0)) : m_previous.clone();
    if (frame.size() == size)
        return frame;
    cv::Mat out;
    cv::resize(frame, out, size, 0, 0, cv::INTER_AREA);
    return out;
}

// The canvas in the output frame, centred on black.
cv::Mat LTPreViewVideo::framed(const cv::Mat& canvas) const
{
    const QSize size = m_run.output.size;
    if (canvas.cols == size.width() && canvas.rows == size.height())
        return canvas;
    cv::Mat out(size.height(), size.width(), CV_8UC3, cv::Scalar::all(0));
    const cv::Rect place(m_run.offset.x(), m_run.offset.y(), canvas.cols, canvas.rows);
    canvas.copyTo(out(place & cv::Rect(0, 0, out.cols, out.rows)));
    return out;
}

// Output frame i shows the timeline frame of its moment, floor(i * 25 / fps):
// the timeline frame just made is written as often as output frames fall
// within it (none, once or more).
void LTPreViewVideo::writeFrame(cv::Mat& frame)
{
    if (!m_writer || m_writeFailed)
        return;
    const double due = m_framesRendered * m_run.output.fps / kTimelineFps;
    const int last = int(std::ceil(due - 1e-6));
    while (m_framesWritten < last) {
        if (!m_writer->AddMat(frame)) {
            m_writeFailed = true;
            m_quit = true;
            return;
        }
        ++m_framesWritten;
    }
}

void LTPreViewVideo::showFrame(const cv::Mat& frame, float progress, double clipFrames, double index)
{
    cv::Mat out = framed(conformed(frame));
    ++m_framesRendered;
    writeFrame(out);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!m_run.exportMode || m_lastShown < 0 || now - m_lastShown >= kShownEveryMs) {
        m_lastShown = now;
        emit curImg(toImage(out), progress);
    }
    m_videoInfo.frameCount = clipFrames;
    m_videoInfo.frameIndex = index;
    emit PostVideoInfo(m_videoInfo);
}

void LTPreViewVideo::renderClip(const SMergeInfo& clip, float progress)
{
    // A clip that does not open is left out: the composer would otherwise
    // keep playing the clip it had before.
    if (!m_composer.setVideoInfo(clip.videoPath, "", QPoint(0, 0), m_run.canvas)) {
        qCWarning(lcSlideshow) << "clip left out:" << QString::fromStdString(clip.videoPath);
        return;
    }
    m_composer.setBGSize(m_run.canvas);
    m_composer.setTitleInfo(clip.titles);
    const int frames = m_composer.GetVideoFrams();
    for (int j = 0; j < frames && waitForFrameSlot(); ++j) {
        m_previous = conformed(m_composer.Get(float(j), float(frames)));
        showFrame(m_previous, progress, frames, j);
    }
}

void LTPreViewVideo::renderSlide(const SSlide& slide, int number, int count)
{
    QString why;
    const cv::Mat picture = toMat(slide.picture.render(m_run.canvas, &why));
    if (picture.empty())
        qCWarning(lcSlideshow) << "slide without its photo:" << slide.picture.original() << why;
    TransitionInfo info;
    info.to = picture;
    info.from = m_previous.empty() ? picture : m_previous;
    info.width = m_run.canvas.width();
    info.height = m_run.canvas.height();
    info.frameCount = kClipFrames;
    info.type = slide.kind;
    float progress = 0.0f;
    for (int frame = 1; frame <= kClipFrames && waitForFrameSlot(); ++frame) {
        TransitionInfo step = info;
        step.frame = float(frame);
        m_current = conformed(m_transition.GetMat(step));
        progress = (float(number - 1) + float(frame) / kClipFrames) / float(count);
        showFrame(m_current, progress, kClipFrames, frame);
        if (frame == kClipFrames)
            m_previous = m_current;
    }
    if (!slide.title || m_quit)
        return;
    // A box that reaches past the frame is clipped to it by the composer.
    const SMergeInfo& title = *slide.title;
    if (m_composer.setVideoInfo(title.videoPath, title.maskPath, QPoint(title.maskX, title.maskY),
                                QSize(title.maskWidth, title.maskHeight))) {
        m_composer.setBGSize(m_run.canvas);
        m_composer.setTitleInfo(title.titles);
        for (int k = 0; k < kClipFrames && waitForFrameSlot(); ++k) {
            m_current = conformed(m_composer.Get(m_previous.clone(), float(k), float(kClipFrames - 1), 0, false));
            showFrame(m_current, progress, kClipFrames, k);
        }
    } else {
        qCWarning(lcSlideshow) << "title clip left out:" << QString::fromStdString(title.videoPath);
    }
    m_previous = m_current;
    for (int l = 0; l < kClipFrames && waitForFrameSlot(); ++l)
        showFrame(m_previous, progress, kClipFrames, l);
}

void LTPreViewVideo::renderShow()
{
    if (m_run.opener && !m_quit)
        renderClip(*m_run.opener, 0.0f);
    for (int i = 0; i < m_run.slides.size() && !m_quit; ++i)
        renderSlide(m_run.slides[i], i + 1, int(m_run.slides.size()));
    if (m_run.ending && !m_quit)
        renderClip(*m_run.ending, m_run.slides.isEmpty() ? 0.0f : 1.0f);
}

void LTPreViewVideo::run()
{
    emit beginVideoprocess();
    m_writeFailed = false;
    m_savedPath.clear();
    if (!m_run.exportMode) {
        qCDebug(lcSlideshow) << "preview";
        renderShow();
        m_playing = false;
        return;
    }
    exportShow();
    m_playing = false;
    if (m_exporting.exchange(false))
        emit exportingChanged();
    emit endVideoprocess();
}

// Writes the show into a hidden file of its own in the target folder, adds
// the music, and only then gives it its name; on every other way out that
// file goes, and nothing else in the folder is touched.
void LTPreViewVideo::exportShow()
{
    if (!m_run.opener && !m_run.ending && m_run.slides.isEmpty()) {
        // An empty video helps no one.
        emit exportFailed(tr("The slideshow has no photos and no opener or ending to export."));
        return;
    }
    const SOutput& out = m_run.output;
    qCDebug(lcSlideshow) << "merge video" << out.folder << out.name + out.suffix;
    // Only an export that runs makes its folder (a preview, or a refused run,
    // leaves the disk as it was), and one that saves no video takes the
    // folders it made away again.
    QString why;
    const QStringList made = makeFolder(out.folder, &why);
    if (!why.isEmpty())
        qCWarning(lcSlideshow) << "---create faild !" << out.folder << why;
    else if (!made.isEmpty())
        qCDebug(lcSlideshow) << "not exists, ready create: " << out.folder;
    const auto removeMade = qScopeGuard([this, &made] {
        if (m_savedPath.isEmpty())
            removeEmptyFolders(made);
    });
    const QString work = reserveHiddenFile(out.folder, out.name, out.suffix, &why);
    if (work.isEmpty()) {
        qCWarning(lcSlideshow) << "the video cannot be written into" << out.folder << why;
        emit exportFailed(tr("The video cannot be written into %1: %2").arg(out.folder, why));
        return;
    }
    m_writer = std::make_unique<Clipmora>();
    if (!m_writer->Init(QFile::encodeName(work).toStdString(), out.fourcc.toStdString(), out.fps, out.size,
                         out.videoKbps)) {
        why = QString::fromStdString(m_writer->lastError()).replace(work, out.folder + "/" + out.name + out.suffix);
        m_writer.reset();
        QFile::remove(work);
        qCWarning(lcSlideshow) << "the video cannot be written:" << why;
        emit exportFailed(tr("The video cannot be written: %1").arg(why));
        return;
    }
    startMusicEncoding();
    renderShow();
    const bool closed = m_writer->Close();
    why = QString::fromStdString(m_writer->lastError());
    m_writer.reset();
    if (m_writeFailed || !closed) {
        dropFile(takeEncodedMusic());
        QFile::remove(work);
        emit exportFailed(tr("The video cannot be written: %1").arg(why));
        return;
    }
    if (m_quit)
        dropFile(takeEncodedMusic());
    const QString finished = m_quit ? work : addMusic(work);
    if (m_quit) {
        QFile::remove(finished);
        qCInfo(lcSlideshow) << "export stopped; its file removed";
        emit exportFailed(tr("The export was stopped; no video was saved."));
        return;
    }
    m_savedPath = moveToFreeName(finished, out.folder, out.name + out.suffix, &why);
    if (m_savedPath.isEmpty()) {
        QFile::remove(finished);
        emit exportFailed(tr("The finished video cannot be named in %1: %2").arg(out.folder, why));
        return;
    }
    qCInfo(lcSlideshow) << "video saved:" << m_savedPath;
    emit exportSaved(m_savedPath);
}

void LTPreViewVideo::skipMusic(const QString& reason)
{
    qCWarning(lcSlideshow) << "music skipped:" << reason;
    emit musicSkipped(reason);
}

void LTPreViewVideo::startMusicEncoding()
{
    const QString music = CGlobalValue::tmpAudioPath();
    if (!QFileInfo(music).isFile())
        return;
    const SMusicFile probed = probeMusic(music);
    if (probed.seconds < kShortestMusic)
        return;
    // The run's length as it will be written, and a second to spare: the mux
    // cuts the music to the frames written.
    qint64 frames = 0;
    if (m_run.opener)
        frames += clipFrames(m_run.opener->videoPath);
    if (m_run.ending)
        frames += clipFrames(m_run.ending->videoPath);
    for (const SSlide& slide : m_run.slides)
        frames += slide.title ? 3 * kClipFrames : kClipFrames;
    const double planned = double(frames) / kTimelineFps;
    const SOutput& out = m_run.output;
    QString why;
    m_encodedMusic = reserveHiddenFile(out.folder, out.name, QStringLiteral(".m4a"), &why);
    if (m_encodedMusic.isEmpty())
        return;
    m_musicEncoded = false;
    m_encodedFor = planned;
    const QStringList args = QStringList{"-y", "-nostdin", "-v", "error", "-stream_loop", "-1", "-i", ffmpegFile(music),
                                         "-vn"}
                             + endingFade(probed, planned)
                             + QStringList{"-c:a", "aac", "-b:a", QStringLiteral("%1k").arg(out.audioKbps), "-t",
                                           QString::number(planned + 1.0, 'f', 3), "-f", "mp4",
                                           ffmpegFile(m_encodedMusic)};
    m_musicEncoder.reset(QThread::create([this, args] {
        const FfmpegResult result = runFfmpeg(args, true, kMuxTimeoutMs, &m_quit);
        if (!result.ok && !result.stopped)
            qCWarning(lcSlideshow) << "music encoding failed:" << result.exitCode << result.output;
        m_musicEncoded = result.ok;
    }));
    m_musicEncoder->start();
}

QString LTPreViewVideo::takeEncodedMusic()
{
    if (m_musicEncoder) {
        m_musicEncoder->wait();
        m_musicEncoder.reset();
    }
    QString encoded;
    std::swap(encoded, m_encodedMusic);
    if (!m_musicEncoded) {
        dropFile(encoded);
        encoded.clear();
    }
    return encoded;
}

// Fits the trimmed music to the video's length (looped when shorter, cut
// when longer and faded out as chosen) and muxes it into a second hidden
// file. Returns the file that holds the video afterwards: that one when the
// mux succeeded (the silent one is gone), else the silent video.
QString LTPreViewVideo::addMusic(const QString& video)
{
    // Encoded while the frames were rendered, when that went well; it goes
    // once the mux has read it, whatever the outcome.
    const QString encoded = takeEncodedMusic();
    const std::unique_ptr<const QString, void (*)(const QString*)> dropEncoded(
        &encoded, [](const QString* file) { dropFile(*file); });
    const QString music = CGlobalValue::tmpAudioPath();
    qCDebug(lcSlideshow) << "--------视频:" << video;
    if (!QFileInfo(music).isFile()) {
        qCDebug(lcSlideshow) << "no out file:" << music; // no music chosen: a silent video
        return video;
    }
    const SMusicFile probed = probeMusic(music);
    if (probed.seconds < kShortestMusic) {
        skipMusic(probed.seconds < 0 ? tr("the length of the music cannot be read")
                                     : tr("the music is shorter than one second"));
        return video;
    }
    const SOutput& out = m_run.output;
    const double videoSeconds = m_framesWritten / out.fps;
    const QStringList fade = endingFade(probed, videoSeconds);
    // Music encoded for another length than written (a clip that did not
    // open) would fade out at the wrong moment: it is encoded again here.
    const bool encodedFits = !encoded.isEmpty()
                             && (std::abs(m_encodedFor - videoSeconds) <= 1.0 / out.fps + 1e-3
                                 || (fade.isEmpty() && endingFade(probed, m_encodedFor).isEmpty()));
    QString why;
    const QString merged = reserveHiddenFile(out.folder, out.name, out.suffix, &why);
    if (merged.isEmpty()) {
        skipMusic(tr("no room beside the video for the merge: %1").arg(why));
        return video;
    }
    qCDebug(lcSlideshow) << "--merge:" << merged;
    QStringList audio{"-c:a", "copy"};
    if (!encodedFits)
        audio = fade + QStringList{"-c:a", "aac", "-b:a", QStringLiteral("%1k").arg(out.audioKbps)};
    const FfmpegResult result = runFfmpeg(
        QStringList{"-y", "-nostdin", "-v", "error", "-i", ffmpegFile(video), "-stream_loop", "-1", "-i",
                    ffmpegFile(encodedFits ? encoded : music), "-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy"}
            + audio + QStringList{"-t", QString::number(videoSeconds, 'f', 3), ffmpegFile(merged)},
        true, kMuxTimeoutMs, &m_quit);
    if (!result.ok) {
        QFile::remove(merged);
        if (result.stopped)
            return video;
        qCWarning(lcSlideshow) << "merge failed:" << result.exitCode << result.output;
        skipMusic(result.timedOut ? tr("merging the music took too long") : tr("ffmpeg could not merge the music"));
        return video;
    }
    QFile::remove(video);
    qCDebug(lcSlideshow) << "---------------end";
    return merged;
}
