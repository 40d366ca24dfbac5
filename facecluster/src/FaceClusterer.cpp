/*
 * Turns a list of photo records into clusters of photos that show the same face. Worker threads,
 * the calling thread among them, read photos and cut aligned face chips; in batched mode they also
 * compute descriptors while other photos are still being read. Pairs of close descriptors then
 * form a graph that Chinese whispers divides into clusters. The results pass through FaceRunState,
 * where one index names the same face in faceChips, facePics, descriptors and valid. Photos finish
 * in any order but enter those lists in input order, so face numbers and batch borders do not
 * depend on thread timing.
 */
#include "FaceClusterer.h"

#include "BlasThreads.h"
#include "DetectionGeometry.h"
#include "FaceLog.h"
#include "ParallelFor.h"

#include <dlib/clustering/chinese_whispers.h>
#include <dlib/graph_utils/sample_pair.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <condition_variable>
#include <deque>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace facecluster {
namespace {

unsigned threadCount(unsigned wanted)
{
    return wanted ? wanted : defaultThreadCount();
}

cv::Mat readPicture(const std::string &path)
{
    // An unreadable file makes imread return an empty Mat, and a decoding exception is turned into
    // the same, so callers need only test empty().
    try {
        return cv::imread(path, cv::IMREAD_COLOR);
    } catch (const cv::Exception &) {
        return cv::Mat(); // not a picture OpenCV can decode
    }
}

FaceBox wholeBox(const RawFace &f)
{
    // Right and bottom are inclusive: x 10 with width 20 gives 29.
    return {f.x, f.y, f.x + f.width - 1, f.y + f.height - 1};
}

// Current mode detects on the reduced picture, drops weak detections and uses the derived square.
// The other mode runs the detector on the full picture and keeps each detection whatever its
// confidence.
std::vector<FaceBox> searchRects(const cv::Mat &bgr, FaceDetector &detector, ExtractionMode mode)
{
    std::vector<FaceBox> rects;
    if (mode == ExtractionMode::Current) {
        for (const FaceBox &box : DetectionGeometry::detect(detector, bgr))
            rects.push_back(DetectionGeometry::landmarkRect(box));
        return rects;
    }
    for (const RawFace &face : detector.detect(bgr))
        rects.push_back(wholeBox(face));
    return rects;
}

// The photos of each cluster without repeats, ordered by record address.
std::vector<picsInfo *> uniqueByAddress(const std::vector<picsInfo *> &members)
{
    // A photo with two faces in one cluster appears once. The resulting order follows memory
    // addresses, not the order of the input.
    const std::set<picsInfo *> unique(members.begin(), members.end());
    return std::vector<picsInfo *>(unique.begin(), unique.end());
}

} // namespace

void FaceClusterer::createAvatarFolder(const std::string &dir)
{
    struct stat info{};
    // Whatever already exists at the path ends the call, and mkdir creates only the last level, so
    // the parent folder must exist.
    if (dir.empty() || stat(dir.c_str(), &info) == 0)
        return;
    mkdir(dir.c_str(), 0755); // failures are ignored: the avatar writes then fail quietly
}

FaceClusterer::PhotoFaces FaceClusterer::extractPhoto(const std::string &path, FaceDetector &detector,
                                                      const FaceAligner &aligner, ExtractionMode mode)
{
    PhotoFaces result;
    const cv::Mat bgr = readPicture(path);
    if (bgr.empty())
        return result;
    const auto rects = searchRects(bgr, detector, mode);
    // Counted before alignment: a photo with two detections is a group photo even when neither
    // face yields a chip.
    result.groupPhoto = rects.size() >= 2;
    for (const FaceBox &rect : rects) {
        try {
            FaceChip chip;
            if (aligner.chip(bgr, rect, chip))
                result.chips.push_back(std::move(chip));
        } catch (const std::exception &) {
            // A face whose landmarks or chip fail is left out; the others stay.
        }
    }
    return result;
}

namespace {

// The shared bookkeeping of one extractAndDescribe call; every member is
// guarded by mutex.
struct Stream
{
    // The references point to the caller's objects, which must outlive the workers;
    // extractAndDescribe joins its threads before it returns.
    const std::vector<picsInfo *> &photos;
    FaceRunState &state;
    std::vector<FaceDescriptor> &descriptors;
    std::vector<char> described;
    // False for a run that only extracts: chips are collected, but no batches are queued.
    bool batching = false;

    std::mutex mutex;
    std::condition_variable changed;
    size_t nextPhoto = 0;
    size_t donePrefix = 0; // photos [0, donePrefix) are in the state's lists
    std::vector<char> photoDone;
    std::vector<FaceClusterer::PhotoFaces> perPhoto;
    size_t batchedUpTo = 0; // faces [0, batchedUpTo) belong to a batch
    std::deque<size_t> readyBatches; // first face of each batch not yet taken
    bool complete = true;

    Stream(const std::vector<picsInfo *> &photos, FaceRunState &state, std::vector<FaceDescriptor> &descriptors)
        : photos(photos), state(state), descriptors(descriptors), photoDone(photos.size(), 0), perPhoto(photos.size())
    {
    }

    // Looks at finished photos rather than at nextPhoto, because a photo already handed out can
    // still add faces.
    bool extractionDone() const { return donePrefix == photos.size(); }

    // Called with the lock held when photo i is finished (with or without faces).
    void finishPhoto(size_t i, FaceClusterer::PhotoFaces found)
    {
        // The result may have to wait here: if photo 2 ends before 0 and 1, its faces enter the
        // lists only once both of those are done.
        perPhoto[i] = std::move(found);
        photoDone[i] = 1;
        // The lock order is the stream's mutex first and clusterMutex second, as in streamWorker;
        // taking them the other way round could deadlock.
        const std::lock_guard<std::mutex> listLock(state.clusterMutex);
        while (donePrefix < photos.size() && photoDone[donePrefix]) {
            FaceClusterer::PhotoFaces &done = perPhoto[donePrefix];
            try {
                if (done.groupPhoto)
                    state.groupPhotos.push_back(photos[donePrefix]);
                for (FaceChip &chip : done.chips) {
                    state.faceChips.push_back(std::move(chip));
                    state.facePics.push_back(photos[donePrefix]);
                }
            } catch (...) {
                // Out of memory: this photo's remaining faces are lost, the
                // lists stay parallel, and the others go on.
                state.facePics.resize(std::min(state.facePics.size(), state.faceChips.size()));
                // If a chip went in but its photo pointer did not, 11 chips and 10 pointers both
                // end at 10.
                state.faceChips.resize(state.facePics.size());
                complete = false;
            }
            // Frees what is left of the photo, so perPhoto holds chips only for photos still
            // waiting on an earlier one.
            done = FaceClusterer::PhotoFaces();
            ++donePrefix; // always: the workers wait for this prefix to end
        }
        if (!batching)
            return;
        const size_t faces = state.faceChips.size();
        try {
            // Growing may move the elements, which is why workers compute into a vector of their
            // own and store into this one only under the lock.
            descriptors.resize(faces);
            described.resize(faces, 0);
        } catch (...) {
            batching = false; // no room for descriptors: no faces are clustered
            complete = false;
            return;
        }
        // A part batch is queued only after the last photo. With a batch size of 4 and 10 faces in
        // total, the batches start at 0, 4 and 8, and the last holds 2 faces.
        while (faces - batchedUpTo >= FaceClusterer::batchSize
               || (extractionDone() && faces > batchedUpTo)) {
            readyBatches.push_back(batchedUpTo);
            batchedUpTo = std::min(faces, batchedUpTo + FaceClusterer::batchSize);
        }
    }
};

// One photo's turn on a worker. However the worker leaves it (its result, a
// failure, an exception thrown anywhere, even while a log line is made), the
// photo is marked done: the other workers wait for the done prefix to grow
// and would otherwise wait for ever.
class PhotoTurn
{
public:
    // Must be created with the lock held; the lock and the stream have to outlive the turn.
    PhotoTurn(Stream &s, std::unique_lock<std::mutex> &lock, size_t index) : m_s(s), m_lock(lock), m_index(index) {}
    ~PhotoTurn() { finish(FaceClusterer::PhotoFaces(), "the face thread stopped early"); }
    PhotoTurn(const PhotoTurn &) = delete;
    PhotoTurn &operator=(const PhotoTurn &) = delete;

    size_t index() const { return m_index; }

    // Takes the lock back, hands in the faces and wakes the others; once.
    void finish(FaceClusterer::PhotoFaces faces, const std::string &failure) noexcept
    {
        if (m_finished)
            return;
        // Set before any work, so the destructor's call after a normal finish does nothing and no
        // photo is handed in twice.
        m_finished = true;
        try {
            // The lock stays held on return, and streamWorker relies on that when it starts its
            // next round.
            if (!m_lock.owns_lock())
                m_lock.lock();
            // An empty text means success; any other text marks the run incomplete.
            if (!failure.empty())
                m_s.complete = false;
            m_s.finishPhoto(m_index, std::move(faces));
        } catch (...) {
            m_s.complete = false;
        }
        // Waiting workers may now find a new batch, or find that the last photo is done and they
        // can leave.
        m_s.changed.notify_all();
        if (!failure.empty())
            logFailure(failure);
    }

private:
    void logFailure(const std::string &failure) const noexcept
    {
        try {
            const picsInfo *photo = m_s.photos[m_index];
            logLine("face detection failed on " + (photo ? photo->path : std::string("(no photo)")) + " ("
                    + failure + "); its faces are left out");
        } catch (...) {
            // The photo is done either way.
        }
    }

    Stream &m_s;
    std::unique_lock<std::mutex> &m_lock;
    const size_t m_index;
    bool m_finished = false;
};

// Each round starts with the lock held and looks for a ready batch first, then for a new photo,
// and otherwise leaves or waits. The lock is released for the slow work, detection and the
// network, so that the other workers can go on meanwhile.
void streamWorker(Stream &s, const FacePipeline &pipeline, ExtractionMode mode)
{
    std::unique_ptr<FaceDetector> detector;
    std::unique_ptr<FaceDescriber> describer;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        if (!s.readyBatches.empty()) {
            const size_t first = s.readyBatches.front();
            s.readyBatches.pop_front();
            // The lock is still held, so the next round takes the next batch and the queue drains
            // quickly.
            if (s.state.cancelled)
                continue; // cancelled: the batch stays undescribed
            std::vector<FaceChip> batch;
            {
                // The chips are copied because other workers append to faceChips while the network
                // runs, and that can move its elements.
                const std::lock_guard<std::mutex> listLock(s.state.clusterMutex);
                const size_t last = std::min(s.state.faceChips.size(), first + FaceClusterer::batchSize);
                batch.assign(s.state.faceChips.begin() + long(first), s.state.faceChips.begin() + long(last));
            }
            lock.unlock();
            std::vector<FaceDescriptor> out;
            std::string failure;
            try {
                // Cloned at the first batch, so a worker that gets none does not pay for a
                // network.
                if (!describer)
                    describer = pipeline.describer->clone();
                out = describer->describe(batch);
                // Descriptors are matched to faces by position alone, so a wrong count makes the
                // whole batch unusable.
                if (out.size() != batch.size())
                    failure = "the network gave " + std::to_string(out.size()) + " descriptors for "
                              + std::to_string(batch.size()) + " faces";
            } catch (const std::exception &e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown exception";
            }
            lock.lock();
            if (!failure.empty()) {
                s.complete = false;
                logLine("a face descriptor batch failed (" + failure + "); its faces are left out");
                continue;
            }
            for (size_t k = 0; k < out.size(); ++k) {
                // The slot exists already: finishPhoto enlarges both vectors before it queues a
                // batch.
                s.descriptors[first + k] = std::move(out[k]);
                s.described[first + k] = 1;
            }
            continue;
        }
        if (s.nextPhoto < s.photos.size()) {
            // The index is taken and advanced under the lock, so no two workers get the same
            // photo.
            PhotoTurn turn(s, lock, s.nextPhoto++);
            lock.unlock();
            FaceClusterer::PhotoFaces faces;
            std::string failure;
            try {
                if (!detector)
                    detector = pipeline.detector->clone();
                // Cancelled: the photos left are finished without faces, at once.
                const picsInfo *photo = s.photos[turn.index()];
                // A null record is finished without faces too, since skipping it would stop the
                // done prefix from growing.
                if (photo && !s.state.cancelled)
                    faces = FaceClusterer::extractPhoto(photo->path, *detector, *pipeline.aligner, mode);
            } catch (const std::exception &e) {
                failure = e.what();
                faces = FaceClusterer::PhotoFaces();
            } catch (...) {
                failure = "unknown exception";
                faces = FaceClusterer::PhotoFaces();
            }
            turn.finish(std::move(faces), failure);
            continue;
        }
        if (s.extractionDone())
            return; // no photo and no batch left; batches in flight finish on their own
        // Photos still in work elsewhere may yet bring batches. A wake-up without news does no
        // harm, because the loop checks everything again.
        s.changed.wait(lock);
    }
}

// Nothing may leave a thread body: what is complete stays.
void runStreamWorker(Stream &s, const FacePipeline &pipeline, ExtractionMode mode)
{
    try {
        streamWorker(s, pipeline, mode);
    } catch (...) {
        logLine("a face thread stopped early; the faces found so far are kept");
        s.changed.notify_all();
    }
}

} // namespace

bool FaceClusterer::extractAndDescribe(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                                       ExtractionMode mode, unsigned threads, FaceRunState &state,
                                       std::vector<FaceDescriptor> &descriptors, std::vector<bool> &valid)
{
    descriptors.clear();
    valid.clear();
    Stream stream(photos, state, descriptors);
    stream.batching = pipeline.describer != nullptr;
    // Optional because only the network needs it; it lives until the function returns, so BLAS
    // stays at one thread until the workers have been joined.
    std::optional<ScopedSingleThreadedBlas> singleBlas;
    if (stream.batching)
        singleBlas.emplace();
    if (!photos.empty()) {
        // More threads than photos would have nothing to read. With 8 wanted and 3 photos the
        // result is 3: two started threads and the caller.
        const unsigned wanted = unsigned(std::min<size_t>(threadCount(threads), photos.size()));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < wanted; ++t) {
            // Photos are drawn from a shared counter, not divided beforehand, so the work still
            // gets done when fewer threads start.
            try {
                pool.emplace_back([&stream, &pipeline, mode]() { runStreamWorker(stream, pipeline, mode); });
            } catch (const std::exception &e) {
                logLine(std::string("cannot start a face thread (") + e.what() + "); going on with fewer");
                break;
            }
        }
        runStreamWorker(stream, pipeline, mode); // the calling thread works too
        for (auto &thread : pool)
            thread.join();
    }
    valid.assign(descriptors.size(), false);
    // Both sizes are tested because in finishPhoto the second resize can fail after the first
    // succeeded; faces without a mark stay invalid.
    for (size_t i = 0; i < descriptors.size() && i < stream.described.size(); ++i)
        valid[i] = stream.described[i] != 0;
    bool complete = stream.complete;
    // Batches dropped on cancelling do not clear the complete flag themselves; their unmarked
    // faces do so here.
    for (bool v : valid)
        complete = complete && v;
    return complete;
}

bool FaceClusterer::extractAll(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                               ExtractionMode mode, unsigned threads, FaceRunState &state)
{
    // The describer is removed from a copy, which turns batching off and leaves the caller's
    // pipeline as it was.
    FacePipeline extractOnly = pipeline;
    extractOnly.describer = nullptr;
    std::vector<FaceDescriptor> descriptors;
    std::vector<bool> valid;
    return extractAndDescribe(photos, extractOnly, mode, threads, state, descriptors, valid);
}

std::vector<FaceDescriptor> FaceClusterer::describeAll(const std::vector<FaceChip> &chips,
                                                       const FaceDescriber &describer, bool batched,
                                                       unsigned threads, std::vector<bool> &valid)
{
    // The result has one entry per chip even after a failure; valid tells which entries were
    // really computed.
    std::vector<FaceDescriptor> descriptors(chips.size());
    valid.assign(chips.size(), false);
    if (chips.empty())
        return descriptors;
    const ScopedSingleThreadedBlas singleBlas;

    if (!batched) {
        try {
            auto net = describer.clone();
            auto all = net->describe(chips);
            for (size_t i = 0; i < all.size() && i < chips.size(); ++i) {
                descriptors[i] = std::move(all[i]);
                valid[i] = true;
            }
        } catch (const std::exception &e) {
            logLine(std::string("face descriptors failed (") + e.what() + "); no face is clustered");
        }
        return descriptors;
    }

    // Rounds up, so 10 chips with a batch size of 4 make (10 + 3) / 4 = 3 batches.
    const size_t batches = (chips.size() + batchSize - 1) / batchSize;
    // Threads write neighbouring elements without a lock. That works with char, but vector<bool>
    // packs several flags into one byte and would make it a data race.
    std::vector<char> done(chips.size(), 0);
    std::mutex errorMutex;
    parallelFor(
        batches, threadCount(threads),
        [&]() {
            // The returned lambda owns its network through a shared pointer, which keeps the
            // lambda copyable.
            std::shared_ptr<FaceDescriber> net = describer.clone();
            return [&, net](size_t b) {
                const size_t first = b * batchSize;
                const size_t last = std::min(chips.size(), first + batchSize);
                const std::vector<FaceChip> batch(chips.begin() + long(first), chips.begin() + long(last));
                auto out = net->describe(batch);
                // Thrown before anything is stored, so the faces of a failed batch all stay
                // unmarked.
                if (out.size() != batch.size())
                    throw std::runtime_error("the network gave " + std::to_string(out.size()) + " descriptors for "
                                             + std::to_string(batch.size()) + " faces");
                for (size_t k = 0; k < out.size(); ++k) {
                    descriptors[first + k] = std::move(out[k]);
                    done[first + k] = 1;
                }
            };
        },
        [&](size_t, const std::string &what) {
            const std::lock_guard<std::mutex> lock(errorMutex);
            logLine("a face descriptor batch failed (" + what + "); its faces are left out");
        });
    for (size_t i = 0; i < chips.size(); ++i)
        valid[i] = done[i] != 0;
    return descriptors;
}

std::vector<long> FaceClusterer::clusterLabels(const std::vector<FaceDescriptor> &descriptors,
                                               const std::vector<bool> &valid, double faceSimilarity, long &count)
{
    // Faces without a descriptor take no part: the graph is built over the
    // others, with their own compact numbers.
    std::vector<size_t> nodes;
    for (size_t i = 0; i < descriptors.size(); ++i)
        if (i < valid.size() && valid[i])
            nodes.push_back(i);

    std::vector<dlib::sample_pair> edges;
    // Starting b at a links each face to itself (distance 0), so with a positive threshold a face
    // without neighbours still forms a cluster of its own. The work grows with the square: 1000
    // faces take 500,500 comparisons.
    for (size_t a = 0; a < nodes.size(); ++a)
        for (size_t b = a; b < nodes.size(); ++b) {
            const float distance = dlib::length(descriptors[nodes[a]] - descriptors[nodes[b]]);
            // The comparison is strict, so at threshold 0 not even the self links arise, the graph
            // is empty and no cluster forms.
            if (faceSimilarity > double(distance))
                edges.emplace_back(a, b, 1.0);
        }

    std::vector<unsigned long> compact;
    count = long(dlib::chinese_whispers(edges, compact));
    // The label -1 marks a face in no cluster; it stays when the face has no descriptor or the
    // graph has no edges.
    std::vector<long> labels(descriptors.size(), -1);
    // Translates graph numbers back to face numbers: if face 1 has no descriptor, nodes is {0, 2}
    // and compact[1] belongs to face 2.
    for (size_t n = 0; n < compact.size() && n < nodes.size(); ++n)
        labels[nodes[n]] = long(compact[n]);
    return labels;
}

bool FaceClusterer::writeAvatar(const FaceChip &chip, const std::string &path)
{
    try {
        cv::Mat bgr(int(chip.nr()), int(chip.nc()), CV_8UC3);
        for (long r = 0; r < chip.nr(); ++r)
            for (long c = 0; c < chip.nc(); ++c) {
                const dlib::rgb_pixel &p = chip(r, c);
                // OpenCV stores colours as blue, green, red, so the channels are put in that order
                // for imwrite.
                bgr.at<cv::Vec3b>(int(r), int(c)) = cv::Vec3b(p.blue, p.green, p.red);
            }
        cv::Mat small;
        cv::resize(bgr, small, cv::Size(20, 20), 0, 0, cv::INTER_LINEAR);
        return cv::imwrite(path, small);
    } catch (const cv::Exception &) {
        return false; // a folder that is missing or not writable: the cluster still counts
    }
}

ClusterRunResult FaceClusterer::run(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                                    const ClusterRunOptions &options, FaceRunState &state)
{
    ClusterRunResult result;
    {
        // The lists of an earlier run are emptied before the pipeline check, so a run refused
        // there leaves no old faces behind.
        const std::lock_guard<std::mutex> lock(state.clusterMutex);
        state.faceChips.clear();
        state.facePics.clear();
        state.groupPhotos.clear();
    }
    if (!pipeline.detector || !pipeline.aligner || !pipeline.describer)
        return result;

    std::vector<FaceDescriptor> descriptors;
    std::vector<bool> valid;
    if (options.batchedDescriptors) {
        result.complete =
            extractAndDescribe(photos, pipeline, options.mode, options.threads, state, descriptors, valid);
    } else {
        result.complete = extractAll(photos, pipeline, options.mode, options.threads, state);
        // In this mode description starts only after every photo has been read, and all chips go
        // through the network in a single call.
        if (!state.faceChips.empty())
            descriptors = describeAll(state.faceChips, *pipeline.describer, false, options.threads, valid);
        for (bool v : valid)
            result.complete = result.complete && v;
    }
    // Tested before anything is taken into the result: the caller gets a default one, while the
    // state's lists keep what was found.
    if (state.cancelled) {
        logLine("the clustering was cancelled; no person is formed");
        return ClusterRunResult();
    }
    // Taken before the return for no faces, because group photos are counted from detections and
    // can exist without any chip.
    result.groupPhotos = state.groupPhotos;
    result.faces = state.faceChips.size();
    if (state.faceChips.empty())
        return result;

    long count = 0;
    const auto labels = clusterLabels(descriptors, valid, options.faceSimilarity, count);

    if (options.createAvatarDir)
        createAvatarFolder(options.avatarDir);
    for (long c = 0; c < count; ++c) {
        std::vector<picsInfo *> members;
        bool avatarWritten = false;
        for (size_t i = 0; i < labels.size(); ++i) {
            // Labels of -1 never match, as c starts at 0, so faces without a cluster are passed
            // over.
            if (labels[i] != c)
                continue;
            members.push_back(state.facePics[i]);
            if (!avatarWritten) {
                // The cluster's first face in list order becomes its avatar. The folder is joined
                // without a separator, so it must end in one: "av/" and cluster 3 give "av/3.jpg".
                writeAvatar(state.faceChips[i], options.avatarDir + std::to_string(c) + ".jpg");
                // Set whether or not the write succeeded, so a failed write is not repeated for
                // each further face.
                avatarWritten = true;
            }
        }
        result.clusters[int(c)] = uniqueByAddress(members);
    }

    const std::set<picsInfo *> groups(result.groupPhotos.begin(), result.groupPhotos.end());
    for (const auto &cluster : result.clusters) {
        if (cluster.second.empty())
            continue;
        size_t inGroups = 0;
        // Members are already unique and count() gives 0 or 1, so each photo adds at most one.
        for (picsInfo *photo : cluster.second)
            inGroups += groups.count(photo);
        // With a minimum of 2, a person seen in five photos of which two are group photos is
        // included; a minimum of 0 admits every cluster that is not empty.
        if (inGroups >= options.closedPeopleMin)
            result.closedPeople.push_back(cluster.second);
    }
    if (!result.complete)
        logLine("the clustering is incomplete: some faces were left out (see above)");
    return result;
}

} // namespace facecluster
