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
    // What the monitor does with one udev action ("add", "remove", ...) on the
    // device at port (libgphoto2's form, "usb:001,007"; "" when unknown); the
    // socket reader calls it, and tests call it with events of their own.
    void handleAction(const QByteArray& action, const QString& port = QString());

    // libgphoto2's port text for a USB bus and device number.
    static QString usbPort(int bus, int device);

signals:
    // A device node was added or removed ("add" or "remove").
    void devicesChanged(const QString& action, const QString& port);

private:
    void readDevice();

    struct Udev;
    std::unique_ptr<Udev> d;
    QSocketNotifier* m_notifier = nullptr;
};
