// The opener's and the ending's lines typed on the slideshow canvas are in
// the exported video where the canvas showed them.

#include "SlideshowFixture.h"

using namespace brevanta::test;

// Types both lines of an opener and an ending on the canvas, noting the box each line occupies
// there, then looks for the same lines in an exported video. The show is exported twice, with the
// typed lines and with the lines emptied, so the pixels that differ between matching frames are
// the text alone. The boxes have to be measured and the first export made before the texts are
// cleared. Each data row picks one opener and one ending template and runs the whole sequence.
class TestSlideshowPages : public SlideshowFixture
{
    Q_OBJECT

private slots:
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
            // With one photo at index 0, -1 selects the opener and 1, one past the photo, the
            // ending.
            m_frame->hub()->setImgIndex(page == 0 ? -1 : 1);
            SPageStyle* style = page == 0 ? m_frame->hub()->opener() : m_frame->hub()->ending();
            QVERIFY(style && style->texts.size() == 2);
            QList<QQuickItem*> fields;
            // Two fields alone would not prove that the page has changed, since the opener also
            // has two; the first field's text must match this page's record too.
            QTRY_VERIFY([&] {
                fields = allNamed(slideView(), QStringLiteral("pageTextField"));
                return fields.size() == 2 && fields.first()->property("text").toString() == style->texts.first()->text;
            }());
            for (int line = 0; line < 2; ++line) {
                clickOn(window, fields[line]);
                QTRY_VERIFY(fields[line]->hasActiveFocus());
                retypeText(window, typed[line]);
                QTRY_COMPARE(style->texts[line]->text, typed[line]);
                kinds << style->texts[line]->motionStyle;
            }
            // A separate loop, so that both boxes are measured only after both lines hold their
            // final text.
            for (int line = 0; line < 2; ++line) {
                QTRY_VERIFY(fields[line]->width() > 10);
                shown[page] << designRect(fields[line], canvas());
            }
            // The page fills the frame, as the video frames it.
            QQuickItem* picture = firstNamed(slideView(), QStringLiteral("pagePicture"));
            QVERIFY(picture && picture->isVisible());
            QCOMPARE(picture->size(), canvas()->size());
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            QVERIFY(!firstNamed(slideView(), QStringLiteral("editedLayer"))->isVisible());
        }
        // Two pages of two lines give four kinds only if none repeats within the row.
        QCOMPARE(kinds.size(), 4);

        QTemporaryDir scratch;
        const QString withLines = scratch.filePath("typed.mp4");
        QVERIFY(exportShow(withLines));
        // Clearing the records directly leaves the rest of the show as it was, so the second
        // export differs only by the text.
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
        // Frames are numbered from 0, so a clip of 50 frames ends at 49. Output that is no number
        // converts to 0 and fails the check below as -1.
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
                // Glyphs may reach a little past their box: a font size of 80 allows 20 pixels on
                // each side.
                const int margin = style->texts[line]->fontSize / 4;
                allowed << shown[page][line].adjusted(-margin, -margin, margin, margin);
            }
            const SPixelDifference d = pixelDifference(withText, without, allowed);
            // Integer division: of 2050 differing pixels, 20 may lie outside the boxes, and 21 is
            // a fault.
            if (d.count <= 500 || d.outside > d.count / 100)
                faults << QStringLiteral("page %1: %2 px, %3 outside the lines").arg(page).arg(d.count).arg(d.outside);
            for (int line = 0; line < 2; ++line) {
                const QRect& drawn = d.boundsIn[line];
                const QRect& box = shown[page][line];
                // For a box 600 wide, the drawn text must be wider than 300 and its centre within
                // 60 of the box's centre.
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

BREVANTA_TEST_MAIN(TestSlideshowPages)
#include "tst_slideshowpages.moc"
