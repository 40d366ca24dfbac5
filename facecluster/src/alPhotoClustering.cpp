// The exported class of one build. Compiled once per library: with
// FACECLUSTER_GPU_BUILD it is Quorvane's alPhotoClusteringGPU, without it
// Dravolin's alPhotoClusteringCPU. The work itself is in FaceClusterer.

#ifdef FACECLUSTER_GPU_BUILD
#include "alPhotoClusteringGPU.h"
#define FACECLUSTER_CLASS alPhotoClusteringGPU
#define FACECLUSTER_CLASS_NAME "alPhotoClusteringGPU"
#define FACECLUSTER_API_GETTER Quorvane_faceClusteringApi
#else
#include "alPhotoClusteringCPU.h"
#define FACECLUSTER_CLASS alPhotoClusteringCPU
#define FACECLUSTER_CLASS_NAME "alPhotoClusteringCPU"
#define FACECLUSTER_API_GETTER Dravolin_faceClusteringApi
#endif

#include "ClusterConfig.h"
#include "DetectionGeometry.h"
#include "FaceClusterer.h"
#include "FaceClusteringApi.h"
#include "FaceLog.h"
#include "FaceModels.h"
#include "HogFaceDetector.h"

#include <opencv2/imgcodecs.hpp>

#include <new>

#ifdef FACECLUSTER_GPU_BUILD
int NvOptimusEnablementCuda = 1;
#endif

using namespace facecluster;

namespace {

// The lists of the running clustering, shared by all objects of the class.
FaceRunState &runState()
{
    // A function-local static is built on first use and its initialization is thread-safe, so no
    // caller depends on the order in which globals are set up.
    static FaceRunState state;
    return state;
}

// One clustering or detection call at a time: the lists above belong to it.
std::mutex &callMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Holds the one detector that is constructed from scratch. Single-picture calls copy it, which
// spares them the decoding and leaves this const object untouched.
const HogFaceDetector &detectorPrototype()
{
    static const HogFaceDetector detector;
    return detector;
}

// imread already returns an empty Mat for a missing or undecodable file. An OpenCV exception is
// turned into the same result, so callers have one failure case to handle.
cv::Mat readPicture(const std::string &path)
{
    try {
        return cv::imread(path, cv::IMREAD_COLOR);
    } catch (const cv::Exception &) {
        return cv::Mat();
    }
}

void logFailure(const char *call, const char *what)
{
    logLine(std::string(call) + " failed (" + what + "); the results so far are kept");
}

} // namespace

// The initial values apply until readConfile overwrites the two thresholds; avatarDir does not
// come from the configuration and stays "./avatar/" until a caller sets it.
FACECLUSTER_CLASS::FACECLUSTER_CLASS()
    : faceSimilarity(0.0), closedPeopleNum(0), avatarDir("./avatar/")
{
    // The result is dropped on purpose: a missing model does not fail construction, and
    // clusterInto asks for the models again.
    FaceModels::shared();
    detectorPrototype(); // decoded once per process, like the models
    readConfile();
}

// Memberwise copies duplicate the lists but not the picsInfo records, so a copy points at the same
// photos as its source.
FACECLUSTER_CLASS::FACECLUSTER_CLASS(const FACECLUSTER_CLASS &other) = default;
FACECLUSTER_CLASS &FACECLUSTER_CLASS::operator=(const FACECLUSTER_CLASS &other) = default;
FACECLUSTER_CLASS::~FACECLUSTER_CLASS() = default;

void FACECLUSTER_CLASS::readConfile()
{
    const ClusterConfig config = ClusterConfig::readDefault();
    faceSimilarity = config.faceSimilarity;
    closedPeopleNum = config.closedPeopleNum;
}

void FACECLUSTER_CLASS::adjustAndCreateFolder()
{
    FaceClusterer::createAvatarFolder(avatarDir);
}

// Shared body of both clustering calls; older selects the options that differ. Every exception
// ends here as a log line. The result lists are emptied first and filled only after the run
// returns, so a run that throws leaves them empty, while closedPeople keeps what earlier runs
// added.
static void clusterInto(FACECLUSTER_CLASS &object, const std::vector<picsInfo *> &pics, bool older,
                        const char *call)
{
    const std::lock_guard<std::mutex> lock(callMutex());
    object.classifyResults.clear();
    object.groupPhoto.clear();
    try {
        const auto models = FaceModels::shared();
        if (!models) {
            // The shared lists have their own mutex because extractInto changes them without
            // taking callMutex. The lock order here is callMutex first, then clusterMutex.
            const std::lock_guard<std::mutex> stateLock(runState().clusterMutex);
            runState().faceChips.clear();
            runState().facePics.clear();
            runState().groupPhotos.clear();
            logLine(std::string(call) + ": the models are missing, no faces are clustered");
            return;
        }
        // The pipeline holds raw pointers. The local models pointer keeps the aligner and
        // describer alive until the run is over, so it must outlive the call to run.
        FacePipeline pipeline;
        pipeline.detector = &detectorPrototype();
        pipeline.aligner = models->aligner.get();
        pipeline.describer = models->describer.get();

        ClusterRunOptions options;
        options.mode = older ? ExtractionMode::Older : ExtractionMode::Current;
        options.faceSimilarity = object.faceSimilarity;
        options.avatarDir = object.avatarDir;
        options.createAvatarDir = older;
        options.batchedDescriptors = !older;
        // A negative setting becomes 0 before the cast; -1 would otherwise turn into the largest
        // size_t. The current mode ignores closedPeopleNum and uses 2.
        options.closedPeopleMin = older ? size_t(std::max(0, object.closedPeopleNum)) : 2;

        ClusterRunResult result = FaceClusterer::run(pics, pipeline, options, runState());
        runState().cancelled = false; // this run has seen it
        object.groupPhoto = std::move(result.groupPhotos);
        object.classifyResults = std::move(result.clusters);
        // Appended rather than assigned: two runs that find two entries each leave four.
        object.closedPeople.insert(object.closedPeople.end(), result.closedPeople.begin(), result.closedPeople.end());
    } catch (const std::exception &e) {
        logFailure(call, e.what());
    } catch (...) {
        logFailure(call, "unknown exception");
    }
}

// Passing self by value copies the whole object, its result lists included, before the body
// starts. The results go into this object, not into self.
void FACECLUSTER_CLASS::photoClusteringByFace_v2(FACECLUSTER_CLASS self, std::vector<picsInfo *> pics)
{
    (void)self; // only seeded the per-thread copies of the original; the workers need none
    clusterInto(*this, pics, false, "photoClusteringByFace_v2");
}

void FACECLUSTER_CLASS::photoClusteringByFace(FACECLUSTER_CLASS self, std::vector<picsInfo *> pics)
{
    (void)self;
    clusterInto(*this, pics, true, "photoClusteringByFace");
}

std::map<int, std::vector<picsInfo *>> FACECLUSTER_CLASS::getclassifyResults()
{
    return classifyResults;
}

std::vector<picsInfo *> FACECLUSTER_CLASS::getGroupPhoto()
{
    return groupPhoto;
}

std::vector<std::vector<picsInfo *>> FACECLUSTER_CLASS::getClosedPeople()
{
    return closedPeople;
}

// Takes no lock itself, because faceDetection_v2 calls it while holding callMutex, which is not
// recursive. Direct callers are therefore not serialized with clustering.
std::vector<std::vector<int>> FACECLUSTER_CLASS::TavrinFD(cv::Mat img)
{
    // bad_alloc derives from std::exception, so its handler has to come first. Either failure
    // gives an empty list, which looks the same as a picture without faces.
    try {
        HogFaceDetector detector(detectorPrototype());
        return DetectionGeometry::detect(detector, img);
    } catch (const std::bad_alloc &) {
#ifdef FACECLUSTER_GPU_BUILD
        appendLogFile("./gpuClassify.log", "[INFO]--开辟内存失败");
#endif
        return {};
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<std::vector<int>> FACECLUSTER_CLASS::faceDetection_v2(std::string path)
{
    const std::lock_guard<std::mutex> lock(callMutex());
    return TavrinFD(readPicture(path));
}

// Each entry is a separate new int[4] holding x, y, width, height, and the caller must release
// each with delete[]. After a failure the boxes gathered up to then are still returned.
std::vector<int *> FACECLUSTER_CLASS::faceDetection(std::string path)
{
    const std::lock_guard<std::mutex> lock(callMutex());
    std::vector<int *> boxes;
    try {
        HogFaceDetector detector(detectorPrototype());
        for (const RawFace &f : detector.detect(readPicture(path)))
            boxes.push_back(new int[4]{f.x, f.y, f.width, f.height});
    } catch (const std::exception &e) {
        logFailure("faceDetection", e.what());
    }
    return boxes;
}

// Adds one photo's faces to the shared lists without clearing them, so repeated calls accumulate.
// Detection works on a private copy of the detector and outside the lock; clusterMutex is held
// only while the lists grow.
static void extractInto(picsInfo *photo, ExtractionMode mode)
{
    if (!photo)
        return;
    const auto models = FaceModels::shared();
    if (!models)
        return;
    try {
        HogFaceDetector detector(detectorPrototype());
        auto faces = FaceClusterer::extractPhoto(photo->path, detector, *models->aligner, mode);
        FaceRunState &state = runState();
        const std::lock_guard<std::mutex> lock(state.clusterMutex);
        if (faces.groupPhoto)
            state.groupPhotos.push_back(photo);
        for (auto &chip : faces.chips) {
            // faceChips and facePics run in parallel: entry i of one belongs to entry i of the
            // other. A photo with three faces therefore adds its pointer three times, and both
            // pushes must stay under the same lock.
            state.faceChips.push_back(std::move(chip));
            state.facePics.push_back(photo);
        }
    } catch (const std::exception &) {
        // A failing photo contributes no faces.
    }
}

void FACECLUSTER_CLASS::extractFace_2(picsInfo *photo)
{
    extractInto(photo, ExtractionMode::Current);
}

void FACECLUSTER_CLASS::extractFace(picsInfo *photo)
{
    extractInto(photo, ExtractionMode::Older);
}

// The C entry point for dlopen (see FaceClusteringApi.h).
namespace {

// The handle is the object's own address under another type, so it must come from apiCreate of
// this same library.
FACECLUSTER_CLASS *objectOf(FaceClustering *handle)
{
    return reinterpret_cast<FACECLUSTER_CLASS *>(handle);
}

// No exception may leave through the function table, so a failed construction is reported as null.
FaceClustering *apiCreate()
{
    try {
        return reinterpret_cast<FaceClustering *>(new FACECLUSTER_CLASS);
    } catch (...) {
        return nullptr;
    }
}

void apiDestroy(FaceClustering *handle)
{
    delete objectOf(handle);
    // A cancel that came after the run ended never reaches the next one.
    runState().cancelled = false;
}

// Takes no callMutex: the running clustering holds it, and waiting would deliver the cancel only
// after the run. The flag belongs to the shared state, so the handle is only checked for null and
// does not select one object's run.
void apiCancel(FaceClustering *handle)
{
    if (handle)
        runState().cancelled = true;
}

void apiSetAvatarDir(FaceClustering *handle, const char *dir)
{
    if (handle && dir)
        objectOf(handle)->avatarDir = dir;
}

void apiCluster(FaceClustering *handle, const std::vector<picsInfo *> *pics)
{
    if (!handle || !pics)
        return;
    // clusterInto catches its own failures, but the by-value copies of the object and the photo
    // list are made before it starts, and those can throw.
    try {
        FACECLUSTER_CLASS *object = objectOf(handle);
        object->photoClusteringByFace_v2(*object, *pics);
    } catch (...) {
        logLine("photoClusteringByFace_v2 could not start (out of memory)");
    }
}

// Replaces the caller's map with a copy; if copying fails the map is emptied, so no partial result
// is visible.
void apiResults(FaceClustering *handle, std::map<int, std::vector<picsInfo *>> *out)
{
    if (!handle || !out)
        return;
    try {
        *out = objectOf(handle)->getclassifyResults();
    } catch (...) {
        out->clear();
    }
}

void apiDetect(FaceClustering *handle, const char *path, std::vector<std::vector<int>> *out)
{
    if (!handle || !path || !out)
        return;
    out->clear();
    // Declared outside the try block so that the rows are freed below even when filling out
    // throws.
    std::vector<int *> boxes;
    try {
        boxes = objectOf(handle)->faceDetection(path);
        for (int *b : boxes)
            out->push_back({b[0], b[1], b[2], b[3]});
    } catch (...) {
        out->clear();
    }
    for (int *b : boxes)
        delete[] b;
}

// The initializers are positional and must follow the field order of FaceClusteringApi. The table
// is static data, so the pointer handed out stays valid while the library is loaded.
const FaceClusteringApi api = {FACE_CLUSTERING_API_VERSION, FACECLUSTER_CLASS_NAME, apiCreate, apiDestroy,
                               apiSetAvatarDir, apiCluster, apiResults, apiDetect, apiCancel};

} // namespace

// C linkage keeps the symbol name unmangled, so dlsym can find it by its plain name.
extern "C" const FaceClusteringApi *FACECLUSTER_API_GETTER()
{
    return &api;
}
