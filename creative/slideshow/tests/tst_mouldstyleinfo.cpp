/*
 * Checks how CMouldStyleInfo turns template folders into page styles, using small JSON files
 * written under the configuration folder. The files and the font have to be in place before load()
 * runs, so initTestCase does both in that order. The cases after it only read the one loaded
 * result and can run in any order. Between them the folders cover a good template, paths that lead
 * outside, missing fonts, a gap in the numbering and broken JSON.
 */
#include "TestMain.h"

#include "base/CAppSettings.h"
#include "slideshow/CFontResolver.h"
#include "slideshow/CMouldStyleInfo.h"
#include "records/SPageStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Has to be installed in the system's liberation2 folder, from where initTestCase copies it; the
// templates name it by file name alone.
const QString kFont = QStringLiteral("LiberationSerif-Italic.ttf");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The numbers and the text here are the ones valuesAreReadByTheirKeys expects, so change both
// together. The five strings go through a single arg() call, which leaves a percent sign inside a
// value alone.
QByteArray templateJson(const QString& name, const QString& pic, const QString& video, const QString& mask,
                        const QString& fontFile)
{
    return QString(R"({"Name": "%1", "Pic": "%2", "FolderPath": "", "VideoPath": "%3", "MaskPath": "%4",
        "MaskX": 320, "MaskY": 180, "MaskWidth": 1280, "MaskHeight": 720, "isErode": true, "OnlyVideo": false,
        "Ts4SaveAndLoad": [{"ColorR": 255, "ColorG": 0, "ColorB": 128, "Text": "Hello", "FontFile": "%5",
            "FontSize": 64, "TargetX": 960, "TargetY": 840, "Index": 3, "MotionStyle": 5,
            "Frame2Start": 12.5, "Frame2Last": 20}]})")
        .arg(name, pic, video, mask, fontFile)
        .toUtf8();
}

} // namespace

class TestMouldStyleInfo : public QObject
{
    Q_OBJECT

    QString m_res;
    // Created in initTestCase rather than with the test object, because the templates do not exist
    // before then.
    std::unique_ptr<CMouldStyleInfo> m_loader;

private slots:
    void initTestCase()
    {
        m_res = CAppSettings::configPath() + "/res/";
        QVERIFY(QDir().mkpath(m_res + "Font"));
        // QFile::copy does not overwrite, so the configuration folder must not hold this font
        // already.
        QVERIFY(QFile::copy("/usr/share/fonts/truetype/liberation2/" + kFont, m_res + "Font/" + kFont));
        writeFile(m_res + "Title/1/C.json", templateJson("one", "preview.png", "clip.mp4", "mask.png", kFont));
        // The picture climbs out of the folder, the clip is absolute and the font does not exist;
        // only the mask, in a subfolder, is acceptable.
        writeFile(m_res + "Title/2/C.json", templateJson("two", "../1/preview.png", "/etc/hostname", "sub/mask.mp4", "missing.ttf"));
        writeFile(m_res + "Title/4/C.json", templateJson("four", "link.png", "clip.mp4", "mask.png", "../../../etc/fonts.ttf"));
        // The link's own path lies inside the folder, so only following it to its target shows
        // that it leads out.
        QVERIFY(QFile::link("/etc/hostname", m_res + "Title/4/link.png"));
        writeFile(m_res + "Title/5/C.json", "{ \"Name\": ");
        writeFile(m_res + "StartEnd/1/C.json", templateJson("page", "preview.png", "clip.mp4", "mask.png", kFont));

        m_loader = std::make_unique<CMouldStyleInfo>();
        // Has to be set before load(); Qt Test also fails the case if the expected warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Title/5/C.json\" \\[json error\\]"));
        m_loader->load();
    }

    void templatesAreFoundByTheirFolderNumber()
    {
        // Title styles count from 0 while their folders count from 1: index 3 is Title/4, and
        // index 2 is null because no Title/3 was written. Start and end pages use the folder
        // number itself, so StartEnd/1 is index 1.
        QCOMPARE(m_loader->titleStyle(0)->name, QString("one"));
        QCOMPARE(m_loader->titleStyle(1)->name, QString("two"));
        QVERIFY(!m_loader->titleStyle(2));
        QCOMPARE(m_loader->titleStyle(3)->name, QString("four"));
        QVERIFY(!m_loader->titleStyle(4)); // invalid "C.json"
        QVERIFY(!m_loader->titleStyle(-1));
        QVERIFY(!m_loader->titleStyle(24));
        QVERIFY(!m_loader->startEndStyle(0));
        QCOMPARE(m_loader->startEndStyle(1)->name, QString("page"));
        QVERIFY(!m_loader->startEndStyle(2));
    }

    void valuesAreReadByTheirKeys()
    {
        const SPageStyle* page = m_loader->titleStyle(0);
        const QString folder = m_res + "Title/1/";
        // The picture, clip and mask files are never created here, so a path inside the folder is
        // kept without the file having to exist.
        QCOMPARE(page->pic, folder + "preview.png");
        QCOMPARE(page->videoPath, folder + "clip.mp4");
        QCOMPARE(page->maskPath, folder + "mask.png");
        QCOMPARE(page->folderPath, folder);
        QCOMPARE(page->maskX, 320);
        QCOMPARE(page->maskHeight, 720);
        QVERIFY(page->isErode);
        QVERIFY(!page->onlyVideo);
        QCOMPARE(page->texts.size(), 1);
        const SPageText* line = page->texts.first();
        // Red 255, green 0 and blue 128 become the hex pairs ff, 00 and 80.
        QCOMPARE(line->color, QString("#ff0080"));
        QCOMPARE(line->text, QString("Hello"));
        QCOMPARE(line->font, m_res + "Font/" + kFont);
        QCOMPARE(line->fontSize, 64);
        QCOMPARE(line->x, 960);
        QCOMPARE(line->y, 840);
        QCOMPARE(line->index, 3);
        QCOMPARE(line->motionStyle, 5);
        QCOMPARE(line->frame2Start, 12.5f);
        QCOMPARE(line->frame2Last, 20.0f);
        // The JSON has no key for alignment or opacity, so these two are the defaults.
        QCOMPARE(line->align, 0);
        QCOMPARE(line->opacity, 1.0f);
    }

    void pathsNeverLeaveTheTemplateFolder()
    {
        const SPageStyle* two = m_loader->titleStyle(1);
        // A refused path is left empty, while the template itself and its other values still load.
        QVERIFY(two->pic.isEmpty());       // "../1/preview.png"
        QVERIFY(two->videoPath.isEmpty()); // an absolute path
        QCOMPARE(two->maskPath, m_res + "Title/2/sub/mask.mp4");
        const SPageStyle* four = m_loader->titleStyle(3);
        QVERIFY(four->pic.isEmpty()); // a link to a file outside
    }

    void missingFontFallsBackToAnInstalledOne()
    {
        // Has to be the same text as in templateJson, since the fallback is asked for by text.
        const QString fallback = CFontResolver::fallbackFile("Hello");
        QVERIFY(QFileInfo(fallback).isFile());
        QCOMPARE(m_loader->titleStyle(1)->texts.first()->font, fallback); // "missing.ttf"
        QCOMPARE(m_loader->titleStyle(3)->texts.first()->font, fallback); // outside the font folder
    }

    void cleanupTestCase()
    {
        m_loader.reset();
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestMouldStyleInfo)
#include "tst_mouldstyleinfo.moc"
