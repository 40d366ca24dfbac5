#pragma once

// What the edit view tests share: the program's main window over photos
// imported from a folder, the edit view opened on the first, its panels and
// the crop dialog, and what they show on screen.

#include "AppFrame.h"
#include "ImageCompare.h"
#include "Lumivex.h"
#include "base/CGlobalValue.h"
#include "editor/CEditRender.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgColorEditCache.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CImgLoadThread.h"
#include "editor/CSaveImgTasker.h"
#include "editor/SEditPicture.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SClipRect.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "thumbnails/CImgProvider.h"
#include "TestMain.h"
#include "WindowDriver.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <memory>

// The base of the edit view test classes: the window and folder of photos of
// the case being run. Finding and clicking items are WindowDriver.h's.
// Each case starts with no window; importPhotos or importPictures opens one.
class EditViewFixture : public QObject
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
    // Where the crop dialog shows the picture, and its crop rectangle, in the
    // clip area's own coordinates.
    static QRectF shownPicture(const QObject* clip)
    {
        return QRectF(clip->property("img_x").toDouble(), clip->property("img_y").toDouble(),
                      clip->property("img_width").toDouble(), clip->property("img_height").toDouble());
    }
    static QRectF clipRect(const QObject* clip)
    {
        return QRectF(clip->property("clip_x").toDouble(), clip->property("clip_y").toDouble(),
                      clip->property("clip_w").toDouble(), clip->property("clip_h").toDouble());
    }

    // The working picture of a file with the saved colours run over it, as the
    // editor shows it.
    static QImage edited(const QString& path, const SColorSetting& color)
    {
        Lumivex lumivex;
        const auto render = CImgColorEdit::renderAll(CImgEditProvider::readWorkingImage(path), color, lumivex);
        return render ? lumivex.cvMat2QImage(render->result) : QImage();
    }

    std::unique_ptr<AppFrame> m_frame;
    // A new folder per case: the thumbnail cache lives as long as the process.
    std::unique_ptr<QTemporaryDir> m_folder;
    QList<QSize> m_sizes;

    QObject* editView() const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String("editView") ? view : nullptr;
    }
    QSize shownSize() const { return m_frame->hub()->editProvider()->currentImage().size(); }

    // The main window over photos of the given sizes imported from a folder.
    void importPhotos(const QList<QSize>& sizes)
    {
        QList<QImage> pictures;
        for (int k = 0; k < sizes.size(); ++k) {
            QImage image(sizes[k], QImage::Format_RGB32);
            image.fill(QColor(30 + 25 * k, 140, 90));
            pictures << image;
        }
        importPictures(pictures);
    }
    void importPictures(const QList<QImage>& pictures)
    {
        m_sizes.clear();
        m_folder = std::make_unique<QTemporaryDir>();
        for (int k = 0; k < pictures.size(); ++k) {
            m_sizes << pictures[k].size();
            QVERIFY(pictures[k].save(m_folder->filePath(QStringLiteral("p%1.png").arg(k))));
        }
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_frame->importThroughToolBar(m_folder->path(), pictures.size());
    }
    void openColourPanel()
    {
        const QList<QQuickItem*> tabs = brevanta::test::allNamed(editView(), QStringLiteral("editorTab"));
        QCOMPARE(tabs.size(), 2);
        brevanta::test::clickOn(m_frame->window(), tabs[1]);
        QTRY_VERIFY(brevanta::test::firstNamed(editView(), QStringLiteral("subColor")));
    }
    QObject* openCropDialog()
    {
        brevanta::test::clickOn(m_frame->window(), brevanta::test::firstNamed(editView(), QStringLiteral("fast_clip")));
        QObject* manager = m_frame->find("dialogManager");
        QObject* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = manager->property("clipDialog").value<QObject*>()) && dialog->property("opened").toBool()); }();
        return dialog;
    }

    // Opens the photo at shown position 0 by a double click in the grid.
    void openFirstInEditor()
    {
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QVERIFY(grid);
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseDClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(80, 60)).toPoint());
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Edit"));
        QTRY_VERIFY(editView());
        QTRY_VERIFY(!m_frame->hub()->imgMem().isEmpty());
        auto* edited = brevanta::test::firstNamed(editView(), QStringLiteral("editedPicture"));
        QVERIFY(edited);
        QTRY_COMPARE(edited->property("status").toInt(), 1); // Image.Ready
    }

    // Presses a -100..100 slider of the colour panel where it gives about value.
    void pressSlider(const QString& name, double value)
    {
        QQuickItem* slider = brevanta::test::firstNamed(editView(), name);
        QVERIFY(slider);
        QQuickItem* track = brevanta::test::firstNamed(slider, QStringLiteral("sliderTrack"));
        brevanta::test::clickOn(m_frame->window(), track, QPointF((value + 100) / 200 * track->width(), track->height() / 2));
        QVERIFY(qAbs(slider->property("value").toDouble() - value) < 1);
    }
    double sliderValue(const QString& name) const { return brevanta::test::firstNamed(editView(), name)->property("value").toDouble(); }

    // Presses the strip cell of shown row, at a point of the 162 x 84 cell.
    void pressStripCell(int row, QPointF at = QPointF(81, 42))
    {
        auto* strip = brevanta::test::firstNamed(editView(), QStringLiteral("editStrip"));
        QVERIFY(strip);
        brevanta::test::clickOn(m_frame->window(), strip, QPointF(row * 170 + at.x() - strip->property("contentX").toDouble(), at.y()));
    }
    SImageModelData* currentItem() const { return m_frame->model()->itemAt(m_frame->hub()->imgDataIndex()); }
    // What the edit view shows of the edited picture, less a 2-pixel rim.
    QImage viewPicture() const
    {
        auto* edited = brevanta::test::firstNamed(editView(), QStringLiteral("editedPicture"));
        const QRect shown = edited->mapRectToScene(QRectF(0, 0, edited->width(), edited->height())).toAlignedRect();
        return m_frame->window()->grabWindow().copy(shown.adjusted(2, 2, -2, -2));
    }
    void clickButton(const QString& name) { brevanta::test::clickOn(m_frame->window(), brevanta::test::firstNamed(editView(), name)); }
    // The crop dialog's picture as it is on screen, less a 2-pixel rim.
    QImage dialogPicture(QQuickItem* clip) const
    {
        const QRect shown = clip->mapRectToScene(shownPicture(clip)).toAlignedRect();
        return m_frame->window()->grabWindow().copy(shown.adjusted(2, 2, -2, -2));
    }
    // A picture in four coloured quarters with a white mark at the top left,
    // so every turn and flip looks different.
    static QImage quarters(int w, int h)
    {
        QImage photo(w, h, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(0, 0, w / 2, h / 2, QColor(220, 40, 40));
        painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(40, 200, 60));
        painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(40, 60, 220));
        painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 210, 40));
        painter.fillRect(w / 32, h / 20, w / 6, h / 10, Qt::white);
        painter.end();
        return photo;
    }
    static double psnrScaled(const QImage& a, const QImage& b)
    {
        return brevanta::test::psnr(a, b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    int sizeIndexOf(const QSize& working) const
    {
        for (int k = 0; k < m_sizes.size(); ++k)
            if (CImgEditProvider::workingSize(QImage(m_sizes[k], QImage::Format_RGB32)).size() == working)
                return k;
        return -1;
    }
};
