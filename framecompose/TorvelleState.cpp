/*
 * Owns the single state that Torvelle instances share, and counts its users. The first call to
 * state creates it; acquireState raises the count, and the releaseState that brings it to zero
 * resets the state rather than destroying it, so a later user can start again.
 */
#include "TorvelleState.h"

#include "CTitleTextRenderer.h"

#include <QtGlobal>

#include <atomic>

namespace torvelle {
namespace {

std::atomic<int>& users()
{
    static std::atomic<int> count{0};
    return count;
}

} // namespace

void TorvelleState::reset()
{
    if (capture.isOpened())
        capture.release();
    if (overlayCapture.isOpened())
        overlayCapture.release();
    frame.release();
    rawFrame.release();
    mask.release();
    lastMask.release();
    titles.clear();
    videoPath.clear();
    overlayPath.clear();
    fontPath.clear();
    position = QPoint(0, 0);
    targetSize = QSize(400, 200);
    videoWidth = 400;
    videoHeight = 200;
    backgroundSize = QSize(1920, 1080);
    frameCount = 0;
    lastPosition = 0;
    overlayLastPosition = 0;
    progress = 0;
    videoSet = false;
    titlesSet = false;
    overlayIsVideo = false;
    std::lock_guard<std::mutex> lock(reportMutex);
    reported.clear();
}

void TorvelleState::reportOnce(const std::string& key, const char* message, const std::string& subject)
{
    {
        std::lock_guard<std::mutex> lock(reportMutex);
        // insert tells whether the pair is new. The newline keeps key and subject apart, and the
        // lock is dropped before logging.
        if (!reported.insert(key + '\n' + subject).second)
            return;
    }
    qWarning("Torvelle: %s: %s", message, subject.c_str());
}

TorvelleState& state()
{
    static TorvelleState instance;
    return instance;
}

void acquireState()
{
    state();
    ++users();
}

void releaseState()
{
    // The decrement's own result is tested, so of two instances going at once just one sees zero.
    if (--users() > 0)
        return;
    TorvelleState& s = state();
    QMutexLocker lock(&s.mutex);
    s.reset();
}

int stateUsers()
{
    return users().load();
}

} // namespace torvelle
