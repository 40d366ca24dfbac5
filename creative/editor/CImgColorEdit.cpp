/*
 * Runs a photo's colour settings as a chain of layers and keeps the picture entering each layer,
 * so that a changed value reruns the chain only from its own layer on. The picture is first split
 * into a palette of its distinct colours and an index; the early layers see only the palette, and
 * joinColours() rebuilds the full picture for the later ones. The apply methods store values and
 * go through render() to renderChain(), which works on the cache that result() reads. A source has
 * to be set, or a filled cache adopted, before a render can succeed.
 */
#include "editor/CImgColorEdit.h"

#include "Lumivex.h"
#include "base/Utilities.h"
#include "editor/CColourSlots.h"
#include "editor/CImgColorEditCache.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Cache = CImgColorEditCache;

constexpr int kBands = SColorSetting::kBands;

// Band 1 to 8 of a band layer.
int bandOf(int layer)
{
    // The first band layer gives 1, not 0, so the answer indexes the band arrays of SColorSetting
    // directly.
    return layer - Cache::FirstBandLayer + 1;
}

// Whether the values of one layer are the same in a and b.
bool sameLayer(int layer, const SColorSetting& a, const SColorSetting& b)
{
    // Each case has to list the same values that runLayer() passes for that layer. A value used
    // there but not compared here could change without the layer running again.
    switch (layer) {
    case Cache::Lut3DLayer: return a.lut3DPath == b.lut3DPath;
    case Cache::ColorLayer:
        return a.colorExposure == b.colorExposure && a.brightness == b.brightness && a.contrast == b.contrast
            && a.vibrance == b.vibrance && a.colorSaturation == b.colorSaturation;
    case Cache::LightLayer:
        return a.highlight == b.highlight && a.shadows == b.shadows && a.whites == b.whites && a.blacks == b.blacks;
    case Cache::VignetteLayer:
        return a.amount == b.amount && a.size == b.size && a.roundness == b.roundness && a.feather == b.feather
            && a.vigExposure == b.vigExposure && a.vigHighlight == b.vigHighlight;
    case Cache::WhiteBalanceLayer: return a.temprature == b.temprature && a.tint == b.tint;
    default: {
        const auto band = size_t(bandOf(layer));
        return a.hue[band] == b.hue[band] && a.hslSaturation[band] == b.hslSaturation[band]
            && a.luminance[band] == b.luminance[band];
    }
    }
}

// The first layer whose values differ between a and b; LayerCount when none does.
int firstChanged(const SColorSetting& a, const SColorSetting& b)
{
    // Layer numbers are also the running order, so the lowest one that differs is where the chain
    // has to restart.
    for (int layer = 0; layer < Cache::LayerCount; ++layer) {
        if (!sameLayer(layer, a, b))
            return layer;
    }
    return Cache::LayerCount;
}

// Runs one layer over picture, which is the one-row palette up to kLastColourLayer and the full
// picture after it. Layers up to that point may therefore depend only on a pixel's colour, not on
// where it lies. An empty answer counts as a failure in renderChain().
cv::Mat runLayer(int layer, const cv::Mat& picture, const SColorSetting& v, Lumivex& lumivex)
{
    switch (layer) {
    // Without a LUT the same Mat is handed on, and its copies share pixels, so two kept pictures
    // can be one buffer and neither may be written in place.
    case Cache::Lut3DLayer: return v.lut3DPath.isEmpty() ? picture : lumivex.Lut3D(picture, v.lut3DPath);
    case Cache::ColorLayer:
        return lumivex.Color(picture, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
    case Cache::LightLayer: return lumivex.Light(picture, v.highlight, v.shadows, v.whites, v.blacks);
    case Cache::VignetteLayer:
        return lumivex.Vignette(picture, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
    case Cache::WhiteBalanceLayer: return lumivex.WhiteBalance(picture, v.temprature, v.tint);
    default: {
        const int band = bandOf(layer);
        return lumivex.HSL(picture, band, v.hue[size_t(band)], v.hslSaturation[size_t(band)],
                           v.luminance[size_t(band)]);
    }
    }
}

// A colour's hue in 360 steps, greys last: the order of the palette.
int hueStep(quint32 colour)
{
    const int r = int(colour >> 16 & 0xFF), g = int(colour >> 8 & 0xFF), b = int(colour & 0xFF);
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), chroma = mx - mn;
    // A grey has no chroma to divide by; step 360 lies just past the real hues, 0 to 359.
    if (chroma == 0)
        return 360;
    int sixths = 0, num = 0;
    if (mx == r)
        num = g - b;
    else if (mx == g)
        sixths = 2, num = b - r;
    else
        sixths = 4, num = r - g;
    // Reds leaning to blue come out negative and are wrapped round: for red 255, green 0, blue
    // 128, num is -128 and 60 * -128 / 255 is -30, which becomes 330.
    return ((sixths * 60 + 60 * num / chroma) % 360 + 360) % 360;
}

// The distinct colours of picture (8-bit BGR) as a one-row palette, and
// each pixel's slot in it. The palette runs by hue, so that neighbouring
// colours mostly fall in the same HSL bands and a band passes over the
// rest of them quickly.
void splitColours(const cv::Mat& picture, cv::Mat& palette, cv::Mat& index)
{
    // Packs blue, green, red bytes as 0xRRGGBB, the order hueStep() and the palette writing below
    // unpack.
    auto key = [](const uchar* bgr) { return quint32(bgr[2]) << 16 | quint32(bgr[1]) << 8 | bgr[0]; };
    CColourSlots found;
    for (int y = 0; y < picture.rows; ++y) {
        const uchar* px = picture.ptr<uchar>(y);
        for (int x = 0; x < picture.cols; ++x, px += 3)
            found.mark(key(px));
    }
    // Both colours() and slot() are used only after ranking, and they have to agree: the k-th
    // colour is the one whose slot is k.
    found.rank();
    const std::vector<quint32> colours = found.colours();
    // A counting sort by hue: place[slot] is the colour's place in the palette.
    std::vector<int> steps(colours.size());
    // Steps run from 0 to 360 and each is counted one entry higher, so the highest index is 361
    // and 362 entries are needed.
    std::array<int, 362> start{};
    for (size_t k = 0; k < colours.size(); ++k) {
        steps[k] = hueStep(colours[k]);
        ++start[size_t(steps[k]) + 1];
    }
    // Turns the counts into first places: with two colours at step 0 and three at step 1, start
    // becomes 0, 2, 5, so step 1 begins at place 2.
    for (size_t step = 1; step < start.size(); ++step)
        start[step] += start[step - 1];
    std::vector<qint32> place(colours.size());
    palette.create(1, int(colours.size()), CV_8UC3);
    uchar* out = palette.ptr<uchar>(0);
    for (size_t k = 0; k < colours.size(); ++k) {
        // Taking the place and moving it on gives colours of equal hue consecutive places, in the
        // order colours() lists them.
        const int at = start[size_t(steps[k])]++;
        place[k] = at;
        uchar* colour = out + 3 * size_t(at);
        colour[0] = uchar(colours[k]);
        colour[1] = uchar(colours[k] >> 8);
        colour[2] = uchar(colours[k] >> 16);
    }
    index.create(picture.rows, picture.cols, CV_32S);
    for (int y = 0; y < picture.rows; ++y) {
        const uchar* px = picture.ptr<uchar>(y);
        auto* slot = index.ptr<qint32>(y);
        // The index stores the place after sorting by hue, not the slot, because the palette's
        // columns are in that sorted order.
        for (int x = 0; x < picture.cols; ++x, px += 3)
            slot[x] = place[found.slot(key(px))];
    }
}

// The picture whose pixels are the palette's colours at index.
cv::Mat joinColours(const cv::Mat& palette, const cv::Mat& index)
{
    // The index holds positions, not colours, so the layers may change the palette's colours but
    // must keep its width, its order and its three bytes per colour.
    cv::Mat picture(index.rows, index.cols, CV_8UC3);
    const uchar* colours = palette.ptr<uchar>(0);
    for (int y = 0; y < index.rows; ++y) {
        const auto* slot = index.ptr<qint32>(y);
        uchar* px = picture.ptr<uchar>(y);
        for (int x = 0; x < index.cols; ++x, px += 3) {
            const uchar* colour = colours + 3 * size_t(slot[x]);
            px[0] = colour[0];
            px[1] = colour[1];
            px[2] = colour[2];
        }
    }
    return picture;
}

// Brings the cache to the values v: the layers from the first one that
// changed (or was never made) run again, each from the picture kept before
// it; nothing runs when the result already holds v.
bool renderChain(Cache& cache, const SColorSetting& v, Lumivex& lumivex)
{
    if (cache.source.isNull())
        return false;
    const int changed = firstChanged(cache.made, v);
    // Equal values alone are not enough: made is set before the layers run, so after a failed run
    // it matches v although no result was finished.
    if (cache.complete && changed == Cache::LayerCount)
        return true;
    // Only a layer whose entering picture is kept can run again.
    const int from = cache.ready == 0 ? 0 : std::min(changed, cache.ready - 1);
    // The pictures kept up to from stay valid under v, since no layer before from has changed
    // values.
    cache.made = v;
    cache.complete = false;
    if (from == 0) {
        // Nothing counts as kept while the palette and index are rebuilt, so a failed conversion
        // makes the next call start from the source again.
        cache.ready = 0;
        const cv::Mat picture = lumivex.QImage2cvMat(cache.source);
        if (picture.empty())
            return false;
        splitColours(picture, cache.before[0], cache.index);
    }
    // Drops the pictures behind the restart before any layer runs. If five were kept and layer 2
    // changed, from is 2 and ready becomes 3: before[0] to before[2] remain. Should layer 2 then
    // fail, the next call tries it again from before[2].
    cache.ready = from + 1;
    for (int layer = from; layer < Cache::LayerCount; ++layer) {
        cv::Mat out = runLayer(layer, cache.before[size_t(layer)], v, lumivex);
        if (out.empty())
            return false;
        // The index was made with before[0] and is reused by restarts at a later layer, so the two
        // always have to come from the same split.
        if (layer == Cache::kLastColourLayer)
            out = joinColours(out, cache.index);
        if (layer + 1 == Cache::LayerCount) {
            cache.result = out;
            break;
        }
        cache.before[size_t(layer) + 1] = out;
        // Entries 0 to layer + 1 are now filled, which makes layer + 2 of them.
        cache.ready = layer + 2;
    }
    cache.complete = true;
    return true;
}

} // namespace

CImgColorEdit::CImgColorEdit(QObject* parent)
    : QObject(parent)
    , m_cache(std::make_unique<CImgColorEditCache>())
{
}

CImgColorEdit::~CImgColorEdit() = default;

void CImgColorEdit::setAdjuster(std::unique_ptr<Lumivex> adjuster)
{
    // The kept pictures came from the previous adjuster and cannot be mixed with the new one's. A
    // null adjuster is allowed: adjuster() creates a default one when next needed.
    m_adjuster = std::move(adjuster);
    invalidate();
}

Lumivex& CImgColorEdit::adjuster()
{
    if (!m_adjuster)
        m_adjuster = std::make_unique<Lumivex>();
    return *m_adjuster;
}

void CImgColorEdit::write(float& field, float value, void (CImgColorEdit::*changed)())
{
    // A value that fuzzyEqual() takes as the same is dropped: the field keeps its old value and no
    // signal goes out.
    if (fuzzyEqual(field, value))
        return;
    field = value;
    emit(this->*changed)();
}

void CImgColorEdit::setLut3DPath(const QString& value)
{
    if (value == m_values.lut3DPath)
        return;
    m_values.lut3DPath = value;
    emit lut3DPathChanged();
}

void CImgColorEdit::setSource(const QImage& source)
{
    m_cache->source = source;
    invalidate();
}

void CImgColorEdit::invalidate()
{
    // A ready of 0 forces the restart at the source, and clearing complete stops renderChain()
    // from returning early. The last result stays in place until another render finishes.
    m_cache->ready = 0;
    m_cache->complete = false;
}

bool CImgColorEdit::isRendered() const
{
    return m_cache->complete && m_cache->made == m_values;
}

void CImgColorEdit::reset()
{
    invalidate();
    writeAll(SColorSetting());
}

void CImgColorEdit::fromSetting(const SColorSetting* setting)
{
    // A null setting leaves the current values as they are, unlike adopt(), which then goes back
    // to the defaults.
    if (setting)
        writeAll(*setting);
}

std::unique_ptr<CImgColorEditCache> CImgColorEdit::renderAll(const QImage& source, const SColorSetting& values,
                                                             Lumivex& lumivex)
{
    // Works only on its arguments and a cache of its own, leaving the object's cache and values
    // alone until adopt() takes the answer over. A failed chain gives null, not a partly filled
    // cache.
    auto cache = std::make_unique<CImgColorEditCache>();
    cache->source = source;
    if (!renderChain(*cache, values, lumivex))
        return nullptr;
    return cache;
}

void CImgColorEdit::adopt(std::unique_ptr<CImgColorEditCache> cache, const SColorSetting* values)
{
    // The cache is replaced before the values are written, so a slot called by a change signal
    // already finds the new one. A null cache leaves an empty one without a source, and renders
    // fail until setSource() is called.
    m_cache = cache ? std::move(cache) : std::make_unique<CImgColorEditCache>();
    writeAll(values ? *values : SColorSetting());
}

void CImgColorEdit::writeAll(const SColorSetting& setting)
{
    // Goes through the setters instead of assigning m_values, so that changed values are
    // signalled. Signals go out midway: at lut3DPathChanged the values written below it are still
    // the old ones.
    setTint(setting.tint);
    setTemprature(setting.temprature);
    setAmount(setting.amount);
    setSize(setting.size);
    setRoundness(setting.roundness);
    setFeather(setting.feather);
    setVigExposure(setting.vigExposure);
    setVigHighlight(setting.vigHighlight);
    setLut3DPath(setting.lut3DPath);
    setColorExposure(setting.colorExposure);
    setBrightness(setting.brightness);
    setContrast(setting.contrast);
    setVibrance(setting.vibrance);
    setColorSaturation(setting.colorSaturation);
    setHighlight(setting.highlight);
    setShadows(setting.shadows);
    setWhites(setting.whites);
    setBlacks(setting.blacks);
    setHue0(setting.hue[0]);
    setHsl0Saturation(setting.hslSaturation[0]);
    setLuminance0(setting.luminance[0]);
    setHue1(setting.hue[1]);
    setHsl1Saturation(setting.hslSaturation[1]);
    setLuminance1(setting.luminance[1]);
    setHue2(setting.hue[2]);
    setHsl2Saturation(setting.hslSaturation[2]);
    setLuminance2(setting.luminance[2]);
    setHue3(setting.hue[3]);
    setHsl3Saturation(setting.hslSaturation[3]);
    setLuminance3(setting.luminance[3]);
    setHue4(setting.hue[4]);
    setHsl4Saturation(setting.hslSaturation[4]);
    setLuminance4(setting.luminance[4]);
    setHue5(setting.hue[5]);
    setHsl5Saturation(setting.hslSaturation[5]);
    setLuminance5(setting.luminance[5]);
    setHue6(setting.hue[6]);
    setHsl6Saturation(setting.hslSaturation[6]);
    setLuminance6(setting.luminance[6]);
    setHue7(setting.hue[7]);
    setHsl7Saturation(setting.hslSaturation[7]);
    setLuminance7(setting.luminance[7]);
    setHue8(setting.hue[8]);
    setHsl8Saturation(setting.hslSaturation[8]);
    setLuminance8(setting.luminance[8]);
}

bool CImgColorEdit::applyWhiteBalance(float temprature, float tint)
{
    // Stored directly, without a change signal, and kept even if the render fails. The render
    // covers all of m_values, which is why CEditRender::mapColours() can call this after
    // fromSetting() to run a whole setting.
    m_values.temprature = temprature;
    m_values.tint = tint;
    return render();
}

bool CImgColorEdit::applyColor(float exposure, float brightness, float contrast, float vibrance, float saturation)
{
    m_values.colorExposure = exposure;
    m_values.brightness = brightness;
    m_values.contrast = contrast;
    m_values.vibrance = vibrance;
    m_values.colorSaturation = saturation;
    return render();
}

bool CImgColorEdit::applyLight(float highlights, float shadows, float whites, float blacks)
{
    m_values.highlight = highlights;
    m_values.shadows = shadows;
    m_values.whites = whites;
    m_values.blacks = blacks;
    return render();
}

bool CImgColorEdit::applyHsl(int band, float hue, float saturation, float luminance)
{
    // Refused before anything is stored, since band indexes the arrays directly.
    if (band < 0 || band >= kBands)
        return false;
    m_values.hue[size_t(band)] = hue;
    m_values.hslSaturation[size_t(band)] = saturation;
    m_values.luminance[size_t(band)] = luminance;
    return render();
}

bool CImgColorEdit::applyVignette(float amount, float size, float roundness, float feather, float exposure,
                                  float highlight)
{
    m_values.amount = amount;
    m_values.size = size;
    m_values.roundness = roundness;
    m_values.feather = feather;
    m_values.vigExposure = exposure;
    m_values.vigHighlight = highlight;
    return render();
}

bool CImgColorEdit::result(QImage& image) const
{
    // Gives the last result that was finished, which may be older than the current values;
    // isRendered() tells whether the two match.
    if (m_cache->result.empty())
        return false;
    // A const method cannot call adjuster(), which may create the member, so a temporary one
    // converts when none exists yet.
    const QImage converted = m_adjuster ? m_adjuster->cvMat2QImage(m_cache->result) : Lumivex().cvMat2QImage(m_cache->result);
    if (converted.isNull())
        return false;
    // Assigned only on success, so the caller's image is untouched when this answers false.
    image = converted;
    return true;
}

bool CImgColorEdit::render()
{
    return renderChain(*m_cache, m_values, adjuster());
}
