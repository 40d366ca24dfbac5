#pragma once

// One clustering run: detect the faces of every photo, describe each face,
// link faces closer than the similarity threshold, cluster the graph with
// Chinese whispers, write one avatar per cluster and list the photos of each.

#include "FaceAligner.h"
#include "FaceDescriber.h"
#include "FaceDetector.h"
#include "picsInfo.h"

#include <map>
#include <mutex>
#include <string>
#include <atomic>
#include <vector>

namespace facecluster {

struct FacePipeline
{
    const FaceDetector *detector = nullptr;   // cloned per worker thread
    const FaceAligner *aligner = nullptr;     // shared, read-only
    const FaceDescriber *describer = nullptr; // cloned per worker thread
};

enum class ExtractionMode {
    Current, // downscaled detection, square landmark rectangle on the box's bottom edge
    Older,   // detection on the full picture, the box itself as landmark rectangle
};

// The lists of the running clustering, kept until the next run empties them;
// one per library, shared by all its objects.
struct FaceRunState
{
    std::vector<FaceChip> faceChips;
    std::vector<picsInfo *> facePics; // the photo of each chip
    std::vector<picsInfo *> groupPhotos;
    std::mutex clusterMutex;
    // Set from any thread to end the running clustering after the photos and
    // batches in hand; the run then gives no clusters.
    std::atomic<bool> cancelled{false};
};

struct ClusterRunOptions
{
    ExtractionMode mode = ExtractionMode::Current;
    double faceSimilarity = 0.0;
    std::string avatarDir;
    bool createAvatarDir = false;   // the older entry point creates one level
    size_t closedPeopleMin = 2;     // group photos a person needs to count as closed
    bool batchedDescriptors = true; // batches of 5 on worker threads; else one pass on the caller's thread
    unsigned threads = 0;           // 0: one per core
};

struct ClusterRunResult
{
    std::map<int, std::vector<picsInfo *>> clusters;
    std::vector<picsInfo *> groupPhotos;
    std::vector<std::vector<picsInfo *>> closedPeople; // to append to the object's list
    size_t faces = 0;
    bool complete = true; // false when a thread or step failed and its part is missing
};

class FaceClusterer
{
public:
    static constexpr size_t batchSize = 5;

    static ClusterRunResult run(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                                const ClusterRunOptions &options, FaceRunState &state);

    // The steps, for tests.
    struct PhotoFaces
    {
        std::vector<FaceChip> chips;
        bool groupPhoto = false;
    };
    static PhotoFaces extractPhoto(const std::string &path, FaceDetector &detector, const FaceAligner &aligner,
                                   ExtractionMode mode);
    // Fills the state's lists, faces in photo order. False when a photo failed.
    static bool extractAll(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline, ExtractionMode mode,
                           unsigned threads, FaceRunState &state);
    // Extraction and batched descriptors on one pool, overlapped: photos are
    // taken in list order, and as soon as the photos before them are done,
    // the faces form batches of 5 in face order, which any free worker
    // describes. Without a describer only the faces are extracted. Fills the
    // state's lists (faces in photo order), one descriptor per face and
    // valid[i] (false where a batch failed). False when something failed.
    static bool extractAndDescribe(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                                   ExtractionMode mode, unsigned threads, FaceRunState &state,
                                   std::vector<FaceDescriptor> &descriptors, std::vector<bool> &valid);
    // One descriptor per chip; valid[i] is false where its batch failed.
    static std::vector<FaceDescriptor> describeAll(const std::vector<FaceChip> &chips, const FaceDescriber &describer,
                                                   bool batched, unsigned threads, std::vector<bool> &valid);
    // One label per face (-1 for faces without a descriptor), numbered from 0
    // without gaps; count is the number of clusters.
    static std::vector<long> clusterLabels(const std::vector<FaceDescriptor> &descriptors,
                                           const std::vector<bool> &valid, double faceSimilarity, long &count);
    // Creates dir (one level) when it does not exist; failures are ignored.
    static void createAvatarFolder(const std::string &dir);
    // avatarDir + c + ".jpg": the first face of the cluster at 20x20.
    static bool writeAvatar(const FaceChip &chip, const std::string &path);
};

} // namespace facecluster
