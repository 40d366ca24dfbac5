#include "CModalShade.h"

CModalShade::CModalShade(QQuickItem* parent)
    : QQuickItem(parent)
{
}

QQuickItem* CModalShade::opening() const
{
    return m_opening;
}

void CModalShade::setOpening(QQuickItem* item)
{
    if (m_opening == item)
        return;
    m_opening = item;
    emit openingChanged();
}

bool CModalShade::contains(const QPointF& point) const
{
    if (!QQuickItem::contains(point))
        return false;
    if (!m_opening || !m_opening->isVisible() || !m_opening->isEnabled())
        return true;
    return !m_opening->contains(m_opening->mapFromItem(this, point));
}
