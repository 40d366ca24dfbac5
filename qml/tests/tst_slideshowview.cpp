// The slideshow view, its panels and the preview dialog on the real engine
// and back end: they load without a warning, the tool bar's Slideshow button
// shows the view, and a preview started from it delivers frames to the
// painted item until the dialog is closed.

#include "AppFrame.h"
#include "base/CGlobalValue.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SImageModelData.h"
#include "slideshow/LTPreViewVideo.h"
#include "TestMain.h"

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
};

BREVANTA_TEST_MAIN(TestSlideshowView)
#include "tst_slideshowview.moc"
