/*
 * Checks CPreviewDataModel directly, without QML: role numbers, row changes, values computed by
 * data(), writes through setData() and the signals they send. Apart from the role number test,
 * each test fills its own model through setSource() with photos from a LibraryFixture. Later steps
 * lean on the state this leaves: the rows are selected and the show list holds them in source
 * order. That list is separate from the rows, so adding a row does not show it.
 */
#include "base/CGlobalValue.h"
#include "hub/CPreviewDataModel.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

class TestPreviewModel : public QObject
{
    Q_OBJECT

    static QStringList names(const CPreviewDataModel& model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out << model.data(model.index(row), CPreviewDataModel::NameRole).toString();
            // A row whose DataIndexRole differs from its position adds an extra string, so one
            // comparison of names checks both the order and the stored index.
            if (model.data(model.index(row), CPreviewDataModel::DataIndexRole).toInt() != row)
                out << "<dataIndex wrong>";
        }
        return out;
    }

private slots:
    void rolesAreNumberedFromUserRole()
    {
        CPreviewDataModel model;
        const auto roles = model.roleNames();
        // Qt::UserRole is 256, so the roles run from 257 to 278, which makes 278 - 257 + 1 = 22.
        QCOMPARE(roles.value(257), QByteArray("path_role"));
        QCOMPARE(roles.value(260), QByteArray("effect_role"));
        QCOMPARE(roles.value(278), QByteArray("dataindex_role"));
        QCOMPARE(roles.size(), 22);
    }

    void rowOperationsKeepDataIndex()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(photos.addMany({"A", "B"}));
        QVERIFY(model.append(photos.add("p")));
        // append() puts its photo in front, while appendList() further down adds at the end.
        QCOMPARE(names(model), (QStringList{"p", "A", "B"}));
        // Inserting at the row count, 3 here, is allowed and adds at the end. That makes four
        // rows, so 5 is past the end and is refused.
        QVERIFY(model.insert(3, photos.add("end")));
        QVERIFY(!model.insert(5, photos.add("x")));
        QVERIFY(!model.insert(-1, photos.add("y")));
        QVERIFY(model.remove(0));
        QCOMPARE(names(model), (QStringList{"A", "B", "end"}));
        QVERIFY(model.appendList(photos.addMany({"C", "D"})));
        QVERIFY(!model.appendList({}));
        QCOMPARE(names(model), (QStringList{"A", "B", "end", "C", "D"}));
        QVERIFY(!model.remove(5));
        // The show list stays as setSource made it.
        QCOMPARE(model.showlength(), 2);
        QCOMPARE(model.getShowlistindex(5), -1);
    }

    void listRowsHaveNoChildren()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany({"A", "B"}));
        // In a flat list a valid parent must report no rows, or a view could take each row for a
        // tree node with the list below it.
        QCOMPARE(model.rowCount(model.index(0)), 0);
        QCOMPARE(model.rowCount(), 2);
    }

    void derivedRoles()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        SImageModelData* square = photos.add("sq.jpg", 3000, 3000);
        square->lastFile = QStringLiteral("/tmp/50% #é.png");
        model.setSource({square, photos.add("tall.jpg", 10, 20)});
        const QModelIndex first = model.index(0);
        QCOMPARE(model.data(first, CPreviewDataModel::ShapeRole).toInt(), 2);
        QCOMPARE(model.data(first, CPreviewDataModel::ResoluSizeRole).toLongLong(), 9000000LL);
        QCOMPARE(model.data(first, CPreviewDataModel::ResolutionRole).toString(), QStringLiteral("3000 X 3000"));
        // The whole path is percent-encoded, slashes too: % becomes %25, # becomes %23 and é its
        // two UTF-8 bytes %C3%A9. Left as they are, # and % in a file name would be read as URL
        // syntax.
        QCOMPARE(model.data(first, CPreviewDataModel::EffectRole).toString(), QStringLiteral("%2Ftmp%2F50%25%20%23%C3%A9.png"));
        // Saved turned and flipped: the views ask for the picture as its files were saved.
        square->filesEdit.rotate = 90;
        square->filesEdit.flipState = 1;
        QCOMPARE(model.data(first, CPreviewDataModel::EffectRole).toString(),
                 QStringLiteral("%2Ftmp%2F50%25%20%23%C3%A9.png?turn=90&flip=1"));
        // A photo never saved is shown as its file is, whatever its state.
        model.itemAt(1)->edit.rotate = 180;
        QCOMPARE(model.data(model.index(1), CPreviewDataModel::EffectRole).toString(),
                 QStringLiteral("%2Fphotos%2Ftall.jpg"));
        QCOMPARE(model.data(first, CPreviewDataModel::ColorRole).toString(), QStringLiteral("/photos/sq.jpg"));
        QCOMPARE(model.data(model.index(1), CPreviewDataModel::ShapeRole).toInt(), 1);
        // 300 lies above the last role, 278, and gives a marker text. A built-in Qt role such as
        // the size hint gives an invalid variant instead, so views fall back to their defaults.
        QCOMPARE(model.data(first, 300).toString(), QStringLiteral("<unknown>"));
        QVERIFY(!model.data(first, Qt::SizeHintRole).isValid());
        QVERIFY(!model.data(model.index(7), CPreviewDataModel::NameRole).isValid());
        QCOMPARE(model.head(9), QString());
        QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Storage location"));
    }

    void setDataOfDerivedRoleOnlyNotifies()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource({photos.add("a.jpg", 40, 30)});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The resolution is computed from width and height, so the write is accepted and announced
        // but changes no value.
        QVERIFY(model.setData(model.index(0), QStringLiteral("1 X 1"), CPreviewDataModel::ResolutionRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(0), CPreviewDataModel::ResolutionRole).toString(), QStringLiteral("40 X 30"));
        QVERIFY(model.setData(model.index(0), 70000, CPreviewDataModel::IsoRole));
        // The value is kept in 16 bits: 70000 - 65536 = 4464.
        QCOMPARE(model.data(model.index(0), CPreviewDataModel::IsoRole).toInt(), 70000 & 0xffff);
        QVERIFY(!model.setData(model.index(3), true, CPreviewDataModel::SelectedRole));
    }

    void reactingToChangeSignalsDoesNotDeadlock()
    {
        // A view that writes back at once on the same thread.
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany({"A", "B"}));
        int reactions = 0;
        connect(&model, &QAbstractItemModel::dataChanged, &model, [&](const QModelIndex& index) {
            // Only the first call writes back. The toggle gives one signal and the nested
            // setData() a second, so the count ends at 2, and append() must add none.
            if (reactions++ == 0)
                model.setData(index, 3, CPreviewDataModel::SelfRatingRole);
        });
        connect(&model, &QAbstractItemModel::rowsInserted, &model, [&] { model.data(model.index(0), CPreviewDataModel::NameRole); });
        // If the model emitted while holding a non-recursive lock, the nested call would wait for
        // itself and the test would hang here.
        QVERIFY(model.toggleSelected(0));
        QVERIFY(model.append(photos.add("C")));
        QCOMPARE(reactions, 2);
    }

    void removeSelectedFollowsShowList()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany({"A", "B", "C"}));
        QVERIFY(CGlobalValue::instance()->haveImgFile());
        // All three rows are selected and shown, so all of them go. The flag in the CGlobalValue
        // singleton must follow, as it outlives this model.
        QVERIFY(model.removeSelected());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!CGlobalValue::instance()->haveImgFile());
    }

    void showListOrder()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        model.setSource(photos.addMany({"A", "B", "C"}));
        model.setSelected(0, false);
        model.clearShowlistindex();
        for (int row : {2, 0, 1})
            model.addShowlistindex(row);
        QStringList shown;
        for (SImageModelData* item : model.getShowSelectedList())
            shown << item->info->basic->name;
        QCOMPARE(shown, (QStringList{"C", "B"}));
        QCOMPARE(model.getShowAllList().size(), 3);
        // Deselecting row 0 made no row current. setSelected(2, true) makes row 2 current although
        // it was selected already.
        QCOMPARE(model.getCurrentIndex(), -1);
        model.setSelected(2, true);
        QCOMPARE(model.getCurrentIndex(), 2);
    }

    void exifInfoOfPictureWithoutExif()
    {
        LibraryFixture photos;
        CPreviewDataModel model;
        SImageModelData* png = photos.add("a.png");
        png->info->basic->size = 2464153; // 2.35 MiB
        model.setSource({png});
        // getExifInfo() takes no row, so the current index has to be set first.
        model.setCurrentIndex(0);
        QSignalSpy basic(&model, &CPreviewDataModel::sendBasicInfo);
        QSignalSpy exif(&model, &CPreviewDataModel::sendExifInfo2);
        model.getExifInfo();
        QCOMPARE(basic.count(), 1);
        // The size is divided by 1048576; dividing by 1000000 would give 2.46.
        QCOMPARE(basic.at(0).at(2).toString(), QStringLiteral("2.35  M"));
        QCOMPARE(exif.count(), 1);
        const QVariantList values = exif.at(0);
        // Without EXIF data the signal is still sent, with fixed texts in place of the missing
        // values.
        QCOMPARE(values.at(3).toString(), QStringLiteral("ISO-0"));
        QCOMPARE(values.at(5).toString(), QStringLiteral("-1"));
        QCOMPARE(values.at(8).toString(), QStringLiteral("-1"));
        QCOMPARE(values.at(9).toString(), QStringLiteral("None"));
        QCOMPARE(values.at(10).toString(), QString());
    }
};

BREVANTA_TEST_MAIN(TestPreviewModel)
#include "tst_previewmodel.moc"
