// The Auto Sort options, person rename and tag dialogs under a real engine
// with the real back end, reached as the tool bar and the signals reach them.

#include "AppFrame.h"
#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceProcess.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "CFuncManager.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "QmlTestLoader.h"
#include "records/SNaviNodeData.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>

#include <memory>

namespace {

using Frame = AppFrame;

bool optionSelected(QObject* dialog, int i)
{
    QVariant selected;
    QMetaObject::invokeMethod(dialog, "optionSelected", Q_RETURN_ARG(QVariant, selected), Q_ARG(QVariant, i));
    return selected.toBool();
}

} // namespace

class TestAutoSortDialogs : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;

private slots:
    void loadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("options") << "qml/dialog/CClassifyDialog.qml";
        QTest::newRow("rename") << "qml/dialog/CRenameFaceDialog.qml";
        QTest::newRow("tags") << "qml/dialog/CAddTagsDialog.qml";
    }

    void loadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.window()->property("made").value<QObject*>());
    }

    void autoSortButtonOpensTheOptions()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* button = frame.find("classifyButton");
        QVERIFY(button);
        QVERIFY(frame.find("classifyBusy"));
        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(frame.find("toolBar"), "sigClassify"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("classifyDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        // First opening: Face and Location on, Time and Selection off.
        QVERIFY(optionSelected(dialog, 0));
        QVERIFY(optionSelected(dialog, 1));
        QVERIFY(!optionSelected(dialog, 2));
        QVERIFY(!optionSelected(dialog, 3));

        // All four off: the switches follow, nothing starts, the dialog stays.
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 0)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 1)));
        CGlobalValue::instance()->setDate(true);
        QVERIFY(QMetaObject::invokeMethod(dialog, "startSort"));
        QVERIFY(!CGlobalValue::instance()->face() && !CGlobalValue::instance()->addr());
        QVERIFY(!CGlobalValue::instance()->date() && !CGlobalValue::instance()->feat());
        QVERIFY(!frame.hub()->faceProcessor()->worker()->isRunning());
        QVERIFY(dialog->property("visible").toBool());

        // Time on, in the background, over a shown node with photos: a run
        // starts and the dialog closes; the choices stay for the next opening.
        CNaviTreeItem* all = frame.hub()->naviModel()->itemFromPath("All");
        all->getData()->images = m_photos.addMany({"a.jpg", "b.jpg"});
        frame.hub()->loadViewData(frame.hub()->naviModel()->indexFromPath("All"));
        CFaceDetectThread::setPacing(false);
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 2)));
        QVERIFY(dialog->setProperty("background_run", true));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startSort"));
        QVERIFY(CGlobalValue::instance()->date());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(!frame.hub()->faceProcessor()->worker()->isRunning());
        QTRY_VERIFY(!CGlobalValue::instance()->isClassifying());
        QVERIFY(QMetaObject::invokeMethod(frame.find("toolBar"), "sigClassify"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(optionSelected(dialog, 2));
        QVERIFY(!optionSelected(dialog, 0));
        QCOMPARE(warnings.take(), QStringList());
    }

    void renamingAPerson()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        model->addNode("Face/Name 2", "/avatar/1.jpg", "canDelete");
        const QModelIndex node = model->indexFromPath("Face/Name 2");
        QVERIFY(node.isValid());
        brevanta::test::WarningCollector warnings;
        QObject* manager = frame.find("dialogManager");
        QVERIFY(QMetaObject::invokeMethod(manager, "showDialogRenameFace", Q_ARG(QVariant, QVariant::fromValue(node)),
                                          Q_ARG(QVariant, QString("Name 2 (3)"))));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("renameFaceDialog")));
        QCOMPARE(dialog->property("name").toString(), QString("Name 2 "));
        QObject* field = dialog->findChild<QObject*>("nameField");
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString("Name 2 "));
        field->setProperty("text", " Ada ");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
        QVERIFY(model->indexFromPath("Face/ Ada ").isValid());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(warnings.take(), QStringList());
    }

    void tagsCreatedAndRenamed()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        brevanta::test::WarningCollector warnings;
        QObject* manager = frame.find("dialogManager");
        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, -1), Q_ARG(QVariant, 0),
                                          Q_ARG(QVariant, QString()), Q_ARG(QVariant, QVariant())));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("addTagsDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("titleStr").toString(), QString("Add Tags"));
        QObject* field = dialog->findChild<QObject*>("tagField");
        field->setProperty("text", "");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm")); // empty: closes, changes nothing
        QCOMPARE(model->itemFromPath("Customized Sort")->childCount(), 0);
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, -1), Q_ARG(QVariant, 0),
                                          Q_ARG(QVariant, QString()), Q_ARG(QVariant, QVariant())));
        QTRY_VERIFY(dialog->property("visible").toBool());
        field->setProperty("text", "trip");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
        const QModelIndex tag = model->indexFromPath("Customized Sort/trip");
        QVERIFY(tag.isValid());
        QVERIFY(model->itemFromIndex(tag)->getData()->images.isEmpty());

        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, 2),
                                          Q_ARG(QVariant, QString("trip (0)")),
                                          Q_ARG(QVariant, QVariant::fromValue(tag))));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("titleStr").toString(), QString("Rename"));
        QCOMPARE(field->property("text").toString(), QString("trip "));
        field->setProperty("text", "holiday");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
        QVERIFY(model->indexFromPath("Customized Sort/holiday").isValid());
        QCOMPARE(model->itemFromPath("Customized Sort")->childCount(), 1);
        QCOMPARE(warnings.take(), QStringList());
    }

    // Right-click menus of the navigation tree: a person node offers Rename
    // and Delete, "Face" neither; a tag node opens the tag menu.
    void navigationMenus()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        // The person's avatar exists, as Auto Sort leaves it; a missing one
        // would be a warning of the row's picture.
        const QString avatars = CAppSettings::configPath() + "/avatar";
        QVERIFY(QDir().mkpath(avatars));
        QImage avatar(16, 16, QImage::Format_RGB32);
        avatar.fill(Qt::gray);
        QVERIFY(avatar.save(avatars + "/0.jpg"));
        const QModelIndex face = model->indexFromPath("Face");
        CNaviTreeItem* faceItem = model->itemFromIndex(face);
        model->beginInsert(face, 0, 0);
        auto* person = new CNaviTreeItem(faceItem);
        person->setData(new SNaviNodeData{"Name 1", "/avatar/0.jpg", "canDelete", m_photos.addMany({"p.jpg", "q.jpg"})});
        faceItem->appendChild(person);
        model->endInsert();
        QObject* navi = frame.find("naviArea");
        QVERIFY(navi);
        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(navi, "expandClassification", Q_ARG(QVariant, QVariant::fromValue(face))));
        QCoreApplication::processEvents();

        auto openAt = [navi](int row) {
            QVariant opened;
            QMetaObject::invokeMethod(navi, "openMenuAt", Q_RETURN_ARG(QVariant, opened), Q_ARG(QVariant, 10),
                                      Q_ARG(QVariant, row * 28 + 14));
            return opened.toBool();
        };
        QObject* nodeMenu = frame.find("naviNodeMenu");
        QVERIFY(nodeMenu);
        QTRY_VERIFY(openAt(3)); // "Face", once the tree has laid out its rows
        QTRY_VERIFY(nodeMenu->property("visible").toBool());
        QVERIFY(!navi->property("menuItemEnable4Rename").toBool());
        QVERIFY(!navi->property("menuItemEnable4Delete").toBool());
        QVERIFY(QMetaObject::invokeMethod(nodeMenu, "close"));
        QTRY_VERIFY(!nodeMenu->property("visible").toBool());

        QTRY_VERIFY(openAt(4)); // "Name 1 (2)"
        QTRY_VERIFY(nodeMenu->property("visible").toBool());
        QVERIFY(navi->property("menuItemEnable4Rename").toBool());
        QVERIFY(navi->property("menuItemEnable4Delete").toBool());
        QObject* rename = frame.find("nodeRename");
        QVERIFY(QMetaObject::invokeMethod(rename, "triggered"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("renameFaceDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("name").toString(), QString("Name 1 "));
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QVERIFY(QMetaObject::invokeMethod(frame.find("nodeDelete"), "triggered"));
        QCOMPARE(faceItem->childCount(), 0);
        QTRY_VERIFY(!nodeMenu->property("visible").toBool());

        frame.hub()->addTag("trip", -1);
        QVERIFY(QMetaObject::invokeMethod(navi, "expandClassification",
                                          Q_ARG(QVariant, QVariant::fromValue(model->indexFromPath("Customized Sort")))));
        QCoreApplication::processEvents();
        QObject* tagMenu = frame.find("naviTagMenu");
        QTRY_VERIFY(openAt(8)); // "trip" under "Customized Sort", once expanded
        QTRY_VERIFY(tagMenu->property("visible").toBool());
        QVERIFY(navi->property("menuItemEnable4Rename").toBool());
        QVERIFY(QMetaObject::invokeMethod(frame.find("tagRename"), "triggered"));
        QObject* tags = nullptr;
        QTRY_VERIFY((tags = frame.find("addTagsDialog")));
        QTRY_VERIFY(tags->property("visible").toBool());
        QCOMPARE(tags->property("status").toInt(), 2);
        QVERIFY(!openAt(40)); // below the last row
        QCOMPARE(warnings.take(), QStringList());
    }
};

BREVANTA_TEST_MAIN(TestAutoSortDialogs)
#include "tst_autosortdialogs.moc"
