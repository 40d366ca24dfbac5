/*
 * Stores the enabled flag before signalling, because changed() can make a listener refilter
 * immediately.
 */
#include "Filter.h"

namespace sortfilter {

Filter::Filter(QObject* parent)
    : QObject(parent)
{
}

void Filter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    emit changed();
}

} // namespace sortfilter
