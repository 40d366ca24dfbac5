#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <mutex>

// Counts how often the user reaches certain functions during a run and, at
// exit, sends the counts as Measurement Protocol (version 1) event hits, in
// bodies of up to 20 lines. Counting always happens; sending only when
// "Config.txt" (beside the program or in the configuration folder) switches
// it on and an endpoint and tracking id are configured (CServiceSettings).
class analytics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ec_impt READ ec_impt CONSTANT)
    Q_PROPERTY(QString ec_icon READ ec_icon CONSTANT)
    Q_PROPERTY(QString ec_edit READ ec_edit CONSTANT)
    Q_PROPERTY(QString ec_slide READ ec_slide CONSTANT)
    Q_PROPERTY(QString ec_classify READ ec_classify CONSTANT)
    Q_PROPERTY(QString ec_export READ ec_export CONSTANT)
    Q_PROPERTY(QString ea_impt_file READ ea_impt_file CONSTANT)
    Q_PROPERTY(QString ea_impt_fold READ ea_impt_fold CONSTANT)
    Q_PROPERTY(QString ea_impt_device READ ea_impt_device CONSTANT)
    Q_PROPERTY(QString ea_icon_hit READ ea_hit CONSTANT)
    Q_PROPERTY(QString ea_edit_hit READ ea_hit CONSTANT)
    Q_PROPERTY(QString ea_slide_hit READ ea_hit CONSTANT)
    Q_PROPERTY(QString ea_classify_hit READ ea_hit CONSTANT)
    Q_PROPERTY(QString ea_export_hit READ ea_hit CONSTANT)

public:
    static constexpr int kBatchSize = 20;
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    static analytics* instance();

    // Public for tests, which build their own; the program uses instance().
    explicit analytics(QObject* parent = nullptr);
    ~analytics() override;

    Q_INVOKABLE void insertFuncEvent(const QString& ecValue, const QString& eaValue);
    // Sends every count; called once at exit. The whole flush is bounded by
    // the configured analytics timeout; the first failure, or the end of
    // that time, drops the rest.
    void flush();

    bool isEnabled() const { return m_enabled; }
    QString clientId() const { return m_cid; }
    // The hit lines as they would be sent, in order of first occurrence.
    QStringList hitLines() const;

    QString ec_impt() const { return QStringLiteral("Import"); }
    QString ec_icon() const { return QStringLiteral("Icon"); }
    QString ec_edit() const { return QStringLiteral("Edit"); }
    QString ec_slide() const { return QStringLiteral("Slide"); }
    QString ec_classify() const { return QStringLiteral("Classify"); }
    QString ec_export() const { return QStringLiteral("Export"); }
    QString ea_impt_file() const { return QStringLiteral("files"); }
    QString ea_impt_fold() const { return QStringLiteral("fold"); }
    QString ea_impt_device() const { return QStringLiteral("device"); }
    QString ea_hit() const { return QStringLiteral("hit"); }

private:
    struct Event
    {
        QString ec;
        QString ea;
        int hits = 0;
    };

    static bool switchedOn();
    static QString storedClientId();
    QString line(const Event& event) const;
    bool send(const QByteArray& body, int timeoutMs) const;

    QList<Event> m_events; // one per distinct (ec, ea), in order of first occurrence
    QString m_base;        // "v=1&tid=...&cid=...&t=event"
    QString m_v = QStringLiteral("1");
    QString m_cid;
    QString m_tid;
    QString m_t = QStringLiteral("event");
    mutable std::mutex m_mutex; // guards m_events
    bool m_enabled = false;
    QUrl m_endpoint;
    int m_timeoutMs = 3000; // the whole flush
};
