#pragma once

#include <QNetworkRequest>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The process-wide HTTP client of the update check: one network access
// manager, made on first use on the GUI thread and destroyed with the
// application object (a manager outliving it would touch a dead event loop).
//
// Every reply is bounded in total: it ends when its deadline has passed,
// however the bytes trickle in, and when its body grows past a size cap.
class CHttpClient
{
public:
    // Enough for any answer of our services; more is a fault or an attack.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    static CHttpClient* instance();

    QNetworkAccessManager* manager();
    // GET url, bounded by timeoutMs in total and by maxBytes; the caller owns the reply.
    QNetworkReply* get(const QString& url, int timeoutMs, qint64 maxBytes = kMaxReplyBytes);

    // A request with certificate checks (the system's authorities plus the
    // configured ca_file) and no redirects.
    static QNetworkRequest request(const QUrl& url);

    // Aborts reply once timeoutMs have passed since now, or once its body
    // (announced or received) is larger than maxBytes. The reply then
    // finishes with an error and cutReason() says why.
    static void bound(QNetworkReply* reply, int timeoutMs, qint64 maxBytes);
    // "deadline" or "size" for a reply that bound() cut short, else empty.
    static QString cutReason(const QNetworkReply* reply);

private:
    CHttpClient() = default;
    QPointer<QNetworkAccessManager> m_manager;
};
