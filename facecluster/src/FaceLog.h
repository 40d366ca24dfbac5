#pragma once

#include <string>

namespace facecluster {

// Diagnostics of the library: one line to standard error, prefixed
// "facecluster: ". (The program captures standard error with its own log.)
void logLine(const std::string &message);

// The GPU build's log file: appends "<local time> - <message>" to path;
// every error is swallowed.
void appendLogFile(const std::string &path, const std::string &message);

} // namespace facecluster
