#include "base/CAppSettings.h"

#include "base/BaseLog.h"
#include "base/CServiceSettings.h"
#include "base/CSetup.h"
#include "base/Utilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#ifndef BREVANTA_APP_TITLE
#define BREVANTA_APP_TITLE "Brevanta: organise, edit and share your photos"
#endif

namespace {

// A file Qt cannot parse would be replaced by the first write; keep the
// user's bytes beside it so nothing they had is lost.
void keepUnreadableFile(const QString& fileName)
{
    const QString backup = fileName + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    const bool kept = QFile::copy(fileName, backup);
    qWarning().noquote() << "config.ini could not be read, using defaults:" << fileName
                         << (kept ? "(kept as " + backup + ")" : QString());
}

} // namespace

CAppSettings* CAppSettings::instance()
{
    static CAppSettings settings;
    return &settings;
}

CAppSettings::CAppSettings(QObject* parent)
    : QObject(parent)
    , m_live(new CSetup(this))
{
    // No file access here: this may run before the application has its name.
}

CAppSettings::~CAppSettings() = default;

QString CAppSettings::configPath()
{
    // The application's own folder (organisation and application name), not
    // the shared configuration folder that every other program uses too.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!QDir().exists(path)) {
        qCDebug(lcBase) << "not exists, ready create: " << path;
        if (!QDir().mkpath(path))
            qWarning() << "---create faild !";
    }
    return path;
}

QSettings* CAppSettings::getSetPtr()
{
    if (!m_settings) {
        m_settings = std::make_unique<QSettings>(configPath() + "/config.ini", QSettings::IniFormat);
        m_settings->setIniCodec("utf-8");
        // Qt parses the file on the first read, not here: read it now, so a
        // fault is known before any write replaces the file.
        m_settings->allKeys();
        if (m_settings->status() != QSettings::NoError)
            keepUnreadableFile(m_settings->fileName());
    }
    return m_settings.get();
}

QVariant CAppSettings::getValue(const QString& key, const QString& group)
{
    QSettings* settings = getSetPtr();
    if (!settings)
        return QVariant(QString());
    settings->beginGroup(group);
    const QVariant value = settings->value(key, QVariant());
    settings->endGroup();
    return value;
}

void CAppSettings::setValue(const QString& key, const QVariant& value, const QString& group)
{
    QSettings* settings = getSetPtr();
    if (!settings)
        return;
    settings->beginGroup(group);
    settings->setValue(key, value);
    settings->sync();
    settings->endGroup();
    if (settings->status() == QSettings::AccessError)
        qWarning() << "config.ini could not be written:" << settings->fileName();
}

CSetup* CAppSettings::setup()
{
    if (!m_working) {
        m_working = new CSetup(this);
        m_live->load(*this);
    }
    m_live->copyTo(m_working);
    return m_working;
}

void CAppSettings::saveConfig()
{
    if (!m_working)
        setup();
    const QString exportPathBefore = m_live->path4export();
    m_live->saveFrom(m_working, *this);
    if (m_live->path4export() != exportPathBefore)
        emit savedExportPathChanged();
}

QString CAppSettings::savedExportPath() const
{
    return m_live->path4export();
}

void CAppSettings::copyConfig()
{
    if (!m_working) {
        setup();
        return;
    }
    m_live->copyTo(m_working);
}

QString CAppSettings::folderSetting(const char* key, const char* defaultLeaf)
{
    const QString stored = getValue(QString::fromLatin1(key)).toString();
    if (stored.isEmpty())
        return configPath() + QLatin1String(defaultLeaf);
    return stored;
}

QString CAppSettings::exportFolder()
{
    return folderSetting("export_folder", "/export-default");
}

void CAppSettings::setExportFolder(const QString& value)
{
    setValue(QStringLiteral("export_folder"), stripFileScheme(value));
}

QString CAppSettings::exportPhotoFolder()
{
    return folderSetting("export_photo_folder", "/export-photo-default");
}

void CAppSettings::setExportPhotoFolder(const QString& value)
{
    setValue(QStringLiteral("export_photo_folder"), stripFileScheme(value));
}

QString CAppSettings::exportVideoFolder()
{
    // Videos share the photos' default folder.
    return folderSetting("export_video_folder", "/export-photo-default");
}

void CAppSettings::setExportVideoFolder(const QString& value)
{
    setValue(QStringLiteral("export_video_folder"), stripFileScheme(value));
}

QString CAppSettings::lastUpdateTime()
{
    return getValue(QStringLiteral("last_update_time_url")).toString();
}

void CAppSettings::setLastUpdateTime(const QString& date)
{
    setValue(QStringLiteral("last_update_time_url"), date);
}

QString CAppSettings::appDirPath()
{
    return QCoreApplication::applicationDirPath();
}

QString CAppSettings::appTitle()
{
    return QStringLiteral(BREVANTA_APP_TITLE);
}

QString CAppSettings::supportUrl()
{
    // The product FAQ on the configured site; "" when no site is configured.
    return CServiceSettings::load().sitePage(QStringLiteral("/pages/brevanta-product-faq")).toString();
}
