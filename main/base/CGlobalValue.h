#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>

// Process-wide UI state shared by the QML pages and the back end. Flags that
// worker threads read or write are atomics; the rest is GUI-thread only.
class CGlobalValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool face READ face WRITE setFace NOTIFY faceChanged)
    Q_PROPERTY(bool addr READ addr WRITE setAddr NOTIFY addrChanged)
    Q_PROPERTY(bool date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(bool feat READ feat WRITE setFeat NOTIFY featChanged)
    // No NOTIFY on purpose: QML bindings on it are not refreshed, the setter
    // still emits importByScanAllChanged for explicit handlers.
    Q_PROPERTY(bool importByScanAll READ importByScanAll WRITE setImportByScanAll)
    Q_PROPERTY(bool haveImgFile READ haveImgFile WRITE setHaveImgFile NOTIFY haveImgFileChanged)
    Q_PROPERTY(QString currentView READ currentView WRITE setCurrentView NOTIFY currentViewChanged)
    Q_PROPERTY(bool isClassifying READ isClassifying WRITE setIsClassifying NOTIFY isClassifyingChanged)
    Q_PROPERTY(QSize resolition READ resolition WRITE setResolition NOTIFY resolitionChanged)
    Q_PROPERTY(float windowRate READ windowRate WRITE setWindowRate NOTIFY windowRateChanged)

public:
    static CGlobalValue* instance();

    bool face() const { return m_face; }
    void setFace(bool value);
    bool addr() const { return m_addr; }
    void setAddr(bool value);
    bool date() const { return m_date; }
    void setDate(bool value);
    bool feat() const { return m_feat; }
    void setFeat(bool value);
    bool isClassifying() const { return m_isClassifying; }
    void setIsClassifying(bool value);
    bool importByScanAll() const { return m_importByScanAll; }
    void setImportByScanAll(bool value);
    bool haveImgFile() const { return m_haveImgFile; }
    void setHaveImgFile(bool value);
    QString currentView() const { return m_currentView; }
    void setCurrentView(const QString& value);
    QSize resolition() const { return m_resolition; }
    void setResolition(const QSize& value);
    float windowRate() const { return m_windowRate; }
    void setWindowRate(float value);

    void notifyOpenWaitingDialog() { emit openWaitingDialog(); }
    void notifyCloseWaitingDialog() { emit closeWaitingDialog(); }

    // The scratch file of the music jobs: private to this user and this run.
    static QString tmpAudioPath();

    Q_INVOKABLE void doImportFromDevice(const QString& path) { emit sigImportFromDevice(path); }

signals:
    void faceChanged();
    void addrChanged();
    void dateChanged();
    void featChanged();
    void importByScanAllChanged();
    void haveImgFileChanged();
    void currentViewChanged();
    void isClassifyingChanged();
    void resolitionChanged();
    void windowRateChanged();
    void openWaitingDialog();
    void closeWaitingDialog();
    void sigImportFromDevice(const QString& path);

private:
    CGlobalValue() = default;

    std::atomic<bool> m_face{false};
    std::atomic<bool> m_addr{false};
    std::atomic<bool> m_date{true};
    std::atomic<bool> m_feat{true};
    std::atomic<bool> m_isClassifying{false};
    std::atomic<bool> m_importByScanAll{false};
    bool m_haveImgFile = false;
    QString m_currentView = QStringLiteral("View");
    QSize m_resolition{1920, 1080};
    float m_windowRate = 1.0f;
};
