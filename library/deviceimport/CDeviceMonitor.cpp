/*
 * Turns udev's USB events into a Qt signal. The constructor opens a monitor limited to whole USB
 * devices and puts a socket notifier on its descriptor. When the socket becomes readable, one
 * event is taken, its bus and device numbers become a port text, and the action filter decides
 * whether to emit. A setup step that fails leaves no notifier, which is what inactive means here.
 */
#include "deviceimport/CDeviceMonitor.h"

#include "deviceimport/DeviceImportLog.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>

struct CDeviceMonitor::Udev
{
    struct UdevFree { void operator()(udev* p) const { udev_unref(p); } };
    struct MonitorFree { void operator()(udev_monitor* p) const { udev_monitor_unref(p); } };
    struct DeviceFree { void operator()(udev_device* p) const { udev_device_unref(p); } };

    // Members are destroyed in reverse order, so the monitor is released before the context it was
    // created from.
    std::unique_ptr<udev, UdevFree> context;
    std::unique_ptr<udev_monitor, MonitorFree> monitor;
};

CDeviceMonitor::CDeviceMonitor(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Udev>())
{
    d->context.reset(udev_new());
    if (!d->context) {
        qCDebug(lcDeviceImport) << "device monitor: no udev";
        return;
    }
    d->monitor.reset(udev_monitor_new_from_netlink(d->context.get(), "udev"));
    // The filter is installed before receiving is enabled, so events of other subsystems do not
    // get queued first.
    if (!d->monitor
        || udev_monitor_filter_add_match_subsystem_devtype(d->monitor.get(), "usb", "usb_device") < 0
        || udev_monitor_enable_receiving(d->monitor.get()) < 0) {
        qCDebug(lcDeviceImport) << "device monitor: udev does not report devices here";
        d->monitor.reset();
        return;
    }
    const int fd = udev_monitor_get_fd(d->monitor.get());
    if (fd < 0) {
        d->monitor.reset();
        return;
    }
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CDeviceMonitor::readDevice);
}

CDeviceMonitor::~CDeviceMonitor()
{
    // The notifier goes before the monitor whose socket it watches.
    delete m_notifier;
    m_notifier = nullptr;
}

bool CDeviceMonitor::isActive() const
{
    return m_notifier != nullptr;
}

void CDeviceMonitor::readDevice()
{
    if (!d->monitor)
        return;
    // Takes one event per activation; if more are waiting, the socket stays readable and the
    // notifier fires again.
    std::unique_ptr<udev_device, Udev::DeviceFree> device(udev_monitor_receive_device(d->monitor.get()));
    if (!device)
        return;
    const char* action = udev_device_get_action(device.get());
    // The properties survive a removal (the sysfs attributes are gone by then).
    bool busOk = false;
    bool deviceOk = false;
    // A missing property gives an empty array, whose conversion fails and leaves the port empty.
    // "001" converts to 1 and is padded again by usbPort().
    const int bus = QByteArray(udev_device_get_property_value(device.get(), "BUSNUM")).toInt(&busOk);
    const int number = QByteArray(udev_device_get_property_value(device.get(), "DEVNUM")).toInt(&deviceOk);
    const QString port = busOk && deviceOk ? usbPort(bus, number) : QString();
    handleAction(action ? QByteArray(action) : QByteArray(), port);
}

QString CDeviceMonitor::usbPort(int bus, int device)
{
    return QStringLiteral("usb:%1,%2").arg(bus, 3, 10, QLatin1Char('0')).arg(device, 3, 10, QLatin1Char('0'));
}

void CDeviceMonitor::handleAction(const QByteArray& action, const QString& port)
{
    // A node added or removed is a change; "bind", "change" and the like
    // follow an "add" and would only repeat it.
    if (action == "add" || action == "remove")
        emit devicesChanged(QString::fromLatin1(action), port);
}
