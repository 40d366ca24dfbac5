#include "GeoLog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

void writeLocationLog(std::string message)
{
    std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H:%M:%S", &local) == 0)
        stamp[0] = '\0';

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen("SPL.log", "a"));
    if (!file)
        return;
    const std::string line = std::string(stamp) + " - " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fflush(file.get());
}
