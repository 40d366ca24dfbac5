/*
 * Checks the navigation tree as an item model: finding nodes by path, reading their fields through
 * roles, and keeping rows and parents right as nodes come and go. The first two tests use the tree
 * a hub sets up, while the last two build a bare model through addNode. Items form the tree and
 * the model hands out indexes for them, so the tests keep crossing between the two and compare the
 * answers. Changes made to items under the hub's model are wrapped in its begin and end calls,
 * which tell attached views about the rows.
 */
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "records/SNaviNodeData.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>

#include <memory>

class TestNaviTree : public QObject
{
    Q_OBJECT

private slots:
    void topLevelNodes()
    {
        CModelManager hub;
        CNaviTreeModel* model = hub.naviModel();
        // Runs Qt's generic consistency checks on indexes, parents and row counts, and reports a
        // violation as a test failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 8);
        const QModelIndex date = model->indexFromPath(QStringLiteral("Date"));
        QCOMPARE(date.row(), 5);
        QCOMPARE(date.column(), 0);
        QCOMPARE(model->indexFromPath(QStringLiteral("All")).row(), 2);
        // Lookup matches a path exactly: a trailing slash, an empty path or different case finds
        // nothing.
        QVERIFY(!model->indexFromPath(QStringLiteral("Date/")).isValid());
        QVERIFY(!model->indexFromPath(QString()).isValid());
        QVERIFY(!model->indexFromPath(QStringLiteral("all")).isValid());
        const QModelIndex tags = model->indexFromPath(QStringLiteral("Customized Sort"));
        // This role packs the fields into one text separated by "|", so a name containing that
        // character could not be split out again. The separate roles in the next test avoid that.
        QCOMPARE(model->data(tags, CNaviTreeModel::NameRole).toString(), QStringLiteral("Customized Sort|1|$Tag$||0"));
        QCOMPARE(model->data(model->index(0, 0), CNaviTreeModel::NameRole).toString(),
                 QStringLiteral("Brevanta Gallery|1||brevanta gallery|0"));
        QVERIFY(!model->data(tags, CNaviTreeModel::LengthRole).isValid());
        QCOMPARE(model->rowCount(model->index(0, 0).siblingAtColumn(0)), 0);
    }

    // One field, one role: a name holds any character and still finds its node.
    void oneRolePerField()
    {
        CModelManager hub;
        CNaviTreeModel* model = hub.naviModel();
        const QModelIndex tags = model->indexFromPath(QStringLiteral("Customized Sort"));
        QCOMPARE(model->data(tags, CNaviTreeModel::NodeNameRole).toString(), QStringLiteral("Customized Sort"));
        QCOMPARE(model->data(tags, CNaviTreeModel::DepthRole).toInt(), 1);
        QCOMPARE(model->data(tags, CNaviTreeModel::FlagsRole).toString(), QStringLiteral("$Tag$"));
        QVERIFY(model->data(tags, CNaviTreeModel::IsTagRole).toBool());
        QVERIFY(model->data(tags, CNaviTreeModel::CanAddTagRole).toBool());
        QVERIFY(model->data(tags, CNaviTreeModel::ImageUrlRole).toString().isEmpty());
        QCOMPARE(model->data(model->indexFromPath(QStringLiteral("All")), CNaviTreeModel::ImageUrlRole).toString(),
                 QStringLiteral("qrc:///res/navi/all.png"));

        const QModelIndex face = model->indexFromPath(QStringLiteral("Face"));
        CNaviTreeItem* faceItem = model->itemFromIndex(face);
        // Qt requires the insertion to be announced before the item joins the tree and closed
        // afterwards. "Face" has no children yet, so the new row is both first and last, 0.
        model->beginInsert(face, 0, 0);
        auto* person = new CNaviTreeItem(faceItem);
        person->setData(new SNaviNodeData{QStringLiteral("A|B/C"), QStringLiteral("/avatar/0.jpg"),
                                          QStringLiteral("canDelete"), {}});
        faceItem->appendChild(person);
        model->endInsert();
        // Searches the direct children by name, so the slash in "A|B/C" is plain text here; in a
        // path it would separate two levels.
        const QModelIndex found = model->childIndex(face, QStringLiteral("A|B/C"));
        QCOMPARE(found, model->index(0, 0, face));
        QCOMPARE(model->indexFromItem(person), found);
        QCOMPARE(model->data(found, CNaviTreeModel::NodeNameRole).toString(), QStringLiteral("A|B/C"));
        QCOMPARE(model->data(found, CNaviTreeModel::CountRole).toInt(), 0);
        // The "canDelete" flag grants renaming as well as deleting, but does not make the node a
        // tag.
        QVERIFY(model->data(found, CNaviTreeModel::CanRenameRole).toBool());
        QVERIFY(model->data(found, CNaviTreeModel::CanDeleteRole).toBool());
        QVERIFY(!model->data(found, CNaviTreeModel::IsTagRole).toBool());
        // The avatar URL changes with each run, so a view reloads the picture.
        const QString avatar = model->data(found, CNaviTreeModel::ImageUrlRole).toString();
        QVERIFY(avatar.startsWith(QStringLiteral("file://")) && avatar.contains(QStringLiteral("/avatar/0.jpg?")));
        model->avatarsChanged();
        QVERIFY(model->data(found, CNaviTreeModel::ImageUrlRole).toString() != avatar);

        model->beginRemove(face, 0, 0);
        // removeChild hands the item to the caller, who must free it. Keeping it alive here lets
        // the next check ask for its index, which has to be invalid now that it is out of the
        // tree.
        std::unique_ptr<CNaviTreeItem> detached(faceItem->removeChild(0));
        model->endRemove();
        QVERIFY(!model->indexFromItem(detached.get()).isValid());
        QVERIFY(!model->childIndex(face, QStringLiteral("A|B/C")).isValid());
    }

    void addNodeBuildsPathsOnce()
    {
        CNaviTreeModel model;
        model.addNode(QStringLiteral("All"), QStringLiteral("all"), QString());
        // The path exists already, so the second call adds no node even though its other argument
        // differs.
        model.addNode(QStringLiteral("All"), QStringLiteral("other"), QString());
        QCOMPARE(model.rowCount(), 1);
        // Empty parts between or after slashes are skipped and missing parents are created: this
        // makes "Date" at depth 1 and "2021-05" below it at depth 2.
        model.addNode(QStringLiteral("Date//2021-05/"), QString(), QStringLiteral("canDelete"));
        const QModelIndex month = model.indexFromPath(QStringLiteral("Date/2021-05"));
        QVERIFY(month.isValid());
        QCOMPARE(model.itemFromIndex(month)->depth(), 2);
        QCOMPARE(model.parent(month), model.indexFromPath(QStringLiteral("Date")));
        QCOMPARE(model.rowCount(month.siblingAtColumn(0)), 0);
    }

    void removingAChildRenumbers()
    {
        CNaviTreeModel model;
        for (const char* path : {"Face/a", "Face/b", "Face/c", "Face/c/inner"})
            model.addNode(QString::fromLatin1(path), QString(), QString());
        CNaviTreeItem* face = model.itemFromPath(QStringLiteral("Face"));
        // Taking out row 1 of a, b, c must move "c" from row 2 to row 1. A stale row would give
        // the index of "inner" a parent pointing at the wrong place.
        std::unique_ptr<CNaviTreeItem> detached(face->removeChild(1));
        QCOMPARE(detached->getData()->name, QStringLiteral("b"));
        CNaviTreeItem* c = face->child(1);
        QCOMPARE(c->row(), 1);
        const QModelIndex inner = model.indexFromPath(QStringLiteral("Face/c/inner"));
        QCOMPARE(model.parent(inner).row(), 1);
        // A row out of range removes nothing and returns null.
        QVERIFY(!face->removeChild(7));
        // An invalid index gives null too, not the tree's root item.
        QCOMPARE(model.itemFromIndex(QModelIndex()), nullptr);
    }
};

BREVANTA_TEST_MAIN(TestNaviTree)
#include "tst_navitree.moc"
