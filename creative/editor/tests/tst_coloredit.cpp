// The colour editor: its layered cache counted through the adjustment layer,
// and its values as a saved record.

#include "Lumivex.h"
#include "TestMain.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgColorEditCache.h"

#include <QMap>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts every call into the layer by name and then does the real work.
class CountingLumivex : public Lumivex
{
public:
    explicit CountingLumivex(QMap<QString, int>* calls) : m_calls(calls) {}

    cv::Mat WhiteBalance(cv::Mat m, double t, double g) override { return count("WhiteBalance", Lumivex::WhiteBalance(m, t, g)); }
    cv::Mat Lut3D(cv::Mat m, const QString& p) override { return count("Lut3D", Lumivex::Lut3D(m, p)); }
    cv::Mat Color(cv::Mat m, float a, float b, float c, float d, float e) override { return count("Color", Lumivex::Color(m, a, b, c, d, e)); }
    cv::Mat Light(cv::Mat m, float a, float b, float c, float d) override { return count("Light", Lumivex::Light(m, a, b, c, d)); }
    cv::Mat HSL(cv::Mat m, int band, float a, float b, float c) override { return count("HSL", Lumivex::HSL(m, band, a, b, c)); }
    cv::Mat Vignette(cv::Mat m, float a, float b, float c, float d, float e, float f) override
    {
        return count("Vignette", Lumivex::Vignette(m, a, b, c, d, e, f));
    }
    cv::Mat QImage2cvMat(const QImage& image) override { return count("QImage2cvMat", Lumivex::QImage2cvMat(image)); }

private:
    cv::Mat count(const char* name, cv::Mat result)
    {
        ++(*m_calls)[QString::fromLatin1(name)];
        return result;
    }
    QMap<QString, int>* m_calls;
};

// Ramps of every hue, each colour on several pixels.
QImage photo()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x / 2 * 8, y / 2 * 10, 128 + (x + y) % 3 * 40));
    return image;
}

int total(const QMap<QString, int>& calls)
{
    int sum = 0;
    for (int n : calls)
        sum += n;
    return sum;
}

} // namespace

class TestColorEdit : public QObject
{
    Q_OBJECT

    QMap<QString, int> m_calls;

    std::unique_ptr<CImgColorEdit> makeEditor()
    {
        m_calls.clear();
        auto editor = std::make_unique<CImgColorEdit>();
        editor->setAdjuster(std::make_unique<CountingLumivex>(&m_calls));
        editor->setSource(photo());
        return editor;
    }

private slots:
    // The layers run in one order (colour, light, bands 1 to 8, vignette,
    // white balance), whichever control moves: a step runs the moved layer
    // and those after it from the picture kept before it.
    void aStepRunsTheMovedLayerAndThoseAfterIt()
    {
        auto editor = makeEditor();
        QVERIFY(editor->applyColor(10, 0, 0, 0, 0));
        // The first render: conversion, colour, light, bands 1-8, vignette, white balance.
        QCOMPARE(m_calls.value("QImage2cvMat"), 1);
        QCOMPARE(m_calls.value("HSL"), 8);
        QCOMPARE(m_calls.value("Color"), 1);
        QCOMPARE(total(m_calls), 13);

        m_calls.clear();
        QVERIFY(editor->applyColor(20, 0, 0, 0, 0));
        QCOMPARE(m_calls, (QMap<QString, int>{{"Color", 1}, {"Light", 1}, {"HSL", 8}, {"Vignette", 1}, {"WhiteBalance", 1}}));

        m_calls.clear();
        QVERIFY(editor->applyHsl(6, 10, 0, 0));
        QCOMPARE(m_calls, (QMap<QString, int>{{"HSL", 3}, {"Vignette", 1}, {"WhiteBalance", 1}})); // bands 6 to 8

        m_calls.clear();
        QVERIFY(editor->applyVignette(-30, 0, 0, 0, 0, 0));
        QCOMPARE(m_calls, (QMap<QString, int>{{"Vignette", 1}, {"WhiteBalance", 1}}));

        m_calls.clear();
        QVERIFY(editor->applyWhiteBalance(40, 0));
        QVERIFY(editor->applyWhiteBalance(50, 0));
        QCOMPARE(m_calls, (QMap<QString, int>{{"WhiteBalance", 2}})); // one filter per step

        // Going back to an earlier control reuses the picture kept before it.
        m_calls.clear();
        QVERIFY(editor->applyColor(30, 0, 0, 0, 0));
        QCOMPARE(m_calls.value("QImage2cvMat"), 0);
        QCOMPARE(m_calls.value("Color"), 1);
        QVERIFY(editor->isRendered());

        // The same values again: nothing to run.
        m_calls.clear();
        QVERIFY(editor->applyColor(30, 0, 0, 0, 0));
        QCOMPARE(total(m_calls), 0);

        // A value written without a step is taken up by the next step.
        editor->setContrast(25);
        QVERIFY(!editor->isRendered());
        m_calls.clear();
        QVERIFY(editor->applyVignette(-30, 0, 0, 0, 0, 0));
        QCOMPARE(m_calls.value("Color"), 1);
        QVERIFY(editor->isRendered());

        m_calls.clear();
        editor->setSource(photo());
        QVERIFY(editor->applyColor(30, 0, 0, 0, 0));
        QCOMPARE(m_calls.value("QImage2cvMat"), 1); // a new source: the whole chain
        QCOMPARE(total(m_calls), 13);
    }

    // Whatever order the controls are moved in, the result is the full
    // render of the values as they stand: what a reopen and the export show.
    void resultIsTheFullRenderInAnyOrder_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("temperature, then saturation") << "balance saturation";
        QTest::newRow("saturation, then temperature") << "saturation balance";
        QTest::newRow("vignette, band 3, brightness, light") << "vignette band brightness light";
    }
    void resultIsTheFullRenderInAnyOrder()
    {
        QFETCH(QString, steps);
        auto editor = makeEditor();
        for (const QString& step : steps.split(' ')) {
            if (step == "balance")
                QVERIFY(editor->applyWhiteBalance(60, 10));
            else if (step == "saturation")
                QVERIFY(editor->applyColor(0, 0, 0, 0, -80));
            else if (step == "vignette")
                QVERIFY(editor->applyVignette(-80, 20, 0, 30, -50, 0));
            else if (step == "band")
                QVERIFY(editor->applyHsl(3, 40, 30, -20));
            else if (step == "brightness")
                QVERIFY(editor->applyColor(0, 70, 0, 0, -80));
            else if (step == "light")
                QVERIFY(editor->applyLight(-30, 40, 10, -10));
        }
        QImage shown;
        QVERIFY(editor->result(shown));
        Lumivex lumivex;
        const SColorSetting v = *editor->toSetting();
        const auto full = CImgColorEdit::renderAll(photo(), v, lumivex);
        QVERIFY(full);
        QVERIFY(shown == lumivex.cvMat2QImage(full->result));
        // Every filter over every pixel in that order: the palette the
        // editor runs the per-colour layers over changes no pixel.
        cv::Mat expected = lumivex.QImage2cvMat(photo());
        expected = lumivex.Color(expected, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
        expected = lumivex.Light(expected, v.highlight, v.shadows, v.whites, v.blacks);
        for (size_t band = 1; band < size_t(SColorSetting::kBands); ++band)
            expected = lumivex.HSL(expected, int(band), v.hue[band], v.hslSaturation[band], v.luminance[band]);
        expected = lumivex.Vignette(expected, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
        expected = lumivex.WhiteBalance(expected, v.temprature, v.tint);
        QVERIFY(shown == lumivex.cvMat2QImage(expected));
        QVERIFY(shown != photo().convertToFormat(shown.format()));
    }

    void lutIsPartOfEveryBaseOnlyWhenSet()
    {
        auto editor = makeEditor();
        QVERIFY(editor->applyLight(10, 0, 0, 0));
        QCOMPARE(m_calls.value("Lut3D"), 0);
        editor->setLut3DPath(QStringLiteral("/nonexistent/look.cube"));
        editor->invalidate();
        m_calls.clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LUT not applied"));
        QVERIFY(editor->applyLight(10, 0, 0, 0));
        QCOMPARE(m_calls.value("Lut3D"), 1);
    }

    void bandOutOfRange_data()
    {
        QTest::addColumn<int>("band");
        QTest::newRow("-1") << -1;
        QTest::newRow("9") << 9;
    }
    void bandOutOfRange()
    {
        QFETCH(int, band);
        auto editor = makeEditor();
        QVERIFY(!editor->applyHsl(band, 10, 10, 10));
        QCOMPARE(*editor->toSetting(), SColorSetting());
    }

    void noSourceNoPicture()
    {
        CImgColorEdit editor;
        QVERIFY(!editor.applyWhiteBalance(10, 0));
        QImage out;
        QVERIFY(!editor.result(out));
    }

    void settingRoundTrip()
    {
        SColorSetting saved;
        saved.hue[0] = 7;
        saved.hue[3] = 25;
        saved.amount = -40;
        saved.lut3DPath = QStringLiteral("/luts/warm.cube");
        CImgColorEdit editor;
        editor.fromSetting(&saved);
        QCOMPARE(editor.hue3(), 25.0f);
        QCOMPARE(editor.hue0(), 7.0f);
        QCOMPARE(editor.amount(), -40.0f);
        QCOMPARE(*editor.toSetting(), saved);
        editor.fromSetting(nullptr);
        QCOMPARE(*editor.toSetting(), saved);

        QSignalSpy hue3(&editor, &CImgColorEdit::hue3Changed);
        QSignalSpy hue5(&editor, &CImgColorEdit::hue5Changed);
        QSignalSpy lut(&editor, &CImgColorEdit::lut3DPathChanged);
        editor.reset();
        QCOMPARE(hue3.count(), 1);
        QCOMPARE(hue5.count(), 0); // already 0
        QCOMPARE(lut.count(), 1);
        QCOMPARE(*editor.toSetting(), SColorSetting());
    }

    void writesIgnoreTinyChanges()
    {
        CImgColorEdit editor;
        QSignalSpy tint(&editor, &CImgColorEdit::tintChanged);
        editor.setTint(5);
        editor.setTint(5.0000001f);
        QCOMPARE(tint.count(), 1);
    }
};

BREVANTA_TEST_MAIN(TestColorEdit)
#include "tst_coloredit.moc"
