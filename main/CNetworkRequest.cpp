#include "CNetworkRequest.h"

#include "base/BaseLog.h"
#include "base/CAppSettings.h"
#include "base/CHttpClient.h"
#include "base/CServiceSettings.h"
#include "base/Utilities.h"

#include <QDate>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

namespace {

QString field(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toVariant().toString();
}

bool isWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
}

} // namespace

CNetworkRequest::CNetworkRequest(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kStartDelayMs);
    connect(m_timer, &QTimer::timeout, this, &CNetworkRequest::onStartTimer);
    m_timer->start();
}

CNetworkRequest::~CNetworkRequest()
{
    // A reply that arrives now is not handled.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void CNetworkRequest::onStartTimer()
{
    scheduledCheck();
    m_timer->deleteLater();
    m_timer = nullptr;
}

bool CNetworkRequest::isCheckDue(const QString& last, int frequency, const QDate& today)
{
    if (last.isEmpty())
        return true;
    const QDate lastDate = QDate::fromString(last, QStringLiteral("yyyy-MM-dd"));
    const qint64 days = lastDate.isValid() ? lastDate.daysTo(today) : 0;
    switch (frequency) {
    case 0: return days > 0;
    case 1: return days >= 7;
    case 2: return days >= 31;
    case 3: return false;
    default: return true;
    }
}

void CNetworkRequest::scheduledCheck()
{
    CAppSettings* settings = CAppSettings::instance();
    const int frequency = settings->getValue(QStringLiteral("updatetime")).toInt();
    if (!isCheckDue(settings->lastUpdateTime(), frequency, QDate::currentDate()))
        return;
    if (CServiceSettings::load().updateBase().isEmpty()) {
        qCDebug(lcBase) << "update server not configured: no scheduled check";
        return;
    }
    // Stored when the query goes out, whatever its outcome.
    settings->setLastUpdateTime(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    sendUpdateQuery();
}

void CNetworkRequest::checkUpdateNow()
{
    if (m_timer && m_timer->isActive())
        m_timer->stop();
    sendUpdateQuery();
}

void CNetworkRequest::sendUpdateQuery()
{
    if (m_requestInFlight)
        return; // the running request answers for both
    const CServiceSettings services = CServiceSettings::load();
    QUrl url = services.updateBase();
    if (url.isEmpty()) {
        qCDebug(lcBase) << "update server not configured";
        fail(tr("No update server is set up."));
        return;
    }
    m_requestInFlight = true;
    const QString name = CAppSettings::appTitle();
    // An empty first item, so the query begins with "&"; values keep their
    // colons, everything else that could end a value is encoded.
    const QString query = "&productId=" + CAppSettings::productId() + "&productName="
        + QString::fromLatin1(QUrl::toPercentEncoding(name, ":")) + "&productVersion="
        + QString::fromLatin1(QUrl::toPercentEncoding(CAppSettings::version()));
    qCDebug(lcBase).noquote() << "----" << name << "\n" << query;
    url.setPath(QStringLiteral("/olmiro/api/shopify/product/clientValidationUpdate"));
    url.setQuery(query, QUrl::StrictMode);
    m_reply = CHttpClient::instance()->get(url.toString(QUrl::FullyEncoded), services.timeoutMs);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReply(reply); });
}

void CNetworkRequest::onReply(QNetworkReply* reply)
{
    m_requestInFlight = false;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcBase) << reply->error() << reply->errorString();
        fail(failureOf(reply));
        return;
    }
    const QByteArray body = CHttpClient::body(reply);
    qCDebug(lcBase).noquote() << "update recv: " << QString::fromUtf8(body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (document.isNull() || error.error != QJsonParseError::NoError || !document.isObject()) {
        fail(tr("Its answer could not be read."));
        return;
    }
    m_checkFailure.clear();
    const QJsonObject top = document.object();
    const bool isOk = top.value(QLatin1String("isOk")).toBool();
    const QJsonObject data = top.value(QLatin1String("data")).toObject();
    m_newVersion = field(data, "productVersion");
    m_newContent = field(data, "updateContent");
    m_newCreateTime = field(data, "createTime");
    m_newUrl = acceptedDownloadLink(field(data, "downloadLink"));
    if (isOk)
        emit sigNewVersion();
    else
        emit sigNoNewVersion();
}

void CNetworkRequest::fail(const QString& why)
{
    m_checkFailure = why;
    emit sigNoNewVersion();
}

QString CNetworkRequest::failureOf(const QNetworkReply* reply)
{
    const QString cut = CHttpClient::cutReason(reply);
    if (cut == QLatin1String("deadline"))
        return tr("It did not answer in time.");
    if (!cut.isEmpty())
        return tr("Its answer was not an update record (too large or in an unknown coding).");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300)
        return tr("It answered with an error (HTTP %1).").arg(status);
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError: return tr("The connection was refused.");
    case QNetworkReply::HostNotFoundError: return tr("Its address was not found.");
    case QNetworkReply::SslHandshakeFailedError: return tr("Its certificate was not accepted.");
    default: return reply->errorString();
    }
}

QString CNetworkRequest::acceptedDownloadLink(const QString& link) const
{
    if (link.isEmpty())
        return QString();
    // The browser opens it and nothing is run, so any https host will do;
    // a user name before the host could pass one host off as another.
    const QUrl url(link, QUrl::StrictMode);
    const bool accepted = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty();
    if (!accepted) {
        qCWarning(lcBase).noquote() << "update: download link refused (not an https address):" << link;
        return QString();
    }
    return url.toString(QUrl::FullyEncoded);
}

void CNetworkRequest::downloadNewVersion()
{
    if (m_newUrl.isEmpty())
        return;
    desktopOpenUrl(m_newUrl);
}

void CNetworkRequest::openUrl(const QString& str)
{
    // Web pages only: a file or another scheme could start a program.
    if (!isWebUrl(QUrl(str, QUrl::StrictMode)))
        return;
    desktopOpenUrl(str);
}

void CNetworkRequest::selectLocalFile(const QString& str)
{
    showInExplorer(stripFileScheme(str));
}

void CNetworkRequest::gotoSupport()
{
    const QString url = CAppSettings::supportUrl();
    if (!url.isEmpty())
        desktopOpenUrl(url);
}

bool CNetworkRequest::updateConfigured() const
{
    return !CServiceSettings::load().updateBase().isEmpty();
}

QString CNetworkRequest::sitePage(const QString& path) const
{
    return CServiceSettings::load().sitePage(path).toString();
}
