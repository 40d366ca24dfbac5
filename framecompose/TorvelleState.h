#pragma once

#include "TextInfo.h"

#include <QList>
#include <QMutex>
#include <QPoint>
#include <QSize>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <mutex>
#include <set>
#include <string>

namespace torvelle {

// The one state every Torvelle instance works on. It lives until the library
// is unloaded; when the last Torvelle instance goes it is reset, which closes
// the captures and frees the pictures (see acquireState / releaseState).
struct TorvelleState
{
    std::string videoPath;
    std::string overlayPath;
    std::string fontPath;
    QPoint position{0, 0};
    QSize targetSize{400, 200};
    int videoWidth = 400;
    int videoHeight = 200;
    QSize backgroundSize{1920, 1080};
    double frameCount = 0;
    double lastPosition = 0;
    // Frame the mask capture is at; mask frames are read on in order too.
    double overlayLastPosition = 0;
    double progress = 0;
    bool videoSet = false;
    bool titlesSet = false;
    bool overlayIsVideo = false;
    cv::VideoCapture capture;
    cv::VideoCapture overlayCapture;
    cv::UMat frame;
    cv::UMat rawFrame;
    cv::UMat mask;
    cv::UMat lastMask;
    QList<TextInfo> titles;
    QMutex mutex;

    // Seeks done on the main and the mask capture; tests read them.
    int seekCount = 0;
    int overlaySeekCount = 0;
    // Each complaint is logged once per source, not once per frame.
    std::set<std::string> reported;
    // The mask video is read on a second thread: complaints from both meet here.
    std::mutex reportMutex;

    // Back to the initial values: captures closed, pictures and titles (with
    // their renderers) dropped.
    void reset();
    // Logs `message` (with its subject) the first time only.
    void reportOnce(const std::string& key, const char* message, const std::string& subject);
};

TorvelleState& state();

// Torvelle's constructors and destructor count the users of the state.
void acquireState();
void releaseState();
int stateUsers();

} // namespace torvelle
