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

// Selects everything in the focused field, types text and ends with Enter.
void retype(QQuickWindow* window, const QString& text)
{
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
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
};

SDifference difference(const QImage& a, const QImage& b, const QRect& box)
{
    SDifference d;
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
            if (!box.contains(x, y))
                ++d.outside;
        }
    }
    return d;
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
            image.fill(QColor(30 + 60 * k, 140, 90));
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
        const QStringList written = QDir(folder).entryList({"*.mp4"}, QDir::Files);
        return written.size() == 1 && QFile::rename(QDir(folder).filePath(written.first()), path);
    }

    QQuickItem* canvas() const { return named(slideView(), QStringLiteral("pictureContainer")); }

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
        m_frame->hub()->setImgIndex(2);
        openSlideshow();
        QQuickItem* counter = named(slideView(), QStringLiteral("photoCounter"));
        QVERIFY(counter);
        const int row = m_frame->hub()->imgIndex();
        QCOMPARE(counter->property("text").toString(), QStringLiteral("%1/3").arg(row + 1));
        const QString shownPath = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex())->info->basic->path;
        const QColor expected = QImage(shownPath).pixelColor(400, 300);
        QTRY_COMPARE(m_frame->hub()->editProvider()->currentImage().pixelColor(400, 300), expected);

        m_frame->hub()->setImgIndex(-1);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Opener"));
        m_frame->hub()->setImgIndex(3);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Ending"));

        // "All" is the third row of the tree.
        QVERIFY(QMetaObject::invokeMethod(m_frame->find("naviArea"), "pickRowAt", Q_ARG(QVariant, 2 * 28 + 14),
                                          Q_ARG(QVariant, false)));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        QObject* grid = m_frame->find("gridLoader");
        QTRY_VERIFY(grid->property("visible").toBool());
        openSlideshow();
        QTRY_VERIFY(!grid->property("visible").toBool());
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

    // A title typed and dragged on the canvas is drawn in the video where it
    // was dropped; the same show with the title's text emptied differs from
    // it only there.
    void typedTitleIsInTheVideoWhereItWasDropped()
    {
        importPhotos(1);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        QTRY_VERIFY(templates->isFinished() && templates->titleStyle(0));
        // A still title (kind 0) shows the dropped text for the whole clip.
        int chosen = -1;
        for (int k = 0; k < 24 && chosen < 0; ++k)
            if (templates->titleStyle(k)->texts.size() == 1 && templates->titleStyle(k)->texts.first()->motionStyle == 0)
                chosen = k;
        QVERIFY(chosen >= 0);

        QList<QQuickItem*> tabs;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("editorTab"), tabs, seen);
        click(window, tabs.value(2));
        QTRY_VERIFY(named(slideView(), QStringLiteral("titleGrid")));
        QList<QQuickItem*> cells;
        for (QQuickItem* child : named(slideView(), QStringLiteral("titleGrid"))->childItems())
            if (child->property("chosen").isValid())
                cells << child;
        QCOMPARE(cells.size(), 24);
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cells[chosen]));
        QTRY_VERIFY(m_frame->hub()->hasTxt());

        QQuickItem* box = named(slideView(), QStringLiteral("titleTextBox"));
        QVERIFY(box && box->isVisible());
        CTextStyle* style = m_frame->hub()->textStyle();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(box));
        QTRY_VERIFY(box->property("editing").toBool());
        retype(window, QStringLiteral("HELLO"));
        QTRY_COMPARE(style->text(), QStringLiteral("HELLO"));
        QVERIFY(!box->property("editing").toBool());

        // Dropped near the top left of the canvas.
        QQuickItem* container = canvas();
        const QPoint target = container->mapToScene(QPointF(container->width() * 0.2, container->height() * 0.25)).toPoint();
        drag(window, centreOf(box), target);
        QTRY_VERIFY(qAbs(centreOf(box).x() - target.x()) <= 2 && qAbs(centreOf(box).y() - target.y()) <= 2);
        const QRect dropped = designRect(box, container);
        QVERIFY2(style->textX() < 600 && style->textY() < 400, qPrintable(QString::number(style->textX())));
        click(window, named(slideView(), QStringLiteral("editOk")));
        QTRY_VERIFY(m_frame->model()->itemAt(0)->title);
        QCOMPARE(m_frame->model()->itemAt(0)->title->texts.first()->text, QStringLiteral("HELLO"));

        QTemporaryDir scratch;
        const QString titled = scratch.filePath("titled.mp4");
        QVERIFY(exportShow(titled));
        // The same show, its title without text.
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(box));
        QTRY_VERIFY(box->property("editing").toBool());
        retype(window, QString());
        QTRY_COMPARE(style->text(), QString());
        click(window, named(slideView(), QStringLiteral("editOk")));
        QTRY_COMPARE(m_frame->model()->itemAt(0)->title->texts.first()->text, QString());
        const QString plain = scratch.filePath("plain.mp4");
        QVERIFY(exportShow(plain));

        // The last frame holds the finished title.
        const QImage withText = videoFrame(titled, -1, scratch.path());
        const QImage without = videoFrame(plain, -1, scratch.path());
        QCOMPARE(withText.size(), QSize(1920, 1080));
        const QRect allowed = dropped.adjusted(-6, -6, 6, 6);
        const SDifference d = difference(withText, without, allowed);
        const QString seenText = QStringLiteral("text drawn at %1,%2 %3x%4 (%5 px, %6 outside), dropped at %7,%8 %9x%10")
                                     .arg(d.bounds.x()).arg(d.bounds.y()).arg(d.bounds.width()).arg(d.bounds.height())
                                     .arg(d.count).arg(d.outside)
                                     .arg(dropped.x()).arg(dropped.y()).arg(dropped.width()).arg(dropped.height());
        QVERIFY2(d.count > 500, qPrintable(seenText));
        QVERIFY2(d.outside <= d.count / 100, qPrintable(seenText));
        // The text fills its box, it is not a speck in a corner of it.
        QVERIFY2(d.bounds.width() > dropped.width() / 2 && d.bounds.height() > dropped.height() / 3, qPrintable(seenText));
    }

    // A line of the opener typed on the canvas is drawn in the opener's clip
    // where the canvas showed it.
    void typedOpenerLineIsInTheVideoWhereItWasShown()
    {
        importPhotos(1);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        QTRY_VERIFY(templates->isFinished() && templates->startEndStyle(1));
        m_frame->hub()->setPageStart(1);
        QCOMPARE(m_frame->hub()->imgIndex(), -1);
        QTRY_VERIFY(named(slideView(), QStringLiteral("pageTextField")));
        QList<QQuickItem*> fields;
        QSet<QObject*> seen;
        collect(slideView(), QStringLiteral("pageTextField"), fields, seen);
        QCOMPARE(fields.size(), m_frame->hub()->pageModel()->rowCount());
        QQuickItem* field = fields.first();
        SPageText* line = m_frame->hub()->opener()->texts.first();

        click(window, field);
        QTRY_VERIFY(field->hasActiveFocus());
        retype(window, QStringLiteral("ZZZ"));
        QTRY_COMPARE(line->text, QStringLiteral("ZZZ"));
        QTRY_VERIFY(field->width() > 10);
        const QRect shown = designRect(field, canvas());

        QTemporaryDir scratch;
        const QString typed = scratch.filePath("typed.mp4");
        QVERIFY(exportShow(typed));
        click(window, field);
        QTRY_VERIFY(field->hasActiveFocus());
        retype(window, QString());
        QTRY_COMPARE(line->text, QString());
        const QString plain = scratch.filePath("plain.mp4");
        QVERIFY(exportShow(plain));

        // The opener's last frame: its lines have finished their animations.
        QByteArray out;
        QVERIFY(brevanta::test::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v",
                                                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                    m_frame->hub()->opener()->videoPath}, &out));
        const int last = out.trimmed().toInt() - 1;
        QVERIFY(last > 0);
        const QImage withText = videoFrame(typed, last, scratch.path());
        const QImage without = videoFrame(plain, last, scratch.path());
        QCOMPARE(withText.size(), QSize(1920, 1080));
        const int margin = line->fontSize / 4;
        const SDifference d = difference(withText, without, shown.adjusted(-margin, -margin, margin, margin));
        const QString seenText = QStringLiteral("text drawn at %1,%2 %3x%4 (%5 px, %6 outside), shown at %7,%8 %9x%10")
                                     .arg(d.bounds.x()).arg(d.bounds.y()).arg(d.bounds.width()).arg(d.bounds.height())
                                     .arg(d.count).arg(d.outside)
                                     .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
        QVERIFY2(d.count > 500, qPrintable(seenText));
        QVERIFY2(d.outside <= d.count / 100, qPrintable(seenText));
        QVERIFY2(d.bounds.width() > shown.width() / 2, qPrintable(seenText));
    }
};

BREVANTA_TEST_MAIN(TestSlideshowView)
#include "tst_slideshowview.moc"
