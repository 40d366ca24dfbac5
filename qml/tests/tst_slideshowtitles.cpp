// Titles typed on the slideshow canvas, one slide for every title template,
// are in the exported video where they were dropped.

#include "SlideshowFixture.h"

using namespace brevanta::test;

class TestSlideshowTitles : public SlideshowFixture
{
    Q_OBJECT

private slots:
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
        QQuickItem* box = firstNamed(slideView(), QStringLiteral("titleTextBox"));
        QVERIFY(box);
        CTextStyle* style = m_frame->hub()->textStyle();
        // Only what the video draws is offered: bold and italic, no underline
        // or opacity.
        QList<QQuickItem*> toggles = allNamed(slideView(), QStringLiteral("styleToggle"));
        QCOMPARE(toggles.size(), 2);
        QVERIFY(!firstNamed(slideView(), QStringLiteral("opacitySlider")));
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
            QQuickItem* panel = firstNamed(slideView(), QStringLiteral("textPanel"));
            auto* content = panel->property("contentItem").value<QQuickItem*>();
            const qreal top = cells[chosen]->mapToItem(content, QPointF(0, 0)).y();
            const qreal most = qMax(0.0, panel->property("contentHeight").toReal() - panel->height());
            panel->setProperty("contentY", qBound(0.0, top - 40, most));
            QTRY_VERIFY(cells[chosen]->mapToItem(panel, QPointF(0, cells[chosen]->height())).y() <= panel->height());
            doubleClickOn(window, cells[chosen]);
            QTRY_VERIFY(m_frame->hub()->hasTxt() && box->isVisible());
            doubleClickOn(window, box);
            QTRY_VERIFY(box->property("editing").toBool());
            retypeText(window, QStringLiteral("HELLO"));
            QTRY_COMPARE(style->text(), QStringLiteral("HELLO"));
            // "OK" takes the typed text and ends the editing, so the box drags.
            clickOn(window, firstNamed(slideView(), QStringLiteral("editOk")));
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
            QQuickItem* input = firstNamed(box, QStringLiteral("titleTextInput"));
            baselines << input->mapToItem(container, QPointF(0, input->property("baselineOffset").toReal())).y()
                             / CGlobalValue::instance()->windowRate();
            clickOn(window, firstNamed(slideView(), QStringLiteral("editOk")));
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
            const SPixelDifference d = pixelDifference(withText, without, allowed);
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
};

BREVANTA_TEST_MAIN(TestSlideshowTitles)
#include "tst_slideshowtitles.moc"
