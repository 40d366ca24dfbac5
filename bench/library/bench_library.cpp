// The library hub over 10,000 and 100,000 synthetic photos: showing "All",
// select all, toggling one favourite and removing 1,000 photos, each through
// the hub as QML calls it. The reference is the same work at a tenth of the
// size: the last line gives the largest ratio of a 100,000 time to its
// 10,000 time (10 means linear).
#include "base/CGlobalValue.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 25;
constexpr int kRemoved = 1000;
constexpr int kToggles = 200;

struct Library
{
    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;
    QList<SImageModelData*> list;

    // Made as the import makes them: the file records first (on the
    // import's pool threads), then the photo items one after another in
    // import order (on the importer's own thread).
    explicit Library(int count)
    {
        list.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto basic = std::make_unique<SBasicInfo>();
            basic->name = QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
            basic->path = QStringLiteral("/photos/") + basic->name;
            basic->time = QStringLiteral("2020-01-01 10:00:00");
            auto exif = std::make_unique<SExifInfo>();
            exif->width = 4000;
            exif->height = 3000;
            infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::move(exif)));
        }
        for (const auto& info : infos) {
            items.push_back(std::make_unique<SImageModelData>());
            items.back()->info = info.get();
            list << items.back().get();
        }
    }
};

// The fastest of kRounds runs of work, in milliseconds; prepare runs untimed before each.
double fastest(const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

struct Figures
{
    double load = 0;
    double selectAll = 0;
    double toggle = 0;
    double remove = 0;
};

Figures measure(int count)
{
    Library library(count);
    CModelManager hub;
    CNaviTreeModel* navi = hub.naviModel();
    const QModelIndex all = navi->indexFromPath(QStringLiteral("All"));
    SNaviNodeData* allData = navi->itemFromIndex(all)->getData();
    auto refill = [&] {
        allData->images = library.list;
        hub.loadViewData(all);
    };
    Figures figures;
    figures.load = fastest(refill, [&] { hub.loadViewData(all); });
    figures.selectAll = fastest([&] { hub.selectAll(false); }, [&] { hub.selectAll(true); });
    figures.toggle = fastest([&] { hub.setImgIndex(count / 2); },
                             [&] {
                                 for (int i = 0; i < kToggles; ++i) {
                                     hub.addLike();
                                     hub.removeLike();
                                 }
                             });
    const int step = count / kRemoved;
    figures.remove = fastest(
        [&] {
            refill();
            hub.selectAll(false);
            for (int row = 0; row < count; row += step)
                hub.previewModel()->setSelected(row, true);
        },
        [&] { hub.removeSelected(); });
    if (hub.previewModel()->rowCount() != count - kRemoved)
        std::fprintf(stderr, "removal left %d rows, expected %d\n", hub.previewModel()->rowCount(), count - kRemoved);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing of the user's: a private configuration folder, no display needed.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CGlobalValue::instance()->setCurrentView(QStringLiteral("View"));

    const Figures small = measure(10000);
    const Figures large = measure(100000);
    struct Row
    {
        const char* name;
        double a;
        double b;
    };
    const Row rows[] = {
        {"load \"All\"", small.load, large.load},
        {"select all", small.selectAll, large.selectAll},
        {"toggle one favourite x200", small.toggle, large.toggle},
        {"remove 1,000 photos", small.remove, large.remove},
    };
    std::printf("%-28s %12s %12s %8s\n", "operation (fastest of 25)", "10,000 ms", "100,000 ms", "ratio");
    double growth = 0;
    for (const Row& row : rows) {
        const double ratio = row.b / std::max(row.a, 1e-6);
        growth = std::max(growth, ratio);
        std::printf("%-28s %12.3f %12.3f %8.2f\n", row.name, row.a, row.b, ratio);
    }
    std::printf("library: growth %.2f\n", growth);
    return 0;
}
