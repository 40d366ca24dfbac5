// Exports a 20-photo show with an opener, an ending, a title on every photo
// and music, at 1280x720 and at 1920x1080 (the export dialog's default), and
// builds the same show with ffmpeg's own xfade and drawtext filter graph.
// Prints both times at each size; the last line is
// "slideshow: R1 x ffmpeg at 1280x720, R2 x ffmpeg at 1920x1080" (our time
// divided by ffmpeg's). The target is at most 0.5 at both sizes.
#include "base/CGlobalValue.h"
#include "base/FfmpegRunner.h"
#include "records/SBasicInfo.h"
#include "records/SExifInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "slideshow/CFontResolver.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CMusic.h"
#include "slideshow/LTPreViewVideo.h"
#include "records/SPageStyle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPhotos = 20;
constexpr double kFps = 25.0;

QString photo(const QString& dir, int k)
{
    const QString file = dir + QString("/photo%1.jpg").arg(k);
    cv::Mat m(1080, 1440 + 40 * (k % 5), CV_8UC3);
    cv::randu(m, cv::Scalar::all(0), cv::Scalar::all(60));
    cv::rectangle(m, cv::Rect(100 + 20 * k, 100, 700, 500), cv::Scalar(40 * (k % 6), 120, 220 - 8 * k), cv::FILLED);
    cv::circle(m, cv::Point(900, 500 + 10 * k), 200, cv::Scalar(200, 200 - 5 * k, 60), cv::FILLED);
    cv::GaussianBlur(m, m, cv::Size(5, 5), 0);
    cv::imwrite(QFile::encodeName(file).toStdString(), m);
    return file;
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// Our export of the show at size against ffmpeg's; prints both and returns
// our time over ffmpeg's, or -1 when ffmpeg failed.
double compare(QSize size, const QTemporaryDir& dir, SPageStyle* opener, SPageStyle* ending,
               const QList<SImageModelData*>& slides, const QStringList& files)
{
    const int width = size.width();
    const int height = size.height();
    // Ours.
    LTPreViewVideo renderer;
    QEventLoop loop;
    QObject::connect(&renderer, &LTPreViewVideo::endVideoprocess, &loop, &QEventLoop::quit);
    renderer.setOutput(dir.path(), QString("ours %1").arg(width), "XVID", ".mp4", kFps, size);
    QElapsedTimer ours;
    ours.start();
    renderer.startVideo(opener, ending, slides, true);
    loop.exec();
    renderer.wait();
    const double ourTime = seconds(ours);
    const int frames = renderer.framesRendered();

    // ffmpeg: the opener, each photo held and cross-faded into the next with
    // its title drawn, the ending, the music looped to the length.
    const double fade = 31 / kFps;
    const double hold = 62 / kFps; // title clip and hold
    QStringList args = {"-nostdin", "-y", "-v", "error", "-i", opener->videoPath};
    for (const QString& file : files)
        args << "-loop" << "1" << "-framerate" << "25" << "-t" << QString::number(fade + hold + fade, 'f', 3) << "-i"
             << file;
    args << "-i" << ending->videoPath << "-stream_loop" << "-1" << "-i" << CGlobalValue::tmpAudioPath();
    const QString font = CFontResolver::fileForFamily("Liberation Sans", true, false);
    const QString scale = QString("scale=%1:%2:force_original_aspect_ratio=decrease,pad=%1:%2:(ow-iw)/2:(oh-ih)/2,"
                                  "setsar=1,fps=25,format=yuv420p")
                              .arg(width)
                              .arg(height);
    QString graph = "[0:v]" + scale + "[s0];";
    for (int k = 1; k <= kPhotos; ++k)
        graph += QString("[%1:v]%2,drawtext=fontfile='%3':text='Photo %1':x=(w-tw)/2:y=h*0.78:fontsize=%4:"
                         "fontcolor=white:borderw=2[s%1];")
                     .arg(k)
                     .arg(scale, font)
                     .arg(height * 64 / 720);
    graph += QString("[%1:v]%2[s%1];").arg(kPhotos + 1).arg(scale);
    // The opener and ending clips together: what our show has besides the
    // photos' 93 frames each; taken as two halves.
    const double clipLength = (frames - kPhotos * 93) / kFps / 2;
    double length = clipLength;
    QString last = "s0";
    for (int k = 1; k <= kPhotos + 1; ++k) {
        const QString out = QString("x%1").arg(k);
        graph += QString("[%1][s%2]xfade=transition=fade:duration=%3:offset=%4[%5];")
                     .arg(last)
                     .arg(k)
                     .arg(fade, 0, 'f', 3)
                     .arg(length - fade, 0, 'f', 3)
                     .arg(out);
        length += (k <= kPhotos ? fade + hold + fade : clipLength) - fade;
        last = out;
    }
    graph.chop(1);
    args << "-filter_complex" << graph << "-map" << "[" + last + "]" << "-map" << QString("%1:a").arg(kPhotos + 2)
         << "-c:v" << "mpeg4" << "-b:v" << QString::number(width * height * 25 / 6) << "-g" << "12" << "-bf" << "0"
         << "-c:a" << "copy" << "-t" << QString::number(length, 'f', 3) << dir.filePath(QString("ffmpeg %1.mp4").arg(width));
    QElapsedTimer theirs;
    theirs.start();
    const FfmpegResult result = runFfmpeg(args, true, 20 * 60 * 1000);
    const double ffmpegTime = seconds(theirs);
    if (!result.ok) {
        std::printf("ffmpeg failed: %s\n", result.output.constData());
        return -1.0;
    }

    std::printf("photos: %d at %dx%d, %d frames (%.1f s of video)\n", kPhotos, width, height, frames, frames / kFps);
    std::printf("ours (transitions, template titles, writer, music mux): %.2f s\n", ourTime);
    std::printf("ffmpeg (xfade, drawtext, mpeg4, music): %.2f s for %.1f s of video\n", ffmpegTime, length);
    return ourTime / ffmpegTime;
}

} // namespace

int main(int argc, char** argv)
{
    // The music cut and the settings go to a home of the run's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString top = BREVANTA_TOP;
    const QString fonts = top + "/templates/Font/";
    std::unique_ptr<SPageStyle> opener(CMouldStyleInfo::parseTemplate(top + "/templates/StartEnd/1/", fonts));
    std::unique_ptr<SPageStyle> ending(CMouldStyleInfo::parseTemplate(top + "/templates/StartEnd/2/", fonts));
    std::unique_ptr<SPageStyle> title(CMouldStyleInfo::parseTemplate(top + "/templates/Title/1/", fonts));
    if (!opener || !ending || !title) {
        std::printf("the set-up's templates are missing under %s/templates (run scripts/setup.sh)\n", qPrintable(top));
        std::printf("slideshow: not run\n");
        return 1;
    }

    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;
    QList<SImageModelData*> slides;
    QStringList files;
    for (int k = 0; k < kPhotos; ++k) {
        files << photo(dir.path(), k);
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = files.last();
        infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::make_unique<SExifInfo>()));
        auto item = std::make_unique<SImageModelData>();
        item->info = infos.back().get();
        item->animalIndex = 1; // cross-fade, as ffmpeg's xfade "fade"
        item->title.reset(title->clone());
        item->title->texts.first()->text = QString("Photo %1").arg(k + 1);
        slides << item.get();
        items.push_back(std::move(item));
    }
    const QString tone = dir.filePath("tone.mp3");
    runFfmpeg({"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", "sine=f=330:d=90", tone}, false);
    CMusic music;
    if (!music.tailoringaudio("00:00:05", "00:01:00", "3", "3", tone)) {
        std::printf("slideshow: music could not be cut\n");
        return 1;
    }

    const QSize sizes[] = {QSize(1280, 720), QSize(1920, 1080)};
    QStringList ratios;
    for (const QSize& size : sizes) {
        const double ratio = compare(size, dir, opener.get(), ending.get(), slides, files);
        if (ratio < 0) {
            std::printf("slideshow: ffmpeg reference failed\n");
            return 1;
        }
        ratios << QString("%1 x ffmpeg at %2x%3").arg(ratio, 0, 'f', 2).arg(size.width()).arg(size.height());
    }
    std::printf("slideshow: %s\n", qPrintable(ratios.join(", ")));
    return 0;
}
