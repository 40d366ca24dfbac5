// The adjustment layer on a known picture: identity at 0, the direction and
// monotony of every control, a band shift that is each pixel's own, the
// ".cube" reader and the conversions.

#include "Lumivex.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The column helper cuts the picture by this width, so the two must stay in step.
constexpr int kPatch = 80;

// Four columns (red, green, blue, grey), each a vertical ramp from dark to
// light, so every control has colour, tones and edges to act on.
cv::Mat knownPicture()
{
    cv::Mat picture(240, 4 * kPatch, CV_8UC3);
    // Channels are in BGR order, so the first tint, strongest in its third value, is the red
    // column.
    const cv::Vec3f tint[4] = {{0.2f, 0.25f, 0.85f}, {0.25f, 0.8f, 0.3f}, {0.85f, 0.3f, 0.2f}, {0.6f, 0.6f, 0.6f}};
    for (int y = 0; y < picture.rows; ++y) {
        // The level runs from 40 in the first row to 240 in the last. The strongest tint, 0.85,
        // then reaches 204 and the weakest starts at 8, so no channel begins at an end and each
        // control has room to move both ways.
        const float level = 40.0f + 200.0f * y / (picture.rows - 1);
        for (int x = 0; x < picture.cols; ++x) {
            const cv::Vec3f& t = tint[x / kPatch];
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(level * t[0]),
                                                    cv::saturate_cast<uchar>(level * t[1]),
                                                    cv::saturate_cast<uchar>(level * t[2]));
        }
    }
    return picture;
}

bool identical(const cv::Mat& a, const cv::Mat& b)
{
    // Size and type are compared first because cv::norm throws on matrices that do not match. A
    // largest difference of 0 means that every byte is equal.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

using Adjust = std::function<cv::Mat(Lumivex&, const cv::Mat&, float)>;
using Measure = std::function<double(const cv::Mat&)>;

double channel(const cv::Mat& m, int c) { return cv::mean(m)[c]; }
double luma(const cv::Mat& m)
{
    // The weighting is linear, so weighting the channel means gives the mean brightness without a
    // grey picture in between.
    const cv::Scalar s = cv::mean(m);
    return 0.114 * s[0] + 0.587 * s[1] + 0.299 * s[2];
}
// Standard deviation of the grey levels. Contrast is measured by this because pushing tones apart
// can leave the mean nearly where it was.
double lumaSpread(const cv::Mat& m)
{
    cv::Mat grey;
    cv::cvtColor(m, grey, cv::COLOR_BGR2GRAY);
    cv::Scalar mean, dev;
    cv::meanStdDev(grey, mean, dev);
    return dev[0];
}
double chroma(const cv::Mat& m)
{
    cv::Mat hsv;
    cv::cvtColor(m, hsv, cv::COLOR_BGR2HSV);
    // Channel 1 of HSV is saturation, 0 to 255 for 8-bit pictures.
    return cv::mean(hsv)[1];
}
// Every 5th level of each channel (the ends included), then random colours,
// in one row.
cv::Mat everyLevelPicture()
{
    // 52 levels in steps of 5 run from 0 to 255, which makes 140608 combinations. The 4099 random
    // colours after them bring the row to 144707 pixels, three more than a multiple of eight, so
    // the code for leftover pixels is exercised too.
    cv::Mat picture(1, 52 * 52 * 52 + 4099, CV_8UC3);
    int at = 0;
    for (int b = 0; b < 52; ++b)
        for (int g = 0; g < 52; ++g)
            for (int r = 0; r < 52; ++r)
                picture.at<cv::Vec3b>(0, at++) =
                    cv::Vec3b(uchar(std::min(255, 5 * b)), uchar(std::min(255, 5 * g)), uchar(std::min(255, 5 * r)));
    // A view on the end of the same row, so filling it writes into picture. The upper bound of 256
    // is exclusive, and the fixed seed gives the same colours on each run.
    cv::Mat rest = picture(cv::Rect(at, 0, picture.cols - at, 1));
    cv::RNG rng(5);
    rng.fill(rest, cv::RNG::UNIFORM, 0, 256);
    return picture;
}

// These three return views that share the pixels of m, not copies.
cv::Mat column(const cv::Mat& m, int index) { return m(cv::Rect(index * kPatch, 0, kPatch, m.rows)); }
cv::Mat corner(const cv::Mat& m) { return m(cv::Rect(0, 0, 12, 12)); }
// In the 320-wide test picture this covers columns 154 to 165 and so takes in both the green and
// the blue column.
cv::Mat centre(const cv::Mat& m) { return m(cv::Rect(m.cols / 2 - 6, m.rows / 2 - 6, 12, 12)); }

// A separate copy of the curve, so that the reference picture does not depend on the class it is
// compared with.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The vignette one pixel and one channel at a time, as it is written down.
cv::Mat vignetteByFormula(const cv::Mat& in, const QVector<float>& values)
{
    const float a = values[0] / 100, round = std::max(0.0f, values[2] / 100);
    const float radius = 0.55f + 0.75f * std::max(0.0f, values[1] / 100);
    const float width = 0.25f + 0.9f * std::max(0.0f, values[3] / 100);
    const float e = values[4] / 100, hl = values[5] / 100;
    const float cx = in.cols / 2.0f, cy = in.rows / 2.0f, shortSide = std::min(cx, cy);
    const float sx = 1.0f / (cx + (shortSide - cx) * round), sy = 1.0f / (cy + (shortSide - cy) * round);
    const float gainAt1 = std::exp2(1.5f * e);
    // Starting from a copy means that pixels skipped for a mask of 0 already hold their input
    // bytes.
    cv::Mat out = in.clone();
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            const float u = (x + 0.5f - cx) * sx, v = (y + 0.5f - cy) * sy;
            const float m = smoothstep(radius - width / 2, radius + width / 2, std::sqrt(u * u + v * v));
            if (m <= 0.0f)
                continue;
            const cv::Vec3b src = in.at<cv::Vec3b>(y, x);
            const float luma = (0.114f * src[0] + 0.587f * src[1] + 0.299f * src[2]) / 255.0f;
            // The upper bound matters for a negative highlight: with -50 a white pixel has a
            // factor of 1.5, so a mask of 1 gives 1.5, while the change by amount below still
            // stops at 1.
            const float mm = std::clamp(m * (1.0f - hl * smoothstep(0.5f, 1.0f, luma)), 0.0f, 1.5f);
            const float gain = 1.0f + (gainAt1 - 1.0f) * mm;
            for (int c = 0; c < 3; ++c) {
                float value = src[c] / 255.0f;
                // The order of the multiplications matters. Regrouping them can change the last
                // bit of a float and with it a rounded byte, and the comparison allows no
                // difference.
                value = a < 0 ? value * (1.0f + a * std::min(mm, 1.0f)) : value + (1.0f - value) * a * std::min(mm, 1.0f);
                out.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<uchar>(value * gain * 255.0f);
            }
        }
    return out;
}

} // namespace

// QFETCH and addColumn carry their values in QVariant, which needs these function types known to
// the meta-type system.
Q_DECLARE_METATYPE(Adjust)
Q_DECLARE_METATYPE(Measure)

class TestLumivex : public QObject
{
    Q_OBJECT

private slots:
    void zeroIsIdentity_data()
    {
        QTest::addColumn<Adjust>("adjust");
        QTest::newRow("WhiteBalance") << Adjust([](Lumivex& l, const cv::Mat& m, float) { return l.WhiteBalance(m, 0, 0); });
        QTest::newRow("Lut3D none") << Adjust([](Lumivex& l, const cv::Mat& m, float) { return l.Lut3D(m, QString()); });
        QTest::newRow("Color") << Adjust([](Lumivex& l, const cv::Mat& m, float) { return l.Color(m, 0, 0, 0, 0, 0); });
        QTest::newRow("Light") << Adjust([](Lumivex& l, const cv::Mat& m, float) { return l.Light(m, 0, 0, 0, 0); });
        for (int band = 0; band <= 8; ++band)
            QTest::newRow(qPrintable(QStringLiteral("HSL band %1").arg(band)))
                << Adjust([band](Lumivex& l, const cv::Mat& m, float) { return l.HSL(m, band, 0, 0, 0); });
        // One NaN and one infinity go in together, since both have to count as 0.
        QTest::newRow("not a number counts as 0") << Adjust([](Lumivex& l, const cv::Mat& m, float) {
            return l.Color(m, std::numeric_limits<float>::quiet_NaN(), 0, 0, std::numeric_limits<float>::infinity(), 0); });
        // Size, roundness and feather shape the vignette but do nothing on their own.
        QTest::newRow("Vignette") << Adjust([](Lumivex& l, const cv::Mat& m, float) { return l.Vignette(m, 0, 40, 60, 80, 0, 30); });
    }
    void zeroIsIdentity()
    {
        QFETCH(Adjust, adjust);
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        // Assigning a cv::Mat shares its pixels, so only a clone can show that the input was
        // written to. An adjustment that worked in place and returned its input would otherwise
        // compare equal to itself.
        const cv::Mat before = input.clone();
        QVERIFY(identical(adjust(lumivex, input, 0), before));
        QVERIFY(identical(input, before));
    }

    // Each control at 0, 33, 66 and 100 of its direction: the measure moves
    // strictly the one way, and the picture keeps its size and type.
    void direction_data()
    {
        QTest::addColumn<Adjust>("adjust");
        QTest::addColumn<Measure>("measure");
        // The measure is multiplied by the sign, so that one comparison, larger than before,
        // serves rising and falling measures alike.
        QTest::addColumn<double>("sign");
        const Measure redOverBlue = [](const cv::Mat& m) { return channel(m, 2) - channel(m, 0); };
        const Measure green = [](const cv::Mat& m) { return channel(m, 1); };
        // Measures of single columns keep the other hues out of the mean, where a change to one
        // band would be diluted.
        const Measure redLuma = [](const cv::Mat& m) { return luma(column(m, 0)); };
        const Measure blueLuma = [](const cv::Mat& m) { return luma(column(m, 2)); };
        const Measure redChroma = [](const cv::Mat& m) { return chroma(column(m, 0)); };
        const Measure redGreen = [](const cv::Mat& m) { return channel(column(m, 0), 1); };
        const Measure cornerLuma = [](const cv::Mat& m) { return luma(corner(m)); };

        QTest::newRow("warmer: more red than blue") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.WhiteBalance(m, v, 0); }) << redOverBlue << 1.0;
        // The test passes only 0 to 100, so rows for the negative half of a slider negate the
        // value themselves.
        QTest::newRow("cooler: more blue than red") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.WhiteBalance(m, -v, 0); }) << redOverBlue << -1.0;
        QTest::newRow("tint to magenta: less green") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.WhiteBalance(m, 0, v); }) << green << -1.0;
        QTest::newRow("tint to green: more green") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.WhiteBalance(m, 0, -v); }) << green << 1.0;
        QTest::newRow("exposure up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, v, 0, 0, 0, 0); }) << Measure(luma) << 1.0;
        QTest::newRow("exposure down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, -v, 0, 0, 0, 0); }) << Measure(luma) << -1.0;
        QTest::newRow("brightness up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, v, 0, 0, 0); }) << Measure(luma) << 1.0;
        QTest::newRow("brightness down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, -v, 0, 0, 0); }) << Measure(luma) << -1.0;
        QTest::newRow("contrast up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, v, 0, 0); }) << Measure(lumaSpread) << 1.0;
        QTest::newRow("contrast down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, -v, 0, 0); }) << Measure(lumaSpread) << -1.0;
        QTest::newRow("vibrance up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, 0, v, 0); }) << Measure(chroma) << 1.0;
        QTest::newRow("vibrance down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, 0, -v, 0); }) << Measure(chroma) << -1.0;
        QTest::newRow("saturation up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, 0, 0, v); }) << Measure(chroma) << 1.0;
        QTest::newRow("saturation down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Color(m, 0, 0, 0, 0, -v); }) << Measure(chroma) << -1.0;
        QTest::newRow("highlights up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Light(m, v, 0, 0, 0); }) << Measure(luma) << 1.0;
        QTest::newRow("shadows down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Light(m, 0, -v, 0, 0); }) << Measure(luma) << -1.0;
        QTest::newRow("whites up") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Light(m, 0, 0, v, 0); }) << Measure(luma) << 1.0;
        QTest::newRow("blacks down") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Light(m, 0, 0, 0, -v); }) << Measure(luma) << -1.0;
        QTest::newRow("red band lighter") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.HSL(m, 1, 0, 0, v); }) << redLuma << 1.0;
        QTest::newRow("red band duller") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.HSL(m, 1, 0, -v, 0); }) << redChroma << -1.0;
        // Turning red towards orange adds green to the red column, so its green mean stands in for
        // the hue.
        QTest::newRow("red band towards orange") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.HSL(m, 1, v, 0, 0); }) << redGreen << 1.0;
        QTest::newRow("blue band lighter") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.HSL(m, 7, 0, 0, v); }) << blueLuma << 1.0;
        QTest::newRow("every band lighter") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.HSL(m, 0, 0, 0, v); }) << Measure(luma) << 1.0;
        QTest::newRow("vignette darkens the corners") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Vignette(m, -v, 0, 0, 0, 0, 0); }) << cornerLuma << -1.0;
        QTest::newRow("vignette lightens the corners") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Vignette(m, v, 0, 0, 0, 0, 0); }) << cornerLuma << 1.0;
        // Amount stays at 0 here, so the corners can change through exposure alone.
        QTest::newRow("vignette exposure") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Vignette(m, 0, 0, 0, 0, v, 0); }) << cornerLuma << 1.0;
        // Amount is fixed at -80 and only size runs. The picture is therefore already darkened at
        // the starting value, and its mean brightness has to recover as the edge moves out.
        QTest::newRow("larger vignette spares the corners") << Adjust([](Lumivex& l, const cv::Mat& m, float v) { return l.Vignette(m, -80, v, 0, 0, 0, 0); }) << Measure(luma) << 1.0;
    }
    void direction()
    {
        QFETCH(Adjust, adjust);
        QFETCH(Measure, measure);
        QFETCH(double, sign);
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        const cv::Mat before = input.clone();
        // The starting point is measured on the adjusted picture at 0 and not on the input,
        // because some rows, like the one for vignette size, are not neutral there.
        double previous = measure(adjust(lumivex, input, 0)) * sign;
        for (float value : {33.0f, 66.0f, 100.0f}) {
            const cv::Mat out = adjust(lumivex, input, value);
            QCOMPARE(out.size(), input.size());
            QCOMPARE(out.type(), CV_8UC3);
            const double now = measure(out) * sign;
            // The comparison is strict, so a control that stops having an effect between two
            // steps, for example between 66 and 100, fails as well.
            QVERIFY2(now > previous, qPrintable(QStringLiteral("at %1: %2 after %3").arg(value).arg(now).arg(previous)));
            previous = now;
        }
        // A new picture each time: the colour editor keeps the one it passed in.
        QVERIFY(identical(input, before));
    }

    // The band shift of a picture is each pixel's own: four at a time and in
    // blocks on the pool it gives the bytes of one pixel alone.
    void hslIsPerPixel_data()
    {
        QTest::addColumn<int>("band");
        QTest::newRow("every hue") << 0;
        QTest::newRow("red") << 1;
        QTest::newRow("aqua") << 8;
    }
    void hslIsPerPixel()
    {
        QFETCH(int, band);
        cv::Mat picture(128, 301, CV_8UC3); // several blocks, and a row not a multiple of four
        cv::RNG rng(11);
        rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
        // Overwrites row 0 with blue equal to green and red 0 to 2 levels higher. Column 5 becomes
        // (5, 5, 7) and column 6 the plain grey (6, 6, 6); min caps red at 255.
        for (int x = 0; x < picture.cols; ++x) // greys and near-greys too
            picture.at<cv::Vec3b>(0, x) = cv::Vec3b(uchar(x % 256), uchar(x % 256), uchar(std::min(255, x % 256 + x % 3)));
        Lumivex lumivex;
        const cv::Mat out = lumivex.HSL(picture, band, 45, -30, 25);
        int differing = 0;
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x) {
                // The clone gives the 1 x 1 picture its own memory, so nothing of its neighbours
                // or of the larger row stride comes along.
                const cv::Mat one = lumivex.HSL(picture(cv::Rect(x, y, 1, 1)).clone(), band, 45, -30, 25);
                differing += one.at<cv::Vec3b>(0, 0) != out.at<cv::Vec3b>(y, x);
            }
        QCOMPARE(differing, 0);
        // Without this the test would also pass if HSL returned its input for both the whole
        // picture and the single pixels.
        QVERIFY(!identical(out, picture));
    }

    // Eight pixels at a time (where the CPU allows) give the bytes of four
    // at a time, for every band, on every hue with greys, the ends of each
    // channel and the colours next to a band's edge.
    void hslWideIsFour_data()
    {
        QTest::addColumn<float>("hue");
        QTest::addColumn<float>("saturation");
        QTest::addColumn<float>("luminance");
        QTest::newRow("up") << 45.0f << 30.0f << 25.0f;
        QTest::newRow("down") << -100.0f << -100.0f << -100.0f;
        QTest::newRow("to the ends") << 100.0f << 100.0f << 100.0f;
    }
    void hslWideIsFour()
    {
        QFETCH(float, hue);
        QFETCH(float, saturation);
        QFETCH(float, luminance);
        // Without eight-wide vectors both runs would take the same path and prove nothing, so the
        // test is reported as skipped and not as passed.
        if (!Lumivex::hasWideVectors())
            QSKIP("this CPU takes four pixels at a time only");
        const cv::Mat picture = everyLevelPicture();
        Lumivex lumivex;
        for (int band = 0; band <= 8; ++band) {
            const cv::Mat wide = lumivex.HSL(picture, band, hue, saturation, luminance);
            Lumivex::setWideVectors(false);
            const cv::Mat four = lumivex.HSL(picture, band, hue, saturation, luminance);
            // The switch holds for the whole process, and QVERIFY2 leaves the function when it
            // fails. Turning it back on before the check keeps a failure here from making later
            // tests run narrow.
            Lumivex::setWideVectors(true);
            QVERIFY2(identical(wide, four), qPrintable(QStringLiteral("band %1").arg(band)));
            QVERIFY(!identical(wide, picture));
        }
    }

    // Color's saturation and vibrance eight pixels at a time give the bytes
    // of one at a time, up to past the ends of each channel.
    void colourWideIsNarrow_data()
    {
        QTest::addColumn<float>("vibrance");
        QTest::addColumn<float>("saturation");
        // Both values are negative here, both at their maximum in the next row, and the last one
        // removes all saturation with vibrance at rest.
        QTest::newRow("duller") << -30.0f << -40.0f;
        QTest::newRow("to the ends") << 100.0f << 100.0f;
        QTest::newRow("grey") << 0.0f << -100.0f;
    }
    void colourWideIsNarrow()
    {
        QFETCH(float, vibrance);
        QFETCH(float, saturation);
        if (!Lumivex::hasWideVectors())
            QSKIP("this CPU takes one pixel at a time only");
        const cv::Mat picture = everyLevelPicture();
        Lumivex lumivex;
        // Exposure, brightness and contrast are set as well, so the saturation step is compared on
        // colours that have already been moved.
        const cv::Mat wide = lumivex.Color(picture, 10, 5, 20, vibrance, saturation);
        Lumivex::setWideVectors(false);
        const cv::Mat narrow = lumivex.Color(picture, 10, 5, 20, vibrance, saturation);
        // Restored before the checks, as in hslWideIsFour, since a failing check returns at once.
        Lumivex::setWideVectors(true);
        QVERIFY(identical(wide, narrow));
        QVERIFY(!identical(wide, picture));
    }

    // The vignette eight pixels at a time gives the bytes of one at a time,
    // darkening and lightening, with highlights kept out and a strong
    // exposure that pushes bytes past the ends.
    void vignetteWideIsNarrow_data()
    {
        QTest::addColumn<QVector<float>>("values"); // amount, size, roundness, feather, exposure, highlight
        QTest::newRow("darker") << QVector<float>{-60, 40, 30, 50, 10, 20};
        QTest::newRow("lighter") << QVector<float>{70, 10, 80, 20, -30, 100};
        // Size 0 and feather 100 put the inner edge at -0.025, so no run of columns is copied and
        // the whole row goes through the recolouring. Exposure 100 multiplies by up to about 3.7
        // where the negative highlight lifts the mask to 1.5.
        QTest::newRow("exposure to the ends") << QVector<float>{-100, 0, 0, 100, 100, -50};
    }
    void vignetteWideIsNarrow()
    {
        QFETCH(QVector<float>, values);
        if (!Lumivex::hasWideVectors())
            QSKIP("this CPU takes fewer pixels at a time only");
        // 263 is 32 times 8 plus 7, so a row without an untouched middle leaves seven pixels for
        // the single-pixel code.
        cv::Mat picture(181, 263, CV_8UC3); // rows not a multiple of eight
        cv::RNG rng(9);
        rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
        // Writes along a diagonal that wraps to row 0 at column 181. The three different divisors
        // mix 0 and 255 across the channels, giving black, white and fully saturated colours among
        // the random ones.
        for (int x = 0; x < picture.cols; ++x) // the ends of each channel
            picture.at<cv::Vec3b>(x % picture.rows, x) = cv::Vec3b(x % 2 ? 255 : 0, x % 3 ? 255 : 0, x % 5 ? 0 : 255);
        Lumivex lumivex;
        auto run = [&] {
            return lumivex.Vignette(picture, values[0], values[1], values[2], values[3], values[4], values[5]);
        };
        const cv::Mat wide = run();
        Lumivex::setWideVectors(false);
        const cv::Mat narrow = run();
        Lumivex::setWideVectors(true);
        QVERIFY(identical(wide, narrow));
        QVERIFY(!identical(wide, picture));
    }

    // Each band fades into its neighbours, so the check uses blue, which is far from red, and
    // grey, which has no hue. Both must stay the same to the byte while red changes.
    void bandLeavesOtherHues()
    {
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        const cv::Mat out = lumivex.HSL(input, 1, 80, 80, 80);
        QVERIFY(identical(column(out, 2), column(input, 2)));  // blue
        QVERIFY(identical(column(out, 3), column(input, 3)));  // grey
        QVERIFY(!identical(column(out, 0), column(input, 0))); // red
    }

    // Size 0 and feather 0 put the edges at 0.425 and 0.675. At roundness 50 the 320 x 240 picture
    // is scaled by 1/140 and 1/120, so the centre patch ends at a distance of about 0.06, where
    // the mask is 0. The corner patch begins beyond 1, where the mask is 1 and amount -100 takes
    // the colour to black.
    void vignetteSparesTheCentre()
    {
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        const cv::Mat out = lumivex.Vignette(input, -100, 0, 50, 0, 0, 0);
        QVERIFY(identical(centre(out), centre(input)));
        QVERIFY(luma(corner(out)) < luma(corner(input)) / 2);
    }

    void vignetteIsItsFormula_data()
    {
        // amount, size, roundness, feather, exposure, highlight
        QTest::addColumn<QVector<float>>("values");
        QTest::newRow("darken") << QVector<float>{-50, 40, 60, 50, 10, 20};
        QTest::newRow("lighten") << QVector<float>{60, 0, 0, 100, -30, 0};
        // The edges lie at 0.725 and 1.875 here, so with roundness 100 the mask is still below 1
        // even in the corners.
        QTest::newRow("everything at its end") << QVector<float>{-100, 100, 100, 100, -100, 100};
        // An amount of 0 takes the lightening branch with nothing to add, leaving the exposure
        // gain as the only change.
        QTest::newRow("exposure alone") << QVector<float>{0, 10, 20, 0, 40, -50};
    }
    void vignetteIsItsFormula()
    {
        // The vignette works four masks and three channels at a time; each
        // pixel is still the one the per-pixel formula gives, byte for byte.
        QFETCH(QVector<float>, values);
        // An odd width and height put one pixel exactly on the centre, at distance 0. 151 columns
        // also leave three over after groups of four and seven after groups of eight.
        cv::Mat input(97, 151, CV_8UC3);
        cv::RNG(5).fill(input, cv::RNG::UNIFORM, 0, 256);
        Lumivex lumivex;
        const cv::Mat out = lumivex.Vignette(input, values[0], values[1], values[2], values[3], values[4], values[5]);
        QVERIFY(identical(out, vignetteByFormula(input, values)));
    }

    void cubeLut_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("inverts");
        // The two bodies differ in more than their values: one has a title, a comment and whole
        // numbers, the other domain lines and decimals. Together they cover what the reader has to
        // accept or step over.
        QString identity = QStringLiteral("TITLE \"identity\"\n# comment\nLUT_3D_SIZE 2\n");
        QString invert = QStringLiteral("LUT_3D_SIZE 2\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n");
        // Red changes fastest in a .cube file, so it is the innermost loop: the second row written
        // is for red 1, green 0, blue 0. With the loops swapped, the identity table would exchange
        // channels.
        for (int b = 0; b < 2; ++b)
            for (int g = 0; g < 2; ++g)
                for (int r = 0; r < 2; ++r) {
                    identity += QStringLiteral("%1 %2 %3\n").arg(r).arg(g).arg(b);
                    invert += QStringLiteral("%1.0 %2.0 %3.0\n").arg(1 - r).arg(1 - g).arg(1 - b);
                }
        QTest::newRow("identity") << identity << false;
        QTest::newRow("inverse") << invert << true;
    }
    void cubeLut()
    {
        QFETCH(QString, body);
        QFETCH(bool, inverts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("look.cube"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body.toUtf8());
        // Closing flushes the buffered text, so that Lut3D finds the whole table when it opens the
        // path.
        file.close();
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        const cv::Mat out = lumivex.Lut3D(input, path);
        const cv::Mat expected = inverts ? cv::Mat(cv::Scalar::all(255) - input) : input;
        // Trilinear between the corners of a size-2 cube is exact up to rounding.
        QVERIFY(cv::norm(out, expected, cv::NORM_INF) <= 1);
    }

    void unreadableLutReturnsInput_data()
    {
        QTest::addColumn<QString>("body");
        // The null string is a mark: unreadableLutReturnsInput then writes no file, and the path
        // points at nothing.
        QTest::newRow("missing") << QString();
        // A cube of size 2 needs 2 x 2 x 2 = 8 rows, and only two follow.
        QTest::newRow("too few rows") << QStringLiteral("LUT_3D_SIZE 2\n0 0 0\n1 1 1\n");
        QTest::newRow("1D") << QStringLiteral("LUT_1D_SIZE 2\n0 0 0\n1 1 1\n");
        QTest::newRow("text") << QStringLiteral("LUT_3D_SIZE 2\nred green blue\n");
    }
    void unreadableLutReturnsInput()
    {
        QFETCH(QString, body);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.cube"));
        // The QFile lives only in this block, so its destructor has closed and flushed it before
        // Lut3D reads the path.
        if (!body.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(body.toUtf8());
        }
        Lumivex lumivex;
        const cv::Mat input = knownPicture();
        // Must come before the call. It also makes the warning a requirement, because QtTest fails
        // a test whose expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^LUT not applied")));
        QVERIFY(identical(lumivex.Lut3D(input, path), input));
    }

    void conversionsRoundTrip()
    {
        Lumivex lumivex;
        // Seven pixels of three bytes make 21 bytes, while QImage aligns its scan lines to four. A
        // conversion that took the row width for the row stride would shear the picture.
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(QColor(10, 120, 230));
        // The odd pixel lies at x 3, y 2, so exchanged axes would put it elsewhere, and its three
        // different channel values would show a swap of red and blue.
        image.setPixelColor(3, 2, QColor(250, 5, 60));
        const cv::Mat mat = lumivex.QImage2cvMat(image);
        QCOMPARE(mat.type(), CV_8UC3);
        QCOMPARE(mat.at<cv::Vec3b>(0, 0), cv::Vec3b(230, 120, 10)); // BGR
        const QImage back = lumivex.cvMat2QImage(mat);
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back.pixelColor(3, 2), QColor(250, 5, 60));
        // A null image and an empty matrix must convert into each other's empty form without an
        // error.
        QVERIFY(lumivex.QImage2cvMat(QImage()).empty());
        QVERIFY(lumivex.cvMat2QImage(cv::Mat()).isNull());
    }
};

BREVANTA_TEST_MAIN(TestLumivex)
#include "tst_lumivex.moc"
