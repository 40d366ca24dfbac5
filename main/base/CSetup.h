/*
 * Keeps the settings in memory as plain members and exposes each one as a Qt property, so QML or
 * other meta-object code can read, write and watch it by name. load() brings the values in from
 * the store, copyTo() hands them to a second object for editing, and saveFrom() takes the edited
 * values back and writes them out. The order matters: copying before loading passes on the initial
 * member values, and a save after that would put those in the file.
 */
#pragma once

#include <QObject>
#include <QString>

// The forward declaration is enough here because load() and saveFrom() only take the store by
// reference. Code that calls into the store has to include its header itself.
class CAppSettings;

// The settings page: 31 values that mirror keys of "config.ini". Two exist,
// owned by CAppSettings: the saved one and the working copy the dialog edits.
class CSetup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int updatetime READ updatetime WRITE setUpdatetime NOTIFY updatetimeChanged)
    Q_PROPERTY(bool automaticupdate READ automaticupdate WRITE setAutomaticupdate NOTIFY automaticupdateChanged)
    Q_PROPERTY(int acceleration READ acceleration WRITE setAcceleration NOTIFY accelerationChanged)
    Q_PROPERTY(bool usagemode READ usagemode WRITE setUsagemode NOTIFY usagemodeChanged)
    Q_PROPERTY(bool usagemodetwo READ usagemodetwo WRITE setUsagemodetwo NOTIFY usagemodetwoChanged)
    Q_PROPERTY(bool resetinformation READ resetinformation WRITE setResetinformation NOTIFY resetinformationChanged)
    Q_PROPERTY(bool improvementplan READ improvementplan WRITE setImprovementplan NOTIFY improvementplanChanged)
    Q_PROPERTY(int photolength READ photolength WRITE setPhotolength NOTIFY photolengthChanged)
    Q_PROPERTY(int motion READ motion WRITE setMotion NOTIFY motionChanged)
    Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(int animation READ animation WRITE setAnimation NOTIFY animationChanged)
    Q_PROPERTY(int transitions READ transitions WRITE setTransitions NOTIFY transitionsChanged)
    Q_PROPERTY(int openersAndEndings READ openersAndEndings WRITE setOpenersAndEndings NOTIFY openersAndEndingsChanged)
    Q_PROPERTY(bool icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString photosone READ photosone WRITE setPhotosone NOTIFY photosoneChanged)
    Q_PROPERTY(QString photostwo READ photostwo WRITE setPhotostwo NOTIFY photostwoChanged)
    Q_PROPERTY(QString videosone READ videosone WRITE setVideosone NOTIFY videosoneChanged)
    Q_PROPERTY(QString classification READ classification WRITE setClassification NOTIFY classificationChanged)
    Q_PROPERTY(QString photosthree READ photosthree WRITE setPhotosthree NOTIFY photosthreeChanged)
    Q_PROPERTY(QString videostwo READ videostwo WRITE setVideostwo NOTIFY videostwoChanged)
    Q_PROPERTY(QString photosfour READ photosfour WRITE setPhotosfour NOTIFY photosfourChanged)
    Q_PROPERTY(QString videosthree READ videosthree WRITE setVideosthree NOTIFY videosthreeChanged)
    Q_PROPERTY(QString path4temp READ path4temp WRITE setPath4temp NOTIFY path4tempChanged)
    Q_PROPERTY(QString path4upload READ path4upload WRITE setPath4upload NOTIFY path4uploadChanged)
    Q_PROPERTY(QString path4export READ path4export WRITE setPath4export NOTIFY path4exportChanged)
    Q_PROPERTY(int backupInterval READ backupInterval WRITE setBackupInterval NOTIFY backupIntervalChanged)
    Q_PROPERTY(QString backupPath READ backupPath WRITE setBackupPath NOTIFY backupPathChanged)
    Q_PROPERTY(QString savePath READ savePath WRITE setSavePath NOTIFY savePathChanged)
    Q_PROPERTY(QString openPath READ openPath WRITE setOpenPath NOTIFY openPathChanged)

public:
    // A QObject cannot be copied or assigned, so values pass between two settings objects through
    // copyTo() and saveFrom() and never with "=". With a parent given, Qt deletes this object
    // together with the parent; without one the creator has to.
    explicit CSetup(QObject* parent = nullptr);

    // The getters answer from the members and never read the file, so they are cheap enough for
    // bindings that ask often. What they return is as fresh as the last load, copy, save or setter
    // call; a change made to the file by other means is not seen until the next load().
    int language() const { return m_language; }
    int updatetime() const { return m_updatetime; }
    bool automaticupdate() const { return m_automaticupdate; }
    int acceleration() const { return m_acceleration; }
    bool usagemode() const { return m_usagemode; }
    bool usagemodetwo() const { return m_usagemodetwo; }
    bool resetinformation() const { return m_resetinformation; }
    bool improvementplan() const { return m_improvementplan; }
    int photolength() const { return m_photolength; }
    int motion() const { return m_motion; }
    int zoom() const { return m_zoom; }
    int animation() const { return m_animation; }
    int transitions() const { return m_transitions; }
    int openersAndEndings() const { return m_openersAndEndings; }
    bool icon() const { return m_icon; }
    // Texts are returned by value. QString shares its data until one side is changed, so this
    // costs little, and a caller's copy stays as it was when the setting changes later.
    QString folder() const { return m_folder; }
    QString photosone() const { return m_photosone; }
    QString photostwo() const { return m_photostwo; }
    QString videosone() const { return m_videosone; }
    QString classification() const { return m_classification; }
    QString photosthree() const { return m_photosthree; }
    QString videostwo() const { return m_videostwo; }
    QString photosfour() const { return m_photosfour; }
    QString videosthree() const { return m_videosthree; }
    QString path4temp() const { return m_path4temp; }
    QString path4upload() const { return m_path4upload; }
    QString path4export() const { return m_path4export; }

    // The Linux defaults of the three folders: the configuration folder's
    // "tmp", Pictures/Brevanta/Upload (as the device import uses) and
    // Documents/Olmiro Brevanta. Read from the standard locations each time,
    // so they are right once the application has its name.
    static QString defaultTempPath();
    // Static like its two neighbours, so a default folder can be asked for without a settings
    // object, for example before one has been loaded. The answer is the default and not the
    // current setting, which path4upload() gives.
    static QString defaultUploadPath();
    static QString defaultExportPath();

    // The settings page's "Reset": language, update, flags, folders, photo
    // length and transition back to their first-start values, with signals.
    Q_INVOKABLE void resetToDefaults();
    int backupInterval() const { return m_backupInterval; }
    QString backupPath() const { return m_backupPath; }
    QString savePath() const { return m_savePath; }
    QString openPath() const { return m_openPath; }

    // The setters are the WRITE side of the properties: an assignment in QML, such as language =
    // 2, ends up in setLanguage(2). They are plain methods, neither slots nor invokable, so QML
    // reaches them only through the property, and a C++ connect() has to name them by member
    // pointer and not with the SLOT() macro.
    void setLanguage(int value);
    void setUpdatetime(int value);
    void setAutomaticupdate(bool value);
    void setAcceleration(int value);
    void setUsagemode(bool value);
    void setUsagemodetwo(bool value);
    void setResetinformation(bool value);
    void setImprovementplan(bool value);
    void setPhotolength(int value);
    void setMotion(int value);
    void setZoom(int value);
    void setAnimation(int value);
    void setTransitions(int value);
    void setOpenersAndEndings(int value);
    void setIcon(bool value);
    void setFolder(const QString& value);
    void setPhotosone(const QString& value);
    void setPhotostwo(const QString& value);
    void setVideosone(const QString& value);
    void setClassification(const QString& value);
    void setPhotosthree(const QString& value);
    void setVideostwo(const QString& value);
    void setPhotosfour(const QString& value);
    void setVideosthree(const QString& value);
    void setPath4temp(const QString& value);
    void setPath4upload(const QString& value);
    void setPath4export(const QString& value);
    void setBackupInterval(int value);
    void setBackupPath(const QString& value);
    void setSavePath(const QString& value);
    void setOpenPath(const QString& value);

    // Fills this object from the file without emitting any change signal.
    void load(CAppSettings& store);
    // Copies every value into out: int values through its setters (so it
    // notifies the ones that change), flags and texts directly.
    void copyTo(CSetup* out) const;
    // Takes over every value of from and writes each key, one sync per key.
    void saveFrom(const CSetup* from, CAppSettings& store);

signals:
    // The signals carry no value: a receiver calls the getter to learn the new one, so the member
    // has to be stored before its signal is emitted. A binding is evaluated again only when its
    // signal arrives. As load() emits none, anything bound before it goes on showing the old
    // values; resetToDefaults() does emit them, so an open page follows a reset.
    void languageChanged();
    void updatetimeChanged();
    void automaticupdateChanged();
    void accelerationChanged();
    void usagemodeChanged();
    void usagemodetwoChanged();
    void resetinformationChanged();
    void improvementplanChanged();
    void photolengthChanged();
    void motionChanged();
    void zoomChanged();
    void animationChanged();
    void transitionsChanged();
    void openersAndEndingsChanged();
    void iconChanged();
    void folderChanged();
    void photosoneChanged();
    void photostwoChanged();
    void videosoneChanged();
    void classificationChanged();
    void photosthreeChanged();
    void videostwoChanged();
    void photosfourChanged();
    void videosthreeChanged();
    void path4tempChanged();
    void path4uploadChanged();
    void path4exportChanged();
    void backupIntervalChanged();
    void backupPathChanged();
    void savePathChanged();
    void openPathChanged();

private:
    // A new setting needs more than a member here: the property, getter, setter and signal, and
    // also its line in load(), copyTo() and saveFrom(), which handle the values one by one. If
    // copyTo() missed it, the working copy would keep its own old value, and the next saveFrom()
    // would write that over the saved one.
    int m_language = 0;
    int m_updatetime = 0;
    // The only flag whose initial value is true; the other five start as false. An object that has
    // not been loaded therefore reports automatic updates as switched on.
    bool m_automaticupdate = true;
    int m_acceleration = 0;
    bool m_usagemode = false;
    bool m_usagemodetwo = false;
    bool m_resetinformation = false;
    bool m_improvementplan = false;
    int m_photolength = 0;
    int m_motion = 0;
    int m_zoom = 0;
    int m_animation = 0;
    int m_transitions = 0;
    int m_openersAndEndings = 0;
    bool m_icon = false;
    // The texts start as null strings, for which isEmpty() is true and which compare equal to "".
    // Code that runs before load() has to expect an empty folder or path.
    QString m_folder;
    QString m_photosone;
    QString m_photostwo;
    QString m_videosone;
    QString m_classification;
    QString m_photosthree;
    QString m_videostwo;
    QString m_photosfour;
    QString m_videosthree;
    // These three do not start with the folders of defaultTempPath(), defaultUploadPath() and
    // defaultExportPath(). An object may be built before the application has its name, and a path
    // worked out that early could be the wrong one.
    QString m_path4temp;
    QString m_path4upload;
    QString m_path4export;
    int m_backupInterval = 0;
    QString m_backupPath;
    QString m_savePath;
    QString m_openPath;
};
