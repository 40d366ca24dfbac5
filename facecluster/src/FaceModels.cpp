/*
 * Finds the landmark and descriptor model files on disk and loads them as one pair that all
 * callers share. The shared() call builds the candidate paths, picks the first readable file for
 * each model and passes both to loadFrom, which gives either a complete pair or null with a
 * reason. Only a complete pair stays in the static pointer, so after a failure the next call
 * searches the disk again.
 */
#include "FaceModels.h"

#include "DataDir.h"
#include "FaceLog.h"
#include "NetFaceDescriber.h"
#include "ShapeFaceAligner.h"

#include <fstream>
#include <mutex>

namespace facecluster {
namespace {

// The 5-point model of the original set-up comes first; Debian ships only
// the 68-point one, which aligns the same chip.
const std::vector<std::string> landmarkNames = {"shape_predictor_5_face_landmarks.dat",
                                                "shape_predictor_68_face_landmarks.dat"};
const std::vector<std::string> descriptorNames = {"dlib_face_recognition_resnet_model_v1.dat"};

bool readable(const std::string &path)
{
    // Opening is the whole test: an empty or damaged file still counts as readable, and when
    // loadFrom then fails on it, the later candidates are not tried.
    return std::ifstream(path).good();
}

std::string firstReadable(const std::vector<std::string> &paths)
{
    for (const auto &path : paths)
        if (readable(path))
            return path;
    return {};
}

std::string joined(const std::vector<std::string> &paths)
{
    std::string text;
    for (const auto &path : paths)
        text += (text.empty() ? "" : ", ") + path;
    return text;
}

} // namespace

std::vector<std::string> FaceModels::candidates(const std::vector<std::string> &names)
{
    // The folder outranks the name: with two landmark names, the 68-point file in ./models comes
    // second and so beats an installed 5-point file, which comes third.
    std::vector<std::string> paths;
    for (const auto &name : names)
        paths.push_back("./models/" + name);
    const std::string installed = installedDataDir();
    for (const auto &name : names)
        paths.push_back(installed + "/models/" + name);
    return paths;
}

std::shared_ptr<const LoadedModels> FaceModels::loadFrom(const std::string &landmarksPath,
                                                        const std::string &descriptorPath, std::string &error)
{
    auto models = std::make_shared<LoadedModels>();
    std::string why;
    models->aligner = ShapeFaceAligner::load(landmarksPath, why);
    if (!models->aligner) {
        error = "cannot load the landmark model " + landmarksPath + ": " + why;
        return nullptr;
    }
    models->describer = NetFaceDescriber::load(descriptorPath, why);
    if (!models->describer) {
        error = "cannot load the descriptor model " + descriptorPath + ": " + why;
        return nullptr;
    }
    return models;
}

std::shared_ptr<const LoadedModels> FaceModels::shared()
{
    static std::mutex mutex;
    static std::shared_ptr<const LoadedModels> loaded;
    // Held during the whole load, so threads that call at the same time wait for the first one
    // instead of each reading the files.
    const std::lock_guard<std::mutex> lock(mutex);
    if (loaded)
        return loaded;

    const auto landmarkPaths = candidates(landmarkNames);
    const auto descriptorPaths = candidates(descriptorNames);
    const std::string landmarks = firstReadable(landmarkPaths);
    const std::string descriptor = firstReadable(descriptorPaths);
    if (landmarks.empty()) {
        logLine("no landmark model found (looked for " + joined(landmarkPaths) + "); faces are not clustered");
        return nullptr;
    }
    if (descriptor.empty()) {
        logLine("no descriptor model found (looked for " + joined(descriptorPaths) + "); faces are not clustered");
        return nullptr;
    }
    std::string error;
    loaded = loadFrom(landmarks, descriptor, error);
    if (!loaded)
        logLine(error + "; faces are not clustered");
    return loaded;
}

} // namespace facecluster
