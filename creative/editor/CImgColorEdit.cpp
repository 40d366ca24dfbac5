#include "editor/CImgColorEdit.h"

#include "Lumivex.h"
#include "base/Utilities.h"
#include "editor/CImgColorEditCache.h"

namespace {

constexpr int kBands = SColorSetting::kBands;

CImgColorEdit::ExColorType bandLayer(int band)
{
    return CImgColorEdit::ExColorType(CImgColorEdit::HSLType_0 + band);
}

// Makes the base leave out exactly the live layer; the base is reused when it
// already does.
bool prepareBase(CImgColorEditCache& cache, const SColorSetting& v, CImgColorEdit::ExColorType live,
                 Lumivex& lumivex)
{
    if (cache.cached == live && !cache.base.empty())
        return true;
    if (cache.source.isNull())
        return false;
    cv::Mat picture = lumivex.QImage2cvMat(cache.source);
    if (live != CImgColorEdit::WhiteBalanceType)
        picture = lumivex.WhiteBalance(picture, v.temprature, v.tint);
    if (!v.lut3DPath.isEmpty())
        picture = lumivex.Lut3D(picture, v.lut3DPath);
    if (live != CImgColorEdit::ColorType)
        picture = lumivex.Color(picture, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
    if (live != CImgColorEdit::LightType)
        picture = lumivex.Light(picture, v.highlight, v.shadows, v.whites, v.blacks);
    // Band 0 is never part of the base: it only takes part while live.
    for (int band = 1; band < kBands; ++band) {
        if (live != bandLayer(band))
            picture = lumivex.HSL(picture, band, v.hue[size_t(band)], v.hslSaturation[size_t(band)],
                                  v.luminance[size_t(band)]);
    }
    if (live != CImgColorEdit::VignetteType)
        picture = lumivex.Vignette(picture, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
    if (picture.empty())
        return false;
    cache.base = picture;
    cache.cached = live;
    return true;
}

// The live layer goes last, on a copy, so the base stays for the next step.
bool renderLayer(CImgColorEditCache& cache, const SColorSetting& v, CImgColorEdit::ExColorType live,
                 Lumivex& lumivex)
{
    if (!prepareBase(cache, v, live, lumivex))
        return false;
    cv::Mat picture = cache.base.clone();
    switch (live) {
    case CImgColorEdit::WhiteBalanceType: picture = lumivex.WhiteBalance(picture, v.temprature, v.tint); break;
    case CImgColorEdit::ColorType:
        picture = lumivex.Color(picture, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
        break;
    case CImgColorEdit::LightType: picture = lumivex.Light(picture, v.highlight, v.shadows, v.whites, v.blacks); break;
    case CImgColorEdit::VignetteType:
        picture = lumivex.Vignette(picture, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
        break;
    default: {
        const int band = live - CImgColorEdit::HSLType_0;
        if (band >= 0 && band < kBands)
            picture = lumivex.HSL(picture, band, v.hue[size_t(band)], v.hslSaturation[size_t(band)],
                                  v.luminance[size_t(band)]);
        break;
    }
    }
    cache.result = picture;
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
    m_cache->cached = NoColorType;
}

void CImgColorEdit::invalidate()
{
    m_cache->cached = NoColorType;
}

CImgColorEdit::ExColorType CImgColorEdit::cachedLayer() const
{
    return m_cache->cached;
}

void CImgColorEdit::reset()
{
    invalidate();
    writeAll(SColorSetting());
}

void CImgColorEdit::fromSetting(const SColorSetting* setting)
{
    if (setting)
        writeAll(*setting);
}

std::unique_ptr<CImgColorEditCache> CImgColorEdit::renderAll(const QImage& source, const SColorSetting& values,
                                                             Lumivex& lumivex)
{
    auto cache = std::make_unique<CImgColorEditCache>();
    cache->source = source;
    if (!renderLayer(*cache, values, WhiteBalanceType, lumivex))
        return nullptr;
    return cache;
}

void CImgColorEdit::adopt(std::unique_ptr<CImgColorEditCache> cache, const SColorSetting* values)
{
    m_cache = cache ? std::move(cache) : std::make_unique<CImgColorEditCache>();
    writeAll(values ? *values : SColorSetting());
}

void CImgColorEdit::writeAll(const SColorSetting& setting)
{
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
    m_values.temprature = temprature;
    m_values.tint = tint;
    return render(WhiteBalanceType);
}

bool CImgColorEdit::applyColor(float exposure, float brightness, float contrast, float vibrance, float saturation)
{
    m_values.colorExposure = exposure;
    m_values.brightness = brightness;
    m_values.contrast = contrast;
    m_values.vibrance = vibrance;
    m_values.colorSaturation = saturation;
    return render(ColorType);
}

bool CImgColorEdit::applyLight(float highlights, float shadows, float whites, float blacks)
{
    m_values.highlight = highlights;
    m_values.shadows = shadows;
    m_values.whites = whites;
    m_values.blacks = blacks;
    return render(LightType);
}

bool CImgColorEdit::applyHsl(int band, float hue, float saturation, float luminance)
{
    if (band < 0 || band >= kBands)
        return false;
    m_values.hue[size_t(band)] = hue;
    m_values.hslSaturation[size_t(band)] = saturation;
    m_values.luminance[size_t(band)] = luminance;
    return render(bandLayer(band));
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
    return render(VignetteType);
}

bool CImgColorEdit::result(QImage& image) const
{
    if (m_cache->result.empty())
        return false;
    const QImage converted = m_adjuster ? m_adjuster->cvMat2QImage(m_cache->result) : Lumivex().cvMat2QImage(m_cache->result);
    if (converted.isNull())
        return false;
    image = converted;
    return true;
}

bool CImgColorEdit::render(ExColorType live)
{
    return renderLayer(*m_cache, m_values, live, adjuster());
}
