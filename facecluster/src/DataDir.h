#pragma once

#include <string>

namespace facecluster {

// The installed data folder, "<prefix>/share/brevanta", where the models and
// config.json are looked for after the current folder. Found from where this
// library itself lies (so an install into another prefix still finds its
// data, whatever the working folder); the prefix given at configure time when
// that folder does not exist (a library run from the build tree).
std::string installedDataDir();

} // namespace facecluster
