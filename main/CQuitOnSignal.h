#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a service manager) into a
// normal end of the event loop, so the exit steps still run.
class CQuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit CQuitOnSignal(QObject* parent = nullptr);
    ~CQuitOnSignal() override;

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};
