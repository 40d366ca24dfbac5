/*
 * Reads the clustering thresholds from the first line of a JSON file, choosing between a local and
 * an installed one, and turns every failure into a log warning plus default values instead of an
 * error for the caller.
 */
#include "ClusterConfig.h"

#include "DataDir.h"
#include "FaceLog.h"

#include <json/json.h>

#include <fstream>
#include <sys/stat.h>
#include <memory>

namespace facecluster {
namespace {

void warn(const std::string &path, const std::string &what)
{
    logLine("warning: " + path + " " + what + "; the face similarity threshold stays 0, so no faces are grouped");
}

} // namespace

ClusterConfig ClusterConfig::read(const std::string &path)
{
    ClusterConfig config;
    std::ifstream in(path);
    if (!in) {
        warn(path, "cannot be opened");
        return config;
    }
    std::string line;
    // JSON spread over several lines fails, since a first line of just "{" is not a complete
    // object.
    std::getline(in, line);

    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (line.empty() || !reader->parse(line.data(), line.data() + line.size(), &root, &errors)) {
        warn(path, "does not hold its whole configuration as JSON on the first line");
        return config;
    }
    try {
        // A missing member reads as null, which converts to 0, so absent settings end in the
        // threshold warning below; text in place of a number throws.
        const Json::Value &algorithm = root["faceAlgorithm"];
        config.faceSimilarity = algorithm["face_similarity"].asDouble();
        config.closedPeopleNum = algorithm["closed_people_num"].asInt();
    } catch (const std::exception &) {
        warn(path, "holds \"faceAlgorithm\" values of the wrong type");
        // A fresh object is returned because faceSimilarity may already be stored when
        // closed_people_num throws.
        return ClusterConfig();
    }
    if (config.faceSimilarity <= 0.0)
        warn(path, "sets no \"face_similarity\" above 0");
    return config;
}

ClusterConfig ClusterConfig::readDefault()
{
    return readFirst("./config.json", installedDataDir() + "/config.json");
}

ClusterConfig ClusterConfig::readFirst(const std::string &local, const std::string &installed)
{
    struct stat status;
    // This asks whether the file exists, not whether it can be read; an unreadable local file
    // still goes to read() and gets its warning.
    const bool localExists = ::stat(local.c_str(), &status) == 0;
    if (!localExists && std::ifstream(installed))
        return read(installed);
    return read(local);
}

} // namespace facecluster
