// Face clustering speed: Dravolin clusters the fixture photos repeated until
// they hold at least 1,000 faces (a parallel phase of seconds, long enough
// for a stable figure); then a plain single-threaded dlib loop (detect,
// landmarks, chip, descriptor; BLAS at one thread) runs over the same photos.
// Each side counts its best of three runs. Prints both rates and, last,
// "facecluster: F faces/s, R x single-thread dlib".

#include "FaceRecognitionNet.h"
#include "alPhotoClusteringCPU.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kMinimumFaces = 1000;
constexpr int kRounds = 3;

const char *fixtures[] = {"grace_hopper_300.jpg",     "faceapi_sample1_face.jpg", "faceapi_sample3_face.jpg",
                          "faceapi_sample4_face.jpg", "faceapi_sample5_face.jpg", "faceapi_sample6_face.jpg",
                          "landscape_320.jpg"};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Looks the function up at run time, so the program needs no link to OpenBLAS; where the symbol is
// not loaded, this does nothing.
void singleThreadedBlas()
{
    if (void *f = dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))
        reinterpret_cast<void (*)(int)>(f)(1);
}

// The reference: one thread, one photo after the other, the same steps.
size_t plainDlibLoop(const std::vector<std::string> &paths)
{
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor predictor;
    dlib::deserialize("models/shape_predictor_68_face_landmarks.dat") >> predictor;
    facecluster::FaceRecognitionNet net;
    dlib::deserialize("models/dlib_face_recognition_resnet_model_v1.dat") >> net;

    size_t faces = 0;
    for (const std::string &path : paths) {
        cv::Mat bgr = cv::imread(path, cv::IMREAD_COLOR);
        double scale = 1.0;
        // This copies the Mat header only and shares the pixels. When resize() runs, it allocates
        // a new buffer for the different size, so bgr keeps its full resolution.
        cv::Mat small = bgr;
        const int longer = std::max(bgr.cols, bgr.rows);
        // Detection runs on a copy whose longer side is 500: a 1000x800 photo has scale 2.0 and is
        // searched at 500x400. Smaller photos keep scale 1.0.
        if (longer > 500) {
            scale = longer / 500.0;
            cv::resize(bgr, small, cv::Size(int(bgr.cols / scale), int(bgr.rows / scale)), 0, 0, cv::INTER_AREA);
        }
        // A view on bgr's pixels, not a copy, so bgr must stay alive and unchanged while image is
        // used.
        const dlib::cv_image<dlib::bgr_pixel> image(bgr);
        std::vector<dlib::matrix<dlib::rgb_pixel>> chips;
        for (const dlib::rectangle &r : detector(dlib::cv_image<dlib::bgr_pixel>(small))) {
            // Maps the box back to the full photo, where landmarks and chip are taken: at scale
            // 2.0, a left edge of 120 becomes 240.
            const dlib::rectangle full(long(r.left() * scale), long(r.top() * scale), long(r.right() * scale),
                                       long(r.bottom() * scale));
            dlib::matrix<dlib::rgb_pixel> chip;
            dlib::extract_image_chip(image, dlib::get_face_chip_details(predictor(image, full), 150, 0.25), chip);
            chips.push_back(std::move(chip));
        }
        // A photo's chips go through the network as one batch; a photo without faces has nothing
        // to compute.
        if (!chips.empty())
            net(chips);
        faces += chips.size();
    }
    return faces;
}

} // namespace

int main()
{
    // The library reads ./models and ./config.json of the working folder.
    if (chdir(BREVANTA_SOURCE_DIR) != 0 || access("models/dlib_face_recognition_resnet_model_v1.dat", R_OK) != 0) {
        std::fprintf(stderr, "bench_facecluster: no models in %s/models; run scripts/provision-models.sh\n",
                     BREVANTA_SOURCE_DIR);
        return 1;
    }
    // Six of the seven fixtures hold one face each.
    constexpr size_t kFixtures = sizeof fixtures / sizeof *fixtures;
    // Rounds up to whole passes over the fixtures: (1000 + 7 - 2) / 6 = 167 passes, so 1169 photos
    // with 1002 expected faces.
    constexpr size_t kPhotos = (kMinimumFaces + kFixtures - 2) / (kFixtures - 1) * kFixtures;
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<picsInfo>> records;
    std::vector<picsInfo *> photos;
    for (size_t i = 0; i < kPhotos; ++i) {
        // Relative to the source folder, so this depends on the chdir() above.
        paths.push_back(std::string("facecluster/tests/fixtures/") + fixtures[i % (sizeof fixtures / sizeof *fixtures)]);
        // records owns the objects and photos borrows them; both must outlive the clustering
        // rounds.
        records.push_back(std::make_unique<picsInfo>());
        records.back()->path = paths.back();
        photos.push_back(records.back().get());
    }
    // A writable array, since mkdtemp() replaces the X characters in place with the name it
    // created.
    char avatars[] = "/tmp/bench_facecluster_XXXXXX";
    if (!mkdtemp(avatars))
        return 1;

    alPhotoClusteringCPU clustering; // loads the models once (not timed)
    clustering.avatarDir = std::string(avatars) + "/";
    // A positive value already present after construction is kept; 0.53 applies otherwise.
    if (clustering.faceSimilarity <= 0)
        clustering.faceSimilarity = 0.53;
    double libraryTime = 0;
    size_t clusters = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        clustering.photoClusteringByFace_v2(clustering, photos);
        const double took = seconds(start);
        clusters = clustering.getclassifyResults().size();
        std::printf("round %d: Dravolin %.2f s\n", round, took);
        // The first round must assign: libraryTime starts at 0, and std::min would keep that 0.
        libraryTime = round == 1 ? took : std::min(libraryTime, took);
    }

    // Called after the library's rounds, so the limit of one BLAS thread affects the reference
    // loop and not the library's times.
    singleThreadedBlas();
    double plainTime = 0;
    size_t faces = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        faces = plainDlibLoop(paths);
        const double took = seconds(start);
        std::printf("round %d: single-thread dlib loop %.2f s\n", round, took);
        plainTime = round == 1 ? took : std::min(plainTime, took);
    }
    if (faces < kMinimumFaces)
        std::printf("warning: only %zu faces found, fewer than %zu\n", faces, kMinimumFaces);

    // hardware_concurrency() may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Both rates use the face count of the plain loop, so the ratio comes down to plainTime /
    // libraryTime. With 1002 faces, 4 s against 20 s gives 250.5 and 50.1 faces/s, a ratio of 5.
    const double libraryRate = faces / libraryTime;
    const double plainRate = faces / plainTime;
    const double ratio = libraryRate / plainRate;
    std::printf("photos: %zu, faces: %zu, clusters: %zu, cores: %u\n", photos.size(), faces, clusters, cores);
    std::printf("Dravolin:                best %.2f s, %.1f faces/s\n", libraryTime, libraryRate);
    std::printf("single-thread dlib loop: best %.2f s, %.1f faces/s\n", plainTime, plainRate);
    // Printed for comparison only, 6.4 on 8 cores; missing it does not change the exit status.
    std::printf("target: %.1f x (0.8 x cores)\n", 0.8 * cores);
    std::printf("facecluster: %.1f faces/s, %.2f x single-thread dlib\n", libraryRate, ratio);
    return 0;
}
