// The "mem" provider on real picture files: working size, crops, URLs, what
// each kind of request answers, and a photo made ready on another thread.

#include "FixtureTools.h"
#include "ImageCompare.h"
#include "Lumivex.h"
#include "TestMain.h"
#include "editor/CEditRender.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "editor/SEditPicture.h"
#include "records/SClipRect.h"
#include "records/SColorSetting.h"
#include "records/SImageModelData.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <thread>

namespace {

// Counts what reaches the layer: a render starts with a conversion.
class CountingLumivex : public Lumivex
{
public:
    explicit CountingLumivex(int* calls) : m_calls(calls) {}
    cv::Mat QImage2cvMat(const QImage& image) override { ++*m_calls; return Lumivex::QImage2cvMat(image); }
    QImage cvMat2QImage(cv::Mat mat) override { ++*m_calls; return Lumivex::cvMat2QImage(mat); }
    cv::Mat WhiteBalance(cv::Mat m, double t, double g) override { ++*m_calls; return Lumivex::WhiteBalance(m, t, g); }

private:
    int* m_calls;
};

// Every band and value set, as a photo saved with all of them.
SColorSetting everyValue()
{
    SColorSetting s;
    s.tint = 12;
    s.temprature = -30;
    s.amount = -60;
    s.size = 40;
    s.roundness = 30;
    s.feather = 50;
    s.vigExposure = 10;
    s.vigHighlight = 20;
    s.colorExposure = 5;
    s.brightness = 8;
    s.contrast = 15;
    s.vibrance = 20;
    s.colorSaturation = -90;
    s.highlight = -10;
    s.shadows = 20;
    s.whites = 5;
    s.blacks = -5;
    for (int band = 0; band < SColorSetting::kBands; ++band) {
        s.hue[size_t(band)] = 5.0f * band;
        s.hslSaturation[size_t(band)] = -4.0f * band;
        s.luminance[size_t(band)] = 3.0f * band;
    }
    return s;
}

} // namespace

Q_DECLARE_METATYPE(SClipRect)

class TestEditProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        const QString path = m_dir.filePath(QStringLiteral("%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }

    static QString idOf(const QString& url) { return url.mid(QStringLiteral("image://mem/").size()); }

private slots:
    void workingSize_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("held");
        QTest::newRow("landscape") << QSize(4000, 3000) << QSize(960, 720);
        QTest::newRow("portrait") << QSize(3000, 4000) << QSize(720, 960);
        QTest::newRow("square") << QSize(1000, 1000) << QSize(720, 720);
        QTest::newRow("tall") << QSize(700, 1400) << QSize(640, 1280);
        QTest::newRow("already at size") << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("small stays small") << QSize(320, 200) << QSize(320, 200);
    }
    void workingSize()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, held);
        CImgEditProvider provider;
        const QString url = provider.loadImage(write(photo.width(), photo.height()), nullptr, nullptr);
        QVERIFY(url.startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(provider.currentImage().size(), held);
    }

    // A phone photo (stored 600x400, EXIF orientation 6) is held upright,
    // as the strip and the photo's info show it, and its crop is drawn on
    // that upright picture.
    void phonePhotoIsHeldUpright()
    {
        QImage stored(600, 400, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                stored.setPixelColor(x, y, Qt::red); // stored top-left: upright top-right
        const QString path = m_dir.filePath(QStringLiteral("phone.jpg"));
        QVERIFY(stored.save(path, "JPG", 95));
        QVERIFY(brevanta::test::exiftool({"-Orientation#=6", path}));
        QCOMPARE(CImgEditProvider::readWorkingImage(path).size(), QSize(400, 600));
        CImgEditProvider provider;
        const SClipRect rightHalf{400, 600, 200, 0, 200, 300};
        provider.loadImage(path, &rightHalf, nullptr);
        const QImage cut = provider.currentImage();
        QCOMPARE(cut.size(), QSize(200, 300));
        const QColor corner = cut.pixelColor(cut.width() - 10, 10);
        QVERIFY2(corner.red() > 200 && corner.blue() < 60, qPrintable(corner.name()));
    }

    void cropRecord()
    {
        QImage picture(960, 540, QImage::Format_RGB32);
        picture.fill(Qt::black);
        picture.setPixelColor(120, 60, Qt::red); // the cut's top-left pixel
        const QString path = m_dir.filePath(QStringLiteral("crop.png"));
        QVERIFY(picture.save(path));
        CImgEditProvider provider;
        const SClipRect clip{800, 450, 100, 50, 400, 300};
        const QString url = provider.loadImage(path, &clip, nullptr);
        QVERIFY(url.startsWith(QLatin1String("image://mem/clip_")));
        QCOMPARE(provider.currentImage().size(), QSize(480, 360));
        QCOMPARE(provider.currentImage().pixelColor(0, 0), QColor(Qt::red));

        // An "original" request after the crop still answers the whole picture.
        QSize size;
        QCOMPARE(provider.requestPixmap(idOf(provider.original()), &size, QSize()).size(), QSize(960, 540));
        QCOMPARE(provider.currentImage().size(), QSize(480, 360));

        // A new crop replaces the old one, cut from the loaded picture; it
        // is the edit at once, and what is shown once the view asks for it.
        const QString again = provider.clip(960, 540, 0, 0, 960, 270);
        QCOMPARE(provider.editedImage().size(), QSize(960, 270));
        QCOMPARE(provider.currentImage().size(), QSize(480, 360));
        const QString coloured = provider.exColor(0, 0, 0, 0, 50);
        QVERIFY(!coloured.isEmpty());
        QCOMPARE(provider.editedImage().size(), QSize(960, 270));
        QCOMPARE(provider.requestPixmap(idOf(again), &size, QSize()).size(), QSize(960, 270));
        QCOMPARE(provider.currentImage().size(), QSize(960, 270));
    }

    void invalidCropIsIgnored_data()
    {
        // Records drawn on an 800x450 display of a 640x360 picture.
        QTest::addColumn<SClipRect>("record");
        QTest::newRow("no width") << SClipRect{800, 450, 100, 50, 0, 300};
        QTest::newRow("wholly right of it") << SClipRect{800, 450, 900, 50, 100, 100};
        QTest::newRow("wholly below it") << SClipRect{800, 450, 0, 460, 200, 100};
        QTest::newRow("wholly left of it") << SClipRect{800, 450, -300, 0, 200, 100};
    }
    void invalidCropIsIgnored()
    {
        QFETCH(SClipRect, record);
        CImgEditProvider provider;
        QVERIFY(provider.loadImage(write(640, 360), &record, nullptr).startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(provider.currentImage().size(), QSize(640, 360));
        if (!record.isValid())
            return;
        // Drawn in the crop dialog, the same rectangle cuts nothing either.
        QCOMPARE(provider.clip(record.picW, record.picH, record.clipX, record.clipY, record.clipW, record.clipH),
                 QString());
        QSize size;
        QCOMPARE(provider.requestPixmap(idOf(provider.color()), &size, QSize()).size(), QSize(640, 360));
    }

    void cropOfAHalfIsExactlyHalf()
    {
        // The left half of a 6000-pixel-wide picture drawn 700 wide.
        QImage wide(6000, 4, QImage::Format_RGB32);
        wide.fill(Qt::white);
        QCOMPARE(CImgEditProvider::cut(wide, 700, 4, 0, 0, 350, 4).size(), QSize(3000, 4));
        QCOMPARE(CImgEditProvider::cut(wide, 700, 4, 350, 0, 350, 4).size(), QSize(3000, 4));
    }

    // A crop drawn to the shown picture's right or bottom edge keeps the
    // picture's last column and row, wherever it starts.
    void cropToTheEdgeKeepsTheEdge()
    {
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(Qt::white);
        for (int y = 0; y < 4000; ++y)
            photo.setPixelColor(5999, y, Qt::red);
        for (int x = 0; x < 6000; ++x)
            photo.setPixelColor(x, 3999, Qt::blue);
        for (int start : {1, 33, 100, 349, 699}) {
            const QImage cut = CImgEditProvider::cut(photo, 700, 466, start, start * 466 / 700, 700 - start,
                                                     466 - start * 466 / 700);
            QVERIFY2(!cut.isNull(), qPrintable(QString::number(start)));
            QCOMPARE(cut.width(), 6000 - int(start * 6000.0 / 700));
            QCOMPARE(cut.pixelColor(cut.width() - 1, 0), QColor(Qt::red));
            QCOMPARE(cut.pixelColor(0, cut.height() - 1), QColor(Qt::blue));
        }
    }

    void colours()
    {
        CImgEditProvider provider;
        SColorSetting saved;
        saved.temprature = 40;
        saved.amount = -30;
        const QString url = provider.loadImage(write(640, 360), nullptr, &saved);
        QVERIFY(url.startsWith(QLatin1String("image://mem/color_")));
        QCOMPARE(provider.colorEdit()->temprature(), 40.0f);
        QSize size;
        const QImage adjusted = provider.requestPixmap(idOf(url), &size, QSize()).toImage();
        QCOMPARE(adjusted.size(), QSize(640, 360));
        QVERIFY(adjusted.pixelColor(320, 180) != QColor(200, 120, 40)); // warmer

        // Without a record every value is back at 0.
        QVERIFY(provider.loadImage(write(320, 200), nullptr, nullptr).startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(*provider.colorEdit()->toSetting(), SColorSetting());
        QVERIFY(provider.exColor(10, 0, 0, 0, 0).startsWith(QLatin1String("image://mem/color_")));
    }

    void nothingLoaded()
    {
        CImgEditProvider provider;
        QCOMPARE(provider.clip(100, 100, 0, 0, 50, 50), QString());
        QCOMPARE(provider.whiteBalance(10, 10), QString());
        QCOMPARE(provider.loadImage(m_dir.filePath(QStringLiteral("missing.png")), nullptr, nullptr).left(21),
                 QStringLiteral("image://mem/original_"));
        QVERIFY(provider.currentImage().isNull());
        QCOMPARE(provider.color(), QString());
    }

    void counterStartsAgain()
    {
        CImgEditProvider provider;
        QString url;
        for (int i = 0; i < 1048578; ++i)
            url = provider.original();
        QCOMPARE(url, QStringLiteral("image://mem/original_0"));
    }

    void clearColorResetsValues()
    {
        CImgEditProvider provider;
        provider.colorEdit()->setVibrance(30);
        provider.colorEdit()->setAmount(-40);
        // What the colour panel sees while the reset's signals run.
        QList<bool> enabledDuring;
        auto look = [&] { enabledDuring << provider.enableColor(); };
        connect(provider.colorEdit(), &CImgColorEdit::vibranceChanged, this, look);
        connect(provider.colorEdit(), &CImgColorEdit::amountChanged, this, look);
        provider.clearColor();
        QCOMPARE(enabledDuring, QList<bool>({false, false}));
        QCOMPARE(provider.colorEdit()->vibrance(), 0.0f);
        QCOMPARE(provider.colorEdit()->amount(), 0.0f);
        QVERIFY(provider.enableColor());
    }

    // The values a photo switch writes, its own or all 0, never find the
    // colour invokables enabled while their signals run.
    void switchHoldsTheColourCallsOff_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("to a photo without colours") << false;
        QTest::newRow("to a photo with colours") << true;
    }
    void switchHoldsTheColourCallsOff()
    {
        QFETCH(bool, saved);
        CImgEditProvider provider;
        SColorSetting before;
        before.amount = -20;
        before.colorSaturation = 40;
        QVERIFY(!provider.loadImage(write(320, 200), nullptr, &before).isEmpty());
        const SColorSetting after = everyValue();
        QList<bool> enabledDuring;
        auto look = [&] { enabledDuring << provider.enableColor(); };
        connect(provider.colorEdit(), &CImgColorEdit::amountChanged, this, look);
        connect(provider.colorEdit(), &CImgColorEdit::colorSaturationChanged, this, look);
        connect(provider.colorEdit(), &CImgColorEdit::hue3Changed, this, look);
        provider.loadImage(write(300, 200), nullptr, saved ? &after : nullptr);
        QCOMPARE(enabledDuring, saved ? QList<bool>({false, false, false}) : QList<bool>({false, false}));
        QVERIFY(provider.enableColor());
        QCOMPARE(*provider.colorEdit()->toSetting(), saved ? after : SColorSetting());
    }

    // While sliders are dragged the view shows the picture that "OK" saves
    // and a reopen and the export show, whichever slider moved last: at "OK"
    // (the provider's settle, then the saver, as the hub runs them) the
    // picture on screen does not change.
    void shownBeforeOkIsSaved_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("temperature 60, then saturation -80") << "balance saturation";
        QTest::newRow("saturation -80, then temperature 60") << "saturation balance";
        QTest::newRow("vignette, band 3, then brightness 70") << "vignette band brightness";
    }
    void shownBeforeOkIsSaved()
    {
        QFETCH(QString, steps);
        // A photo with soft detail at the working size, every hue in it.
        QImage photo(960, 720, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixelColor(x, y, QColor::fromHsv(x * 300 / photo.width(), 80 + y * 150 / photo.height(),
                                                          int(140 + 80 * std::sin(x / 90.0) * std::cos(y / 70.0))));
        const QString path = m_dir.filePath(QStringLiteral("soft.png"));
        QVERIFY(photo.save(path));
        CImgEditProvider provider;
        QVERIFY(!provider.loadImage(path, nullptr, nullptr).isEmpty());
        QString url;
        // Each slider dragged through a few values, as the view calls it.
        for (const QString& step : steps.split(' ')) {
            for (int i = 1; i <= 3; ++i) {
                if (step == "balance")
                    url = provider.whiteBalance(20.0f * i, 0);
                else if (step == "saturation")
                    url = provider.exColor(0, 0, 0, 0, -80.0f * i / 3);
                else if (step == "vignette")
                    url = provider.vignette(-25.0f * i, 0, 0, 0, -50, 0);
                else if (step == "band")
                    url = provider.hsl(3, 10.0f * i, 30, -20);
                else if (step == "brightness")
                    url = provider.exColor(0, 70.0f * i / 3, 0, 0, 0);
                QVERIFY(url.startsWith(QLatin1String("image://mem/color_")));
            }
        }
        QSize size;
        const QImage shown = provider.requestPixmap(idOf(url), &size, QSize()).toImage();

        // "OK": nothing to settle, so the view keeps its picture; the saver
        // writes the picture answered last.
        QCOMPARE(provider.settle(), QString());
        CSaveImgTasker saver;
        QSignalSpy saved(&saver, &CSaveImgTasker::saveSuccess);
        QVERIFY(saver.setTask(provider.editedImage(), 1.0f, 0, 0) != 0);
        QVERIFY(saved.wait(10000));
        const QImage file(saved.first().at(2).toString());
        const double db = brevanta::test::psnr(shown, file);
        QVERIFY2(db >= 45.0, qPrintable(QString::number(db)));
        QCOMPARE(brevanta::test::maxChannelDifference(provider.currentImage(), shown), 0);

        // A reopen with the stored values, and the export's render of them.
        const SColorSetting values = *provider.colorEdit()->toSetting();
        const std::shared_ptr<SEditPicture> reopened = CImgEditProvider::prepare(path, nullptr, &values);
        QVERIFY2(brevanta::test::psnr(shown, reopened->adjusted) >= 45.0,
                 qPrintable(QString::number(brevanta::test::psnr(shown, reopened->adjusted))));
        SImageModelData item;
        item.edit.color = values;
        const QImage exported = CEditRender(item).apply(QImage(path));
        QVERIFY2(brevanta::test::psnr(shown, exported) >= 45.0,
                 qPrintable(QString::number(brevanta::test::psnr(shown, exported))));
        QVERIFY(brevanta::test::psnr(shown, photo) < 40.0); // the edit shows
    }

    // A photo with every value set, made ready on another thread: installing
    // it renders nothing, shows exactly what the full re-render shows, and
    // leaves a base the next slider step reuses.
    void preparedOffThreadInstallsWithoutARender()
    {
        const QString path = write(640, 360);
        const SColorSetting saved = everyValue();
        std::shared_ptr<SEditPicture> prepared;
        std::thread worker([&] { prepared = CImgEditProvider::prepare(path, nullptr, &saved); });
        worker.join();
        QVERIFY(prepared && !prepared->adjusted.isNull());

        CImgEditProvider provider;
        int calls = 0;
        provider.colorEdit()->setAdjuster(std::make_unique<CountingLumivex>(&calls));
        const QString url = provider.install(*prepared);
        QVERIFY(url.startsWith(QLatin1String("image://mem/color_")));
        QCOMPARE(calls, 0);
        QCOMPARE(*provider.colorEdit()->toSetting(), saved);
        QVERIFY(provider.colorEdit()->isRendered());
        QSize size;
        const QImage shown = provider.requestPixmap(idOf(url), &size, QSize()).toImage();
        QCOMPARE(brevanta::test::maxChannelDifference(shown, provider.currentImage()), 0);

        CImgEditProvider reference;
        reference.loadImage(path, nullptr, nullptr);
        reference.colorEdit()->fromSetting(&saved);
        const QString full = reference.color();
        const QImage expected = reference.requestPixmap(idOf(full), &size, QSize()).toImage();
        QCOMPARE(brevanta::test::maxChannelDifference(shown, expected), 0);
        QVERIFY(shown.pixelColor(320, 180) != QColor(200, 120, 40));

        // A white balance step runs on the pictures kept on the other thread.
        QVERIFY(!provider.whiteBalance(-20, 12).isEmpty());
        QCOMPARE(calls, 2); // WhiteBalance, then the conversion of the result
    }
};

BREVANTA_TEST_MAIN(TestEditProvider)
#include "tst_editprovider.moc"
