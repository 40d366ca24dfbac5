/*
 * Drives one CModelManager through the work of putting title pages and slide titles into a
 * slideshow, over three photos and three small templates written to disk first. Edits go in
 * through the hub's text style or page model, and the checks read them back from the hub or from
 * the photo records. The hub and photos are shared by the test functions, which Qt Test runs in
 * declaration order, so most of them undo what they set. The last one shortens the photo list and
 * has to stay last.
 */
#include "TestMain.h"

#include "records/tests/LibraryFixture.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "records/SPageStyle.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

namespace {

// The picture startPic() and endPic() report when no page is chosen.
const QString kNoPage = QStringLiteral("qrc:///res/page/0.png");

void writeTemplate(const QString& folder, const QString& name, int lines)
{
    QStringList texts;
    for (int n = 0; n < lines; ++n)
        texts << QString(R"({"Text": "%1 line %2", "FontSize": 36, "TargetX": 960, "TargetY": %3})")
                     .arg(name)
                     .arg(n)
                     .arg(400 + 100 * n);
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/C.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The two-argument arg() fills both places in one pass, so a percent sign inside the joined
    // texts would not be taken for a place marker.
    file.write(QString(R"({"Name": "%1", "Pic": "preview.png", "VideoPath": "clip.mp4", "MaskPath": "mask.png",
        "MaskX": 320, "MaskY": 180, "MaskWidth": 1280, "MaskHeight": 720, "Ts4SaveAndLoad": [%2]})")
                   .arg(name, texts.join(","))
                   .toUtf8());
}

} // namespace

class TestSlideTitles : public QObject
{
    Q_OBJECT

    QString m_res;
    LibraryFixture m_library; // outlives the hub, which only points at the photos
    // Indexed by slide number from 0. The records belong to the library, so they can still be read
    // after the model has dropped a photo.
    QList<SImageModelData*> m_photos;
    std::unique_ptr<CModelManager> m_hub;

private slots:
    // Order matters: the templates must be on disk and the environment variable set before the hub
    // is built, because its load picks them up. The wait keeps the tests from asking for a
    // template before that load has finished.
    void initTestCase()
    {
        // Only the templates written here: none of the program's own.
        qputenv("BREVANTA_TEMPLATES", QByteArray("/nonexistent"));
        m_res = CAppSettings::configPath() + "/res/";
        // The folder number is what setPageStart() and setPageEnd() take, with 0 meaning no page.
        // Slide titles are picked by position instead, so Title/1 is addCurImgText(0).
        writeTemplate(m_res + "StartEnd/1", "opener", 2);
        writeTemplate(m_res + "StartEnd/2", "ending", 1);
        writeTemplate(m_res + "Title/1", "title", 1);
        CGlobalValue::instance()->setCurrentView("Slideshow");
        m_photos = m_library.addMany({"a.jpg", "b.jpg", "c.jpg"});
        m_hub = std::make_unique<CModelManager>();
        m_hub->mouldStyleInfo()->wait(); // the hub's own load
        m_hub->previewModel()->setSource(m_photos);
    }

    void qmlSeesThePageModelAndTheTextStyle()
    {
        QQmlEngine engine;
        m_hub->registerQml(&engine);
        QCOMPARE(engine.rootContext()->contextProperty("CTextStyle").value<QObject*>(), m_hub->textStyle());
        QVERIFY(m_hub->pageModel());
    }

    void openerIsChosenShownAndDropped()
    {
        // Checks the model's signals and indexes by itself while rows come and go below, and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(m_hub->pageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy startPic(m_hub.get(), &CModelManager::startPicChanged);
        m_hub->setPageStart(1);
        const QString pic = m_res + "StartEnd/1/preview.png";
        QVERIFY(m_hub->opener());
        QVERIFY(m_hub->opener() != m_hub->mouldStyleInfo()->startEndStyle(1)); // a private copy
        QCOMPARE(m_hub->startPic(), toFileUrl(pic));
        QCOMPARE(startPic.count(), 1);
        // Choosing an opener also moves the current position to it; -1 is the place before the
        // first photo.
        QCOMPARE(m_hub->imgIndex(), -1);
        QCOMPARE(m_hub->imgMem(), "image://mem/" + pic);
        QCOMPARE(m_hub->pageModel()->rowCount(), 2);
        QCOMPARE(m_hub->pageModel()->index(1).data(CPageModel::TextRole).toString(), QString("opener line 1"));

        // An edit through the model lands in the hub's copy, which the renderer reads.
        QVERIFY(m_hub->pageModel()->setData(m_hub->pageModel()->index(0), "Hello", CPageModel::TextRole));
        QCOMPARE(m_hub->opener()->texts.first()->text, QString("Hello"));

        m_hub->setPageStart(0);
        QVERIFY(!m_hub->opener());
        QCOMPARE(m_hub->startPic(), kNoPage);
        QCOMPARE(m_hub->pageModel()->rowCount(), 0);
        QCOMPARE(m_hub->imgMem(), QString());
    }

    void pagesStandBeforeAndAfterThePhotos()
    {
        m_hub->setPageEnd(2);
        m_hub->setImgIndex(1);
        QCOMPARE(m_hub->imgDataIndex(), 1);
        m_hub->setImgIndex(5);
        // With three photos at 0 to 2, the ending stands at 3, and 5 is cut down to that. Neither
        // page is a photo, so imgDataIndex() is -1 on both.
        QCOMPARE(m_hub->imgIndex(), 3);
        QCOMPARE(m_hub->imgDataIndex(), -1);
        QCOMPARE(m_hub->endPic(), toFileUrl(m_res + "StartEnd/2/preview.png"));
        QCOMPARE(m_hub->pageModel()->rowCount(), 1);
        m_hub->setImgIndex(-1);
        QCOMPARE(m_hub->imgIndex(), -1);
        QCOMPARE(m_hub->imgDataIndex(), -1);
        QCOMPARE(m_hub->imgMem(), QString()); // no opener chosen
        // No template has this number, so the ending chosen above is dropped, not kept.
        m_hub->setPageEnd(24);
        QVERIFY(!m_hub->ending());
        QCOMPARE(m_hub->endPic(), kNoPage);
    }

    void slideKeepsItsSavedTitle()
    {
        m_hub->setImgIndex(1);
        m_hub->addCurImgText(7); // no such template
        QVERIFY(!m_hub->hasTxt());
        m_hub->addCurImgText(0);
        QVERIFY(m_hub->hasTxt());
        QCOMPARE(m_hub->textStyle()->text(), QString("title line 0"));
        m_hub->textStyle()->setText("Beach");
        m_hub->setAnimalIndex(4);
        m_hub->saveCurTitle();
        QVERIFY(m_photos.at(1)->title);
        QCOMPARE(m_photos.at(1)->title->texts.first()->text, QString("Beach"));
        QCOMPARE(m_photos.at(1)->animalIndex, 4);

        m_hub->setImgIndex(2);
        QVERIFY(!m_hub->hasTxt());
        // The animal index belongs to the slide: slide 2 shows 0 though 4 was just set on slide 1,
        // and 4 returns with slide 1.
        QCOMPARE(m_hub->animalIndex(), 0);
        m_hub->setImgIndex(1);
        QVERIFY(m_hub->hasTxt());
        QCOMPARE(m_hub->textStyle()->text(), QString("Beach"));
        QCOMPARE(m_hub->animalIndex(), 4);

        m_hub->removeCurImgText();
        m_hub->saveCurTitle();
        QVERIFY(!m_photos.at(1)->title);
    }

    // A title retyped without "OK" is stored into its slide on every way
    // out of it; a slide only looked at keeps its record as it was.
    void aRetypedTitleIsKeptOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("another slide") << "switch";
        QTest::newRow("the opener") << "page";
        QTest::newRow("another view") << "view";
    }
    // Runs once for each row above on the same hub, so it ends by taking the title off slide 0
    // again.
    void aRetypedTitleIsKeptOnEveryWayOut()
    {
        QFETCH(QString, way);
        m_hub->setImgIndex(0);
        m_hub->addCurImgText(0);
        m_hub->saveCurTitle();
        QVERIFY(m_photos.at(0)->title);
        // Kept only to compare addresses: a visit that stored the title anew would put another
        // object in its place.
        const SPageStyle* stored = m_photos.at(0)->title.get();
        m_hub->setImgIndex(1); // only looked at: its record stays
        m_hub->setImgIndex(0);
        QCOMPARE(m_photos.at(0)->title.get(), stored);
        // No saveCurTitle() follows, so only leaving the slide can bring these two edits into the
        // record.
        m_hub->textStyle()->setText("Retyped");
        m_hub->textStyle()->setTextX(123);
        if (way == "switch")
            m_hub->nextImg();
        else if (way == "page")
            m_hub->setImgIndex(-1);
        else
            CGlobalValue::instance()->setCurrentView("View");
        QVERIFY(m_photos.at(0)->title);
        QCOMPARE(m_photos.at(0)->title->texts.first()->text, QString("Retyped"));
        QCOMPARE(m_photos.at(0)->title->texts.first()->x, 123);
        // The title must not land on the slide moved to.
        QVERIFY(!m_photos.at(1)->title);
        if (way == "view") {
            QVERIFY(!m_hub->hasTxt());
            // The view is global state, and the checks below need the slideshow's canvas back.
            CGlobalValue::instance()->setCurrentView("Slideshow");
        }
        // Coming back, the canvas shows it.
        m_hub->setImgIndex(0);
        QVERIFY(m_hub->hasTxt());
        QCOMPARE(m_hub->textStyle()->text(), QString("Retyped"));
        m_hub->removeCurImgText();
        m_hub->setImgIndex(1);
        QVERIFY(!m_photos.at(0)->title);
    }

    // The editor's "OK" stores the edit only: no slide title the slideshow
    // showed last lands on the photo edited, nor is its own taken away.
    void theEditorsOkLeavesTheTitlesAlone()
    {
        m_hub->setImgIndex(0);
        m_hub->addCurImgText(0);
        m_hub->textStyle()->setText("On the first");
        // Leaving photo 0 stores its title without a save, and the same goes for photo 1 below.
        m_hub->setImgIndex(1);
        m_hub->addCurImgText(0);
        m_hub->textStyle()->setText("On the second");
        m_hub->setImgIndex(2);
        QVERIFY(!m_photos.at(2)->title);
        m_hub->setImgIndex(1); // the canvas shows the second photo's title
        CGlobalValue::instance()->setCurrentView("Edit");
        // Photo 2 has no title and could wrongly receive the one last shown; photo 0 has its own,
        // which could be overwritten or lost.
        for (int photo : {2, 0}) {
            m_hub->setImgIndex(photo);
            m_hub->saveCurTitle(); // as the editor's "OK" does
        }
        QVERIFY(!m_photos.at(2)->title);
        QCOMPARE(m_photos.at(0)->title->texts.first()->text, QString("On the first"));
        QCOMPARE(m_photos.at(1)->title->texts.first()->text, QString("On the second"));
        CGlobalValue::instance()->setCurrentView("Slideshow");
        for (int photo : {0, 1}) {
            m_hub->setImgIndex(photo);
            m_hub->removeCurImgText();
        }
        // A removal reaches the record on leaving the slide. The loop's second step does that for
        // photo 0, and this move does it for photo 1.
        m_hub->setImgIndex(2);
        QVERIFY(!m_photos.at(0)->title && !m_photos.at(1)->title);
    }

    // addText() takes the title over and refuses a position past the end, such as 9 with three
    // photos, or a null title.
    void previewModelOwnsTheTitles()
    {
        CPreviewDataModel* model = m_hub->previewModel();
        QVERIFY(model->addText(0, std::make_unique<SPageStyle>()));
        QVERIFY(m_photos.at(0)->title);
        QVERIFY(!model->addText(9, std::make_unique<SPageStyle>()));
        QVERIFY(!model->addText(0, nullptr));
        QVERIFY(m_photos.at(0)->title); // a refused null keeps the title
        QVERIFY(model->removeText(0));
        QVERIFY(!m_photos.at(0)->title);
        QVERIFY(model->addText(2, std::make_unique<SPageStyle>()));
        // Taking a photo out of the model clears its title too, while the record itself stays
        // readable through m_photos.
        QVERIFY(model->remove(2));
        QVERIFY(!m_photos.at(2)->title);
    }

    void cleanupTestCase()
    {
        // The hub goes first, while the photos it points at still exist.
        m_hub.reset();
    }
};

// The .moc include below is needed because a Q_OBJECT class is defined in this source file and not
// in a header.
BREVANTA_TEST_MAIN(TestSlideTitles)
#include "tst_slidetitles.moc"
