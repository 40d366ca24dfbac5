#pragma once

#include <string>

namespace facecluster {

// The thresholds of "./config.json": its first line holds one JSON object
// with "faceAlgorithm": {"face_similarity": <double>, "closed_people_num": <int>}.
struct ClusterConfig
{
    double faceSimilarity = 0.0;
    int closedPeopleNum = 0;

    // Reads the first line of path. Whatever cannot be read leaves the zeros,
    // which link no faces at all, so each such case logs a warning naming the
    // file. Never throws.
    static ClusterConfig read(const std::string &path);

    // The thresholds a run uses: "./config.json" (the current folder) first;
    // only when there is no such file, the installed
    // "<prefix>/share/brevanta/config.json"; with neither, the zeros and a
    // warning. A local file that exists but cannot be read is not passed
    // over for the installed one: it is what the user meant.
    static ClusterConfig readDefault();
    static ClusterConfig readFirst(const std::string &local, const std::string &installed);
};

} // namespace facecluster
