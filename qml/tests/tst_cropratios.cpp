// The crop dialog at free and fixed ratios: a crop dragged or typed keeps the
// chosen ratio, stays on the picture and is saved so.

#include "EditViewFixture.h"

using namespace brevanta::test;

class TestCropRatios : public EditViewFixture
{
    Q_OBJECT

private slots:
    void typedSizeAtAFixedRatioStaysOnThePicture_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("choice"); // index of the ratio list
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("ratio");
        QTest::newRow("tall ratio, wide width") << QSize(1600, 1200) << 3 << "widthField" << 9.0 / 16;
        QTest::newRow("square, wide width") << QSize(1600, 900) << 1 << "widthField" << 1.0;
        QTest::newRow("wide ratio, tall height") << QSize(900, 1600) << 4 << "heightField" << 16.0 / 9;
        QTest::newRow("4:3, tall height") << QSize(1200, 1200) << 2 << "heightField" << 4.0 / 3;
    }
    void typedSizeAtAFixedRatioStaysOnThePicture()
    {
        QFETCH(QSize, photo);
        QFETCH(int, choice);
        QFETCH(QString, field);
        QFETCH(double, ratio);
        importPhotos({photo});
        openFirstInEditor();
        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        const QRectF picture = shownPicture(clip);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, choice)));

        // Typed into the field as a user does, then Enter.
        QQuickItem* input = firstNamed(clip->parentItem(), field);
        QVERIFY(input);
        clickOn(m_frame->window(), input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(m_frame->window(), Qt::Key_A, Qt::ControlModifier);
        for (int k = 0; k < 5; ++k)
            QTest::keyClick(m_frame->window(), Qt::Key_9);
        QTest::keyClick(m_frame->window(), Qt::Key_Return);
        const QRectF rect = clipRect(clip);
        QVERIFY2(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(rect),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
        QVERIFY(qAbs(rect.width() / rect.height() - ratio) < 0.01);
        // As large as the ratio allows on the picture.
        QVERIFY(qAbs(rect.width() - picture.width()) < 1 || qAbs(rect.height() - picture.height()) < 1);

        // The saved crop keeps the ratio.
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        const SClipRect* saved = m_frame->hub()->currentClip();
        QVERIFY(saved->isValid());
        QVERIFY(saved->clipX + saved->clipW <= saved->picW && saved->clipY + saved->clipH <= saved->picH);
        QVERIFY(qAbs(double(saved->clipW) / saved->clipH - ratio) < 0.02);
    }

    void cropAtFreeAndFixedRatios_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("choice"); // index of the ratio list
        QTest::addColumn<double>("ratio"); // 0 for free
        QTest::newRow("landscape 16:9") << QSize(1600, 1200) << 4 << 16.0 / 9;
        QTest::newRow("landscape 1:1") << QSize(1600, 1200) << 1 << 1.0;
        QTest::newRow("portrait 4:3") << QSize(900, 1600) << 2 << 4.0 / 3;
        QTest::newRow("portrait 9:16") << QSize(900, 1600) << 3 << 9.0 / 16;
        QTest::newRow("wide original") << QSize(1280, 720) << 0 << 16.0 / 9;
        QTest::newRow("wide custom") << QSize(1280, 720) << 5 << 0.0;
    }
    void cropAtFreeAndFixedRatios()
    {
        QFETCH(QSize, photo);
        QFETCH(int, choice);
        QFETCH(double, ratio);
        importPhotos({photo});
        openFirstInEditor();
        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        auto rect = [clip] { return clipRect(clip); };
        const QRectF picture = shownPicture(clip);
        QCOMPARE(rect(), picture); // at first the whole picture

        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, choice)));
        QRectF chosen = rect();
        QVERIFY(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(chosen));
        if (ratio > 0)
            QVERIFY2(qAbs(chosen.width() / chosen.height() - ratio) < 0.01, qPrintable(QString::number(chosen.width() / chosen.height())));

        // Drag the bottom-right corner far out: the rectangle stops at the
        // picture and keeps a fixed ratio.
        auto* mouse = firstNamed(clip, QStringLiteral("clipMouse"));
        const QPointF grip = QPointF(chosen.right() - 2, chosen.bottom() - 2);
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(grip).toPoint());
        QTest::mousePress(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(grip).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(grip + QPointF(40, 25)).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(QPointF(clip->width() + 50, clip->height() + 50)).toPoint());
        QTest::mouseRelease(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(QPointF(clip->width() - 1, clip->height() - 1)).toPoint());
        const QRectF dragged = rect();
        // The corner went far past the picture: the rectangle keeps its
        // top-left corner and grows until it meets the picture's right or
        // bottom edge.
        QVERIFY(qAbs(dragged.left() - chosen.left()) < 0.01 && qAbs(dragged.top() - chosen.top()) < 0.01);
        const double gap = qMin(picture.right() - dragged.right(), picture.bottom() - dragged.bottom());
        QVERIFY2(qAbs(gap) < 1, qPrintable(QStringLiteral("%1 from the picture's edge").arg(gap)));
        QVERIFY(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(dragged));
        if (ratio > 0)
            QVERIFY(qAbs(dragged.width() / dragged.height() - ratio) < 0.01);
        else
            QVERIFY(qAbs(dragged.right() - picture.right()) < 1 && qAbs(dragged.bottom() - picture.bottom()) < 1);

        // "OK": the hub keeps the crop and the editor shows the cut picture.
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        const SClipRect* saved = m_frame->hub()->currentClip();
        QVERIFY(saved->isValid());
        QCOMPARE(saved->picW, int(picture.width()));
        // The edges are rounded, not the position and the width apart.
        const double left = dragged.left() - picture.left(), top = dragged.top() - picture.top();
        QCOMPARE(saved->clipX, qRound(left));
        QCOMPARE(saved->clipW, qRound(left + dragged.width()) - qRound(left));
        QCOMPARE(saved->clipH, qRound(top + dragged.height()) - qRound(top));
        // Dragged to an edge, the crop ends on it, on the shown picture and
        // on the photo.
        const bool toRight = qAbs(dragged.right() - picture.right()) < 0.5;
        const bool toBottom = qAbs(dragged.bottom() - picture.bottom()) < 0.5;
        QVERIFY(toRight || toBottom);
        if (toRight)
            QCOMPARE(saved->clipX + saved->clipW, saved->picW);
        if (toBottom)
            QCOMPARE(saved->clipY + saved->clipH, saved->picH);
        const QSize working = CImgEditProvider::workingSize(QImage(photo, QImage::Format_RGB32)).size();
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        auto edge = [](int value, int size, int shown) { return int(double(value) * size / shown); };
        QTRY_COMPARE(shownSize(), QSize(edge(saved->clipX + saved->clipW, working.width(), saved->picW)
                                            - edge(saved->clipX, working.width(), saved->picW),
                                        edge(saved->clipY + saved->clipH, working.height(), saved->picH)
                                            - edge(saved->clipY, working.height(), saved->picH)));
        if (toRight)
            QCOMPARE(shownSize().width(), working.width() - edge(saved->clipX, working.width(), saved->picW));
    }
};

BREVANTA_TEST_MAIN(TestCropRatios)
#include "tst_cropratios.moc"
