#include "base/CHttpClient.h"

#include "base/BaseLog.h"
#include "base/CReplyBody.h"
#include "base/CServiceSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace {

const char* const kCutProperty = "brevantaCutReason";

void cut(QNetworkReply* reply, const char* reason)
{
    if (reply->isFinished())
        return;
    qCWarning(lcBase).noquote() << "request cut short (" << reason << "):" << reply->url().toDisplayString(QUrl::RemoveQuery);
    reply->setProperty(kCutProperty, QString::fromLatin1(reason));
    reply->abort();
}

} // namespace

CHttpClient* CHttpClient::instance()
{
    static CHttpClient client;
    return &client;
}

QNetworkAccessManager* CHttpClient::manager()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(QCoreApplication::instance());
    return m_manager;
}

QNetworkReply* CHttpClient::get(const QString& url, int timeoutMs, qint64 maxBytes)
{
    qCDebug(lcBase).noquote() << "---get:" << url;
    QNetworkReply* reply = manager()->get(request(QUrl(url, QUrl::TolerantMode)));
    bound(reply, timeoutMs, maxBytes);
    return reply;
}

void CHttpClient::bound(QNetworkReply* reply, int timeoutMs, qint64 maxBytes)
{
    // Qt's transfer timeout restarts with every byte, so a host that
    // trickles would hold the request for ever: the deadline is total.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { cut(reply, "deadline"); });
    deadline->start(std::max(0, timeoutMs));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            cut(reply, "size");
    });
    // Every byte is counted as it arrives (Qt's progress signals are
    // throttled, and a fast reply is over before the first), and Qt keeps
    // no more than a small window of the body ahead of that count.
    auto* body = new CReplyBody(reply, maxBytes);
    QObject::connect(body, &CReplyBody::overrun, reply, [reply](const char* reason) { cut(reply, reason); });
    reply->setReadBufferSize(kReadWindowBytes);
}

QByteArray CHttpClient::body(QNetworkReply* reply)
{
    const CReplyBody* taken = CReplyBody::of(reply);
    return taken ? taken->body() : reply->readAll();
}

qint64 CHttpClient::bytesReceived(const QNetworkReply* reply)
{
    const CReplyBody* taken = CReplyBody::of(reply);
    return taken ? taken->received() : 0;
}

QString CHttpClient::cutReason(const QNetworkReply* reply)
{
    return reply ? reply->property(kCutProperty).toString() : QString();
}

QNetworkRequest CHttpClient::request(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt would ask for gzip by itself and inflate a whole read at once,
    // before any cap can look at it: the bytes we count are the bytes sent.
    request.setRawHeader("Accept-Encoding", "identity");
    const QString caFile = CServiceSettings::load().caFile;
    if (url.scheme() == QLatin1String("https") && !caFile.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> authorities = tls.caCertificates();
        authorities += QSslCertificate::fromPath(caFile, QSsl::Pem);
        tls.setCaCertificates(authorities);
        request.setSslConfiguration(tls);
    }
    return request;
}
