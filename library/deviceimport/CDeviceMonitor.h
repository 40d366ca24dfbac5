#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

// Watches udev for USB devices coming and going, read through a socket
// notifier on the GUI thread; the Linux form of the system's device-change
// message. Without udev (some containers) it stays inactive.
class CDeviceMonitor : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceMonitor(QObject* parent = nullptr);
    ~CDeviceMonitor() override;

    bool isActive() const;
    // What the monitor does with one udev action ("add", "remove", ...); the
    // socket reader calls it, and tests call it with an action of their own.
    void handleAction(const QByteArray& action);

signals:
    void devicesChanged();

private:
    void readDevice();

    struct Udev;
    std::unique_ptr<Udev> d;
    QSocketNotifier* m_notifier = nullptr;
};
