#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;
class CSetup;

// The process-wide settings: the per-user configuration folder, the INI file
// "config.ini" in it (group "Config", written through at every change) and the
// two settings pages, the saved one and the working copy the dialog edits.
class CAppSettings : public QObject
{
    Q_OBJECT
    // The saved settings' default export folder; the export dialogs follow
    // it, never the working copy a cancelled settings dialog leaves behind.
    Q_PROPERTY(QString savedExportPath READ savedExportPath NOTIFY savedExportPathChanged)

public:
    static constexpr const char* kGroup = "Config";

    static CAppSettings* instance();

    // Public for tests, which build their own over a temporary home; the
    // program uses instance() only.
    explicit CAppSettings(QObject* parent = nullptr);
    ~CAppSettings() override;

    Q_INVOKABLE void saveConfig();
    Q_INVOKABLE void copyConfig();
    Q_INVOKABLE static QString configPath();
    Q_INVOKABLE static QString version() { return QStringLiteral("2.5.0"); }
    Q_INVOKABLE QString exportFolder();
    Q_INVOKABLE void setExportFolder(const QString& value);
    Q_INVOKABLE QString exportPhotoFolder();
    Q_INVOKABLE void setExportPhotoFolder(const QString& value);
    Q_INVOKABLE QString exportVideoFolder();
    Q_INVOKABLE void setExportVideoFolder(const QString& value);

    QVariant getValue(const QString& key, const QString& group = QString::fromLatin1(kGroup));
    void setValue(const QString& key, const QVariant& value, const QString& group = QString::fromLatin1(kGroup));
    QSettings* getSetPtr();

    QString savedExportPath() const;

    CSetup* setup();
    CSetup* liveSetup() const { return m_live; }

    QString lastUpdateTime();
    void setLastUpdateTime(const QString& date);

    static QString appDirPath();
    static QString appTitle();
    static QString productId() { return QStringLiteral("110"); }
    static QString supportUrl();

signals:
    void savedExportPathChanged();

private:
    QString folderSetting(const char* key, const char* defaultLeaf);

    std::unique_ptr<QSettings> m_settings;
    CSetup* m_live = nullptr;    // child: the saved settings
    CSetup* m_working = nullptr; // child: the dialog's copy, made by the first setup()
};
