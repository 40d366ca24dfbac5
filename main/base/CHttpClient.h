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
    // How much of a body Qt may hold before we have taken it.
    static constexpr qint64 kReadWindowBytes = 64 * 1024;

    static CHttpClient* instance();

    QNetworkAccessManager* manager();
    // GET url, bounded by timeoutMs in total and by maxBytes; the caller owns the reply.
    QNetworkReply* get(const QString& url, int timeoutMs, qint64 maxBytes = kMaxReplyBytes);

    // A request with certificate checks (the system's authorities plus the
    // configured ca_file), no redirects and no compression asked for.
    static QNetworkRequest request(const QUrl& url);

    // Aborts reply once timeoutMs have passed since now, or once its body
    // (announced, received or inflated) is larger than maxBytes, or comes in
    // a coding we cannot read. The reply then finishes with an error and
    // cutReason() says why. The body is taken out of the reply as it
    // arrives: read it with body(), not from the reply.
    static void bound(QNetworkReply* reply, int timeoutMs, qint64 maxBytes);
    // "deadline", "size" or "encoding" for a reply that bound() cut short, else empty.
    static QString cutReason(const QNetworkReply* reply);
    // The body of a bounded reply (inflated when the server compressed it
    // unasked); of any other reply, what it still holds.
    static QByteArray body(QNetworkReply* reply);
    // Bytes a bounded reply took in before it ended, as sent.
    static qint64 bytesReceived(const QNetworkReply* reply);

private:
    CHttpClient() = default;
    QPointer<QNetworkAccessManager> m_manager;
};
