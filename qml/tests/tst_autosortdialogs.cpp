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

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Frame = AppFrame;

// Walks depth first, a parent before its children, and calls itself for a match too, so a named
// item inside another named item is also found. The item passed in is not tested itself, only what
// lies beneath it. No set of seen objects is needed, because an item has just one visual parent.
// The item must not be null.
void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            out << child;
        collectNamed(child, name, out);
    }
}

// Items made by delegates are no QObject children: walk the visual tree.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    collectNamed(root, name, out);
    return out;
}

// Calls the dialog's own function through the meta-object. The argument and the result travel as
// QVariant, which is how untyped parameters of a QML function appear to C++. If the call fails,
// selected stays invalid and reads as false, so a check for "off" proves something only beside a
// check for "on" that passes.
bool optionSelected(QObject* dialog, int i)
{
    QVariant selected;
    QMetaObject::invokeMethod(dialog, "optionSelected", Q_RETURN_ARG(QVariant, selected), Q_ARG(QVariant, i));
    return selected.toBool();
}

} // namespace

// Each test builds its own Frame, but CGlobalValue is one instance for the whole program, so a
// test that sets the sorting flag has to see it cleared before it ends. The static helpers stand
// among the private slots without being run as tests: Qt Test calls just those that take no
// parameters and return void.
class TestAutoSortDialogs : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;

private slots:
    // Qt Test calls this before loadsCleanly and then runs that test once for each row. The
    // column's name and type must match the QFETCH there. A new dialog file is covered by adding a
    // row.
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
        // The list that comes back must be empty, and made() is asked separately, so a file that
        // stays silent but yields no object fails as well.
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    void autoSortButtonOpensTheOptions()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* button = frame.find("classifyButton");
        QVERIFY(button);
        QVERIFY(frame.find("classifyBusy"));
        // Starts after loadMain, whose own list was checked above. What is collected from here on
        // is compared with an empty list by take() at the end, so the checks in between also have
        // to pass without a warning.
        brevanta::test::WarningCollector warnings;
        // Invoking a signal by name emits it. This goes round the button, which
        // toolBarOrderAndBusyCover finds enabled after a node with photos has been loaded; here no
        // node has been loaded yet.
        QVERIFY(QMetaObject::invokeMethod(frame.find("toolBar"), "sigClassify"));
        QObject* dialog = nullptr;
        // The assignment sits inside the macro so that the search is repeated on each try until
        // the dialog exists. A search made once before the macro would keep its first null.
        QTRY_VERIFY((dialog = frame.find("classifyDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        // Each option tile shows its own picture.
        auto* tiles = dialog->findChild<QQuickItem*>("classifyOptions");
        QVERIFY(tiles);
        QList<QQuickItem*> pictures;
        // Delegates may appear over several turns of the event loop, so the tree is walked afresh
        // on each try, and pictures holds the result of the last walk once the count is 4.
        QTRY_COMPARE((pictures = itemsNamed(tiles, "optionPicture")).size(), 4);
        QStringList sources;
        for (QQuickItem* picture : pictures) {
            // Waits for each picture in turn, as an image can still be loading when its item
            // exists. A picture that cannot be loaded ends in another status and fails here by
            // timeout.
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            sources << picture->property("source").toString();
        }
        // Sorting makes the check independent of the order in which the tiles were created. The
        // expected list must therefore be written in sorted order: "45face" comes before
        // "45featured" because "a" sorts before "e".
        sources.sort();
        QCOMPARE(sources, (QStringList{"qrc:///res/dialog/45face.png", "qrc:///res/dialog/45featured.png",
                                       "qrc:///res/dialog/45location.png", "qrc:///res/dialog/45time.png"}));
        // First opening: Face and Location on, Time and Selection off.
        QVERIFY(optionSelected(dialog, 0));
        QVERIFY(optionSelected(dialog, 1));
        QVERIFY(!optionSelected(dialog, 2));
        QVERIFY(!optionSelected(dialog, 3));

        // All four off: the switches follow, nothing starts, the dialog stays.
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 0)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 1)));
        // Sets the flag to the opposite of the dialog's Time choice. The check below that date()
        // is false then shows that startSort wrote the choices over, not merely that the flag was
        // false already.
        CGlobalValue::instance()->setDate(true);
        QVERIFY(QMetaObject::invokeMethod(dialog, "startSort"));
        QVERIFY(!CGlobalValue::instance()->face() && !CGlobalValue::instance()->addr());
        QVERIFY(!CGlobalValue::instance()->date() && !CGlobalValue::instance()->feat());
        // With no option chosen the worker must not have been started by the call above, so this
        // is checked at once, without waiting.
        QVERIFY(!frame.hub()->faceProcessor()->worker()->isRunning());
        QVERIFY(dialog->property("visible").toBool());

        // Time on, in the background, over a shown node with photos: a run
        // starts and the dialog closes; the choices stay for the next opening.
        CNaviTreeItem* all = frame.hub()->naviModel()->itemFromPath("All");
        // Puts the photos straight into the node's data. The loadViewData call that follows makes
        // this node the shown one, and it has to come after the images are set and before
        // startSort.
        all->getData()->images = m_photos.addMany({"a.jpg", "b.jpg"});
        frame.hub()->loadViewData(frame.hub()->naviModel()->indexFromPath("All"));
        CFaceDetectThread::setPacing(false);
        // Face and Location were switched off above and Time was off from the start, so this one
        // toggle leaves Time as the sole choice for the run.
        QVERIFY(QMetaObject::invokeMethod(dialog, "toggleOption", Q_ARG(QVariant, 2)));
        // setProperty returns true only for a property the object declares, so the check also
        // catches a renamed property, which would otherwise be added silently as a dynamic one.
        QVERIFY(dialog->setProperty("background_run", true));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startSort"));
        QVERIFY(CGlobalValue::instance()->date());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Both the thread and the sorting flag must have come to rest before the dialog is opened
        // again and before the Frame goes away. The flag lives in the shared instance and would
        // otherwise still be set for the next test.
        QTRY_VERIFY(!frame.hub()->faceProcessor()->worker()->isRunning());
        QTRY_VERIFY(!CGlobalValue::instance()->isClassifying());
        QVERIFY(QMetaObject::invokeMethod(frame.find("toolBar"), "sigClassify"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        // The same dialog object is shown again. Option 2 on and option 0 off are the choices of
        // the last run, not those of the first opening, where they were the other way round.
        QVERIFY(optionSelected(dialog, 2));
        QVERIFY(!optionSelected(dialog, 0));
        QCOMPARE(warnings.take(), QStringList());
    }

    // A person's picture, as Auto Sort writes it, so the tree can show it.
    static bool writeAvatar(const QString& name)
    {
        // A new QImage has undefined pixels, so it is filled before it is saved. The format is
        // taken from the suffix of name, which therefore needs one such as ".jpg". mkpath also
        // succeeds when the folder is already there, so the helper can be called by several tests.
        // Node data names the same picture without the configuration path, as "/avatar/1.jpg".
        QImage avatar(8, 8, QImage::Format_RGB32);
        avatar.fill(Qt::gray);
        return QDir().mkpath(CAppSettings::configPath() + "/avatar")
            && avatar.save(CAppSettings::configPath() + "/avatar/" + name);
    }

    // The titles the navigation tree draws, as the user reads them.
    static QStringList treeTitles(const Frame& frame)
    {
        // The tree must exist, since itemsNamed reads its root without a check. Titles that are
        // not visible are left out, so a row under a collapsed node does not count as shown.
        QStringList out;
        for (const QQuickItem* title : itemsNamed(frame.find<QQuickItem>("naviTree"), "naviTitle"))
            if (title->isVisible())
                out << title->property("text").toString();
        return out;
    }

    // The tool bar as drawn: Import, Full Scan, Auto Sort, View; Auto Sort has
    // its own picture, and while a sort runs the busy picture covers it and
    // answers a click with a message instead of a second run.
    void toolBarOrderAndBusyCover()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(frame.window()));
        QList<qreal> xs;
        for (const char* name : {"importButton", "scanButton", "classifyButton", "viewButton"})
            xs << frame.find<QQuickItem>(name)->x();
        // adjacent_find looks for the first neighbours where the left x is not smaller than the
        // right one, and reaching the end means strictly rising positions. Positions 0, 90, 90
        // would fail at the last pair. x() is relative to the parent item, so the comparison
        // relies on the buttons sharing one parent.
        QVERIFY2(std::adjacent_find(xs.begin(), xs.end(), std::greater_equal<qreal>()) == xs.end(), "buttons out of order");
        auto* button = frame.find<QQuickItem>("classifyButton");
        QVERIFY(button->property("img_source_nomal").toString().endsWith("icon_classify.png"));

        CNaviTreeItem* all = frame.hub()->naviModel()->itemFromPath("All");
        all->getData()->images = m_photos.addMany({"busy.jpg"});
        frame.hub()->loadViewData(frame.hub()->naviModel()->indexFromPath("All"));
        // The button becomes usable some time after photos are shown. Waiting for it here means
        // that the missing sigClassify further down is owed to the busy picture and not to a
        // disabled button.
        QTRY_VERIFY(button->isEnabled());
        auto* busy = frame.find<QQuickItem>("classifyBusy");
        QVERIFY(!busy->isVisible());
        brevanta::test::WarningCollector warnings;
        QSignalSpy classify(frame.find("toolBar"), SIGNAL(sigClassify()));
        // Sets the flag alone, without starting a worker, so the busy state lasts exactly until
        // the test clears it.
        CGlobalValue::instance()->setIsClassifying(true);
        QTRY_VERIFY(busy->isVisible());
        QCOMPARE(busy->size(), button->size());
        // The point (50, 25) is in the button's own coordinates and mapToScene turns it into
        // window coordinates. The busy picture has the same size, so the click is aimed where it
        // should cover the button.
        QTest::mouseClick(frame.window(), Qt::LeftButton, {}, button->mapToScene(QPointF(50, 25)).toPoint());
        QObject* text = nullptr;
        QTRY_VERIFY((text = frame.find("messageText")));
        QTRY_COMPARE(text->property("text").toString(), QString("Sorting... It might take a few minutes. Please wait."));
        QCOMPARE(text->parent()->property("titleStr").toString(), QString("Photo Sort"));
        // Checked after the message has appeared, which proves that the click was delivered. A
        // count of zero straight after the click could just mean that it had not been handled yet.
        QCOMPARE(classify.count(), 0);
        CGlobalValue::instance()->setIsClassifying(false);
        QTRY_VERIFY(!busy->isVisible());
        QCOMPARE(warnings.take(), QStringList());
    }

    // Auto Sort's waiting dialog keeps the window's Close usable, and only
    // it: Settings and the tool bar stay behind the dialog, and the shade
    // leaves Close undimmed. Close then closes the window, which ends the
    // program as after "Run in Background".
    void closeStaysUsableUnderTheWaitingDialog()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QQuickWindow* window = frame.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* close = frame.find<QQuickItem>("closeButton");
        auto* settings = frame.find<QQuickItem>("setButton");
        QVERIFY(close && settings);
        // A pixel of each button's own background, clear of its picture.
        const QPoint closeCorner = close->mapToScene(QPointF(2, 2)).toPoint();
        const QPoint settingsCorner = settings->mapToScene(QPointF(2, 2)).toPoint();
        // The reference picture has to be taken before the dialog opens. The corner points are in
        // window units and the image is in device pixels, so the two agree at a device pixel ratio
        // of 1.
        const QImage before = window->grabWindow();

        brevanta::test::WarningCollector warnings;
        CGlobalValue::instance()->notifyOpenWaitingDialog();
        QObject* manager = frame.find("dialogManager");
        QObject* waiting = nullptr;
        QTRY_VERIFY((waiting = manager->property("waitDialog").value<QObject*>()));
        // "opened" turns true once the opening transition has finished, while "visible" is true
        // earlier. Waiting for it means that the grab below shows the shade at full strength.
        QTRY_VERIFY(waiting->property("opened").toBool());
        const QImage shaded = window->grabWindow();
        // Close must keep exactly its old colour, while for Settings being darker is enough, so
        // the strength of the shade can change without breaking the test.
        QCOMPARE(shaded.pixelColor(closeCorner), before.pixelColor(closeCorner));
        QVERIFY(shaded.pixelColor(settingsCorner).lightness() < before.pixelColor(settingsCorner).lightness());

        auto clickOn = [window](QQuickItem* item) {
            QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        clickOn(settings);
        clickOn(frame.find<QQuickItem>("importButton"));
        // Gives whatever the two clicks might have opened a chance to appear before the checks
        // that nothing did.
        QCoreApplication::processEvents();
        QVERIFY(!manager->property("setDialog").value<QObject*>());
        QVERIFY(!frame.find("importMenu")->property("visible").toBool());
        QVERIFY(waiting->property("visible").toBool());

        // Runs last because it hides the window that the earlier clicks and grabs need.
        clickOn(close);
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(warnings.take(), QStringList());
    }

    // A dialog with a text field gives it the keyboard when it opens: what
    // is typed lands in the field and Return confirms it.
    static void typeAndConfirm(QQuickWindow* window, QObject* dialog, const char* fieldName, const QString& typed)
    {
        // A failed check in this helper returns from the helper alone. The test is marked as
        // failed, but the calling slot goes on with its next line.
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* field = dialog->findChild<QQuickItem*>(fieldName);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // The typed text must land after what the field already holds. With "Holiday" in the field
        // and " 2024" typed, the result must be "Holiday 2024", so the check also fails if the
        // cursor starts elsewhere or if the old text is selected and replaced.
        const QString start = field->property("text").toString();
        // Keys are sent to the window, not to the field, so they arrive only where the focus
        // really is. toLatin1 limits typed to Latin-1 characters.
        for (const QChar c : typed)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(field->property("text").toString(), start + typed);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void tagDialogTakesTheKeyboard()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(frame.window()));
        CNaviTreeModel* model = frame.hub()->naviModel();
        const QModelIndex customized = model->indexFromPath("Customized Sort");
        brevanta::test::WarningCollector warnings;
        QObject* manager = frame.find("dialogManager");
        // The arguments -1, 0, an empty name and an invalid index open the dialog for a new tag;
        // tagsCreatedAndRenamed reads the title "Add Tags" after the same call. The later call
        // with 0, 2, the current name and the node's index opens it for renaming.
        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, -1), Q_ARG(QVariant, 0),
                                          Q_ARG(QVariant, QString()), Q_ARG(QVariant, QVariant())));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("addTagsDialog")));
        typeAndConfirm(frame.window(), dialog, "tagField", "Holiday");
        QCOMPARE(model->rowCount(customized), 1);
        QCOMPARE(model->data(model->index(0, 0, customized), CNaviTreeModel::NodeNameRole).toString(), QString("Holiday"));

        // Opened again, to rename the tag: the field has the keyboard again.
        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, 2),
                                          Q_ARG(QVariant, QString("Holiday")),
                                          Q_ARG(QVariant, QVariant::fromValue(model->index(0, 0, customized)))));
        // The pointer from the first opening is used again, as the manager shows the same dialog
        // object. The field starts with "Holiday", so just the rest of the new name is typed.
        typeAndConfirm(frame.window(), dialog, "tagField", " 2024");
        QCOMPARE(model->data(model->index(0, 0, customized), CNaviTreeModel::NodeNameRole).toString(),
                 QString("Holiday 2024"));
        QCOMPARE(warnings.take(), QStringList());
    }

    void renameDialogTakesTheKeyboard()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(frame.window()));
        CNaviTreeModel* model = frame.hub()->naviModel();
        const QModelIndex face = model->indexFromPath("Face");
        CNaviTreeItem* faceItem = model->itemFromIndex(face);
        // The announced range 0 to 0 must match what appendChild does, which holds because "Face"
        // has no children yet; with one there already the new row would be 1. The data is set
        // before endInsert, as views may read the row as soon as that is called.
        model->beginInsert(face, 0, 0);
        auto* person = new CNaviTreeItem(faceItem);
        person->setData(new SNaviNodeData{"Name 3", "/avatar/2.jpg", "canDelete", m_photos.addMany({"k.jpg"})});
        faceItem->appendChild(person);
        model->endInsert();
        // Taken after endInsert, when row 0 exists. QVariant::fromValue then carries the index
        // through QML and back to the model.
        const QModelIndex node = model->index(0, 0, face);
        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(frame.find("dialogManager"), "showDialogRenameFace",
                                          Q_ARG(QVariant, QVariant::fromValue(node)), Q_ARG(QVariant, QString("Name 3"))));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("renameFaceDialog")));
        typeAndConfirm(frame.window(), dialog, "nameField", "a");
        QCOMPARE(model->data(node, CNaviTreeModel::NodeNameRole).toString(), QString("Name 3a"));
        QCOMPARE(warnings.take(), QStringList());
    }

    // A name may hold the characters the tree once used as separators: the
    // dialogs hand it over as typed and the row shows it whole.
    void renamingAPerson()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        const QModelIndex face = model->indexFromPath("Face");
        CNaviTreeItem* faceItem = model->itemFromIndex(face);
        model->beginInsert(face, 0, 0);
        auto* person = new CNaviTreeItem(faceItem);
        person->setData(new SNaviNodeData{"Name 2", "/avatar/1.jpg", "canDelete", m_photos.addMany({"x.jpg"})});
        faceItem->appendChild(person);
        model->endInsert();
        const QModelIndex node = model->index(0, 0, face);
        // The picture must be on disk before the node is expanded, because showing the row loads
        // it.
        QVERIFY(writeAvatar("1.jpg"));
        QVERIFY(QMetaObject::invokeMethod(frame.find("naviArea"), "expandClassification",
                                          Q_ARG(QVariant, QVariant::fromValue(face))));
        brevanta::test::WarningCollector warnings;
        QObject* manager = frame.find("dialogManager");
        QVERIFY(QMetaObject::invokeMethod(manager, "showDialogRenameFace", Q_ARG(QVariant, QVariant::fromValue(node)),
                                          Q_ARG(QVariant, QString("Name 2"))));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("renameFaceDialog")));
        QObject* field = dialog->findChild<QObject*>("nameField");
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString("Name 2"));
        // Sets the text directly and calls confirm, so this test needs neither focus nor an
        // exposed window; renameDialogTakesTheKeyboard covers real typing.
        field->setProperty("text", "A|B (2)");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
        QCOMPARE(model->data(node, CNaviTreeModel::NodeNameRole).toString(), QString("A|B (2)"));
        // The count comes from the node's single photo, so the "(2)" typed as part of the name
        // must not change it. The title awaited below, "A|B (2) (1)", is the whole name followed
        // by that count.
        QCOMPARE(model->data(node, CNaviTreeModel::CountRole).toInt(), 1);
        QVERIFY(model->data(node, CNaviTreeModel::CanRenameRole).toBool());
        QVERIFY(model->data(node, CNaviTreeModel::ImageUrlRole).toString().startsWith("file://"));
        QTRY_VERIFY(treeTitles(frame).contains("A|B (2) (1)"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(warnings.take(), QStringList());
    }

    void tagsCreatedAndRenamed()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        const QModelIndex customized = model->indexFromPath("Customized Sort");
        brevanta::test::WarningCollector warnings;
        QObject* manager = frame.find("dialogManager");
        // Opens the dialog for a new tag, fills in the text and waits until the dialog is gone.
        // That wait matters because the next call uses the same dialog again. Checks inside a
        // lambda return from the lambda only.
        auto addTag = [&](const QString& text) {
            QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, -1), Q_ARG(QVariant, 0),
                                              Q_ARG(QVariant, QString()), Q_ARG(QVariant, QVariant())));
            QObject* dialog = nullptr;
            QTRY_VERIFY((dialog = frame.find("addTagsDialog")));
            QTRY_VERIFY(dialog->property("visible").toBool());
            QCOMPARE(dialog->property("titleStr").toString(), QString("Add Tags"));
            dialog->findChild<QObject*>("tagField")->setProperty("text", text);
            QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
        };
        addTag(""); // empty: closes, changes nothing
        QCOMPARE(model->rowCount(customized), 0);
        // A tag typed twice reaches the same node, "/" or not.
        addTag("2024/Trip");
        addTag("2024/Trip");
        addTag("Rock | Pop");
        // Three names were confirmed after the empty one, but "2024/Trip" twice gives a single
        // node, which leaves two rows in the order of creation: "2024/Trip" at 0 and "Rock | Pop"
        // at 1.
        QCOMPARE(model->rowCount(customized), 2);
        const QModelIndex trip = model->index(0, 0, customized);
        QCOMPARE(model->data(trip, CNaviTreeModel::NodeNameRole).toString(), QString("2024/Trip"));
        QVERIFY(model->data(trip, CNaviTreeModel::IsTagRole).toBool());
        QVERIFY(model->data(trip, CNaviTreeModel::CanDeleteRole).toBool());
        QVERIFY(model->itemFromIndex(trip)->getData()->images.isEmpty());
        QVERIFY(QMetaObject::invokeMethod(frame.find("naviArea"), "expandClassification",
                                          Q_ARG(QVariant, QVariant::fromValue(customized))));
        // A tag without photos is drawn with its bare name, unlike a person with one photo, whose
        // title ends in "(1)".
        QTRY_VERIFY(treeTitles(frame).contains("Rock | Pop"));
        QVERIFY(treeTitles(frame).contains("2024/Trip"));

        // Renaming keeps the name as typed; the field starts with the name itself.
        const QModelIndex rock = model->index(1, 0, customized);
        QVERIFY(QMetaObject::invokeMethod(manager, "showTagDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, 2),
                                          Q_ARG(QVariant, QString("Rock | Pop")),
                                          Q_ARG(QVariant, QVariant::fromValue(rock))));
        // Can be found without waiting, since addTag has already caused the dialog to be created.
        QObject* dialog = frame.find("addTagsDialog");
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("titleStr").toString(), QString("Rename"));
        QObject* field = dialog->findChild<QObject*>("tagField");
        QCOMPARE(field->property("text").toString(), QString("Rock | Pop"));
        field->setProperty("text", "Jazz (live)");
        QVERIFY(QMetaObject::invokeMethod(dialog, "confirm"));
        QCOMPARE(model->data(rock, CNaviTreeModel::NodeNameRole).toString(), QString("Jazz (live)"));
        QTRY_VERIFY(treeTitles(frame).contains("Jazz (live)"));
        // The new name replaced the old one in place: the same index gives it back and no third
        // row has appeared.
        QCOMPARE(model->rowCount(customized), 2);
        QCOMPARE(warnings.take(), QStringList());
    }

    // Right-click menus of the navigation tree: a person node offers Rename
    // and Delete, "Face" neither; a tag node opens the tag menu.
    void navigationMenus()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        CNaviTreeModel* model = frame.hub()->naviModel();
        QVERIFY(writeAvatar("0.jpg"));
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

        // Opens the menu at the middle of a visible row, with rows 28 high: row 3 gives 3 * 28 +
        // 14 = 98 and row 4 gives 126. Returns what openMenuAt reports, or false if the call
        // itself fails.
        auto openAt = [navi](int row) {
            QVariant opened;
            QMetaObject::invokeMethod(navi, "openMenuAt", Q_RETURN_ARG(QVariant, opened), Q_ARG(QVariant, 10),
                                      Q_ARG(QVariant, row * 28 + 14));
            return opened.toBool();
        };
        QObject* nodeMenu = frame.find("naviNodeMenu");
        QVERIFY(nodeMenu);
        // Rows are counted over the tree as drawn, so the numbers depend on what is expanded.
        // Repeating the call until it succeeds covers the time the tree needs for its layout.
        QTRY_VERIFY(openAt(3)); // "Face", once the tree has laid out its rows
        QTRY_VERIFY(nodeMenu->property("visible").toBool());
        QVERIFY(!navi->property("menuItemEnable4Rename").toBool());
        QVERIFY(!navi->property("menuItemEnable4Delete").toBool());
        // Closed and awaited here so that the visible check for the next row cannot pass on the
        // menu left open from this one.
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
        QCOMPARE(dialog->property("name").toString(), QString("Name 1"));
        // Rejecting leaves the person in place for the delete step that follows.
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The menu is not opened again: the command acts on the node it was last opened for, "Name
        // 1". The child count is read straight after, so the removal has to happen within the
        // call.
        QVERIFY(QMetaObject::invokeMethod(frame.find("nodeDelete"), "triggered"));
        QCOMPARE(faceItem->childCount(), 0);
        QTRY_VERIFY(!nodeMenu->property("visible").toBool());

        frame.hub()->addTag("trip", -1);
        QVERIFY(QMetaObject::invokeMethod(navi, "expandClassification",
                                          Q_ARG(QVariant, QVariant::fromValue(model->indexFromPath("Customized Sort")))));
        QCoreApplication::processEvents();
        QObject* tagMenu = frame.find("naviTagMenu");
        // With the person deleted, "Face" has no rows beneath it, which puts "Customized Sort" at
        // row 7 and its first child at row 8, so the click lands at 8 * 28 + 14 = 238. Had the
        // person remained, "trip" would be at row 9.
        QTRY_VERIFY(openAt(8)); // "trip" under "Customized Sort", once expanded
        QTRY_VERIFY(tagMenu->property("visible").toBool());
        QVERIFY(navi->property("menuItemEnable4Rename").toBool());
        QVERIFY(QMetaObject::invokeMethod(frame.find("tagRename"), "triggered"));
        QObject* tags = nullptr;
        QTRY_VERIFY((tags = frame.find("addTagsDialog")));
        QTRY_VERIFY(tags->property("visible").toBool());
        // The value 2 is the one the other tests pass to showTagDialog for a rename, so the menu
        // must take the same path as they do.
        QCOMPARE(tags->property("status").toInt(), 2);
        // Row 40 gives 40 * 28 + 14 = 1134, far beneath the few rows shown, and there openMenuAt
        // must report that no menu was opened.
        QVERIFY(!openAt(40)); // below the last row
        QCOMPARE(warnings.take(), QStringList());
    }
};

// The moc output is included after this because the class with Q_OBJECT is defined in a .cpp file.
// Without that include its meta-object code would not be compiled in.
BREVANTA_TEST_MAIN(TestAutoSortDialogs)
#include "tst_autosortdialogs.moc"
