#pragma once

#include <string>

// The per-user state folder the log lives in: $XDG_STATE_HOME (when
// absolute, else ~/.local/state) + "/Olmiro/Olmiro Brevanta"; empty without
// a home. Never the current folder, which may be anyone's (a source tree, a
// shared folder).
std::string locationLogFolder();

// Appends one line to "SPL.log" in locationLogFolder(), made when missing:
// the local time as "%Y-%m-%d-%H:%M:%S", " - ", the message, a line end.
// The file is opened and closed for every line and never truncated; a line
// that cannot be written is dropped. Line breaks inside the message become
// spaces, so one message is always one line (a city name from the service
// cannot forge further lines).
void writeLocationLog(std::string message);
