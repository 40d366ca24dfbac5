// The crop dialog crops the photo it shows, even when opened before the next
// photo has loaded, and shows the photo turned and flipped as the view does.

#include "EditViewFixture.h"

using namespace brevanta::test;

class TestCropDialog : public EditViewFixture
{
    Q_OBJECT

private slots:
    // The crop dialog opened while the photo switched to is still loading
    // shows the photo before and crops it; confirmed after the other has
    // loaded, the photo switched to keeps no crop.
    void cropDialogBeforeTheLoadCropsThePhotoItShows()
    {
        importPhotos({QSize(1600, 1200), QSize(900, 1600)});
        openFirstInEditor();
        SImageModelData* first = currentItem();
        const QSize firstSize = shownSize();
        auto* loader = m_frame->hub()->findChild<CImgLoadThread*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(loader);
        QObject* manager = m_frame->find("dialogManager");
        // In one go, as a fast user: the next photo, then "Crop".
        SImageModelData* second = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(1));
        const QSize secondSize = CImgEditProvider::readWorkingImage(second->info->basic->path).size();
        QVERIFY(secondSize != firstSize);
        QSignalSpy landed(loader, SIGNAL(loaded(quint64, std::shared_ptr<SEditPicture>)));
        m_frame->hub()->setImgIndex(1);
        QVERIFY(QMetaObject::invokeMethod(manager, "showClipDialog"));
        auto* dialog = manager->property("clipDialog").value<QObject*>();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        QTRY_COMPARE(landed.size(), 1);
        QTest::qWait(100);
        // Still the first photo, in the dialog and behind it.
        QCOMPARE(QSize(clip->property("img_real_width").toInt(), clip->property("img_real_height").toInt()), firstSize);
        QCOMPARE(shownSize(), firstSize);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 1)));
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QTRY_COMPARE(shownSize(), secondSize);
        QCOMPARE(currentItem(), second);
        QVERIFY(!m_frame->hub()->currentClip()->isValid());
        QVERIFY(!second->edit.clip.isValid());
        QVERIFY(first->edit.clip.isValid());
        QCOMPARE(first->edit.clip.clipW, first->edit.clip.clipH);
        QTRY_VERIFY_WITH_TIMEOUT(first->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        const QImage firstFile(first->lastFile);
        QVERIFY2(qAbs(double(firstFile.width()) / firstFile.height() - 1) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(firstFile.width()).arg(firstFile.height())));
        QTest::qWait(200);
        QCOMPARE(shownSize(), secondSize);
    }

    // The crop dialog shows the photo turned and flipped as the view does,
    // and the ratio chosen is the ratio of the result as the view shows it,
    // with the very part drawn on.
    void cropDialogWorksOnThePictureAsShown_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("flip");
        QTest::newRow("quarter turn") << 90 << 0;
        QTest::newRow("three quarters, mirrored") << 270 << 1;
        QTest::newRow("half turn, upside down") << 180 << 2;
        QTest::newRow("quarter turn, upside down") << 90 << 2;
        QTest::newRow("upright, mirrored") << 0 << 1;
    }
    void cropDialogWorksOnThePictureAsShown()
    {
        QFETCH(int, rotate);
        QFETCH(int, flip);
        const QImage photo = quarters(1600, 1200);
        importPictures({photo});
        openFirstInEditor();
        CImgEditProperty* property = m_frame->hub()->editProperty();
        property->setRotate(rotate);
        property->setFlipState(CImgEditProperty::FlipState(flip));
        const QImage working = CImgEditProvider::workingSize(photo);
        const QImage asShown = CEditRender::transformed(working, 1.0f, rotate, flip);

        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        QTest::qWait(100);
        const QRectF picture = shownPicture(clip);
        QVERIFY(qAbs(picture.width() / picture.height() - double(asShown.width()) / asShown.height()) < 0.01);
        QCOMPARE(clip->property("img_real_width").toInt(), asShown.width());
        const double onScreen = psnrScaled(dialogPicture(clip), asShown.copy(QRect(QPoint(3, 3), asShown.size() - QSize(6, 6))));
        QVERIFY2(onScreen > 20, qPrintable(QStringLiteral("%1 dB").arg(onScreen)));

        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 4))); // 16:9
        // Off the middle, so a rectangle taken back the wrong way shows.
        auto* mouse = firstNamed(clip, QStringLiteral("clipMouse"));
        const QRectF chosen = clipRect(clip);
        const QPointF from = chosen.center();
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from).toPoint());
        QTest::mousePress(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(from).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from - QPointF(30, 20)).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from - QPointF(400, 400)).toPoint());
        QTest::mouseRelease(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(from - QPointF(400, 400)).toPoint());
        const QRectF drawn = clipRect(clip).translated(-picture.topLeft());
        QCOMPARE(drawn.topLeft(), QPointF(0, 0));
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QTRY_VERIFY(shownSize() != working.size());
        const QImage result = CEditRender::transformed(m_frame->hub()->editProvider()->currentImage(), 1.0f,
                                                          property->rotate(), property->flipState());
        QVERIFY2(qAbs(double(result.width()) / result.height() - 16.0 / 9) < 0.02,
                 qPrintable(QStringLiteral("%1x%2").arg(result.width()).arg(result.height())));
        const double scale = asShown.width() / picture.width();
        const QRect part = QRectF(drawn.x() * scale, drawn.y() * scale, drawn.width() * scale, drawn.height() * scale).toRect();
        const double db = psnrScaled(result, asShown.copy(part));
        QVERIFY2(db > 30, qPrintable(QStringLiteral("%1 dB").arg(db)));
    }
};

BREVANTA_TEST_MAIN(TestCropDialog)
#include "tst_cropdialog.moc"
