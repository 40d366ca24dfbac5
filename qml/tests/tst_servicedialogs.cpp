// The title bar's Help menu and Settings button, the settings dialog, the
// about dialog and the version dialog under a real engine with the real back
// end; the update server is a loopback server started here.

#include "AppFrame.h"
#include "CFuncManager.h"
#include "CNetworkRequest.h"
#include "LoopbackHttpServer.h"
#include "QmlTestLoader.h"
#include "TestMain.h"
#include "base/CAppSettings.h"
#include "base/CSetup.h"
#include "base/CGlobalValue.h"
#include "base/analytics.h"
#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceProcess.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "records/SNaviNodeData.h"
#include "export/tests/PhotoFiles.h"
#include "records/tests/LibraryFixture.h"

#include <QDesktopServices>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>

using brevanta::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Records what the interface asked the desktop to open, instead of a browser.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // In the order they were opened. init() empties the list before each test, so a test can
    // compare the whole list instead of searching it.
    QList<QUrl> urls;
public slots:
    // Has to stay a slot taking one QUrl: QDesktopServices calls it by the name "open" given in
    // initTestCase().
    void open(const QUrl& url) { urls.append(url); }
};

// QtTest runs the private slots in the order they are declared, and that order matters: the
// first-run case needs a configuration nobody has saved yet. Each test makes its own AppFrame, but
// the loopback server, the opened URLs, config.ini, the environment and the singletons are shared,
// so a test must set up or put back what it depends on.
class TestServiceDialogs : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;
    OpenedUrls m_opened;

    static QString iniPath() { return CAppSettings::configPath() + "/config.ini"; }
    // Reads the key from config.ini rather than from the CSetup in memory, so a test can tell a
    // stored value from one that was merely chosen. A key that is missing gives an invalid
    // QVariant; its toInt() would be 0 as well, so "not saved" has to be tested with isValid().
    static QVariant saved(const char* key)
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setIniCodec("utf-8");
        return ini.value(QStringLiteral("Config/") + QLatin1String(key));
    }

    // Emits the title bar's signal, which enters at the same point as the Settings button's
    // handler, then waits until the dialog is visible. Returns null when the signal or the dialog
    // does not exist or the dialog stays hidden, so callers check the result.
    static QObject* openSettings(AppFrame& frame)
    {
        if (!QMetaObject::invokeMethod(frame.find("titleBar"), "sigSet"))
            return nullptr;
        QObject* dialog = frame.find("settingsDialog");
        if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }))
            return nullptr;
        return dialog;
    }

    // Switches the dialog to the given row and returns the item its loader then holds, or null if
    // nothing was loaded. Here row 0 has the update settings, 1 the video settings and 2 the
    // folders. Switching may replace the item, so fetch a page again after another row was shown.
    static QObject* page(QObject* dialog, int row)
    {
        // A QML function with untyped parameters is seen by invokeMethod as taking QVariant, so a
        // plain int argument would not match.
        QMetaObject::invokeMethod(dialog, "showPage", Q_ARG(QVariant, row));
        QObject* loader = dialog->findChild<QObject*>("settingsPageLoader");
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }

    // Sets currentIndex directly, so the page must react to the index changing and not only to a
    // user's activation. QVERIFY in a helper returns from the helper alone: the failure is
    // recorded, but the calling test carries on.
    static void choose(QObject* page, const char* box, int index)
    {
        QObject* combo = page->findChild<QObject*>(QLatin1String(box));
        QVERIFY(combo);
        QVERIFY(combo->setProperty("currentIndex", index));
    }

    // A real click both flips the box and emits clicked. Invoked from code these are two steps,
    // and the order matters because a clicked handler reads the new checked state.
    static void click(QObject* page, const char* name)
    {
        QObject* box = page->findChild<QObject*>(QLatin1String(name));
        QVERIFY(box);
        QVERIFY(QMetaObject::invokeMethod(box, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(box, "clicked"));
    }

private slots:
    void initTestCase()
    {
        // Started first, because its address goes into the environment below.
        QVERIFY(m_server.start());
        // Usage hits go to the same loopback server, as "/collect".
        QFile analyticsSwitch(CAppSettings::configPath() + "/Config.txt");
        // A file apart from config.ini, so the tests that delete config.ini leave usage counting
        // switched on.
        QVERIFY(analyticsSwitch.open(QIODevice::WriteOnly | QIODevice::Truncate));
        analyticsSwitch.write("[ANALYTICS]\nanalytics_up_open=1\n");
        analyticsSwitch.close();
        qputenv("BREVANTA_ANALYTICS_HOST", m_server.hostAndPort());
        qputenv("BREVANTA_ANALYTICS_SCHEME", "http");
        qputenv("BREVANTA_TRACKING_ID", "UA-123456789-1");
        // Both schemes are caught; a link with a scheme that has no handler would open in the
        // desktop's real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_opened, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_opened, "open");
    }

    // The handlers are registered for the whole process and point at m_opened, so they must go
    // before this object does.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    // Runs before each test and each data row. Site and update server start out unset, so a test
    // that needs one sets it before making its AppFrame. The analytics variables from
    // initTestCase() stay.
    void init()
    {
        m_opened.urls.clear();
        m_server.clearRecords();
        qunsetenv("BREVANTA_SITE");
        qunsetenv("BREVANTA_UPDATE_HOST");
        qunsetenv("BREVANTA_UPDATE_SCHEME");
    }

    // A new user's first run: no settings saved and none read yet (this case
    // runs before any other makes the back end). Loading a page must not
    // write the boxes' first entries into the working copy: Cancel reverts
    // to the saved values and Save keeps what was chosen.
    void settingsKeepWhatWasChosenOnTheFirstRun()
    {
        // The precondition of the whole case: if an earlier run or test had saved this key, the
        // defaults below would prove nothing.
        QVERIFY(!saved("photolength").isValid());
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        // loadMain() already reports the problems of loading; the collector, made afterwards,
        // takes in what the steps of the test cause.
        brevanta::test::WarningCollector warnings;
        // Taken from the QML context, so this is the very object the pages work on.
        auto* setup = frame.engine->rootContext()->contextProperty(QStringLiteral("Setup")).value<CSetup*>();
        QVERIFY(setup);
        QObject* dialog = openSettings(frame);
        QVERIFY(dialog);
        // Shows the row as a side effect and leaves it showing. A page that fails to load gives
        // -1, which no expected index equals.
        const auto shown = [&](int row, const char* box) {
            QObject* shownPage = page(dialog, row);
            return shownPage ? shownPage->findChild<QObject*>(QLatin1String(box))->property("currentIndex").toInt() : -1;
        };
        QCOMPARE(shown(1, "photoLengthBox"), 2);
        QCOMPARE(setup->photolength(), 2);

        // 1 and 3 differ from the starting value and 2 equals it. With 3, for example, setup holds
        // 3 until Cancel and must be 2 again on reopening, in the box as well as in setup.
        for (const int chosen : {1, 3, 2}) {
            choose(page(dialog, 1), "photoLengthBox", chosen);
            QCOMPARE(setup->photolength(), chosen);
            QVERIFY(QMetaObject::invokeMethod(frame.find("settingsCancel"), "clicked"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
            QVERIFY(openSettings(frame));
            QCOMPARE(shown(1, "photoLengthBox"), 2);
            QCOMPARE(setup->photolength(), 2);
        }
        // The 2 shown all along is a default: three Cancels have not put the key into the file.
        QVERIFY(!saved("photolength").isValid());

        // "2s" and "Every month", Save: stored, and shown so on every later
        // opening, also when the pages are made again.
        choose(page(dialog, 1), "photoLengthBox", 1);
        choose(page(dialog, 0), "updateBox", 2);
        // Page 0 is showing now, yet the length chosen on page 1 must be stored too. Choices
        // therefore have to outlive the page they were made on.
        QVERIFY(QMetaObject::invokeMethod(dialog, "save"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(saved("photolength").toInt(), 1);
        QCOMPARE(saved("updatetime").toInt(), 2);
        // Round 0 ends with Save and round 1 with reject. Saving without touching anything must
        // not overwrite the stored 1 and 2 with the boxes' first entries.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(openSettings(frame));
            QCOMPARE(shown(1, "photoLengthBox"), 1);
            QCOMPARE(shown(0, "updateBox"), 2);
            QCOMPARE(setup->photolength(), 1);
            QCOMPARE(setup->updatetime(), 2);
            QVERIFY(QMetaObject::invokeMethod(dialog, round == 0 ? "save" : "reject"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }
        QCOMPARE(saved("photolength").toInt(), 1);
        QCOMPARE(saved("updatetime").toInt(), 2);
        // Keeps the values stored here from reaching later tests through the file.
        QFile::remove(iniPath());
        QCOMPARE(warnings.take(), QStringList());
    }

    void loadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "qml/dialog/CBasicsArea.qml";
        QTest::newRow("basic page") << "qml/dialog/CBasicSetting.qml";
        QTest::newRow("video page") << "qml/dialog/CVideoSetting.qml";
        QTest::newRow("import and export page") << "qml/dialog/CImportAndExportSetting.qml";
        QTest::newRow("about") << "qml/dialog/CAboutDialog.qml";
        QTest::newRow("version") << "qml/dialog/CReplaceDialog.qml";
    }

    // Loads one QML file by itself in a fresh frame and accepts no warning from doing so. The site
    // is set, so the parts that depend on it are loaded in their configured state.
    void loadsCleanly()
    {
        QFETCH(QString, file);
        qputenv("BREVANTA_SITE", "https://www.olmiro.test");
        AppFrame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
        // Lets the event loop run, so work the page has put off happens while the frame still
        // exists.
        QTest::qWait(50);
    }

    void helpMenuOpensTheConfiguredSite()
    {
        {
            // No site is set here. The block destroys this frame before the variable changes, and
            // the frame made afterwards starts with the site in place.
            AppFrame frame;
            QCOMPARE(frame.loadMain(), QStringList());
            QVERIFY(!frame.find("helpItem")->property("enabled").toBool());
            QVERIFY(!frame.find("supportItem")->property("enabled").toBool());
        }
        // The trailing slash is deliberate: the expected URLs have a single slash before "pages",
        // so joining must not double it.
        qputenv("BREVANTA_SITE", "https://www.olmiro.test/");
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        QObject* help = frame.find("helpItem");
        QObject* support = frame.find("supportItem");
        QVERIFY(help->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(help, "triggered"));
        QVERIFY(QMetaObject::invokeMethod(support, "triggered"));
        QCOMPARE(m_opened.urls, (QList<QUrl>{QUrl("https://www.olmiro.test/pages/brevanta-product-faq"),
                                             QUrl("https://www.olmiro.test/pages/olmiro-support-center")}));
        QVERIFY(frame.find("setButton"));
        QCOMPARE(warnings.take(), QStringList());
    }

    void settingsSaveCancelAndReset()
    {
        // Done here too, so this test does not depend on the first-run case having reached its own
        // clean-up.
        QFile::remove(iniPath());
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        QObject* dialog = openSettings(frame);
        QVERIFY(dialog);
        // The working copy: it follows each choice at once, while the file changes only on Save or
        // Reset.
        CSetup* setup = CAppSettings::instance()->setup();

        // "Never" clears Auto update; ticking it again gives "Every day".
        QObject* basic = page(dialog, 0);
        QVERIFY(basic);
        // As the checks use them, the entries are 0 for every day, 1 for every week, 2 for every
        // month and 3 for never. Box and tick are kept in step both ways, so automaticupdate is
        // false at 3.
        choose(basic, "updateBox", 3);
        QCOMPARE(setup->updatetime(), 3);
        QCOMPARE(setup->automaticupdate(), false);
        QCOMPARE(basic->findChild<QObject*>("autoUpdateBox")->property("checked").toBool(), false);
        click(basic, "autoUpdateBox");
        QCOMPARE(setup->automaticupdate(), true);
        QCOMPARE(setup->updatetime(), 0);
        QCOMPARE(basic->findChild<QObject*>("updateBox")->property("currentIndex").toInt(), 0);
        // Unticking gives "Never"; ticking while "Every week" keeps the week.
        choose(basic, "updateBox", 1);
        // The box is ticked at this point, so the click unticks it and updatetime goes from 1 to
        // 3. Choosing entry 1 again then ticks it without a further click.
        click(basic, "autoUpdateBox");
        QCOMPARE(setup->updatetime(), 3);
        choose(basic, "updateBox", 1);
        QCOMPARE(setup->automaticupdate(), true);
        // Setup has changed several times by now, but without Save or Reset the file must not even
        // have been created.
        QVERIFY(!QFile::exists(iniPath()));

        // "10s" and Save: photolength=5 in config.ini, all 31 keys written.
        QObject* video = page(dialog, 1);
        QVERIFY(video);
        // What is stored is the index of the entry, not a number of seconds: "10s" is saved as 5,
        // as "2s" was saved as 1 in the first-run case.
        choose(video, "photoLengthBox", 5);
        QVERIFY(QMetaObject::invokeMethod(dialog, "save"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(saved("photolength").toInt(), 5);
        // Chosen on the other page before the video page was shown, and saved along with it.
        QCOMPARE(saved("updatetime").toInt(), 1);

        // A changed transition and Cancel: nothing written, and the next
        // opening shows the saved transition again.
        QVERIFY(openSettings(frame));
        // Uses the page fetched before the Save, so it relies on closing and reopening the dialog
        // leaving the loaded page alive.
        choose(video, "transitionBox", 4);
        QVERIFY(QMetaObject::invokeMethod(frame.find("settingsCancel"), "clicked"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(saved("transitions").toInt(), 0);
        QVERIFY(openSettings(frame));
        QCOMPARE(video->findChild<QObject*>("transitionBox")->property("currentIndex").toInt(), 0);
        QCOMPARE(setup->transitions(), 0);

        // Reset writes at once, the Linux defaults among them; Cancel does not undo it.
        QSettings ini(iniPath(), QSettings::IniFormat);
        // Fetched again, since showing the video page may have replaced the earlier item.
        basic = page(dialog, 0);
        QVERIFY(QMetaObject::invokeMethod(basic->findChild<QObject*>("resetButton"), "clicked"));
        // Cancel goes back to the saved values, and after Reset those are the reset ones.
        QVERIFY(QMetaObject::invokeMethod(frame.find("settingsCancel"), "clicked"));
        // Reset takes the length from 5 to 3 and updatetime from 1 to 0. Note that 3 is not what
        // an empty configuration shows; the first-run case expects 2 there.
        QCOMPARE(saved("photolength").toInt(), 3);
        QCOMPARE(saved("updatetime").toInt(), 0);
        QCOMPARE(saved("automaticupdate").toBool(), true);
        QCOMPARE(saved("path4Temp").toString(), CAppSettings::configPath() + "/tmp");
        QCOMPARE(saved("path4Upload").toString(), CSetup::defaultUploadPath());
        QCOMPARE(saved("path4Export").toString(), CSetup::defaultExportPath());
        QVERIFY(!saved("path4Upload").toString().startsWith(QStringLiteral("C:")));

        // The folder page shows the saved folders; a chosen folder is taken as a path.
        QVERIFY(openSettings(frame));
        QObject* folders = page(dialog, 2);
        QVERIFY(folders);
        QObject* exportRow = folders->findChild<QObject*>("exportPathRow");
        QCOMPARE(exportRow->property("path").toString(), CSetup::defaultExportPath());
        QVERIFY(QMetaObject::invokeMethod(exportRow, "choose",
                                          Q_ARG(QVariant, QUrl::fromLocalFile("/data/Pictures/Out é"))));
        QCOMPARE(setup->path4export(), QStringLiteral("/data/Pictures/Out é"));
        QCOMPARE(warnings.take(), QStringList());
    }

    void aboutDialog()
    {
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigAbout"));
        QObject* dialog = nullptr;
        // The lookup is repeated until the dialog turns up; the inner parentheses mark the
        // assignment as intended.
        QTRY_VERIFY((dialog = frame.find("aboutDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->findChild<QObject*>("aboutVersion")->property("text").toString(), QStringLiteral("v 2.5.0"));
        QVERIFY(dialog->findChild<QObject*>("aboutScroll")->property("running").toBool());
        // init() has removed the site, so there is nothing to link to.
        QVERIFY(!dialog->findChild<QObject*>("aboutSiteLink")->property("visible").toBool());

        // Held down, the text follows the mouse; released, it scrolls again from the top.
        auto* area = dialog->findChild<QQuickItem*>("aboutTextArea");
        auto* text = dialog->findChild<QQuickItem*>("aboutText");
        QVERIFY(area && text);
        // Mouse events go to the window, so the point, 20 pixels below the area's top edge, has to
        // be in scene coordinates.
        const QPoint start = area->mapToScene(QPointF(area->width() / 2, 20)).toPoint();
        QTest::mouseMove(frame.window(), start);
        QTest::mousePress(frame.window(), Qt::LeftButton, Qt::NoModifier, start);
        // Read after the press: before it the text is still scrolling and the value would be out
        // of date at once.
        const qreal top = text->y();
        // Two moves, to 20 and then 40 pixels from the press. The text must end 40 lower, which
        // shows that the distance counts from the press; adding up both distances would give 60.
        QTest::mouseMove(frame.window(), start + QPoint(0, 20));
        QTest::mouseMove(frame.window(), start + QPoint(0, 40));
        QCOMPARE(text->y(), top + 40);
        QTest::mouseRelease(frame.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 40));
        QVERIFY(dialog->findChild<QObject*>("aboutScroll")->property("running").toBool());
        // The drag may have pulled the text below the top edge; scrolling from the top only ever
        // moves it upwards from 0.
        QVERIFY(text->y() <= 0.0);
        // Asking again while the dialog is open must reuse it, hence exactly one object of that
        // name.
        QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigAbout"));
        QCOMPARE(frame.window()->findChildren<QObject*>("aboutDialog").size(), 1);
        QCOMPARE(warnings.take(), QStringList());
    }

    void versionDialogFollowsTheCheck()
    {
        // Set before the frame is made, so that checking for updates is enabled in it.
        qputenv("BREVANTA_UPDATE_HOST", m_server.hostAndPort());
        qputenv("BREVANTA_UPDATE_SCHEME", "http");
        m_server.setDefaultReply(Reply::json(
            "{\"isOk\":false,\"data\":{\"productVersion\":\"2.5.0\",\"updateContent\":\"\"}}"));
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;

        // A check that finds nothing new opens no dialog of its own.
        frame.funcManager()->networkRequest()->checkUpdateNow();
        QTRY_COMPARE(m_server.requestCount(), 1);
        // The request has arrived, but its reply must also have been handled before a missing
        // dialog means anything.
        QTest::qWait(100);
        QVERIFY(!frame.find("replaceDialog"));

        // Check Update: the checking page, then the offer with badge and Update.
        Reply newer = Reply::json("{\"isOk\":true,\"data\":{\"productVersion\":\"2.6.0\","
                                  "\"updateContent\":\"Faster import\",\"downloadLink\":\"https://127.0.0.1/brevanta-2.6.0\"}}");
        // Holds the reply back so that the checking page can be seen. The queued reply serves one
        // request; later ones get the default reply again.
        newer.delayMs = 200;
        m_server.enqueue(newer);
        QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigReplace"));
        QObject* dialog = frame.find("replaceDialog");
        QVERIFY(dialog);
        // The values of curState met in these tests: 0 while checking, 1 for nothing new, 2 for an
        // offer and 3 when the server could not be reached.
        QCOMPARE(dialog->property("curState").toInt(), 0);
        QVERIFY(dialog->findChild<QObject*>("checkingPage")->property("visible").toBool());
        QTRY_COMPARE(dialog->property("curState").toInt(), 2);
        QCOMPARE(dialog->findChild<QObject*>("offeredVersion")->property("text").toString(), QStringLiteral("2.6.0"));
        QCOMPARE(dialog->findChild<QObject*>("releaseNotes")->property("text").toString(), QStringLiteral("Faster import"));
        QVERIFY(dialog->findChild<QObject*>("newBadge")->property("visible").toBool());
        QObject* update = dialog->findChild<QObject*>("replaceUpdate");
        QVERIFY(update->property("visible").toBool());
        QVERIFY(update->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(update, "clicked"));
        // The link is taken from the server's reply and ends up in the URL handler, so nothing is
        // downloaded. The dialog stays open afterwards.
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl("https://127.0.0.1/brevanta-2.6.0")});
        QVERIFY(dialog->property("visible").toBool());

        // Closed, then checked again with nothing new: it opens in state 1.
        QVERIFY(QMetaObject::invokeMethod(dialog->findChild<QObject*>("replaceCancel"), "clicked"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigReplace"));
        // The queued offer is used up, so the answer is the default "nothing new". State, badge,
        // button and version must all lose what the offer left behind.
        QTRY_COMPARE(dialog->property("curState").toInt(), 1);
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!dialog->findChild<QObject*>("newBadge")->property("visible").toBool());
        QVERIFY(!dialog->findChild<QObject*>("replaceUpdate")->property("visible").toBool());
        QCOMPARE(dialog->findChild<QObject*>("offeredVersion")->property("text").toString(), QStringLiteral("2.5.0"));
        QCOMPARE(warnings.take(), QStringList());
    }

    // Without an update server "Check Update" is disabled, as the Help links
    // are without a site; with one, a check that cannot reach it shows the
    // checking page, then says that the server could not be reached and
    // why, with "Try Again" instead of an empty offer.
    void checkUpdateSaysWhatItIsDoing()
    {
        {
            AppFrame frame;
            QCOMPARE(frame.loadMain(), QStringList());
            QVERIFY(!frame.find("checkUpdateItem")->property("enabled").toBool());
        }
        // A port nothing listens on: the server that was there has gone.
        quint16 closedPort = 0;
        {
            // Starting a server and letting it go out of scope yields a port that was free a
            // moment ago and refuses connections.
            LoopbackHttpServer gone;
            QVERIFY(gone.start());
            closedPort = gone.port();
        }
        qputenv("BREVANTA_UPDATE_HOST", QByteArray("127.0.0.1:") + QByteArray::number(closedPort));
        qputenv("BREVANTA_UPDATE_SCHEME", "http");
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        QObject* item = frame.find("checkUpdateItem");
        QVERIFY(item->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(item, "triggered"));
        QObject* dialog = frame.find("replaceDialog");
        QVERIFY(dialog);
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(dialog->findChild<QObject*>("checkingPage")->property("visible").toBool());
        QTRY_COMPARE(dialog->property("curState").toInt(), 3);
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(dialog->findChild<QObject*>("versionPage")->property("visible").toBool());
        QVERIFY(!dialog->findChild<QObject*>("checkingPage")->property("visible").toBool());
        // The labels that carry version and release notes for an offer show the failure and its
        // cause here.
        QCOMPARE(dialog->findChild<QObject*>("offeredVersion")->property("text").toString(),
                 QStringLiteral("The update server could not be reached."));
        QCOMPARE(dialog->findChild<QObject*>("releaseNotes")->property("text").toString(),
                 QStringLiteral("The connection was refused."));
        QVERIFY(!dialog->findChild<QObject*>("newBadge")->property("visible").toBool());
        QVERIFY(!dialog->findChild<QObject*>("replaceUpdate")->property("visible").toBool());
        QVERIFY(dialog->findChild<QObject*>("replaceCancel")->property("visible").toBool());

        // The server is back: "Try Again" checks anew and shows its answer.
        LoopbackHttpServer back;
        QVERIFY(back.start());
        // Changed while the frame is alive: the address has to be read anew for each check, or
        // "Try Again" would go to the closed port.
        qputenv("BREVANTA_UPDATE_HOST", back.hostAndPort());
        // Has no updateContent at all, which must be accepted just like an empty one.
        back.setDefaultReply(Reply::json("{\"isOk\":false,\"data\":{\"productVersion\":\"2.5.0\"}}"));
        QObject* retry = dialog->findChild<QObject*>("replaceRetry");
        QVERIFY(retry->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(retry, "clicked"));
        QTRY_COMPARE(dialog->property("curState").toInt(), 1);
        QCOMPARE(back.requestCount(), 1);
        QCOMPARE(dialog->findChild<QObject*>("offeredVersion")->property("text").toString(), QStringLiteral("2.5.0"));
        QVERIFY(!retry->property("visible").toBool());
        QCOMPARE(warnings.take(), QStringList());
    }

    // What the tool bar and the hub count, as the hits would carry it.
    void usageEvents()
    {
        LibraryFixture photos;
        AppFrame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        analytics* counter = analytics::instance();
        // Finds the line for one category and action and reads the number after its last "=", so
        // hit_num has to be the final field. A line ending in "&ec=Slide&ea=hit&hit_num=2" gives
        // 2; without a matching line the count is 0.
        auto hits = [counter](const QString& pair) {
            for (const QString& line : counter->hitLines())
                if (line.contains("&" + pair + "&hit_num="))
                    return line.mid(line.lastIndexOf('=') + 1).toInt();
            return 0;
        };

        // The view already shown counts nothing.
        QVERIFY(QMetaObject::invokeMethod(frame.find("viewButton"), "clicked"));
        QCOMPARE(hits("ec=Icon&ea=hit"), 0);
        QVERIFY(QMetaObject::invokeMethod(frame.find("classifyButton"), "clicked"));
        QCOMPARE(hits("ec=Classify&ea=hit"), 1);

        // Slideshow and View count once per switch, Export once per click.
        QTemporaryDir pictures;
        PhotoFiles shown;
        frame.model()->setSource({shown.add(pictures.path(), "v.jpg", 64, 48), shown.add(pictures.path(), "w.jpg", 64, 48)});
        QTRY_VERIFY(CGlobalValue::instance()->haveImgFile());
        // Slideshow, View and Export are clicked in turn, then Slideshow twice. The last click
        // finds the slideshow already showing and counts nothing, which leaves Slide at 2, Icon at
        // 1 and Export at 1.
        for (const char* button : {"slideButton", "viewButton", "exportButton"})
            QVERIFY2(QMetaObject::invokeMethod(frame.find(button), "clicked"), button);
        QVERIFY(QMetaObject::invokeMethod(frame.find("slideButton"), "clicked"));
        QVERIFY(QMetaObject::invokeMethod(frame.find("slideButton"), "clicked"));
        QCOMPARE(hits("ec=Slide&ea=hit"), 2);

        QCOMPARE(hits("ec=Icon&ea=hit"), 1);
        QCOMPARE(hits("ec=Export&ea=hit"), 1);
        QObject* exportDialog = frame.find("exportDialog");
        QVERIFY(exportDialog);
        QVERIFY(QMetaObject::invokeMethod(exportDialog, "close"));
        // The second switch to View, which makes Icon 2 in the counts sent at the end.
        QVERIFY(QMetaObject::invokeMethod(frame.find("viewButton"), "clicked"));

        // Opening a top-level node counts it by name, the first row too.
        CNaviTreeModel* tree = frame.hub()->naviModel();
        // Loading the window may already have counted this node, so only the increase is compared.
        // Names appear percent-encoded in the hits.
        const int before = hits("ec=navigation&ea=Brevanta%20Gallery");
        frame.hub()->loadViewData(tree->index(0, 0));
        frame.hub()->loadViewData(tree->indexFromPath("All"));
        QCOMPARE(hits("ec=navigation&ea=Brevanta%20Gallery"), before + 1);
        QVERIFY(hits("ec=navigation&ea=All") >= 1);

        // An Auto Sort counts its options and the background run.
        CNaviTreeItem* all = tree->itemFromPath("All");
        // The pictures are put straight into the node's data, so the node has to be loaded again
        // for the view to take them up.
        all->getData()->images = photos.addMany({"a.jpg", "b.jpg"});
        frame.hub()->loadViewData(tree->indexFromPath("All"));
        CGlobalValue* global = CGlobalValue::instance();
        global->setFace(false);
        global->setAddr(false);
        global->setFeat(false);
        global->setDate(true);
        CFaceDetectThread::setPacing(false);
        // Called on the hub and not through the button, so "ec=Classify&ea=hit" stays at 1. The
        // options and the background run are checked right after the call returns, so they must be
        // counted at the start of the sort, not at its end.
        frame.hub()->classify(true);
        QCOMPARE(hits("ec=Classify&ea=date"), 1);
        QCOMPARE(hits("ec=Classify&ea=is_Background_run"), 1);
        QCOMPARE(hits("ec=Classify&ea=face"), 0);
        // Both waits are needed before the options change: the worker thread has to end and the
        // classifying flag has to be cleared.
        QTRY_VERIFY(!frame.hub()->faceProcessor()->worker()->isRunning());
        QTRY_VERIFY(!global->isClassifying());
        global->setDate(false);

        // The counts as they leave at exit, at the loopback collector.
        m_server.clearRecords();
        // The server's records are read next without waiting, so flush() must have delivered the
        // hits by the time it returns.
        counter->flush();
        QByteArray sent;
        // The hits may be spread over several requests, so the bodies are joined, with a line
        // break between them to keep the fields of neighbouring hits apart.
        for (const LoopbackHttpServer::Request& request : m_server.requests())
            if (request.path() == "/collect")
                sent += request.body + "\r\n";
        for (const char* pair : {"&ec=Slide&ea=hit&hit_num=2", "&ec=Export&ea=hit&hit_num=1", "&ec=Icon&ea=hit&hit_num=2",
                                 "&ec=Classify&ea=hit&hit_num=1", "&ec=Classify&ea=date&hit_num=1"})
            QVERIFY2(sent.contains(pair), pair);
        // The slideshow view asks for its picture before the loader has it;
        // that is the view's own affair, not the counting's.
        const QStringList said = warnings.take();
        for (const QString& warning : said)
            QVERIFY2(warning.contains("image://mem/"), qPrintable(warning));
    }
};

// The classes with Q_OBJECT are defined in this .cpp and not in a header, so the moc file has to
// be included after them.
BREVANTA_TEST_MAIN(TestServiceDialogs)
#include "tst_servicedialogs.moc"
