// The print page's back end: stepping through the photos to print, and
// printing into a PDF file that poppler-utils then measures.

#include "base/Utilities.h"
#include "export/tests/PhotoFiles.h"
#include "hub/CPreviewDataModel.h"
#include "print/CPrint.h"
#include "TestMain.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QQuickImageProvider>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// Dots per inch of the rendered pages that are measured: A4, 210 by 297 mm, comes to about 248 by
// 351 pixels, few enough to scan one by one.
constexpr int kDpi = 30;

// Returns standard output only. A program that cannot start gives an empty text, so the caller
// fails on the pattern it looks for or on the page image it cannot load.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where the photo's colour lies on the rendered page.
QRect photoBox(const QImage& page)
{
    // Starts null, and uniting with a null rectangle gives the other one, so a page without the
    // photo's colour returns a null box.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // White paper fails on green and blue, 255 each; a pixel at the photo's edge drops out
            // once blending with the paper lifts either to 110.
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

// The printable area of an A4 page in this orientation, in rendered pixels.
QRectF printableArea(QPageLayout::Orientation orientation)
{
    // Set up like the printer in CPrint::doPrint, so both have the same default margins. A change
    // to the page setup there has to be repeated here.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    const QRectF points = printer.pageLayout().paintRect(QPageLayout::Point);
    // A point is 1/72 inch, so A4's 595 points across become 595 * 30 / 72, about 248 pixels. The
    // corner is scaled too, as the rendered page includes the margins.
    const qreal scale = kDpi / 72.0;
    return QRectF(points.topLeft() * scale, points.size() * scale);
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString folder(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    void show(CPreviewDataModel& model, const QList<SImageModelData*>& items)
    {
        // Selection is cleared after the items are set, so getShowPicResourse works on all photos
        // shown until a test selects some.
        model.setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
    }

    // The URL expected for a photo whose edit does not change its picture.
    QString shown(const SImageModelData* item) const { return toFileUrl(item->info->basic->path); }

    // Prints the one photo into pdf through the page's back end: what
    // printFinished said (pages printed, files that failed), or nothing.
    QVariantList printInto(SImageModelData* item, const QString& pdf)
    {
        CPreviewDataModel model;
        show(model, {item});
        CPrint print;
        print.setOutputFile(pdf);
        // Needed before doPrint: it fills the list of pages, and with an empty list doPrint
        // returns false.
        print.getShowPicResourse(&model);
        // The job's finished signal comes from another thread and reaches CPrint through the event
        // loop, which done.wait runs.
        QSignalSpy done(&print, &CPrint::printFinished);
        // An empty list means not started or not finished within 60 seconds. A print that finished
        // gives two entries even when no page was printed.
        if (!print.doPrint() || !done.wait(60000))
            return {};
        return done.first();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void stepsThroughTheSelectedPhotosOnly()
    {
        PhotoFiles photos;
        QList<SImageModelData*> items;
        for (int i = 0; i < 10; ++i)
            items << photos.addExisting(QString("/photos/p%1.jpg").arg(i));
        CPreviewDataModel model;
        show(model, items);
        // The selected photos become positions 0, 1 and 2 of the pages, so the counter runs from
        // 1/3 to 3/3.
        for (int i : {2, 5, 7})
            items[i]->selected = true;
        CPrint print;
        QCOMPARE(print.getShowPicResourse(&model), shown(items[2]));
        QCOMPARE(print.strdex(), QString("1/3"));
        // EM_SHOWTYPE_LAST steps back by one rather than to the end, and stays put on the first
        // photo.
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_LAST), shown(items[2]));
        QCOMPARE(print.strdex(), QString("1/3"));
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_NEXT), shown(items[5]));
        QCOMPARE(print.strdex(), QString("2/3"));
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_NEXT), shown(items[7]));
        // A further step at the end stays on the last photo; stepping does not wrap round.
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_NEXT), shown(items[7]));
        QCOMPARE(print.strdex(), QString("3/3"));
        // EM_SHOWTYPE_MAX matches no case of the switch: the list is read again and the position
        // kept.
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_MAX), shown(items[7]));

        // Fewer photos to print than the position: the last one.
        items[7]->selected = false;
        // The position is still 2 with two photos left, so it is bounded to 1: the second photo,
        // shown as 2/2.
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_MAX), shown(items[5]));
        QCOMPARE(print.strdex(), QString("2/2"));
    }

    void withoutSelectionAllShownInTheOrderShown()
    {
        PhotoFiles photos;
        QList<SImageModelData*> items;
        for (int i = 0; i < 3; ++i)
            items << photos.addExisting(QString("/photos/q%1.jpg").arg(i));
        CPreviewDataModel model;
        show(model, items);
        // The list holds positions in the source, so the photos are shown as q2, q0, q1.
        model.setShowlist({2, 0, 1});
        CPrint print;
        QCOMPARE(print.getShowPicResourse(&model), shown(items[2]));
        QCOMPARE(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_NEXT), shown(items[0]));
        QCOMPARE(print.strdex(), QString("2/3"));

        CPreviewDataModel empty;
        QSignalSpy changed(&print, &CPrint::sg_dexChanged);
        // With no photos the call returns before it touches the position text, so no change is
        // signalled.
        QCOMPARE(print.getShowPicResourse(&empty), QString());
        QCOMPARE(print.strdex(), QString("2/3"));
        QCOMPARE(changed.size(), 0);
        // The empty model has already replaced the list of pages, so the photo shown before can no
        // longer be printed.
        QVERIFY(!print.doPrint());
    }

    // Previewed as it prints: a photo saved without a change to its picture
    // (a title, say) from its own file; an edited one as a render of its
    // edit, turned as saved, never the small unturned file the editor keeps.
    void editedPhotoIsPreviewedAsItPrints()
    {
        PhotoFiles photos;
        SImageModelData* titled = photos.add(folder("preview"), "titled.png", 300, 200);
        titled->lastFile = folder("preview") + "/Brevanta_titled.png";
        SImageModelData* turned = photos.add(folder("preview"), "turned.png", 300, 200);
        turned->lastFile = folder("preview") + "/Brevanta_turned.png";
        // The turn changes the picture, which the title above does not, so this photo gets a
        // provider URL instead of its file.
        turned->edit.rotate = 90;
        CPreviewDataModel model;
        show(model, {titled, turned});
        CPrint print;
        QCOMPARE(print.getShowPicResourse(&model), shown(titled));
        const QString url = print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_NEXT);
        QVERIFY2(url.startsWith(QLatin1String("image://print/")), qPrintable(url));
        // The caller owns the provider; with no QML engine here, that is the test.
        std::unique_ptr<QQuickImageProvider> provider(print.makePreviewProvider());
        QSize size;
        // The engine passes only the part after the provider's name, cut out here by hand. The
        // empty size selects the 2048 pixel bounds, which 300 by 200 fits into, so the render
        // keeps its own size, turned.
        const QImage preview = provider->requestImage(url.mid(QStringLiteral("image://print/").size()), &size, QSize());
        QCOMPARE(preview.size(), QSize(200, 300));
        QCOMPARE(size, QSize(200, 300));
        // A new URL for each step, so the page never shows a cached picture.
        QVERIFY(print.getShowPicResourse(&model, CPrint::EM_SHOWTYPE_MAX) != url);
    }

    void printsFittedAndTurnedWithThePhoto_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("orientation");
        // A4 is about 595.3 by 841.9 points; the patterns take either neighbouring whole number,
        // with or without decimals. At 1:2 this photo is narrower than the page and fills its
        // height, while the 3:1 one below fills the width.
        QTest::newRow("portrait") << QSize(300, 600) << "59[56][.0-9]* x 84[12][.0-9]*" << int(QPageLayout::Portrait);
        QTest::newRow("landscape, twice the area's width") << QSize(6000, 2000) << "84[12][.0-9]* x 59[56][.0-9]*"
                                                           << int(QPageLayout::Landscape);
    }

    void printsFittedAndTurnedWithThePhoto()
    {
        QFETCH(QSize, size);
        QFETCH(QString, pageSize);
        QFETCH(int, orientation);
        // The part before the comma, such as "landscape", goes into file names.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0);
        PhotoFiles photos;
        SImageModelData* item = photos.add(folder("src-" + tag), "photo.png", size.width(), size.height());
        CPreviewDataModel model;
        show(model, {item});
        CPrint print;
        const QString pdf = folder(tag + ".pdf");
        print.setOutputFile(pdf);
        print.getShowPicResourse(&model);
        QSignalSpy done(&print, &CPrint::printFinished);
        QVERIFY(print.doPrint());
        // Holds even if the thread is already done: the job is let go only in onJobFinished, which
        // waits for the event loop to run.
        QVERIFY(print.printing());
        QVERIFY(done.wait(60000));
        // onJobFinished gives up the job before it emits printFinished, so the page can start
        // another print from that signal.
        QVERIFY(!print.printing());
        QCOMPARE(done.first().at(0).toInt(), 1);
        QCOMPARE(done.first().at(1).toStringList(), QStringList());

        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+" + pageSize)), qPrintable(info));

        const QString prefix = folder("page-" + tag);
        // With -singlefile the output is the prefix plus ".png", with no page number added.
        run("pdftoppm", {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, prefix});
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        const QRect box = photoBox(page);
        const QRectF area = printableArea(QPageLayout::Orientation(orientation));
        // Undistorted: the photo's own aspect ratio.
        const qreal aspect = qreal(size.width()) / size.height();
        // Allows 4 percent for edges rounded to whole pixels: an aspect of 3 passes from 2.88 to
        // 3.12. With no box found, 0 / 0 is not a number and the check fails.
        QVERIFY2(qAbs(qreal(box.width()) / box.height() - aspect) < 0.04 * aspect,
                 qPrintable(QString("box %1x%2").arg(box.width()).arg(box.height())));
        // Filling the printable area along one side, centred along both.
        const bool fillsWidth = qAbs(box.width() - area.width()) <= 2;
        const bool fillsHeight = qAbs(box.height() - area.height()) <= 2;
        // The picture grows until one side meets the area, so one match is enough. Two pixels at
        // 30 dpi are about 1.7 mm.
        QVERIFY2(fillsWidth || fillsHeight,
                 qPrintable(QString("box %1x%2 area %3x%4").arg(box.width()).arg(box.height())
                                .arg(area.width()).arg(area.height())));
        // Taken as QRectF because the centre of a QRect is rounded to whole pixels.
        QVERIFY(qAbs(QRectF(box).center().x() - area.center().x()) <= 2);
        QVERIFY(qAbs(QRectF(box).center().y() - area.center().y()) <= 2);
    }

    // A photo turned by 90 degrees and warmed in the editor prints turned and
    // warm from its original at the original's resolution, never from the
    // small unturned picture the editor keeps.
    void editedPhotoPrintsTurnedAtTheOriginalsResolution()
    {
        // Light grey above and black below, so the printed page shows which way the photo was
        // turned.
        QImage original(1600, 1200, QImage::Format_RGB32);
        original.fill(Qt::black);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 1600; ++x)
                original.setPixelColor(x, y, QColor(210, 210, 210));
        QDir().mkpath(folder("edited"));
        const QString file = folder("edited") + "/IMG_0001.png";
        QVERIFY(original.save(file));
        PhotoFiles photos;
        SImageModelData* item = photos.addExisting(file);
        item->edit.rotate = 90;
        // Back to the default settings, so that the temperature is the only colour change.
        item->edit.color = SColorSetting();
        item->edit.color.temprature = 80;
        item->lastFile = folder("edited") + "/Brevanta_edit.png";
        QVERIFY(original.scaled(960, 720).save(item->lastFile)); // the editor's file: small, unturned
        const QString pdf = folder("edited.pdf");
        const QVariantList done = printInto(item, pdf);
        QVERIFY(!done.isEmpty());
        QCOMPARE(done.at(0).toInt(), 1);

        // The picture in the file: the original's pixels, turned.
        const QString images = run("pdfimages", {"-list", pdf});
        // The columns are page, number, type, width and height. The editor's file would show up as
        // 960 by 720, or 720 by 960 if turned.
        QVERIFY2(images.contains(QRegularExpression("\\n\\s*1\\s+\\d+\\s+image\\s+1200\\s+1600\\s")), qPrintable(images));
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+59[56][.0-9]* x 84[12][.0-9]*")), qPrintable(info));
        // On the page: the bright top half of the photo is now its right half, warmed.
        const QString prefix = folder("page-edited");
        run("pdftoppm", {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, prefix});
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        const QRectF area = printableArea(QPageLayout::Portrait);
        const QPoint centre = area.center().toPoint();
        // A quarter of the width to either side of the centre is the middle of each half, well
        // away from the seam and the margins.
        const QColor left = page.pixelColor(centre - QPoint(int(area.width() / 4), 0));
        const QColor right = page.pixelColor(centre + QPoint(int(area.width() / 4), 0));
        // Blank paper would have a value near 255, so this also shows that the picture covers the
        // spot.
        QVERIFY2(left.value() < 60, qPrintable(left.name()));
        // The source grey has equal red and blue, so a lead of more than 20 for red can only come
        // from the warming.
        QVERIFY2(right.value() > 150 && right.red() > right.blue() + 20, qPrintable(right.name()));
    }

    void aPictureThatCannotBeLoadedPrintsNothing()
    {
        PhotoFiles photos;
        SImageModelData* item = photos.addBroken(folder("bad"), "bad.jpg");
        const QString pdf = folder("bad.pdf");
        const QVariantList done = printInto(item, pdf);
        QVERIFY(!done.isEmpty());
        QCOMPARE(done.at(0).toInt(), 0);
        QCOMPARE(done.at(1).toStringList(), QStringList{item->info->basic->path});
        // Rendering fails before the painter is begun on the printer, so the PDF is never opened.
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void printerListComesFromTheSystem()
    {
        CPrint print;
        // Taken from the same Qt call, so the test also holds on a machine without printers, where
        // both lists are empty.
        QStringList expected;
        for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters())
            expected << printer.printerName();
        QCOMPARE(print.getPrintDeviceList(), expected);
    }
};

BREVANTA_TEST_MAIN(TestPrint)
#include "tst_print.moc"
