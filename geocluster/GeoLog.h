#pragma once

#include <string>

// Appends one line to "SPL.log" in the current folder: the local time as
// "%Y-%m-%d-%H:%M:%S", " - ", the message, a line end. The file is opened
// and closed for every line and never truncated; a line that cannot be
// written is dropped. Line breaks inside the message become spaces, so one
// message is always one line (a city name from the service cannot forge
// further lines).
void writeLocationLog(std::string message);
