#include "FaceClusterer.h"

#include "BlasThreads.h"
#include "DetectionGeometry.h"
#include "FaceLog.h"
#include "ParallelFor.h"

#include <dlib/clustering/chinese_whispers.h>
#include <dlib/graph_utils/sample_pair.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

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
    try {
        return cv::imread(path, cv::IMREAD_COLOR);
    } catch (const cv::Exception &) {
        return cv::Mat(); // not a picture OpenCV can decode
    }
}

FaceBox wholeBox(const RawFace &f)
{
    return {f.x, f.y, f.x + f.width - 1, f.y + f.height - 1};
}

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
    const std::set<picsInfo *> unique(members.begin(), members.end());
    return std::vector<picsInfo *>(unique.begin(), unique.end());
}

} // namespace

void FaceClusterer::createAvatarFolder(const std::string &dir)
{
    struct stat info{};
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

bool FaceClusterer::extractAll(const std::vector<picsInfo *> &photos, const FacePipeline &pipeline,
                               ExtractionMode mode, unsigned threads, FaceRunState &state)
{
    std::vector<PhotoFaces> perPhoto(photos.size());
    std::vector<char> failed(photos.size(), 0);
    std::mutex errorMutex;
    bool complete = true;
    parallelFor(
        photos.size(), threadCount(threads),
        [&]() {
            std::shared_ptr<FaceDetector> detector = pipeline.detector->clone();
            return [&, detector](size_t i) {
                if (photos[i])
                    perPhoto[i] = extractPhoto(photos[i]->path, *detector, *pipeline.aligner, mode);
            };
        },
        [&](size_t i, const std::string &what) {
            const std::lock_guard<std::mutex> lock(errorMutex);
            complete = false;
            if (i < photos.size()) {
                failed[i] = 1;
                logLine("face detection failed on " + photos[i]->path + " (" + what + "); its faces are left out");
            } else {
                logLine("a face detection thread failed (" + what + "); the faces found so far are kept");
            }
        });

    // Faces are listed in photo order, whatever thread found them first.
    const std::lock_guard<std::mutex> lock(state.clusterMutex);
    for (size_t i = 0; i < photos.size(); ++i) {
        if (failed[i])
            continue;
        PhotoFaces &faces = perPhoto[i];
        if (faces.groupPhoto)
            state.groupPhotos.push_back(photos[i]);
        for (FaceChip &chip : faces.chips) {
            state.faceChips.push_back(std::move(chip));
            state.facePics.push_back(photos[i]);
        }
    }
    return complete;
}

std::vector<FaceDescriptor> FaceClusterer::describeAll(const std::vector<FaceChip> &chips,
                                                       const FaceDescriber &describer, bool batched,
                                                       unsigned threads, std::vector<bool> &valid)
{
    std::vector<FaceDescriptor> descriptors(chips.size());
    valid.assign(chips.size(), false);
    if (chips.empty())
        return descriptors;
    useSingleThreadedBlas();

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

    const size_t batches = (chips.size() + batchSize - 1) / batchSize;
    std::vector<char> done(chips.size(), 0);
    std::mutex errorMutex;
    parallelFor(
        batches, threadCount(threads),
        [&]() {
            std::shared_ptr<FaceDescriber> net = describer.clone();
            return [&, net](size_t b) {
                const size_t first = b * batchSize;
                const size_t last = std::min(chips.size(), first + batchSize);
                const std::vector<FaceChip> batch(chips.begin() + long(first), chips.begin() + long(last));
                auto out = net->describe(batch);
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
    for (size_t a = 0; a < nodes.size(); ++a)
        for (size_t b = a; b < nodes.size(); ++b) {
            const float distance = dlib::length(descriptors[nodes[a]] - descriptors[nodes[b]]);
            if (faceSimilarity > double(distance))
                edges.emplace_back(a, b, 1.0);
        }

    std::vector<unsigned long> compact;
    count = long(dlib::chinese_whispers(edges, compact));
    std::vector<long> labels(descriptors.size(), -1);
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
        const std::lock_guard<std::mutex> lock(state.clusterMutex);
        state.faceChips.clear();
        state.facePics.clear();
        state.groupPhotos.clear();
    }
    if (!pipeline.detector || !pipeline.aligner || !pipeline.describer)
        return result;

    result.complete = extractAll(photos, pipeline, options.mode, options.threads, state);
    result.groupPhotos = state.groupPhotos;
    result.faces = state.faceChips.size();
    if (state.faceChips.empty())
        return result;

    std::vector<bool> valid;
    const auto descriptors =
        describeAll(state.faceChips, *pipeline.describer, options.batchedDescriptors, options.threads, valid);
    for (bool v : valid)
        result.complete = result.complete && v;

    long count = 0;
    const auto labels = clusterLabels(descriptors, valid, options.faceSimilarity, count);

    if (options.createAvatarDir)
        createAvatarFolder(options.avatarDir);
    for (long c = 0; c < count; ++c) {
        std::vector<picsInfo *> members;
        bool avatarWritten = false;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i] != c)
                continue;
            members.push_back(state.facePics[i]);
            if (!avatarWritten) {
                writeAvatar(state.faceChips[i], options.avatarDir + std::to_string(c) + ".jpg");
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
        for (picsInfo *photo : cluster.second)
            inGroups += groups.count(photo);
        if (inGroups >= options.closedPeopleMin)
            result.closedPeople.push_back(cluster.second);
    }
    if (!result.complete)
        logLine("the clustering is incomplete: some faces were left out (see above)");
    return result;
}

} // namespace facecluster
