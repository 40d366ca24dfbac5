/*
 * Changes the view's turn, zoom, flip and comparison mode, and maps a rectangle drawn on the shown
 * picture back to the stored one. The set methods return early when nothing changes, so a signal
 * means a new value, and the other methods change state through them. The flip is applied before
 * the turn, which is why the shown flips and unturnedRect both ask whether the turn is sideways.
 */
#include "editor/CImgEditProperty.h"

#include "base/Utilities.h"
#include "editor/EditorLog.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kMinZoom = 0.1f;
constexpr float kMaxZoom = 3.0f;

} // namespace

CImgEditProperty::CImgEditProperty(QObject* parent)
    : QObject(parent)
{
}

void CImgEditProperty::setRotate(int degrees)
{
    // One step is enough for the quarter turns, which start inside [0, 360).
    if (degrees < 0)
        degrees += 360;
    else if (degrees >= 360)
        degrees -= 360;
    if (degrees == m_edit.rotate)
        return;
    m_edit.rotate = degrees;
    emit rotateChanged();
}

void CImgEditProperty::setZoom(float value)
{
    // Values outside the limits are dropped, not clamped: zoomIn at 2.6 asks for 3.12, and the
    // zoom stays 2.6. The negated test also turns away NaN and the infinity getGoodRatio gives for
    // a 0 x 0 picture.
    if (!(value >= kMinZoom && value <= kMaxZoom) || fuzzyEqual(value, m_zoom))
        return;
    m_zoom = value;
    emit zoomChanged();
}

void CImgEditProperty::setFlipState(FlipState state)
{
    if (state == flipState())
        return;
    m_edit.flipState = state;
    emit flipStateChanged();
}

void CImgEditProperty::setShowMode(ShowMode mode)
{
    if (mode == m_showMode)
        return;
    m_showMode = mode;
    emit showModeChanged();
}

float CImgEditProperty::getGoodRatio(int pw, int ph, int w, int h) const
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float horizontal = pw == 0 ? infinity : float(w) / float(pw);
    const float vertical = ph == 0 ? infinity : float(h) / float(ph);
    // Just under the fit, so the scaled picture stays inside the area.
    const float ratio = std::min(horizontal, vertical) - 1e-5f;
    qCDebug(lcEditor) << "getGoodRatio-->" << ratio;
    return ratio;
}

void CImgEditProperty::flipShownHor()
{
    if (m_edit.rotate % 180 == 0)
        toggleFlipHor();
    else
        toggleFlipVer();
}

void CImgEditProperty::flipShownVer()
{
    if (m_edit.rotate % 180 == 0)
        toggleFlipVer();
    else
        toggleFlipHor();
}

QRect CImgEditProperty::unturnedRect(const QRectF& shown, int shownW, int shownH, int rotate, int flipState)
{
    const int left = qBound(0, qRound(shown.left()), shownW);
    const int top = qBound(0, qRound(shown.top()), shownH);
    const int right = qBound(left, qRound(shown.right()), shownW);
    const int bottom = qBound(top, qRound(shown.bottom()), shownH);
    const bool sideways = rotate % 180 != 0;
    const int w = sideways ? shownH : shownW;
    const int h = sideways ? shownW : shownH;
    // The shown point (u, v) back through the clockwise turn, then the flip.
    auto back = [&](int u, int v) {
        // Points are pixel edges running from 0 to w and h inclusive, so mirroring is w - x with
        // no minus one.
        QPoint p;
        switch (rotate) {
        case 90: p = QPoint(v, h - u); break;
        case 180: p = QPoint(w - u, h - v); break;
        case 270: p = QPoint(w - v, u); break;
        default: p = QPoint(u, v); break;
        }
        if (flipState == HorFlip)
            p.setX(w - p.x());
        else if (flipState == VerFlip)
            p.setY(h - p.y());
        return p;
    };
    const QPoint a = back(left, top);
    const QPoint b = back(right, bottom);
    // Turning swaps corners, hence the minimum and absolute differences. On a 300 x 200 view
    // turned by 90, (0, 0) and (100, 50) become (0, 300) and (50, 200): a 50 x 100 rectangle at
    // (0, 200).
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

void CImgEditProperty::reset()
{
    noRotate();
    noZoom();
    noFlip();
}
