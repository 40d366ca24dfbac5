#pragma once

#include <QNetworkRequest>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The process-wide HTTP client of the update check: one network access
// manager, made on first use on the GUI thread and destroyed with the
// application object (a manager outliving it would touch a dead event loop).
class CHttpClient
{
public:
    static CHttpClient* instance();

    QNetworkAccessManager* manager();
    // GET url, bounded by timeoutMs; the caller owns the reply.
    QNetworkReply* get(const QString& url, int timeoutMs);

    // A request with certificate checks (the system's authorities plus the
    // configured ca_file), no redirects and a transfer bound.
    static QNetworkRequest request(const QUrl& url, int timeoutMs);

private:
    CHttpClient() = default;
    QPointer<QNetworkAccessManager> m_manager;
};
