// The cost of one slider step on the editor's largest working picture
// (1280x720), on one core: each filter alone, then each slider as the edit
// view drags it (the moved layer and every layer after it in the saved
// order, and the picture the view is handed) on a photo with a usual edit
// and on one with every value set, and that again with the filters' blocks on
// a pool of four; the last line holds the slowest one-core slider step.
// The floor is OpenCV's own cvtColor plus LUT on the same picture. A photo
// switch is measured by what it leaves on the GUI thread, against the full
// render that the loader thread now does for it. It also times the
// full-resolution render of an edited photo for export ("bench_adjust
// export" times that alone).

#include "ExportRenderBench.h"
#include "Lumivex.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "editor/SEditPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 30;

// A photo-like picture: smooth gradients of every hue with some texture.
cv::Mat testPicture()
{
    cv::Mat hsv(720, 1280, CV_8UC3);
    cv::RNG rng(7);
    for (int y = 0; y < hsv.rows; ++y)
        for (int x = 0; x < hsv.cols; ++x)
            hsv.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 180 / hsv.cols), uchar(60 + y * 180 / hsv.rows),
                                                 cv::saturate_cast<uchar>(90 + 120 * (x + y) / 2000.0 + rng.gaussian(8)));
    cv::Mat bgr;
    cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
    return bgr;
}

// Median milliseconds of kRuns runs (one warm-up first).
double timeMs(const std::function<void()>& step)
{
    step();
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

QString writeCube(const QString& folder)
{
    const int n = 33;
    QString text = QStringLiteral("LUT_3D_SIZE %1\n").arg(n);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                text += QStringLiteral("%1 %2 %3\n").arg(std::pow(r / 32.0, 0.9)).arg(g / 32.0).arg(std::pow(b / 32.0, 1.1));
    const QString path = folder + QStringLiteral("/warm.cube");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// Every colour value and band set; shift moves them all, so each switch
// changes every value and sends every signal.
SColorSetting everyValue(float shift)
{
    SColorSetting s;
    s.tint = 12 + shift;
    s.temprature = -30 + shift;
    s.amount = -60 + shift;
    s.size = 40 + shift;
    s.roundness = 30 + shift;
    s.feather = 50 + shift;
    s.vigExposure = 10 + shift;
    s.vigHighlight = 20 + shift;
    s.colorExposure = 5 + shift;
    s.brightness = 8 + shift;
    s.contrast = 15 + shift;
    s.vibrance = 20 + shift;
    s.colorSaturation = -40 + shift;
    s.highlight = -10 + shift;
    s.shadows = 20 + shift;
    s.whites = 5 + shift;
    s.blacks = -5 + shift;
    for (int band = 0; band < SColorSetting::kBands; ++band) {
        s.hue[size_t(band)] = 5.0f * band + shift;
        s.hslSaturation[size_t(band)] = -4.0f * band + shift;
        s.luminance[size_t(band)] = 3.0f * band + shift;
    }
    return s;
}

struct SwitchCost
{
    double gui = 0;    // median ms of install and the answer's pixmap
    double loader = 0; // median ms of making the photo ready
};

// Switches between two photos of the editor's largest working size: the
// loader thread's part (read, full render) and the GUI thread's (swap in,
// the colour panel following every value, the pixmap the view is given)
// timed apart.
SwitchCost photoSwitch(const QImage& picture, const QString& folder)
{
    const QString path = folder + QStringLiteral("/switch.png");
    picture.save(path);
    CImgEditProvider provider;
    // The colour panel as the edit view shows it, on the real engine.
    QQmlEngine engine;
    QQmlPropertyMap hub;
    hub.insert(QStringLiteral("imgMem"), QString());
    engine.rootContext()->setContextProperty(QStringLiteral("ModelMgr"), &hub);
    engine.rootContext()->setContextProperty(QStringLiteral("ImgProvider"), &provider);
    engine.rootContext()->setContextProperty(QStringLiteral("ImgColor"), provider.colorEdit());
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/preview/edit/CSubColor.qml")));
    const std::unique_ptr<QObject> panel(component.create());
    if (!panel)
        std::fprintf(stderr, "colour panel not made: %s\n", qPrintable(component.errorString()));
    std::vector<double> gui, loader;
    for (int i = 0; i <= kRuns; ++i) {
        const SColorSetting setting = everyValue(float(i % 2));
        const auto readyStart = std::chrono::steady_clock::now();
        const std::shared_ptr<SEditPicture> ready = CImgEditProvider::prepare(path, nullptr, &setting);
        const auto guiStart = std::chrono::steady_clock::now();
        const QString url = provider.install(*ready);
        QSize size;
        const QPixmap shown = provider.requestPixmap(url.mid(int(std::strlen("image://mem/"))), &size, QSize());
        const auto end = std::chrono::steady_clock::now();
        if (shown.isNull() || i == 0) // the first is the warm-up
            continue;
        loader.push_back(std::chrono::duration<double, std::milli>(guiStart - readyStart).count());
        gui.push_back(std::chrono::duration<double, std::milli>(end - guiStart).count());
    }
    auto median = [](std::vector<double>& ms) {
        if (ms.empty())
            return -1.0;
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        return ms[ms.size() / 2];
    };
    return {median(gui), median(loader)};
}

// A usual edit: white balance, colour, one hue band and a vignette.
SColorSetting usualEdit()
{
    SColorSetting s;
    s.temprature = 20;
    s.contrast = 15;
    s.colorSaturation = -20;
    s.hue[1] = 10;
    s.hslSaturation[1] = 15;
    s.amount = -30;
    s.size = 40;
    s.feather = 50;
    return s;
}

// One step of each slider as the edit view makes it while the slider is
// dragged, on a photo with the given values: the provider's call (the moved
// layer and every layer after it in the saved order) and the picture the
// view is handed. Sliders in the order their layers run; the step alternates
// the slider's value, so each one renders. Answers the slowest median.
double printDrags(const QImage& picture, const QString& folder, const SColorSetting& values, const char* edit)
{
    const QString path = folder + QStringLiteral("/drag.png");
    picture.save(path);
    CImgEditProvider provider;
    const QString first = provider.install(*CImgEditProvider::prepare(path, nullptr, &values));
    if (first.isEmpty()) {
        std::fprintf(stderr, "photo not rendered\n");
        return -1;
    }
    const SColorSetting& v = values;
    int turn = 0;
    // The value a step moves to: one slider unit either side of its start.
    auto moved = [&](float start) { return start + ((++turn % 2) ? 1.0f : -1.0f); };
    struct Slider { std::string name; std::function<QString()> step; };
    std::vector<Slider> sliders;
    sliders.push_back({"Exposure", [&] { return provider.exColor(moved(v.colorExposure), v.brightness, v.contrast, v.vibrance, v.colorSaturation); }});
    for (int band = 1; band < SColorSetting::kBands; ++band) {
        const auto b = size_t(band);
        sliders.push_back({"HSL band " + std::to_string(band),
                           [&, band, b] { return provider.hsl(band, moved(v.hue[b]), v.hslSaturation[b], v.luminance[b]); }});
    }
    sliders.push_back({"Vignette", [&] { return provider.vignette(moved(v.amount), v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight); }});
    sliders.push_back({"Temperature", [&] { return provider.whiteBalance(moved(v.temprature), v.tint); }});

    std::printf("slider steps, %s, layers in the saved order (call and the view's pixmap):\n", edit);
    double slowest = 0;
    for (const Slider& slider : sliders) {
        bool ok = true;
        const double ms = timeMs([&] {
            const QString url = slider.step();
            QSize size;
            const QPixmap shown = provider.requestPixmap(url.mid(int(std::strlen("image://mem/"))), &size, QSize());
            ok = ok && !url.isEmpty() && !shown.isNull();
        });
        slowest = std::max(slowest, ms);
        std::printf("  %-14s %8.2f ms per step%s%s\n", slider.name.c_str(), ms, ms <= 16.0 ? "" : "  (over 16 ms)",
                    ok ? "" : "  (no picture)");
    }
    return slowest;
}

} // namespace

int main(int argc, char** argv)
{
    // A pixmap, what the view is handed, needs the GUI application.
    QGuiApplication app(argc, argv);
    cv::setNumThreads(1);
    QTemporaryDir scratch;
    // "bench_adjust export" times the export render alone, for profiling it.
    if (app.arguments().contains(QStringLiteral("export"))) {
        printExportRender(writeCube(scratch.path()));
        return 0;
    }
    const cv::Mat base = testPicture();
    const QString cube = writeCube(scratch.path());
    Lumivex lumivex;
    volatile int sink = 0;
    auto step = [&](const std::function<cv::Mat(cv::Mat)>& filter) {
        return [&, filter] { sink += filter(base.clone()).rows; };
    };

    struct Row { const char* name; std::function<void()> run; };
    const std::vector<Row> rows = {
        {"WhiteBalance", step([&](cv::Mat m) { return lumivex.WhiteBalance(m, 35, -20); })},
        {"Lut3D", step([&](cv::Mat m) { return lumivex.Lut3D(m, cube); })},
        {"Color", step([&](cv::Mat m) { return lumivex.Color(m, 20, 10, 25, 30, 15); })},
        {"Light", step([&](cv::Mat m) { return lumivex.Light(m, -30, 40, 10, -10); })},
        {"HSL", step([&](cv::Mat m) { return lumivex.HSL(m, 3, 40, 30, -20); })},
        {"Vignette", step([&](cv::Mat m) { return lumivex.Vignette(m, -50, 40, 60, 50, 10, 20); })},
    };

    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(255.0 * std::pow(i / 255.0, 0.8));
    const double floor = timeMs([&] {
        cv::Mat hsv, out;
        cv::cvtColor(base, hsv, cv::COLOR_BGR2HSV);
        cv::LUT(hsv, lut, out);
        sink += out.rows;
    });
    std::printf("picture 1280x720, median of %d steps, one core\n", kRuns);
    std::printf("%-14s %8.2f ms (cvtColor + LUT floor)\n", "floor", floor);

    double slowest = 0;
    for (const Row& row : rows) {
        const double ms = timeMs(row.run);
        slowest = std::max(slowest, ms);
        std::printf("%-14s %8.2f ms per step%s\n", row.name, ms, ms < 16.0 ? "" : "  (over 16 ms)");
    }

    QImage source(1280, 720, QImage::Format_RGB888);
    for (int y = 0; y < base.rows; ++y)
        for (int x = 0; x < base.cols; ++x) {
            const cv::Vec3b p = base.at<cv::Vec3b>(y, x);
            source.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    const double usualDrag = printDrags(source, scratch.path(), usualEdit(), "a usual edit (5 sliders and a band set)");
    const double slowestDrag = printDrags(source, scratch.path(), everyValue(0), "every value set");
    // The same with the filters' blocks spread over a pool of four.
    cv::setNumThreads(4);
    const double pooledDrag = printDrags(source, scratch.path(), everyValue(0), "every value set, pool of 4");
    cv::setNumThreads(1);

    const SwitchCost cost = photoSwitch(source, scratch.path());
    std::printf("switch: %.2f ms on the GUI thread%s (%.1f%% of the %.2f ms full render, which runs on the loader thread)\n",
                cost.gui, cost.gui <= 8.0 ? "" : "  (over 8 ms)", cost.loader > 0 ? 100.0 * cost.gui / cost.loader : 0.0,
                cost.loader);
    printExportRender(cube);

    std::printf("single filters: slowest %.2f ms per step, %.1f x floor\n", slowest, floor > 0 ? slowest / floor : 0.0);
    std::printf("usual edit: slowest slider step %.2f ms; every value set with a pool of 4: %.2f ms\n", usualDrag,
                pooledDrag);
    std::printf("adjust: slowest slider step %.2f ms (target 16 ms%s), %.1f x floor\n", slowestDrag,
                slowestDrag <= 16.0 ? "" : ", over", floor > 0 ? slowestDrag / floor : 0.0);
    return sink == -1;
}
