#include "TransitionFamilies.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace transitions {
namespace {

// Copies src into out with its top-left corner at (x, y), clipped to out.
void place(const cv::Mat& src, int x, int y, cv::Mat& out)
{
    const cv::Rect target = cv::Rect(x, y, src.cols, src.rows) & cv::Rect(0, 0, out.cols, out.rows);
    if (target.empty())
        return;
    const cv::Rect source(target.x - x, target.y - y, target.width, target.height);
    src(source).copyTo(out(target));
}

int part(int length, float t) { return static_cast<int>(std::lround(length * t)); }

// from leaves by (dx, dy) times the frame while to follows it in.
void push(const cv::Mat& from, const cv::Mat& to, float t, int dx, int dy, cv::Mat& out)
{
    const int ox = part(out.cols, t) * dx;
    const int oy = part(out.rows, t) * dy;
    place(from, ox, oy, out);
    place(to, ox - dx * out.cols, oy - dy * out.rows, out);
}

// to slides in by (dx, dy) over from, which stays.
void cover(const cv::Mat& from, const cv::Mat& to, float t, int dx, int dy, cv::Mat& out)
{
    from.copyTo(out);
    place(to, part(out.cols, t) * dx - dx * out.cols, part(out.rows, t) * dy - dy * out.rows, out);
}

// Centred copy of src scaled by s over what out holds.
void scaledOver(const cv::Mat& src, float s, cv::Mat& out)
{
    const int w = part(out.cols, s);
    const int h = part(out.rows, s);
    if (w < 1 || h < 1)
        return;
    cv::Mat small;
    cv::resize(src, small, cv::Size(w, h), 0, 0, cv::INTER_AREA);
    place(small, (out.cols - w) / 2, (out.rows - h) / 2, out);
}

// From leaves by (dx, dy) over black, then to arrives from the side given
// by (ex, ey); the two overlap a little, so the screen is never all black.
void twoPhase(const cv::Mat& from, const cv::Mat& to, float t, int dx, int dy, int ex, int ey, cv::Mat& out)
{
    out.setTo(cv::Scalar::all(0));
    const float leaving = std::min(t / 0.55f, 1.0f);
    if (leaving < 1.0f)
        place(from, part(out.cols, leaving) * dx, part(out.rows, leaving) * dy, out);
    const float arriving = std::max((t - 0.45f) / 0.55f, 0.0f);
    if (arriving > 0.0f)
        place(to, part(out.cols, 1.0f - arriving) * ex, part(out.rows, 1.0f - arriving) * ey, out);
}

} // namespace

void pushUp(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { push(f, to, t, 0, -1, out); }
void pushDown(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { push(f, to, t, 0, 1, out); }
void pushRight(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { push(f, to, t, 1, 0, out); }
void pushLeft(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { push(f, to, t, -1, 0, out); }
void moveUp(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { cover(f, to, t, 0, -1, out); }
void moveDown(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { cover(f, to, t, 0, 1, out); }
void moveRight(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { cover(f, to, t, 1, 0, out); }
void moveLeft(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { cover(f, to, t, -1, 0, out); }

void zoomIn(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    from.copyTo(out);
    scaledOver(to, t, out);
}

void zoomOut(const cv::Mat& from, const cv::Mat& to, float t, cv::Mat& out)
{
    to.copyTo(out);
    scaledOver(from, 1.0f - t, out);
}

void downThenUp(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { twoPhase(f, to, t, 0, 1, 0, 1, out); }
void upThenDown(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { twoPhase(f, to, t, 0, -1, 0, -1, out); }
void leftThenRight(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { twoPhase(f, to, t, -1, 0, -1, 0, out); }
void rightThenLeft(const cv::Mat& f, const cv::Mat& to, float t, cv::Mat& out) { twoPhase(f, to, t, 1, 0, 1, 0, out); }

} // namespace transitions
