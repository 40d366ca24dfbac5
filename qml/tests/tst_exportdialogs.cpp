// The export dialog, its hand-over to the progress dialog, the export that
// follows over real files, the print page and the entries that open them,
// under a real engine with the program's own wiring.

#include "AppFrame.h"
#include "base/CGlobalValue.h"
#include "export/CExportPro.h"
#include "export/tests/PhotoFiles.h"
#include "records/tests/LibraryFixture.h"
#include "hub/CModelManager.h"
#include "print/CPrint.h"
#include "QmlTestLoader.h"
#include "TestMain.h"

#include <QDir>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using Frame = AppFrame;

// Runs a line of QML with the program's singletons imported.
void runQml(Frame& frame, const QString& code)
{
    QQmlComponent component(frame.engine.get());
    component.setData(("import QtQuick 2.12\nimport qml.singleton 1.0\nQtObject { Component.onCompleted: { " + code
                       + " } }")
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
}

QObject* openExportDialog(Frame& frame)
{
    QMetaObject::invokeMethod(frame.find("toolBar"), "sigExport");
    QObject* dialog = nullptr;
    const bool shown
        = QTest::qWaitFor([&] { return (dialog = frame.find("exportDialog")) && dialog->property("visible").toBool(); });
    return shown ? dialog : nullptr;
}

} // namespace

class TestExportDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void loadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("export") << "qml/dialog/newexport/CExports.qml";
        QTest::newRow("progress") << "qml/dialog/newexport/CExportSecd.qml";
        QTest::newRow("failures") << "qml/dialog/newexport/CExportFailDialog.qml";
        QTest::newRow("photo page") << "qml/dialog/newexport/CPhotosing2.qml";
        QTest::newRow("video page") << "qml/dialog/newexport/CVideoPage.qml";
        QTest::newRow("print page") << "qml/dialog/newexport/CPrint.qml";
    }

    void loadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    void tabsFollowTheView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("photoAndPrint");
        QTest::newRow("view") << "View" << "Photo" << true;
        QTest::newRow("edit") << "Edit" << "Photo" << true;
        QTest::newRow("slideshow") << "Slideshow" << "Video" << false;
    }

    void tabsFollowTheView()
    {
        QFETCH(QString, view);
        QFETCH(QString, tab);
        QFETCH(bool, photoAndPrint);
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        CGlobalValue::instance()->setCurrentView(view);
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QCOMPARE(dialog->property("currentTab").toString(), tab);
        QCOMPARE(frame.find("photoTab")->property("enabled").toBool(), photoAndPrint);
        QCOMPARE(frame.find("printTab")->property("enabled").toBool(), photoAndPrint);
        QVERIFY(frame.find("videoTab")->property("enabled").toBool());
        QCOMPARE(warnings.take(), QStringList());
    }

    void navigationMenusReachTheExportDialog()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        runQml(frame, "CForwardSignal.sigShowExport()");
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("exportDialog")) && dialog->property("visible").toBool());
    }

    void photoExportFromTheDialog()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("src");
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.add(source, "b.png", 40, 30),
                                      photos.addBroken(source, "broken.jpg")};
        frame.model()->setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
        CGlobalValue::instance()->setCurrentView("View");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QTRY_COMPARE(frame.find("exportNumber")->property("text").toString(), QString("3"));
        QCOMPARE(frame.find("firstName")->property("text").toString(), QString("a.jpg"));

        const QString out = m_dir.filePath("out");
        runQml(frame, QString("CExportData.exportFolder = \"%1\"").arg(out));
        QVERIFY(QMetaObject::invokeMethod(frame.find("photoExportPage")->parent(), "choose", Q_ARG(QVariant, 2)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));

        QObject* progress = nullptr;
        QTRY_VERIFY((progress = frame.find("exportProgress")) != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.hub()->exportPro()->isRunning(), 60000);
        QTRY_VERIFY(!progress->property("visible").toBool());
        QVERIFY(!dialog->property("visible").toBool());
        const QDir written(out + "/My Brevanta files");
        QCOMPARE(written.entryList(QDir::Files), (QStringList{"a.png", "b.png"}));
        // What failed is shown when the export ends.
        QObject* failures = nullptr;
        QTRY_VERIFY((failures = frame.find("exportFailDialog")) && failures->property("visible").toBool());
        QVERIFY(frame.find("exportFailSummary")->property("text").toString().startsWith("1 "));
        // The broken file's own complaints are expected; the pages say nothing.
        QCOMPARE(warnings.take().filter(".qml"), QStringList());
    }

    void withoutSubfolderIntoTheFolderItselfAndEachExportOnce()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        const QString source = m_dir.filePath("src2");
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.add(source, "b.jpg", 40, 30)};
        frame.model()->setSource(items);
        // In the edit view every photo shown goes, selected or not.
        items[0]->selected = true;
        items[1]->selected = false;
        CGlobalValue::instance()->setCurrentView("Edit");
        for (const QString name : {"flat-1", "flat-2"}) {
            QObject* dialog = openExportDialog(frame);
            QVERIFY(dialog);
            const QString out = m_dir.filePath(name);
            runQml(frame, QString("CExportData.exportFolder = \"%1\"; CExportData.isSelectd = false").arg(out));
            QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
            QTRY_VERIFY(frame.hub()->exportPro()->isFinished() && QDir(out).exists());
            QTRY_VERIFY(!frame.find("exportProgress")->property("visible").toBool());
            QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"a.jpg", "b.jpg"}));
        }
    }

    void videoExportIsHandedToTheRenderer()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QSignalSpy requested(frame.hub()->exportPro(), &CExportPro::videoExportRequested);
        CGlobalValue::instance()->setCurrentView("Slideshow");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QTRY_VERIFY(frame.find("encoderBox"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QTRY_COMPARE(requested.size(), 1);
        // An untouched page exports with the shared defaults.
        const QVariantList args = requested.first();
        QCOMPARE(args.mid(1), (QVariantList{"My Brevanta video", "XVID", "25.0", "1920*1080", ".mp4"}));
        QVERIFY(!args.first().toString().isEmpty());
    }

    void printPageStepsAndPrints()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("print");
        QList<SImageModelData*> items{photos.add(source, "p.png", 30, 60), photos.add(source, "q.png", 60, 30)};
        frame.model()->setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
        const QString pdf = m_dir.filePath("page.pdf");
        frame.hub()->printer()->setOutputFile(pdf);
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseTab", Q_ARG(QVariant, "Print")));
        QTRY_VERIFY(frame.find("printPage"));
        QVERIFY(!frame.find("exportButtons")->property("visible").toBool());
        QTRY_COMPARE(frame.find("printPosition")->property("text").toString(), QString("1/2"));
        QVERIFY(QMetaObject::invokeMethod(frame.find("printNext"), "clicked"));
        QCOMPARE(frame.find("printPosition")->property("text").toString(), QString("2/2"));
        QVERIFY(frame.find("printPreview")->property("source").toUrl().toLocalFile().endsWith("q.png"));

        QSignalSpy done(frame.hub()->printer(), &CPrint::printFinished);
        QVERIFY(QMetaObject::invokeMethod(frame.find("printButton"), "clicked"));
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().at(0).toInt(), 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(warnings.take(), QStringList());
    }

    void toolBarAndGridEntries()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* button = frame.find("exportButton");
        QVERIFY(button);
        QCOMPARE(button->property("state").toString(), QString("black"));
        LibraryFixture photos;
        frame.model()->setSource(photos.addMany({"a.jpg", "b.jpg"}));
        QTRY_COMPARE(button->property("state").toString(), QString("green"));

        QVERIFY(QMetaObject::invokeMethod(frame.find("gridExport"), "triggered"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("exportDialog")) && dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        for (const char* name : {"gridPrint", "gridExportAll", "gridPrintAll"})
            QVERIFY2(frame.find(name), name);
    }
};

BREVANTA_TEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
