#include "TitleDrawing.h"

#include "CTitleTextRenderer.h"
#include "TorvelleState.h"
#include "Utf8.h"

#include <cmath>
#include <memory>

namespace torvelle {
namespace {

// The height that animation kind 3 rises from, whatever the background's.
constexpr int kRiseBase = 1080;

// Truncates towards zero; values outside int (from absurd title positions)
// are held at its limits instead of overflowing.
int truncated(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// The first (count * p) characters of a UTF-8 text.
std::string typedPart(const std::string& text, double p)
{
    const std::u32string codes = decodeUtf8(text);
    const auto shown = static_cast<size_t>(truncated(static_cast<double>(codes.size()) * p));
    return encodeUtf8(std::u32string_view(codes).substr(0, shown));
}

// Every kind places its line by one rule: (x, y) is the middle of the
// line's bottom edge once its animation has finished, so a text of any length
// is centred where the template's text was, and the canvas shows it there.
// The extent is measured at the size drawn this frame, so the growing and
// shrinking kinds stay centred on their anchor.
bool placeTitle(int backgroundWidth, TextInfo& title, CTitleTextRenderer& renderer, double p)
{
    const int kind = title.animationType;
    if (kind < 0 || kind > 7)
        return false;
    if (kind == 5)
        renderer.setFont(truncated((p * 0.5 + 0.5) * title.fontSize), 0, 0.5, 0.1);
    else if (kind == 6)
        renderer.setFont(truncated((1.5 - p * 0.5) * title.fontSize), 0, 0.5, 0.1);
    const cv::Size extent = renderer.measure(title.text, title.vertical);
    title.textWidth = extent.width;
    title.textHeight = extent.height;
    const double w = title.textWidth;
    const double h = title.textHeight;
    const double x0 = static_cast<double>(title.x) - title.textWidth / 2;
    const double y0 = static_cast<double>(title.y) - h;
    title.curX = truncated(x0);
    title.curY = truncated(y0);
    switch (kind) {
    case 1:
        title.curX = truncated(truncated((x0 + w) * p) - w);
        break;
    case 2:
        title.curX = truncated(truncated((backgroundWidth - x0) * (1 - p)) + x0);
        break;
    case 3:
        title.curY = truncated(truncated((h - y0 + kRiseBase) * (1 - p)) - h);
        break;
    case 4:
        title.curY = truncated(truncated((h + y0) * p) - h);
        break;
    default:
        break;
    }
    return kind != 3 || title.curY > 0;
}

void prepareRenderer(TextInfo& title)
{
    if (title.renderer)
        return;
    title.renderer = std::make_shared<CTitleTextRenderer>();
    title.renderer->init(title.fontPath, title.text);
    title.renderer->setFont(title.fontSize, 0, 0.5, 0.1);
}

} // namespace

cv::Mat drawFinishedTitle(TextInfo& title)
{
    prepareRenderer(title);
    // Finished, every kind stands where kind 0 does, so the background's
    // width plays no part; kind 3, which the video shows only while it
    // rises, is shown where it would rest.
    placeTitle(0, title, *title.renderer, 1.0);
    if (title.textWidth <= 0 || title.textHeight <= 0)
        return cv::Mat();
    cv::Mat picture(title.textHeight, title.textWidth, CV_8UC3, cv::Scalar::all(0));
    cv::Point position(0, 0);
    title.renderer->putText(picture, title.text, position, cv::Scalar::all(255), title.vertical);
    cv::Mat glyphs;
    cv::extractChannel(picture, glyphs, 0);
    return glyphs;
}

double titleProgress(float t, float startTime, float duration)
{
    // 0 / 0 counts as finished, as does any other quotient that is not a number.
    if (duration == 0.0f)
        return 1.0;
    double p = static_cast<double>((t - startTime) / duration);
    if (!(p < 1))
        p = 1;
    if (!(p > 0))
        p = 0;
    return p;
}

void drawTitles(TorvelleState& state, cv::Mat& picture, float t)
{
    if (!state.titlesSet || state.titles.isEmpty())
        return;
    for (TextInfo& title : state.titles) {
        if (t < title.startTime)
            continue;
        const double p = titleProgress(t, title.startTime, title.duration);
        state.progress = p;
        if (!title.renderer)
            state.fontPath = title.fontPath;
        prepareRenderer(title);
        if (!placeTitle(state.backgroundSize.width(), title, *title.renderer, p))
            continue;
        cv::Point position(title.curX, title.curY);
        const std::string text = title.animationType == 7 ? typedPart(title.text, p) : title.text;
        title.renderer->putText(picture, text, position, cv::Scalar(title.blue, title.green, title.red),
                                title.vertical);
    }
}

} // namespace torvelle
