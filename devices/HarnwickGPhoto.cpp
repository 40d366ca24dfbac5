#include "HarnwickGPhoto.h"

#include <gphoto2/gphoto2.h>

#include <QDebug>

namespace {

struct AbilitiesHolder
{
    CameraAbilitiesList* list = nullptr;
    bool tried = false;
    ~AbilitiesHolder()
    {
        if (list)
            gp_abilities_list_free(list);
    }
};

AbilitiesHolder& holder()
{
    static AbilitiesHolder h;
    return h;
}

struct ContextHolder
{
    GPContext* context = gp_context_new();
    ~ContextHolder() { gp_context_unref(context); }
};

struct PortListHolder
{
    GPPortInfoList* list = nullptr;
    ~PortListHolder()
    {
        if (list)
            gp_port_info_list_free(list);
    }
};

struct CameraListHolder
{
    CameraList* list = nullptr;
    ~CameraListHolder()
    {
        if (list)
            gp_list_free(list);
    }
};

} // namespace

std::mutex& HarnwickGPhoto::lock()
{
    static std::mutex m;
    return m;
}

CameraAbilitiesList* HarnwickGPhoto::abilities()
{
    AbilitiesHolder& h = holder();
    if (h.tried)
        return h.list;
    h.tried = true;
    ContextHolder context;
    if (gp_abilities_list_new(&h.list) < GP_OK) {
        h.list = nullptr;
        return nullptr;
    }
    const int rc = gp_abilities_list_load(h.list, context.context);
    if (rc < GP_OK) {
        qWarning() << "Harnwick: cannot load the camera drivers:" << errorText(rc);
        gp_abilities_list_free(h.list);
        h.list = nullptr;
    }
    return h.list;
}

QList<HarnwickGPhoto::Found> HarnwickGPhoto::detect()
{
    QList<Found> found;
    std::lock_guard<std::mutex> guard(lock());
    CameraAbilitiesList* drivers = abilities();
    if (!drivers)
        return found;
    PortListHolder ports;
    if (gp_port_info_list_new(&ports.list) < GP_OK) {
        ports.list = nullptr;
        return found;
    }
    if (gp_port_info_list_load(ports.list) < GP_OK)
        return found;
    CameraListHolder cameras;
    if (gp_list_new(&cameras.list) < GP_OK) {
        cameras.list = nullptr;
        return found;
    }
    ContextHolder context;
    const int rc = gp_abilities_list_detect(drivers, ports.list, cameras.list, context.context);
    if (rc < GP_OK) {
        qWarning() << "Harnwick: device detection failed:" << errorText(rc);
        return found;
    }
    const int n = gp_list_count(cameras.list);
    for (int i = 0; i < n; ++i) {
        const char* model = nullptr;
        const char* port = nullptr;
        if (gp_list_get_name(cameras.list, i, &model) < GP_OK
            || gp_list_get_value(cameras.list, i, &port) < GP_OK)
            continue;
        // libgphoto2 also offers the generic "usb:" entry; only real ports count.
        const QString portText = fromDevice(port);
        if (portText == QLatin1String("usb:"))
            continue;
        found.append({fromDevice(model), portText});
    }
    return found;
}

QString HarnwickGPhoto::errorText(int code)
{
    return QString::fromUtf8(gp_result_as_string(code));
}

QString HarnwickGPhoto::fromDevice(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}
