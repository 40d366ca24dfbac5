// The editor's view state and the crop record.

#include "TestMain.h"
#include "editor/CImgEditProperty.h"
#include "editor/CEditRender.h"
#include "editor/CSaveImgTasker.h"
#include "records/SClipRect.h"
#include "records/SImageModelData.h"
#include "records/SPhotoEdit.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

// Lets SClipRect be the type of a test data column, as noEditHasOneForm_data uses it.
Q_DECLARE_METATYPE(SClipRect)

namespace {

// Every pixel tells where it lies, so a picture shows how it was turned.
QImage markedPicture(int w, int h)
{
    // The tests stay well below 256 pixels a side, so red holds x and green holds y without
    // wrapping.
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
    return picture;
}

// The picture as the view draws it: flipped, then turned.
QImage shown(const QImage& picture, int rotate, int flip)
{
    // Scale 1 keeps every pixel, so whole pictures can be compared exactly.
    return CEditRender::transformed(picture, 1.0f, rotate, flip);
}

} // namespace

class TestEditorState : public QObject
{
    Q_OBJECT

private slots:
    // The angle stays within 0 to 270: a left turn from 0 gives 270, not -90, and a right turn
    // from 270 gives 0, not 360.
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
        // Each press multiplies the zoom by 1.2, so six presses reach 1.2^6 = 2.985984.
        const float up[] = {1.2f, 1.44f, 1.728f, 2.0736f, 2.48832f, 2.985984f};
        for (float expected : up) {
            state.zoomIn();
            QVERIFY(qAbs(state.zoom() - expected) < 1e-4f);
        }
        // A step past the limit is refused as a whole, not cut down to 3, and sends no signal: the
        // count stays at 6.
        state.zoomIn(); // 3.58 is above 3
        QVERIFY(qAbs(state.zoom() - 2.985984f) < 1e-4f);
        QCOMPARE(changed.count(), 6);

        state.noZoom();
        int accepted = 0;
        // Twelve presses from 1 reach 1 / 1.2^12, about 0.1122; the thirteenth would give about
        // 0.0935 and leaves the zoom as it is.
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
        // The view is 800 x 600. The fit is the smaller of the two side ratios less 0.00001: 800 /
        // 4000 and 600 / 3000 are both 0.2, giving 0.19999. With a height of 0 only 800 / 1600 =
        // 0.5 counts.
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
        // getGoodRatio answers the plain fit even above 1: the smaller of 8 and 6, less 0.00001.
        // goodRatio leaves the zoom at 1 for the same picture.
        QVERIFY(qAbs(state.getGoodRatio(100, 100, 800, 600) - 5.99999f) < 1e-5f);
    }

    void flipAndReset()
    {
        CImgEditProperty state;
        state.toggleFlipHor();
        state.toggleFlipHor();
        QCOMPARE(state.flipState(), CImgEditProperty::NoFlip);
        state.toggleFlipHor();
        // The state holds one flip at a time, so a vertical toggle replaces the horizontal one
        // instead of adding to it.
        state.toggleFlipVer();
        QCOMPARE(state.flipState(), CImgEditProperty::VerFlip);
        // The show mode is set here because reset must leave it alone, while turn, zoom and flip
        // go back to their defaults.
        state.showSource();
        state.rightRotate90();
        state.zoomIn();
        state.reset();
        QCOMPARE(state.rotate(), 0);
        QCOMPARE(state.zoom(), 1.0f);
        QCOMPARE(state.flipState(), CImgEditProperty::NoFlip);
        QCOMPARE(state.showMode(), CImgEditProperty::SourceMode);
    }

    // "Flip horizontally" mirrors the picture left to right on screen at
    // every turn, "Flip vertically" top to bottom.
    void flipButtonsFlipThePictureAsShown()
    {
        // The sides differ and the marks are not symmetric, so a flip along the wrong axis cannot
        // pass as the right one.
        const QImage picture = markedPicture(40, 24);
        for (int rotate : {0, 90, 180, 270}) {
            for (bool horizontal : {true, false}) {
                CImgEditProperty state;
                state.setRotate(rotate);
                const QImage before = shown(picture, rotate, state.flipState());
                if (horizontal)
                    state.flipShownHor();
                else
                    state.flipShownVer();
                QCOMPARE(state.rotate(), rotate);
                QVERIFY(state.flipState() != CImgEditProperty::NoFlip);
                // The flip is applied before the turn, so at 90 and 270 a left-to-right mirror on
                // screen has to be stored as a top-to-bottom flip. Comparing the pictures covers
                // this without naming the stored state.
                QCOMPARE(shown(picture, rotate, state.flipState()), before.mirrored(horizontal, !horizontal));
                // The same button pressed again must take its flip back at every turn.
                if (horizontal)
                    state.flipShownHor();
                else
                    state.flipShownVer();
                QCOMPARE(state.flipState(), CImgEditProperty::NoFlip);
            }
        }
    }

    // A rectangle drawn on the turned and flipped picture, taken back to the
    // picture before both, cuts what was drawn on: the cut shown the same
    // way is the drawn part of the shown picture.
    void rectangleOnTheShownPictureCutsWhatWasDrawnOn()
    {
        const QImage picture = markedPicture(60, 40);
        const QRectF drawn(7.4, 3.6, 20.2, 11.5); // edges round to 7, 4, 28, 15
        for (int rotate : {0, 90, 180, 270}) {
            for (int flip : {0, 1, 2}) {
                const QImage view = shown(picture, rotate, flip);
                // The display size is that of the turned view: at 90 and 270 the 60 x 40 picture
                // is shown as 40 x 60.
                const QRect onPicture = CImgEditProperty::unturnedRect(drawn, view.width(), view.height(), rotate, flip);
                const QImage cut = shown(picture.copy(onPicture), rotate, flip);
                // A QRect made of two points includes both, so the edges 28 and 15 become the last
                // pixels 27 and 14, a cut of 21 x 11.
                QVERIFY2(cut == view.copy(QRect(QPoint(7, 4), QPoint(27, 14))),
                         qPrintable(QStringLiteral("turn %1 flip %2").arg(rotate).arg(flip)));
            }
        }
        // Past the picture's edges it ends at them.
        QCOMPARE(CImgEditProperty::unturnedRect(QRectF(-3, -2, 70, 50), 60, 40, 0, 0), QRect(0, 0, 60, 40));
        // The right edge, 10 + 29.6 = 39.6, rounds to 40, the edge of the view. Under a clockwise
        // quarter turn the view's columns 10 to 39 are the picture's rows 29 to 0, hence the top
        // 30 rows at full width.
        QCOMPARE(CImgEditProperty::unturnedRect(QRectF(10, 0, 29.6, 60), 40, 60, 90, 0), QRect(0, 0, 60, 30));
    }

    void clipRecord()
    {
        // A crop may start at 0, 0; it is a width of 0 that makes one invalid.
        SClipRect origin{800, 450, 0, 0, 400, 300};
        QVERIFY(origin.isValid());
        SClipRect noWidth{800, 450, 10, 10, 0, 300};
        QVERIFY(!noWidth.isValid());

        SClipRect target{800, 450, 100, 50, 400, 300};
        // Copying from null makes the target invalid but keeps its position and size, so validity
        // has to be asked for and not read from the numbers. Copying a valid record makes it valid
        // again.
        copyClipRect(&target, nullptr);
        QVERIFY(!target.isValid());
        QCOMPARE(target.clipX, 100);
        QCOMPARE(target.clipW, 400);
        copyClipRect(&target, &origin);
        QVERIFY(target.isValid());
        QCOMPARE(target.clipX, 0);
    }

    // No edit has one form: an invalid crop, one over the whole picture, a
    // full turn and colours all at 0 are no edit, in the value and in the
    // record, which then keeps no crop or colour record at all.
    void noEditHasOneForm_data()
    {
        QTest::addColumn<SClipRect>("clip");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<bool>("none");
        QTest::newRow("zero crop") << SClipRect() << 0 << true;
        QTest::newRow("crop without width") << SClipRect{800, 450, 10, 10, 0, 300} << 0 << true;
        QTest::newRow("whole picture") << SClipRect{800, 450, 0, 0, 800, 450} << 360 << true;
        // The crop runs from -2 to 801 and from -1 to 451, so it covers all of 800 x 450 and
        // counts as no crop.
        QTest::newRow("past the picture") << SClipRect{800, 450, -2, -1, 803, 452} << -360 << true;
        // One column short of the full width is already an edit.
        QTest::newRow("a crop") << SClipRect{800, 450, 0, 0, 799, 450} << 0 << false;
        QTest::newRow("a turn") << SClipRect() << -90 << false;
    }
    void noEditHasOneForm()
    {
        QFETCH(SClipRect, clip);
        QFETCH(int, rotate);
        QFETCH(bool, none);
        SPhotoEdit edit;
        edit.clip = clip;
        edit.rotate = rotate;
        QCOMPARE(edit.isNone(), none);
        // normalized gives the default value exactly when isNone holds, so the two must change
        // together.
        QCOMPARE(edit.normalized() == SPhotoEdit(), none);
        SImageModelData item;
        // The record starts out with a colour record, so the check below shows that setEdit leaves
        // none behind.
        item.edit.color = SColorSetting();
        item.setEdit(edit);
        QCOMPARE(item.edit, edit.normalized());
        QVERIFY(!item.edit.hasColor());
        // A crop is kept only when it is valid and the edit is not none, so the row with a turn
        // alone keeps no crop.
        QCOMPARE(item.edit.clip.isValid(), !none && clip.isValid());
        QCOMPARE(CEditRender(item).changesPicture(), !none);
        // Only the -90 row gets here, and its turn is stored as 270; the -360 row counts as no
        // edit.
        if (rotate < 0 && !none)
            QCOMPARE(item.edit.rotate, 270);
    }
};

BREVANTA_TEST_MAIN(TestEditorState)
#include "tst_editorstate.moc"
