/*
 * Loads qml/PreviewProxy.qml over a real CPreviewDataModel of four photos and checks which rows,
 * in which order, reach the model's show list. A test sets proxy properties by name or changes the
 * model, then reads the result through shown() or the proxy's count. init() builds a new model,
 * engine and proxy before each test function and data row; cleanup() takes them down and fails the
 * test if a warning was collected.
 */
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SImageInfo.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

// The sort and filter kit over the real preview list model and its roles.
class TestPreviewFilter : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;
    std::unique_ptr<CPreviewDataModel> m_model;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_proxy;
    std::unique_ptr<brevanta::test::WarningCollector> m_warnings;

    SImageModelData* add(const QString& name, int width, int height, const QString& camera, bool like,
                         const QString& time)
    {
        SImageModelData* item = m_photos.add(name, width, height);
        item->info->exif->camera = camera;
        item->info->basic->time = time;
        item->like = like;
        return item;
    }

    // The names of the show list, in its order.
    QStringList shown() const
    {
        // A show list entry is a model row number, so position i is turned into a row first.
        // Reading row i directly would give source order and hide a sorting error.
        QStringList out;
        for (int i = 0; i < m_model->showlength(); ++i)
            out << m_model->data(m_model->index(m_model->getShowlistindex(i)), CPreviewDataModel::NameRole).toString();
        return out;
    }

    // setProperty() returns false for a property the object does not declare, so a misspelt name
    // fails here. QVERIFY returns from this helper only; the calling test runs on.
    void set(const char* property, const QVariant& value) { QVERIFY(m_proxy->setProperty(property, value)); }

private slots:
    void init()
    {
        // The collector must exist before the engine, so that warnings given while the QML loads
        // count too.
        m_warnings = std::make_unique<brevanta::test::WarningCollector>();
        m_model = std::make_unique<CPreviewDataModel>();
        m_model->setSource({
            add("a.jpg", 400, 300, "EOS 5D (II)", true, "2020-01-03 10:00:00"),
            add("b.PNG", 300, 400, "EOS 5D", false, "2020-01-01 10:00:00"),
            add("c(1).jpeg", 500, 500, "C+ 1.2", true, "2020-01-02 10:00:00"),
            add("d.tif", 200, 100, "C 1x2", false, "2020-01-05 10:00:00"),
        });
        m_engine = std::make_unique<QQmlEngine>();
        // The context does not own the model, and the name must be set before create() runs the
        // bindings.
        m_engine->rootContext()->setContextProperty("previewModel", m_model.get());
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QFINDTESTDATA("qml/PreviewProxy.qml")));
        m_proxy.reset(component.create());
        QVERIFY2(m_proxy, qPrintable(component.errorString()));
    }

    void cleanup()
    {
        // The proxy goes before the engine that made it, and both before the model that the
        // context points to. Warnings are taken after that, so those raised during teardown count
        // as well.
        m_proxy.reset();
        m_engine.reset();
        m_model.reset();
        const QStringList warnings = m_warnings->take();
        // Reset before the comparison, because a failing QCOMPARE returns at once and would leave
        // the collector in place.
        m_warnings.reset();
        QCOMPARE(warnings, QStringList());
    }

    void newestFirstAtStart()
    {
        QCOMPARE(shown(), (QStringList{"d.tif", "a.jpg", "c(1).jpeg", "b.PNG"}));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");
        // Case is ignored: JPG$ finds a.jpg. c(1).jpeg fails, as its name ends in jpeg.
        QTest::newRow("two formats") << "filterext" << QVariant("(JPG$|PNG$)") << QStringList{"a.jpg", "b.PNG"};
        QTest::newRow("favourites") << "filterlike" << QVariant(1) << QStringList{"a.jpg", "c(1).jpeg"};
        QTest::newRow("non-favourites") << "filterlike" << QVariant(2) << QStringList{"d.tif", "b.PNG"};
        QTest::newRow("Yes and No is no filter") << "filterlike" << QVariant(0)
                                                 << QStringList{"d.tif", "a.jpg", "c(1).jpeg", "b.PNG"};
        QTest::newRow("square") << "filtershape" << QVariant(0x000100) << QStringList{"c(1).jpeg"};
        QTest::newRow("landscape") << "filtershape" << QVariant(0x000001) << QStringList{"d.tif", "a.jpg"};
        // The limit is inclusive: b.PNG is exactly 300 wide and stays, a.jpg at 400 goes.
        QTest::newRow("maximum width") << "filterwidthmax" << QVariant(300) << QStringList{"d.tif", "b.PNG"};
        // The value is a regular expression, so brackets and spaces come escaped. b.PNG, with
        // plain EOS 5D, must not match.
        QTest::newRow("camera with brackets") << "filtercamera" << QVariant("(EOS\\ 5D\\ \\(II\\))")
                                              << QStringList{"a.jpg"};
        // Search text is taken literally; a lone ( would be an invalid expression if used
        // unescaped.
        QTest::newRow("search a paren") << "searchtext" << QVariant("(") << QStringList{"c(1).jpeg"};
        QTest::newRow("nothing passes") << "filterext" << QVariant("(GIF$)") << QStringList{};
    }

    void filters()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        set(property.toUtf8(), value);
        QCOMPARE(shown(), expected);
        QCOMPARE(m_proxy->property("count").toInt(), expected.size());
    }

    void sortKeys_data()
    {
        QTest::addColumn<int>("ordername");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name ascending") << 1 << true << QStringList{"a.jpg", "b.PNG", "c(1).jpeg", "d.tif"};
        // The areas are 250000, 120000, 120000 and 20000 pixels. a.jpg and b.PNG tie, and a.jpg is
        // expected first.
        QTest::newRow("resolution descending") << 2 << false << QStringList{"c(1).jpeg", "a.jpg", "b.PNG", "d.tif"};
    }

    void sortKeys()
    {
        QFETCH(int, ordername);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        set("ordername", ordername);
        set("ascOrder", ascending);
        QCOMPARE(shown(), expected);
    }

    void showListAfterNewSource()
    {
        set("ordername", 1);
        set("filterlike", 1);
        // A new node is loaded: no filter changes, the views toggle datastatus.
        m_model->setSource({
            add("z.jpg", 10, 10, "None", true, "2020-01-01 00:00:00"),
            add("m.jpg", 10, 10, "None", false, "2020-01-01 00:00:00"),
            add("k.jpg", 10, 10, "None", true, "2020-01-01 00:00:00"),
        });
        set("datastatus", true);
        QCOMPARE(shown(), (QStringList{"z.jpg", "k.jpg"})); // ascOrder starts false: descending
    }

    void likingHidesUnderNonFavourites()
    {
        set("filterlike", 2);
        QCOMPARE(m_proxy->property("count").toInt(), 2);
        // Row 1 is b.PNG, one of the two non-favourites. Liking it leaves d.tif alone, with no
        // proxy property set, so the filter has to follow the model's own change.
        m_model->setData(m_model->index(1), true, CPreviewDataModel::LikeRole);
        QCOMPARE(m_proxy->property("count").toInt(), 1);
    }
};

BREVANTA_TEST_MAIN(TestPreviewFilter)
#include "tst_previewfilter.moc"
