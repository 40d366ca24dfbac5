// The photo views' sort and filter proxy over 100,000 synthetic photos in the
// real preview list model, against a plain C++ QSortFilterProxyModel that
// makes the same tests on the same model. Each step includes handing the
// shown order back to the preview model's show list.
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "SortFilterProxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringMatcher>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPhotos = 100000;
// median() takes twice this many samples, one half setting a value and the other half undoing it.
constexpr int kRounds = 5;

// The proxy as the photo views declare theirs.
const char* kViewProxy = R"(
import QtQml 2.12
import SortFilterProxyModel 0.2
SortFilterProxyModel {
    property int filtershape: 0
    property string filterext: ""
    property string filtercamera: ""
    property int filterlike: 0
    property int filterRating: 0
    property int filterwidthmin: 0
    property int filterwidthmax: 100000
    property int filterheightmin: 0
    property int filterheightmax: 100000
    property string searchtext: ""
    property bool ascOrder: false
    property int ordername: 0
    property bool islike: true
    sourceModel: previewModel
    ascendingSortOrder: ascOrder
    sortRoleName: ["time_role", "name_role", "resolusize_role", "size_role", "selfrating_role"][ordername]
    filters: [
        AnyOf {
            enabled: filtershape !== 0
            ValueFilter { roleName: "shape_role"; value: 0; enabled: (filtershape & 0x000001) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 1; enabled: (filtershape & 0x000010) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 2; enabled: (filtershape & 0x000100) !== 0 }
        },
        RangeFilter { roleName: "width_role"; minimumValue: filterwidthmin; maximumValue: filterwidthmax },
        RangeFilter { roleName: "height_role"; minimumValue: filterheightmin; maximumValue: filterheightmax },
        ValueFilter { roleName: "like_role"; value: islike; enabled: filterlike !== 0 },
        AnyOf {
            enabled: filterRating !== 0
            ValueFilter { roleName: "selfrating_role"; value: 0; enabled: (filterRating & 0x000001) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 1; enabled: (filterRating & 0x000010) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 2; enabled: (filterRating & 0x000100) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 3; enabled: (filterRating & 0x001000) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 4; enabled: (filterRating & 0x010000) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 5; enabled: (filterRating & 0x100000) !== 0 }
        },
        RegExpFilter { roleName: "name_role"; pattern: filterext; caseSensitivity: Qt.CaseInsensitive },
        RegExpFilter { roleName: "camera_role"; pattern: filtercamera; caseSensitivity: Qt.CaseInsensitive },
        ContainsFilter { roleName: "name_role"; text: searchtext }
    ]
}
)";

// The same tests written straight into a QSortFilterProxyModel subclass;
// only the two filters this run changes are configurable, the others sit at
// the defaults the view starts with (and are still evaluated).
class PlainProxy : public QSortFilterProxyModel
{
public:
    // An empty pattern switches the format test off. Changing this or the search fields has no
    // effect on the rows until refilter() is called.
    QRegularExpression format;
    QStringMatcher search{QString(), Qt::CaseInsensitive};
    // Kept beside the matcher so that an empty search can be skipped; set both together.
    QString searchText;

    // Makes the protected invalidateFilter() callable from main(), which changes the fields
    // directly.
    void refilter() { invalidateFilter(); }

protected:
    // Reads each value through the model's data(), as a proxy has to, and fetches the name only
    // for a test that is switched on.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        const int width = i.data(CPreviewDataModel::WidthRole).toInt();
        // The bounds are inclusive and equal the view's defaults. The synthetic widths run from
        // 100 to 6099, so no row is dropped here; the test is there for its cost.
        if (width < 0 || width > 100000)
            return false;
        const int height = i.data(CPreviewDataModel::HeightRole).toInt();
        if (height < 0 || height > 100000)
            return false;
        if (!format.pattern().isEmpty()
            && !format.match(i.data(CPreviewDataModel::NameRole).toString()).hasMatch())
            return false;
        if (!searchText.isEmpty() && search.indexIn(i.data(CPreviewDataModel::NameRole).toString()) < 0)
            return false;
        return true;
    }
};

// Owns the photo records behind the model. The list and the info pointers refer to objects held by
// unique_ptr, so they stay valid as the vectors grow.
struct Library
{
    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;
    QList<SImageModelData*> list;

    Library()
    {
        static const char* suffixes[] = {"jpg", "JPG", "png", "jpeg", "tif", "bmp"};
        // A fixed seed gives the same photos on every run, which keeps timings comparable. The
        // order of the random calls matters too: adding or moving one changes the values after it.
        QRandomGenerator random(7);
        for (int i = 0; i < kPhotos; ++i) {
            auto basic = std::make_unique<SBasicInfo>();
            // Six zero-padded digits drawn at random, so names can repeat and a sort by name can
            // meet equal keys.
            basic->name = QStringLiteral("IMG_%1.%2").arg(random.bounded(1000000), 6, 10, QLatin1Char('0'))
                              .arg(QLatin1String(suffixes[random.bounded(6)]));
            basic->path = QStringLiteral("/photos/") + basic->name;
            // Years 2010 to 2024, with days up to 28 so that every month is valid. The fields are
            // zero-padded, so text order is also time order. Only the hour varies within a day, so
            // equal times occur.
            basic->time = QStringLiteral("20%1-%2-%3 %4:00:00")
                              .arg(10 + random.bounded(15))
                              .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                              .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                              .arg(random.bounded(24), 2, 10, QLatin1Char('0'));
            basic->size = random.bounded(20000000);
            auto exif = std::make_unique<SExifInfo>();
            exif->width = 100 + random.bounded(6000);
            exif->height = 100 + random.bounded(4000);
            exif->rating = random.bounded(6);
            exif->camera = QStringLiteral("Camera %1").arg(random.bounded(20));
            infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::move(exif)));
            items.push_back(std::make_unique<SImageModelData>());
            items.back()->info = infos.back().get();
            items.back()->like = random.bounded(2) == 1;
            list << items.back().get();
        }
    }
};

// Replaces the model's show list with rows, in that order. Both proxies pay for this step, so it
// does not tilt the ratio.
void writeShowList(CPreviewDataModel& model, const QList<int>& rows)
{
    model.clearShowlistindex();
    for (int row : rows)
        model.addShowlistindex(row);
}

// Collects the shown rows, top to bottom, as the model's data index values, the same form the kit
// returns for dataindex_role, so the two lists can be compared directly.
QList<int> plainOrder(const QSortFilterProxyModel& proxy)
{
    QList<int> rows;
    rows.reserve(proxy.rowCount());
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows << proxy.index(row, 0).data(CPreviewDataModel::DataIndexRole).toInt();
    return rows;
}

// Median of kRounds, in milliseconds; step(i) runs round i.
double median(const std::function<void(int)>& step)
{
    std::vector<double> times;
    // Callers use the parity of i: even rounds apply a change and odd rounds undo it, so every
    // step has real work to do. The count is even, so the last round leaves the starting state.
    for (int i = 0; i < kRounds * 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With ten sorted samples this is index 5, the upper of the two middle values.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Library library;
    CPreviewDataModel model;
    // The model works on photos owned by library, which is declared first and therefore destroyed
    // last.
    model.setSource(library.list);

    QQmlEngine engine;
    // Must come before create(), because the QML text binds sourceModel to this name.
    engine.rootContext()->setContextProperty("previewModel", &model);
    QQmlComponent component(&engine);
    component.setData(kViewProxy, QUrl());
    std::unique_ptr<QObject> object(component.create());
    // Also null when create() failed, since qobject_cast passes null through; the component then
    // holds the error text.
    auto* kit = qobject_cast<sortfilter::SortFilterProxy*>(object.get());
    if (!kit) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // A filter change and a sort change each end with the order being handed back, matching the
    // writeShowList() call in the plain proxy's steps.
    QObject::connect(kit, &sortfilter::SortFilterProxy::filterEnding, [&] { writeShowList(model, kit->roleIntList("dataindex_role")); });
    QObject::connect(kit, &sortfilter::SortFilterProxy::sortEnding, [&] { writeShowList(model, kit->roleIntList("dataindex_role")); });

    PlainProxy plain;
    plain.setSourceModel(&model);
    // The same start as the view: ordername 0 selects time_role, and ascOrder false means
    // descending.
    plain.setSortRole(CPreviewDataModel::TimeRole);
    plain.sort(0, Qt::DescendingOrder);
    // QSortFilterProxyModel builds its row mapping lazily; asking for the count builds it here,
    // outside the timed steps.
    plain.rowCount();

    // "--kit-only" skips the plain proxy, for profiling the kit alone.
    const bool kitOnly = app.arguments().contains(QStringLiteral("--kit-only"));
    // Matched without regard to case at the end of the name, it accepts jpg, JPG and png, about
    // half the photos. IMG_000042.jpeg fails, because its last three letters are peg.
    const QString formats = QStringLiteral("(JPG$|PNG$)");
    const double kitFormat = median([&](int i) { kit->setProperty("filterext", i % 2 ? QString() : formats); });
    if (kitOnly) {
        // These medians are dropped; the calls only provide work to profile, and the return below
        // skips the comparison.
        median([&](int i) { kit->setProperty("searchtext", i % 2 ? QString() : QStringLiteral("7")); });
        median([&](int i) { kit->setProperty("ordername", i % 2 ? 0 : 1); });
        return 0;
    }

    // The plain proxy has no bindings, so each step sets the expression, refilters and writes the
    // show list itself.
    const double plainFormat = median([&](int i) {
        plain.format = QRegularExpression(i % 2 ? QString() : formats, QRegularExpression::CaseInsensitiveOption);
        plain.refilter();
        writeShowList(model, plainOrder(plain));
    });

    // A single typed character: 7 occurs in roughly 47% of six-digit numbers (1 - 0.9^6), so many
    // rows leave and return.
    const double kitSearch = median([&](int i) { kit->setProperty("searchtext", i % 2 ? QString() : QStringLiteral("7")); });
    const double plainSearch = median([&](int i) {
        plain.searchText = i % 2 ? QString() : QStringLiteral("7");
        plain.search.setPattern(plain.searchText);
        plain.refilter();
        writeShowList(model, plainOrder(plain));
    });

    // Even rounds sort by name, odd rounds by time, both descending. The last round is odd, so
    // time order is back for the comparison below.
    const double kitSort = median([&](int i) { kit->setProperty("ordername", i % 2 ? 0 : 1); });
    const double plainSort = median([&](int i) {
        // Changing the role makes the proxy sort again by itself, with the column and direction
        // given to sort() earlier.
        plain.setSortRole(i % 2 ? CPreviewDataModel::TimeRole : CPreviewDataModel::NameRole);
        writeShowList(model, plainOrder(plain));
    });

    // A re-sort keeps the previous order among equal keys; rebuilt, the plain
    // proxy keeps the source order among them, as the kit always does.
    plain.invalidate();
    // By now the filters are cleared and both sort by time, so this compares the order of all the
    // photos, including those with equal times.
    if (plainOrder(plain) != kit->roleIntList("dataindex_role")) {
        std::fprintf(stderr, "the two proxies disagree on the shown order\n");
        return 1;
    }

    // Kit time over plain time: below 1 the kit is faster, and 2.00 means it takes twice as long.
    const double ratios[] = {kitFormat / plainFormat, kitSearch / plainSearch, kitSort / plainSort};
    std::printf("photos: %d, rounds: %d (median)\n", kPhotos, kRounds * 2);
    std::printf("format filter change: kit %.1f ms, plain %.1f ms, ratio %.2f\n", kitFormat, plainFormat, ratios[0]);
    std::printf("search keystroke:     kit %.1f ms, plain %.1f ms, ratio %.2f\n", kitSearch, plainSearch, ratios[1]);
    std::printf("sort change:          kit %.1f ms, plain %.1f ms, ratio %.2f\n", kitSort, plainSort, ratios[2]);
    // The summary line gives the worst of the three ratios, so one slow step cannot hide behind
    // two fast ones.
    std::printf("filter: %.2f x plain proxy\n", *std::max_element(std::begin(ratios), std::end(ratios)));
    return 0;
}
