#pragma once

#include "Harnwick.h"

#include <QString>
#include <QStringList>

#include <memory>

typedef struct _Camera Camera;
typedef struct _GPContext GPContext;
typedef struct _GPPortInfoList GPPortInfoList;

// One open libgphoto2 camera. Every method takes the process-wide libgphoto2
// lock, so one camera may be used from several threads.
class HarnwickCamera
{
public:
    // Opens model on port; null (with error set) when that fails.
    static std::shared_ptr<HarnwickCamera> open(const QString& model, const QString& port,
                                                QString* error);
    ~HarnwickCamera();
    HarnwickCamera(const HarnwickCamera&) = delete;
    HarnwickCamera& operator=(const HarnwickCamera&) = delete;

    QString port() const { return m_port; }

    // context may be null (the camera's own); a listing passes one that can cancel.
    bool listFolders(const QString& folder, QStringList* names, GPContext* context,
                     QString* error);
    bool listFiles(const QString& folder, QStringList* names, GPContext* context,
                   QString* error);
    // Fills date and size when the device reports them.
    void fileInfo(const QString& folder, const QString& name, LFileInfo* info,
                  GPContext* context);
    // Writes the object (or its preview) into fd, which it closes.
    bool download(const QString& folder, const QString& name, bool preview, int fd,
                  QString* mimeType, QString* error);

private:
    HarnwickCamera() = default;
    bool init(const QString& model, const QString& port, QString* error); // lock held
    bool list(const QString& folder, bool folders, QStringList* names, GPContext* context,
              QString* error);

    Camera* m_camera = nullptr;
    GPContext* m_context = nullptr;
    GPPortInfoList* m_ports = nullptr;
    QString m_port;
};
