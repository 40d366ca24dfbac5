#include "TestMain.h"

#include "FixtureTools.h"
#include "base/CAppSettings.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CTemplateInstaller.h"
#include "records/SPageStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

using brevanta::test::runTool;

namespace {

// Width, height and frame count of a clip's video stream, as ffprobe reads them.
QList<int> probe(const QString& path)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                             "stream=width,height,nb_read_packets", "-of", "csv=p=0", path},
                 &out))
        return {};
    QList<int> values;
    for (const QByteArray& value : out.trimmed().split(','))
        values.append(value.toInt());
    return values;
}

QSize maskSize(const QString& path)
{
    if (path.endsWith(".png"))
        return QImage(path).size();
    const QList<int> values = probe(path);
    return values.size() == 3 ? QSize(values.at(0), values.at(1)) : QSize();
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_generated;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_generated = m_dir.filePath("templates");
        const QString script = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/scripts/make-templates.sh";
        QVERIFY(runTool(script, {m_generated}, nullptr, 240000));
    }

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
        QCOMPARE(maskSize(page->maskPath), QSize(page->maskWidth, page->maskHeight));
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
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
