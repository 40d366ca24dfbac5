// The ways out of the slideshow view on the real engine and back end: a
// title retyped on the canvas without "OK" is in the video whichever way the
// user leaves its slide, and the canvas shows it again on the way back; a
// video export cut short by closing the program leaves nothing behind.

#include "FixtureTools.h"
#include "ImageCompare.h"
#include "WindowDriver.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/CSetup.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "records/SBasicInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SPageStyle.h"
#include "SlideshowFixture.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CTextStyle.h"
#include "slideshow/LTPreViewVideo.h"
#include "TestMain.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace brevanta::test;

namespace {

// Frame number index of a video, decoded by ffmpeg from the video's start.
QImage decodedFrame(const QString& video, int index, const QString& scratch)
{
    const QString png = scratch + QStringLiteral("/frame.png");
    QFile::remove(png);
    if (!runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-i", video, "-vf",
                                            QStringLiteral("select=eq(n\\,%1)").arg(index), "-frames:v", "1", png}))
        return QImage();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSlideshowExits : public SlideshowFixture
{
    Q_OBJECT

    QQuickWindow* window() const { return m_frame->window(); }
    CModelManager* hub() const { return m_frame->hub(); }

    // Opens the export dialog from the tool bar, at frameSize, and starts
    // the video export into the folder the settings name.
    void startExportThroughTheDialog(const QString& frameSize)
    {
        QMetaObject::invokeMethod(m_frame->find("toolBar"), "sigExport");
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = m_frame->find("exportDialog")) && dialog->property("visible").toBool());
        QObject* size = nullptr;
        QTRY_VERIFY((size = m_frame->find("sizeBox")));
        // As a choice in the list does it.
        QVERIFY(QMetaObject::invokeMethod(size, "showValue", Q_ARG(QVariant, frameSize), Q_ARG(QVariant, false)));
        QVERIFY(QMetaObject::invokeMethod(size, "chosen", Q_ARG(QString, frameSize)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
    }

    // Exports through the dialog and waits for the saved video; "" when none.
    QString exportThroughTheDialog(const QString& frameSize)
    {
        LTPreViewVideo* renderer = hub()->previewVideo();
        QSignalSpy saved(renderer, &LTPreViewVideo::exportSaved);
        startExportThroughTheDialog(frameSize);
        if (!saved.wait(120000))
            return QString();
        closeTheSavedWord();
        return saved.first().first().toString();
    }

    // The word that a video was saved, closed as the user closes it.
    void closeTheSavedWord()
    {
        QObject* done = nullptr;
        QTRY_VERIFY((done = m_frame->find("exportDoneDialog")) && done->property("visible").toBool());
        clickOn(window(), firstNamed(done, QStringLiteral("exportDoneOk")));
        QTRY_VERIFY(!done->property("visible").toBool());
    }

    QQuickItem* titleBox() const { return firstNamed(slideView(), QStringLiteral("titleTextBox")); }

    // Double-clicks the title's text on the canvas and types text into it.
    void retypeTitle(const QString& text)
    {
        QQuickItem* box = titleBox();
        QVERIFY(box && box->isVisible());
        doubleClickOn(window(), box);
        QTRY_VERIFY(box->property("editing").toBool());
        retypeText(window(), text);
        QTRY_COMPARE(hub()->textStyle()->text(), text);
    }

    // Lays the first title template on the current slide, types stored into
    // it and saves it with "OK", then retypes its text as fresh, without "OK".
    void titleThenRetype(const QString& stored, const QString& fresh)
    {
        doubleClickOn(window(), openTitleCells().value(0));
        QTRY_VERIFY(hub()->hasTxt() && titleBox()->isVisible());
        retypeTitle(stored);
        clickOn(window(), firstNamed(slideView(), QStringLiteral("editOk")));
        SImageModelData* slide = m_frame->model()->itemAt(hub()->imgDataIndex());
        QTRY_VERIFY(slide->title);
        QCOMPARE(slide->title->texts.first()->text, stored);
        QTRY_VERIFY(!titleBox()->property("editing").toBool());
        retypeTitle(fresh);
    }

    SImageModelData* slideAt(int row) const { return m_frame->model()->itemAt(m_frame->model()->getShowlistindex(row)); }

    // The strip's cell of the slide at row, scrolled into view as the wheel
    // over the strip does.
    QQuickItem* stripCell(int row) const
    {
        QQuickItem* strip = firstNamed(slideView(), QStringLiteral("slideStrip"));
        const int contain = 4; // ListView.Contain
        QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, contain));
        QQuickItem* found = nullptr;
        const QString path = slideAt(row)->info->basic->path;
        [&] {
            QTRY_VERIFY([&] {
                for (QQuickItem* cell : allNamed(slideView(), QStringLiteral("slideCell")))
                    if (cell->property("path").toString() == path && cell->isVisible()
                        && strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()))
                               .contains(cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()))))
                        found = cell;
                return found != nullptr;
            }());
        }();
        return found;
    }

private slots:
    // Closing the window ends the program's event loop, and the back end,
    // destroyed after the engine, stops the export: the folder the export
    // made for it ("Documents/Olmiro Brevanta") goes with its file.
    void closingDuringAnExportLeavesNothingBehind()
    {
        const QString folder = CAppSettings::instance()->liveSetup()->path4export();
        QVERIFY(!QFileInfo::exists(folder));
        const QString documents = QFileInfo(folder).path();
        const QStringList before = QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        importPhotos(3);
        openSlideshow();
        LTPreViewVideo* renderer = hub()->previewVideo();
        QSignalSpy frames(renderer, &LTPreViewVideo::PostVideoInfo);
        startExportThroughTheDialog(QStringLiteral("1920*1080"));
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 5, 30000);
        QVERIFY(renderer->isRunning());
        QVERIFY(QFileInfo(folder).isDir()); // the export is writing into it
        window()->close();
        m_frame.reset();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // Every slide gets a title, "OK", and then a retyped text that its own
    // way out has to keep: Preview, a click in the strip, the next button,
    // the arrow key, leaving the view, Export. The video exported through the
    // dialog draws each retyped text as the same show rendered from records
    // that hold those texts does, and so did the preview; a last slide, kept
    // with "OK" and rendered with another text, shows the comparison sees a
    // text. Coming back to each slide, the canvas shows its text.
    void aRetypedTitleIsKeptWhicheverWayItsSlideIsLeft()
    {
        const QStringList ways{"Preview", "strip", "next button", "arrow key", "another view", "Export"};
        const int count = ways.size() + 1;
        importPhotos(count);
        // One transition for all: the frames compared never depend on a random kind.
        for (int row = 0; row < count; ++row)
            m_frame->model()->itemAt(row)->animalIndex = 1;
        openSlideshow();
        LTPreViewVideo* renderer = hub()->previewVideo();
        auto fresh = [](int slide) { return QStringLiteral("EDITED%1").arg(slide); };
        auto stored = [](int slide) { return QStringLiteral("STORED%1").arg(slide); };
        // A slide with a title lasts a transition, its title clip and a hold;
        // this frame of its hold shows the finished title.
        const int perSlide = 3 * LTPreViewVideo::kClipFrames;
        auto holdFrame = [perSlide](int slide) { return slide * perSlide + perSlide - 10; };

        QImage previewed;
        const int exportSlide = ways.indexOf("Export");
        for (int slide = 0; slide < exportSlide; ++slide) {
            const QString& way = ways[slide];
            QCOMPARE(hub()->imgIndex(), slide);
            titleThenRetype(stored(slide), fresh(slide));
            if (way == "Preview") {
                QObject catcher;
                int shown = 0;
                connect(renderer, &LTPreViewVideo::curImg, &catcher, [&](const QImage& image) {
                    if (shown++ == holdFrame(0))
                        previewed = image.convertToFormat(QImage::Format_RGB32);
                });
                clickOn(window(), firstNamed(slideView(), QStringLiteral("fast_play")));
                QObject* dialog = nullptr;
                QTRY_VERIFY((dialog = m_frame->find("dialogManager")->property("previewDialog").value<QObject*>()));
                QTRY_VERIFY_WITH_TIMEOUT(!previewed.isNull(), 30000);
                QTRY_VERIFY(dialog->property("opened").toBool());
                clickOn(window(), firstNamed(dialog, QStringLiteral("dialogClose")));
                QTRY_VERIFY(!dialog->property("visible").toBool());
                QTRY_VERIFY_WITH_TIMEOUT(!renderer->isRunning(), 5000);
                hub()->nextImg();
            } else if (way == "strip") {
                clickOn(window(), stripCell(slide + 1));
            } else if (way == "next button") {
                clickOn(window(), firstNamed(slideView(), QStringLiteral("nextButton")));
            } else if (way == "arrow key") {
                // A click on the picture takes the keyboard from the title.
                QQuickItem* picture = firstNamed(slideView(), QStringLiteral("pictureContainer"));
                QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                                  picture->mapToScene(QPointF(20, picture->height() - 20)).toPoint());
                QTRY_VERIFY(!titleBox()->property("editing").toBool());
                QTest::keyClick(window(), Qt::Key_Right);
            } else if (way == "another view") {
                clickOn(window(), firstNamed(slideView(), QStringLiteral("backButton")));
                QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
                QVERIFY(slideAt(slide)->title);
                QCOMPARE(slideAt(slide)->title->texts.first()->text, fresh(slide));
                openSlideshow();
                clickOn(window(), stripCell(slide + 1));
            }
            QTRY_COMPARE(hub()->imgIndex(), slide + 1);
        }
        // The control slide, kept with "OK" as it was typed; then the slide
        // the export is the way out of.
        hub()->setImgIndex(count - 1);
        titleThenRetype(stored(count - 1), fresh(count - 1));
        clickOn(window(), firstNamed(slideView(), QStringLiteral("editOk")));
        hub()->setImgIndex(exportSlide);
        titleThenRetype(stored(exportSlide), fresh(exportSlide));

        const QString exported = exportThroughTheDialog(QStringLiteral("1280*720"));
        QVERIFY(!exported.isEmpty());
        // The reference: the same show, its records given the texts by hand,
        // the control slide another one.
        for (int slide = 0; slide < count; ++slide) {
            QVERIFY2(slideAt(slide)->title, qPrintable(QString::number(slide)));
            slideAt(slide)->title->texts.first()->text = slide < ways.size() ? fresh(slide) : stored(slide);
        }
        QSignalSpy saved(renderer, &LTPreViewVideo::exportSaved);
        hub()->startNewPreview(m_folder->path(), QStringLiteral("reference"), QStringLiteral("XVID"),
                               QStringLiteral("25"), QStringLiteral("1280*720"), QStringLiteral(".mp4"), false);
        QVERIFY(saved.wait(120000));
        closeTheSavedWord();
        const QString reference = saved.first().first().toString();
        QTemporaryDir scratch;
        QStringList faults;
        for (int slide = 0; slide < count; ++slide) {
            const QImage made = decodedFrame(exported, holdFrame(slide), scratch.path());
            const QImage expected = decodedFrame(reference, holdFrame(slide), scratch.path());
            QCOMPARE(made.size(), QSize(1280, 720));
            const int differing = clearlyDifferentPixels(made, expected);
            const QString way = slide < ways.size() ? ways[slide] : QStringLiteral("control");
            qInfo("%s: %d pixels differ from the reference", qPrintable(way), differing);
            const bool same = differing >= 0 && differing <= 100;
            if (same != (slide < ways.size()))
                faults << QStringLiteral("%1: %2 pixels differ").arg(way).arg(differing);
        }
        const int previewDiffers = clearlyDifferentPixels(previewed, decodedFrame(reference, holdFrame(0), scratch.path()));
        qInfo("the preview: %d pixels differ from the reference", previewDiffers);
        if (previewDiffers < 0 || previewDiffers > 100)
            faults << QStringLiteral("the preview: %1 pixels differ").arg(previewDiffers);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

        // Back on each slide, the canvas shows its text.
        for (int slide = 0; slide < ways.size(); ++slide) {
            clickOn(window(), stripCell(slide));
            QTRY_COMPARE(hub()->imgIndex(), slide);
            QTRY_VERIFY(titleBox()->isVisible());
            QCOMPARE(firstNamed(titleBox(), QStringLiteral("titleTextInput"))->property("text").toString(), fresh(slide));
        }
    }
};

BREVANTA_TEST_MAIN(TestSlideshowExits)
#include "tst_slideshowexits.moc"
