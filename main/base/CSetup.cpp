#include "base/CSetup.h"

#include "base/CAppSettings.h"
#include "base/Utilities.h"

#include <QStandardPaths>

CSetup::CSetup(QObject* parent)
    : QObject(parent)
    , m_path4temp(defaultTempPath())
    , m_path4upload(defaultUploadPath())
    , m_path4export(defaultExportPath())
{
    // Constructor values only: this may run before the application has its
    // name, so load() takes the folder defaults again for absent keys.
}

QString CSetup::defaultTempPath()
{
    // Not CAppSettings::configPath(): that creates the folder, and this runs
    // for every page object.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/tmp";
}

QString CSetup::defaultUploadPath()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return pictures + "/Brevanta/Upload";
}

QString CSetup::defaultExportPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Olmiro Brevanta";
}

void CSetup::resetToDefaults()
{
    setLanguage(0);
    setUpdatetime(0);
    setAutomaticupdate(true);
    setImprovementplan(false);
    setPath4temp(defaultTempPath());
    setPath4upload(defaultUploadPath());
    setPath4export(defaultExportPath());
    setPhotolength(3);
    setTransitions(0);
}

// Int setters notify only on a change; flag and text setters always notify,
// which the settings pages rely on to refresh their controls.
void CSetup::setLanguage(int value)
{
    if (m_language == value)
        return;
    m_language = value;
    emit languageChanged();
}

void CSetup::setUpdatetime(int value)
{
    if (m_updatetime == value)
        return;
    m_updatetime = value;
    emit updatetimeChanged();
}

void CSetup::setAutomaticupdate(bool value)
{
    m_automaticupdate = value;
    emit automaticupdateChanged();
}

void CSetup::setAcceleration(int value)
{
    if (m_acceleration == value)
        return;
    m_acceleration = value;
    emit accelerationChanged();
}

void CSetup::setUsagemode(bool value)
{
    m_usagemode = value;
    emit usagemodeChanged();
}

void CSetup::setUsagemodetwo(bool value)
{
    m_usagemodetwo = value;
    emit usagemodetwoChanged();
}

void CSetup::setResetinformation(bool value)
{
    m_resetinformation = value;
    emit resetinformationChanged();
}

void CSetup::setImprovementplan(bool value)
{
    m_improvementplan = value;
    emit improvementplanChanged();
}

void CSetup::setPhotolength(int value)
{
    if (m_photolength == value)
        return;
    m_photolength = value;
    emit photolengthChanged();
}

void CSetup::setMotion(int value)
{
    if (m_motion == value)
        return;
    m_motion = value;
    emit motionChanged();
}

void CSetup::setZoom(int value)
{
    if (m_zoom == value)
        return;
    m_zoom = value;
    emit zoomChanged();
}

void CSetup::setAnimation(int value)
{
    if (m_animation == value)
        return;
    m_animation = value;
    emit animationChanged();
}

void CSetup::setTransitions(int value)
{
    if (m_transitions == value)
        return;
    m_transitions = value;
    emit transitionsChanged();
}

void CSetup::setOpenersAndEndings(int value)
{
    if (m_openersAndEndings == value)
        return;
    m_openersAndEndings = value;
    emit openersAndEndingsChanged();
}

void CSetup::setIcon(bool value)
{
    m_icon = value;
    emit iconChanged();
}

void CSetup::setFolder(const QString& value)
{
    m_folder = value;
    emit folderChanged();
}

void CSetup::setPhotosone(const QString& value)
{
    m_photosone = value;
    emit photosoneChanged();
}

void CSetup::setPhotostwo(const QString& value)
{
    m_photostwo = value;
    emit photostwoChanged();
}

void CSetup::setVideosone(const QString& value)
{
    m_videosone = value;
    emit videosoneChanged();
}

void CSetup::setClassification(const QString& value)
{
    m_classification = value;
    emit classificationChanged();
}

void CSetup::setPhotosthree(const QString& value)
{
    m_photosthree = value;
    emit photosthreeChanged();
}

void CSetup::setVideostwo(const QString& value)
{
    m_videostwo = value;
    emit videostwoChanged();
}

void CSetup::setPhotosfour(const QString& value)
{
    m_photosfour = value;
    emit photosfourChanged();
}

void CSetup::setVideosthree(const QString& value)
{
    m_videosthree = value;
    emit videosthreeChanged();
}

void CSetup::setPath4temp(const QString& value)
{
    m_path4temp = value;
    emit path4tempChanged();
}

void CSetup::setPath4upload(const QString& value)
{
    m_path4upload = value;
    emit path4uploadChanged();
}

void CSetup::setPath4export(const QString& value)
{
    m_path4export = value;
    emit path4exportChanged();
}

void CSetup::setBackupInterval(int value)
{
    if (m_backupInterval == value)
        return;
    m_backupInterval = value;
    emit backupIntervalChanged();
}

void CSetup::setBackupPath(const QString& value)
{
    m_backupPath = value;
    emit backupPathChanged();
}

void CSetup::setSavePath(const QString& value)
{
    m_savePath = value;
    emit savePathChanged();
}

void CSetup::setOpenPath(const QString& value)
{
    m_openPath = value;
    emit openPathChanged();
}

void CSetup::load(CAppSettings& store)
{
    const auto read = [&store](const char* key) { return store.getValue(QString::fromLatin1(key)); };

    m_language = read("language").toInt();
    m_updatetime = read("updatetime").toInt();
    if (const QVariant v = read("automaticupdate"); v.isValid())
        m_automaticupdate = v.toBool();
    else
        m_automaticupdate = true;
    const QVariant temp = read("path4Temp");
    m_path4temp = temp.isValid() ? temp.toString() : defaultTempPath();
    const QVariant upload = read("path4Upload");
    m_path4upload = upload.isValid() ? upload.toString() : defaultUploadPath();
    const QVariant exportPath = read("path4Export");
    m_path4export = exportPath.isValid() ? exportPath.toString() : defaultExportPath();
    m_acceleration = read("acceleration").toInt();
    m_usagemode = read("usagemode").toBool();
    m_usagemodetwo = read("usagemodetwo").toBool();
    m_resetinformation = read("resetinformation").toBool();
    m_improvementplan = read("improvementplan").toBool();
    if (const QVariant v = read("photolength"); v.isValid())
        m_photolength = v.toInt();
    else
        m_photolength = 2;
    m_motion = read("motion").toInt();
    m_zoom = read("zoom").toInt();
    m_animation = read("animation").toInt();
    m_transitions = read("transitions").toInt();
    m_openersAndEndings = read("openersAndEndings").toInt();
    m_icon = read("icon").toBool();
    m_folder = read("folder").toString();
    m_photosone = read("photosone").toString();
    m_photostwo = read("photostwo").toString();
    m_videosone = read("videosone").toString();
    m_classification = read("classification").toString();
    m_photosthree = read("photosthree").toString();
    m_videostwo = read("videostwo").toString();
    m_photosfour = read("photosfour").toString();
    m_videosthree = read("videosthree").toString();
    m_backupInterval = read("backupInterval").toInt();
    m_backupPath = read("backupPath").toString();
    m_savePath = read("savePath").toString();
    m_openPath = read("openPath").toString();
}

void CSetup::copyTo(CSetup* out) const
{
    if (!out || out == this)
        return;
    out->setLanguage(m_language);
    out->m_automaticupdate = m_automaticupdate;
    out->setUpdatetime(m_updatetime);
    out->setAcceleration(m_acceleration);
    out->m_usagemode = m_usagemode;
    out->m_usagemodetwo = m_usagemodetwo;
    out->m_resetinformation = m_resetinformation;
    out->m_improvementplan = m_improvementplan;
    out->setPhotolength(m_photolength);
    out->setMotion(m_motion);
    out->setZoom(m_zoom);
    out->setAnimation(m_animation);
    out->setTransitions(m_transitions);
    out->setOpenersAndEndings(m_openersAndEndings);
    out->m_icon = m_icon;
    out->m_folder = m_folder;
    out->m_photosone = m_photosone;
    out->m_photostwo = m_photostwo;
    out->m_videosone = m_videosone;
    out->m_classification = m_classification;
    out->m_photosthree = m_photosthree;
    out->m_videostwo = m_videostwo;
    out->m_photosfour = m_photosfour;
    out->m_videosthree = m_videosthree;
    out->m_path4temp = m_path4temp;
    out->m_path4upload = m_path4upload;
    out->m_path4export = m_path4export;
    out->setBackupInterval(m_backupInterval);
    out->m_backupPath = m_backupPath;
    out->m_savePath = m_savePath;
    out->m_openPath = m_openPath;
}

void CSetup::saveFrom(const CSetup* from, CAppSettings& store)
{
    if (!from)
        return;
    m_language = from->m_language;
    store.setValue(QStringLiteral("language"), m_language);
    m_updatetime = from->m_updatetime;
    store.setValue(QStringLiteral("updatetime"), m_updatetime);
    m_automaticupdate = from->m_automaticupdate;
    store.setValue(QStringLiteral("automaticupdate"), m_automaticupdate);
    m_acceleration = from->m_acceleration;
    store.setValue(QStringLiteral("acceleration"), m_acceleration);
    m_usagemode = from->m_usagemode;
    store.setValue(QStringLiteral("usagemode"), m_usagemode);
    m_usagemodetwo = from->m_usagemodetwo;
    store.setValue(QStringLiteral("usagemodetwo"), m_usagemodetwo);
    m_resetinformation = from->m_resetinformation;
    store.setValue(QStringLiteral("resetinformation"), m_resetinformation);
    m_improvementplan = from->m_improvementplan;
    store.setValue(QStringLiteral("improvementplan"), m_improvementplan);
    m_photolength = from->m_photolength;
    store.setValue(QStringLiteral("photolength"), m_photolength);
    m_motion = from->m_motion;
    store.setValue(QStringLiteral("motion"), m_motion);
    m_zoom = from->m_zoom;
    store.setValue(QStringLiteral("zoom"), m_zoom);
    m_animation = from->m_animation;
    store.setValue(QStringLiteral("animation"), m_animation);
    m_transitions = from->m_transitions;
    store.setValue(QStringLiteral("transitions"), m_transitions);
    m_openersAndEndings = from->m_openersAndEndings;
    store.setValue(QStringLiteral("openersAndEndings"), m_openersAndEndings);
    m_icon = from->m_icon;
    store.setValue(QStringLiteral("icon"), m_icon);
    m_folder = from->m_folder;
    store.setValue(QStringLiteral("folder"), m_folder);
    m_photosone = from->m_photosone;
    store.setValue(QStringLiteral("photosone"), m_photosone);
    m_photostwo = from->m_photostwo;
    store.setValue(QStringLiteral("photostwo"), m_photostwo);
    m_videosone = from->m_videosone;
    store.setValue(QStringLiteral("videosone"), m_videosone);
    m_classification = from->m_classification;
    store.setValue(QStringLiteral("classification"), m_classification);
    m_photosthree = from->m_photosthree;
    store.setValue(QStringLiteral("photosthree"), m_photosthree);
    m_videostwo = from->m_videostwo;
    store.setValue(QStringLiteral("videostwo"), m_videostwo);
    m_photosfour = from->m_photosfour;
    store.setValue(QStringLiteral("photosfour"), m_photosfour);
    m_videosthree = from->m_videosthree;
    store.setValue(QStringLiteral("videosthree"), m_videosthree);
    m_path4temp = from->m_path4temp;
    store.setValue(QStringLiteral("path4Temp"), m_path4temp);
    m_path4upload = from->m_path4upload;
    store.setValue(QStringLiteral("path4Upload"), m_path4upload);
    m_path4export = from->m_path4export;
    store.setValue(QStringLiteral("path4Export"), m_path4export);
    m_backupInterval = from->m_backupInterval;
    store.setValue(QStringLiteral("backupInterval"), m_backupInterval);
    m_backupPath = from->m_backupPath;
    store.setValue(QStringLiteral("backupPath"), m_backupPath);
    m_savePath = from->m_savePath;
    store.setValue(QStringLiteral("savePath"), m_savePath);
    m_openPath = from->m_openPath;
    store.setValue(QStringLiteral("openPath"), m_openPath);
}
