// The slideshow view, its panels and the preview dialog on the real engine
// and back end: they load without a warning, the tool bar's Slideshow button
// shows the view, and a preview started from it delivers frames to the
// painted item until the dialog is closed.

#include "SlideshowFixture.h"

using namespace brevanta::test;

class TestSlideshowView : public SlideshowFixture
{
    Q_OBJECT

private slots:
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
        QList<QQuickItem*> tabs = allNamed(slideView(), QStringLiteral("editorTab"));
        QCOMPARE(tabs.size(), 4);
        const QStringList panels = {"animalPanel", "startEndPanel", "textPanel", "musicPanel"};
        for (int k = 0; k < tabs.size(); ++k) {
            clickOn(m_frame->window(), tabs[k]);
            QTRY_VERIFY(firstNamed(slideView(), panels[k]));
        }
    }

    void choosingATransitionStoresItInThePhoto()
    {
        importPhotos(2);
        openSlideshow();
        m_frame->hub()->setImgIndex(1);
        QTRY_VERIFY(firstNamed(slideView(), QStringLiteral("animalGrid")));
        auto* grid = firstNamed(slideView(), QStringLiteral("animalGrid"));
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
        doubleClickOn(window, cell);
        QQuickItem* box = firstNamed(slideView(), QStringLiteral("titleTextBox"));
        QTRY_VERIFY(m_frame->hub()->hasTxt() && box->isVisible());
        doubleClickOn(window, box);
        QTRY_VERIFY(box->property("editing").toBool());
        retypeText(window, QStringLiteral("KEPT"));

        QList<QQuickItem*> tabs = allNamed(slideView(), QStringLiteral("editorTab"));
        clickOn(window, tabs.value(0));
        QTRY_VERIFY(firstNamed(slideView(), QStringLiteral("animalGrid")));
        auto* grid = firstNamed(slideView(), QStringLiteral("animalGrid"));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(96 + 40, 30)).toPoint());
        SImageModelData* photo = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QTRY_VERIFY(photo->title);
        QCOMPARE(photo->title->texts.first()->text, QStringLiteral("KEPT"));
        QCOMPARE(photo->animalIndex, 1);
    }

    // A title drag taken away before its release (another window or item
    // takes the pointer) leaves the box where the title is stored, not where
    // the pointer last was.
    void aCancelledTitleDragPutsTheBoxBack()
    {
        importPhotos(2);
        openSlideshow();
        QQuickWindow* window = m_frame->window();
        doubleClickOn(window, openTitleCells().value(0));
        QQuickItem* box = firstNamed(slideView(), QStringLiteral("titleTextBox"));
        QTRY_VERIFY(m_frame->hub()->hasTxt() && box->isVisible());
        const QPointF shown = box->position();
        const int storedX = m_frame->hub()->textStyle()->textX();
        const QPoint from = centreOf(box);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(window, from + QPoint(20 * step, 0), 10);
        QTRY_VERIFY(box->property("shiftX").toReal() > 0);
        // As when another window or item takes the pointer.
        QQuickItem* grabber = window->mouseGrabberItem();
        QVERIFY(grabber);
        grabber->ungrabMouse();
        QTRY_COMPARE(box->property("shiftX").toReal(), 0.0);
        QCOMPARE(box->position(), shown);
        QCOMPARE(m_frame->hub()->textStyle()->textX(), storedX);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0), 10);
    }

    void previewDeliversFramesUntilClosed()
    {
        importPhotos(3);
        openSlideshow();
        auto* play = firstNamed(slideView(), QStringLiteral("fast_play"));
        QVERIFY(play);
        LTPreViewVideo* renderer = m_frame->hub()->previewVideo();
        clickOn(m_frame->window(), play);
        QObject* manager = m_frame->find("dialogManager");
        QTRY_VERIFY(manager->property("previewDialog").value<QObject*>());
        QObject* dialog = manager->property("previewDialog").value<QObject*>();
        QTRY_VERIFY(dialog->property("visible").toBool());
        QQuickItem* frame = firstNamed(dialog, QStringLiteral("previewFrame"));
        QVERIFY(frame);
        auto framesShown = [frame] {
            int n = 0;
            QMetaObject::invokeMethod(frame, "framesShown", Q_RETURN_ARG(int, n));
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(framesShown() >= 5, 20000);
        QVERIFY(renderer->isRunning());

        QTRY_VERIFY(dialog->property("opened").toBool()); // its opening transition is over
        clickOn(m_frame->window(), firstNamed(dialog, QStringLiteral("dialogClose")));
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
        QQuickItem* counter = firstNamed(slideView(), QStringLiteral("photoCounter"));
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
            QQuickItem* counter = firstNamed(slideView(), QStringLiteral("photoCounter"));
            QVERIFY(counter);
            QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("1/3"));
            QCOMPARE(m_frame->hub()->imgIndex(), 0);
            QList<QQuickItem*> cells = allNamed(slideView(), QStringLiteral("slideCell"));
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
            QVERIFY(firstNamed(slideView(), QStringLiteral("endingCell"))->property("current").toBool());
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
        QList<QQuickItem*> tabs = allNamed(slideView(), QStringLiteral("editorTab"));
        clickOn(m_frame->window(), tabs.value(3));
        QTRY_VERIFY(firstNamed(slideView(), QStringLiteral("musicBox")));
        QQuickItem* panel = firstNamed(slideView(), QStringLiteral("musicPanel"));
        QQuickItem* box = firstNamed(slideView(), QStringLiteral("musicBox"));
        // "Add" and "Play" are seen before the pointer is over them.
        for (const char* name : {"addMusic", "playMusic"}) {
            QQuickItem* button = firstNamed(panel, QString::fromLatin1(name));
            QVERIFY2(button && button->isVisible(), name);
            QVERIFY2(button->property("shownColor").value<QColor>().alpha() == 255, name);
        }
        // The show's own length, one photo of 31 frames: the music can be cut to it.
        QCOMPARE(m_frame->hub()->showSeconds(), 31 / 25.0);
        QCOMPARE(firstNamed(panel, QStringLiteral("showLength"))->property("text").toString(),
                 QStringLiteral("Your video duration: 00:00:01"));
        panel->setProperty("musics", QStringList{tone});
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 0)));
        QQuickItem* cut = firstNamed(slideView(), QStringLiteral("cutLength"));
        QTRY_COMPARE_WITH_TIMEOUT(cut->property("text").toString(), QStringLiteral("00:00:03"), 10000);
        QQuickItem* ok = firstNamed(slideView(), QStringLiteral("musicOk"));
        QTRY_VERIFY(ok->isEnabled());
        QSignalSpy clipped(m_frame->funcManager()->music(), &CMusic::audioClipped);
        clickOn(m_frame->window(), ok);
        QTRY_VERIFY_WITH_TIMEOUT(clipped.size() == 1, 30000);
        QVERIFY(clipped.first().first().toBool());
    }
};

BREVANTA_TEST_MAIN(TestSlideshowView)
#include "tst_slideshowview.moc"
