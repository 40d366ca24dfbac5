#include "TestMain.h"

#include "FixtureTools.h"
#include "base/CAppSettings.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CTemplateInstaller.h"
#include "records/SImageModelData.h"
#include "slideshow/tests/SSlidePhotos.h"
#include "records/SPageStyle.h"
#include "slideshow/LTPreViewVideo.h"
#include "QmlTestLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <vector>

using brevanta::test::runTool;
using brevanta::test::WarningCollector;

namespace {

// Width, height and frame count of a clip's video stream, as ffprobe reads them.
QList<int> probe(const QString& path)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                             "stream=width,height,nb_read_packets", "-of", "csv=p=0", path},
                 &out))
        return {};
    QList<int> values;
    for (const QByteArray& value : out.trimmed().split(','))
        values.append(value.toInt());
    return values;
}

QSize maskSize(const QString& path)
{
    if (path.endsWith(".png"))
        return QImage(path).size();
    const QList<int> values = probe(path);
    return values.size() == 3 ? QSize(values.at(0), values.at(1)) : QSize();
}

// The shows are rendered at half the design size.
const QSize kFrame(960, 540);
constexpr double kScale = 0.5;

// Frames `numbers` (in order) of a video of `size` as 8-bit BGR, decoded by ffmpeg in one pass.
std::vector<cv::Mat> framesAt(const QString& file, const QList<int>& numbers, const QSize& size = kFrame)
{
    QStringList terms;
    for (int n : numbers)
        terms << QString("eq(n\\,%1)").arg(n);
    QByteArray out;
    const int bytes = size.width() * size.height() * 3;
    if (!runTool("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-vf", "select=" + terms.join('+'), "-vsync", "0",
                            "-f", "rawvideo", "-pix_fmt", "bgr24", "-"},
                 &out, 240000)
        || out.size() != bytes * numbers.size())
        return {};
    std::vector<cv::Mat> frames;
    for (int i = 0; i < numbers.size(); ++i)
        frames.push_back(cv::Mat(size.height(), size.width(), CV_8UC3, out.data() + i * bytes).clone());
    return frames;
}

// Where a frame with titles differs strongly from the same frame without.
cv::Mat textPixels(const cv::Mat& with, const cv::Mat& without)
{
    cv::Mat diff;
    cv::absdiff(with, without, diff);
    cv::Mat channels[3];
    cv::split(diff, channels);
    cv::Mat strongest = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    cv::Mat mask;
    cv::threshold(strongest, mask, 80, 255, cv::THRESH_BINARY);
    return mask;
}

// A page's box in frame pixels.
cv::Rect boxOf(const SPageStyle& page)
{
    return cv::Rect(int(page.maskX * kScale), int(page.maskY * kScale), int(page.maskWidth * kScale),
                    int(page.maskHeight * kScale));
}

// The text is there, within the box (a few pixels of the encoder's ringing
// aside) and centred across it.
QString checkText(const cv::Mat& mask, const cv::Rect& box)
{
    const int all = cv::countNonZero(mask);
    if (all < 60)
        return QString("no text: %1 pixels").arg(all);
    const cv::Rect slack(box.x - 4, box.y - 4, box.width + 8, box.height + 8);
    const cv::Rect inFrame = slack & cv::Rect(0, 0, mask.cols, mask.rows);
    const int inside = cv::countNonZero(mask(inFrame));
    if (inside < all * 0.98)
        return QString("%1 of %2 text pixels outside the box").arg(all - inside).arg(all);
    const cv::Moments m = cv::moments(mask, true);
    const double centre = m.m10 / m.m00;
    const double boxCentre = box.x + box.width / 2.0;
    if (std::abs(centre - boxCentre) > box.width * 0.06)
        return QString("text centred at %1, box at %2").arg(centre).arg(boxCentre);
    return QString();
}

// A copy of a page whose lines other than `keep` have no text (-1: none kept).
std::unique_ptr<SPageStyle> withTextOf(const SPageStyle& page, int keep)
{
    std::unique_ptr<SPageStyle> copy(page.clone());
    for (int i = 0; i < copy->texts.size(); ++i) {
        if (i != keep)
            copy->texts[i]->text.clear();
    }
    return copy;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_generated;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_generated = m_dir.filePath("templates");
        const QString script = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/scripts/make-templates.sh";
        QVERIFY(runTool(script, {m_generated}, nullptr, 240000));
    }

    void everyTemplateIsComplete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minFrames");
        QTest::addColumn<int>("lines");
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            // A title is shown for 31 frames of a slide.
            QTest::addRow("Title/%d", n) << QString("Title/%1").arg(n) << 31 << 1;
            QTest::addRow("StartEnd/%d", n) << QString("StartEnd/%1").arg(n) << 25 << 2;
        }
    }

    void everyTemplateIsComplete()
    {
        QFETCH(QString, kind);
        QFETCH(int, minFrames);
        QFETCH(int, lines);
        const QString fontDir = m_generated + "/Font/";
        std::unique_ptr<SPageStyle> page(CMouldStyleInfo::parseTemplate(m_generated + "/" + kind + "/", fontDir));
        QVERIFY(page);
        QVERIFY(!page->name.isEmpty());
        const QList<int> clip = probe(page->videoPath);
        QCOMPARE(clip.size(), 3);
        QVERIFY(clip.at(2) >= minFrames);
        // A mask clip plays beside the template clip, frame for frame; a
        // mask picture is the box itself.
        const QSize mask = page->maskPath.endsWith(".mp4") ? QSize(clip.at(0), clip.at(1))
                                                           : QSize(page->maskWidth, page->maskHeight);
        QCOMPARE(maskSize(page->maskPath), mask);
        QVERIFY(QRect(0, 0, 1920, 1080).contains(QRect(page->maskX, page->maskY, page->maskWidth, page->maskHeight)));
        QVERIFY(!QImage(page->pic).isNull());
        QCOMPARE(page->texts.size(), lines);
        for (const SPageText* line : page->texts) {
            QVERIFY(line->font.startsWith(fontDir));
            QVERIFY(QFileInfo(line->font).isFile());
            QVERIFY(line->motionStyle >= 0 && line->motionStyle <= 7);
            QVERIFY(line->frame2Last > 0);
        }
    }

    // The composer lays a title clip over the photo channel by channel, a
    // channel at 0 leaving the photo's: no clip may hold one, or the photo
    // shows through it in blotches (a pure yellow over a blue photo turned pink).
    void everyTitleClipCoversThePhotoWhereItShows()
    {
        QStringList faults;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            const QString clip = m_generated + QString("/Title/%1/clip.mp4").arg(n);
            const QList<int> info = probe(clip);
            QCOMPARE(info.size(), 3);
            const std::vector<cv::Mat> frames = framesAt(clip, {0, info.at(2) / 2, info.at(2) - 1},
                                                         QSize(info.at(0), info.at(1)));
            QCOMPARE(int(frames.size()), 3);
            int zeros = 0;
            for (const cv::Mat& frame : frames) {
                std::vector<cv::Mat> channels;
                cv::split(frame, channels);
                for (const cv::Mat& channel : channels)
                    zeros += int(frame.total()) - cv::countNonZero(channel);
            }
            if (zeros > 0)
                faults << QString("Title %1: %2 channel values at 0").arg(n).arg(zeros);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Every title template, on a slide of a show exported by the renderer,
    // draws its text inside its box from the first frame of its clip to the
    // last of its hold; no mask clip is of another size than its clip.
    void everyTitleShowsItsTextInsideItsBox()
    {
        const QString photo = m_dir.filePath("grey.png");
        QVERIFY(cv::imwrite(QFile::encodeName(photo).toStdString(), cv::Mat(900, 1600, CV_8UC3, cv::Scalar::all(110))));
        std::vector<std::unique_ptr<SPageStyle>> pages;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            pages.emplace_back(CMouldStyleInfo::parseTemplate(m_generated + QString("/Title/%1/").arg(n),
                                                              m_generated + "/Font/"));
            QVERIFY(pages.back());
        }
        QString files[2];
        WarningCollector warnings;
        for (int withText = 0; withText < 2; ++withText) {
            SSlidePhotos show;
            for (const auto& page : pages) {
                SImageModelData* item = show.add(photo);
                item->animalIndex = 1;
                item->title = withTextOf(*page, withText ? 0 : -1);
            }
            LTPreViewVideo renderer;
            QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
            renderer.setOutput(m_dir.filePath("titles"), withText ? "with" : "without", "XVID", ".mp4", 25.0, kFrame);
            renderer.startVideo(nullptr, nullptr, show.list(), true);
            QVERIFY(ended.wait(240000));
            QVERIFY(renderer.wait(5000));
            QCOMPARE(renderer.framesRendered(), CMouldStyleInfo::kTemplateCount * 93);
            files[withText] = renderer.savedPath();
        }
        for (const QString& warning : warnings.take())
            QVERIFY2(!warning.contains("mask video"), qPrintable(warning));
        // Each slide: 31 transition frames, 31 of the title clip, 31 of the hold.
        QList<int> numbers;
        for (int i = 0; i < CMouldStyleInfo::kTemplateCount; ++i)
            numbers << 93 * i + 31 << 93 * i + 92;
        const std::vector<cv::Mat> with = framesAt(files[1], numbers);
        const std::vector<cv::Mat> without = framesAt(files[0], numbers);
        QCOMPARE(int(with.size()), numbers.size());
        QCOMPARE(int(without.size()), numbers.size());
        QStringList faults;
        for (int k = 0; k < numbers.size(); ++k) {
            const QString fault = checkText(textPixels(with[k], without[k]), boxOf(*pages[k / 2]));
            if (!fault.isEmpty())
                faults << QString("Title %1, frame %2: %3").arg(k / 2 + 1).arg(numbers[k]).arg(fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Every opener and ending template draws each of its lines, centred
    // within the frame, on its first and its last frame.
    void everyOpenerAndEndingShowsEachLine()
    {
        std::vector<std::unique_ptr<SPageStyle>> pages;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            pages.emplace_back(CMouldStyleInfo::parseTemplate(m_generated + QString("/StartEnd/%1/").arg(n),
                                                              m_generated + "/Font/"));
            QVERIFY(pages.back());
        }
        QStringList faults;
        for (int n = 0; n < CMouldStyleInfo::kTemplateCount; n += 2) {
            // Template n + 1 opens, n + 2 ends; without text, then with one line each.
            const int openerFrames = probe(pages[n]->videoPath).value(2);
            const int endingFrames = probe(pages[n + 1]->videoPath).value(2);
            const QList<int> numbers{0, openerFrames - 1, openerFrames, openerFrames + endingFrames - 1};
            std::vector<cv::Mat> frames[3];
            for (int keep = -1; keep < 2; ++keep) {
                const auto opener = withTextOf(*pages[n], keep);
                const auto ending = withTextOf(*pages[n + 1], keep);
                LTPreViewVideo renderer;
                QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
                renderer.setOutput(m_dir.filePath("pages"), QString("%1-%2").arg(n).arg(keep), "XVID", ".mp4", 25.0,
                                   kFrame);
                renderer.startVideo(opener.get(), ending.get(), {}, true);
                QVERIFY(ended.wait(120000));
                QVERIFY(renderer.wait(5000));
                QCOMPARE(renderer.framesRendered(), openerFrames + endingFrames);
                frames[keep + 1] = framesAt(renderer.savedPath(), numbers);
                QCOMPARE(int(frames[keep + 1].size()), numbers.size());
            }
            for (int line = 0; line < 2; ++line) {
                for (int k = 0; k < numbers.size(); ++k) {
                    const int templateNumber = n + 1 + (k < 2 ? 0 : 1);
                    const QString fault
                        = checkText(textPixels(frames[line + 1][k], frames[0][k]), boxOf(*pages[templateNumber - 1]));
                    if (!fault.isEmpty())
                        faults << QString("Page %1, line %2, frame %3: %4").arg(templateNumber).arg(line).arg(numbers[k]).arg(fault);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void programFindsItsTemplates()
    {
        qputenv("BREVANTA_TEMPLATES", m_generated.toUtf8());
        QCOMPARE(CTemplateInstaller::sourceFolder(), m_generated);
        qputenv("BREVANTA_TEMPLATES", m_dir.filePath("none").toUtf8());
        QCOMPARE(CTemplateInstaller::sourceFolder(), QString());
        qunsetenv("BREVANTA_TEMPLATES");
        // Set-up generates them into the source tree, where a build finds them.
        const QString setUp = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/templates";
        if (QFileInfo(setUp + "/Title").isDir())
            QCOMPARE(CTemplateInstaller::sourceFolder(), setUp);
    }

    void firstStartInstallsThemAndKeepsTheUsersOwn()
    {
        const QString res = CAppSettings::configPath() + "/res";
        QVERIFY(CTemplateInstaller::installMissing(m_generated, res) >= 48);
        CMouldStyleInfo loader;
        loader.load();
        for (int n = 0; n < CMouldStyleInfo::kTemplateCount; ++n) {
            QVERIFY(loader.titleStyle(n));
            QVERIFY(loader.startEndStyle(n + 1));
        }
        QCOMPARE(loader.titleStyle(6)->videoPath, res + "/Title/7/clip.mp4");

        QFile own(res + "/Title/1/C.json");
        QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write(R"({"Name": "mine"})");
        own.close();
        QVERIFY(QDir(res + "/StartEnd/5").removeRecursively());
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 1);
        loader.load();
        QCOMPARE(loader.titleStyle(0)->name, QString("mine"));
        QVERIFY(loader.startEndStyle(5));

        // A copy cut short (its clip missing, a hidden part left over) is
        // completed at the next start.
        QVERIFY(QFile::remove(res + "/Title/3/clip.mp4"));
        QFile part(res + "/Title/3/.clip.mp4.part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("cut");
        part.close();
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 1);
        QCOMPARE(QFileInfo(res + "/Title/3/clip.mp4").size(), QFileInfo(m_generated + "/Title/3/clip.mp4").size());
        QVERIFY(!QFileInfo::exists(res + "/Title/3/.clip.mp4.part"));
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 0);

        // A new version of the program's templates replaces the installed ones.
        QFile stamp(res + "/.version");
        QVERIFY(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stamp.write("0\n");
        stamp.close();
        QVERIFY(CTemplateInstaller::installMissing(m_generated, res) >= 48);
        loader.load();
        QCOMPARE(loader.titleStyle(0)->name, QString("Title 1"));
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 0);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
