#include "base/analytics.h"

#include "base/BaseLog.h"
#include "base/CAppSettings.h"
#include "base/CHttpClient.h"
#include "base/CServiceSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QUuid>

#include <memory>

namespace {

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The switch file's value, or -1 when the file or the key is absent.
int switchValue(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return -1;
    QSettings config(fileName, QSettings::IniFormat);
    config.setIniCodec("utf-8");
    const QVariant value = config.value(QStringLiteral("ANALYTICS/analytics_up_open"));
    if (!value.isValid())
        return -1;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

analytics* analytics::instance()
{
    static analytics counter;
    return &counter;
}

analytics::analytics(QObject* parent)
    : QObject(parent)
{
    const CServiceSettings services = CServiceSettings::load();
    m_tid = services.trackingId;
    m_endpoint = services.analyticsEndpoint();
    m_timeoutMs = services.analyticsTimeoutMs;
    m_enabled = switchedOn() && !m_endpoint.isEmpty();
    // The client id is made only when something is sent, so a run with
    // sending off leaves no trace in "config.ini".
    if (m_enabled)
        m_cid = storedClientId();
    m_base = "v=" + encoded(m_v) + "&tid=" + encoded(m_tid) + "&cid=" + encoded(m_cid) + "&t=" + encoded(m_t);
}

analytics::~analytics() = default;

bool analytics::switchedOn()
{
    // The configuration folder's file wins: an installed program's own
    // folder is not writable for the user.
    const int own = switchValue(CAppSettings::configPath() + "/Config.txt");
    if (own >= 0)
        return own != 0;
    return switchValue(QCoreApplication::applicationDirPath() + "/Config.txt") > 0;
}

QString analytics::storedClientId()
{
    // A random id made once, not a hardware address: nothing that names the
    // machine leaves it.
    CAppSettings* settings = CAppSettings::instance();
    const QString key = QStringLiteral("analytics_client_id");
    QString id = settings->getValue(key).toString();
    if (QUuid::fromString(id).isNull()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings->setValue(key, id);
    }
    return id;
}

void analytics::insertFuncEvent(const QString& ecValue, const QString& eaValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Event& event : m_events) {
        if (event.ec == ecValue && event.ea == eaValue) {
            ++event.hits;
            return;
        }
    }
    m_events.append(Event{ecValue, eaValue, 1});
}

QString analytics::line(const Event& event) const
{
    return m_base + "&ec=" + encoded(event.ec) + "&ea=" + encoded(event.ea) + "&hit_num="
        + QString::number(event.hits);
}

QStringList analytics::hitLines() const
{
    QList<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        events = m_events;
    }
    QStringList lines;
    for (const Event& event : events)
        lines.append(line(event));
    return lines;
}

void analytics::flush()
{
    if (!m_enabled)
        return;
    // One bound for the whole flush, not per batch: the program is waiting
    // to exit, and a slow host must not multiply the wait by the batches.
    const QDeadlineTimer deadline(m_timeoutMs);
    // Copied under the lock, sent without it: the send runs an event loop.
    const QStringList lines = hitLines();
    for (int first = 0; first < lines.size(); first += kBatchSize) {
        const QString body = lines.mid(first, kBatchSize).join(QStringLiteral("\r\n"));
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !send(body.toLatin1(), static_cast<int>(left))) {
            qCDebug(lcBase) << "analytics: send failed or time is up, the remaining events are dropped";
            return;
        }
    }
}

bool analytics::send(const QByteArray& body, int timeoutMs) const
{
    QNetworkRequest request = CHttpClient::request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    // The answer's body is never read: a small cap is enough.
    CHttpClient::bound(reply.get(), timeoutMs, kMaxReplyBytes);
    QEventLoop loop;
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reply->error() == QNetworkReply::NoError;
}
