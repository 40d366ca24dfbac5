/*
 * Serves frames of a template clip, alone or laid through a mask over a background, with titles
 * drawn on top. The methods that use the shared TorvelleState lock its mutex, and the helpers
 * before them expect it to be held. setVideoInfo opens the sources and resets the positions; Get
 * then reads on or seeks, scales the frame to the box, prepares the mask, copies the box into the
 * canvas and hands the result to drawTitles. The last frame and mask stay in the state, so later
 * calls can use them when nothing new is read.
 */
#include "Torvelle.h"

#include "TitleDrawing.h"
#include "TorvelleState.h"

#include <QtGlobal>

#include <opencv2/core/ocl.hpp>
#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <functional>
#include <future>
#include <system_error>

using torvelle::TorvelleState;

namespace {

// Cuts mask videos only, and strictly: grey 20 becomes 0, grey 21 becomes 255. Picture masks are
// not cut; there a grey of 1 already lets the frame through.
constexpr double kMaskThreshold = 20;

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

cv::Size toCv(const QSize& size)
{
    return {size.width(), size.height()};
}

std::string describe(const cv::Rect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at "
        + std::to_string(rect.x) + "," + std::to_string(rect.y);
}

cv::Mat notSetPicture()
{
    cv::Mat picture(50, 257, CV_8UC3, cv::Scalar::all(255));
    cv::putText(picture, "Video has not been set!", cv::Point(25, 25), cv::FONT_HERSHEY_PLAIN, 1.0,
                cv::Scalar(0, 0, 255), 1, cv::LINE_8, false);
    return picture;
}

// Pictures are 8-bit BGR; a grey or BGRA source is converted, not misread.
void toBgr(cv::InputArray source, cv::OutputArray target)
{
    switch (source.channels()) {
    case 1: cv::cvtColor(source, target, cv::COLOR_GRAY2BGR); break;
    case 4: cv::cvtColor(source, target, cv::COLOR_BGRA2BGR); break;
    default: source.copyTo(target); break;
    }
}

bool ensureOpen(cv::VideoCapture& capture, const std::string& path, double& position)
{
    if (capture.isOpened())
        return true;
    position = 0;
    return capture.open(path, cv::CAP_ANY);
}

// Brings the frame just read to the box size.
void takeFrame(TorvelleState& s)
{
    const cv::Size target = toCv(s.targetSize);
    if (s.rawFrame.type() != CV_8UC3) {
        toBgr(s.rawFrame, s.frame);
    } else if (s.rawFrame.size() == target) {
        // The raw buffer is read into afresh each time: hand it over instead of copying.
        std::swap(s.frame, s.rawFrame);
        return;
    } else {
        s.rawFrame.copyTo(s.frame);
    }
    if (s.frame.size() != target)
        cv::resize(s.frame, s.frame, target, 0, 0, cv::INTER_LINEAR);
}

// Reads frame `pos` of the template video into s.frame, reading on without a
// seek when the capture is already there. False leaves the previous frame.
bool readMainFrame(TorvelleState& s, double pos)
{
    if (!ensureOpen(s.capture, s.videoPath, s.lastPosition)) {
        s.reportOnce("open", "cannot open the template video", s.videoPath);
        return false;
    }
    // lastPosition is the frame the next read would give. After frame 4 it is 5, so asking for 5
    // reads straight on, while asking for 4 again or for 8 seeks first.
    if (pos != s.lastPosition) {
        s.lastPosition = pos;
        s.capture.set(cv::CAP_PROP_POS_FRAMES, pos);
        ++s.seekCount;
    }
    if (!s.capture.read(s.rawFrame) || s.rawFrame.empty()) {
        s.reportOnce("read", "cannot read a frame of the template video", s.videoPath);
        // Where a failed read leaves the capture is unknown: seek next time.
        s.lastPosition = -1;
        return false;
    }
    s.lastPosition += 1;
    takeFrame(s);
    return true;
}

// May run on a second thread while readMainFrame works on the first. It writes only the mask, the
// mask capture and that capture's own counters, and reportOnce has a lock of its own; anything
// added here must keep clear of the main capture's fields.
bool readMaskFrame(TorvelleState& s, double pos)
{
    if (!ensureOpen(s.overlayCapture, s.overlayPath, s.overlayLastPosition)) {
        s.reportOnce("open", "cannot open the mask video", s.overlayPath);
        return false;
    }
    if (pos != s.overlayLastPosition) {
        s.overlayCapture.set(cv::CAP_PROP_POS_FRAMES, pos);
        ++s.overlaySeekCount;
    }
    // The last mask may share the current one's buffer: read into a new one.
    s.mask.release();
    if (!s.overlayCapture.read(s.mask) || s.mask.empty()) {
        s.reportOnce("read", "cannot read a frame of the mask video", s.overlayPath);
        s.overlayLastPosition = -1;
        return false;
    }
    s.overlayLastPosition = pos + 1;
    return true;
}

// A mask frame becomes a single-channel 0/255 mask at the frame's size.
void prepareVideoMask(TorvelleState& s, int erode)
{
    if (s.mask.cols != s.videoWidth || s.mask.rows != s.videoHeight)
        s.reportOnce("size", "the mask video's frames are not the template video's size; scaled",
                     s.overlayPath);
    if (s.mask.size() != s.frame.size())
        cv::resize(s.mask, s.mask, s.frame.size(), 0, 0, cv::INTER_LINEAR);
    // The mask is read as the video's bytes are, whatever their channel order.
    if (s.mask.channels() == 3)
        cv::cvtColor(s.mask, s.mask, cv::COLOR_RGB2GRAY);
    else if (s.mask.channels() == 4)
        cv::cvtColor(s.mask, s.mask, cv::COLOR_RGBA2GRAY);
    cv::threshold(s.mask, s.mask, kMaskThreshold, 255, cv::THRESH_BINARY);
    // An empty kernel means 3x3, so each pass takes one pixel off the rim of the white area: with
    // erode 2 a white bar 10 wide inside the mask becomes 6 wide. Zero or less leaves the mask
    // alone.
    if (erode > 0)
        cv::erode(s.mask, s.mask, cv::Mat(), cv::Point(-1, -1), erode);
}

// Copies `frame` into the box of `canvas` where `mask` is non-zero (channel by
// channel for a 3-channel mask). The box is clipped to the canvas.
void layOver(TorvelleState& s, const cv::UMat& frame, cv::UMat mask, cv::Mat& canvas)
{
    if (frame.empty() || mask.empty())
        return;
    if (mask.size() != frame.size())
        cv::resize(mask, mask, frame.size(), 0, 0, cv::INTER_NEAREST);
    if (mask.channels() != 1 && mask.channels() != frame.channels())
        cv::cvtColor(mask, mask, cv::COLOR_BGRA2GRAY);
    const cv::Rect box(s.position.x(), s.position.y(), frame.cols, frame.rows);
    const cv::Rect inside = box & cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (inside != box)
        s.reportOnce("box", "the box reaches outside the background; clipped to it", describe(box));
    if (inside.empty())
        return;
    // With a box of 80x45 at 150,100 on a 200x120 canvas, inside is 50x20 at 150,100 and source is
    // 50x20 at 0,0. A box starting at x -10 gives source.x 10, so the visible part keeps its
    // place.
    const cv::Rect source(inside.x - box.x, inside.y - box.y, inside.width, inside.height);
    // target is a view into canvas. copyTo writes through it only because size and type (8-bit,
    // three channels) already match; otherwise it would allocate a new picture and canvas would
    // stay unchanged.
    cv::Mat target = canvas(inside);
    frame(source).copyTo(target, mask(source));
}

// The masked frame serves as its own mask. kept holds the frame's pixels where the picture mask is
// non-zero and black elsewhere, and layOver applies it channel by channel: a pixel of 0,120,30
// writes green and red and leaves the background's blue. Without a picture mask the whole frame is
// used that way.
void layOverWithPictureMask(TorvelleState& s, cv::Mat& canvas)
{
    cv::UMat kept;
    if (s.mask.empty()) {
        s.frame.copyTo(kept);
    } else {
        cv::UMat mask = s.mask;
        if (mask.size() != s.frame.size())
            cv::resize(mask, mask, s.frame.size(), 0, 0, cv::INTER_LINEAR);
        // create leaves the contents undefined and the masked copy writes only where the mask is
        // non-zero, so the rest must be set to black first.
        kept.create(s.frame.size(), CV_8UC3);
        kept.setTo(cv::Scalar::all(0));
        s.frame.copyTo(kept, mask);
    }
    s.lastMask = kept;
    layOver(s, s.frame, s.lastMask, canvas);
}

void show(const char* window, const cv::UMat& picture)
{
    if (picture.empty())
        return;
    cv::imshow(window, picture);
    cv::waitKey(1);
}

cv::Mat frameWithTitles(TorvelleState& s, float pos, float t)
{
    if (!s.videoSet)
        return notSetPicture();
    // Outside this range, or when the read fails, the last frame read is used again; if there is
    // none, the picture stays empty. The frame is copied before the titles are drawn so that they
    // do not end up in s.frame.
    if (s.frameCount > pos && pos >= 0)
        readMainFrame(s, pos);
    cv::Mat picture;
    s.frame.copyTo(picture);
    torvelle::drawTitles(s, picture, t);
    return picture;
}

cv::Mat composedWithTitles(TorvelleState& s, const cv::Mat& bg, float pos, float t, int erode, bool debug)
{
    cv::Mat canvas;
    const cv::Size backgroundSize = toCv(s.backgroundSize);
    if (bg.type() != CV_8UC3) {
        toBgr(bg, canvas);
        if (canvas.size() != backgroundSize)
            cv::resize(canvas, canvas, backgroundSize, 0, 0, cv::INTER_LINEAR);
    } else if (bg.size() != backgroundSize) {
        cv::resize(bg, canvas, backgroundSize, 0, 0, cv::INTER_LINEAR);
    } else {
        // A deep copy even when nothing has to change: drawing happens in the canvas, and a
        // cv::Mat passed by value still shares the caller's pixels.
        bg.copyTo(canvas);
    }

    // With a frame count of 10, positions 0 to 9 are read and laid over, exactly 10 gives the
    // background with titles only, and 13 lays the last frame again. A negative position lays
    // nothing.
    if (s.videoSet && s.frameCount > pos && pos >= 0) {
        // The two clips decode independently: the mask on a second thread,
        // joined before either is used.
        std::future<bool> maskRead;
        if (s.overlayIsVideo) {
            try {
                // std::ref is needed because std::async copies its arguments and the state, with
                // its mutexes, cannot be copied. Should readMainFrame throw, the future's
                // destructor still waits for the thread, so mask reading ends before the state's
                // lock is given up.
                maskRead = std::async(std::launch::async, readMaskFrame, std::ref(s), double(pos));
            } catch (const std::system_error&) {
                // No thread to be had: the mask is read after the frame instead.
            }
        }
        readMainFrame(s, pos);
        bool maskReady = false;
        // get() also passes on an exception thrown on the mask thread; the future is invalid only
        // when no thread was started.
        if (s.overlayIsVideo)
            maskReady = maskRead.valid() ? maskRead.get() : readMaskFrame(s, pos);
        if (debug)
            show("vLastFrame", s.frame);
        if (s.overlayIsVideo) {
            if (maskReady && !s.frame.empty()) {
                prepareVideoMask(s, erode);
                s.lastMask = s.mask;
                if (debug)
                    show("mask", s.mask);
                layOver(s, s.frame, s.mask, canvas);
            }
        } else if (!s.frame.empty()) {
            layOverWithPictureMask(s, canvas);
        }
    } else if (pos > s.frameCount && !s.frame.empty()) {
        // The video has run out: its last frame stays, through the last mask.
        layOver(s, s.frame, s.lastMask, canvas);
    }
    torvelle::drawTitles(s, canvas, t);
    return canvas;
}

} // namespace

Torvelle::Torvelle()
{
    torvelle::acquireState();
}

// A copy counts as one more user; otherwise its destructor would count one too many off and reset
// the state under the others.
Torvelle::Torvelle(const Torvelle&)
{
    torvelle::acquireState();
}

Torvelle::~Torvelle()
{
    torvelle::releaseState();
}

Torvelle& Torvelle::operator=(const Torvelle&)
{
    return *this;
}

// Refusals for an empty path or size return before the state is touched. A mask that fails gives
// false as well, but the template video is still set up and its frames can be fetched.
bool Torvelle::setVideoInfo(std::string video, std::string overlay, QPoint pos, QSize size)
{
    if (video.empty()) {
        qWarning("Torvelle: no template video given");
        return false;
    }
    if (size.width() <= 0 || size.height() <= 0) {
        qWarning("Torvelle: box size %dx%d is empty", size.width(), size.height());
        return false;
    }
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    s.videoPath = video;
    s.overlayPath = overlay;
    s.position = pos;
    s.targetSize = size;

    cv::ocl::setUseOpenCL(true);
    if (s.capture.isOpened())
        s.capture.release();
    const bool opened = s.capture.open(s.videoPath, cv::CAP_ANY);
    s.lastPosition = 0;
    // A frame of the previous video is no frame of this one.
    s.frame.release();
    s.rawFrame.release();

    bool maskResult = true;
    if (endsWith(overlay, ".mp4")) {
        s.overlayIsVideo = true;
        if (s.overlayCapture.isOpened())
            s.overlayCapture.release();
        maskResult = s.overlayCapture.open(s.overlayPath, cv::CAP_ANY);
        s.overlayLastPosition = 0;
        if (!maskResult)
            qWarning("Torvelle: cannot open the mask video: %s", s.overlayPath.c_str());
    } else {
        s.overlayIsVideo = false;
        if (endsWith(overlay, ".png")) {
            const cv::Mat grey = cv::imread(overlay, cv::IMREAD_GRAYSCALE);
            if (grey.empty()) {
                qWarning("Torvelle: cannot read the mask picture: %s", overlay.c_str());
                s.mask.release();
                s.lastMask.release();
                maskResult = false;
            } else {
                cv::UMat mask;
                cv::resize(grey, mask, toCv(size), 0, 0, cv::INTER_LINEAR);
                s.mask = mask;
                s.lastMask = mask.clone();
            }
        }
    }

    if (!opened) {
        qWarning("Torvelle: cannot open the template video: %s", s.videoPath.c_str());
        // With a count of 0 no position passes the range test in Get, so no read is tried on the
        // failed video. videoSet keeps its earlier value.
        s.capture.release();
        s.frameCount = 0;
        return false;
    }
    s.videoSet = true;
    s.frameCount = s.capture.get(cv::CAP_PROP_FRAME_COUNT);
    // Get compares positions against this number, so a NaN, infinite or negative report is turned
    // into 0, which means that no frame can be read.
    if (!std::isfinite(s.frameCount) || s.frameCount <= 0) {
        qWarning("Torvelle: the template video reports no frames: %s", s.videoPath.c_str());
        s.frameCount = 0;
    }
    s.videoWidth = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_WIDTH));
    s.videoHeight = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    return maskResult;
}

void Torvelle::setBGSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        qWarning("Torvelle: background size %dx%d is empty; kept the previous one", size.width(),
                 size.height());
        return;
    }
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    s.backgroundSize = size;
}

void Torvelle::setTitleInfo(QList<TextInfo> titles)
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    if (titles != s.titles)
        s.titles = titles;
    // Each title starts with a fresh renderer; the old one goes with its last copy.
    for (TextInfo& title : s.titles)
        title.renderer.reset();
    if (titles.isEmpty())
        return;
    s.titlesSet = true;
    s.fontPath = titles.first().fontPath;
}

void Torvelle::unSetTitleInfo()
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    s.titlesSet = false;
}

void Torvelle::unSetVideoInfo()
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    s.videoSet = false;
}

int Torvelle::GetVideoFrams()
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    // Converting a double beyond int's range is undefined, so the clamp comes before the cast.
    if (s.frameCount >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(s.frameCount);
}

// The lock is held through decoding and drawing, so calls from several instances or threads run
// one at a time. An OpenCV error becomes a logged, empty picture; other exceptions pass through.
cv::Mat Torvelle::Get(float pos, float t)
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    try {
        return frameWithTitles(s, pos, t);
    } catch (const cv::Exception& error) {
        qWarning("Torvelle: no frame %g of %s: %s", double(pos), s.videoPath.c_str(), error.what());
        return cv::Mat();
    }
}

cv::Mat Torvelle::Get(cv::Mat bg, float pos, float t, int erode, bool debug)
{
    if (bg.empty())
        return bg;
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    try {
        return composedWithTitles(s, bg, pos, t, erode, debug);
    } catch (const cv::Exception& error) {
        qWarning("Torvelle: no frame %g of %s over the background: %s", double(pos), s.videoPath.c_str(),
                 error.what());
        return cv::Mat();
    }
}

cv::Mat Torvelle::finishedTitle(TextInfo& title)
{
    return torvelle::drawFinishedTitle(title);
}

QList<TextInfo> Torvelle::titleInfo() const
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    return s.titles;
}

double Torvelle::progress() const
{
    TorvelleState& s = torvelle::state();
    QMutexLocker lock(&s.mutex);
    return s.progress;
}
