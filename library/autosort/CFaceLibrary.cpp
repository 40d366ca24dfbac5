/*
 * Picks the function table for face clustering. The adapter test reads PCI entries from sysfs;
 * api() tries the GPU library on request and otherwise uses the linked CPU table.
 */
#include "autosort/CFaceLibrary.h"

#include "FaceClusteringApi.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

// An unreadable file gives an empty array, which matches neither test in hasNvidiaAdapter().
QByteArray readTrimmed(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLower() : QByteArray();
}

const FaceClusteringApi* loadGpuBuild()
{
    // Kept loaded for the life of the process: its models are shared by every object.
    void* handle = dlopen("libQuorvane.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning() << "GPU face clustering not loaded:" << dlerror();
        return nullptr;
    }
    auto getter = reinterpret_cast<FaceClusteringApiGetter>(dlsym(handle, "Quorvane_faceClusteringApi"));
    const FaceClusteringApi* table = getter ? getter() : nullptr;
    // A table of another version counts as not loaded, since its layout may differ.
    return table && table->version == FACE_CLUSTERING_API_VERSION ? table : nullptr;
}

} // namespace

bool CFaceLibrary::hasNvidiaAdapter(const char* sysfsDevices)
{
    const QDir devices(QString::fromLocal8Bit(sysfsDevices));
    for (const QString& name : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = devices.filePath(name);
        // The class test keeps out the vendor's other functions, such as one of class "0x040300".
        if (readTrimmed(dir + "/vendor") == "0x10de" && readTrimmed(dir + "/class").startsWith("0x03"))
            return true;
    }
    return false;
}

bool CFaceLibrary::gpuBuildHasCuda()
{
#ifdef BREVANTA_GPU_FACES_CUDA
    return true;
#else
    return false;
#endif
}

const FaceClusteringApi* CFaceLibrary::api(bool useGpu)
{
    if (useGpu) {
        // Loaded on the first request only; a failure is remembered too, so dlopen is not tried
        // again.
        static const FaceClusteringApi* gpu = loadGpuBuild();
        if (gpu)
            return gpu;
    }
    return Dravolin_faceClusteringApi();
}
