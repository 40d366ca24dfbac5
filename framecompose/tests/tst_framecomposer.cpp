/*
 * Compares the composer's pictures with ones the test decodes, scales and masks itself.
 * initTestCase makes the clips and masks once in a temporary folder; each test then creates its
 * own Torvelle, and when a test's instances are gone the shared state is reset for the next one.
 * The seek counters are not part of that reset, so tests compare them with a value noted
 * beforehand. Expected warnings are announced with ignoreMessage before the call that logs them.
 */
#include "TestMain.h"
#include "Torvelle.h"
#include "TorvelleState.h"
#include "VideoFixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace {

// The box is half the video's size, so the four 40-pixel mask stripes become 20 columns each, and
// it fits the background: 30 + 80 is under 200 and 20 + 45 under 120.
const QSize kVideoSize(160, 90);
const QSize kBoxSize(80, 45);
const QPoint kBoxPos(30, 20);
const QSize kBackgroundSize(200, 120);
const int kFrames = 10;

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Reads from the start instead of seeking, so the reference does not depend on how exact a seek
// is. Index 3 takes four reads, and the last one is returned.
cv::Mat referenceFrame(const QString& path, int index)
{
    cv::VideoCapture capture(local(path));
    cv::Mat frame;
    for (int i = 0; i <= index; ++i)
        capture.read(frame);
    return frame.clone();
}

cv::Mat resized(const cv::Mat& picture, QSize size, int interpolation = cv::INTER_LINEAR)
{
    cv::Mat out;
    cv::resize(picture, out, cv::Size(size.width(), size.height()), 0, 0, interpolation);
    return out;
}

cv::Mat background()
{
    // A horizontal ramp, so a misplaced or unscaled background shows.
    cv::Mat bg(kBackgroundSize.height(), kBackgroundSize.width(), CV_8UC3);
    // Blue runs with x and red with y, so a pixel tells where it came from; x stays below 200 and
    // 30 + y below 150, so neither overflows a byte.
    for (int y = 0; y < bg.rows; ++y)
        for (int x = 0; x < bg.cols; ++x)
            bg.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), 200, uchar(30 + y));
    return bg;
}

// Size and type are tested first because norm throws on pictures that differ in them; a largest
// difference of 0 means equality.
bool same(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// What the composer must give for a frame and a 1-channel mask at box size:
// the frame where the mask is non-zero, channel by channel when `perChannel`
// (a channel value 0 of the frame then keeps the background's).
cv::Mat expectedComposite(const cv::Mat& bg, const cv::Mat& frame, const cv::Mat& mask, bool perChannel)
{
    cv::Mat out = bg.clone();
    for (int y = 0; y < frame.rows; ++y) {
        for (int x = 0; x < frame.cols; ++x) {
            const int cx = x + kBoxPos.x();
            const int cy = y + kBoxPos.y();
            if (cx >= out.cols || cy >= out.rows || mask.at<uchar>(y, x) == 0)
                continue;
            const cv::Vec3b f = frame.at<cv::Vec3b>(y, x);
            cv::Vec3b& o = out.at<cv::Vec3b>(cy, cx);
            for (int c = 0; c < 3; ++c)
                if (!perChannel || f[c] != 0)
                    o[c] = f[c];
        }
    }
    return out;
}

} // namespace

class FrameComposerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void getBeforeAnyVideoShowsMessage();
    void emptyVideoPathIsRefused();
    void reportsFrameCountAndFrames();
    void sequentialFramesSeekOnce();
    void composedFrameFollowsPictureMask();
    void composedFrameFollowsVideoMask();
    void titleClipReadsOnWithoutSeeking();
    void endOfVideoRule_data();
    void endOfVideoRule();
    void suffixIsCaseSensitive();
    void emptyMaskClearsVideoMask();
    void maskVideoOfAnotherSizeIsScaled();
    void boxOutsideBackgroundIsClipped();
    void unopenableVideoGivesNoFrame();
    void videoWithoutFrameCountGivesNoFrame();
    void temporaryInstanceKeepsSharedState();
    void lastInstanceReleasesCaptures();

private:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void checkStripes(const cv::Mat& result, const cv::Mat& bg, const cv::Mat& frame,
                      const QList<int>& boxColumns, const QList<bool>& showsVideo, bool perChannel);

    QTemporaryDir m_dir;
};

void FrameComposerTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(fixtures::makeVideo(file("video.mp4"), "testsrc2", kVideoSize, kFrames));
    // Mask stripes from left to right: black, grey 5 (under the threshold),
    // grey 64 and white.
    const QString stripes = "drawbox=x=0:y=0:w=40:h=90:color=0x000000:t=fill,"
                            "drawbox=x=40:y=0:w=40:h=90:color=0x050505:t=fill,"
                            "drawbox=x=80:y=0:w=40:h=90:color=0x404040:t=fill,"
                            "drawbox=x=120:y=0:w=40:h=90:color=0xffffff:t=fill";
    QVERIFY(fixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=160x90:rate=10", "-vf", stripes,
                              "-frames:v", QString::number(kFrames), "-c:v", "mjpeg", "-q:v", "2",
                              "-pix_fmt", "yuvj444p", file("mask.mp4")}));
    // The same stripes go into a video and a picture, so the two mask kinds can be compared on the
    // same greys.
    QVERIFY(fixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=160x90", "-vf", stripes,
                              "-frames:v", "1", "-pix_fmt", "gray", file("mask.png")}));
    QVERIFY(fixtures::makeVideo(file("smallmask.mp4"), "color=c=white", QSize(40, 30), kFrames));
    // A bare MJPEG stream has no container that could state its length, which serves the test for
    // a video without a usable frame count.
    QVERIFY(fixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=10", "-frames:v", "5",
                              "-c:v", "mjpeg", "-f", "mjpeg", file("stream.mjpeg")}));
}

void FrameComposerTest::getBeforeAnyVideoShowsMessage()
{
    Torvelle composer;
    const cv::Mat picture = composer.Get(0, 0);
    QCOMPARE(picture.cols, 257);
    QCOMPARE(picture.rows, 50);
    QCOMPARE(picture.at<cv::Vec3b>(2, 2), cv::Vec3b(255, 255, 255));
    // The text is drawn in pure red, BGR 0,0,255. More than 50 pixels in that range show that the
    // message is there without fixing its exact glyphs.
    cv::Mat red;
    cv::inRange(picture, cv::Scalar(0, 0, 200), cv::Scalar(60, 60, 255), red);
    QVERIFY(cv::countNonZero(red) > 50);
}

void FrameComposerTest::emptyVideoPathIsRefused()
{
    Torvelle composer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no template video"));
    QVERIFY(!composer.setVideoInfo("", "", QPoint(0, 0), kBoxSize));
    QVERIFY(!torvelle::state().videoSet);
    QCOMPARE(composer.Get(0, 0).cols, 257);
}

// The box is twice the video's size, which makes the frame pass through the resize in takeFrame;
// the reference is scaled with the same linear filter so the comparison can be exact.
void FrameComposerTest::reportsFrameCountAndFrames()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "", QPoint(0, 0), QSize(320, 180)));
    QCOMPARE(composer.GetVideoFrams(), kFrames);
    QCOMPARE(torvelle::state().videoWidth, kVideoSize.width());
    QVERIFY(!torvelle::state().overlayIsVideo);
    const cv::Mat frame = composer.Get(0, 0);
    QVERIFY(same(frame, resized(referenceFrame(file("video.mp4"), 0), QSize(320, 180))));
}

// setVideoInfo leaves the capture at frame 0, so frames 0 to 2 cost no seek. Frame 5 is asked for
// while the capture is at 3 and costs one; 6 follows on from it.
void FrameComposerTest::sequentialFramesSeekOnce()
{
    Torvelle composer;
    const std::string video = local(file("video.mp4"));
    QVERIFY(composer.setVideoInfo(video, "", QPoint(0, 0), kVideoSize));
    const int seeks = torvelle::state().seekCount;
    for (int i = 0; i < 3; ++i)
        QVERIFY(same(composer.Get(i, 0), referenceFrame(file("video.mp4"), i)));
    QCOMPARE(torvelle::state().seekCount, seeks);
    QVERIFY(same(composer.Get(5, 0), referenceFrame(file("video.mp4"), 5)));
    QCOMPARE(torvelle::state().seekCount, seeks + 1);
    QVERIFY(same(composer.Get(6, 0), referenceFrame(file("video.mp4"), 6)));
    QCOMPARE(torvelle::state().seekCount, seeks + 1);
}

// Samples the middle row of the box, 22, at one column per stripe. Away from the stripes' borders
// the scaled mask has the stripe's own grey, so showsVideo can state for each column what is
// expected.
void FrameComposerTest::checkStripes(const cv::Mat& result, const cv::Mat& bg, const cv::Mat& frame,
                                     const QList<int>& boxColumns, const QList<bool>& showsVideo,
                                     bool perChannel)
{
    const int row = kBoxSize.height() / 2;
    for (int i = 0; i < boxColumns.size(); ++i) {
        const cv::Point box(boxColumns[i], row);
        const cv::Point canvas = box + cv::Point(kBoxPos.x(), kBoxPos.y());
        cv::Vec3b expected = bg.at<cv::Vec3b>(canvas);
        for (int c = 0; c < 3 && showsVideo[i]; ++c)
            if (!perChannel || frame.at<cv::Vec3b>(box)[c] != 0)
                expected[c] = frame.at<cv::Vec3b>(box)[c];
        // A failing QCOMPARE leaves only this helper, not the test that called it.
        QCOMPARE(result.at<cv::Vec3b>(canvas), expected);
    }
    // Outside the box: the background.
    QCOMPARE(result.at<cv::Vec3b>(5, 5), bg.at<cv::Vec3b>(5, 5));
    QCOMPARE(result.at<cv::Vec3b>(110, 190), bg.at<cv::Vec3b>(110, 190));
}

void FrameComposerTest::composedFrameFollowsPictureMask()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.png")), kBoxPos, kBoxSize));
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    // Handed in at half size: it is brought to the background size first.
    const cv::Mat result = composer.Get(resized(bg, QSize(100, 60)), 3, 0, 0, false);
    // Scaled down and up again in the same two steps the composer's background goes through, since
    // halving can lose detail of the ramp and the original bg need not match.
    const cv::Mat canvas = resized(resized(bg, QSize(100, 60)), kBackgroundSize);

    const cv::Mat frame = resized(referenceFrame(file("video.mp4"), 3), kBoxSize);
    const cv::Mat mask = resized(cv::imread(local(file("mask.png")), cv::IMREAD_GRAYSCALE), kBoxSize);
    // Makes sure the grey 5 stripe is non-zero yet under the video threshold at this pixel;
    // otherwise the test could not tell a picture mask's rule from a mask video's.
    QVERIFY(mask.at<uchar>(20, 30) > 0 && mask.at<uchar>(20, 30) < 20);
    QVERIFY(same(result, expectedComposite(canvas, frame, mask, true)));
    // A picture mask lets the video through wherever it is not black, grey included.
    checkStripes(result, canvas, frame, {10, 30, 50, 70}, {false, true, true, true}, true);
}

void FrameComposerTest::composedFrameFollowsVideoMask()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.mp4")), kBoxPos, kBoxSize));
    QVERIFY(torvelle::state().overlayIsVideo);
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    const cv::Mat result = composer.Get(bg, 4, 0, 0, false);

    const cv::Mat frame = resized(referenceFrame(file("video.mp4"), 4), kBoxSize);
    // Repeats the steps of prepareVideoMask in their order: scale, grey, cut. Another order could
    // change the values along the stripe borders and with them the mask's edge pixels.
    cv::Mat mask = resized(referenceFrame(file("mask.mp4"), 4), kBoxSize);
    cv::cvtColor(mask, mask, cv::COLOR_RGB2GRAY);
    cv::threshold(mask, mask, 20, 255, cv::THRESH_BINARY);
    QVERIFY(same(result, expectedComposite(bg, frame, mask, false)));
    // A mask video is cut at 20: grey 5 keeps the background, grey 64 shows the video.
    checkStripes(result, bg, frame, {10, 30, 50, 70}, {false, false, true, true}, false);
    // The caller's background is not written.
    QVERIFY(same(bg, background()));
}

// Six frames in order must cost no seek on either capture; the jump to 8, when both stand at 6,
// costs each of them one.
void FrameComposerTest::titleClipReadsOnWithoutSeeking()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.mp4")), kBoxPos, kBoxSize));
    composer.setBGSize(kBackgroundSize);
    const int seeks = torvelle::state().seekCount;
    const int maskSeeks = torvelle::state().overlaySeekCount;
    const cv::Mat bg = background();
    for (int k = 0; k < 6; ++k) {
        const cv::Mat result = composer.Get(bg, k, 0, 0, false);
        const cv::Mat frame = resized(referenceFrame(file("video.mp4"), k), kBoxSize);
        // White mask stripe: the video's pixels of exactly frame k.
        const cv::Point inBox(70, 20);
        QCOMPARE(result.at<cv::Vec3b>(inBox + cv::Point(kBoxPos.x(), kBoxPos.y())), frame.at<cv::Vec3b>(inBox));
    }
    QCOMPARE(torvelle::state().seekCount, seeks);
    QCOMPARE(torvelle::state().overlaySeekCount, maskSeeks);
    // A jump still seeks both.
    composer.Get(bg, 8, 0, 0, false);
    QCOMPARE(torvelle::state().seekCount, seeks + 1);
    QCOMPARE(torvelle::state().overlaySeekCount, maskSeeks + 1);
}

void FrameComposerTest::endOfVideoRule_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("picture mask") << "mask.png";
    QTest::newRow("mask video") << "mask.mp4";
    QTest::newRow("no mask") << "";
}

void FrameComposerTest::endOfVideoRule()
{
    QFETCH(QString, mask);
    Torvelle composer;
    const std::string maskPath = mask.isEmpty() ? std::string() : local(file(mask));
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), maskPath, kBoxPos, kBoxSize));
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    // The last readable frame, 9, must be composed first: it leaves the frame and mask in the
    // state that the call past the end lays over again.
    const cv::Mat last = composer.Get(bg, kFrames - 1, 0, 0, false);
    QVERIFY(!same(last, bg));
    // At the frame count exactly nothing is laid over.
    QVERIFY(same(composer.Get(bg, kFrames, 0, 0, false), bg));
    // Past it the last frame stays, through the last mask.
    QVERIFY(same(composer.Get(bg, kFrames + 3, 0, 0, false), last));
    // Frames of the template video itself past its end: the last one read.
    const cv::Mat frame = composer.Get(kFrames + 5, 0);
    QVERIFY(same(frame, resized(referenceFrame(file("video.mp4"), kFrames - 1), kBoxSize)));
}

// An upper-case suffix counts as neither video nor picture. The path is not opened, so a missing
// file still gives true, and the mask of the earlier call stays; before is cloned so that it does
// not share that mask's buffer.
void FrameComposerTest::suffixIsCaseSensitive()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.png")), kBoxPos, kBoxSize));
    const cv::Mat before = torvelle::state().mask.getMat(cv::ACCESS_READ).clone();
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "/nowhere/MASK.PNG", kBoxPos, kBoxSize));
    QVERIFY(!torvelle::state().overlayIsVideo);
    QVERIFY(same(torvelle::state().mask.getMat(cv::ACCESS_READ), before));
}

// Only the kind of overlay is checked here: going from a mask video to no mask must switch the
// overlay flag off, so that later frames do not read the old mask clip.
void FrameComposerTest::emptyMaskClearsVideoMask()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.mp4")), kBoxPos, kBoxSize));
    QVERIFY(torvelle::state().overlayIsVideo);
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "", QPoint(0, 0), QSize(1280, 720)));
    QVERIFY(!torvelle::state().overlayIsVideo);
}

// The 40x30 mask is stretched to 160x90. White stays white under scaling and the cut, so a plain
// comparison with the frame is enough.
void FrameComposerTest::maskVideoOfAnotherSizeIsScaled()
{
    Torvelle composer;
    // The box has the video's own size, so only the mask differs.
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("smallmask.mp4")), QPoint(20, 15),
                                  kVideoSize));
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mask video's frames are not"));
    const cv::Mat result = composer.Get(bg, 2, 0, 0, false);
    QCOMPARE(result.size(), bg.size());
    // An all-white mask: the whole frame is laid over.
    const cv::Mat frame = referenceFrame(file("video.mp4"), 2);
    QVERIFY(same(result(cv::Rect(20, 15, 160, 90)), frame));
}

void FrameComposerTest::boxOutsideBackgroundIsClipped()
{
    Torvelle composer;
    // An 80x45 box at 150,100 would end at 230,145; of it the 200x120 background holds 50 columns
    // and 20 rows, the numbers used below.
    const QPoint corner(150, 100);
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "", corner, kBoxSize));
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("box reaches outside"));
    const cv::Mat result = composer.Get(bg, 1, 0, 0, false);
    QCOMPARE(result.size(), bg.size());
    const cv::Mat frame = resized(referenceFrame(file("video.mp4"), 1), kBoxSize);
    // The part of the box inside the background holds the video (no mask:
    // every channel that is not 0).
    cv::Mat visible = frame(cv::Rect(0, 0, 50, 20)).clone();
    cv::Mat got = result(cv::Rect(150, 100, 50, 20));
    cv::Mat expected = bg(cv::Rect(150, 100, 50, 20)).clone();
    // With a three-channel mask copyTo works channel by channel, just as the composer uses the
    // frame as its own mask when none is given.
    visible.copyTo(expected, visible);
    QVERIFY(same(got, expected));
    QCOMPARE(result.at<cv::Vec3b>(50, 50), bg.at<cv::Vec3b>(50, 50));
}

// A good video comes first, so that there is an old frame which must not show up after the failed
// one. Position 50 lies past the count of 0 and would lay a kept frame, had setVideoInfo not
// released it.
void FrameComposerTest::unopenableVideoGivesNoFrame()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "", kBoxPos, kBoxSize));
    QVERIFY(!composer.Get(0, 0).empty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open the template video"));
    QVERIFY(!composer.setVideoInfo(local(file("missing.mp4")), "", kBoxPos, kBoxSize));
    QCOMPARE(composer.GetVideoFrams(), 0);
    // No frame of the earlier video is passed off as one of this one.
    QVERIFY(composer.Get(0, 0).empty());
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    QVERIFY(same(composer.Get(bg, 0, 0, 0, false), bg));
    QVERIFY(same(composer.Get(bg, 50, 0, 0, false), bg));
}

// Here setVideoInfo succeeds since the stream opens; only its count falls to 0. Frame 0 is then
// out of range and, as nothing was read before, the result is empty rather than the message
// picture.
void FrameComposerTest::videoWithoutFrameCountGivesNoFrame()
{
    Torvelle composer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reports no frames"));
    QVERIFY(composer.setVideoInfo(local(file("stream.mjpeg")), "", kBoxPos, kBoxSize));
    QCOMPARE(composer.GetVideoFrams(), 0);
    QVERIFY(composer.Get(0, 0).empty());
    composer.setBGSize(kBackgroundSize);
    const cv::Mat bg = background();
    QVERIFY(same(composer.Get(bg, 1, 0, 0, false), bg));
}

// temporary and copy raise the user count to three, and the assignment leaves it alone. Their end
// must bring it back to one and not to zero, or the captures would be closed under composer.
void FrameComposerTest::temporaryInstanceKeepsSharedState()
{
    Torvelle composer;
    QVERIFY(composer.setVideoInfo(local(file("video.mp4")), "", QPoint(0, 0), kVideoSize));
    QVERIFY(!composer.Get(0, 0).empty());
    {
        Torvelle temporary;
        Torvelle copy(temporary);
        copy = composer;
        QCOMPARE(temporary.GetVideoFrams(), kFrames);
    }
    QVERIFY(torvelle::state().capture.isOpened());
    QVERIFY(same(composer.Get(1, 0), referenceFrame(file("video.mp4"), 1)));
}

// The inner scope ends the only instance, so the count reaches zero and the reset runs. The later
// instance is made after the checks, because they need a moment with no user.
void FrameComposerTest::lastInstanceReleasesCaptures()
{
    {
        Torvelle composer;
        QVERIFY(composer.setVideoInfo(local(file("video.mp4")), local(file("mask.mp4")), kBoxPos, kBoxSize));
        QVERIFY(!composer.Get(background(), 0, 0, 0, false).empty());
        QVERIFY(torvelle::state().overlayCapture.isOpened());
    }
    QCOMPARE(torvelle::stateUsers(), 0);
    QVERIFY(!torvelle::state().capture.isOpened());
    QVERIFY(!torvelle::state().overlayCapture.isOpened());
    QVERIFY(torvelle::state().frame.empty());
    QVERIFY(torvelle::state().mask.empty());
    // A later user starts afresh.
    Torvelle later;
    QCOMPARE(later.Get(2, 0).cols, 257);
    QCOMPARE(later.GetVideoFrams(), 0);
}

BREVANTA_TEST_GUILESS_MAIN(FrameComposerTest)
#include "tst_framecomposer.moc"
