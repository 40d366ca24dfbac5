#pragma once

#include "TextInfo.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <opencv2/core/mat.hpp>

#include <string>

// Renders the frames of the slideshow's template clips: a frame of the
// template video with its animated titles, or that frame laid over a
// background through a mask (a second video or a grey picture).
//
// All instances share one state: a second instance sees and changes the
// first one's video, mask and titles. The state lives while any instance
// does: when the last one goes, the captures and pictures are released and
// the state starts afresh. Paths are UTF-8.
class Torvelle
{
public:
    Torvelle();
    Torvelle(const Torvelle& other);
    ~Torvelle();
    // Copies nothing: there is nothing of an instance's own to copy.
    Torvelle& operator=(const Torvelle& other);

    // Opens the template video and the mask source (a video whose name ends
    // in ".mp4" or a grey picture ending in ".png") and sets the box at `pos`
    // with `size` into which both are brought. False when the video or the
    // mask cannot be used (the reason is logged).
    bool setVideoInfo(std::string video, std::string overlay, QPoint pos, QSize size);
    void setBGSize(QSize size);
    void setTitleInfo(QList<TextInfo> titles);
    void unSetTitleInfo();
    void unSetVideoInfo();
    int GetVideoFrams();

    // Frame `pos` of the template video at the box size with the titles for
    // time `t`. Empty when the video gives no frame.
    cv::Mat Get(float pos, float t);
    // Frame `pos` laid over `bg` (brought to the background size) in the box
    // through the mask, with the titles for time `t`. `bg` itself is not
    // written; an empty `bg` comes back as it is.
    cv::Mat Get(cv::Mat bg, float pos, float t, int erode, bool debug);

    // One title alone, drawn as Get draws it once its animation has
    // finished: sets its textWidth and textHeight (the line's box, whose
    // bottom edge has its middle on x, y) and returns that box with the
    // glyphs at 255 on 0 (8-bit, one channel); empty for an empty text or a
    // font that cannot be opened. Touches no shared state.
    static cv::Mat finishedTitle(TextInfo& title);

    // The titles as last drawn, with their positions and measured extents.
    QList<TextInfo> titleInfo() const;
    // Animation progress of the title drawn last.
    double progress() const;
};
