// The editor's view state and the crop record.

#include "TestMain.h"
#include "editor/CImgEditProperty.h"
#include "records/SClipRect.h"

#include <QSignalSpy>
#include <QtTest>

class TestEditorState : public QObject
{
    Q_OBJECT

private slots:
    void quarterTurnsWrap()
    {
        CImgEditProperty state;
        state.leftRotate90();
        QCOMPARE(state.rotate(), 270);
        state.rightRotate90();
        QCOMPARE(state.rotate(), 0);
        state.setRotate(270);
        state.rightRotate90();
        QCOMPARE(state.rotate(), 0);
    }

    void zoomStopsAtItsLimits()
    {
        CImgEditProperty state;
        QSignalSpy changed(&state, &CImgEditProperty::zoomChanged);
        const float up[] = {1.2f, 1.44f, 1.728f, 2.0736f, 2.48832f, 2.985984f};
        for (float expected : up) {
            state.zoomIn();
            QVERIFY(qAbs(state.zoom() - expected) < 1e-4f);
        }
        state.zoomIn(); // 3.58 is above 3
        QVERIFY(qAbs(state.zoom() - 2.985984f) < 1e-4f);
        QCOMPARE(changed.count(), 6);

        state.noZoom();
        int accepted = 0;
        for (int press = 0; press < 13; ++press) {
            const float before = state.zoom();
            state.zoomOut();
            accepted += state.zoom() != before;
        }
        QCOMPARE(accepted, 12);
        QVERIFY(qAbs(state.zoom() - 0.1122f) < 1e-3f);
    }

    void goodRatio_data()
    {
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<float>("expectedZoom");
        QTest::newRow("large photo") << 4000 << 3000 << 0.19999f;
        QTest::newRow("small photo keeps the zoom") << 100 << 100 << 1.0f;
        QTest::newRow("no height: width decides") << 1600 << 0 << 0.49999f;
    }
    void goodRatio()
    {
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(float, expectedZoom);
        CImgEditProperty state;
        state.goodRatio(pw, ph, 800, 600);
        QVERIFY2(qAbs(state.zoom() - expectedZoom) < 1e-6f, qPrintable(QString::number(state.zoom(), 'g', 8)));
        QVERIFY(qAbs(state.getGoodRatio(100, 100, 800, 600) - 5.99999f) < 1e-5f);
    }

    void flipAndReset()
    {
        CImgEditProperty state;
        state.toggleFlipHor();
        state.toggleFlipHor();
        QCOMPARE(state.flipState(), CImgEditProperty::NoFlip);
        state.toggleFlipHor();
        state.toggleFlipVer();
        QCOMPARE(state.flipState(), CImgEditProperty::VerFlip);
        state.showSource();
        state.rightRotate90();
        state.zoomIn();
        state.reset();
        QCOMPARE(state.rotate(), 0);
        QCOMPARE(state.zoom(), 1.0f);
        QCOMPARE(state.flipState(), CImgEditProperty::NoFlip);
        QCOMPARE(state.showMode(), CImgEditProperty::SourceMode);
    }

    void clipRecord()
    {
        SClipRect origin{800, 450, 0, 0, 400, 300};
        QVERIFY(origin.isValid());
        SClipRect noWidth{800, 450, 10, 10, 0, 300};
        QVERIFY(!noWidth.isValid());

        SClipRect target{800, 450, 100, 50, 400, 300};
        copyClipRect(&target, nullptr);
        QVERIFY(!target.isValid());
        QCOMPARE(target.clipX, 100);
        QCOMPARE(target.clipW, 400);
        copyClipRect(&target, &origin);
        QVERIFY(target.isValid());
        QCOMPARE(target.clipX, 0);
    }
};

BREVANTA_TEST_MAIN(TestEditorState)
#include "tst_editorstate.moc"
