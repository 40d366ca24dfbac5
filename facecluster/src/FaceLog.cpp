#include "FaceLog.h"

#include <ctime>
#include <fstream>
#include <iostream>

namespace facecluster {

void logLine(const std::string &message)
{
    try {
        std::cerr << "facecluster: " << message << std::endl;
    } catch (...) {
        // Logging never ends a call.
    }
}

void appendLogFile(const std::string &path, const std::string &message)
{
    try {
        std::ofstream out(path, std::ios::app);
        if (!out)
            return;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32] = {};
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H:%M:%S", &local);
        out << stamp << " - " << message << '\n';
    } catch (...) {
        // A log that cannot be written is not worth a failure.
    }
}

} // namespace facecluster
