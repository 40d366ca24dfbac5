#include "TestMain.h"

#include "FixtureTools.h"
#include "base/CGlobalValue.h"
#include "records/SImageModelData.h"
#include "slideshow/tests/SSlidePhotos.h"
#include "slideshow/CMusic.h"
#include "slideshow/LTPreViewVideo.h"
#include "records/SPageStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include <sys/stat.h>

using brevanta::test::runTool;

namespace {

constexpr int kOpenerFrames = 12;
constexpr int kEndingFrames = 8;

QJsonObject probeStream(const QString& file, const QString& which)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", which, "-show_entries",
                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames,duration,bit_rate", "-of", "json",
                             file},
                 &out))
        return {};
    return QJsonDocument::fromJson(out).object().value("streams").toArray().first().toObject();
}

// Mean volume in dB of the audio between from and from + length seconds.
double meanVolume(const QString& file, double from, double length)
{
    QByteArray out;
    runTool("ffmpeg", {"-nostdin", "-hide_banner", "-ss", QString::number(from), "-t", QString::number(length), "-i",
                       file, "-vn", "-af", "volumedetect", "-f", "null", "-"},
            &out);
    const QRegularExpressionMatch m = QRegularExpression("mean_volume: (-?[\\d.]+) dB").match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toDouble() : -1000.0;
}

// Frame n of a video as 8-bit BGR, decoded by ffmpeg; empty when there is none.
cv::Mat frameAt(const QString& file, int n, QSize size)
{
    QByteArray out;
    if (!runTool("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-vf", QString("select=eq(n\\,%1)").arg(n),
                            "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"},
                 &out, 120000)
        || out.size() != size.width() * size.height() * 3)
        return {};
    return cv::Mat(size.height(), size.width(), CV_8UC3, out.data()).clone();
}

// The share of pixels in rect whose channels are all within 24 of colour.
double shareOf(const cv::Mat& frame, const cv::Rect& rect, const cv::Scalar& colour)
{
    cv::Mat near;
    cv::inRange(frame(rect), colour - cv::Scalar::all(24), colour + cv::Scalar::all(24), near);
    return double(cv::countNonZero(near)) / rect.area();
}

int frameCountOf(const QJsonObject& stream)
{
    return stream.value("nb_read_frames").toString().toInt();
}

// Frames a second of a stream, from its "num/den".
double rateOf(const QJsonObject& stream)
{
    const QStringList parts = stream.value("r_frame_rate").toString().split('/');
    return parts.size() == 2 && parts[1].toDouble() > 0 ? parts[0].toDouble() / parts[1].toDouble() : 0.0;
}

const QByteArray kUsersVideo("the user's own video");

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in a folder, hidden ones too.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file of the user's that an export must leave as it is.
bool writeUsersVideo(const QString& file)
{
    QFile own(file);
    return own.open(QIODevice::WriteOnly) && own.write(kUsersVideo) == kUsersVideo.size();
}

bool makeClip(const QString& file, int frames)
{
    return runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=640x360:r=25",
                              "-frames:v", QString::number(frames), "-pix_fmt", "yuv420p", file});
}

// A page whose clip has the given number of frames, with one line of text.
std::unique_ptr<SPageStyle> page(const QString& dir, const QString& name, int frames, QRect box)
{
    auto style = std::make_unique<SPageStyle>();
    style->name = name;
    style->videoPath = dir + "/" + name + ".mp4";
    if (!makeClip(style->videoPath, frames))
        return nullptr;
    if (box.isValid()) {
        style->maskPath = dir + "/" + name + "_mask.png";
        cv::imwrite(QFile::encodeName(style->maskPath).toStdString(),
                    cv::Mat(box.height(), box.width(), CV_8UC1, cv::Scalar(255)));
        style->maskX = box.x();
        style->maskY = box.y();
        style->maskWidth = box.width();
        style->maskHeight = box.height();
    }
    auto* line = new SPageText;
    line->text = name;
    line->font = "Liberation Sans"; // a family, not a file: fontconfig finds one
    line->family = "Liberation Sans";
    line->color = "#ffcc00";
    // The line stands with the middle of its bottom edge here: its box is
    // about 120 x 72 design pixels, within (200, 300) to (400, 410).
    line->x = 300;
    line->y = 400;
    line->fontSize = 72;
    style->texts.append(line);
    return style;
}

// count photos of different sizes and colours; the others also carry a
// working colour file, which a slide is never drawn from (it is the photo's
// own file here, so the frames are the same either way).
SSlidePhotos photos(const QString& dir, int count)
{
    SSlidePhotos p;
    for (int i = 0; i < count; ++i) {
        const QString file = dir + QString("/photo %1.jpg").arg(i);
        cv::Mat m(300 + 40 * i, 500 - 30 * i, CV_8UC3, cv::Scalar(40 * i, 200 - 50 * i, 100));
        cv::imwrite(QFile::encodeName(file).toStdString(), m);
        SImageModelData* item = p.add(file);
        if (i > 0)
            item->colorFile = file;
        item->animalIndex = i == 0 ? -1 : i * 7;
    }
    return p;
}

// Counts frames on the test's thread: the renderer emits from its worker.
struct SFrameCounter : QObject
{
    int count = 0;
    explicit SFrameCounter(LTPreViewVideo* renderer)
    {
        connect(renderer, &LTPreViewVideo::PostVideoInfo, this, [this] { ++count; }, Qt::QueuedConnection);
    }
};

} // namespace

class TestSlideshowRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SPageStyle> m_opener;
    std::unique_ptr<SPageStyle> m_ending;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_opener = page(m_dir.path(), "opener", kOpenerFrames, QRect());
        m_ending = page(m_dir.path(), "ending", kEndingFrames, QRect());
        QVERIFY(m_opener && m_ending);
    }

    void exportWritesTheShowWithItsMusic()
    {
        SSlidePhotos show = photos(m_dir.path(), 3);
        show.items[1]->title = page(m_dir.path(), "title", 40, QRect(480, 270, 960, 540));
        // A box past the right edge: clipped to the frame, never dropped.
        show.items[2]->title = page(m_dir.path(), "wide", 40, QRect(1000, 100, 1000, 400));
        QVERIFY(show.items[1]->title && show.items[2]->title);
        // Ten seconds of tone, cut to three with fades: the show loops it.
        const QString tone = m_dir.filePath("tone.mp3");
        QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=10", tone}));
        CMusic music;
        QVERIFY(music.tailoringaudio("00:00:02", "00:00:03", "1", "1", tone));

        LTPreViewVideo renderer;
        QSignalSpy begun(&renderer, &LTPreViewVideo::beginVideoprocess);
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy failed(&renderer, &LTPreViewVideo::exportFailed);
        QSignalSpy skipped(&renderer, &LTPreViewVideo::musicSkipped);
        QSignalSpy frames(&renderer, &LTPreViewVideo::curImg);
        const QString out = m_dir.filePath("out");
        renderer.setOutput(out, "my show", "XVID", ".mp4", 25.0, QSize(640, 360));
        renderer.startVideo(m_opener.get(), m_ending.get(), show.list(), true);
        QVERIFY(ended.wait(120000));
        QVERIFY(renderer.wait(5000));
        QCOMPARE(begun.count(), 1);
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QVERIFY(skipped.isEmpty());
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.last().at(0).value<QImage>().size(), QSize(640, 360));

        // Opener, a transition per photo, two title clips with their holds, ending.
        const int expected = kOpenerFrames + 3 * 31 + 2 * 62 + kEndingFrames;
        QCOMPARE(renderer.framesRendered(), expected);
        // The length the music panel shows is the one written.
        QCOMPARE(LTPreViewVideo::showSeconds(m_opener.get(), m_ending.get(), show.list()), expected / 25.0);
        const QString file = out + "/my show.mp4";
        const QJsonObject video = probeStream(file, "v:0");
        QCOMPARE(video.value("nb_read_frames").toString().toInt(), expected);
        QCOMPARE(video.value("width").toInt(), 640);
        QCOMPARE(video.value("r_frame_rate").toString(), QStringLiteral("25/1"));
        const QJsonObject audio = probeStream(file, "a:0");
        // AAC at the bit rate asked for, as the export dialog shows it.
        QCOMPARE(renderer.audioBitrate(), 192);
        QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("aac"));
        const int defaultRate = audio.value("bit_rate").toString().toInt();
        QVERIFY(qAbs(audio.value("duration").toString().toDouble() - expected / 25.0) < 0.2);
        // Each pass of the three-second cut fades in: its start is quieter.
        QVERIFY(meanVolume(file, 0.0, 0.3) < meanVolume(file, 1.2, 0.6) - 6.0);
        QCOMPARE(namesIn(out), QStringList{"my show.mp4"}); // no merge or hidden file left behind
        QCOMPARE(renderer.savedPath(), file);

        // Another rate and size, into another container: the same show at 15
        // frames a second lasts as long.
        renderer.setOutput(out, "small", "DIVX", ".avi", 15.0, QSize(320, 240));
        renderer.setAudioBitrate(96);
        renderer.startVideo(m_opener.get(), m_ending.get(), show.list(), true);
        QVERIFY(ended.wait(120000));
        QVERIFY(renderer.wait(5000));
        const QJsonObject small = probeStream(out + "/small.avi", "v:0");
        QCOMPARE(small.value("r_frame_rate").toString(), QStringLiteral("15/1"));
        QCOMPARE(small.value("width").toInt(), 320);
        QCOMPARE(small.value("height").toInt(), 240);
        QCOMPARE(frameCountOf(small), (expected * 15 + 24) / 25);
        const QJsonObject smallAudio = probeStream(out + "/small.avi", "a:0");
        QCOMPARE(smallAudio.value("codec_name").toString(), QStringLiteral("aac"));
        const int lowRate = smallAudio.value("bit_rate").toString().toInt();
        // (A one-voice tone needs less than 192 kbps: the encoder writes less.)
        QVERIFY2(lowRate > 96000 * 3 / 4 && lowRate < 96000 * 5 / 4 && defaultRate > lowRate,
                 qPrintable(QString("%1 at 192 kbps, %2 at 96").arg(defaultRate).arg(lowRate)));
    }

    // Music longer than the video ends with the fade-out chosen for it, over
    // the video's last seconds; music shorter than the video is looped, each
    // pass with its own fades. Under a video of about eleven seconds.
    void theMusicEndsAsChosen_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("fade");
        QTest::addColumn<bool>("brokenTitle"); // the video is shorter than the show was laid out
        QTest::newRow("cut to 24 s") << "00:00:24" << "5" << false;
        QTest::newRow("cut to 24 s, a title clip left out") << "00:00:24" << "5" << true;
        QTest::newRow("cut to 4 s") << "00:00:04" << "1" << false;
    }
    void theMusicEndsAsChosen()
    {
        QFETCH(QString, length);
        QFETCH(QString, fade);
        QFETCH(bool, brokenTitle);
        const QString tone = m_dir.filePath("tone40.mp3");
        if (!QFile::exists(tone))
            QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=40", tone}));
        CMusic music;
        QVERIFY(music.tailoringaudio("00:00:00", length, fade, fade, tone));
        std::unique_ptr<SPageStyle> opener = page(m_dir.path(), "long opener", 250, QRect());
        QVERIFY(opener);
        SSlidePhotos show = photos(m_dir.path(), 1);
        if (brokenTitle) {
            show.items[0]->title = page(m_dir.path(), "broken title", 10, QRect(0, 0, 200, 100));
            QVERIFY(show.items[0]->title);
            show.items[0]->title->videoPath = m_dir.filePath("no such clip.mp4");
        }
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy skipped(&renderer, &LTPreViewVideo::musicSkipped);
        renderer.setOutput(m_dir.filePath("fades"), QTest::currentDataTag(), "XVID", ".mp4", 25.0, QSize(320, 180));
        QVERIFY(renderer.startVideo(opener.get(), nullptr, show.list(), true));
        QVERIFY(ended.wait(120000));
        QVERIFY(renderer.wait(5000));
        QVERIFY(skipped.isEmpty());
        const QString file = renderer.savedPath();
        QVERIFY(!file.isEmpty());
        const double seconds = (250 + (brokenTitle ? 62 : 31)) / 25.0;
        QCOMPARE(frameCountOf(probeStream(file, "v:0")), int(seconds * 25 + 0.5));
        QVERIFY(qAbs(probeStream(file, "a:0").value("duration").toString().toDouble() - seconds) < 0.1);
        const double first = meanVolume(file, 0.0, 1.0);
        const double middle = meanVolume(file, 5.0, 1.0);
        const double last = meanVolume(file, seconds - 1.0, 1.0);
        const QString heard = QString("first second %1 dB, middle %2 dB, last second %3 dB")
                                  .arg(first).arg(middle).arg(last);
        qInfo("%s: %s", QTest::currentDataTag(), qPrintable(heard));
        QVERIFY2(first < middle - (fade == QLatin1String("5") ? 10.0 : 3.0), qPrintable(heard)); // the fade-in is kept
        if (length == QLatin1String("00:00:24")) {
            QVERIFY2(last <= middle - 15.0, qPrintable(heard));
        } else {
            // Looped: the show ends in the third pass at full volume, and the
            // second pass ends with its own fade-out.
            QVERIFY2(qAbs(last - middle) < 2.0, qPrintable(heard));
            QVERIFY2(meanVolume(file, 7.6, 0.35) < middle - 6.0, qPrintable(heard));
        }
        QCOMPARE(namesIn(m_dir.filePath("fades")).filter(QTest::currentDataTag()).size(), 1);
        QFile::remove(CGlobalValue::tmpAudioPath());
    }

    void theVideoIsWrittenAtTheBitRateChosen()
    {
        // Photos of noise: the encoder cannot write a rate asked for in less,
        // nor (at this size) the lowest in much more.
        SSlidePhotos show;
        for (int i = 0; i < 4; ++i) {
            cv::Mat noise(720, 1280, CV_8UC3);
            cv::randu(noise, cv::Scalar::all(64), cv::Scalar::all(192));
            const QString photo = m_dir.filePath(QString("noise-%1.png").arg(i));
            QVERIFY(cv::imwrite(QFile::encodeName(photo).toStdString(), noise));
            show.add(photo);
        }
        LTPreViewVideo renderer;
        QCOMPARE(renderer.videoBitrate(), 8000); // the export dialog's first choice
        renderer.setVideoBitrate(5);
        QCOMPARE(renderer.videoBitrate(), 8000);
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        int written[2] = {};
        const int rates[2] = {2000, 15000};
        for (int r = 0; r < 2; ++r) {
            renderer.setOutput(m_dir.filePath("bitrates"), QString("at %1").arg(rates[r]), "XVID", ".mp4", 25.0,
                               QSize(1280, 720));
            renderer.setVideoBitrate(rates[r]);
            QVERIFY(renderer.startVideo(nullptr, nullptr, show.list(), true));
            QVERIFY(ended.wait(60000));
            QVERIFY(renderer.wait(5000));
            written[r] = probeStream(renderer.savedPath(), "v:0").value("bit_rate").toString().toInt();
        }
        qInfo("%d kbps written at 2000, %d at 15000", written[0] / 1000, written[1] / 1000);
        QVERIFY2(written[0] > 2000000 / 2 && written[0] < 3000000, qPrintable(QString::number(written[0])));
        QVERIFY2(written[1] > 15000000 / 2 && written[1] < 22500000, qPrintable(QString::number(written[1])));
    }

    void everyRateLastsAsLong_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("25") << 25.0;
        QTest::newRow("29.97") << 29.97;
        QTest::newRow("50") << 50.0;
    }

    void everyRateLastsAsLong()
    {
        QFETCH(double, fps);
        SSlidePhotos show = photos(m_dir.path(), 2);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        renderer.setOutput(m_dir.filePath("rates"), QString("at %1").arg(fps), "XVID", ".mp4", fps, QSize(320, 180));
        renderer.startVideo(m_opener.get(), nullptr, show.list(), true);
        QVERIFY(ended.wait(60000));
        QVERIFY(renderer.wait(5000));
        // The timeline: the opener and two transitions at 25 frames a second.
        QCOMPARE(renderer.framesRendered(), kOpenerFrames + 62);
        const double timeline = (kOpenerFrames + 62) / 25.0;
        const QJsonObject video = probeStream(renderer.savedPath(), "v:0");
        QVERIFY(qAbs(rateOf(video) - fps) < 0.01);
        QCOMPARE(frameCountOf(video), renderer.framesWritten());
        const double seconds = frameCountOf(video) / rateOf(video);
        QVERIFY2(qAbs(seconds - timeline) <= 1.0 / fps, qPrintable(QString::number(seconds)));
        // The frame of a moment is the timeline's: the opener's last frame
        // (11) until 12 / 25 s, the end of the first transition (42) from
        // 42 / 25 s on.
        const QSize size(320, 180);
        auto momentOf = [fps](int timelineFrame) { return int(std::ceil(timelineFrame * fps / 25.0 - 1e-6)); };
        const cv::Mat lastOfOpener = frameAt(renderer.savedPath(), momentOf(kOpenerFrames) - 1, size);
        const cv::Mat firstPhoto = frameAt(renderer.savedPath(), momentOf(kOpenerFrames + 30), size);
        QVERIFY(!lastOfOpener.empty() && !firstPhoto.empty());
        // The first photo is flat (0, 200, 100); the opener's test picture is not.
        const cv::Rect middle(150, 70, 20, 40);
        QVERIFY(shareOf(firstPhoto, middle, cv::Scalar(0, 200, 100)) > 0.9);
        QVERIFY(shareOf(lastOfOpener, middle, cv::Scalar(0, 200, 100)) < 0.5);
    }

    // Sizes that are not 16:9 show the design fitted and centred on black;
    // a box of the design lands where it belongs, with its title.
    void otherSizesFitTheDesignOnBlack_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("canvas");
        QTest::newRow("640x480") << QSize(640, 480) << QRect(0, 60, 640, 360);
        QTest::newRow("4096x2160") << QSize(4096, 2160) << QRect(128, 0, 3840, 2160);
    }

    void otherSizesFitTheDesignOnBlack()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, canvas);
        // One flat 16:9 photo under a title whose box reaches from 60 to 1020
        // of the 1080 rows, and whose text lies beside the box, on the photo.
        const QString file = m_dir.filePath("flat.png");
        cv::imwrite(QFile::encodeName(file).toStdString(), cv::Mat(900, 1600, CV_8UC3, cv::Scalar(200, 60, 20)));
        SSlidePhotos show = photos(m_dir.path(), 1);
        show.items[0]->info->basic->path = file;
        show.items[0]->title = page(m_dir.path(), "tall", 40, QRect(400, 60, 1120, 960));
        QVERIFY(show.items[0]->title);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        renderer.setOutput(m_dir.filePath("sizes"), "", "XVID", ".mp4", 25.0, size);
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(180000));
        QVERIFY(renderer.wait(5000));
        QCOMPARE(renderer.framesRendered(), 93); // the title clip is there
        const cv::Mat frame = frameAt(renderer.savedPath(), 31 + 20, size);
        QVERIFY(!frame.empty());
        const double k = canvas.width() / 1920.0;
        auto place = [&](int x, int y, int w, int h) {
            return cv::Rect(canvas.x() + int(x * k), canvas.y() + int(y * k), int(w * k), int(h * k));
        };
        // Black outside the design, the photo inside it, the clip in the box.
        const cv::Rect above(0, 0, size.width(), canvas.y());
        const cv::Rect left(0, 0, canvas.x(), size.height());
        const cv::Rect bar = canvas.y() > 0 ? above : left;
        QVERIFY(shareOf(frame, bar, cv::Scalar::all(0)) > 0.98);
        QVERIFY(shareOf(frame, place(20, 500, 300, 400), cv::Scalar(200, 60, 20)) > 0.9);
        QVERIFY(shareOf(frame, place(500, 150, 900, 800), cv::Scalar(200, 60, 20)) < 0.2);
        // The title text, "tall" in #ffcc00 standing on (300, 400): on the photo, left of the box.
        const double text = shareOf(frame, place(200, 300, 200, 110), cv::Scalar(0, 204, 255));
        QVERIFY2(text > 0.01, qPrintable(QString::number(text)));
    }

    // A phone photo (stored 600x300, EXIF orientation 6: upright it is red
    // above blue) is drawn upright, and turned once more when its edit says so.
    void aPhonePhotoIsDrawnUprightAndAsEdited_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QPoint>("red"); // in the 640x360 frame
        QTest::addColumn<QPoint>("blue");
        QTest::newRow("as taken") << 0 << QPoint(320, 60) << QPoint(320, 300);
        QTest::newRow("turned once") << 90 << QPoint(500, 180) << QPoint(140, 180);
    }
    void aPhonePhotoIsDrawnUprightAndAsEdited()
    {
        QFETCH(int, rotate);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        cv::Mat stored(300, 600, CV_8UC3, cv::Scalar(255, 0, 0));
        stored(cv::Rect(0, 0, 300, 300)).setTo(cv::Scalar(0, 0, 255));
        const QString file = m_dir.filePath(QString("phone %1.jpg").arg(rotate));
        QVERIFY(cv::imwrite(QFile::encodeName(file).toStdString(), stored));
        QVERIFY(brevanta::test::exiftool({"-Orientation#=6", file}));
        SSlidePhotos show;
        SImageModelData* item = show.add(file);
        item->animalIndex = 0;
        item->edit.rotate = rotate;
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        const QSize size(640, 360);
        renderer.setOutput(m_dir.filePath("phone"), QString("turn %1").arg(rotate), "XVID", ".mp4", 25.0, size);
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(60000));
        QVERIFY(renderer.wait(5000));
        const cv::Mat frame = frameAt(renderer.savedPath(), 30, size);
        QVERIFY(!frame.empty());
        const cv::Rect near(-6, -6, 12, 12);
        QVERIFY(shareOf(frame, near + cv::Point(red.x(), red.y()), cv::Scalar(0, 0, 255)) > 0.9);
        QVERIFY(shareOf(frame, near + cv::Point(blue.x(), blue.y()), cv::Scalar(255, 0, 0)) > 0.9);
    }

    // A slide is drawn from its photo's original at the output's size, with
    // or without a title: a 4000x3000 photo whose title was stored with "OK"
    // (so it also has small working files) is as sharp in a 1920x1080 video
    // as the same photo without one.
    void aTitledSlideIsAsSharpAsAnUntitledOne()
    {
        cv::Mat detail(3000, 4000, CV_8UC3);
        cv::randn(detail, cv::Scalar::all(128), cv::Scalar::all(60));
        cv::GaussianBlur(detail, detail, cv::Size(0, 0), 2.0);
        const QString file = m_dir.filePath("detail.jpg");
        QVERIFY(cv::imwrite(QFile::encodeName(file).toStdString(), detail, {cv::IMWRITE_JPEG_QUALITY, 95}));
        const QString working = m_dir.filePath("Brevanta_color_detail.png");
        cv::Mat small;
        cv::resize(detail, small, cv::Size(584, 438), 0, 0, cv::INTER_AREA);
        QVERIFY(cv::imwrite(QFile::encodeName(working).toStdString(), small));
        SSlidePhotos show;
        SImageModelData* titled = show.add(file);
        titled->colorFile = working;
        titled->lastFile = working;
        titled->animalIndex = 0;
        titled->title = page(m_dir.path(), "corner", 40, QRect(1500, 40, 380, 200));
        QVERIFY(titled->title);
        show.add(file)->animalIndex = 0;
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        const QSize size(1920, 1080);
        renderer.setOutput(m_dir.filePath("sharp"), "", "XVID", ".mp4", 25.0, size);
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(180000));
        QVERIFY(renderer.wait(5000));
        QCOMPARE(renderer.framesRendered(), 93 + 31);
        // The end of each photo's transition, left of the title's box.
        const cv::Rect area(300, 300, 800, 600);
        auto energy = [&](int frame) {
            const cv::Mat picture = frameAt(renderer.savedPath(), frame, size);
            if (picture.empty())
                return -1.0;
            cv::Mat grey, edges;
            cv::cvtColor(picture(area), grey, cv::COLOR_BGR2GRAY);
            cv::Laplacian(grey, edges, CV_64F);
            return cv::mean(edges.mul(edges))[0];
        };
        const double withTitle = energy(30);
        const double without = energy(93 + 30);
        QVERIFY(withTitle > 0 && without > 0);
        QVERIFY2(withTitle > without / 2 && withTitle < without * 2,
                 qPrintable(QString("%1 against %2").arg(withTitle).arg(without)));
    }

    void aWriterThatCannotOpenStopsAndSaysSo()
    {
        SSlidePhotos show = photos(m_dir.path(), 2);
        // A video of the user's under the same name: it stays as it was.
        const QString folder = m_dir.filePath("bad");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeUsersVideo(folder + "/x.mp4"));
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy failed(&renderer, &LTPreViewVideo::exportFailed);
        QSignalSpy frames(&renderer, &LTPreViewVideo::curImg);
        renderer.setOutput(folder, "x", "FLV1", ".mp4", 25.0, QSize(320, 240));
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(30000));
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.first().first().toString().contains("FLV1"));
        QVERIFY(!failed.first().first().toString().contains("/."));
        QVERIFY(frames.isEmpty());
        QCOMPARE(namesIn(folder), QStringList{"x.mp4"});
        QCOMPARE(bytesOf(folder + "/x.mp4"), kUsersVideo);
        QVERIFY(renderer.savedPath().isEmpty());
    }

    // The user's videos are never replaced: the export takes the next
    // number, with the permissions the umask gives (music muxed in or not).
    void anExistingNameGetsANumber()
    {
        const QString tone = m_dir.filePath("tone4.mp3");
        QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=4", tone}));
        CMusic music;
        QVERIFY(music.tailoringaudio("00:00:00", "00:00:03", "1", "1", tone));
        const QString folder = m_dir.filePath("numbered");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeUsersVideo(folder + "/My Brevanta video.mp4"));
        SSlidePhotos show = photos(m_dir.path(), 2);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy saved(&renderer, &LTPreViewVideo::exportSaved);
        QSignalSpy skipped(&renderer, &LTPreViewVideo::musicSkipped);
        const mode_t before = ::umask(027);
        for (int run = 0; run < 2; ++run) {
            renderer.setOutput(folder, "My Brevanta video", "XVID", ".mp4", 25.0, QSize(320, 180));
            renderer.startVideo(nullptr, nullptr, show.list(), true);
            QVERIFY(ended.wait(60000));
            QVERIFY(renderer.wait(5000));
        }
        ::umask(before);
        QVERIFY(skipped.isEmpty());
        QCOMPARE(saved.count(), 2);
        QCOMPARE(saved.at(0).at(0).toString(), folder + "/My Brevanta video (1).mp4");
        QCOMPARE(saved.at(1).at(0).toString(), folder + "/My Brevanta video (2).mp4");
        QCOMPARE(namesIn(folder), QStringList({"My Brevanta video (1).mp4", "My Brevanta video (2).mp4",
                                               "My Brevanta video.mp4"}));
        QCOMPARE(bytesOf(folder + "/My Brevanta video.mp4"), kUsersVideo);
        for (const char* name : {"My Brevanta video (1).mp4", "My Brevanta video (2).mp4"}) {
            const QString file = folder + "/" + name;
            QCOMPARE(frameCountOf(probeStream(file, "v:0")), 62);
            QVERIFY(!probeStream(file, "a:0").isEmpty());
            QCOMPARE(QFileInfo(file).permissions() & 0x7777,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        }
        QFile::remove(CGlobalValue::tmpAudioPath());
    }

    // A preview asked for during an export is refused and says why; the
    // export, its settings and its music are not touched, and nothing the
    // GUI thread calls waits for it.
    void aPreviewNeverStopsAnExport()
    {
        const QString tone = m_dir.filePath("tone5.mp3");
        QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=5", tone}));
        CMusic music;
        QVERIFY(music.tailoringaudio("00:00:00", "00:00:04", "1", "1", tone));
        SSlidePhotos show = photos(m_dir.path(), 6);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy refused(&renderer, &LTPreViewVideo::refused);
        QSignalSpy skipped(&renderer, &LTPreViewVideo::musicSkipped);
        QSignalSpy failed(&renderer, &LTPreViewVideo::exportFailed);
        SFrameCounter frames(&renderer);
        const QString folder = m_dir.filePath("guarded");
        renderer.setOutput(folder, "show", "XVID", ".mp4", 25.0, QSize(320, 180));
        QVERIFY(renderer.startVideo(nullptr, nullptr, show.list(), true));
        QVERIFY(renderer.exporting());
        QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 3, 20000);
        // What the preview dialog does: new settings, a start, a close.
        renderer.setOutput("", "", "", "", 25.0, QSize(1280, 720));
        QVERIFY(!renderer.startVideo(nullptr, nullptr, show.list(), false));
        renderer.stopPreview();
        QVERIFY(renderer.isRunning()); // nothing above waited for the export
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.first().first().toString().contains("export"));
        // The refused preview made no folder of its own (the test's home is empty).
        QVERIFY(!QDir(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)).exists());
        QVERIFY(ended.wait(120000));
        QVERIFY(renderer.wait(5000));
        QVERIFY(!renderer.exporting());
        QVERIFY(failed.isEmpty());
        QVERIFY(skipped.isEmpty());
        QCOMPARE(renderer.savedPath(), folder + "/show.mp4");
        QCOMPARE(frameCountOf(probeStream(folder + "/show.mp4", "v:0")), 6 * 31);
        QVERIFY(!probeStream(folder + "/show.mp4", "a:0").isEmpty());
        // Once it has ended, a preview plays.
        QVERIFY(renderer.startVideo(nullptr, nullptr, show.list(), false));
        renderer.stopPreview();
        QVERIFY(renderer.wait(5000));
        QFile::remove(CGlobalValue::tmpAudioPath());
    }

    void anEmptyShowIsNotExported()
    {
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy failed(&renderer, &LTPreViewVideo::exportFailed);
        renderer.setOutput(m_dir.filePath("empty"), "x", "", "", 25.0, QSize(320, 240));
        renderer.startVideo(nullptr, nullptr, {}, true);
        QVERIFY(ended.wait(10000));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!QFile::exists(m_dir.filePath("empty/x.mp4")));
    }

    void musicThatCannotBeUsedLeavesTheSilentVideo_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("half a second") << "sine=f=440:d=0.5";
        QTest::newRow("not audio") << "";
    }

    void musicThatCannotBeUsedLeavesTheSilentVideo()
    {
        QFETCH(QString, source);
        const QString music = CGlobalValue::tmpAudioPath();
        QFile::remove(music);
        if (source.isEmpty()) {
            QFile junk(music);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a sound at all");
        } else {
            QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source, music}));
        }
        SSlidePhotos show = photos(m_dir.path(), 2);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy skipped(&renderer, &LTPreViewVideo::musicSkipped);
        renderer.setOutput(m_dir.filePath("silent"), "", "", "", 25.0, QSize(320, 180));
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(60000));
        QCOMPARE(skipped.count(), 1);
        const QString file = m_dir.filePath("silent/brevanta.mp4");
        QCOMPARE(probeStream(file, "v:0").value("nb_read_frames").toString().toInt(), 62);
        QVERIFY(probeStream(file, "a:0").isEmpty());
        QFile::remove(music);
    }

    void previewIsPacedAndStopsWhenClosed()
    {
        // Six photos: 186 frames, nearly four seconds at the preview's pace.
        SSlidePhotos show = photos(m_dir.path(), 6);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        SFrameCounter frames(&renderer);
        renderer.startVideo(nullptr, nullptr, show.list(), false);
        QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 5, 20000);
        renderer.quit(); // returns at once; the run ends at its next frame
        QVERIFY(renderer.wait(5000));
        QVERIFY(renderer.framesRendered() < 6 * 31);
        QVERIFY(ended.isEmpty());

        // A new preview while one plays follows it without waiting for it;
        // played to its end: no opener, no ending, two photos without titles.
        SSlidePhotos two = photos(m_dir.path(), 2);
        QVERIFY(renderer.startVideo(nullptr, nullptr, show.list(), false));
        QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 10, 20000);
        QElapsedTimer played;
        played.start();
        QVERIFY(renderer.startVideo(nullptr, nullptr, two.list(), false));
        // The frame clock ticks on this thread: wait with its events running.
        // The stopped run is finished a moment before the one that follows it
        // starts, so finished alone is not the end of the second run.
        QTRY_VERIFY_WITH_TIMEOUT(renderer.isFinished() && renderer.framesRendered() == 62, 30000);
        // At the video's pace, one frame per 1/25 s: never faster than the
        // export plays it.
        QCOMPARE(LTPreViewVideo::previewTickMs(), 40);
        QVERIFY2(played.elapsed() >= 60 * LTPreViewVideo::previewTickMs(), qPrintable(QString::number(played.elapsed())));
        QTest::qWait(50);
        QVERIFY(ended.isEmpty());
    }

    // Into a folder the export makes (with a parent it makes too), or into
    // a folder of the user's.
    void closingTheProgramDuringAnExportStopsAndWaits_data()
    {
        QTest::addColumn<bool>("made");
        QTest::newRow("a new folder") << true;
        QTest::newRow("the user's folder") << false;
    }
    void closingTheProgramDuringAnExportStopsAndWaits()
    {
        QFETCH(bool, made);
        SSlidePhotos show = photos(m_dir.path(), 6);
        const QString parent = m_dir.filePath(made ? "stopped new" : "stopped own");
        const QString folder = parent + "/Olmiro Brevanta";
        if (!made) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeUsersVideo(folder + "/brevanta.mp4"));
        }
        QStringList messages;
        {
            LTPreViewVideo renderer;
            SFrameCounter frames(&renderer);
            connect(&renderer, &LTPreViewVideo::exportFailed, this,
                    [&messages](const QString& message) { messages << message; }, Qt::DirectConnection);
            renderer.setOutput(folder, "", "", "", 25.0, QSize(320, 180));
            renderer.startVideo(nullptr, nullptr, show.list(), true);
            QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 3, 20000);
            QVERIFY(QFileInfo(folder).isDir());
        } // the destructor stops the run and waits for it
        // A stopped run removes its own file and the folders it made, says
        // so, and leaves everything else as it was.
        if (made) {
            QVERIFY(!QFileInfo::exists(parent));
        } else {
            QCOMPARE(namesIn(folder), QStringList{"brevanta.mp4"});
            QCOMPARE(bytesOf(folder + "/brevanta.mp4"), kUsersVideo);
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains("stopped"));
    }

    void outputDefaults()
    {
        LTPreViewVideo renderer;
        renderer.setOutput("", "", "", "", 0.0, QSize(1281, 721));
        QCOMPARE(renderer.outputPath(),
                 QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/brevanta.mp4");
        QCOMPARE(renderer.fourcc(), QStringLiteral("XVID"));
        QCOMPARE(renderer.fps(), 25.0);
        QCOMPARE(renderer.frameSize(), QSize(1280, 720));
        renderer.setOutput(m_dir.path(), "../up/and away", "MJPG", ".mkv", 29.97, QSize(1920, 1080));
        QCOMPARE(renderer.outputPath(), m_dir.path() + "/.._up_and away.mkv");
        QCOMPARE(renderer.fps(), 29.97);
        QCOMPARE(renderer.frameSize(), QSize(1920, 1080));
    }
};

BREVANTA_TEST_MAIN(TestSlideshowRenderer)
#include "tst_slideshowrenderer.moc"
