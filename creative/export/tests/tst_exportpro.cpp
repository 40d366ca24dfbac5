// Photo export over real files in temporary folders: copies, re-encodes,
// edits rendered at full resolution, numbered names, collected failures,
// counting for the dialog, stopping, and the hand-over of photos to printing
// (into a PDF file).

#include "ImageCompare.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "export/CExportPro.h"
#include "thumbnails/CImgProvider.h"
#include "editor/CEditRender.h"
#include "base/OutputFiles.h"
#include "export/tests/PhotoFiles.h"
#include "hub/CPreviewDataModel.h"
#include "FileSizeLimit.h"
#include "FixtureTools.h"
#include "SmallFileSystem.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// this result proves something only when the other side is known to hold bytes.
QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// What a photo's file was before an export: the path to find it again, its full content and its
// modification time.
struct Original
{
    QString file;
    QByteArray bytes;
    QDateTime modified;
};

// Has to be called before the export runs, since it reads the files as they are at that moment.
// Each item needs its info and basic records, which PhotoFiles always fills in.
QList<Original> snapshot(const QList<SImageModelData*>& items)
{
    QList<Original> out;
    for (const SImageModelData* item : items) {
        const QString file = item->info->basic->path;
        out.append({file, bytesOf(file), QFileInfo(file).lastModified()});
    }
    return out;
}

// The modification time is compared as well as the bytes, because a file rewritten with the same
// content would pass the first check alone. A failed QCOMPARE leaves only this helper: the test is
// marked as failed, but the calling case runs on.
void verifyUnchanged(const QList<Original>& originals)
{
    for (const Original& original : originals) {
        QCOMPARE(bytesOf(original.file), original.bytes);
        QCOMPARE(QFileInfo(original.file).lastModified(), original.modified);
    }
}

// Colour ramps with soft waves of light, like a photo's large areas: no
// detail finer than the working size keeps, so an upscaled working file can
// stand for what the editor showed.
QImage photoLike(int width, int height)
{
    // No value here reaches a limit of its range. The hue x * 359 / width stays below 359 (at
    // width 640 the last column gives 639 * 359 / 640 = 358), the saturation runs from 60 to just
    // under 240, and the wave between -1 and 1 keeps the brightness between 80 and 220. Nothing is
    // clipped, so neighbouring pixels differ only a little.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double wave = std::sin(x / 140.0) * std::cos(y / 110.0);
            line[x] = QColor::fromHsv(x * 359 / width, 60 + y * 180 / height, int(150 + 70 * wave)).rgb();
        }
    }
    return picture;
}

// Every colour value and every band set.
SColorSetting everyColour()
{
    SColorSetting c;
    c.temprature = 35, c.tint = -20, c.amount = -50, c.size = 40, c.roundness = 60, c.feather = 50;
    c.vigExposure = 10, c.vigHighlight = 20, c.colorExposure = 20, c.brightness = 10, c.contrast = 25;
    c.vibrance = 30, c.colorSaturation = 15, c.highlight = -30, c.shadows = 40, c.whites = 10, c.blacks = -10;
    // Each band gets its own numbers, so bands that are mixed up or skipped change the picture:
    // hue starts 20, 15, 10, saturation 30, 26, 22 and luminance -15, -12, -9.
    for (int band = 0; band < SColorSetting::kBands; ++band) {
        c.hue[size_t(band)] = 20 - 5 * band;
        c.hslSaturation[size_t(band)] = 30 - 4 * band;
        c.luminance[size_t(band)] = -15 + 3 * band;
    }
    return c;
}

// The colour editor's full re-render of a picture, white balance last as a
// reopened photo shows it; null when it fails.
QImage editorPixels(const QImage& original, const SColorSetting& c)
{
    // The order matters: the source first, then the settings, then the white balance as a step of
    // its own, and the result last. The result is not asked for when the balance fails. Callers
    // check for the null picture before they compare, or two failures could pass for two equal
    // pictures.
    CImgColorEdit editor;
    editor.setSource(original);
    editor.fromSetting(&c);
    QImage result;
    if (!editor.applyWhiteBalance(c.temprature, c.tint) || !editor.result(result))
        return QImage();
    return result;
}

// A camera's JPEG: a photo-like picture with the EXIF a camera writes and a
// thumbnail, turned upside down by its orientation tag.
bool writeCameraPhoto(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    const QString thumbnail = file + ".thumb.jpg";
    // The steps are chained, so a failed save or a missing exiftool makes the whole result false.
    // "#=" writes the orientation as a number, and "<=" fills the thumbnail tag from the file
    // beside the photo, which is why that file can be removed only afterwards. Orientation 3 is a
    // half turn, so the upright picture is still 640x480 and crops in the cases can be given on
    // that size.
    const bool made = photoLike(640, 480).save(file, "JPG", 92) && photoLike(160, 120).save(thumbnail, "JPG")
        && brevanta::test::exiftool({"-DateTimeOriginal=2026:07:14 09:30:15", "-Make=Testmaker", "-Model=Test Camera 8",
                                     "-GPSLatitude=48.8584", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945",
                                     "-GPSLongitudeRef=E", "-Orientation#=3", "-ExifImageWidth=640",
                                     "-ExifImageHeight=480", "-ThumbnailImage<=" + thumbnail, file});
    QFile::remove(thumbnail);
    return made;
}

// The EXIF values exiftool reads from a file, numbers as numbers, "-" for a
// tag that is not there.
QStringList exifValues(const QString& file, const QStringList& tags)
{
    // "-s3" prints bare values and "-f" prints a "-" for a missing tag, so there is one line for
    // each tag asked for and the caller can go by position. "-n" keeps numbers unformatted, for
    // example 6 for an orientation instead of words. When the tool fails the list is empty, which
    // no expected list matches.
    QStringList args{"-f", "-s3", "-n"};
    for (const QString& tag : tags)
        args << "-" + tag;
    QByteArray output;
    if (!brevanta::test::runTool("exiftool", args << file, &output))
        return {};
    return QString::fromUtf8(output).trimmed().split('\n');
}

// A photo with the metadata other photo tools write beside the camera's
// EXIF: XMP (rating, subjects, title) and IPTC (keywords, city, caption);
// turned a quarter by both its EXIF and its XMP orientation when turned.
bool writeTaggedPhoto(const QString& file, bool turned)
{
    QDir().mkpath(QFileInfo(file).path());
    // The same words go into XMP and IPTC where both have a field for them, so a test can tell
    // from the group name which block was kept. The stored picture is 320x240; with orientation 6
    // it is seen as 240x320.
    QStringList tags{"-DateTimeOriginal=2026:07:14 09:30:15", "-Model=Test Camera 8", "-XMP-xmp:Rating=4",
                     "-XMP-dc:Subject=harbour", "-XMP-dc:Subject=dawn", "-XMP-dc:Title=Harbour at dawn",
                     "-IPTC:Keywords=harbour", "-IPTC:Keywords=dawn", "-IPTC:City=Lisbon",
                     "-IPTC:Caption-Abstract=Boats at the quay"};
    if (turned)
        tags << "-EXIF:Orientation#=6" << "-XMP-tiff:Orientation#=6";
    return photoLike(320, 240).save(file, "JPG", 92) && brevanta::test::exiftool(tags << file);
}

// Sensor-like noise, which no encoder makes small.
QImage noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A xorshift generator with a fixed start: the noise is the same on every run, so file sizes
    // repeat. The start must not be 0, because shifts and exclusive-ors of 0 give 0 for ever and
    // the picture would be black.
    quint32 state = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = qRgb(int(state & 255), int((state >> 8) & 255), int((state >> 16) & 255));
        }
    }
    return picture;
}

// Every entry of a folder, hidden ones too.
QStringList entries(const QString& folder)
{
    // Hidden names count because a half-written file may wait under one before it is renamed, and
    // System adds pipes and broken links. A folder that does not exist gives an empty list, just
    // like an empty one.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString pdfInfo(const QString& pdf)
{
    // With a page range pdfinfo prints a size line for each page ("Page 1 size: ...") instead of
    // one line for the document, and the print test reads those lines. If the tool is missing or
    // takes over 30 seconds, the text lacks them and the test's patterns do not match.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("99"), pdf});
    info.waitForFinished(30000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace

// Each case makes its own photos and output folders below the one temporary folder, with the row's
// tag in the names where a case has several rows, so no case finds files of another. Most cases
// follow one path: PhotoFiles makes items, show puts them into a model, run starts an export and
// waits for it, and the checks read the output folder and the exporter's lists.
class TestExportPro : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Only builds the path. A case that needs the folder to exist beforehand makes it itself; many
    // leave the output folder missing on purpose, so that the export has to make it.
    QString folder(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Runs one export and returns the progress values it reported.
    QList<float> run(CExportPro& exporter, const std::function<void()>& request, QStringList* names = nullptr)
    {
        // The list is filled by a slot in the context of this object. Progress emitted from
        // another thread is therefore queued and appended on the test's own thread, and the list
        // needs no lock.
        QList<float> values;
        auto connection = connect(&exporter, &CExportPro::exportIndex, this, [&](float value, const QString& name) {
            values << value;
            if (names)
                *names << name;
        });
        request();
        // On a timeout the QTRY macro executes a plain "return;", which does not compile in a
        // function that returns a list. The lambda takes that return. A timeout so marks the test
        // as failed, but run goes on and hands back what was reported until then.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(exporter.isFinished(), 60000); }();
        // The thread can be finished while its last progress signals still wait in the event
        // queue. Without this call the final values, 1.0 among them, could be missing from the
        // list.
        QCoreApplication::processEvents();
        // The slot refers to values, a local of this call. Several cases run the same exporter
        // more than once, and a connection left in place would write into a list that no longer
        // exists.
        disconnect(connection);
        return values;
    }

    // Every case starts with nothing selected; one that needs a selection sets it after this call.
    // The model is given plain pointers to items that PhotoFiles owns, so the cases declare their
    // photos before the model, and the items outlive it.
    void show(CPreviewDataModel& model, const QList<SImageModelData*>& items)
    {
        model.setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
    }

private slots:
    // Qt Test runs this before the cases and skips all of them if it fails, so none writes to a
    // folder that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The rows fix the numbering rules. The number goes before the last dot, or at the end where
    // there is no suffix; counting goes on until a name is free; and names that differ only in
    // case count as the same, as they would collide on a file system that ignores case.
    void numberedNames_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList() << "IMG_0001.JPG" << "IMG_0001.JPG";
        QTest::newRow("taken") << QStringList{"IMG_0001.JPG"} << "IMG_0001.JPG" << "IMG_0001 (1).JPG";
        QTest::newRow("twice") << QStringList{"IMG_0001.JPG", "IMG_0001 (1).JPG"} << "IMG_0001.JPG"
                               << "IMG_0001 (2).JPG";
        QTest::newRow("other case") << QStringList{"img_0001.jpg"} << "IMG_0001.JPG" << "IMG_0001 (1).JPG";
        QTest::newRow("two dots") << QStringList{"a.b.png"} << "a.b.png" << "a.b (1).png";
        QTest::newRow("no suffix") << QStringList{"scan"} << "scan" << "scan (1)";
    }

    void numberedNames()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QSet<QString> set;
        // The set holds names in lower case, which is how names of different case are found equal.
        for (const QString& t : taken)
            set.insert(t.toLower());
        // The folder was never made, so no file on disk can take a name and the set alone decides
        // the result.
        QCOMPARE(uniqueFileName(folder("names-empty/"), name, set), expected);
        // The chosen name must be entered in the set, or the next photo of the same run, whose
        // file may not be written yet, could be given it too.
        QVERIFY(set.contains(expected.toLower()));
    }

    // Covers both ways a name can be taken: by another photo of the same run (two cameras with an
    // IMG_0001.JPG each) and by a file already in the folder (pic.png). The first photo keeps the
    // plain name, the later one gets the number, and nothing is overwritten.
    void originalsAreCopiedAndDuplicatesKept()
    {
        PhotoFiles photos;
        const QList<SImageModelData*> items{
            photos.add(folder("cam-a"), "IMG_0001.JPG", 64, 48, Qt::red),
            photos.add(folder("cam-b"), "IMG_0001.JPG", 64, 48, Qt::blue),
            photos.add(folder("cam-b"), "pic.png", 30, 20),
        };
        const QList<Original> originals = snapshot(items);
        const QString out = folder("copies");
        // A file from an earlier export stays as it is.
        QDir().mkpath(out);
        QFile earlier(out + "/pic.png");
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();

        CPreviewDataModel model;
        // Attached before the photos are put in, so that it also watches the model change from
        // empty to filled and reports any row count or signal that does not fit.
        QAbstractItemModelTester tester(&model);
        show(model, items);
        CExportPro exporter;
        QStringList names;
        const QList<float> progress = run(exporter, [&] { exporter.exportCurrent(&model, out, "Original"); }, &names);

        // One step for each photo, with the originals named in the order of the list. An export
        // that reported photos as its threads finish them could mix up this order.
        QCOMPARE(progress, (QList<float>{1.0f / 3, 2.0f / 3, 1.0f}));
        QCOMPARE(names, (QStringList{toFileUrl(originals[0].file), toFileUrl(originals[1].file),
                                     toFileUrl(originals[2].file)}));
        QCOMPARE(exporter.failures(), QVariantList());
        QCOMPARE(bytesOf(out + "/IMG_0001.JPG"), originals[0].bytes);
        QCOMPARE(bytesOf(out + "/IMG_0001 (1).JPG"), originals[1].bytes);
        QCOMPARE(bytesOf(out + "/pic.png"), QByteArray("earlier"));
        QCOMPARE(bytesOf(out + "/pic (1).png"), originals[2].bytes);
        verifyUnchanged(originals);
    }

    // The last row differs from the others in kind: a photo already in the wanted format is copied
    // and keeps its suffix as written (shot.JPG), while a re-encoded one gets the format's
    // lower-case suffix (shot.jpg).
    void reencodes_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QByteArray>("readFormat");
        QTest::newRow("png as JPG") << "shot.png" << "JPG" << "shot.jpg" << QByteArray("jpeg");
        QTest::newRow("jpeg as PNG") << "shot.jpeg" << "PNG" << "shot.png" << QByteArray("png");
        QTest::newRow("JPG as JPG is a copy") << "shot.JPG" << "JPG" << "shot.JPG" << QByteArray("jpeg");
    }

    void reencodes()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, format);
        QFETCH(QString, targetName);
        QFETCH(QByteArray, readFormat);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        PhotoFiles photos;
        // Both photos have the same name but swapped sides, 320x200 and 200x320. The size of each
        // written picture then shows which photo got the plain name and which the numbered one.
        const QList<SImageModelData*> items{
            photos.add(folder("re-a-" + tag), sourceName, 320, 200),
            photos.add(folder("re-b-" + tag), sourceName, 200, 320),
        };
        const QList<Original> originals = snapshot(items);
        const QString out = folder("re-out-" + tag);
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, out, format); });

        QCOMPARE(exporter.failures(), QVariantList());
        // Builds the name expected for the second photo: "shot.jpg" has its last dot at 4, which
        // gives "shot (1).jpg".
        const int dot = targetName.lastIndexOf('.');
        const QString second = targetName.left(dot) + " (1)" + targetName.mid(dot);
        QImageReader first(out + '/' + targetName);
        QCOMPARE(first.format(), readFormat);
        QCOMPARE(first.read().size(), QSize(320, 200));
        QImageReader other(out + '/' + second);
        QCOMPARE(other.read().size(), QSize(200, 320));
        // Exactly two files: neither a temporary file nor an extra copy may be left beside the
        // results.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
        verifyUnchanged(originals);
    }

    void reencodingTurnsThePixelsByTheExifOrientation()
    {
        PhotoFiles photos;
        // Stored as 60x20, but orientation 6 says that it is to be shown after a quarter turn, as
        // 20x60. QImage reads a file's pixels without applying such a tag, so the size checked at
        // the end is that of the pixels really written.
        SImageModelData* item = photos.add(folder("turn-src"), "upright.jpg", 60, 20);
        QVERIFY(brevanta::test::exiftool({"-Orientation#=6", item->info->basic->path}));
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, folder("turn-out"), "PNG"); });
        QCOMPARE(QImage(folder("turn-out") + "/upright.png").size(), QSize(20, 60));
    }

    // A phone photo (EXIF orientation 6) turned once more and desaturated in
    // the editor exports upright and turned at full size: ImageMagick's
    // -auto-orient -rotate 90 of the original with the same colours.
    void phonePhotoExportsAsImageMagickTurnsIt()
    {
        // The reference comes from another program, so a mistake shared by the export and the
        // editor's own turning code cannot hide. The stored 900x600 becomes 600x900 upright, and
        // the edit's further 90 degrees bring it back to 900x600.
        const QString magick = brevanta::test::imageMagick();
        if (magick.isEmpty())
            QSKIP("ImageMagick is not installed");
        QDir().mkpath(folder("phone-src"));
        const QString source = folder("phone-src") + "/IMG_0006.jpg";
        QVERIFY(photoLike(900, 600).save(source, "JPG", 95));
        QVERIFY(brevanta::test::exiftool({"-Orientation#=6", source}));
        const QString reference = folder("phone-src") + "/reference.png";
        QVERIFY(brevanta::test::runTool(magick, {source, "-auto-orient", "-rotate", "90", reference}));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        item->edit.rotate = 90;
        item->edit.color = SColorSetting();
        item->edit.color.colorSaturation = -100;
        // The edit has a smaller working file as well. The export has to render from the original,
        // and the size check below would show if it had taken this file instead.
        item->lastFile = folder("phone-src") + "/Brevanta_phone.png";
        QVERIFY(CImgEditProvider::readWorkingImage(source).save(item->lastFile));
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QString out = folder("phone-out");
        run(exporter, [&] { exporter.exportCurrent(&model, out, "PNG"); });
        QCOMPARE(exporter.failures(), QVariantList());
        const QStringList written = QDir(out).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        const QImage exported(out + '/' + written.first());
        // The reference has the turn only, so the colours are added here. Doing so after the turn
        // is allowed because saturation alone changes each pixel by its own colour, wherever it
        // lies.
        const QImage expected = editorPixels(QImage(reference), item->edit.color);
        QCOMPARE(exported.size(), QSize(900, 600));
        QCOMPARE(expected.size(), exported.size());
        const double db = brevanta::test::psnr(exported, expected);
        // Near equality, not identity: ImageMagick and Qt may decode the same JPEG with slightly
        // different rounding. A wrong turn, or colours that were not applied, would fall far below
        // 40 dB.
        QVERIFY2(db >= 40.0, qPrintable(QString::number(db)));
    }

    void photoWhosePictureWasNotChangedExportsItsOriginal()
    {
        // Saved once without a crop, a colour, a turn or a flip (a slideshow
        // title, say): the working file is smaller than the original.
        PhotoFiles photos;
        // The original is red and 640x480, the working file green and 320x240, so the wrong choice
        // of file would show at once.
        SImageModelData* item = photos.add(folder("plain-src"), "IMG_0002.JPG", 640, 480);
        QImage working(320, 240, QImage::Format_RGB32);
        working.fill(Qt::green);
        QDir().mkpath(folder("plain-tmp"));
        item->lastFile = folder("plain-tmp") + "/Brevanta_2026-01-01 10.00.00.000.png";
        QVERIFY(working.save(item->lastFile));
        // A default clip is not a valid one and default colours change nothing, so despite its
        // working file the item counts as unedited.
        item->edit.clip = SClipRect();
        item->edit.color = SColorSetting();
        CPreviewDataModel model;
        show(model, {item});
        // The static choice of file and the export itself are checked separately, as the first
        // could be right while the second still re-encodes. Equal bytes at the end prove a plain
        // copy.
        QCOMPARE(CExportPro::exportedFile(item), item->info->basic->path);
        CExportPro exporter;
        const QString out = folder("plain-out");
        run(exporter, [&] { exporter.exportCurrent(&model, out, "Original"); });
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"IMG_0002.JPG"});
        QCOMPARE(bytesOf(out + "/IMG_0002.JPG"), bytesOf(item->info->basic->path));
    }

    void editedPhotoExportsAtTheOriginalsResolution()
    {
        // A 6000x4000 photo cropped to its left half (drawn on a 700x466
        // display of it) with saturation -50, saved through the editor.
        const QString source = folder("full-src") + "/IMG_6000.jpg";
        QDir().mkpath(folder("full-src"));
        QVERIFY(photoLike(6000, 4000).save(source, "JPG", 95));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        // The crop is stored in the pixels of the display it was drawn on and scaled when it is
        // applied: 350 of 700 columns become 3000 of 6000, and 466 of 466 rows become all 4000.
        // Hence the 3000x4000 expected below.
        item->edit.clip = SClipRect{700, 466, 0, 0, 350, 466};
        item->edit.color = SColorSetting();
        item->edit.color.colorSaturation = -50;
        CImgEditProvider editor;
        const QString url = editor.loadImage(source, &item->edit.clip, &item->edit.color);
        QSize size;
        // A QML engine hands an image provider only the part of the address after the provider's
        // name, so the test strips that prefix before it calls the provider directly.
        const QImage working = editor.requestPixmap(url.mid(QStringLiteral("image://mem/").size()), &size, QSize()).toImage();
        // The working picture has the proportions of the export (540:720 is 3000:4000) at less
        // than a fifth of its width, so an export made from it could not be mistaken for one from
        // the original.
        QCOMPARE(working.size(), QSize(540, 720));
        QDir().mkpath(folder("full-tmp"));
        item->lastFile = folder("full-tmp") + "/Brevanta_2026-01-01 10.00.00.000.png";
        QVERIFY(working.save(item->lastFile));
        const QByteArray workingBytes = bytesOf(item->lastFile);

        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QString out = folder("full-out");
        run(exporter, [&] { exporter.exportCurrent(&model, out, "Original"); });
        QCOMPARE(exporter.failures(), QVariantList());
        // Under the photo's own name, in its format.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"IMG_6000.jpg"});
        QCOMPARE(QImageReader(out + "/IMG_6000.jpg").format(), QByteArray("jpeg"));
        const QImage exported(out + "/IMG_6000.jpg");
        QCOMPARE(exported.size(), QSize(3000, 4000));
        // There is no full-size picture from the editor to compare with, so its working picture is
        // enlarged about 5.6 times. That and the JPEG compression cost some likeness, hence the
        // low bound of 30 dB; the wrong half of the photo or missing colours would not reach it.
        const QImage scaledUp = working.scaled(exported.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double db = brevanta::test::psnr(exported, scaledUp);
        QVERIFY2(db >= 30.0, qPrintable(QString::number(db)));
        // The working file stays as it is.
        QCOMPARE(bytesOf(item->lastFile), workingBytes);
    }

    void renderedColoursAreTheEditorsColours()
    {
        // Every colour value set: the export's render, which maps each distinct
        // colour once, gives the editor's full re-render pixel for pixel.
        const QImage original = photoLike(300, 200);
        SImageModelData item;
        item.edit.color = everyColour();
        const QImage expected = editorPixels(original, item.edit.color);
        QVERIFY(!expected.isNull());
        const QImage rendered = CEditRender(item).apply(original);
        // Comparing two QImages also compares their formats. Bringing both to RGB32 leaves only
        // the colours to differ, and these must match exactly, with no tolerance.
        QCOMPARE(rendered.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    void renderedTurnsAreTheEditorsPixels_data()
    {
        // The render places each pixel where the turn and flip take it in the
        // same pass as its colours; the editor's chain and then its saved
        // picture's turn and flip are the reference.
        QTest::addColumn<QString>("values");
        // "every" sets all values; "placed" only the vignette and the white balance; "maps" leaves
        // the balance and the vignette's strength at 0; "balance" has nothing but the balance.
        // Together they make the render take its parts in different combinations, with and without
        // a turn.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("flipState");
        const int rgb32 = QImage::Format_RGB32;
        QTest::newRow("every value") << "every" << rgb32 << 0 << 0;
        QTest::newRow("every value, mirror") << "every" << rgb32 << 0 << 1;
        QTest::newRow("every value, 90, mirror") << "every" << rgb32 << 90 << 1;
        QTest::newRow("every value, 180") << "every" << rgb32 << 180 << 0;
        QTest::newRow("every value, 270, upside down") << "every" << rgb32 << 270 << 2;
        // A turn of 45 degrees does not take pixels onto pixels, so it cannot be done by placing
        // each one as the quarter turns are. This row checks that such an angle gives the editor's
        // picture too.
        QTest::newRow("every value, 45") << "every" << rgb32 << 45 << 1;
        QTest::newRow("vignette and balance, 90, upside down") << "placed" << rgb32 << 90 << 2;
        QTest::newRow("colour maps only, 270, mirror") << "maps" << rgb32 << 270 << 1;
        QTest::newRow("balance only, 90") << "balance" << rgb32 << 90 << 0;
        // From here on the rows vary the pixel layout. Alpha, grey and 24-bit pictures have other
        // row formats than the 32-bit one, so they check that nothing relies on RGB32 input.
        QTest::newRow("every value, alpha, 90") << "every" << int(QImage::Format_ARGB32) << 90 << 0;
        QTest::newRow("vignette and balance, alpha") << "placed" << int(QImage::Format_ARGB32_Premultiplied) << 0 << 0;
        QTest::newRow("every value, grey, 180, mirror") << "every" << int(QImage::Format_Grayscale8) << 180 << 1;
        QTest::newRow("vignette and balance, 24-bit, 270") << "placed" << int(QImage::Format_RGB888) << 270 << 0;
    }
    void renderedTurnsAreTheEditorsPixels()
    {
        QFETCH(QString, values);
        QFETCH(int, format);
        QFETCH(int, rotate);
        QFETCH(int, flipState);
        // The sides are odd and unequal: a half turn then has a middle row and column that map
        // onto themselves, and swapped sides or an offset of one pixel cannot go unnoticed.
        QImage original = photoLike(301, 203).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x)
                if ((x + y) % 7 == 0)
                    original.setPixel(x, y, original.pixel(x, y) & 0x80FFFFFFu);
        // Every seventh diagonal was made half transparent above (alpha 255 & 0x80 = 128). Formats
        // with alpha keep that pattern; the others lose it in this conversion, so one loop serves
        // all rows.
        original = original.convertToFormat(QImage::Format(format));
        SColorSetting c = everyColour();
        // Each branch narrows the full setting down to the row's part. The copy starts from
        // default values, so whatever is not taken over stays at its default.
        if (values == "placed") {
            SColorSetting placed;
            placed.temprature = c.temprature, placed.tint = c.tint, placed.amount = c.amount, placed.size = c.size;
            placed.roundness = c.roundness, placed.feather = c.feather, placed.vigExposure = c.vigExposure;
            placed.vigHighlight = c.vigHighlight;
            c = placed;
        } else if (values == "maps") {
            // The vignette's size, roundness, feather and vigHighlight keep their values. Both
            // sides of the comparison use the same setting, so whatever those do on their own must
            // agree as well.
            c.temprature = c.tint = c.amount = c.vigExposure = 0;
        } else if (values == "balance") {
            SColorSetting balance;
            balance.temprature = c.temprature, balance.tint = c.tint;
            c = balance;
        }
        SImageModelData item;
        item.edit.color = c;
        item.edit.rotate = rotate;
        item.edit.flipState = flipState;
        // The colours go on before the turn because the vignette depends on where a pixel lies in
        // the unturned photo. The other order would shape it for the turned picture.
        const QImage coloured = editorPixels(original, c);
        QVERIFY(!coloured.isNull());
        const QImage expected = CEditRender::transformed(coloured, 1.0f, rotate, flipState);
        const QImage rendered = CEditRender(item).apply(original);
        // Compared first so that swapped sides are reported as sizes, which says more than a
        // general mismatch of pictures.
        QCOMPARE(rendered.size(), expected.size());
        QCOMPARE(rendered.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    // A render that gets no memory for a picture is a failure with its
    // reason, never nothing without one (a photo counted as exported with
    // no file) nor the photo uncropped: run in a child process whose address
    // space leaves no room for another copy of the picture.
    void renderWithoutMemoryIsAReportedFailure_data()
    {
        // One row for each step that has to make a new picture on its own. No colours are set, so
        // a failure cannot come from the colour chain instead of the step under test.
        QTest::addColumn<QString>("edit");
        QTest::newRow("crop only") << "crop";
        QTest::newRow("turn only") << "turn";
        QTest::newRow("flip only") << "flip";
    }
    void renderWithoutMemoryIsAReportedFailure()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator aborts rather than answering no memory");
#endif
        QFETCH(QString, edit);
        SImageModelData item;
        if (edit == "crop")
            item.edit.clip = SClipRect{100, 100, 1, 1, 98, 98};
        item.edit.rotate = edit == "turn" ? 90 : 0;
        item.edit.flipState = edit == "flip" ? 1 : 0;
        const CEditRender render(item);
        QImage original(4000, 4000, QImage::Format_RGB32);
        original.fill(Qt::darkCyan);
        // The limit has to hold for one process only, hence the child. It must not use the test
        // macros, whose results would be lost with it, so it answers by its exit code; and it
        // leaves through _exit, which skips the destructors and buffered output it inherited from
        // the test.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Room for a few megabytes more, never for a 61 MB copy.
            long pages = 0;
            // The first number in statm is the process's whole address space in pages. RLIMIT_AS
            // limits that same amount, so present use plus 16 MB is the room the child has left.
            // If the number cannot be read, pages stays 0 and the child ends with code 3.
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (16u << 20);
            const struct rlimit room{limit, limit};
            if (pages == 0 || ::setrlimit(RLIMIT_AS, &room) != 0)
                ::_exit(3);
            // Fill what the allocator still has free, then give back a few
            // megabytes for the small things a failure needs.
            std::vector<void*> held;
            // Memory the allocator already holds does not count as new address space, so a large
            // free block could still serve the picture in spite of the limit. Taking blocks of 1
            // MB until none is left closes that way.
            while (void* block = std::malloc(1u << 20))
                held.push_back(block);
            // At most 8 MB go back: enough for the error text and small objects, far too little
            // for a picture of some 60 MB. The check for an empty list covers a child that got
            // fewer than eight blocks.
            for (int k = 0; k < 8 && !held.empty(); ++k) {
                std::free(held.back());
                held.pop_back();
            }
            QString error;
            const QImage picture = render.apply(original, &error);
            ::_exit(picture.isNull() ? (error.isEmpty() ? 1 : 0) : 2);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child killed by a signal, as a crash on a null picture would do, has no exit code, so
        // this is checked before the code is read. Code 3 means that the limit could not be set
        // and fails the comparison below.
        QVERIFY(WIFEXITED(status));
        // 0: a null picture with a reason; 1: without one; 2: a picture made anyway.
        QCOMPARE(WEXITSTATUS(status), 0);
        // With memory, the same render succeeds.
        QString error;
        // The limit ended with the child, so the same render object and original can be used here.
        // This shows that the failure came from the lack of memory and not from an edit that can
        // never be rendered.
        QVERIFY(!render.apply(original, &error).isNull());
        QVERIFY(error.isEmpty());
    }

    void editedPhotoExportsTurnedAndFlipped_data()
    {
        // A 60x40 original with a red 10x10 top-left corner: where the corner
        // pixel lands.
        QTest::addColumn<int>("rotate");
        // A flip of 1 mirrors left to right and 2 top to bottom. The last row also fixes the order
        // of the two steps: the mirror takes the corner from (0,0) to (59,0), and the turn takes
        // that to (39,59). Turning first and mirroring then would end at (0,0).
        QTest::addColumn<int>("flipState");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");
        QTest::newRow("turn 90") << 90 << 0 << QSize(40, 60) << QPoint(39, 0);
        QTest::newRow("turn 180") << 180 << 0 << QSize(60, 40) << QPoint(59, 39);
        QTest::newRow("turn 270") << 270 << 0 << QSize(40, 60) << QPoint(0, 59);
        QTest::newRow("mirror") << 0 << 1 << QSize(60, 40) << QPoint(59, 0);
        QTest::newRow("upside down") << 0 << 2 << QSize(60, 40) << QPoint(0, 39);
        QTest::newRow("mirror, turn 90") << 90 << 1 << QSize(40, 60) << QPoint(39, 59);
    }
    void editedPhotoExportsTurnedAndFlipped()
    {
        QFETCH(int, rotate);
        QFETCH(int, flipState);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
        QImage original(60, 40, QImage::Format_RGB32);
        original.fill(Qt::blue);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                original.setPixelColor(x, y, Qt::red);
        const QString source = folder("turn-src-" + tag) + "/shot.png";
        QDir().mkpath(folder("turn-src-" + tag));
        QVERIFY(original.save(source));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        item->edit.rotate = rotate;
        item->edit.flipState = flipState;
        item->lastFile = folder("turn-src-" + tag) + "/Brevanta_edit.png";
        QVERIFY(original.save(item->lastFile)); // the working file is never turned
        // The item has to say which edit its working file belongs to, so that the file counts as
        // up to date and not as left over from an earlier edit.
        item->filesEdit = item->edit; // the files written for this edit
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QString out = folder("turn-out-" + tag);
        run(exporter, [&] { exporter.exportCurrent(&model, out, "JPG"); });
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"shot.jpg"});
        const QImage exported(out + "/shot.jpg");
        QCOMPARE(exported.size(), size);
        // A few pixels inside the corner, clear of the JPEG's blur at the block's edge.
        const QPoint inside(red.x() == 0 ? 3 : red.x() - 3, red.y() == 0 ? 3 : red.y() - 3);
        const QColor at = exported.pixelColor(inside);
        // The bounds are wide because JPEG changes colours a little. They still tell the two
        // apart: the blue of the rest has hardly any red, and the corner hardly any blue.
        QVERIFY2(at.red() > 150 && at.blue() < 120, qPrintable(at.name()));
        // Its progress thumbnail is turned and flipped as the export is.
        const QString shown = exporter.thumbnailSource(toFileUrl(item->lastFile));
        QCOMPARE(shown, "image://cache/" + CImgProvider::turnedId(item->lastFile, rotate, flipState));
    }

    void exportKeepsThePhotosNameAndExif_data()
    {
        // A camera photo (or a GIF, which Qt cannot write), edited or not,
        // exported into a folder that may already hold its name.
        QTest::addColumn<QString>("sourceName");
        // Three rules meet in these rows: a chosen format sets a lower-case suffix, "Original"
        // keeps the photo's own suffix and its case, and a name already in the folder gets a
        // number. The GIF row shows the fallback: an edited photo whose format cannot be written
        // becomes a PNG.
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QByteArray>("writtenFormat");
        QTest::newRow("edit as JPG") << "IMG_0008.JPG" << true << "JPG" << "" << "IMG_0008.jpg" << QByteArray("jpeg");
        QTest::newRow("edit as Original") << "IMG_0008.JPG" << true << "Original" << "" << "IMG_0008.JPG"
                                          << QByteArray("jpeg");
        QTest::newRow("edit as PNG") << "IMG_0008.JPG" << true << "PNG" << "" << "IMG_0008.png" << QByteArray("png");
        QTest::newRow("edit as JPG, name taken") << "IMG_0008.JPG" << true << "JPG" << "IMG_0008.jpg"
                                                 << "IMG_0008 (1).jpg" << QByteArray("jpeg");
        QTest::newRow("edit as Original, name taken") << "IMG_0008.JPG" << true << "Original" << "IMG_0008.JPG"
                                                      << "IMG_0008 (1).JPG" << QByteArray("jpeg");
        QTest::newRow("unedited as PNG") << "IMG_0008.JPG" << false << "PNG" << "" << "IMG_0008.png"
                                         << QByteArray("png");
        QTest::newRow("edited GIF as Original") << "anim.gif" << true << "Original" << "" << "anim.png"
                                                << QByteArray("png");
    }
    void exportKeepsThePhotosNameAndExif()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, edited);
        QFETCH(QString, format);
        QFETCH(QString, existing);
        QFETCH(QString, targetName);
        QFETCH(QByteArray, writtenFormat);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
        const QString source = folder("exif-src-" + tag) + '/' + sourceName;
        // Only the camera photos carry EXIF; the suffix tells the two kinds of source apart, and
        // the GIF leaves the case before the EXIF checks.
        const bool camera = sourceName.endsWith(".JPG");
        if (camera) {
            QVERIFY(writeCameraPhoto(source));
        } else {
            const QString magick = brevanta::test::imageMagick();
            if (magick.isEmpty())
                QSKIP("ImageMagick is not installed");
            const QString png = folder("exif-src-" + tag) + "/drawn.png";
            QDir().mkpath(folder("exif-src-" + tag));
            QVERIFY(photoLike(640, 480).save(png));
            QVERIFY(brevanta::test::runTool(magick, {png, source}));
        }
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        if (edited) {
            // The left half, desaturated; the editor's working file is a temporary PNG.
            item->edit.clip = SClipRect{640, 480, 0, 0, 320, 480};
            item->edit.color = SColorSetting();
            item->edit.color.colorSaturation = -50;
            item->lastFile = folder("exif-src-" + tag) + "/Brevanta_2027-01-03 02.46.06.357.png";
            QVERIFY(photoLike(320, 480).save(item->lastFile));
        }
        const QList<Original> originals = snapshot({item});
        const QString out = folder("exif-out-" + tag);
        if (!existing.isEmpty()) {
            QDir().mkpath(out);
            QFile earlier(out + '/' + existing);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, out, format); });

        QCOMPARE(exporter.failures(), QVariantList());
        QStringList expectedFiles{targetName};
        if (!existing.isEmpty())
            expectedFiles << existing;
        // Both lists are in name order, so the comparison does not depend on which of the two
        // files was written first. It also fails if any third file is there.
        expectedFiles.sort();
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), expectedFiles);
        const QString target = out + '/' + targetName;
        QImageReader reader(target);
        QCOMPARE(reader.format(), writtenFormat);
        QCOMPARE(reader.read().size(), edited ? QSize(320, 480) : QSize(640, 480));
        if (!existing.isEmpty())
            QCOMPARE(bytesOf(out + '/' + existing), QByteArray("earlier"));
        verifyUnchanged(originals);
        if (!camera)
            return;
        // The camera's EXIF, upright, with the exported picture's size and
        // without the original's thumbnail.
        QVERIFY(exifValues(source, {"ThumbnailLength"}) != QStringList{"-"});
        const QStringList exif = exifValues(target, {"DateTimeOriginal", "Model", "GPSLatitude", "GPSLongitude",
                                                     "Orientation", "ExifImageWidth", "ThumbnailLength"});
        QCOMPARE(exif.size(), 7);
        QCOMPARE(exif[0], QString("2026:07:14 09:30:15"));
        QCOMPARE(exif[1], QString("Test Camera 8"));
        // EXIF stores a position as fractions for degrees, minutes and seconds, so the decimal
        // number comes back slightly rounded. A difference of 0.0001 degrees is about 11 metres in
        // latitude.
        QVERIFY2(std::abs(exif[2].toDouble() - 48.8584) < 1e-4, qPrintable(exif[2]));
        QVERIFY2(std::abs(exif[3].toDouble() - 2.2945) < 1e-4, qPrintable(exif[3]));
        // The source says 3 (a half turn). The export's pixels are already turned, so its tag has
        // to say 1; keeping the 3 would make viewers turn the picture a second time.
        QCOMPARE(exif[4], QString("1"));
        QCOMPARE(exif[5], QString::number(edited ? 320 : 640));
        QCOMPARE(exif[6], QString("-"));
    }

    void photoWithDamagedExifIsExportedAndTheLossReported()
    {
        // A camera photo whose first EXIF block is not TIFF data.
        const QString source = folder("bad-exif-src") + "/IMG_0009.JPG";
        QVERIFY(writeCameraPhoto(source));
        // Done after the photo is complete, since exiftool could not be relied on to write into
        // the damaged file. The source is changed before the snapshot, so the later comparison
        // concerns the export alone.
        QVERIFY(PhotoFiles::damageExif(source));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        item->edit.color = SColorSetting();
        item->edit.color.colorSaturation = -50;
        const QList<Original> originals = snapshot({item});
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QString out = folder("bad-exif-out");
        run(exporter, [&] { exporter.exportCurrent(&model, out, "PNG"); });

        QCOMPARE(QImage(out + "/IMG_0009.png").size(), QSize(640, 480));
        // Written all the same: counted once, as exported, with a note that
        // the headline and the list of the end of the export show.
        QCOMPARE(exporter.writtenCount(), 1);
        QCOMPARE(exporter.failureCount(), 0);
        // A note is not a failure: the photo is in the folder, but something was lost on the way.
        // The two counts must stay apart, or the written photo would be counted twice.
        QCOMPARE(exporter.noteCount(), 1);
        const QVariantMap note = exporter.notes().first().toMap();
        QCOMPARE(note.value("file").toString(), source);
        QVERIFY2(note.value("reason").toString().contains("EXIF"), qPrintable(note.value("reason").toString()));
        // With no failures, the combined list holds the notes alone.
        QCOMPARE(exporter.problems(), exporter.notes());
        QCOMPARE(exporter.failureSummary(), QString("1 photo was exported without its EXIF"));
        verifyUnchanged(originals);
    }

    // The photo's XMP and IPTC go with its EXIF into every re-encoded
    // export, the XMP orientation upright with the pixels; an unedited JPG
    // exported as JPG stays the very file.
    void xmpAndIptcGoWithTheExport_data()
    {
        // The last row is the exception: an unedited JPG asked for as JPG is copied, so it keeps
        // its upper-case suffix, its pixels and its orientation tags. The other rows write a new
        // file.
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("targetName");
        QTest::newRow("edit as JPG") << true << "JPG" << "IMG_0030.jpg";
        QTest::newRow("edit as PNG") << true << "PNG" << "IMG_0030.png";
        QTest::newRow("edit as Original") << true << "Original" << "IMG_0030.JPG";
        QTest::newRow("unedited as PNG") << false << "PNG" << "IMG_0030.png";
        QTest::newRow("unedited as JPG") << false << "JPG" << "IMG_0030.JPG";
    }
    void xmpAndIptcGoWithTheExport()
    {
        QFETCH(bool, edited);
        QFETCH(QString, format);
        QFETCH(QString, targetName);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString source = folder("xmp-src-" + tag) + "/IMG_0030.JPG";
        QVERIFY(writeTaggedPhoto(source, true));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        if (edited) {
            // The crop refers to the photo as the user sees it, upright at 240x320, and takes its
            // left half, 120x320. On the stored 320x240 pixels the same rectangle would cut out
            // something else.
            item->edit.clip = SClipRect{240, 320, 0, 0, 120, 320};
            item->edit.color = SColorSetting();
            item->edit.color.colorSaturation = -50;
            item->lastFile = folder("xmp-src-" + tag) + "/Brevanta_2027-01-04 10.00.00.000.png";
            QVERIFY(photoLike(120, 320).save(item->lastFile));
        }
        const QList<Original> originals = snapshot({item});
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QString out = folder("xmp-out-" + tag);
        run(exporter, [&] { exporter.exportCurrent(&model, out, format); });

        // Asks for problems and not only failures, because lost metadata is reported as a note and
        // would not appear among the failures.
        QCOMPARE(exporter.problems(), QVariantList());
        QCOMPARE(entries(out), QStringList{targetName});
        const QString target = out + '/' + targetName;
        const bool copy = !edited && format == "JPG";
        if (copy)
            QCOMPARE(bytesOf(target), originals.first().bytes);
        else
            QCOMPARE(QImage(target).size(), edited ? QSize(120, 320) : QSize(240, 320));
        const QStringList values = exifValues(target, {"XMP:Rating", "XMP:Subject", "XMP:Title", "IPTC:Keywords",
                                                       "IPTC:City", "IPTC:Caption-Abstract", "XMP:Orientation",
                                                       "EXIF:Orientation", "DateTimeOriginal"});
        // Both orientation tags must agree with the pixels: a copy still needs its quarter turn
        // (6), a re-encoded file has been turned already (1). If only the EXIF tag were reset,
        // programs that read the XMP one would turn the picture again.
        const QString turned = copy ? "6" : "1";
        // Exiftool joins the entries of a list with a comma and a space, so "harbour, dawn" stands
        // for two separate keywords.
        QCOMPARE(values, (QStringList{"4", "harbour, dawn", "Harbour at dawn", "harbour, dawn", "Lisbon",
                                      "Boats at the quay", turned, turned, "2026:07:14 09:30:15"}));
        verifyUnchanged(originals);
    }

    // A disk that fills up while the file is written: the photo is reported
    // failed with the system's reason, named by its own file, and nothing of
    // it stays in the folder, under its name or a hidden one.
    void aFullDiskIsNamedAndLeavesNothing_data()
    {
        // The rows take different ways to the disk: two encoders, a plain copy and the render of
        // an edited photo. Each has to notice the failed write and clean up after it.
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("format");
        QTest::newRow("as PNG") << "IMG_0040.jpg" << false << "PNG";
        QTest::newRow("as JPG") << "IMG_0040.png" << false << "JPG";
        QTest::newRow("a copy") << "IMG_0040.jpg" << false << "Original";
        QTest::newRow("edit as Original") << "IMG_0040.jpg" << true << "Original";
    }
    void aFullDiskIsNamedAndLeavesNothing()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, edited);
        QFETCH(QString, format);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString mountPoint = folder("full-" + tag);
        QVERIFY(QDir().mkpath(mountPoint));
        // Declared before the exporter, so it is destroyed after it and stays mounted as long as
        // the exporter may write there. Where such a file system cannot be set up, the case is
        // skipped with the reason.
        brevanta::test::SmallFileSystem small(mountPoint, 32);
        if (!small.isReady())
            QSKIP(qPrintable(small.why()));
        const QString source = folder("full-src-" + tag) + '/' + sourceName;
        QDir().mkpath(folder("full-src-" + tag));
        // The disk fills only if the file stays large. Random colours cannot be compressed without
        // loss, so 300x300 pixels of 3 bytes need about 270000 bytes as PNG.
        QVERIFY(noise(300, 300).save(source, nullptr, 95));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(source);
        if (edited) {
            item->edit.rotate = 90;
            item->lastFile = folder("full-src-" + tag) + "/Brevanta_2027-01-04 11.00.00.000.png";
            QVERIFY(noise(30, 30).save(item->lastFile));
        }
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, small.path(), format); });

        QCOMPARE(exporter.writtenCount(), 0);
        QCOMPARE(exporter.failureCount(), 1);
        const QVariantMap failure = exporter.failures().first().toMap();
        QCOMPARE(failure.value("file").toString(), source);
        // The expected text is taken from the system, not written out, so it fits the wording of
        // the machine the test runs on.
        QCOMPARE(failure.value("reason").toString(),
                 "The photo cannot be written: " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(exporter.failureSummary(), QString("1 photo failed to export"));
        QCOMPARE(entries(small.path()), QStringList());
    }

    // A disk that has room for the picture but not for its metadata (a
    // file-size limit between the two): the photo is failed with the
    // reason, never a cut file counted as written.
    void metadataThatDoesNotFitFailsThePhoto_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("targetName");
        QTest::newRow("PNG") << "PNG" << "IMG_0050.png";
        QTest::newRow("JPG") << "JPG" << "IMG_0050.jpg";
    }
    void metadataThatDoesNotFitFailsThePhoto()
    {
        QFETCH(QString, format);
        QFETCH(QString, targetName);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The same picture with its metadata and without any.
        const QString tagged = folder("fit-src-" + tag) + "/IMG_0050.jpeg";
        const QString plain = folder("fit-plain-" + tag) + "/IMG_0050.jpeg";
        QVERIFY(writeTaggedPhoto(tagged, false));
        QDir().mkpath(folder("fit-plain-" + tag));
        QVERIFY(photoLike(320, 240).save(plain, "JPG", 92));
        PhotoFiles photos;
        CPreviewDataModel model;
        CExportPro exporter;
        qint64 sizes[2] = {0, 0};
        // Two exports with room enough measure the sizes: first without metadata, then with it.
        // The tagged photo comes second on purpose, because the model still shows it when the
        // limited export runs below.
        for (int k = 0; k < 2; ++k) {
            show(model, {photos.addExisting(k == 0 ? plain : tagged)});
            const QString out = folder(QString("fit-room%1-%2").arg(k).arg(tag));
            run(exporter, [&] { exporter.exportCurrent(&model, out, format); });
            QCOMPARE(exporter.problems(), QVariantList());
            sizes[k] = QFileInfo(out + '/' + targetName).size();
        }
        // The limit is set halfway between the two sizes, so they have to lie clearly apart. If
        // the metadata added next to nothing, the failure would not show which part of the file
        // did not fit.
        QVERIFY2(sizes[1] - sizes[0] > 200, qPrintable(QString("%1 %2").arg(sizes[0]).arg(sizes[1])));

        const QString out = folder("fit-out-" + tag);
        QVERIFY(QDir().mkpath(out));
        {
            // Sizes of 50000 and 53000 bytes, say, give a limit of 51500: the picture fits, the
            // finished file does not. The inner block ends the limit before the checks.
            brevanta::test::FileSizeLimit limit(sizes[0] + (sizes[1] - sizes[0]) / 2);
            QVERIFY(limit.isSet());
            run(exporter, [&] { exporter.exportCurrent(&model, out, format); });
        }
        QCOMPARE(exporter.writtenCount(), 0);
        QCOMPARE(exporter.failureCount(), 1);
        const QVariantMap failure = exporter.failures().first().toMap();
        QCOMPARE(failure.value("file").toString(), tagged);
        QCOMPARE(failure.value("reason").toString(),
                 "The photo cannot be written: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(entries(out), QStringList());
    }

    // An edited photo is read from its original and written under its
    // name: what fails names the photo, not the editor's working file.
    void failuresNameThePhotoNotTheWorkingFile()
    {
        PhotoFiles photos;
        // The original does not exist but the working file made below does. An export that fell
        // back on the working file would succeed here and hand out a small picture in place of the
        // photo.
        SImageModelData* item = photos.addExisting(folder("gone-src") + "/IMG_0060.jpg");
        item->edit.rotate = 90;
        item->lastFile = folder("gone-src") + "/Brevanta_2027-01-04 12.00.00.000.png";
        QDir().mkpath(folder("gone-src"));
        QVERIFY(photoLike(40, 30).save(item->lastFile));
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, folder("gone-out"), "PNG"); });
        QCOMPARE(exporter.failureCount(), 1);
        const QVariantMap failure = exporter.failures().first().toMap();
        QCOMPARE(failure.value("file").toString(), item->info->basic->path);
        QVERIFY2(failure.value("reason").toString().startsWith("The photo cannot be read"),
                 qPrintable(failure.value("reason").toString()));
        // A failed read must not leave a target behind, not even an empty one.
        QCOMPARE(entries(folder("gone-out")), QStringList());
    }

    void aBudgetSmallerThanAPhotoStillExportsEachPhoto()
    {
        // One byte of memory: each photo goes alone, none is left out.
        PhotoFiles photos;
        const QList<SImageModelData*> items{
            photos.add(folder("budget-src"), "a.jpg", 120, 80, Qt::red),
            photos.add(folder("budget-src"), "b.jpg", 80, 120, Qt::green),
            photos.add(folder("budget-src"), "c.jpg", 100, 100, Qt::blue),
        };
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        // With a limit of 1 no photo ever fits beside another. The budget lets one in only when
        // nothing is in flight, so the three go one after the other in the order they asked;
        // without that rule the first would wait for ever.
        exporter.setMemoryBudget(1);
        const QString out = folder("budget-out");
        const QList<float> progress = run(exporter, [&] { exporter.exportCurrent(&model, out, "PNG"); });
        QCOMPARE(progress, (QList<float>{1.0f / 3, 2.0f / 3, 1.0f}));
        QCOMPARE(exporter.failures(), QVariantList());
        const QList<QPair<QString, QColor>> expected{{"a.png", Qt::red}, {"b.png", Qt::green}, {"c.png", Qt::blue}};
        for (const auto& [name, colour] : expected) {
            const QImage exported(out + '/' + name);
            QVERIFY2(!exported.isNull(), qPrintable(name));
            // The middle pixel is enough, as each photo has a single colour. The sources are
            // JPEGs, so the colours may be off by a few steps; fewer than 8 in each channel is
            // accepted.
            const QColor centre = exported.pixelColor(exported.width() / 2, exported.height() / 2);
            QVERIFY2(std::abs(centre.red() - colour.red()) < 8 && std::abs(centre.green() - colour.green()) < 8
                         && std::abs(centre.blue() - colour.blue()) < 8,
                     qPrintable(name + ' ' + centre.name()));
        }
    }

    void failuresAreCollected()
    {
        PhotoFiles photos;
        // One photo that works and two that fail in different ways: a file that is no picture and
        // a path with no file. The good one comes first, but the run must also reach the third
        // after the second has failed.
        const QList<SImageModelData*> items{
            photos.add(folder("fail-src"), "good.jpg", 50, 40),
            photos.addBroken(folder("fail-src"), "broken.jpg"),
            photos.addExisting(folder("fail-src") + "/gone.jpg"),
        };
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        const QString out = folder("fail-out");
        const QList<float> progress = run(exporter, [&] { exporter.exportCurrent(&model, out, "PNG"); });

        // Failed photos count as progress too; otherwise the bar would never reach its end.
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.last(), 1.0f);
        QVERIFY(QImageReader(out + "/good.png").canRead());
        QStringList failed;
        for (const QVariant& failure : exporter.failures()) {
            failed << failure.toMap().value("file").toString();
            QVERIFY(!failure.toMap().value("reason").toString().isEmpty());
        }
        // The failures come in the order of the photos, each under its own file.
        QCOMPARE(failed, (QStringList{items[1]->info->basic->path, items[2]->info->basic->path}));
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"good.png"});
    }

    // Which folder could not be made and why, instead of a count of photos
    // of which none was tried. Paths: "@" stands for this test's folder.
    void folderThatCannotBeMadeIsReported_data()
    {
        QTest::addColumn<QString>("target");  // the export folder
        QTest::addColumn<QString>("failing"); // the folder the reason names, and why
        // The reason has to name the folder where making the path stopped, which is not always the
        // one asked for: in the first row a parent that is a file, in the second the first level
        // that could not be made.
        QTest::newRow("a file in the way") << "@/blocker/out" << "@/blocker is a file, not a folder";
        QTest::newRow("a folder we may not write") << "@/locked/out/deeper" << "@/locked/out: Permission denied";
        QTest::newRow("a place no folder can be made")
            << "/proc/brevanta-export/out" << "/proc/brevanta-export: No such file or directory";
    }

    void folderThatCannotBeMadeIsReported()
    {
        QFETCH(QString, target);
        QFETCH(QString, failing);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const bool locked = tag == QLatin1String("a folder we may not write");
        // Permissions do not hold root back, so the export would succeed and the row would prove
        // nothing.
        if (locked && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        const QString base = folder("nofolder-" + QString(tag).replace(' ', '-'));
        target.replace('@', base);
        failing.replace('@', base);
        QVERIFY(QDir().mkpath(base));
        if (locked) {
            QVERIFY(QDir().mkpath(base + "/locked"));
            // Read and search stay allowed and only write is taken away, so the folder can be
            // looked into but nothing can be made in it.
            QVERIFY(QFile::setPermissions(base + "/locked", QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QFile blocker(base + "/blocker");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        PhotoFiles photos;
        SImageModelData* item = photos.add(folder("nofolder-src"), "a.jpg", 20, 20);
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        const QList<float> progress = run(exporter, [&] { exporter.exportCurrent(&model, target, "Original"); });
        if (locked)
            QFile::setPermissions(base + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(progress, QList<float>());
        // One failure for the folder, not one for each photo, and no progress at all: no photo was
        // tried.
        QCOMPARE(exporter.failureCount(), 1);
        const QVariantMap failure = exporter.failures().first().toMap();
        QCOMPARE(failure.value("file").toString(), target + "/");
        QCOMPARE(failure.value("reason").toString(), "The folder cannot be made: " + failing);
        QCOMPARE(exporter.failureSummary(), "The folder " + target + " cannot be made; no photo was exported.");
    }

    void readOnlyTargetIsReported()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        PhotoFiles photos;
        // A JPG and a PNG exported as JPG: the first is copied, the second re-encoded, so both
        // ways of writing meet the read-only folder. Unlike a folder that cannot be made, this one
        // exists, so each photo fails on its own and the count is 2.
        const QList<SImageModelData*> items{photos.add(folder("ro-src"), "a.jpg", 20, 20),
                                            photos.add(folder("ro-src"), "b.png", 20, 20)};
        const QString out = folder("ro-out");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, out, "JPG"); });
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(exporter.failureCount(), 2);
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
    }

    void emptyFolderMeansADatedDefaultFolder()
    {
        PhotoFiles photos;
        SImageModelData* item = photos.add(folder("default-src"), "a.jpg", 20, 20);
        CPreviewDataModel model;
        show(model, {item});
        CExportPro exporter;
        run(exporter, [&] { exporter.exportCurrent(&model, QString(), "Original"); });
        const QString used = exporter.lastFolder();
        // The folder comes back with a slash at its end, which is why the file name is appended
        // directly further down.
        QVERIFY2(used.startsWith(CAppSettings::configPath() + "/export_default_"), qPrintable(used));
        // Takes the part after the last underscore and drops the closing slash, which leaves the
        // time stamp alone. Parsing it shows that it is a real date and time and not just text of
        // the right length.
        QVERIFY(QDateTime::fromString(used.section('_', -1).chopped(1), "yyyy-MM-dd hh-mm-ss").isValid());
        QVERIFY(QFileInfo::exists(used + "a.jpg"));
    }

    void selectionDecidesWhatIsExported()
    {
        PhotoFiles photos;
        const QList<SImageModelData*> items{photos.add(folder("sel-src"), "a.jpg", 20, 20),
                                            photos.add(folder("sel-src"), "b.jpg", 20, 20),
                                            photos.add(folder("sel-src"), "c.jpg", 20, 20)};
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        // With nothing selected, the export of the selection takes all photos, so a user who has
        // not chosen any does not get an empty folder.
        run(exporter, [&] { exporter.exportSelect(&model, folder("sel-none"), "Original"); });
        QCOMPARE(QDir(folder("sel-none")).entryList(QDir::Files).size(), 3);

        // The selection is set on the item itself and the model is not told. The export therefore
        // has to read it when it is asked to start, not from an earlier list.
        items[1]->selected = true;
        run(exporter, [&] { exporter.exportSelect(&model, folder("sel-one"), "Original"); });
        QCOMPARE(QDir(folder("sel-one")).entryList(QDir::Files), QStringList{"b.jpg"});
        // The format of the previous request, the selection as it stands.
        run(exporter, [&] { exporter.exportinfo(&model, folder("sel-info")); });
        QCOMPARE(QDir(folder("sel-info")).entryList(QDir::Files), QStringList{"b.jpg"});
        // This request ignores the selection: b.jpg is still selected, yet all three photos are
        // written.
        run(exporter, [&] { exporter.exportCurrent(&model, folder("sel-all"), "Original"); });
        QCOMPARE(QDir(folder("sel-all")).entryList(QDir::Files).size(), 3);
    }

    void countingForTheDialog_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("firstName");
        // Which photos count depends on the view. "View" goes by the selection and falls back on
        // all four photos when there is none, "Edit" counts them all whatever is selected, and
        // "Slideshow" counts none and has no first name.
        QTest::newRow("view, selection") << "View" << 2 << 2 << "p2.jpg";
        QTest::newRow("view, none selected") << "View" << 0 << 4 << "p0.jpg";
        QTest::newRow("edit") << "Edit" << 2 << 4 << "p0.jpg";
        QTest::newRow("slideshow") << "Slideshow" << 2 << 0 << "";
    }

    void countingForTheDialog()
    {
        QFETCH(QString, view);
        QFETCH(int, selected);
        QFETCH(int, number);
        QFETCH(QString, firstName);
        PhotoFiles photos;
        QList<SImageModelData*> items;
        for (int i = 0; i < 4; ++i)
            items << photos.addExisting(QString("/nowhere/p%1.jpg").arg(i));
        CPreviewDataModel model;
        show(model, items);
        // The selection starts at the third photo, so the first selected one, p2.jpg, differs from
        // the first in the list. With four items at most two can be selected this way.
        for (int i = 0; i < selected; ++i)
            items[2 + i]->selected = true;
        CGlobalValue::instance()->setCurrentView(view);
        CExportPro exporter;
        QCOMPARE(exporter.exportNumber(&model), number);
        QCOMPARE(exporter.firstPicName(&model), firstName);
        // The view is kept in one object for the whole program, so it is set back for the cases
        // that follow.
        CGlobalValue::instance()->setCurrentView("View");
    }

    // The dialog's file name is the first photo's name as the export writes
    // it in the chosen format.
    void exportNameForTheDialog_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        // The rows repeat the naming rules of the export itself, so that the name shown beforehand
        // is the one the file will get. An unedited GIF keeps its name as it is copied; once
        // edited it has to be written anew and becomes a PNG.
        QTest::newRow("Original") << "IMG_0013.jpg" << false << "Original" << "IMG_0013.jpg";
        QTest::newRow("JPG") << "IMG_0013.jpg" << false << "JPG" << "IMG_0013.jpg";
        QTest::newRow("PNG") << "IMG_0013.jpg" << false << "PNG" << "IMG_0013.png";
        QTest::newRow("jpeg as JPG") << "shot.jpeg" << false << "JPG" << "shot.jpg";
        QTest::newRow("edit as Original") << "IMG_0013.JPG" << true << "Original" << "IMG_0013.JPG";
        QTest::newRow("edit as PNG") << "IMG_0013.JPG" << true << "PNG" << "IMG_0013.png";
        QTest::newRow("GIF as Original") << "anim.gif" << false << "Original" << "anim.gif";
        QTest::newRow("edited GIF as Original") << "anim.gif" << true << "Original" << "anim.png";
    }
    void exportNameForTheDialog()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, edited);
        QFETCH(QString, format);
        QFETCH(QString, name);
        const QString src = folder("names-src-" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        PhotoFiles photos;
        SImageModelData* first = nullptr;
        if (sourceName.endsWith(".gif")) {
            // The smallest GIF: one white pixel (Qt reads GIFs, never writes them).
            QDir().mkpath(src);
            QFile gif(src + '/' + sourceName);
            QVERIFY(gif.open(QIODevice::WriteOnly));
            gif.write(QByteArray::fromHex("4749463839610100010080000000ffffff00000021f90401000000002c00000000"
                                          "010001000002024401003b"));
            gif.close();
            first = photos.addExisting(gif.fileName());
        } else {
            first = photos.add(src, sourceName, 40, 30);
        }
        if (edited) {
            first->edit.rotate = 90;
            // The working file is named but never written: the name must follow from the item and
            // the format alone.
            first->lastFile = src + "/Brevanta_2027-01-04 13.00.00.000.png";
        }
        CPreviewDataModel model;
        // A second photo with another name and suffix makes sure that it really is the first one
        // that is asked.
        show(model, {first, photos.add(src, "other.png", 20, 20)});
        CGlobalValue::instance()->setCurrentView("View");
        CExportPro exporter;
        QCOMPARE(exporter.firstExportName(&model, format), name);
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // A megabyte is 1024 * 1024 bytes here: 2621440 / 1048576 is exactly 2.5. The second row
        // gives 12.4, shown as 12, whereas counting in millions would have given 13.
        QTest::newRow("2.5") << qint64(2621440) << "2.5MB";
        QTest::newRow("12") << qint64(13000000) << "12MB";
    }

    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting("/nowhere/big.jpg");
        // The file does not exist, so the size can only come from the item's record, which is set
        // here by hand.
        item->info->basic->size = bytes;
        CPreviewDataModel model;
        CExportPro exporter;
        // Asked while the model is still empty: there is no first photo, and the answer has to be
        // a size of zero.
        QCOMPARE(exporter.firstPicSize(&model), QString("0MB"));
        show(model, {item});
        QCOMPARE(exporter.firstPicSize(&model), text);
    }

    void stopEndsTheRunEarly()
    {
        PhotoFiles photos;
        QList<SImageModelData*> items;
        for (int i = 0; i < 30; ++i)
            items << photos.add(folder("stop-src"), QString("s%1.png").arg(i), 400, 300);
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        // With one worker the photos go one by one, so that few are under way when the stop comes.
        // With many, a large part of the 30 could be done by then.
        exporter.setWorkerCount(1);
        // The direct connection calls stopExport on the thread that reports the progress, at the
        // first report. A queued one would wait for this thread's event loop, and the run could be
        // over before it was handled.
        connect(&exporter, &CExportPro::exportIndex, &exporter, [&] { exporter.stopExport(); }, Qt::DirectConnection);
        const QList<float> progress = run(exporter, [&] { exporter.exportCurrent(&model, folder("stop-out"), "JPG"); });
        QVERIFY(exporter.wasStopped());
        // The exact number is left open, since photos already begun may still be finished. It only
        // has to be fewer than all of them.
        QVERIFY(progress.size() < 30);
        QVERIFY(QDir(folder("stop-out")).entryList(QDir::Files).size() < 30);
    }

    void aSecondRequestWhileRunningIsRefusedInWords()
    {
        PhotoFiles photos;
        const QString heldFile = folder("busy-src/held.jpg");
        // The first photo is made before the pipe on purpose: add creates the folder, and mkfifo
        // needs it to exist.
        const QList<SImageModelData*> items{photos.add(folder("busy-src"), "b.jpg", 40, 30),
                                            photos.addExisting(heldFile)};
        CPreviewDataModel model;
        show(model, items);
        CExportPro exporter;
        // Made after the exporter, so it is released before the exporter
        // waits for its run, whatever fails.
        HeldPhoto held(heldFile);
        QVERIFY(held.made());
        QSignalSpy refused(&exporter, &CExportPro::exportRefused);
        // Watched from before the start, so that the end of the run cannot slip by unseen.
        QSignalSpy finished(&exporter, &QThread::finished);
        exporter.exportCurrent(&model, folder("busy-first"), "Original");
        // The first run waits on the held photo, so it is surely running.
        QVERIFY(exporter.isBusy());
        exporter.exportCurrent(&model, folder("busy-second"), "PNG");
        // No event loop runs between the request and this check, so the refusal has to be
        // signalled within the call itself.
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.first().first().toString().contains("still running"));
        // Opening the writing end succeeds only once the export has the pipe open for reading, so
        // release tries for about 5 seconds. Closing it again ends the copy, and held.jpg is
        // written like any other file.
        QVERIFY(held.release());
        QVERIFY(finished.wait(30000));
        QVERIFY(!exporter.isBusy());
        QCOMPARE(QDir(folder("busy-first")).entryList(QDir::Files), (QStringList{"b.jpg", "held.jpg"}));
        // The refused request must not have made its folder either.
        QVERIFY(!QFileInfo::exists(folder("busy-second")));
    }

    void folderProblems_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("problem");
        // An empty text means that the folder can be used. A folder that does not exist yet is no
        // problem, since the export makes it; an empty, blank or relative path and an existing
        // file are refused with a reason.
        QTest::newRow("absolute, new") << folder("new/deeper") << "";
        QTest::newRow("existing folder") << m_dir.path() << "";
        QTest::newRow("empty") << "" << "Type the folder";
        QTest::newRow("spaces") << "  " << "Type the folder";
        QTest::newRow("relative") << "photos/out" << "whole path";
        QTest::newRow("a file") << folder("plain-file") << "is a file";
    }

    void folderProblems()
    {
        QFETCH(QString, folder);
        QFETCH(QString, problem);
        // QFETCH declares a local variable named folder that hides the helper function, hence
        // "this->". The file is made here, at the start of each row, because the table only names
        // its path.
        QFile file(this->folder("plain-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString said = CExportPro().folderProblem(folder);
        if (problem.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(problem), qPrintable(said));
    }

    void printExHandsEachPhotoItsOwnPage()
    {
        PhotoFiles photos;
        const QList<SImageModelData*> items{photos.add(folder("print-src"), "tall.png", 300, 600),
                                            photos.addBroken(folder("print-src"), "broken.jpg"),
                                            photos.add(folder("print-src"), "wide.png", 900, 300)};
        CPreviewDataModel model;
        CExportPro exporter;
        // An empty model has nothing to print, so the call has to answer false. No chooser is set
        // yet at this point.
        QVERIFY(!exporter.printEx(&model));

        show(model, items);
        const QString pdf = folder("handed.pdf");
        // Takes the place of the print dialog: it sends the pages to a PDF file and returns true,
        // as if the user had confirmed.
        exporter.setPrinterChooser([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QSignalSpy done(&exporter, &CExportPro::printFinished);
        QVERIFY(exporter.printEx(&model));
        QVERIFY(done.wait(60000));
        // Two pages printed and one file reported. The broken photo lies between the two good
        // ones, so this also shows that it neither stops the job nor leaves a blank page.
        QCOMPARE(done.first().at(0).toInt(), 2);
        QCOMPARE(done.first().at(1).toStringList(), QStringList{items[1]->info->basic->path});
        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        // Each photo chooses how its page lies: the tall one gets A4 upright (about 595 x 842
        // points), the wide one A4 on its side. The patterns allow for sizes rounded to either
        // neighbouring number.
        QVERIFY2(info.contains(QRegularExpression("Page\\s+1 size:\\s+59[56][.0-9]* x 84[12][.0-9]*")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page\\s+2 size:\\s+84[12][.0-9]* x 59[56][.0-9]*")), qPrintable(info));
    }

    void urlHelpers()
    {
        CExportPro exporter;
        // The path goes into the address fully encoded. A bare "#" would begin the fragment and
        // cut the path off there, and a space is not allowed in an address.
        QCOMPARE(exporter.thumbnailSource(toFileUrl("/tmp/a b#c.jpg")),
                 QString("image://cache/") + QUrl::toPercentEncoding("/tmp/a b#c.jpg"));
        // A file address and a plain path must lead to the same thumbnail, so that callers may
        // pass either.
        QCOMPARE(exporter.thumbnailSource("/tmp/a b#c.jpg"), exporter.thumbnailSource(toFileUrl("/tmp/a b#c.jpg")));
    }

    void videoExportGoesToTheRenderer()
    {
        CExportPro exporter;
        // Nothing is connected to the request signal yet, so nobody would make the video, and the
        // call has to say so.
        QVERIFY(!exporter.exportVideo("/tmp/v", "My Brevanta video", "XVID", "25.0", "1920*1080", ".mp4"));
        QSignalSpy requested(&exporter, &CExportPro::videoExportRequested);
        // The spy now listens, so the same call succeeds. All six values have to arrive unchanged
        // and in the order they were given.
        QVERIFY(exporter.exportVideo("/tmp/v", "My Brevanta video", "XVID", "25.0", "1920*1080", ".mp4"));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first(), (QVariantList{"/tmp/v", "My Brevanta video", "XVID", "25.0", "1920*1080", ".mp4"}));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included here, after the class, or the program would not link.
BREVANTA_TEST_MAIN(TestExportPro)
#include "tst_exportpro.moc"
