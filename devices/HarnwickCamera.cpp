#include "HarnwickCamera.h"

#include "HarnwickGPhoto.h"

#include <gphoto2/gphoto2.h>

#include <QDateTime>

#include <cerrno>
#include <unistd.h>

namespace {

struct CameraListHolder
{
    CameraList* list = nullptr;
    ~CameraListHolder()
    {
        if (list)
            gp_list_free(list);
    }
};

struct CameraFileHolder
{
    CameraFile* file = nullptr;
    ~CameraFileHolder()
    {
        // Not gp_file_free: libgphoto2's cache may hold a reference too.
        if (file)
            gp_file_unref(file);
    }
};

struct FdCloser
{
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeAll(int fd, const char* data, unsigned long size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<unsigned long>(written);
    }
    return true;
}

} // namespace

std::shared_ptr<HarnwickCamera> HarnwickCamera::open(const QString& model, const QString& port,
                                                     QString* error)
{
    std::shared_ptr<HarnwickCamera> camera(new HarnwickCamera);
    bool opened = false;
    {
        std::lock_guard<std::mutex> guard(HarnwickGPhoto::lock());
        opened = camera->init(model, port, error);
    }
    // A camera that failed to open is released here, outside the lock that
    // its destructor takes.
    if (!opened)
        return nullptr;
    return camera;
}

bool HarnwickCamera::init(const QString& model, const QString& port, QString* error)
{
    CameraAbilitiesList* drivers = HarnwickGPhoto::abilities();
    if (!drivers) {
        *error = QStringLiteral("The camera drivers of libgphoto2 cannot be loaded");
        return false;
    }
    m_port = port;
    m_context = gp_context_new();
    if (gp_camera_new(&m_camera) < GP_OK) {
        m_camera = nullptr;
        *error = QStringLiteral("Failed to create a camera object");
        return false;
    }
    const int driver = gp_abilities_list_lookup_model(drivers, model.toUtf8().constData());
    CameraAbilities abilities;
    if (driver < GP_OK || gp_abilities_list_get_abilities(drivers, driver, &abilities) < GP_OK) {
        *error = QStringLiteral("No driver for the device ") + model;
        return false;
    }
    gp_camera_set_abilities(m_camera, abilities);
    if (gp_port_info_list_new(&m_ports) < GP_OK) {
        m_ports = nullptr;
        *error = QStringLiteral("Failed to list the ports");
        return false;
    }
    gp_port_info_list_load(m_ports);
    const int portIndex = gp_port_info_list_lookup_path(m_ports, port.toUtf8().constData());
    GPPortInfo portInfo;
    if (portIndex < GP_OK || gp_port_info_list_get_info(m_ports, portIndex, &portInfo) < GP_OK) {
        *error = QStringLiteral("This device is not exsist now,please refresh it!");
        return false;
    }
    gp_camera_set_port_info(m_camera, portInfo);
    const int rc = gp_camera_init(m_camera, m_context);
    if (rc < GP_OK) {
        *error = QStringLiteral("Failed to Open the device: ") + HarnwickGPhoto::errorText(rc);
        return false;
    }
    return true;
}

HarnwickCamera::~HarnwickCamera()
{
    std::lock_guard<std::mutex> guard(HarnwickGPhoto::lock());
    if (m_camera) {
        gp_camera_exit(m_camera, m_context);
        gp_camera_unref(m_camera);
    }
    if (m_ports)
        gp_port_info_list_free(m_ports);
    if (m_context)
        gp_context_unref(m_context);
}

bool HarnwickCamera::listFolders(const QString& folder, QStringList* names, GPContext* context,
                                 QString* error)
{
    return list(folder, true, names, context, error);
}

bool HarnwickCamera::listFiles(const QString& folder, QStringList* names, GPContext* context,
                               QString* error)
{
    return list(folder, false, names, context, error);
}

bool HarnwickCamera::list(const QString& folder, bool folders, QStringList* names,
                          GPContext* context, QString* error)
{
    std::lock_guard<std::mutex> guard(HarnwickGPhoto::lock());
    CameraListHolder entries;
    if (gp_list_new(&entries.list) < GP_OK) {
        entries.list = nullptr;
        *error = QStringLiteral("Out of memory");
        return false;
    }
    const QByteArray path = folder.toUtf8();
    GPContext* ctx = context ? context : m_context;
    const int rc = folders ? gp_camera_folder_list_folders(m_camera, path.constData(), entries.list, ctx)
                           : gp_camera_folder_list_files(m_camera, path.constData(), entries.list, ctx);
    if (rc < GP_OK) {
        *error = QStringLiteral("Failed to list the folder ") + folder + QStringLiteral(": ")
                 + HarnwickGPhoto::errorText(rc);
        return false;
    }
    const int n = gp_list_count(entries.list);
    for (int i = 0; i < n; ++i) {
        const char* name = nullptr;
        if (gp_list_get_name(entries.list, i, &name) >= GP_OK && name)
            names->append(HarnwickGPhoto::fromDevice(name));
    }
    return true;
}

void HarnwickCamera::fileInfo(const QString& folder, const QString& name, LFileInfo* info,
                              GPContext* context)
{
    std::lock_guard<std::mutex> guard(HarnwickGPhoto::lock());
    CameraFileInfo fileInfo;
    const int rc = gp_camera_file_get_info(m_camera, folder.toUtf8().constData(),
                                           name.toUtf8().constData(), &fileInfo,
                                           context ? context : m_context);
    if (rc < GP_OK)
        return;
    if ((fileInfo.file.fields & GP_FILE_INFO_SIZE) != 0)
        info->size = QString::number(static_cast<qulonglong>(fileInfo.file.size));
    if ((fileInfo.file.fields & GP_FILE_INFO_MTIME) != 0 && fileInfo.file.mtime > 0) {
        // Date first, most significant part first: the program groups and
        // sorts by this text.
        info->dateModified = QDateTime::fromSecsSinceEpoch(fileInfo.file.mtime)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
}

bool HarnwickCamera::download(const QString& folder, const QString& name, bool preview, int fd,
                              QString* mimeType, QString* error)
{
    FdCloser closer{fd};
    std::lock_guard<std::mutex> guard(HarnwickGPhoto::lock());
    CameraFileHolder file;
    // libgphoto2 keeps previews in its cache with a reference to the file
    // object, so a preview goes through memory; a whole file is written
    // straight into fd (and not cached).
    const int created = preview ? gp_file_new(&file.file) : gp_file_new_from_fd(&file.file, fd);
    if (created < GP_OK) {
        file.file = nullptr;
        *error = QStringLiteral("Failed to transfer object from device");
        return false;
    }
    if (!preview)
        closer.fd = -1; // the file object closes it now
    const int rc = gp_camera_file_get(m_camera, folder.toUtf8().constData(),
                                      name.toUtf8().constData(),
                                      preview ? GP_FILE_TYPE_PREVIEW : GP_FILE_TYPE_NORMAL,
                                      file.file, m_context);
    if (rc < GP_OK) {
        *error = preview ? QStringLiteral("The device has no thumbnail for ") + name
                               + QStringLiteral(" (") + HarnwickGPhoto::errorText(rc)
                               + QStringLiteral(")")
                         : QStringLiteral("Failed to transfer object from device: ")
                               + HarnwickGPhoto::errorText(rc);
        return false;
    }
    const char* mime = nullptr;
    if (gp_file_get_mime_type(file.file, &mime) >= GP_OK)
        *mimeType = HarnwickGPhoto::fromDevice(mime);
    if (!preview)
        return true;
    const char* data = nullptr;
    unsigned long size = 0;
    if (gp_file_get_data_and_size(file.file, &data, &size) < GP_OK || !writeAll(fd, data, size)) {
        *error = QStringLiteral("Failed to write the thumbnail of ") + name;
        return false;
    }
    return true;
}
