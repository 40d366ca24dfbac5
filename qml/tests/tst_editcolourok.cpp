// The colour sliders of the edit view on the real engine and back end: the
// picture on screen while the sliders are moved is the one "OK" saves, so
// "OK" changes nothing on screen, whichever slider was moved last.

#include "AppFrame.h"
#include "ImageCompare.h"
#include "Lumivex.h"
#include "base/CGlobalValue.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgColorEditCache.h"
#include "editor/CImgEditProvider.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "TestMain.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// The first item under object with that object name, through both trees.
QQuickItem* named(QObject* object, const QString& name, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return nullptr;
    seen.insert(object);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && object->objectName() == name)
        return item;
    if (item) {
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = named(child, name, seen))
                return found;
    }
    for (QObject* child : object->children())
        if (QQuickItem* found = named(child, name, seen))
            return found;
    return nullptr;
}

QQuickItem* named(QObject* root, const QString& name)
{
    QSet<QObject*> seen;
    return named(root, name, seen);
}

void click(QQuickWindow* window, QQuickItem* item, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

// A photo with soft detail and every hue, larger than the working size.
QImage softPhoto()
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor::fromHsv(x * 300 / photo.width(), 80 + y * 150 / photo.height(),
                                                      int(140 + 80 * std::sin(x / 90.0) * std::cos(y / 70.0))));
    return photo;
}

} // namespace

class TestEditColourOk : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFrame> m_frame;
    // A new folder per case: the thumbnail cache lives as long as the process.
    std::unique_ptr<QTemporaryDir> m_folder;

    QObject* editView() const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String("editView") ? view : nullptr;
    }
    QQuickItem* picture() const { return named(editView(), QStringLiteral("editedPicture")); }
    // What the edit view shows of the edited picture, less a 2-pixel rim.
    QImage viewPicture() const
    {
        QQuickItem* shown = picture();
        const QRect rect = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())).toAlignedRect();
        return m_frame->window()->grabWindow().copy(rect.adjusted(2, 2, -2, -2));
    }
    // Presses a -100..100 slider of the colour panel where it gives about value.
    void pressSlider(const QString& name, double value)
    {
        QQuickItem* slider = named(editView(), name);
        QVERIFY(slider);
        QQuickItem* track = named(slider, QStringLiteral("sliderTrack"));
        click(m_frame->window(), track, QPointF((value + 100) / 200 * track->width(), track->height() / 2));
        QVERIFY(qAbs(slider->property("value").toDouble() - value) < 1);
    }
    // Waits until the view shows the newest picture the hub was given.
    void waitShown(const QString& url)
    {
        QTRY_COMPARE(picture()->property("source").toUrl().toString(), url);
        QTRY_COMPARE(picture()->property("status").toInt(), 1); // Image.Ready
        QTest::qWait(50); // drawn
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

    void okKeepsThePictureShown_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<double>("firstValue");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("secondValue");
        QTest::newRow("Temperature 60, then Saturation -80")
            << "temperatureSlider" << 60.0 << "saturationSlider" << -80.0;
        QTest::newRow("Saturation -80, then Temperature 60")
            << "saturationSlider" << -80.0 << "temperatureSlider" << 60.0;
    }
    void okKeepsThePictureShown()
    {
        QFETCH(QString, first);
        QFETCH(double, firstValue);
        QFETCH(QString, second);
        QFETCH(double, secondValue);
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(softPhoto().save(m_folder->filePath(QStringLiteral("soft.png"))));
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_frame->importThroughToolBar(m_folder->path(), 1);

        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_VERIFY(grid && grid->isVisible());
        QTest::mouseDClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(80, 60)).toPoint());
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Edit"));
        QTRY_VERIFY(editView() && picture());
        QTRY_VERIFY(!m_frame->hub()->imgMem().isEmpty());
        waitShown(m_frame->hub()->imgMem());
        const QImage untouched = viewPicture();

        // The colour tab: the second of the editor's two tabs.
        QList<QQuickItem*> tabs;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("editorTab"))
                tabs << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(qobject_cast<QQuickItem*>(editView()));
        QCOMPARE(tabs.size(), 2);
        click(m_frame->window(), tabs[1]);
        QTRY_VERIFY(named(editView(), QStringLiteral("subColor")));
        pressSlider(first, firstValue);
        pressSlider(second, secondValue);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        waitShown(m_frame->hub()->imgMem());
        const QImage beforeOk = viewPicture();
        QVERIFY(brevanta::test::psnr(beforeOk, untouched) < 35.0); // the sliders show

        SImageModelData* item = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QVERIFY(item);
        click(m_frame->window(), named(editView(), QStringLiteral("editOk")));
        QTRY_VERIFY_WITH_TIMEOUT(item->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        waitShown(m_frame->hub()->imgMem());
        const QImage afterOk = viewPicture();
        const double onScreen = brevanta::test::psnr(beforeOk, afterOk);
        QVERIFY2(onScreen >= 45.0, qPrintable(QStringLiteral("%1 dB between before and after OK").arg(onScreen)));

        // The saved picture is the photo's colours run in the saved order.
        QVERIFY(item->edit.hasColor());
        Lumivex lumivex;
        const auto full = CImgColorEdit::renderAll(CImgEditProvider::readWorkingImage(item->info->basic->path),
                                                   item->edit.color, lumivex);
        QVERIFY(full);
        const double saved = brevanta::test::psnr(QImage(item->lastFile), lumivex.cvMat2QImage(full->result));
        QVERIFY2(saved >= 45.0, qPrintable(QString::number(saved)));
    }
};

BREVANTA_TEST_MAIN(TestEditColourOk)
#include "tst_editcolourok.moc"
