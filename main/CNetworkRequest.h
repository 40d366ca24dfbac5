#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QDate;
class QNetworkReply;
class QTimer;

// Asks the update server whether a newer version exists, 3000 ms after it is
// made (as often as the saved update frequency allows) and on "Check
// Update"; keeps the answer for the version dialog. Also opens web pages and
// shows files for QML. Published as "NetWorkRequest".
//
// The server is reached over HTTPS with certificate checks (plain HTTP only
// on a loopback host), every request is bounded, and a download link is kept
// when it is an https link, on whatever host the installer lies. Nothing
// downloaded is ever run: "Update" opens the link in the browser.
class CNetworkRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStartDelayMs = 3000;

    explicit CNetworkRequest(QObject* parent = nullptr);
    ~CNetworkRequest() override;

    Q_INVOKABLE void openUrl(const QString& str);
    Q_INVOKABLE void selectLocalFile(const QString& str);
    Q_INVOKABLE void gotoSupport();
    Q_INVOKABLE void checkUpdateNow();
    Q_INVOKABLE QString newVersion() const { return m_newVersion; }
    Q_INVOKABLE QString newContent() const { return m_newContent; }
    Q_INVOKABLE QString newUrl() const { return m_newUrl; }
    Q_INVOKABLE QString newCreateTime() const { return m_newCreateTime; }
    // Why the last check got no readable answer (one line for the version
    // dialog), or "" when the server's reply was read: a failed check must
    // not look like "no newer version".
    Q_INVOKABLE QString checkFailure() const { return m_checkFailure; }
    Q_INVOKABLE void downloadNewVersion();
    // Whether an update server is configured; without one "Check Update" is
    // disabled, as it could only ever answer nothing.
    Q_INVOKABLE bool updateConfigured() const;
    // A page of the configured web site ("/pages/..."), "" without a site.
    Q_INVOKABLE QString sitePage(const QString& path) const;

    // Whether a scheduled check is due: last is the stored "yyyy-MM-dd"
    // (a text that is no date counts as today), frequency the saved
    // updatetime (0 day, 1 week, 2 month, 3 never).
    static bool isCheckDue(const QString& last, int frequency, const QDate& today);

    bool isRequestInFlight() const { return m_requestInFlight; }

public slots:
    // What the start-up timer runs.
    void scheduledCheck();

signals:
    void sigNewVersion();
    void sigNoNewVersion();

private:
    void onStartTimer();
    void sendUpdateQuery();
    void onReply(QNetworkReply* reply);
    void fail(const QString& why);
    static QString failureOf(const QNetworkReply* reply);
    QString acceptedDownloadLink(const QString& link) const;

    QString m_newVersion;
    QString m_newContent;
    QString m_newUrl;
    QString m_newCreateTime;
    QString m_checkFailure;
    QTimer* m_timer = nullptr; // child; gone once it has fired
    bool m_requestInFlight = false;
    QPointer<QNetworkReply> m_reply; // the one in flight, aborted by the destructor
};
