/*
 * Drives a photo filter bar in a real main window with simulated clicks and keys, and checks what
 * comes out at three places: the settings object behind the bar, the grid's proxy and the preview
 * model's show list. Photo values become model items in makePhotos, showPhotos loads the window
 * with them and opens the filter row, and toggleEntry or a direct property write then changes a
 * setting. expectShown closes the loop by comparing the names in the grid and in the show list.
 * The window and the photos are shared by the test functions through two members, and the window
 * has to go first because its model points at the photos.
 */
#include "AppFrame.h"
#include "base/CGlobalValue.h"
#include "CFuncManager.h"
#include "hub/CFilterModel.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The main window over the real back end, with the views' proxies at hand.
struct Frame : AppFrame
{
    // The lookups go by object name and property at each call, so they follow whatever the window
    // holds at that moment. They need a loaded main window: iconView and iconProxy read through
    // the result without a null check.
    QObject* previewArea() const { return find("previewArea"); }
    QObject* iconView() const { return previewArea()->property("iconView").value<QObject*>(); }
    QObject* iconProxy() const { return iconView()->property("proxy").value<QObject*>(); }
};

// One photo of the fixtures, with the fields the filters read.
struct Photo
{
    // Takes the braced rows of the tests, so {"wide.jpg", 600, 400} and {"one.jpg"} both make a
    // Photo.
    Photo(const char* fileName, int w = 400, int h = 300)
        : name(QString::fromUtf8(fileName))
        , width(w)
        , height(h)
    {
    }
    // Not explicit, so a QString turns into a Photo by itself. The size then comes from the member
    // defaults, 400 by 300.
    Photo(const QString& fileName)
        : name(fileName)
    {
    }

    QString name;
    // The default size is wider than high, so a photo given by name alone counts as landscape.
    int width = 400;
    int height = 300;
    QString camera = QStringLiteral("None");
    bool like = false;
    int rating = 0;
    // Written as "2024-05-01 10:00:00", with the largest unit first, so that text order is also
    // time order. Empty for photos whose date plays no part.
    QString time;
    qint64 size = 0;
};

// Makes the items through the fixture and returns plain pointers to them, in the order given. That
// order becomes the model order, which the tests with unsorted names build on. The fixture has to
// stay alive as long as a model uses the list.
QList<SImageModelData*> makePhotos(LibraryFixture& fixture, const QList<Photo>& photos)
{
    QList<SImageModelData*> out;
    for (const Photo& photo : photos) {
        SImageModelData* item = fixture.add(photo.name, photo.width, photo.height);
        // Each photo starts unselected, and its fields are filled in before the model gets the
        // list, so the proxies meet finished values.
        item->selected = false;
        item->like = photo.like;
        item->info->exif->camera = photo.camera;
        item->info->exif->rating = photo.rating;
        item->info->basic->time = photo.time;
        item->info->basic->size = photo.size;
        out << item;
    }
    return out;
}

// For tests where the name alone decides: the photos differ in nothing else.
QList<Photo> named(const QStringList& names)
{
    QList<Photo> out;
    for (const QString& name : names)
        out << Photo{name};
    return out;
}

// The names the grid's proxy shows, in its order.
QStringList shownNames(QObject* proxy)
{
    // Asks the proxy row by row through its invokable get, as QML would. If a call fails, the
    // QVariant stays invalid and adds an empty string, so the comparison in the test fails
    // visibly.
    QStringList out;
    const int rows = proxy->property("count").toInt();
    for (int row = 0; row < rows; ++row) {
        QVariant value;
        // The return type named here has to be the one the method declares, otherwise the call is
        // not made. The same holds for the QJSValue that the import test reads from the format
        // list.
        QMetaObject::invokeMethod(proxy, "get", Q_RETURN_ARG(QVariant, value), Q_ARG(int, row),
                                  Q_ARG(QString, QStringLiteral("name_role")));
        out << value.toString();
    }
    return out;
}

// The names of the preview model's show list, in its order.
QStringList showListNames(const CPreviewDataModel* model)
{
    QStringList out;
    // The show list holds model indexes, so each position takes two steps: position to index, then
    // index to item. With b, a, c in the model and an ascending name sort, the indexes are 1, 0,
    // 2. An index without an item gives "<stale>", which shows up as a difference instead of a
    // crash.
    for (int position = 0; position < model->showlength(); ++position) {
        const SImageModelData* item = model->itemAt(model->getShowlistindex(position));
        out << (item ? item->info->basic->name : QStringLiteral("<stale>"));
    }
    return out;
}

// Takes the list by value, so the caller's copy keeps its order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Sorted by name, so a test compares which photos are selected and not the order of selection.
// Expected lists have to be written in alphabetical order.
QStringList selectedNames(const CPreviewDataModel* model)
{
    QStringList out;
    for (const SImageModelData* item : model->selectedItems())
        out << item->info->basic->name;
    out.sort();
    return out;
}

// Items made by views and repeaters have a visual parent only.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out)
{
    // The starting item counts too, and a match does not end the descent, so items of the same
    // name inside each other are all found.
    if (item->objectName() == name)
        out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}

// Gives the items in reading order, top to bottom and then left to right, so an index means a
// place on screen. Call it after the layout is done: items still at one position compare equal,
// and std::sort leaves such items in no fixed order.
QList<QQuickItem*> itemsNamed(QObject* root, const char* name)
{
    QList<QQuickItem*> out;
    // A null root, or one that is not a visual item, gives an empty list. The callers that use
    // value(index) then get a null pointer.
    if (auto* item = qobject_cast<QQuickItem*>(root))
        collect(item, QLatin1String(name), out);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF());
        const QPointF pb = b->mapToScene(QPointF());
        return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
    });
    return out;
}

// The point is in the item's own coordinates and is mapped to the window when the call is made, so
// the item must have its final place by then.
void click(QQuickWindow* window, QQuickItem* item, QPointF at = QPointF(-1, -1), Qt::KeyboardModifiers mods = {})
{
    // A negative x stands for the centre, and y is not looked at. For a menu button of 85 by 18
    // this gives (42.5, 9).
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, mods, item->mapToScene(at).toPoint());
}

// Types text into the focused item, one key at a time.
void type(QQuickWindow* window, const QString& text)
{
    // Works for Latin-1 text only, since toLatin1 turns any other character into 0. The keys go to
    // the window, so the caller first clicks the field that should have the focus.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// Qt Test runs the private slots as tests and feeds those with a matching _data slot once per row.
// Most tests start with showPhotos; the members it fills are emptied again after each test by
// cleanup, so no filter or sort setting held by one window reaches the next test.
class TestFilterBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<Frame> m_frame;
    // Keeps the items alive that the model in m_frame points to, so it may only be released after
    // m_frame.
    std::unique_ptr<LibraryFixture> m_photos;

    // Main window with the grid of the given photos and the filter row open.
    void showPhotos(const QList<Photo>& photos)
    {
        // A failed check in this helper returns from the helper and not from the test that called
        // it. The same goes for toggleEntry, waitForLayout and expectShown.
        m_frame = std::make_unique<Frame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_photos = std::make_unique<LibraryFixture>();
        m_frame->model()->setSource(makePhotos(*m_photos, photos));
        QVERIFY(QMetaObject::invokeMethod(m_frame->previewArea(), "showIconView"));
        // No filter is set yet, so the grid has to reach the full number of photos. Waiting for it
        // here means that a later change in the count comes from the test's own steps.
        QTRY_COMPARE(m_frame->iconProxy()->property("count").toInt(), photos.size());
        auto* filterButton = m_frame->find<QQuickItem>("filterButton");
        QVERIFY(filterButton);
        QTRY_VERIFY(filterButton->isVisible());
        // The filter row starts closed and this click opens it. The wait before it matters because
        // a hidden button takes no clicks.
        click(m_frame->window(), filterButton);
        QTRY_VERIFY(m_frame->find<QQuickItem>("filterRow")->isVisible());
    }

    QQuickItem* menuButton(int index) const
    {
        // The index follows the row from left to right: 0 shape, 1 format, 2 camera, 3 favorites,
        // 4 rating, 5 resolution. An index beyond that gives null.
        return itemsNamed(m_frame->find("filterRow"), "filterMenuButton").value(index);
    }

    // A popup lays its rows out when first shown: wait until every row has
    // its place, as it has long before a user's click.
    void waitForLayout(QQuickItem* content)
    {
        QVERIFY(!content->childItems().isEmpty());
        QQuickItem* column = content->childItems().first();
        QTRY_VERIFY(column->height() > 0);
        // The lambda is called on the spot, and QTRY_VERIFY evaluates the whole expression again
        // on each retry, so the positions are read afresh. Rows without height are skipped. Tops
        // at 0, 28, 56 pass; before the layout all tops are 0 and the second row fails, as 0 is
        // not below 0. Starting from -1 lets a first row at 0 through.
        QTRY_VERIFY([column] {
            qreal last = -1;
            for (QQuickItem* row : column->childItems()) {
                if (row->height() > 0 && row->y() <= last)
                    return false;
                if (row->height() > 0)
                    last = row->y();
            }
            return true;
        }());
    }

    // Clicks entry `row` of the check-box menu behind button `button`, as the
    // user does: open the menu, click the row, close the menu.
    void toggleEntry(int button, const char* menuName, int row)
    {
        // One call flips one entry, so a second call with the same arguments unticks it again.
        QObject* menu = m_frame->find(menuName);
        QVERIFY(menu);
        QQuickItem* opener = menuButton(button);
        QVERIFY(opener);
        click(m_frame->window(), opener);
        // A popup reports opened only once its enter transition is over, so the rows are no longer
        // moving when the click lands.
        QTRY_VERIFY(menu->property("opened").toBool());
        auto* content = menu->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        waitForLayout(content);
        // The rows begin 11 pixels down and are 28 high, and the click goes 10 pixels into the
        // row. Entry 2 is hit at y = 11 + 56 + 10 = 77. A change to the menu's row height or
        // padding has to be followed here.
        click(m_frame->window(), content, QPointF(30, 11 + 28 * row + 10));
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
        // Waits until the popup is gone from the screen, so that it cannot catch the next click
        // meant for a button below it.
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // The CFilterRegExp singleton of this engine.
    QObject* filters() const { return m_frame->find("filterHeader")->property("settings").value<QObject*>(); }

    // The grid shows `names` (in any order when unordered) and the preview
    // model's show list holds exactly the grid's order.
    void expectShown(const QStringList& names, bool ordered = false)
    {
        // Even when the names are compared without order, the show list is compared with the grid
        // in exact order. A show list with the right photos in the wrong places therefore fails
        // too.
        QObject* proxy = m_frame->iconProxy();
        if (ordered)
            QTRY_COMPARE(shownNames(proxy), names);
        else
            QTRY_COMPARE(sorted(shownNames(proxy)), sorted(names));
        QTRY_COMPARE(showListNames(m_frame->model()), shownNames(proxy));
        // The global flag has to say whether any photo is shown, so expectShown({}) also checks
        // that it is off.
        QCOMPARE(CGlobalValue::instance()->haveImgFile(), !names.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Runs once ahead of all test functions, so each Frame is made after the identity is set.
        CCompositionRoot::setApplicationIdentity();
    }

    void cleanup()
    {
        // Runs after each test, also after a failed one. The window goes first because its model
        // still points at the photos. Tests that use a Frame of their own leave both members
        // empty, and a reset then does nothing.
        m_frame.reset();
        m_photos.reset();
    }

    void componentLoadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("bar") << QStringLiteral("qml/filter/CFilterArea.qml");
        QTest::newRow("view menu") << QStringLiteral("qml/filter/CFilterViewMenu.qml");
    }

    void componentLoadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        // The property has to be set before the host is loaded, because it tells the host which
        // component to make while loading.
        frame.engine->rootContext()->setContextProperty(QStringLiteral("componentUnderTest"), file);
        const QString host = QFINDTESTDATA("ComponentHost.qml");
        // QFINDTESTDATA returns an empty string when it finds no such file, and this check reports
        // that before the load is tried.
        QVERIFY(!host.isEmpty());
        QCOMPARE(brevanta::test::loadQml(*frame.engine, QUrl::fromLocalFile(host)), QStringList());
        QVERIFY(frame.made());
    }

    void barShowsOverThePhotoViewsOnly()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        auto* header = frame.find<QQuickItem>("filterHeader");
        QVERIFY(header);
        // Before a photo view is opened the bar takes up no height, so it leaves no gap above the
        // other pages.
        QCOMPARE(header->height(), 0.0);
        QVERIFY(!header->isVisible());
        QVERIFY(QMetaObject::invokeMethod(frame.previewArea(), "showIconView"));
        // These checks do not retry, so the bar has to get its height within the showIconView call
        // itself.
        QCOMPARE(header->height(), 20.0);
        QVERIFY(header->isVisible());
        QVERIFY(!frame.find<QQuickItem>("filterRow")->isVisible());
        // The grid sits under the bar.
        auto* gridLoader = frame.find<QQuickItem>("gridLoader");
        QCOMPARE(gridLoader->y(), 20.0);
        QVERIFY(QMetaObject::invokeMethod(frame.previewArea(), "showRecentView"));
        QVERIFY(!header->isVisible());
    }

    void menuButtonsAreTitledAndOff()
    {
        showPhotos(named({"a.jpg"}));
        QStringList titles;
        for (QQuickItem* button : itemsNamed(m_frame->find("filterRow"), "filterMenuButton")) {
            titles << button->property("title").toString();
            QCOMPARE(button->property("isActive").toBool(), false);
            QCOMPARE(button->size(), QSizeF(85, 18));
        }
        // The titles are gathered in reading order, so this list also pins down the button numbers
        // that toggleEntry and menuButton are given in the other tests.
        QCOMPARE(titles, (QStringList{"Shape", "Format", "Camera", "Favorites", "Rating", "Resolution"}));
    }

    void shapeMenuFiltersByShape()
    {
        showPhotos({{"wide.jpg", 600, 400}, {"tall.jpg", 400, 600}, {"square.jpg", 500, 500}, {"pano.jpg", 900, 300}});
        toggleEntry(0, "shapeMenu", 0); // Landscape
        QCOMPARE(filters()->property("shapeRegexp").toInt(), 0x000001);
        expectShown({"wide.jpg", "pano.jpg"});
        QVERIFY(menuButton(0)->property("isActive").toBool());
        toggleEntry(0, "shapeMenu", 2); // Square
        // Each entry has a hex digit of its own: 0x000001 for landscape plus 0x000100 for square.
        // Ticked entries add up, so a photo passes when it fits one of them.
        QCOMPARE(filters()->property("shapeRegexp").toInt(), 0x000101);
        expectShown({"wide.jpg", "pano.jpg", "square.jpg"});
        toggleEntry(0, "shapeMenu", 0);
        toggleEntry(0, "shapeMenu", 1); // Portrait
        expectShown({"square.jpg", "tall.jpg"});
        toggleEntry(0, "shapeMenu", 1);
        toggleEntry(0, "shapeMenu", 2);
        // With nothing ticked the value is back at 0, which means no filter and not an empty grid.
        QCOMPARE(filters()->property("shapeRegexp").toInt(), 0);
        QVERIFY(!menuButton(0)->property("isActive").toBool());
        expectShown({"wide.jpg", "tall.jpg", "square.jpg", "pano.jpg"});
    }

    void formatMenuGrowsFromTheFilterListsAndFiltersBySuffix()
    {
        // The names probe the edges of the suffix match: b.PNG differs in case, d.jpeg ends in
        // JPEG and not in JPG, and png.gif has the suffix text at the wrong end.
        showPhotos(named({"a.jpg", "b.PNG", "c.tif", "d.jpeg", "png.gif"}));
        CFilterModel* lists = m_frame->hub()->filterModel();
        lists->addFormat(QStringLiteral("jpg"));
        lists->addFormat(QStringLiteral("png"));
        lists->addFormat(QStringLiteral("JPG")); // met before: no new entry
        lists->addFormat(QStringLiteral("tif"));
        QObject* menu = m_frame->find("formatMenu");
        QCOMPARE(menu->property("sourcemodel").value<QObject*>()->property("count").toInt(), 3);

        toggleEntry(1, "formatMenu", 0);
        toggleEntry(1, "formatMenu", 1);
        // The ticked formats are joined into one pattern in upper case, each with its own $.
        // Without the anchor, PNG would also be found in png.gif.
        QCOMPARE(filters()->property("formatRegexp").toString(), QStringLiteral("(JPG$|PNG$)"));
        expectShown({"a.jpg", "b.PNG"});
        toggleEntry(1, "formatMenu", 0);
        toggleEntry(1, "formatMenu", 1);
        QCOMPARE(filters()->property("formatRegexp").toString(), QString());
        expectShown({"a.jpg", "b.PNG", "c.tif", "d.jpeg", "png.gif"});
    }

    void cameraNamesWithPatternCharactersFilterExactlyTheirPhotos_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("parentheses") << 0 << QStringLiteral("(EOS\\ 5D\\ \\(II\\))") << QStringList{"one.jpg"};
        QTest::newRow("plus dot bar") << 1 << QStringLiteral("(C\\+\\ 1\\.2\\|B)") << QStringList{"two.jpg"};
        QTest::newRow("plain") << 2 << QStringLiteral("(X100)") << QStringList{"three.jpg"};
    }

    void cameraNamesWithPatternCharactersFilterExactlyTheirPhotos()
    {
        QFETCH(int, entry);
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        // The first three photos own the cameras under test. The last three are decoys that a
        // pattern without escapes would let through as well.
        QList<Photo> photos{{"one.jpg"}, {"two.jpg"}, {"three.jpg"}, {"four.jpg"}, {"five.jpg"}, {"six.jpg"}};
        photos[0].camera = "EOS 5D (II)";
        photos[1].camera = "C+ 1.2|b";
        photos[2].camera = "X100";
        photos[3].camera = "EOS 5D II"; // what "(II)" as a group would match
        photos[4].camera = "CC 1x2";    // what "C+ 1.2" unescaped would match
        photos[5].camera = "B";         // what the "|b" alternative would match
        showPhotos(photos);
        CFilterModel* lists = m_frame->hub()->filterModel();
        // Only the first three cameras go into the menu, in this order, so entry 0, 1 or 2 of the
        // test data is also the index of the photo expected.
        for (const Photo& photo : photos.mid(0, 3))
            lists->addCamera(photo.camera);
        toggleEntry(2, "cameraMenu", entry);
        QCOMPARE(filters()->property("cameraRegexp").toString(), pattern);
        expectShown(expected);
        QVERIFY(menuButton(2)->property("isActive").toBool());
    }

    void favouritesMenu_data()
    {
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("likeRegexp");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("yes") << QList<int>{0} << 1 << QStringList{"liked1.jpg", "liked2.jpg"};
        QTest::newRow("no") << QList<int>{1} << 2 << QStringList{"plain.jpg"};
        // Yes gives 1 and no gives 2, but both together give 0, the same as none: ticking both
        // lets all photos through, so there is nothing left to filter.
        QTest::newRow("yes and no") << QList<int>{0, 1} << 0 << QStringList{"liked1.jpg", "liked2.jpg", "plain.jpg"};
    }

    void favouritesMenu()
    {
        QFETCH(QList<int>, entries);
        QFETCH(int, likeRegexp);
        QFETCH(QStringList, expected);
        QList<Photo> photos{{"liked1.jpg"}, {"plain.jpg"}, {"liked2.jpg"}};
        photos[0].like = true;
        photos[2].like = true;
        showPhotos(photos);
        for (int entry : entries)
            toggleEntry(3, "likeMenu", entry);
        QCOMPARE(filters()->property("likeRegexp").toInt(), likeRegexp);
        expectShown(expected);
    }

    void ratingMenuTakesEveryCheckedStarCount()
    {
        QList<Photo> photos;
        // The photo's number, its star count and its row in the rating menu are the same, with row
        // 0 for photos without a rating.
        for (int stars = 0; stars <= 5; ++stars) {
            photos << Photo{QStringLiteral("r%1.jpg").arg(stars)};
            photos.last().rating = stars;
        }
        showPhotos(photos);
        toggleEntry(4, "ratingMenu", 0); // None
        toggleEntry(4, "ratingMenu", 3); // three stars
        toggleEntry(4, "ratingMenu", 5); // five stars
        // One hex digit per row, counted from the right: row 0 adds 0x1, row 3 adds 0x1000 and row
        // 5 adds 0x100000, which makes 0x101001.
        QCOMPARE(filters()->property("ratingRegexp").toInt(), 0x101001);
        expectShown({"r0.jpg", "r3.jpg", "r5.jpg"});
        QVERIFY(menuButton(4)->property("isActive").toBool());
    }

    void resolutionFieldsLimitWidthAndHeight()
    {
        showPhotos({{"small.jpg", 300, 200}, {"mid.jpg", 1200, 800}, {"big.jpg", 4000, 3000}});
        QObject* minWidth = m_frame->find("minWidthField");
        QObject* maxWidth = m_frame->find("maxWidthField");
        QObject* maxHeight = m_frame->find("maxHeightField");
        QVERIFY(minWidth && maxWidth && maxHeight);
        // A maximum of 0 is no maximum.
        maxWidth->setProperty("text", "0");
        // A maximum of 0 or an empty field is stored as 100000, so the filter can compare in the
        // same way with or without a limit. The button stays off, since this value counts as no
        // limit.
        QCOMPARE(filters()->property("maxwidth").toInt(), 100000);
        QVERIFY(!menuButton(5)->property("isActive").toBool());
        expectShown({"small.jpg", "mid.jpg", "big.jpg"});
        minWidth->setProperty("text", "1000");
        QVERIFY(menuButton(5)->property("isActive").toBool());
        expectShown({"mid.jpg", "big.jpg"});
        // Both limits apply together: the minimum width of 1000 has dropped the photo 300 wide,
        // and the maximum height of 2000 now drops the one 3000 high, leaving 1200 by 800.
        maxHeight->setProperty("text", "2000");
        expectShown({"mid.jpg"});
        maxHeight->setProperty("text", "");
        QCOMPARE(filters()->property("maxheight").toInt(), 100000);
        expectShown({"mid.jpg", "big.jpg"});

        // Clear All resets the fields, the values and every menu.
        toggleEntry(0, "shapeMenu", 1);
        // The three photos are all wider than high, so the portrait filter leaves nothing. Clear
        // All is then tried with a field and a menu set at once.
        expectShown({});
        click(m_frame->window(), m_frame->find<QQuickItem>("clearAllButton"));
        QCOMPARE(minWidth->property("text").toString(), QString());
        QCOMPARE(filters()->property("minwidth").toInt(), 0);
        QCOMPARE(filters()->property("shapeRegexp").toInt(), 0);
        for (int button = 0; button < 6; ++button)
            QVERIFY(!menuButton(button)->property("isActive").toBool());
        expectShown({"small.jpg", "mid.jpg", "big.jpg"});
    }

    void searchIsLiteralAndCaseInsensitive_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("parentheses") << "IMG_(1)" << QStringList{"IMG_(1).jpg", "img_(1) b.png"};
        // Only one name has the dot right after the closing parenthesis; in "img_(1) b.png" a
        // space follows it.
        QTest::newRow("closing") << ")." << QStringList{"IMG_(1).jpg"};
        // Taken as a pattern, a lone parenthesis would not even be valid, so this row passes only
        // if the text is matched literally.
        QTest::newRow("unbalanced") << "(" << QStringList{"IMG_(1).jpg", "img_(1) b.png", "a(b.jpg"};
        QTest::newRow("dot") << "." << QStringList{"IMG_(1).jpg", "IMG_1.jpg", "img_(1) b.png", "a(b.jpg", "x.y"};
        // Finds IMG_1.jpg in spite of the case, but not IMG_(1).jpg, because the parenthesis
        // stands between the underscore and the digit.
        QTest::newRow("lower case") << "img_1" << QStringList{"IMG_1.jpg"};
        QTest::newRow("nothing passes") << "zzz" << QStringList{};
    }

    void searchIsLiteralAndCaseInsensitive()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        showPhotos(named({"IMG_(1).jpg", "IMG_1.jpg", "img_(1) b.png", "a(b.jpg", "x.y"}));
        auto* field = m_frame->find<QQuickItem>("searchField");
        QVERIFY(field);
        click(m_frame->window(), field);
        type(m_frame->window(), typed);
        // Compared without a retry, so the setting has to follow each key at once, with no delay
        // after typing.
        QCOMPARE(filters()->property("searchtext").toString(), typed);
        expectShown(expected);
        // The clear button shows while there is text and empties the field.
        auto* clear = m_frame->find<QQuickItem>("searchClear");
        QVERIFY(clear->isVisible());
        click(m_frame->window(), clear);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!clear->isVisible());
        expectShown({"IMG_(1).jpg", "IMG_1.jpg", "img_(1) b.png", "a(b.jpg", "x.y"});
    }

    void viewMenuSortsByKeyAndOrder()
    {
        // The values are spread so that the keys give different orders. Descending, size gives b,
        // a, c (5000, 900, 100), resolution gives c, a, b (300, 200, 100 pixels wide) and rating
        // gives c, b, a (5, 2, 0).
        QList<Photo> photos{{"b.jpg", 100, 100}, {"c.jpg", 300, 300}, {"a.jpg", 200, 200}};
        photos[0].time = "2024-05-01 10:00:00";
        photos[1].time = "2023-01-01 10:00:00";
        photos[2].time = "2025-02-01 10:00:00";
        photos[0].size = 5000;
        photos[1].size = 100;
        photos[2].size = 900;
        photos[0].rating = 2;
        photos[1].rating = 5;
        photos[2].rating = 0;
        showPhotos(photos);
        // At first: by date, newest first.
        expectShown({"a.jpg", "b.jpg", "c.jpg"}, true);

        QObject* menu = m_frame->find("filterViewMenu");
        click(m_frame->window(), m_frame->find<QQuickItem>("optionsButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        waitForLayout(menu->property("contentItem").value<QQuickItem*>());
        // Taken once, after the layout, since the list is ordered by position. The menu stays open
        // through all the clicks below, so the pointers are used again without a new lookup.
        const QList<QQuickItem*> keys = itemsNamed(menu->property("contentItem").value<QQuickItem*>(), "sortKey");
        QCOMPARE(keys.size(), 5);
        auto key = [&](int row) { click(m_frame->window(), keys.at(row), QPointF(40, 10)); };

        // The first click of all, on another key, sorts ascending.
        key(1);
        // The number stored is the row of the key: 0 date, 1 name, 2 resolution, 3 size, 4 rating.
        QCOMPARE(filters()->property("ordername").toInt(), 1);
        QCOMPARE(filters()->property("orderasc").toBool(), true);
        // By name ascending the order is the same a, b, c as by date before, so the two settings
        // above are what shows that the click took effect.
        expectShown({"a.jpg", "b.jpg", "c.jpg"}, true);
        QVERIFY(keys.at(1)->property("checked").toBool());
        auto* arrow = itemsNamed(keys.at(1), "sortOrder").value(0);
        QVERIFY(arrow && arrow->isVisible());
        QCOMPARE(arrow->property("source").toUrl(), QUrl("qrc:/res/filter/shengxu.png"));
        // The checked key again: reversed.
        key(1);
        QCOMPARE(filters()->property("orderasc").toBool(), false);
        QCOMPARE(arrow->property("source").toUrl(), QUrl("qrc:/res/filter/jiangxu.png"));
        expectShown({"c.jpg", "b.jpg", "a.jpg"}, true);
        // Another key: by it, descending.
        key(3);
        QCOMPARE(filters()->property("orderasc").toBool(), false);
        expectShown({"b.jpg", "a.jpg", "c.jpg"}, true);
        // The arrow belongs to the name row and is hidden once another key is the checked one.
        QVERIFY(!arrow->isVisible());
        key(2); // resolution
        expectShown({"c.jpg", "a.jpg", "b.jpg"}, true);
        // A second click on the checked key turns the order round: 100, 200, 300 pixels wide, so
        // b, a, c.
        key(2);
        expectShown({"b.jpg", "a.jpg", "c.jpg"}, true);
        key(4); // rating
        expectShown({"c.jpg", "b.jpg", "a.jpg"}, true);
        key(0); // date, newest first
        expectShown({"a.jpg", "b.jpg", "c.jpg"}, true);
        key(0);
        expectShown({"c.jpg", "b.jpg", "a.jpg"}, true);
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
    }

    void viewMenuSwitchesBetweenGridAndList()
    {
        showPhotos(named({"b.jpg", "a.jpg", "c.jpg"}));
        // The settings are written directly here, past the menu, to give both views a known order
        // before the switch.
        filters()->setProperty("ordername", 1);
        filters()->setProperty("orderasc", true);
        expectShown({"a.jpg", "b.jpg", "c.jpg"}, true);
        QObject* menu = m_frame->find("filterViewMenu");
        click(m_frame->window(), m_frame->find<QQuickItem>("optionsButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        waitForLayout(menu->property("contentItem").value<QQuickItem*>());
        const QList<QQuickItem*> modes = itemsNamed(menu->property("contentItem").value<QQuickItem*>(), "viewMode");
        QCOMPARE(modes.size(), 2);
        QVERIFY(modes.at(0)->property("checked").toBool());
        click(m_frame->window(), modes.at(1), QPointF(40, 10));
        QCOMPARE(filters()->property("modelviewtype").toInt(), 1);
        QVERIFY(m_frame->previewArea()->property("isshowlist").toBool());
        QObject* table = nullptr;
        // The lookup is repeated inside the wait, because the table may not exist yet right after
        // the click. The loop ends as soon as it is found.
        QTRY_VERIFY((table = m_frame->find("tableList")) != nullptr);
        QTRY_VERIFY(table->property("visible").toBool());
        QTRY_COMPARE(table->property("count").toInt(), 3);
        // The list's own proxy sorts alike and keeps the show list as it is.
        QObject* tableProxy = m_frame->find("tableProxy");
        QVERIFY(tableProxy);
        QTRY_COMPARE(shownNames(tableProxy), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(showListNames(m_frame->model()), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QVERIFY(modes.at(1)->property("checked").toBool());
        // One proxy works at a time: the hidden grid's proxy holds no rows
        // and a new order is written by the list alone.
        QObject* gridProxy = m_frame->iconProxy();
        QTRY_VERIFY(!gridProxy->property("active").toBool());
        // If the hidden proxy kept its rows, two proxies would write the one show list and the
        // last writer would win.
        QCOMPARE(gridProxy->property("count").toInt(), 0);
        filters()->setProperty("orderasc", false);
        QTRY_COMPARE(showListNames(m_frame->model()), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
        QCOMPARE(gridProxy->property("count").toInt(), 0);
        // Switched elsewhere, the checks follow, and the grid takes its rows back.
        QVERIFY(QMetaObject::invokeMethod(m_frame->previewArea(), "showIconView"));
        QVERIFY(modes.at(0)->property("checked").toBool());
        QVERIFY(!modes.at(1)->property("checked").toBool());
        QVERIFY(m_frame->find<QQuickItem>("gridLoader")->isVisible());
        QTRY_VERIFY(gridProxy->property("active").toBool());
        QVERIFY(!tableProxy->property("active").toBool());
        QTRY_COMPARE(gridProxy->property("count").toInt(), 3);
        QTRY_COMPARE(shownNames(gridProxy), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
        filters()->setProperty("orderasc", true);
        QTRY_COMPARE(showListNames(m_frame->model()), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    }

    void showListFollowsTheSortAfterNewViewData()
    {
        showPhotos(named({"b.jpg", "a.jpg", "c.jpg"}));
        // Only the key is set. The direction is still the initial descending one, hence c, b, a.
        filters()->setProperty("ordername", 1);
        expectShown({"c.jpg", "b.jpg", "a.jpg"}, true);
        // New photos for the views: the show list starts in model order and,
        // on the hub's announcement, takes the views' order at once.
        LibraryFixture more;
        m_frame->model()->setSource(makePhotos(more, named({"e.jpg", "d.jpg", "f.jpg"})));
        // The new photos stand in the order they were given, as the sort has not been written to
        // the show list yet.
        QCOMPARE(showListNames(m_frame->model()), (QStringList{"e.jpg", "d.jpg", "f.jpg"}));
        emit m_frame->hub()->modelDataChange();
        // Compared directly after the emit and without a retry: the reordering has to happen
        // inside the signal's handlers, not in a later turn of the event loop.
        QCOMPARE(showListNames(m_frame->model()), (QStringList{"f.jpg", "e.jpg", "d.jpg"}));
        expectShown({"f.jpg", "e.jpg", "d.jpg"}, true);
        // The photos in `more` are local and end with this function, ahead of cleanup. The model
        // lets go of them and the window is destroyed here, while they still exist.
        m_frame->model()->clear();
        m_frame.reset(); // before the photos go
    }

    void importFillsTheFormatMenuAndLoadingANodeKeepsTheSort()
    {
        // Sets up the window itself instead of calling showPhotos, since the photos come from an
        // import of real files.
        m_frame = std::make_unique<Frame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        QTemporaryDir folder;
        const QStringList files{"b.jpg", "c.png", "a.jpg"};
        for (const QString& file : files) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(folder.filePath(file)));
        }
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("toolBar"), "scanPath",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(folder.path()).toString())));
        // The import gets up to 20 seconds, as it has to read files from disk before the grid can
        // fill.
        QTRY_COMPARE_WITH_TIMEOUT(m_frame->iconProxy()->property("count").toInt(), 3, 20000);
        QObject* manager = m_frame->find("dialogManager");
        // The import dialog must be gone or hidden before the next click, otherwise it could lie
        // over the filter button.
        QTRY_VERIFY(!manager->property("importDialog").value<QObject*>()
                    || !manager->property("importDialog").value<QObject*>()->property("visible").toBool());
        click(m_frame->window(), m_frame->find<QQuickItem>("filterButton"));
        QTRY_VERIFY(m_frame->find<QQuickItem>("filterRow")->isVisible());
        QObject* formats = m_frame->find("formatMenu")->property("sourcemodel").value<QObject*>();
        QTRY_COMPARE(formats->property("count").toInt(), 2);
        // The formats the import met, each filtering its photos.
        QStringList met;
        for (int row = 0; row < 2; ++row) {
            QJSValue entry;
            QVERIFY(QMetaObject::invokeMethod(formats, "get", Q_RETURN_ARG(QJSValue, entry), Q_ARG(int, row)));
            met << entry.property(QStringLiteral("filtername")).toString();
        }
        QCOMPARE(sorted(met), (QStringList{"JPG", "PNG"}));
        // The entries stand in the order the import met the formats, which the test does not
        // assume. It looks up the row of PNG instead.
        const int png = met.indexOf(QStringLiteral("PNG"));
        toggleEntry(1, "formatMenu", png);
        expectShown({"c.png"});
        toggleEntry(1, "formatMenu", png);
        filters()->setProperty("ordername", 1);
        filters()->setProperty("orderasc", true);
        expectShown({"a.jpg", "b.jpg", "c.png"}, true);

        // "All" again: the model takes the node's photos in import order and
        // the show list follows the views' sort.
        QObject* tree = m_frame->find("naviTree");
        auto* treeItem = qobject_cast<QQuickItem*>(tree);
        QVERIFY(treeItem);
        QTRY_VERIFY(m_frame->find("gridLoader")->property("visible").toBool());
        // Rows of the tree are 28 high and the click goes to the middle of one: 28 + 14 = 42 is
        // the second row, and 2 * 28 + 14 = 70 below is the third.
        QTest::mouseClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier,
                          treeItem->mapToScene(QPointF(60, 28 + 14)).toPoint()); // "Favorites"
        // None of the imported photos is a favorite, so this node empties the views. Going back to
        // "All" then has to load the photos anew.
        expectShown({});
        QTest::mouseClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier,
                          treeItem->mapToScene(QPointF(60, 2 * 28 + 14)).toPoint()); // "All"
        expectShown({"a.jpg", "b.jpg", "c.png"}, true);
        filters()->setProperty("orderasc", false);
        expectShown({"c.png", "b.jpg", "a.jpg"}, true);
    }

    void selectionFollowsTheShownOrder()
    {
        showPhotos(named({"b.jpg", "d.jpg", "a.jpg", "c.jpg", "e.png"}));
        filters()->setProperty("ordername", 1);
        filters()->setProperty("orderasc", false);
        expectShown({"e.png", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}, true);
        QQuickWindow* window = m_frame->window();
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_COMPARE(itemsNamed(grid, "iconCell").size(), 5);
        // A click on the second cell selects the second photo shown.
        click(window, grid, QPointF(2 + 165 + 80, 2 + 50));
        // The click was at x = 2 + 165 + 80 = 247: past the margin of 2 and one cell of 165, then
        // 80 into the second cell. In descending name order that is d.jpg.
        QTRY_COMPARE(selectedNames(m_frame->model()), QStringList{"d.jpg"});
        // The rubber band over the first three cells.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(3, 50)).toPoint());
        // The pointer moves in steps from 40 to 400, as a drag would, instead of jumping. The
        // third cell runs from 2 + 2 * 165 = 332 to 497, so the last step ends inside it.
        for (int x = 40; x <= 400; x += 60)
            QTest::mouseMove(window, grid->mapToScene(QPointF(x, 60)).toPoint());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(400, 60)).toPoint());
        QTRY_COMPARE(selectedNames(m_frame->model()), (QStringList{"c.jpg", "d.jpg", "e.png"}));
        // With a filter, select all reaches the shown photos only.
        QObject* icons = m_frame->iconView();
        QVERIFY(QMetaObject::invokeMethod(icons, "selectNone"));
        QCOMPARE(selectedNames(m_frame->model()), QStringList());
        click(window, m_frame->find<QQuickItem>("searchField"));
        type(window, ".jpg");
        expectShown({"d.jpg", "c.jpg", "b.jpg", "a.jpg"}, true);
        QVERIFY(QMetaObject::invokeMethod(icons, "selectAll"));
        // e.png is filtered out by ".jpg" and must stay unselected, although it is still in the
        // model.
        QCOMPARE(selectedNames(m_frame->model()), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        // The first cell of the filtered grid is the first photo shown.
        QTRY_COMPARE(itemsNamed(grid, "iconCell").size(), 4);
        click(window, grid, QPointF(2 + 80, 2 + 50));
        // Before the filter the first cell was e.png. Getting d.jpg proves that the click is
        // resolved through the shown order and not by the old position.
        QTRY_COMPARE(selectedNames(m_frame->model()), QStringList{"d.jpg"});
    }

    void ratingChangeUnderTheRatingSortKeepsTheShowListInStep()
    {
        QList<Photo> photos{{"a.jpg"}, {"b.jpg"}, {"c.jpg"}};
        photos[0].rating = 1;
        photos[1].rating = 2;
        photos[2].rating = 3;
        showPhotos(photos);
        filters()->setProperty("ordername", 4);
        expectShown({"c.jpg", "b.jpg", "a.jpg"}, true);
        // Index 0 is the place in the model, a.jpg, and not the first photo shown. Its rating goes
        // from 1 to 5, so the descending order changes from c, b, a to a, c, b.
        m_frame->model()->setStarts(0, 5);
        expectShown({"a.jpg", "c.jpg", "b.jpg"}, true);
    }

    // Writes screenshots of the bar and its menus into
    // BREVANTA_SCREENSHOT_DIR, when set.
    void screenshots()
    {
        // An unset and an empty variable are treated alike: the test is skipped.
        const QString out = qEnvironmentVariable("BREVANTA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("BREVANTA_SCREENSHOT_DIR is not set");
        QList<Photo> photos;
        // The number is padded to four digits, so the names run from IMG_0000.jpg to IMG_0023.jpg
        // and all of them still match the text typed further down.
        for (int i = 0; i < 24; ++i)
            photos << Photo{QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))};
        showPhotos(photos);
        CFilterModel* lists = m_frame->hub()->filterModel();
        lists->addFormat(QStringLiteral("jpg"));
        lists->addFormat(QStringLiteral("png"));
        lists->addCamera(QStringLiteral("EOS 5D (II)"));
        lists->addCamera(QStringLiteral("None"));
        QQuickWindow* window = m_frame->window();
        auto shoot = [&](const QString& name) {
            // The pause gives popups and hover effects time to settle before the window is
            // grabbed. Saving does not create the folder, so it has to exist already.
            QTest::qWait(300);
            QVERIFY(window->grabWindow().save(QDir(out).filePath(QStringLiteral("filter-%1.png").arg(name))));
        };
        // Leaves one format ticked, so the pictures show a checked entry and an active button.
        toggleEntry(1, "formatMenu", 0);
        click(window, menuButton(1));
        shoot(QStringLiteral("format"));
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("formatMenu"), "close"));
        click(window, menuButton(4));
        shoot(QStringLiteral("rating"));
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("ratingMenu"), "close"));
        click(window, menuButton(5));
        shoot(QStringLiteral("resolution"));
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("resolutionMenu"), "close"));
        click(window, m_frame->find<QQuickItem>("searchField"));
        type(window, "IMG_00");
        click(window, m_frame->find<QQuickItem>("optionsButton"));
        shoot(QStringLiteral("viewmenu"));
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is declared in a source
// file, so its meta-object code has to be compiled along with it.
BREVANTA_TEST_MAIN(TestFilterBar)
#include "tst_filterbar.moc"
