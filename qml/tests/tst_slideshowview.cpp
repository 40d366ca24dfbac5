// The slideshow view, its panels and the preview dialog on the real engine
// and back end: they load without a warning, the tool bar's Slideshow button
// shows the view, and a preview started from it delivers frames to the
// painted item until the dialog is closed.

#include "AppFrame.h"
#include "FixtureTools.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/CSetup.h"
#include "editor/CImgEditProvider.h"
#include "records/SBasicInfo.h"
#include "records/SImageInfo.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SImageModelData.h"
#include "records/SPageStyle.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CMusic.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "slideshow/LTPreViewVideo.h"
#include "TestMain.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void collect(QObject* object, const QString& name, QList<QQuickItem*>& out, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (object->objectName() == name)
            out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, name, out, seen);
    }
    for (QObject* child : object->children())
        collect(child, name, out, seen);
}

QQuickItem* named(QObject* root, const QString& name)
{
    QList<QQuickItem*> found;
    QSet<QObject*> seen;
    collect(root, name, found, seen);
    return found.value(0);
}

void click(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window, button, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Drags with the left button held, in steps, as a hand does.
void drag(QQuickWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from + (to - from) * step / 10, 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to, 10);
}

// Selects everything in the focused field, types text and ends with Enter
// unless told not to.
void retype(QQuickWindow* window, const QString& text, bool enter = true)
{
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    if (enter)
        QTest::keyClick(window, Qt::Key_Return);
}

// Frame number `index` of a video (the last one for -1), decoded by ffmpeg.
QImage videoFrame(const QString& video, int index, const QString& scratch)
{
    const QString png = scratch + QStringLiteral("/frame.png");
    QFile::remove(png);
    const QStringList args = index < 0
        ? QStringList{"-nostdin", "-v", "error", "-y", "-sseof", "-1", "-i", video, "-update", "1", png}
        : QStringList{"-nostdin", "-v", "error", "-y", "-i", video, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(index),
                      "-frames:v", "1", png};
    if (!brevanta::test::runTool(QStringLiteral("ffmpeg"), args))
        return QImage();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Where two frames differ clearly (more than 60 in a channel): the bounding
// box and the number of such pixels, and how many of them lie outside box.
struct SDifference
{
    QRect bounds;
    int count = 0;
    int outside = 0;
    QList<QRect> boundsIn; // the bounding box of those inside each box
};

// As above for several boxes: outside counts the pixels outside all of them.
SDifference difference(const QImage& a, const QImage& b, const QList<QRect>& boxes)
{
    SDifference d;
    for (int k = 0; k < boxes.size(); ++k)
        d.boundsIn << QRect();
    if (a.size() != b.size())
        return d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int delta = qMax(qAbs(qRed(p[x]) - qRed(q[x])),
                                   qMax(qAbs(qGreen(p[x]) - qGreen(q[x])), qAbs(qBlue(p[x]) - qBlue(q[x]))));
            if (delta <= 60)
                continue;
            ++d.count;
            d.bounds |= QRect(x, y, 1, 1);
            bool inside = false;
            for (int k = 0; k < boxes.size(); ++k) {
                if (boxes[k].contains(x, y)) {
                    d.boundsIn[k] |= QRect(x, y, 1, 1);
                    inside = true;
                }
            }
            if (!inside)
                ++d.outside;
        }
    }
    return d;
}

SDifference difference(const QImage& a, const QImage& b, const QRect& box)
{
    return difference(a, b, QList<QRect>{box});
}

// An item's rectangle in the 1920-wide design space of the canvas it lies on.
QRect designRect(QQuickItem* item, QQuickItem* container)
{
    const double rate = CGlobalValue::instance()->windowRate();
    const QRectF shown = item->mapRectToItem(container, QRectF(0, 0, item->width(), item->height()));
    return QRectF(shown.x() / rate, shown.y() / rate, shown.width() / rate, shown.height() / rate).toAlignedRect();
}

} // namespace

class TestSlideshowView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_folder;

    QObject* slideView() const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String("slideView") ? view : nullptr;
    }

    void importPhotos(int count)
    {
        m_folder = std::make_unique<QTemporaryDir>();
        for (int k = 0; k < count; ++k) {
            QImage image(QSize(800, 600), QImage::Format_RGB32);
            image.fill(QColor(30 + 200 * k / qMax(1, count - 1), 140, 90));
            QVERIFY(image.save(m_folder->filePath(QStringLiteral("p%1.png").arg(k))));
        }
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_frame->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->window()));
        m_frame->importThroughToolBar(m_folder->path(), count);
    }

    void openSlideshow()
    {
        auto* button = m_frame->find<QQuickItem>("slideButton");
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        click(m_frame->window(), button);
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Slideshow"));
        QTRY_VERIFY(slideView());
    }

    // Exports the show as the export dialog does with its defaults
    // (1920x1080, 25 frames a second); the video is moved to path, so the
    // export folder is empty for the next one. False when none was written.
    bool exportShow(const QString& path)
    {
        const QString folder = CAppSettings::instance()->liveSetup()->path4export();
        LTPreViewVideo* renderer = m_frame->hub()->previewVideo();
        QSignalSpy ended(renderer, &LTPreViewVideo::endVideoprocess);
        QMetaObject::invokeMethod(m_frame->find("toolBar"), "sigExport");
        QObject* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = m_frame->find("exportDialog")) && dialog->property("visible").toBool()); }();
        if (!dialog)
            return false;
        [&] { QTRY_VERIFY(m_frame->find("encoderBox")); }();
        QMetaObject::invokeMethod(dialog, "startExport");
        [&] { QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1 && !renderer->isRunning(), 120000); }();
        // The progress dialog has gone, so the canvas takes the clicks again.
        QObject* progress = m_frame->find("exportProgress");
        [&] { QTRY_VERIFY(!progress->property("visible").toBool()); }();
        QTest::qWait(300);
        // The progress dialog showed the frames as they were rendered.
        auto* frames = progress->findChild<QObject*>(QStringLiteral("progressFrame"));
        int shown = 0;
        if (frames)
            QMetaObject::invokeMethod(frames, "framesShown", Q_RETURN_ARG(int, shown));
        [&] { QVERIFY2(shown > 0, "the progress dialog showed no frame"); }();
        if (shown == 0)
            return false;
        // The end says where the video went, and the user closes the word.
        QObject* done = nullptr;
        [&] { QTRY_VERIFY((done = m_frame->find("exportDoneDialog")) && done->property("visible").toBool()); }();
        if (!done)
            return false;
        [&] {
            QCOMPARE(done->property("savedPath").toString(), renderer->savedPath());
            QVERIFY(done->property("message").toString().contains(renderer->savedPath()));
        }();
        click(m_frame->window(), named(done, QStringLiteral("exportDoneOk")));
        [&] { QTRY_VERIFY(!done->property("visible").toBool()); }();
        const QStringList written = QDir(folder).entryList({"*.mp4"}, QDir::Files);
        return written.size() == 1 && QFile::rename(QDir(folder).filePath(written.first()), path);
    }

    QQuickItem* canvas() const { return named(slideView(), QStringLiteral("pictureContainer")); }

    // Opens the titles panel once the templates are read; its 24 template cells.
    QList<QQuickItem*> openTitleCells()
    {
        QList<QQuickItem*> cells;
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        [&] { QTRY_VERIFY(templates->isFinished() && templates->titleStyle(0)); }();
        QList<QQuickItem*> tabs;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("editorTab"), tabs, seen);
        click(m_frame->window(), tabs.value(2));
        [&] { QTRY_VERIFY(named(slideView(), QStringLiteral("titleGrid"))); }();
        for (QQuickItem* child : named(slideView(), QStringLiteral("titleGrid"))->childItems())
            if (child->property("chosen").isValid())
                cells << child;
        return cells;
    }

private slots:
    void initTestCase()
    {
        CCompositionRoot::setApplicationIdentity();
    }
    void cleanup()
    {
        m_frame.reset();
        m_folder.reset();
    }

    void componentLoadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("slideshow view") << QStringLiteral("qml/preview/CSlideViewArea.qml");
        QTest::newRow("transitions") << QStringLiteral("qml/preview/slide/CSubAnimalEdit.qml");
        QTest::newRow("openers and endings") << QStringLiteral("qml/preview/slide/CSubStartEnd.qml");
        QTest::newRow("titles") << QStringLiteral("qml/preview/slide/CSubText.qml");
        QTest::newRow("music") << QStringLiteral("qml/preview/slide/CSubMusic.qml");
        QTest::newRow("preview dialog") << QStringLiteral("qml/dialog/CPreviewDialog.qml");
    }
    void componentLoadsCleanly()
    {
        QFETCH(QString, file);
        AppFrame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    void everyPanelOpensInTheView()
    {
        importPhotos(2);
        openSlideshow();
        QList<QQuickItem*> tabs;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("editorTab"), tabs, seen);
        QCOMPARE(tabs.size(), 4);
        const QStringList panels = {"animalPanel", "startEndPanel", "textPanel", "musicPanel"};
        for (int k = 0; k < tabs.size(); ++k) {
            click(m_frame->window(), tabs[k]);
            QTRY_VERIFY(named(slideView(), panels[k]));
        }
    }

    void choosingATransitionStoresItInThePhoto()
    {
        importPhotos(2);
        openSlideshow();
        m_frame->hub()->setImgIndex(1);
        QTRY_VERIFY(named(slideView(), QStringLiteral("animalGrid")));
        auto* grid = named(slideView(), QStringLiteral("animalGrid"));
        // The third cell of the first row: kind 2.
        QTest::mouseClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier,
                          grid->mapToScene(QPointF(96 * 2 + 40, 30)).toPoint());
        QTRY_COMPARE(m_frame->hub()->animalIndex(), 2);
        QCOMPARE(m_frame->model()->itemAt(m_frame->hub()->imgDataIndex())->animalIndex, 2);
    }

    // A title typed and not confirmed is what a transition click saves with
    // the photo: the field gives up its text as it is typed.
    void aTransitionClickKeepsTheTitleBeingTyped()
    {
        importPhotos(2);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        const QList<QQuickItem*> cells = openTitleCells();
        QCOMPARE(cells.size(), 24);
        QQuickItem* cell = cells.first();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cell));
        QQuickItem* box = named(slideView(), QStringLiteral("titleTextBox"));
        QTRY_VERIFY(m_frame->hub()->hasTxt() && box->isVisible());
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(box));
        QTRY_VERIFY(box->property("editing").toBool());
        retype(window, QStringLiteral("KEPT"), false);

        QList<QQuickItem*> tabs;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("editorTab"), tabs, seen);
        click(window, tabs.value(0));
        QTRY_VERIFY(named(slideView(), QStringLiteral("animalGrid")));
        auto* grid = named(slideView(), QStringLiteral("animalGrid"));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(96 + 40, 30)).toPoint());
        SImageModelData* photo = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QTRY_VERIFY(photo->title);
        QCOMPARE(photo->title->texts.first()->text, QStringLiteral("KEPT"));
        QCOMPARE(photo->animalIndex, 1);
    }

    void previewDeliversFramesUntilClosed()
    {
        importPhotos(3);
        openSlideshow();
        auto* play = named(slideView(), QStringLiteral("fast_play"));
        QVERIFY(play);
        LTPreViewVideo* renderer = m_frame->hub()->previewVideo();
        click(m_frame->window(), play);
        QObject* manager = m_frame->find("dialogManager");
        QTRY_VERIFY(manager->property("previewDialog").value<QObject*>());
        QObject* dialog = manager->property("previewDialog").value<QObject*>();
        QTRY_VERIFY(dialog->property("visible").toBool());
        QQuickItem* frame = named(dialog, QStringLiteral("previewFrame"));
        QVERIFY(frame);
        auto framesShown = [frame] {
            int n = 0;
            QMetaObject::invokeMethod(frame, "framesShown", Q_RETURN_ARG(int, n));
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(framesShown() >= 5, 20000);
        QVERIFY(renderer->isRunning());

        QTRY_VERIFY(dialog->property("opened").toBool()); // its opening transition is over
        click(m_frame->window(), named(dialog, QStringLiteral("dialogClose")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->isRunning(), 5000);
        QTest::qWait(100); // frames already queued are drawn
        const int shown = framesShown();
        QTest::qWait(300);
        QCOMPARE(framesShown(), shown);
        QVERIFY(shown < renderer->framesRendered() + 2);
        QVERIFY(renderer->framesRendered() < 3 * 31);
    }

    // Stepping through the show: the canvas, the strip and the counter agree
    // on entry, the pages have their own counter text, and after a node of
    // the navigation tree the tool bar's Slideshow button opens the show.
    void steppingThroughTheShow()
    {
        importPhotos(3);
        // The grid's current photo is the third; the show starts at its first.
        m_frame->hub()->setImgIndex(2);
        openSlideshow();
        QQuickItem* counter = named(slideView(), QStringLiteral("photoCounter"));
        QVERIFY(counter);
        const int row = m_frame->hub()->imgIndex();
        QCOMPARE(row, 0);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("%1/3").arg(row + 1));
        const QString shownPath = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex())->info->basic->path;
        const QColor expected = QImage(shownPath).pixelColor(400, 300);
        QTRY_COMPARE(m_frame->hub()->editProvider()->currentImage().pixelColor(400, 300), expected);

        m_frame->hub()->setImgIndex(-1);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Opener"));
        QVERIFY(!counter->property("truncated").toBool());
        QVERIFY(counter->width() >= counter->property("contentWidth").toReal());
        m_frame->hub()->setImgIndex(3);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Ending"));
        QVERIFY(counter->width() >= counter->property("contentWidth").toReal());

        // "All" is the third row of the tree.
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("naviArea"), "pickRowAt", Q_ARG(QVariant, 2 * 28 + 14),
                                          Q_ARG(QVariant, false)));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        QObject* grid = m_frame->find("gridLoader");
        QTRY_VERIFY(grid->property("visible").toBool());
        openSlideshow();
        QTRY_VERIFY(!grid->property("visible").toBool());
        // Left at the ending, entered again: the first slide, not the ending.
        QCOMPARE(m_frame->hub()->imgIndex(), 0);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("1/3"));
        const QString first = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex())->info->basic->path;
        QTRY_COMPARE(m_frame->hub()->editProvider()->currentImage().pixelColor(400, 300), QImage(first).pixelColor(400, 300));
    }

    // Under a filter the show is the photos the grid shows: on entry the
    // canvas, the strip's highlighted cell and the counter name the first of
    // them, and the step after the last shown one is the ending, on entry
    // and on entering again.
    void enteringFromAFilteredGrid()
    {
        importPhotos(12);
        QObject* filters = m_frame->find("filterHeader")->property("settings").value<QObject*>();
        QVERIFY(filters->setProperty("searchtext", QStringLiteral("p1")));
        // p1, p10 and p11; the grid's current photo is the last of them.
        QTRY_COMPARE(m_frame->model()->showlength(), 3);
        m_frame->hub()->setImgIndex(2);
        for (int entry = 0; entry < 2; ++entry) {
            openSlideshow();
            QQuickItem* counter = named(slideView(), QStringLiteral("photoCounter"));
            QVERIFY(counter);
            QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("1/3"));
            QCOMPARE(m_frame->hub()->imgIndex(), 0);
            QList<QQuickItem*> cells;
            QSet<QObject*> seen;
            collect(slideView(), QStringLiteral("slideCell"), cells, seen);
            QTRY_COMPARE(cells.size(), 3);
            QStringList current;
            for (QQuickItem* cell : qAsConst(cells))
                if (cell->property("current").toBool())
                    current << cell->property("path").toString();
            const QString shownPath = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex())->info->basic->path;
            QCOMPARE(current, QStringList{shownPath});
            QCOMPARE(m_frame->model()->getShowlistindex(0), m_frame->hub()->imgDataIndex());
            QTRY_COMPARE(m_frame->hub()->editProvider()->currentImage().pixelColor(400, 300),
                         QImage(shownPath).pixelColor(400, 300));

            for (int step = 0; step < 3; ++step)
                m_frame->hub()->nextImg();
            QCOMPARE(counter->property("text").toString(), QStringLiteral("Ending"));
            QVERIFY(named(slideView(), QStringLiteral("endingCell"))->property("current").toBool());
            QCOMPARE(slideView()->property("center").value<QObject*>()->property("pageSource").toString(),
                     m_frame->hub()->property("endPic").toString());

            // Back to the grid, left at the ending.
            QVERIFY(QMetaObject::invokeMethod(m_frame->find("naviArea"), "pickRowAt", Q_ARG(QVariant, 2 * 28 + 14),
                                              Q_ARG(QVariant, false)));
            QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
            QTRY_COMPARE(m_frame->model()->showlength(), 3);
        }
    }

    // A music file whose name holds "#" plays, shows its cut length, and can
    // be cut.
    void musicWithAHashInItsNameIsCut()
    {
        importPhotos(1);
        openSlideshow();
        const QString tone = m_folder->filePath(QStringLiteral("song #1 100%.mp3"));
        QVERIFY(brevanta::test::runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                   "sine=frequency=440:duration=3", tone}));
        m_frame->funcManager()->music()->addMusics({QUrl::fromLocalFile(tone)});
        QList<QQuickItem*> tabs;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("editorTab"), tabs, seen);
        click(m_frame->window(), tabs.value(3));
        QTRY_VERIFY(named(slideView(), QStringLiteral("musicBox")));
        QQuickItem* panel = named(slideView(), QStringLiteral("musicPanel"));
        QQuickItem* box = named(slideView(), QStringLiteral("musicBox"));
        // "Add" and "Play" are seen before the pointer is over them.
        for (const char* name : {"addMusic", "playMusic"}) {
            QQuickItem* button = named(panel, QString::fromLatin1(name));
            QVERIFY2(button && button->isVisible(), name);
            QVERIFY2(button->property("shownColor").value<QColor>().alpha() == 255, name);
        }
        // The show's own length, one photo of 31 frames: the music can be cut to it.
        QCOMPARE(m_frame->hub()->showSeconds(), 31 / 25.0);
        QCOMPARE(named(panel, QStringLiteral("showLength"))->property("text").toString(),
                 QStringLiteral("Your video duration: 00:00:01"));
        panel->setProperty("musics", QStringList{tone});
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 0)));
        QQuickItem* cut = named(slideView(), QStringLiteral("cutLength"));
        QTRY_COMPARE_WITH_TIMEOUT(cut->property("text").toString(), QStringLiteral("00:00:03"), 10000);
        QQuickItem* ok = named(slideView(), QStringLiteral("musicOk"));
        QTRY_VERIFY(ok->isEnabled());
        QSignalSpy clipped(m_frame->funcManager()->music(), &CMusic::audioClipped);
        click(m_frame->window(), ok);
        QTRY_VERIFY_WITH_TIMEOUT(clipped.size() == 1, 30000);
        QVERIFY(clipped.first().first().toBool());
    }

    // For every title template (every animation kind the templates use), a
    // title typed on the canvas, confirmed with "OK" alone (no Enter) and
    // dragged is drawn in the video where it was dropped, centred there; the
    // same show with the titles' texts emptied differs from it only there.
    // One slide per template.
    void typedTitleIsInTheVideoWhereItWasDropped()
    {
        const int count = CMouldStyleInfo::kTemplateCount;
        importPhotos(count);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        const QList<QQuickItem*> cells = openTitleCells();
        QCOMPARE(cells.size(), 24);
        QQuickItem* box = named(slideView(), QStringLiteral("titleTextBox"));
        QVERIFY(box);
        CTextStyle* style = m_frame->hub()->textStyle();
        // Only what the video draws is offered: bold and italic, no underline
        // or opacity.
        QList<QQuickItem*> toggles;
        QSet<QObject*> seenToggles;
        collect(slideView(), QStringLiteral("styleToggle"), toggles, seenToggles);
        QCOMPARE(toggles.size(), 2);
        QVERIFY(!named(slideView(), QStringLiteral("opacitySlider")));
        QQuickItem* container = canvas();
        QList<QRect> dropped;
        QList<int> kinds;
        QList<int> items;
        QList<double> baselines;
        for (int slide = 0; slide < count; ++slide) {
            const int chosen = slide;
            QCOMPARE(templates->titleStyle(chosen)->texts.size(), 1);
            kinds << templates->titleStyle(chosen)->texts.first()->motionStyle;
            // The show's order is the strip's; the photo's own row may differ.
            m_frame->hub()->setImgIndex(slide);
            QTRY_COMPARE(m_frame->hub()->imgIndex(), slide);
            items << m_frame->hub()->imgDataIndex();
            // The panel scrolled, as a user does, so the template's cell is in view.
            QQuickItem* panel = named(slideView(), QStringLiteral("textPanel"));
            auto* content = panel->property("contentItem").value<QQuickItem*>();
            const qreal top = cells[chosen]->mapToItem(content, QPointF(0, 0)).y();
            const qreal most = qMax(0.0, panel->property("contentHeight").toReal() - panel->height());
            panel->setProperty("contentY", qBound(0.0, top - 40, most));
            QTRY_VERIFY(cells[chosen]->mapToItem(panel, QPointF(0, cells[chosen]->height())).y() <= panel->height());
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cells[chosen]));
            QTRY_VERIFY(m_frame->hub()->hasTxt() && box->isVisible());
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(box));
            QTRY_VERIFY(box->property("editing").toBool());
            retype(window, QStringLiteral("HELLO"), false);
            QTRY_COMPARE(style->text(), QStringLiteral("HELLO"));
            // "OK" takes the typed text and ends the editing, so the box drags.
            click(window, named(slideView(), QStringLiteral("editOk")));
            QTRY_VERIFY(m_frame->model()->itemAt(items[slide])->title);
            QCOMPARE(m_frame->model()->itemAt(items[slide])->title->texts.first()->text, QStringLiteral("HELLO"));
            QTRY_VERIFY(!box->property("editing").toBool());

            // Dropped at a place of its own for each kind, away from the template's.
            const QPointF at(container->width() * (0.2 + 0.1 * (slide % 3)), container->height() * (0.2 + 0.08 * (slide % 7)));
            const QPoint target = container->mapToScene(at).toPoint();
            drag(window, centreOf(box), target);
            QTRY_VERIFY(qAbs(centreOf(box).x() - target.x()) <= 2 && qAbs(centreOf(box).y() - target.y()) <= 2);
            dropped << designRect(box, container);
            // Where the canvas shows the text's baseline, in the design space.
            QQuickItem* input = named(box, QStringLiteral("titleTextInput"));
            baselines << input->mapToItem(container, QPointF(0, input->property("baselineOffset").toReal())).y()
                             / CGlobalValue::instance()->windowRate();
            click(window, named(slideView(), QStringLiteral("editOk")));
            const SPageText* saved = m_frame->model()->itemAt(items[slide])->title->texts.first();
            QTRY_COMPARE(QPoint(saved->x, saved->y), QPoint(style->textX(), style->textY()));
            QCOMPARE(saved->text, QStringLiteral("HELLO"));
            QCOMPARE(saved->motionStyle, kinds[slide]);
        }
        QCOMPARE(QSet<int>(kinds.begin(), kinds.end()), (QSet<int>{0, 1, 2, 4, 5, 6, 7}));

        QTemporaryDir scratch;
        const QString titled = scratch.filePath("titled.mp4");
        QVERIFY(exportShow(titled));
        // The same show, its titles without text.
        for (int slide = 0; slide < count; ++slide)
            m_frame->model()->itemAt(items[slide])->title->texts.first()->text.clear();
        const QString plain = scratch.filePath("plain.mp4");
        QVERIFY(exportShow(plain));

        // Every slide is as long as the others; its last frame holds the finished title.
        QByteArray out;
        QVERIFY(brevanta::test::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v",
                                                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                    titled}, &out));
        const int frames = out.trimmed().toInt();
        QVERIFY(frames > 0 && frames % count == 0);
        QStringList faults;
        for (int slide = 0; slide < count; ++slide) {
            const int last = (slide + 1) * frames / count - 1;
            const QImage withText = videoFrame(titled, last, scratch.path());
            const QImage without = videoFrame(plain, last, scratch.path());
            QCOMPARE(withText.size(), QSize(1920, 1080));
            const QRect allowed = dropped[slide].adjusted(-6, -6, 6, 6);
            const SDifference d = difference(withText, without, allowed);
            const QString seenText = QStringLiteral("title %12, kind %11: text drawn at %1,%2 %3x%4 (%5 px, %6 outside), dropped at %7,%8 %9x%10")
                                         .arg(d.bounds.x()).arg(d.bounds.y()).arg(d.bounds.width()).arg(d.bounds.height())
                                         .arg(d.count).arg(d.outside)
                                         .arg(dropped[slide].x()).arg(dropped[slide].y()).arg(dropped[slide].width())
                                         .arg(dropped[slide].height()).arg(kinds[slide]).arg(slide);
            // There, inside the box, filling it, centred across it and standing
            // on the baseline the canvas shows ("HELLO" has no descender).
            if (d.count <= 500 || d.outside > d.count / 100 || d.bounds.width() <= dropped[slide].width() / 2
                || d.bounds.height() <= dropped[slide].height() / 3
                || qAbs(d.bounds.center().x() - dropped[slide].center().x()) > dropped[slide].width() / 10
                || qAbs(d.bounds.bottom() + 1 - baselines[slide]) > 4)
                faults << seenText + QStringLiteral(", baseline shown at %1").arg(baselines[slide]);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Both lines of an opener and of an ending typed on the canvas (no Enter)
    // are drawn in their clips where the canvas showed them, centred there:
    // two shows whose four lines cover every animation kind the pages use.
    void typedPageLinesAreInTheVideoWhereTheyWereShown_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addColumn<int>("ending");
        QTest::newRow("kinds 1, 2, 4, 5") << 1 << 3;
        QTest::newRow("kinds 6, 7, 0, 1") << 5 << 7;
    }
    void typedPageLinesAreInTheVideoWhereTheyWereShown()
    {
        QFETCH(int, opener);
        QFETCH(int, ending);
        importPhotos(1);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        QTRY_VERIFY(templates->isFinished() && templates->startEndStyle(ending));
        m_frame->hub()->setPageStart(opener);
        m_frame->hub()->setPageEnd(ending);
        const QStringList typed{"ZZZ", "WW WWW"};
        QList<QRect> shown[2];
        QSet<int> kinds;
        for (int page = 0; page < 2; ++page) {
            m_frame->hub()->setImgIndex(page == 0 ? -1 : 1);
            SPageStyle* style = page == 0 ? m_frame->hub()->opener() : m_frame->hub()->ending();
            QVERIFY(style && style->texts.size() == 2);
            QList<QQuickItem*> fields;
            QTRY_VERIFY([&] {
                fields.clear();
                QSet<QObject*> seen;
                collect(slideView(), QStringLiteral("pageTextField"), fields, seen);
                return fields.size() == 2 && fields.first()->property("text").toString() == style->texts.first()->text;
            }());
            for (int line = 0; line < 2; ++line) {
                click(window, fields[line]);
                QTRY_VERIFY(fields[line]->hasActiveFocus());
                retype(window, typed[line], false);
                QTRY_COMPARE(style->texts[line]->text, typed[line]);
                kinds << style->texts[line]->motionStyle;
            }
            for (int line = 0; line < 2; ++line) {
                QTRY_VERIFY(fields[line]->width() > 10);
                shown[page] << designRect(fields[line], canvas());
            }
            // The page fills the frame, as the video frames it.
            QQuickItem* picture = named(slideView(), QStringLiteral("pagePicture"));
            QVERIFY(picture && picture->isVisible());
            QCOMPARE(picture->size(), canvas()->size());
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            QVERIFY(!named(slideView(), QStringLiteral("editedLayer"))->isVisible());
        }
        QCOMPARE(kinds.size(), 4);

        QTemporaryDir scratch;
        const QString withLines = scratch.filePath("typed.mp4");
        QVERIFY(exportShow(withLines));
        for (SPageStyle* style : {m_frame->hub()->opener(), m_frame->hub()->ending()})
            for (SPageText* line : style->texts)
                line->text.clear();
        const QString plain = scratch.filePath("plain.mp4");
        QVERIFY(exportShow(plain));

        // The opener's and the ending's last frames: their lines have finished
        // their animations.
        QByteArray out;
        QVERIFY(brevanta::test::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v",
                                                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                    m_frame->hub()->opener()->videoPath}, &out));
        const int openerLast = out.trimmed().toInt() - 1;
        QVERIFY(openerLast > 0);
        QStringList faults;
        for (int page = 0; page < 2; ++page) {
            const QImage withText = videoFrame(withLines, page == 0 ? openerLast : -1, scratch.path());
            const QImage without = videoFrame(plain, page == 0 ? openerLast : -1, scratch.path());
            QCOMPARE(withText.size(), QSize(1920, 1080));
            SPageStyle* style = page == 0 ? m_frame->hub()->opener() : m_frame->hub()->ending();
            QList<QRect> allowed;
            for (int line = 0; line < 2; ++line) {
                const int margin = style->texts[line]->fontSize / 4;
                allowed << shown[page][line].adjusted(-margin, -margin, margin, margin);
            }
            const SDifference d = difference(withText, without, allowed);
            if (d.count <= 500 || d.outside > d.count / 100)
                faults << QStringLiteral("page %1: %2 px, %3 outside the lines").arg(page).arg(d.count).arg(d.outside);
            for (int line = 0; line < 2; ++line) {
                const QRect& drawn = d.boundsIn[line];
                const QRect& box = shown[page][line];
                if (drawn.width() <= box.width() / 2 || qAbs(drawn.center().x() - box.center().x()) > box.width() / 10)
                    faults << QStringLiteral("page %1 line %2 (kind %3): drawn at %4,%5 %6x%7, shown at %8,%9 %10x%11")
                                  .arg(page).arg(line).arg(style->texts[line]->motionStyle)
                                  .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                  .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

BREVANTA_TEST_MAIN(TestSlideshowView)
#include "tst_slideshowview.moc"
