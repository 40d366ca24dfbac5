#include "TestMain.h"

#include "FixtureTools.h"
#include "base/CGlobalValue.h"
#include "records/SBasicInfo.h"
#include "records/SExifInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "slideshow/CMusic.h"
#include "slideshow/LTPreViewVideo.h"
#include "records/SPageStyle.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <memory>
#include <vector>

using brevanta::test::runTool;

namespace {

constexpr int kOpenerFrames = 12;
constexpr int kEndingFrames = 8;

QJsonObject probeStream(const QString& file, const QString& which)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", which, "-show_entries",
                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames,duration", "-of", "json",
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
    line->x = 200;
    line->y = 300;
    line->fontSize = 72;
    style->texts.append(line);
    return style;
}

struct SPhotos
{
    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;

    QList<SImageModelData*> list() const
    {
        QList<SImageModelData*> out;
        for (const auto& item : items)
            out.append(item.get());
        return out;
    }
};

// count photos of different sizes and colours, the first one by its import
// path, the others by their colour-edited file.
SPhotos photos(const QString& dir, int count)
{
    SPhotos p;
    for (int i = 0; i < count; ++i) {
        const QString file = dir + QString("/photo %1.jpg").arg(i);
        cv::Mat m(300 + 40 * i, 500 - 30 * i, CV_8UC3, cv::Scalar(40 * i, 200 - 50 * i, 100));
        cv::imwrite(QFile::encodeName(file).toStdString(), m);
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = file;
        p.infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::make_unique<SExifInfo>()));
        auto item = std::make_unique<SImageModelData>();
        item->info = p.infos.back().get();
        if (i > 0)
            item->colorFile = file;
        item->animalIndex = i == 0 ? -1 : i * 7;
        p.items.push_back(std::move(item));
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
        SPhotos show = photos(m_dir.path(), 3);
        show.items[1]->title = page(m_dir.path(), "title", 40, QRect(480, 270, 960, 540));
        // A box past the right edge: no title clip, still the hold.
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

        // Opener, a transition per photo, one title clip with its hold, the
        // hold of the photo whose box does not fit, ending.
        const int expected = kOpenerFrames + 3 * 31 + 62 + 31 + kEndingFrames;
        QCOMPARE(renderer.framesRendered(), expected);
        const QString file = out + "/my show.mp4";
        const QJsonObject video = probeStream(file, "v:0");
        QCOMPARE(video.value("nb_read_frames").toString().toInt(), expected);
        QCOMPARE(video.value("width").toInt(), 640);
        QCOMPARE(video.value("r_frame_rate").toString(), QStringLiteral("25/1"));
        const QJsonObject audio = probeStream(file, "a:0");
        QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("mp3"));
        QVERIFY(qAbs(audio.value("duration").toString().toDouble() - expected / 25.0) < 0.2);
        // Each pass of the three-second cut fades in: its start is quieter.
        QVERIFY(meanVolume(file, 0.0, 0.3) < meanVolume(file, 1.2, 0.6) - 6.0);
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).size() == 1); // no merge left behind

        // Another rate and size, into another container.
        renderer.setOutput(out, "small", "DIVX", ".avi", 15.0, QSize(320, 240));
        renderer.startVideo(m_opener.get(), m_ending.get(), show.list(), true);
        QVERIFY(ended.wait(120000));
        QVERIFY(renderer.wait(5000));
        const QJsonObject small = probeStream(out + "/small.avi", "v:0");
        QCOMPARE(small.value("r_frame_rate").toString(), QStringLiteral("15/1"));
        QCOMPARE(small.value("width").toInt(), 320);
        QCOMPARE(small.value("height").toInt(), 240);
        QCOMPARE(small.value("nb_read_frames").toString().toInt(), expected);
    }

    void aWriterThatCannotOpenStopsAndSaysSo()
    {
        SPhotos show = photos(m_dir.path(), 2);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        QSignalSpy failed(&renderer, &LTPreViewVideo::exportFailed);
        QSignalSpy frames(&renderer, &LTPreViewVideo::curImg);
        renderer.setOutput(m_dir.filePath("bad"), "x", "FLV1", ".mp4", 25.0, QSize(320, 240));
        renderer.startVideo(nullptr, nullptr, show.list(), true);
        QVERIFY(ended.wait(30000));
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.first().first().toString().contains("FLV1"));
        QVERIFY(frames.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath("bad/x.mp4")));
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
        SPhotos show = photos(m_dir.path(), 2);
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
        SPhotos show = photos(m_dir.path(), 6);
        LTPreViewVideo renderer;
        QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
        SFrameCounter frames(&renderer);
        renderer.startVideo(nullptr, nullptr, show.list(), false);
        QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 5, 20000);
        renderer.quit(); // returns at once; the run ends at its next frame
        QVERIFY(renderer.wait(5000));
        QVERIFY(renderer.framesRendered() < 6 * 31);
        QVERIFY(ended.isEmpty());

        // Played to its end: no opener, no ending, two photos without titles.
        SPhotos two = photos(m_dir.path(), 2);
        renderer.startVideo(nullptr, nullptr, two.list(), false);
        // The frame clock ticks on this thread: wait with its events running.
        QTRY_VERIFY_WITH_TIMEOUT(renderer.isFinished(), 30000);
        QCOMPARE(renderer.framesRendered(), 62);
        QTest::qWait(50);
        QVERIFY(ended.isEmpty());
    }

    void closingTheProgramDuringAnExportStopsAndWaits()
    {
        SPhotos show = photos(m_dir.path(), 6);
        const QString file = m_dir.filePath("stopped/brevanta.mp4");
        {
            LTPreViewVideo renderer;
            SFrameCounter frames(&renderer);
            renderer.setOutput(m_dir.filePath("stopped"), "", "", "", 25.0, QSize(320, 180));
            renderer.startVideo(nullptr, nullptr, show.list(), true);
            QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 3, 20000);
        } // the destructor stops the run and waits for it
        // What was written is a finished file, shorter than the show.
        const int written = probeStream(file, "v:0").value("nb_read_frames").toString().toInt();
        QVERIFY(written >= 3);
        QVERIFY(written < 6 * 31);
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
