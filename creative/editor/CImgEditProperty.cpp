#include "editor/CImgEditProperty.h"

#include "base/Utilities.h"
#include "editor/EditorLog.h"

#include <algorithm>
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
    if (degrees == m_rotate)
        return;
    m_rotate = degrees;
    emit rotateChanged();
}

void CImgEditProperty::setZoom(float value)
{
    if (!(value >= kMinZoom && value <= kMaxZoom) || fuzzyEqual(value, m_zoom))
        return;
    m_zoom = value;
    emit zoomChanged();
}

void CImgEditProperty::setFlipState(FlipState state)
{
    if (state == m_flipState)
        return;
    m_flipState = state;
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

void CImgEditProperty::reset()
{
    noRotate();
    noZoom();
    noFlip();
}
