/*
 * Locates the installed data folder by asking the dynamic loader which file this code was loaded
 * from, with a path fixed at build time as the fallback.
 */
#include "DataDir.h"

#include <dlfcn.h>
#include <sys/stat.h>

#ifndef FACECLUSTER_DATA_DIR
#define FACECLUSTER_DATA_DIR "/usr/local/share/brevanta"
#endif
// The data folder seen from the library folder ("../share/brevanta").
#ifndef FACECLUSTER_DATA_FROM_LIBDIR
#define FACECLUSTER_DATA_FROM_LIBDIR "../share/brevanta"
#endif

namespace facecluster {
namespace {

bool isFolder(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string besideThisLibrary()
{
    Dl_info info{};
    // The address of a function compiled into this library serves as the probe: dladdr names the
    // file that contains it.
    if (dladdr(reinterpret_cast<void *>(&installedDataDir), &info) == 0 || !info.dli_fname)
        return std::string();
    const std::string file = info.dli_fname;
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // With the default macro, "/opt/x/lib/libf.so" gives "/opt/x/lib/../share/brevanta"; the ".."
    // is left for the system to resolve.
    return file.substr(0, slash) + "/" + FACECLUSTER_DATA_FROM_LIBDIR;
}

} // namespace

std::string installedDataDir()
{
    const std::string beside = besideThisLibrary();
    if (!beside.empty() && isFolder(beside))
        return beside;
    return FACECLUSTER_DATA_DIR;
}

} // namespace facecluster
