// The slideshow templates as scripts/make-templates.sh generates them: every
// one complete, the title clips covering the photo, and the program finding
// and installing them. Their texts in rendered shows are in tst_templatetexts.

#include "TestMain.h"

#include "slideshow/tests/TemplateFixture.h"

class TestTemplates : public TemplateFixture
{
    Q_OBJECT

private slots:
    void everyTemplateIsComplete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minFrames");
        QTest::addColumn<int>("lines");
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            // A title is shown for 31 frames of a slide.
            QTest::addRow("Title/%d", n) << QString("Title/%1").arg(n) << 31 << 1;
            QTest::addRow("StartEnd/%d", n) << QString("StartEnd/%1").arg(n) << 25 << 2;
        }
    }

    void everyTemplateIsComplete()
    {
        QFETCH(QString, kind);
        QFETCH(int, minFrames);
        QFETCH(int, lines);
        const QString fontDir = m_generated + "/Font/";
        std::unique_ptr<SPageStyle> page(CMouldStyleInfo::parseTemplate(m_generated + "/" + kind + "/", fontDir));
        QVERIFY(page);
        QVERIFY(!page->name.isEmpty());
        const QList<int> clip = probe(page->videoPath);
        QCOMPARE(clip.size(), 3);
        QVERIFY(clip.at(2) >= minFrames);
        // A mask clip plays beside the template clip, frame for frame; a
        // mask picture is the box itself.
        const QSize mask = page->maskPath.endsWith(".mp4") ? QSize(clip.at(0), clip.at(1))
                                                           : QSize(page->maskWidth, page->maskHeight);
        QCOMPARE(maskSize(page->maskPath), mask);
        QVERIFY(QRect(0, 0, 1920, 1080).contains(QRect(page->maskX, page->maskY, page->maskWidth, page->maskHeight)));
        QVERIFY(!QImage(page->pic).isNull());
        QCOMPARE(page->texts.size(), lines);
        for (const SPageText* line : page->texts) {
            QVERIFY(line->font.startsWith(fontDir));
            QVERIFY(QFileInfo(line->font).isFile());
            QVERIFY(line->motionStyle >= 0 && line->motionStyle <= 7);
            QVERIFY(line->frame2Last > 0);
        }
    }

    // The composer lays a title clip over the photo channel by channel, a
    // channel at 0 leaving the photo's: no clip may hold one, or the photo
    // shows through it in blotches (a pure yellow over a blue photo turned pink).
    void everyTitleClipCoversThePhotoWhereItShows()
    {
        QStringList faults;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            const QString clip = m_generated + QString("/Title/%1/clip.mp4").arg(n);
            const QList<int> info = probe(clip);
            QCOMPARE(info.size(), 3);
            const std::vector<cv::Mat> frames = framesAt(clip, {0, info.at(2) / 2, info.at(2) - 1},
                                                         QSize(info.at(0), info.at(1)));
            QCOMPARE(int(frames.size()), 3);
            int zeros = 0;
            for (const cv::Mat& frame : frames) {
                std::vector<cv::Mat> channels;
                cv::split(frame, channels);
                for (const cv::Mat& channel : channels)
                    zeros += int(frame.total()) - cv::countNonZero(channel);
            }
            if (zeros > 0)
                faults << QString("Title %1: %2 channel values at 0").arg(n).arg(zeros);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void programFindsItsTemplates()
    {
        qputenv("BREVANTA_TEMPLATES", m_generated.toUtf8());
        QCOMPARE(CTemplateInstaller::sourceFolder(), m_generated);
        qputenv("BREVANTA_TEMPLATES", m_dir.filePath("none").toUtf8());
        QCOMPARE(CTemplateInstaller::sourceFolder(), QString());
        qunsetenv("BREVANTA_TEMPLATES");
        // Set-up generates them into the source tree, where a build finds them.
        const QString setUp = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/templates";
        if (QFileInfo(setUp + "/Title").isDir())
            QCOMPARE(CTemplateInstaller::sourceFolder(), setUp);
    }

    void firstStartInstallsThemAndKeepsTheUsersOwn()
    {
        const QString res = CAppSettings::configPath() + "/res";
        QVERIFY(CTemplateInstaller::installMissing(m_generated, res) >= 48);
        CMouldStyleInfo loader;
        loader.load();
        for (int n = 0; n < CMouldStyleInfo::kTemplateCount; ++n) {
            QVERIFY(loader.titleStyle(n));
            QVERIFY(loader.startEndStyle(n + 1));
        }
        QCOMPARE(loader.titleStyle(6)->videoPath, res + "/Title/7/clip.mp4");

        QFile own(res + "/Title/1/C.json");
        QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write(R"({"Name": "mine"})");
        own.close();
        QVERIFY(QDir(res + "/StartEnd/5").removeRecursively());
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 1);
        loader.load();
        QCOMPARE(loader.titleStyle(0)->name, QString("mine"));
        QVERIFY(loader.startEndStyle(5));

        // A copy cut short (its clip missing, a hidden part left over) is
        // completed at the next start.
        QVERIFY(QFile::remove(res + "/Title/3/clip.mp4"));
        QFile part(res + "/Title/3/.clip.mp4.part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("cut");
        part.close();
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 1);
        QCOMPARE(QFileInfo(res + "/Title/3/clip.mp4").size(), QFileInfo(m_generated + "/Title/3/clip.mp4").size());
        QVERIFY(!QFileInfo::exists(res + "/Title/3/.clip.mp4.part"));
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 0);

        // A new version of the program's templates replaces the installed ones.
        QFile stamp(res + "/.version");
        QVERIFY(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stamp.write("0\n");
        stamp.close();
        QVERIFY(CTemplateInstaller::installMissing(m_generated, res) >= 48);
        loader.load();
        QCOMPARE(loader.titleStyle(0)->name, QString("Title 1"));
        QCOMPARE(CTemplateInstaller::installMissing(m_generated, res), 0);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
