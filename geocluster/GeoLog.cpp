/*
 * Works out a per-user log path and appends timestamped lines to it. Each write looks up the
 * folder from the environment, creates it when missing and opens the file anew, so a folder
 * deleted between two calls comes back with the next line. No state is kept between calls, and a
 * failure to get the folder or the file ends the write without telling the caller.
 */
#include "GeoLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <sys/stat.h>

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Makes every missing folder of path, private to the user as the XDG rules
// ask for the state folder; false when one cannot be made.
bool makeFolders(const std::string& path)
{
    // Starting at 1 skips the leading slash, which would give an empty folder name. "/a/b" makes
    // "/a" first, then, with no slash left, the whole path.
    for (std::size_t at = path.find('/', 1); ; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

} // namespace

std::string locationLogFolder()
{
    // Only an absolute $XDG_STATE_HOME counts; otherwise ~/.local/state.
    std::string base = environment("XDG_STATE_HOME");
    if (base.empty() || base[0] != '/') {
        const std::string home = environment("HOME");
        if (home.empty() || home[0] != '/')
            return std::string();
        base = home + "/.local/state";
    }
    return base + "/Olmiro/Olmiro Brevanta";
}

void writeLocationLog(std::string message)
{
    std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a usable time the stamp stays empty and the line begins with " - ".
    if (!localtime_r(&now, &local) || std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H:%M:%S", &local) == 0)
        stamp[0] = '\0';

    const std::string folder = locationLogFolder();
    if (folder.empty() || !makeFolders(folder))
        return;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen((folder + "/SPL.log").c_str(), "a"));
    if (!file)
        return;
    const std::string line = std::string(stamp) + " - " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fflush(file.get());
}
