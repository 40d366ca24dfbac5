#pragma once

// What the slideshow tests share: the program's main window over a few
// imported photos, the slideshow view opened from the tool bar, the show
// exported as the export dialog does, and the frames of the video compared
// by their pixels.

#include "AppFrame.h"
#include "FixtureTools.h"
#include "ImageCompare.h"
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
#include "WindowDriver.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// The base of the slideshow test classes: the frames of a video, and the
// window and folder of photos of the case being run. Finding, clicking and
// typing are WindowDriver.h's, frame differences ImageCompare.h's.
// Each case starts with no window; importPhotos opens one.
class SlideshowFixture : public QObject
{
    Q_OBJECT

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

protected:
    // Frame number `index` of a video (the last one for -1), decoded by ffmpeg.
    // The show's videos run at a constant rate from time 0, so a seek to half
    // a frame before it lands on that frame without decoding all before it.
    static QImage videoFrame(const QString& video, int index, const QString& scratch)
    {
        const QString png = scratch + QStringLiteral("/frame.png");
        QFile::remove(png);
        QStringList args{"-nostdin", "-v", "error", "-y"};
        if (index < 0) {
            args << "-sseof" << "-1" << "-i" << video << "-update" << "1" << png;
        } else {
            const double rate = frameRate(video);
            if (rate <= 0)
                return QImage();
            args << "-ss" << QString::number(qMax(0.0, (index - 0.5) / rate), 'f', 6) << "-i" << video << "-frames:v"
                 << "1" << png;
        }
        if (!brevanta::test::runTool(QStringLiteral("ffmpeg"), args))
            return QImage();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }

    // Frames a second of a video's first video stream, as ffprobe reads it
    // ("25/1"); 0 when it cannot be read.
    static double frameRate(const QString& video)
    {
        QByteArray out;
        if (!brevanta::test::runTool(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                                 "stream=r_frame_rate", "-of", "csv=p=0", video},
                                     &out))
            return 0;
        const QList<QByteArray> parts = out.trimmed().split('/');
        const double den = parts.size() == 2 ? parts[1].toDouble() : 1;
        return den > 0 ? parts[0].toDouble() / den : 0;
    }

    // An item's rectangle in the 1920-wide design space of the canvas it lies on.
    static QRect designRect(QQuickItem* item, QQuickItem* container)
    {
        const double rate = CGlobalValue::instance()->windowRate();
        const QRectF shown = item->mapRectToItem(container, QRectF(0, 0, item->width(), item->height()));
        return QRectF(shown.x() / rate, shown.y() / rate, shown.width() / rate, shown.height() / rate).toAlignedRect();
    }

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
        QVERIFY(m_frame->activate());
        m_frame->importThroughToolBar(m_folder->path(), count);
    }

    void openSlideshow()
    {
        auto* button = m_frame->find<QQuickItem>("slideButton");
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        brevanta::test::clickOn(m_frame->window(), button);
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
        brevanta::test::clickOn(m_frame->window(), brevanta::test::firstNamed(done, QStringLiteral("exportDoneOk")));
        [&] { QTRY_VERIFY(!done->property("visible").toBool()); }();
        const QStringList written = QDir(folder).entryList({"*.mp4"}, QDir::Files);
        return written.size() == 1 && QFile::rename(QDir(folder).filePath(written.first()), path);
    }

    QQuickItem* canvas() const { return brevanta::test::firstNamed(slideView(), QStringLiteral("pictureContainer")); }

    // Opens the titles panel once the templates are read; its 24 template cells.
    QList<QQuickItem*> openTitleCells()
    {
        QList<QQuickItem*> cells;
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        [&] { QTRY_VERIFY(templates->isFinished() && templates->titleStyle(0)); }();
        const QList<QQuickItem*> tabs = brevanta::test::allNamed(slideView(), QStringLiteral("editorTab"));
        brevanta::test::clickOn(m_frame->window(), tabs.value(2));
        [&] { QTRY_VERIFY(brevanta::test::firstNamed(slideView(), QStringLiteral("titleGrid"))); }();
        for (QQuickItem* child : brevanta::test::firstNamed(slideView(), QStringLiteral("titleGrid"))->childItems())
            if (child->property("chosen").isValid())
                cells << child;
        return cells;
    }
};
