#pragma once

#include <QList>
#include <QString>

#include <mutex>

typedef struct _CameraAbilitiesList CameraAbilitiesList;

// Process-wide libgphoto2 state. libgphoto2 and the libltdl loader under it
// are not safe to enter from two threads at once, so every call into it holds
// lock(); the camera driver list is loaded once and kept.
class HarnwickGPhoto
{
public:
    struct Found
    {
        QString model;
        QString port;
    };

    static std::mutex& lock();
    // The loaded driver list; call with lock() held. Null when loading failed.
    static CameraAbilitiesList* abilities();
    // Cameras on USB (and mounted camera storage) as libgphoto2 detects them.
    static QList<Found> detect();
    static QString errorText(int code);
    static QString fromDevice(const char* text);
};
