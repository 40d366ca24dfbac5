// Place clustering speed: the grid against scikit-learn's DBSCAN on the same
// synthetic GPS positions (a few dense cities plus noise over the globe), and
// a check against the plain quadratic clustering.

#include "GeoGrid.h"
#include "ReferenceDbscan.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

using semprill::GeoGrid;

// An absolute path, so the probe and the timed run use the same interpreter whatever PATH says.
const char* const kPython = "/usr/bin/python3";

// Clustering only: interpreter start-up and file reading are not timed.
const char* const kSklearnScript = R"(
import sys, time
import numpy as np
from sklearn.cluster import DBSCAN
points = np.fromfile(sys.argv[1], dtype='<f8').reshape(-1, 2)
start = time.perf_counter()
labels = DBSCAN(eps=0.45, min_samples=1, metric="euclidean", algorithm="kd_tree").fit(points).labels_
elapsed = time.perf_counter() - start
labels.astype('<i4').tofile(sys.argv[2])
print(repr(elapsed))
)";

// Returns 2n values as longitude, latitude pairs. A fixed seed repeats the same positions on each
// run, but the standard leaves the distributions' algorithms open, so another standard library may
// give other points.
std::vector<double> positions(int n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> anyLon(-180, 180), anyLat(-60, 70);
    const double cities[][2] = {{116.40, 39.90}, {121.47, 31.23}, {2.35, 48.86}, {-74.00, 40.71},
                                {139.69, 35.69}, {-0.13, 51.51}, {77.21, 28.61}, {-46.63, -23.55}};
    std::normal_distribution<double> spread(0.0, 0.3);
    std::vector<double> out;
    out.reserve(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // For n=1000 this makes 100 scattered points, at indices 9, 19, 29 and so on, and leaves
        // 900 around the cities.
        if (i % 10 == 9) { // one in ten anywhere
            out.push_back(anyLon(rng));
            out.push_back(anyLat(rng));
            continue;
        }
        const auto& c = cities[i % 8];
        out.push_back(c[0] + spread(rng));
        out.push_back(c[1] + spread(rng));
    }
    return out;
}

// As the library makes its points: each double narrowed to float.
std::vector<myPoint> pointsOf(const std::vector<double>& lonLat)
{
    std::vector<myPoint> points;
    points.reserve(lonLat.size() / 2);
    // Testing i + 1 drops an unpaired last value and also copes with an empty vector, where size()
    // - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < lonLat.size(); i += 2)
        points.emplace_back(static_cast<float>(lonLat[i]), static_cast<float>(lonLat[i + 1]), 0);
    return points;
}

// Best of a few runs, in seconds.
double timeOurs(const std::vector<double>& lonLat, int runs, std::vector<int>& groups)
{
    // Larger than any real time, so the first run replaces it. With runs at 0 it would be returned
    // as is and groups left unchanged.
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        // Building the float points falls inside the timed span, while the scikit-learn figure
        // covers only the fit. groups keeps the last run's numbers, not the fastest run's.
        groups = GeoGrid::groupNumbers(pointsOf(lonLat));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

bool sklearnAvailable()
{
    QProcess probe;
    probe.start(kPython, {"-c", "import sklearn, numpy"});
    // waitForFinished() is also false when the process could not start, so a missing interpreter
    // counts as no scikit-learn.
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

struct SklearnRun
{
    double seconds = 0;
    std::vector<int> labels;
};

// Points go out and labels come back through files in dir, while the time comes back on standard
// output. An empty result means a file could not be opened or the script failed; main then prints
// the line without a comparison.
std::optional<SklearnRun> timeSklearn(const QTemporaryDir& dir, const std::vector<myPoint>& points)
{
    // The float values the grid sees, widened back to double.
    std::vector<double> data;
    for (const myPoint& p : points) {
        data.push_back(p.x);
        data.push_back(p.y);
    }
    const QString input = dir.filePath("points.f64"), output = dir.filePath("labels.i32"), script = dir.filePath("run.py");
    QFile in(input), code(script);
    if (!in.open(QIODevice::WriteOnly) || !code.open(QIODevice::WriteOnly))
        return std::nullopt;
    // Raw doubles in host byte order, x then y, which the script reads as '<f8' in rows of two.
    // The two match on a little-endian machine.
    in.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size() * sizeof(double)));
    // Closing flushes the buffered data. Both files must be complete before Python starts, or it
    // could read a short one.
    in.close();
    code.write(kSklearnScript);
    code.close();

    QProcess python;
    python.start(kPython, {script, input, output}); // an argument list, no shell
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "scikit-learn run failed: %s\n", python.readAllStandardError().constData());
        return std::nullopt;
    }
    SklearnRun run;
    run.seconds = python.readAllStandardOutput().trimmed().toDouble();
    QFile labels(output);
    if (!labels.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = labels.readAll();
    // The script writes '<i4' labels, so the element count is bytes / 4; the copy below relies on
    // int being 32 bits wide.
    run.labels.resize(static_cast<std::size_t>(bytes.size()) / sizeof(qint32));
    std::memcpy(run.labels.data(), bytes.constData(), run.labels.size() * sizeof(qint32));
    return run;
}

// Whether two labelings describe the same groups; the count of points whose
// group differs in first-seen numbering.
std::size_t partitionDifferences(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    // Renumbers labels from 0 by first appearance, so {5,5,2,5} becomes {0,0,1,0}. emplace()
    // leaves a known label's number alone, and size() is read before the insertion, giving the
    // next free number.
    const auto firstSeen = [](const std::vector<int>& v) {
        std::map<int, int> number;
        std::vector<int> out;
        for (int x : v)
            out.push_back(number.emplace(x, static_cast<int>(number.size())).first->second);
        return out;
    };
    const std::vector<int> fa = firstSeen(a), fb = firstSeen(b);
    // Zero means identical groups, but other values are not a count of moved points, since one
    // split shifts later numbers: {0,0,1,2} against {0,3,1,2} compares as {0,0,1,2} with {0,1,2,3}
    // and gives 3.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < fa.size(); ++i)
        differ += fa[i] != fb[i] ? 1 : 0;
    return differ;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sizes[] = {1000, 10000, 100000};
    // Matched to sizes by index, with fewer repeats for the larger inputs.
    const int runs[] = {20, 5, 3};

    // Exactness first: the grid against the full pairwise clustering.
    const std::vector<myPoint> small = pointsOf(positions(1000, 1000));
    // Compares the numbers themselves, so the grid must number its groups as the reference does,
    // not merely form the same ones.
    const bool sameAsReference = GeoGrid::groupNumbers(small) == semprill::reference::clusterIds(small);
    std::printf("1000 points: grid %s the plain quadratic clustering\n", sameAsReference ? "equals" : "DIFFERS FROM");

    const bool haveSklearn = sklearnAvailable();
    if (!haveSklearn)
        std::printf("scikit-learn not found for %s: apt-get install python3-sklearn\n", kPython);
    QTemporaryDir dir;

    std::map<int, double> ours, theirs;
    for (int k = 0; k < 3; ++k) {
        const int n = sizes[k];
        // Seeding with n makes the 1000-point case the same points as the exactness check above.
        const std::vector<double> lonLat = positions(n, static_cast<unsigned>(n));
        std::vector<int> groups;
        ours[n] = timeOurs(lonLat, runs[k], groups);
        // Taking the largest number as the count relies on groups being numbered from 1 without
        // gaps.
        const int count = groups.empty() ? 0 : *std::max_element(groups.begin(), groups.end());
        std::printf("N=%6d  ours %.4f s  (%d groups)", n, ours[n], count);
        if (haveSklearn && dir.isValid()) {
            if (const auto run = timeSklearn(dir, pointsOf(lonLat))) {
                theirs[n] = run->seconds;
                std::printf("  scikit-learn %.4f s  ratio %.4f  groups differ at %zu points", run->seconds,
                            ours[n] / run->seconds, partitionDifferences(groups, run->labels));
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    // These lookups need 1000, 10000 and 100000 to stay in sizes, as operator[] would insert 0 for
    // a missing key. For N log N the first step is 10 * 4/3 = 13.3 and the second 10 * 5/4 = 12.5;
    // quadratic work would give about 100.
    const double growthSmall = ours[10000] / ours[1000];
    const double growth = ours[100000] / ours[10000];
    std::printf("growth 1000->10000: %.2f, 10000->100000: %.2f (N log N would be 13.3 and 12.5)\n", growthSmall, growth);

    char ratio[32] = "n/a";
    // count() comes first so that a missing result leaves "n/a" instead of inserting a zero to
    // divide by.
    if (theirs.count(100000) && theirs[100000] > 0)
        std::snprintf(ratio, sizeof ratio, "%.4f", ours[100000] / theirs[100000]);
    std::printf("geocluster: N=100000, %.4f s, %s x scikit-learn, growth %.2f\n", ours[100000], ratio, growth);
    // Only the exactness check decides the exit code; slow times or differences from scikit-learn
    // are just printed.
    return sameAsReference ? 0 : 1;
}
