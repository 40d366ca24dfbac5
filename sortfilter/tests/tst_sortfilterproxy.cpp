/*
 * Tests the proxy as QML uses it: init() gives every test its own engine, photo model and
 * receiver, createProxy() loads PhotoProxy.qml against them, and the tests set properties by name.
 * Results are read back through the QML function names(), which gives the shown order, and the
 * counters filterEndings and sortEndings, which tell how many passes of each kind were announced.
 * cleanup() fails a test that leaves a warning uncollected, so a test that expects one must take
 * it itself.
 */
#include "FilterPattern.h"
#include "QmlTestLoader.h"
#include "SortFilterProxy.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>

namespace {

// Starts above Qt::UserRole to keep clear of Qt's own roles. A role added here also needs its name
// in fill() and its value in makeRow(), and changes the size that getAndRoleList() expects.
enum Role {
    NameRole = Qt::UserRole + 1,
    CameraRole,
    WidthRole,
    ShapeRole,
    LikeRole,
    RatingRole,
    TimeRole,
    DataIndexRole,
};

struct Photo
{
    QString name;
    QString camera;
    int width;
    // Selects a hex digit of shapeMask: shape 0 is shown by 0x000001, shape 1 by 0x000010 and
    // shape 2 by 0x000100.
    int shape;
    bool like;
    int rating;
    // Text with the year first and fixed widths, so comparing it as text gives the order in time.
    QString time;
};

// In source order. Sorted by time (the default) they read
// B.PNG, c(1).jpeg, a.jpg, IMG_(1).JPG, e.png, d.tif; the two on
// 2020-01-04 tie, so they keep their source order.
const QList<Photo> kPhotos = {
    {"a.jpg", "EOS 5D (II)", 400, 0, true, 3, "2020-01-03 10:00:00"},
    {"B.PNG", "EOS 5D", 300, 1, false, 0, "2020-01-01 10:00:00"},
    {"c(1).jpeg", "C+ 1.2", 500, 2, true, 5, "2020-01-02 10:00:00"},
    {"d.tif", "C 1x2", 200, 0, false, 3, "2020-01-05 10:00:00"},
    {"IMG_(1).JPG", "Lumix|G", 600, 1, true, 0, "2020-01-04 10:00:00"},
    {"e.png", "NONE", 300, 0, false, 1, "2020-01-04 10:00:00"},
};

// Builds a row of one item, which the model owns once the row is added. The index is stored as
// data, so it stays with the photo when rows move.
QList<QStandardItem*> makeRow(const Photo& p, int index)
{
    auto* item = new QStandardItem;
    item->setData(p.name, NameRole);
    item->setData(p.camera, CameraRole);
    item->setData(p.width, WidthRole);
    item->setData(p.shape, ShapeRole);
    item->setData(p.like, LikeRole);
    item->setData(p.rating, RatingRole);
    item->setData(p.time, TimeRole);
    item->setData(index, DataIndexRole);
    return {item};
}

void fill(QStandardItemModel& model, const QList<Photo>& photos)
{
    // clear() resets the model, which is what a proxy already attached to it sees first when a
    // test refills it; the rows then arrive as single inserts.
    model.clear();
    model.setItemRoleNames({{NameRole, "name_role"},
                            {CameraRole, "camera_role"},
                            {WidthRole, "width_role"},
                            {ShapeRole, "shape_role"},
                            {LikeRole, "like_role"},
                            {RatingRole, "rating_role"},
                            {TimeRole, "time_role"},
                            {DataIndexRole, "dataindex_role"}});
    for (int i = 0; i < photos.size(); ++i)
        model.appendRow(makeRow(photos.at(i), i));
}

// Stands in for the preview model's bulk setter of the show list.
class Receiver : public QObject
{
    Q_OBJECT

public:
    QList<int> rows;
    // Invokable, so that QML can call it with the list it got from the proxy.
    Q_INVOKABLE void take(const QList<int>& list) { rows = list; }
};

// The order with no filter in effect; tests also expect it where a setting must hide nothing.
const QStringList kByTime = {"B.PNG", "c(1).jpeg", "a.jpg", "IMG_(1).JPG", "e.png", "d.tif"};

} // namespace

using Settings = QVariantMap;
Q_DECLARE_METATYPE(Settings)

class TestSortFilterProxy : public QObject
{
    Q_OBJECT

    QQmlEngine* m_engine = nullptr;
    QStandardItemModel* m_photos = nullptr;
    // A child of the engine, so it goes when cleanup() deletes that.
    Receiver* m_receiver = nullptr;
    std::unique_ptr<brevanta::test::WarningCollector> m_warnings;

    QUrl proxyUrl() const { return QUrl::fromLocalFile(QFINDTESTDATA("qml/PhotoProxy.qml")); }

    // A complete proxy from the QML file; the test owns it.
    std::unique_ptr<QObject> createProxy()
    {
        QQmlComponent component(m_engine, proxyUrl());
        // The caller owns what create() returns. Held in a local of the test function, the proxy
        // is destroyed before cleanup() deletes the engine and the model it uses.
        std::unique_ptr<QObject> proxy(component.create());
        if (!proxy)
            qWarning().noquote() << component.errorString();
        return proxy;
    }

    static QStringList names(QObject* proxy)
    {
        QVariant out;
        // Functions declared in QML return their result as a QVariant, so the return argument must
        // have that type even for a list of strings.
        QMetaObject::invokeMethod(proxy, "names", Q_RETURN_ARG(QVariant, out));
        return out.toStringList();
    }

    static sortfilter::SortFilterProxy* kit(QObject* proxy)
    {
        // Null when the root object of the QML file is not a SortFilterProxy; callers that use
        // several methods check it first.
        return qobject_cast<sortfilter::SortFilterProxy*>(proxy);
    }

private slots:
    // Qt Test runs this before every test function and every data row, so changes to the photos do
    // not reach the next one.
    void init()
    {
        // Created first, so that warnings from the set-up below are collected too.
        m_warnings = std::make_unique<brevanta::test::WarningCollector>();
        m_engine = new QQmlEngine(this);
        m_photos = new QStandardItemModel(this);
        fill(*m_photos, kPhotos);
        // The context properties must be there before a component is created, as the QML file
        // finds the model and the receiver by these names.
        m_engine->rootContext()->setContextProperty("photos", m_photos);
        m_receiver = new Receiver;
        m_receiver->setParent(m_engine);
        m_engine->rootContext()->setContextProperty("receiver", m_receiver);
    }

    void cleanup()
    {
        // The engine goes before the photos, because its root context still refers to them.
        delete m_engine;
        m_engine = nullptr;
        delete m_photos;
        m_photos = nullptr;
        // The warnings are taken before the collector is destroyed and compared last: a failing
        // QCOMPARE returns at once and would skip any clean-up after it.
        const QStringList warnings = m_warnings->take();
        m_warnings.reset();
        QCOMPARE(warnings, QStringList());
    }

    // Every row gives properties to set and the names expected in time order, the default.
    void filtersCombine_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing set") << Settings{} << kByTime;
        // Case is ignored: a.jpg and e.png pass the upper-case pattern. The $ keeps out c(1).jpeg
        // and d.tif, which end otherwise.
        QTest::newRow("two formats") << Settings{{"formatPattern", "(JPG$|PNG$)"}}
                                     << QStringList{"B.PNG", "a.jpg", "IMG_(1).JPG", "e.png"};
        QTest::newRow("portrait") << Settings{{"shapeMask", 0x000010}} << QStringList{"B.PNG", "IMG_(1).JPG"};
        // The digits for shapes 0 and 2 are set, so only the two photos of shape 1, B.PNG and
        // IMG_(1).JPG, are hidden.
        QTest::newRow("landscape or square")
            << Settings{{"shapeMask", 0x000101}} << QStringList{"c(1).jpeg", "a.jpg", "e.png", "d.tif"};
        // Forcing the group on while the mask selects no shape must not empty the view.
        QTest::newRow("group on, no member on") << Settings{{"shapeGroupForced", true}} << kByTime;
        QTest::newRow("favourites") << Settings{{"likeMode", 1}} << QStringList{"c(1).jpeg", "a.jpg", "IMG_(1).JPG"};
        QTest::newRow("non-favourites") << Settings{{"likeMode", 2}, {"islike", false}}
                                        << QStringList{"B.PNG", "e.png", "d.tif"};
        // Without likeMode the value of islike has no effect, so liked photos stay.
        QTest::newRow("like value without enabling") << Settings{{"islike", false}} << kByTime;
        // B.PNG and e.png at 300 and c(1).jpeg at 500 lie on the limits and stay; d.tif at 200 and
        // IMG_(1).JPG at 600 go.
        QTest::newRow("width range inclusive") << Settings{{"minWidth", 300}, {"maxWidth", 500}}
                                               << QStringList{"B.PNG", "c(1).jpeg", "a.jpg", "e.png"};
        QTest::newRow("escaped cameras") << Settings{{"cameraPattern", sortfilter::FilterPattern::anyOf({"C+ 1.2", "EOS 5D (II)"})}}
                                         << QStringList{"c(1).jpeg", "a.jpg"};
        QTest::newRow("escaped bar") << Settings{{"cameraPattern", sortfilter::FilterPattern::anyOf({"Lumix|G"})}}
                                     << QStringList{"IMG_(1).JPG"};
        // Read as a pattern, C+ means one or more C and the dot means any character: "C 1x2"
        // matches, while "C+ 1.2" does not, as a plus follows its C where the pattern wants a
        // space.
        QTest::newRow("unescaped camera widens") << Settings{{"cameraPattern", "(C+ 1.2)"}} << QStringList{"d.tif"};
        // A lone parenthesis would be an invalid pattern; the search must take it as plain text.
        QTest::newRow("search a lone paren") << Settings{{"search", "("}} << QStringList{"c(1).jpeg", "IMG_(1).JPG"};
        QTest::newRow("search literally, any case") << Settings{{"search", "img_(1)"}} << QStringList{"IMG_(1).JPG"};
        // The format leaves four photos, the liking a.jpg and IMG_(1).JPG, and shape 0 only a.jpg.
        QTest::newRow("all filters") << Settings{{"formatPattern", "(JPG$|PNG$)"}, {"likeMode", 1}, {"shapeMask", 0x000001}}
                                     << QStringList{"a.jpg"};
        QTest::newRow("nothing passes") << Settings{{"formatPattern", "\\.gif$"}} << QStringList{};
    }

    void filtersCombine()
    {
        QFETCH(Settings, settings);
        QFETCH(QStringList, expected);
        auto proxy = createProxy();
        QVERIFY(proxy);
        // setProperty() returns false for a property the object does not declare, so a misspelt
        // key fails here instead of testing nothing.
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            QVERIFY(proxy->setProperty(it.key().toUtf8(), it.value()));
        QCOMPARE(names(proxy.get()), expected);
        QCOMPARE(proxy->property("count").toInt(), expected.size());
    }

    void filtersSetBeforeCompletion()
    {
        QQmlComponent component(m_engine, proxyUrl());
        // beginCreate() stops short of componentComplete(), which leaves time to set properties on
        // an incomplete proxy, as QML does with initial values.
        std::unique_ptr<QObject> proxy(component.beginCreate(m_engine->rootContext()));
        QVERIFY(proxy);
        proxy->setProperty("formatPattern", "(PNG$)");
        proxy->setProperty("order", 1);
        // Both changes were made before completion, so neither may have run a pass.
        QCOMPARE(proxy->property("filterEndings").toInt(), 0);
        QCOMPARE(proxy->property("sortEndings").toInt(), 0);
        component.completeCreate();
        // Completion is one full pass: sorted and filtered, announced once.
        QCOMPARE(proxy->property("filterEndings").toInt(), 0);
        QCOMPARE(proxy->property("sortEndings").toInt(), 1);
        QCOMPARE(names(proxy.get()), (QStringList{"B.PNG", "e.png"}));
    }

    void filterEndingOncePerPatternChange()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        // The spy starts after creation, so the count change from the first fill is not in it.
        QSignalSpy counts(proxy.get(), SIGNAL(countChanged()));
        const int sorts = proxy->property("sortEndings").toInt();
        // Only a.jpg and IMG_(1).JPG stay, and rows leave both ahead of and behind them, so the
        // removal cannot be one block.
        proxy->setProperty("formatPattern", "(JPG$)");
        QCOMPARE(proxy->property("filterEndings").toInt(), 1);
        QCOMPARE(counts.count(), 1); // three rows left in several runs, told once
        QCOMPARE(proxy->property("count").toInt(), 2);
        proxy->setProperty("formatPattern", "(JPG$)"); // no change, no pass
        QCOMPARE(proxy->property("filterEndings").toInt(), 1);
        proxy->setProperty("search", "a");
        QCOMPARE(proxy->property("filterEndings").toInt(), 2);
        // Filter changes must not sort again: the number is still the one taken before the first
        // change.
        QCOMPARE(proxy->property("sortEndings").toInt(), sorts);
    }

    void sortEndingAfterSortChange()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        // The one full pass made at completion.
        QCOMPARE(proxy->property("sortEndings").toInt(), 1);
        proxy->setProperty("order", 1);
        QCOMPARE(proxy->property("sortEndings").toInt(), 2);
        // A full pass filters as well but is announced by sortEnding() alone.
        QCOMPARE(proxy->property("filterEndings").toInt(), 0);
        // Texts compare case-sensitively by default, as QSortFilterProxyModel does.
        QCOMPARE(names(proxy.get()), (QStringList{"B.PNG", "IMG_(1).JPG", "a.jpg", "c(1).jpeg", "d.tif", "e.png"}));
        // All names differ, so the descending order is the exact reverse.
        proxy->setProperty("asc", false);
        QCOMPARE(proxy->property("sortEndings").toInt(), 3);
        QCOMPARE(names(proxy.get()), (QStringList{"e.png", "d.tif", "c(1).jpeg", "a.jpg", "IMG_(1).JPG", "B.PNG"}));
    }

    void sortOrders_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QStringList>("expected");
        // IMG_(1).JPG and e.png share a time and keep source rows 4 and 5 in this order, although
        // everything around them is reversed.
        QTest::newRow("time descending, ties in source order")
            << Settings{{"asc", false}} << QStringList{"d.tif", "IMG_(1).JPG", "e.png", "a.jpg", "c(1).jpeg", "B.PNG"};
        // B.PNG and e.png are both 300 wide; source row 1 comes before row 5.
        QTest::newRow("width, ties in source order")
            << Settings{{"order", 2}} << QStringList{"d.tif", "B.PNG", "e.png", "a.jpg", "c(1).jpeg", "IMG_(1).JPG"};
        // Highest rating first: 5, 3, 3, 1, 0, 0. Time then decides between equal ratings, so
        // a.jpg comes before d.tif and B.PNG before IMG_(1).JPG.
        QTest::newRow("rating sorter first, then time")
            << Settings{{"byRating", true}} << QStringList{"c(1).jpeg", "a.jpg", "d.tif", "e.png", "B.PNG", "IMG_(1).JPG"};
        // Ignoring case moves IMG_(1).JPG from second place to last, as i follows e.
        QTest::newRow("case-insensitive names")
            << Settings{{"order", 1}, {"sortCaseSensitivity", int(Qt::CaseInsensitive)}}
            << QStringList{"a.jpg", "B.PNG", "c(1).jpeg", "d.tif", "e.png", "IMG_(1).JPG"};
    }

    void sortOrders()
    {
        QFETCH(Settings, settings);
        QFETCH(QStringList, expected);
        auto proxy = createProxy();
        QVERIFY(proxy);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            QVERIFY(proxy->setProperty(it.key().toUtf8(), it.value()));
        QCOMPARE(names(proxy.get()), expected);
    }

    void delayedModeGathersChanges()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        proxy->setProperty("delayed", true);
        proxy->setProperty("formatPattern", "(JPG$|PNG$)");
        proxy->setProperty("likeMode", 1);
        // The event loop has not turned since the two changes, so their pass is still waiting.
        QCOMPARE(proxy->property("filterEndings").toInt(), 0);
        // QTRY_COMPARE runs the event loop until the value matches; one pass must cover both
        // changes.
        QTRY_COMPARE(proxy->property("filterEndings").toInt(), 1);
        QCOMPARE(names(proxy.get()), (QStringList{"a.jpg", "IMG_(1).JPG"}));

        // A filter change and a sort change together: the full pass covers both.
        proxy->setProperty("search", "g");
        proxy->setProperty("order", 1);
        // The first sortEnding() came from completion, so the gathered pass makes it two.
        QTRY_COMPARE(proxy->property("sortEndings").toInt(), 2);
        // Another turn of the event loop gives a leftover filter pass the chance to run, so the
        // next check would notice it.
        QCoreApplication::processEvents();
        QCOMPARE(proxy->property("filterEndings").toInt(), 1);
        // Both names contain a g, and the format and like filters set earlier still apply.
        QCOMPARE(names(proxy.get()), (QStringList{"IMG_(1).JPG", "a.jpg"}));
    }

    void getAndRoleList()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        proxy->setProperty("order", 2);
        sortfilter::SortFilterProxy* p = kit(proxy.get());
        QVERIFY(p);
        const QVariantMap first = p->get(0);
        QCOMPARE(first.value("name_role").toString(), QString("d.tif"));
        QCOMPARE(first.value("width_role").toInt(), 200);
        QCOMPARE(first.value("like_role").toBool(), false);
        // One entry for each role that fill() names.
        QCOMPARE(first.size(), 8);
        QCOMPARE(p->get(1, "camera_role").toString(), QString("EOS 5D"));
        // Six rows are shown, 0 to 5, so 6 is the first row past the end.
        QVERIFY(p->get(6).isEmpty());
        QVERIFY(!p->get(-1, "name_role").isValid());
        QVERIFY(!p->get(0, "no_role").isValid());
        QCOMPARE(p->roleForName("width_role"), int(WidthRole));
        QCOMPARE(p->roleForName("nothing"), -1);
        // d.tif is the narrowest photo: first in the proxy, row 3 in the source. The next line
        // maps it back.
        QCOMPARE(p->sourceRow(0), 3);
        QCOMPARE(p->proxyRow(3), 0);

        // Source indexes by width: 200 is row 3, the two at 300 are rows 1 and 5, then come 400,
        // 500 and 600 with rows 0, 2 and 4.
        const QList<int> expected{3, 1, 5, 0, 2, 4};
        QCOMPARE(p->roleIntList("dataindex_role"), expected);
        QVariant byScript;
        QMetaObject::invokeMethod(proxy.get(), "indexesByScript", Q_RETURN_ARG(QVariant, byScript));
        QCOMPARE(byScript.toList().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(byScript.toList().at(i).toInt(), expected.at(i));
        QVERIFY(p->roleIntList("no_role").isEmpty());

        // Sends the list through QML into Receiver::take(), which shows that a QList<int> passes
        // through a script call unchanged.
        QMetaObject::invokeMethod(proxy.get(), "handOver");
        QCOMPARE(m_receiver->rows, expected);
    }

    void followsSourceChanges()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        proxy->setProperty("likeMode", 1);
        proxy->setProperty("order", 1);
        QCOMPARE(names(proxy.get()), (QStringList{"IMG_(1).JPG", "a.jpg", "c(1).jpeg"}));

        // A favourite no more: it leaves; renamed: it moves to its new place.
        m_photos->item(0)->setData(false, LikeRole);
        QCOMPARE(names(proxy.get()), (QStringList{"IMG_(1).JPG", "c(1).jpeg"}));
        m_photos->item(2)->setData("0.jpeg", NameRole);
        // The digit 0 sorts before capital letters, so the renamed photo moves from last place to
        // first.
        QCOMPARE(names(proxy.get()), (QStringList{"0.jpeg", "IMG_(1).JPG"}));

        // New rows are filtered and sorted into place.
        m_photos->insertRow(1, makeRow({"Z.jpg", "NONE", 100, 0, true, 0, "2021-01-01 00:00:00"}, 6));
        m_photos->appendRow(makeRow({"1.jpg", "NONE", 100, 0, true, 0, "2021-01-01 00:00:00"}, 7));
        QCOMPARE(names(proxy.get()), (QStringList{"0.jpeg", "1.jpg", "IMG_(1).JPG", "Z.jpg"}));
        // The source now reads a.jpg, Z.jpg, B.PNG, 0.jpeg, d.tif, IMG_(1).JPG, e.png, 1.jpg.
        // Taking out row 2 before row 0 keeps both numbers right.
        m_photos->removeRow(2); // B.PNG and a.jpg, not shown
        m_photos->removeRow(0);
        QCOMPARE(names(proxy.get()), (QStringList{"0.jpeg", "1.jpg", "IMG_(1).JPG", "Z.jpg"}));
        // The sort keys still line up with the rows after the removals.
        m_photos->item(m_photos->rowCount() - 1)->setData("~.jpg", NameRole);
        // Row 0 is now Z.jpg and the last row was 1.jpg. Their new names sort to opposite ends, +
        // before the digits and ~ after the letters, so keys attached to the wrong rows would show
        // up as a wrong order.
        m_photos->item(0)->setData("+.jpg", NameRole);
        QCOMPARE(names(proxy.get()), (QStringList{"+.jpg", "0.jpeg", "IMG_(1).JPG", "~.jpg"}));

        // A reset source is filtered and sorted again.
        QSignalSpy counts(proxy.get(), SIGNAL(countChanged()));
        fill(*m_photos, kPhotos.mid(0, 3));
        QCOMPARE(names(proxy.get()), (QStringList{"a.jpg", "c(1).jpeg"}));
        // A lower limit, since the reset and the single inserts after it may each change the
        // count.
        QVERIFY(counts.count() >= 1);
        QCOMPARE(proxy->property("count").toInt(), 2);
    }

    void anotherSourceModel()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        QStandardItemModel other;
        // The last three photos: d.tif, IMG_(1).JPG and e.png.
        fill(other, kPhotos.mid(3));
        proxy->setProperty("order", 1);
        kit(proxy.get())->setSourceModel(&other);
        QCOMPARE(names(proxy.get()), (QStringList{"IMG_(1).JPG", "d.tif", "e.png"}));
        QCOMPARE(proxy->property("count").toInt(), 3);
        proxy->setProperty("search", "D");
        QCOMPARE(names(proxy.get()), (QStringList{"d.tif"}));
        // Taking the source away must leave an empty proxy; it also detaches the local model,
        // which is destroyed before the proxy.
        kit(proxy.get())->setSourceModel(nullptr);
        QCOMPARE(proxy->property("count").toInt(), 0);
    }

    void invalidPatternHidesNothing()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        proxy->setProperty("formatPattern", "(JPG$");
        QCOMPARE(names(proxy.get()), kByTime);
        // Taken here, so that cleanup() finds none left. Exactly one is expected, although six
        // rows were tested against the pattern.
        const QStringList warnings = m_warnings->take();
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains("invalid pattern"));
    }

    void patterns_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        // No names give an empty pattern, not an empty pair of parentheses.
        QTest::newRow("none") << QStringList{} << "$" << "";
        // The suffix follows every name and is not escaped, so $ keeps its meaning.
        QTest::newRow("two formats") << QStringList{"JPG", "PNG"} << "$" << "(JPG$|PNG$)";
        // The bar inside a name is escaped, while the bar that joins the two names is not; spaces
        // are escaped too.
        QTest::newRow("cameras") << QStringList{"EOS 5D (II)", "C+ 1.2|b"} << ""
                                 << "(EOS\\ 5D\\ \\(II\\)|C\\+\\ 1\\.2\\|b)";
    }

    void patterns()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(sortfilter::FilterPattern::anyOf(names, suffix), expected);
    }

    void patternSingletonInQml()
    {
        auto proxy = createProxy();
        QVERIFY(proxy);
        QVariant out;
        // Wrapped in a QVariant because QML functions take their arguments in that type.
        const QVariant cameras = QStringList{"A(1)", "B+"};
        QMetaObject::invokeMethod(proxy.get(), "cameraPatternFor", Q_RETURN_ARG(QVariant, out),
                                  Q_ARG(QVariant, cameras));
        QCOMPARE(out.toString(), QString("(A\\(1\\)|B\\+)"));
    }
};

// The .moc file is included below because classes with Q_OBJECT are defined in this source file
// rather than in a header.
BREVANTA_TEST_MAIN(TestSortFilterProxy)
#include "tst_sortfilterproxy.moc"
