#pragma once

#include <QString>
#include <QUrl>

// Where the web services are: the update server, the analytics collection
// endpoint with its tracking id, and the maker's web site that the help
// links open. Nothing is built in; without a value the service is off.
//
// File: $BREVANTA_SERVICES_CONFIG, else configPath + "/services.ini", keys
// (no group) site, update_host, update_scheme, analytics_host,
// analytics_scheme, tracking_id, ca_file, timeout_ms, analytics_timeout_ms.
// Environment, over the file: BREVANTA_SITE, BREVANTA_UPDATE_HOST,
// BREVANTA_UPDATE_SCHEME, BREVANTA_ANALYTICS_HOST, BREVANTA_ANALYTICS_SCHEME,
// BREVANTA_TRACKING_ID, BREVANTA_SERVICES_CA_FILE.
//
// Requests use HTTPS with certificate checks; plain HTTP only to a loopback
// host (127.0.0.1, ::1, localhost), which is what tests and a local proxy use.
class CServiceSettings
{
public:
    static CServiceSettings load();

    // "scheme://host:port" of the update server (port 8088 unless the host
    // names one); empty when not configured or not allowed.
    QUrl updateBase() const;
    // "scheme://host/collect"; empty without a host or a tracking id.
    QUrl analyticsEndpoint() const;
    // The site's root, "https://host" (or http on a loopback host); empty
    // when not configured.
    QUrl siteUrl() const;
    // A page of the site ("/pages/..."); empty when no site is configured.
    QUrl sitePage(const QString& path) const;

    static bool isLoopbackHost(const QString& host);

    QString site;
    QString updateHost;
    QString updateScheme = QStringLiteral("https");
    QString analyticsHost;
    QString analyticsScheme = QStringLiteral("https");
    QString trackingId;
    QString caFile;            // PEM certificates trusted in addition to the system's
    int timeoutMs = 10000;     // every update request, in total
    int analyticsTimeoutMs = 3000; // all analytics batches together, sent at exit

private:
    static QUrl serviceUrl(const QString& scheme, const QString& host, int defaultPort);
    void set(const QString& name, const QString& value);
};
