#include "base/CHttpClient.h"

#include "base/BaseLog.h"
#include "base/CServiceSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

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

QNetworkReply* CHttpClient::get(const QString& url, int timeoutMs)
{
    qCDebug(lcBase).noquote() << "---get:" << url;
    return manager()->get(request(QUrl(url, QUrl::TolerantMode), timeoutMs));
}

QNetworkRequest CHttpClient::request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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
