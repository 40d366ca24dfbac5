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

    // "./config.json", or the installed one when the current folder has none.
    static ClusterConfig readDefault();
};

} // namespace facecluster
