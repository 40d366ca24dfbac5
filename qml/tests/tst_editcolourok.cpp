// The colour sliders of the edit view on the real engine and back end: the
// picture on screen while the sliders are moved is the one "OK" saves, so
// "OK" changes nothing on screen, whichever slider was moved last.

#include "EditViewFixture.h"

using namespace brevanta::test;

namespace {

// A photo with soft detail and every hue, larger than the working size.
QImage softPhoto()
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor::fromHsv(x * 300 / photo.width(), 80 + y * 150 / photo.height(),
                                                      int(140 + 80 * std::sin(x / 90.0) * std::cos(y / 70.0))));
    return photo;
}

} // namespace

class TestEditColourOk : public EditViewFixture
{
    Q_OBJECT

    QQuickItem* picture() const { return firstNamed(editView(), QStringLiteral("editedPicture")); }
    // Waits until the view shows the newest picture the hub was given.
    void waitShown(const QString& url)
    {
        QTRY_COMPARE(picture()->property("source").toUrl().toString(), url);
        QTRY_COMPARE(picture()->property("status").toInt(), 1); // Image.Ready
        QTest::qWait(50); // drawn
    }

private slots:
    void okKeepsThePictureShown_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<double>("firstValue");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("secondValue");
        QTest::newRow("Temperature 60, then Saturation -80")
            << "temperatureSlider" << 60.0 << "saturationSlider" << -80.0;
        QTest::newRow("Saturation -80, then Temperature 60")
            << "saturationSlider" << -80.0 << "temperatureSlider" << 60.0;
    }
    void okKeepsThePictureShown()
    {
        QFETCH(QString, first);
        QFETCH(double, firstValue);
        QFETCH(QString, second);
        QFETCH(double, secondValue);
        importPictures({softPhoto()});
        openFirstInEditor();
        waitShown(m_frame->hub()->imgMem());
        const QImage untouched = viewPicture();

        openColourPanel();
        pressSlider(first, firstValue);
        pressSlider(second, secondValue);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        waitShown(m_frame->hub()->imgMem());
        const QImage beforeOk = viewPicture();
        QVERIFY(brevanta::test::psnr(beforeOk, untouched) < 35.0); // the sliders show

        SImageModelData* item = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QVERIFY(item);
        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("editOk")));
        QTRY_VERIFY_WITH_TIMEOUT(item->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        waitShown(m_frame->hub()->imgMem());
        const QImage afterOk = viewPicture();
        const double onScreen = brevanta::test::psnr(beforeOk, afterOk);
        QVERIFY2(onScreen >= 45.0, qPrintable(QStringLiteral("%1 dB between before and after OK").arg(onScreen)));

        // The saved picture is the photo's colours run in the saved order.
        QVERIFY(item->edit.hasColor());
        Lumivex lumivex;
        const auto full = CImgColorEdit::renderAll(CImgEditProvider::readWorkingImage(item->info->basic->path),
                                                   item->edit.color, lumivex);
        QVERIFY(full);
        const double saved = brevanta::test::psnr(QImage(item->lastFile), lumivex.cvMat2QImage(full->result));
        QVERIFY2(saved >= 45.0, qPrintable(QString::number(saved)));
    }
};

BREVANTA_TEST_MAIN(TestEditColourOk)
#include "tst_editcolourok.moc"
