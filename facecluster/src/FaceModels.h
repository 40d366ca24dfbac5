#pragma once

// The two model files, loaded once per process and shared by every object of
// the class (about 120 MB would otherwise be read again on each construction).

#include "FaceAligner.h"
#include "FaceDescriber.h"

#include <memory>
#include <string>
#include <vector>

namespace facecluster {

struct LoadedModels
{
    std::shared_ptr<const FaceAligner> aligner;
    std::shared_ptr<const FaceDescriber> describer; // the prototype; workers clone it
};

class FaceModels
{
public:
    // Where a model file is looked for, first hit wins: "./models/<name>" for
    // each name (the current folder), then the installed data folder.
    static std::vector<std::string> candidates(const std::vector<std::string> &names);

    // The shared models; loads them on the first call. When a file is missing
    // or damaged it logs why and gives null; a later call tries again.
    static std::shared_ptr<const LoadedModels> shared();

    // Loads from explicit paths (tests); null and a reason on failure.
    static std::shared_ptr<const LoadedModels> loadFrom(const std::string &landmarksPath,
                                                       const std::string &descriptorPath, std::string &error);
};

} // namespace facecluster
