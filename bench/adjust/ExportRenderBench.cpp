/*
 * Makes a synthetic 6000x4000 photo and an edit record with a crop, colour values, a turn and a
 * flip, then times full renders of it and prints the median against a 1.5 s target. Photo, record
 * and renderer are built before the clock starts, so the time covers apply alone. The thread count
 * is not set here: "one core" in the printed line relies on the caller, and main calls
 * cv::setNumThreads(1) first.
 */
#include "ExportRenderBench.h"

#include "editor/CEditRender.h"
#include "records/SImageModelData.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Odd, so the sorted times have a true middle: 3 / 2 picks index 1.
constexpr int kRenders = 3;

// The photo as the export reads it: 32-bit pixels, every hue, soft light.
QImage photo(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double wave = std::sin(x / 140.0) * std::cos(y / 110.0);
            // Stays within fromHsv's limits: at 6000x4000 hue runs 0 to 358, saturation 50 to 249
            // and value 80 to 220.
            line[x] = QColor::fromHsv(x * 359 / width, 50 + y * 200 / height, int(150 + 70 * wave)).rgb();
        }
    }
    return picture;
}

// Every adjustment of the colour record set, and every band.
std::unique_ptr<SColorSetting> everyColour(const QString& cube)
{
    auto colour = std::make_unique<SColorSetting>();
    colour->lut3DPath = cube;
    colour->temprature = 35;
    colour->tint = -20;
    colour->amount = -50;
    colour->size = 40;
    colour->roundness = 60;
    colour->feather = 50;
    colour->vigExposure = 10;
    colour->vigHighlight = 20;
    colour->colorExposure = 20;
    colour->brightness = 10;
    colour->contrast = 25;
    colour->vibrance = 30;
    colour->colorSaturation = 15;
    colour->highlight = -30;
    colour->shadows = 40;
    colour->whites = 10;
    colour->blacks = -10;
    for (int band = 0; band < SColorSetting::kBands; ++band) {
        colour->hue[size_t(band)] = 20 - 5 * band;
        colour->hslSaturation[size_t(band)] = 30 - 4 * band;
        colour->luminance[size_t(band)] = -15 + 3 * band;
    }
    return colour;
}

} // namespace

void printExportRender(const QString& cube)
{
    const QImage original = photo(6000, 4000);
    SImageModelData item;
    // Most of the picture, drawn on a 700x466 display of it.
    item.edit.clip = SClipRect{700, 466, 20, 15, 660, 436};
    item.edit.color = *everyColour(cube);
    item.edit.rotate = 90;
    item.edit.flipState = 1;
    const CEditRender render(item);

    std::vector<double> seconds;
    QSize size;
    for (int i = 0; i < kRenders; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const QImage out = render.apply(original);
        // No warm-up is dropped; the median keeps one slow first render from setting the result.
        // The clock is read while out is still alive, so freeing it is not counted.
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        size = out.size();
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    // The verdict uses the unrounded median, so 1.504 prints as 1.50 and still says "over".
    std::printf("export render: %.2f s (6000x4000 cut to %dx%d, every colour value, turn and flip; median of %d, "
                "one core; target 1.5 s%s)\n",
                median, size.width(), size.height(), kRenders, median <= 1.5 ? "" : ", over");
}
