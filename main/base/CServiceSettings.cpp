#include "base/CServiceSettings.h"

#include "base/BaseLog.h"
#include "base/CAppSettings.h"

#include <QHostAddress>
#include <QSettings>

#include <algorithm>

namespace {

int milliseconds(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return fallback;
    return std::clamp(value, 100, 120000);
}

// A bare host with an optional port: nothing that could carry a user name,
// a path or a fragment into the address.
bool isPlainHost(const QString& host)
{
    return !host.isEmpty() && std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == '.' || c == '-' || c == '_' || c == ':'
            || c == '[' || c == ']';
    });
}

} // namespace

CServiceSettings CServiceSettings::load()
{
    CServiceSettings settings;
    QString file = qEnvironmentVariable("BREVANTA_SERVICES_CONFIG");
    if (file.isEmpty())
        file = CAppSettings::configPath() + "/services.ini";
    QSettings ini(file, QSettings::IniFormat);
    ini.setIniCodec("utf-8");
    for (const QString& key : ini.childKeys())
        settings.set(key.toLower(), ini.value(key).toString());

    const std::pair<const char*, const char*> variables[] = {
        {"BREVANTA_SITE", "site"},
        {"BREVANTA_UPDATE_HOST", "update_host"},
        {"BREVANTA_UPDATE_SCHEME", "update_scheme"},
        {"BREVANTA_ANALYTICS_HOST", "analytics_host"},
        {"BREVANTA_ANALYTICS_SCHEME", "analytics_scheme"},
        {"BREVANTA_TRACKING_ID", "tracking_id"},
        {"BREVANTA_SERVICES_CA_FILE", "ca_file"},
    };
    for (const auto& [variable, name] : variables) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (!value.isEmpty())
            settings.set(QString::fromLatin1(name), value);
    }
    return settings;
}

void CServiceSettings::set(const QString& name, const QString& value)
{
    const QString text = value.trimmed();
    if (name == "site")
        site = text;
    else if (name == "update_host")
        updateHost = text;
    else if (name == "update_scheme")
        updateScheme = text.toLower();
    else if (name == "analytics_host")
        analyticsHost = text;
    else if (name == "analytics_scheme")
        analyticsScheme = text.toLower();
    else if (name == "tracking_id")
        trackingId = text;
    else if (name == "ca_file")
        caFile = text;
    else if (name == "timeout_ms")
        timeoutMs = milliseconds(text, timeoutMs);
    else if (name == "analytics_timeout_ms")
        analyticsTimeoutMs = milliseconds(text, analyticsTimeoutMs);
}

bool CServiceSettings::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl CServiceSettings::serviceUrl(const QString& scheme, const QString& host, int defaultPort)
{
    if (!isPlainHost(host) || (scheme != "https" && scheme != "http"))
        return QUrl();
    QUrl url(scheme + "://" + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    if (scheme == "http" && !isLoopbackHost(url.host())) {
        qCWarning(lcBase) << "plain http is only used for a loopback host; not for" << url.host();
        return QUrl();
    }
    if (url.port() < 0 && defaultPort > 0)
        url.setPort(defaultPort);
    return url;
}

QUrl CServiceSettings::updateBase() const
{
    return serviceUrl(updateScheme, updateHost, 8088);
}

QUrl CServiceSettings::analyticsEndpoint() const
{
    if (trackingId.isEmpty())
        return QUrl();
    QUrl url = serviceUrl(analyticsScheme, analyticsHost, -1);
    if (!url.isEmpty())
        url.setPath(QStringLiteral("/collect"));
    return url;
}

QUrl CServiceSettings::siteUrl() const
{
    const QUrl given(site, QUrl::StrictMode);
    if (!given.isValid() || given.host().isEmpty())
        return QUrl();
    QString host = given.host();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (given.port() >= 0)
        host += ':' + QString::number(given.port());
    return serviceUrl(given.scheme().toLower(), host, -1);
}

QUrl CServiceSettings::sitePage(const QString& path) const
{
    QUrl url = siteUrl();
    if (!url.isEmpty())
        url.setPath(path);
    return url;
}
