/*
 * Drives selectShown() and selectBand() of CPreviewDataModel and reads the result back through the
 * selected role, the returned count and dataChanged. Both calls work on positions in the show
 * list, which lead to model rows, so some tests reorder or shorten that list first. setSource()
 * leaves the rows selected. Tests that need an empty start therefore call selectShown(false), and
 * the band tests also prove that rows outside the band are cleared.
 */
#include "hub/CPreviewDataModel.h"
#include "records/SImageModelData.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// Selection over the shown rows of the preview model: select all and none,
// and the rubber band computed from grid geometry, for every shown row.
class TestPreviewSelection : public QObject
{
    Q_OBJECT

    static QList<bool> flags(const CPreviewDataModel& model)
    {
        QList<bool> out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.data(model.index(row), CPreviewDataModel::SelectedRole).toBool();
        return out;
    }

    static QStringList names(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("p%1.jpg").arg(i);
        return out;
    }

private slots:
    void selectShownReachesEveryShownRow()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(photos.addMany(names(5000)));
        // The return value counts the shown rows selected afterwards, not the rows changed:
        // clearing 5000 gives 0.
        QCOMPARE(model.selectShown(false), 0);
        QCOMPARE(model.selectedItems().size(), 0);
        QCOMPARE(model.selectShown(true), 5000);
        QCOMPARE(model.selectedItems().size(), 5000);
        QCOMPARE(model.getShowSelectedList().size(), 5000);
    }

    void selectShownLeavesRowsOutsideTheShowList()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany(names(4)));
        model.selectShown(false);
        model.clearShowlistindex();
        model.addShowlistindex(3);
        model.addShowlistindex(1);
        model.addShowlistindex(17); // stale: no such row
        // The stale entry is left out of the count, and rows 0 and 2 stay cleared because they are
        // not shown.
        QCOMPARE(model.selectShown(true), 2);
        QCOMPARE(flags(model), (QList<bool>{false, true, false, true}));
    }

    void selectionAnnouncesChangedRowsOnly()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany(names(6)));
        model.selectShown(false);
        // Row 2 is selected beforehand, so it needs no change and splits the announcement into two
        // ranges.
        model.setSelected(2, true);
        QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
        model.selectShown(true);
        // Rows 0-1 and 3-5 changed: two runs, each with the selected role only.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(spy.at(0).at(1).toModelIndex().row(), 1);
        QCOMPARE(spy.at(1).at(0).toModelIndex().row(), 3);
        QCOMPARE(spy.at(1).at(1).toModelIndex().row(), 5);
        QCOMPARE(spy.at(0).at(2).value<QVector<int>>(), QVector<int>{CPreviewDataModel::SelectedRole});
        spy.clear();
        model.selectShown(true);
        QCOMPARE(spy.count(), 0);
    }

    // A photo covers its cell less the inset on each side. In the first row y runs from 10 to 100,
    // and x from 10 to 155, 175 to 320, 340 to 485 and 505 to 650. A band from x 20 to 420 thus
    // touches the first three.
    void band_data()
    {
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<QList<int>>("selected");
        // Ten shown photos on cells of 165x110, four columns, 10 pixels inset.
        QTest::newRow("over three cells of the first row") << QRectF(20, 40, 400, 20) << QList<int>{0, 1, 2};
        // The same rectangle given from its lower right corner: 420 - 400 = 20 and 60 - 20 = 40.
        // Negative sizes must not change the result.
        QTest::newRow("drawn backwards") << QRectF(420, 60, -400, -20) << QList<int>{0, 1, 2};
        // x 158 to 172 lies between the photo edges at 155 and 175.
        QTest::newRow("only the gap between cells") << QRectF(158, 0, 14, 300) << QList<int>{};
        // The band reaches down to y 1020, but ten photos end in the third row, so the column
        // stops at 9.
        QTest::newRow("a column down to the last row") << QRectF(200, 20, 10, 1000) << QList<int>{1, 5, 9};
        // This band meets the place of position 11, which is empty.
        QTest::newRow("past the last photo") << QRectF(500, 230, 100, 50) << QList<int>{};
        // The point 50, 50 lies on the first photo, yet a band without area selects nothing.
        QTest::newRow("zero size") << QRectF(50, 50, 0, 0) << QList<int>{};
    }

    void band()
    {
        QFETCH(QRectF, band);
        QFETCH(QList<int>, selected);
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany(names(10)));
        QCOMPARE(model.selectBand(band, 4, 165, 110, 10), selected.size());
        QList<int> got;
        const QList<bool> now = flags(model);
        for (int row = 0; row < now.size(); ++row)
            if (now.at(row))
                got << row;
        QCOMPARE(got, selected);
    }

    void bandFollowsTheShowOrder()
    {
        // Position 0 of the show list is row 2 of the model, and so on.
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany(names(3)));
        model.clearShowlistindex();
        for (int row : {2, 0, 1})
            model.addShowlistindex(row);
        // The band touches the first cell only. That is show position 0, so row 2 is selected and
        // not row 0.
        QCOMPARE(model.selectBand(QRectF(0, 0, 100, 100), 3, 165, 110, 10), 1);
        QCOMPARE(flags(model), (QList<bool>{false, false, true}));
    }

    void badGeometrySelectsNothing()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany(names(3)));
        // No columns, no cell width and an inset that leaves 10 - 2 * 10 = -10 pixels each give 0.
        // Nothing is selected afterwards, although the rows were at the start.
        QCOMPARE(model.selectBand(QRectF(0, 0, 1000, 1000), 0, 165, 110, 10), 0);
        QCOMPARE(model.selectBand(QRectF(0, 0, 1000, 1000), 3, 0, 110, 10), 0);
        QCOMPARE(model.selectBand(QRectF(0, 0, 1000, 1000), 3, 10, 10, 10), 0); // inset eats the cell
        QCOMPARE(model.selectedItems().size(), 0);
    }
};

BREVANTA_TEST_MAIN(TestPreviewSelection)
#include "tst_previewselection.moc"
