#include "base/CGlobalValue.h"

#include "base/CAppSettings.h"

#include <QDir>

CGlobalValue* CGlobalValue::instance()
{
    static CGlobalValue value;
    return &value;
}

namespace {

// Stores and notifies only on a real change; exchange keeps it whole for the
// atomics that worker threads touch.
template <typename Signal>
void storeFlag(CGlobalValue* self, std::atomic<bool>& flag, bool value, Signal signal)
{
    if (flag.exchange(value) != value)
        emit(self->*signal)();
}

} // namespace

void CGlobalValue::setFace(bool value) { storeFlag(this, m_face, value, &CGlobalValue::faceChanged); }
void CGlobalValue::setAddr(bool value) { storeFlag(this, m_addr, value, &CGlobalValue::addrChanged); }
void CGlobalValue::setDate(bool value) { storeFlag(this, m_date, value, &CGlobalValue::dateChanged); }
void CGlobalValue::setFeat(bool value) { storeFlag(this, m_feat, value, &CGlobalValue::featChanged); }

void CGlobalValue::setIsClassifying(bool value)
{
    storeFlag(this, m_isClassifying, value, &CGlobalValue::isClassifyingChanged);
}

void CGlobalValue::setImportByScanAll(bool value)
{
    storeFlag(this, m_importByScanAll, value, &CGlobalValue::importByScanAllChanged);
}

void CGlobalValue::setHaveImgFile(bool value)
{
    if (m_haveImgFile == value)
        return;
    m_haveImgFile = value;
    emit haveImgFileChanged();
}

void CGlobalValue::setCurrentView(const QString& value)
{
    if (m_currentView == value)
        return;
    m_currentView = value;
    emit currentViewChanged();
}

void CGlobalValue::setResolition(const QSize& value)
{
    if (m_resolition == value)
        return;
    m_resolition = value;
    emit resolitionChanged();
}

void CGlobalValue::setWindowRate(float value)
{
    // Exact comparison on purpose: any change of the scale re-lays the canvas.
    if (m_windowRate == value)
        return;
    m_windowRate = value;
    emit windowRateChanged();
}

QString CGlobalValue::tmpAudioPath()
{
    // Under the user's own configuration folder: a fixed name in the shared
    // temp folder could clash between users or be planted as a link.
    const QString folder = CAppSettings::configPath() + "/tmp";
    QDir().mkpath(folder);
    return folder + "/tmp_brevanta_out.mp3";
}
