// Frames per second of 1920x1080 title-clip composition (template video laid
// over a photo through a mask video, two animated titles), against ffmpeg's
// own overlay + drawtext filter graph on the same inputs.
#include "Torvelle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// Both sides use this count: it sets the length of the generated clips, the number of composer
// calls and ffmpeg's -frames:v. At rate=25 the clips last 150 / 25 = 6 seconds.
const int kFrames = 150;
const int kRuns = 3;
// Feeds only ffmpeg's input generators and the message. The composer's QSize values and the title
// coordinates are written out separately, so a new size must be changed there too.
const char* kSize = "1920x1080";

// The timer starts before the process does, so launch cost is included. elapsed is written once
// the process has finished, even if its exit code then makes the result false; on a timeout or
// failed start it stays untouched.
bool run(const QString& program, const QStringList& arguments, qint64* elapsed = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return false;
    if (elapsed)
        *elapsed = timer.nsecsElapsed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool ffmpeg(const QStringList& arguments, qint64* elapsed = nullptr)
{
    return run("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments, elapsed);
}

QString fontFile()
{
    QProcess process;
    process.start("fc-match", {"-f", "%{file}", "Liberation Sans"});
    process.waitForFinished(10000);
    // Empty when fc-match cannot be run, which main treats as failed inputs. fc-match answers with
    // the closest installed font, so both sides get the same file even where Liberation Sans is
    // absent.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// y is not drawtext's y: main gives the ffmpeg counterpart a value one font size smaller, 400 - 64
// = 336 and 800 - 64 = 736. Change the font size or a position on both sides together.
TextInfo title(const std::string& font, const std::string& text, int kind, int y)
{
    TextInfo info;
    info.fontPath = font;
    info.fontSize = 64;
    info.text = text;
    info.animationType = kind;
    info.x = 960;
    info.y = y;
    info.duration = 60;
    return info;
}

// Escapes a path for a filter graph option value.
QString filterPath(QString path)
{
    // Backslashes must be doubled first. Done last, that step would also double the ones added for
    // colons and quotes: a:b has to become a\:b, not a\\:b.
    return path.replace("\\", "\\\\").replace(":", "\\:").replace("'", "\\'");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString bg = dir.filePath("photo.png");
    const QString video = dir.filePath("template.mp4");
    const QString mask = dir.filePath("mask.mp4");
    const QString font = fontFile();
    std::printf("making %d frames of %s inputs...\n", kFrames, kSize);
    const QString frames = QString::number(kFrames);
    const QStringList h264{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
    if (!ffmpeg({"-f", "lavfi", "-i", QString("testsrc2=size=%1").arg(kSize), "-frames:v", "1", bg})
        || !ffmpeg(QStringList{"-f", "lavfi", "-i", QString("testsrc2=size=%1:rate=25").arg(kSize),
                               "-frames:v", frames} + h264 + QStringList{video})
        || !ffmpeg(QStringList{"-f", "lavfi", "-i", QString("gradients=size=%1:rate=25:speed=0.05").arg(kSize),
                               "-frames:v", frames} + h264 + QStringList{mask})
        || font.isEmpty()) {
        std::fprintf(stderr, "could not make the inputs\n");
        return 1;
    }

    // Decoded before any timer starts, so the composer's figures leave out reading the PNG.
    const cv::Mat photo = cv::imread(QFile::encodeName(bg).toStdString());
    const std::string fontPath = QFile::encodeName(font).toStdString();
    // Best of a few runs on each side: the machine may be busy with other work.
    double ours = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        int made = 0;
        {
            // Opening the clips is part of the work, as it is for ffmpeg.
            Torvelle composer;
            composer.setVideoInfo(QFile::encodeName(video).toStdString(), QFile::encodeName(mask).toStdString(),
                                  QPoint(0, 0), QSize(1920, 1080));
            composer.setBGSize(QSize(1920, 1080));
            composer.setTitleInfo({title(fontPath, "Summer by the sea", 1, 400),
                                   title(fontPath, "Brevanta slideshow", 2, 800)});
            for (int pos = 0; pos < kFrames; ++pos)
                made += composer.Get(photo, pos, pos, 0, false).empty() ? 0 : 1;
        }
        // The composer's scope has closed by now, so its destruction is timed along with opening
        // the clips. Only non-empty frames count towards the rate.
        const double fps = made / (timer.nsecsElapsed() / 1e9);
        std::printf("Torvelle run %d: %d frames, %.1f fps\n", run + 1, made, fps);
        ours = std::max(ours, fps);
    }

    // The photo is decoded once and repeated, as the composer is handed it decoded.
    const QString text = QString("drawtext=fontfile='%1':fontsize=64:fontcolor=white:text='%2':x='%3':y=%4");
    // The mask becomes 255 above luma 20 and 0 elsewhere, and serves as the clip's alpha. The
    // photo loops without end, so shortest=1 lets the clip end the overlay. The titles slide in
    // over 60 frames: with w=1920 and tw=600 the first goes from x=-600 to 1260-600=660, which is
    // centred, and the second from 1920 to the same 660.
    const QString graph =
        "[0:v]loop=loop=-1:size=1:start=0[bg];"
        "[2:v]format=gray,lut=y='if(gt(val\\,20)\\,255\\,0)'[m];[1:v][m]alphamerge[fg];"
        "[bg][fg]overlay=0:0:shortest=1,"
        + text.arg(filterPath(font), "Summer by the sea", "(w/2+tw/2)*min(n/60\\,1)-tw", "336") + ","
        + text.arg(filterPath(font), "Brevanta slideshow", "w-(w/2+tw/2)*min(n/60\\,1)", "736")
        + ",format=bgr24";
    double theirs = 0;
    for (int run = 0; run < kRuns; ++run) {
        qint64 elapsed = 0;
        // The null muxer discards the frames, so no encoding or file writing is timed.
        if (!ffmpeg({"-i", bg, "-i", video, "-i", mask, "-filter_complex", graph, "-frames:v", frames,
                     "-f", "null", "-"},
                    &elapsed)) {
            std::fprintf(stderr, "the ffmpeg filter graph failed\n");
            return 1;
        }
        const double fps = kFrames / (elapsed / 1e9);
        std::printf("ffmpeg overlay + drawtext run %d: %d frames, %.1f fps\n", run + 1, kFrames, fps);
        theirs = std::max(theirs, fps);
    }
    std::printf("Torvelle best %.1f fps, ffmpeg best %.1f fps\n", ours, theirs);
    std::printf("framecompose: %.1f fps, %.2f x ffmpeg\n", ours, ours / theirs);
    return 0;
}
