#include "editor/CImgColorEdit.h"

#include "Lumivex.h"
#include "base/Utilities.h"

struct CImgColorEditCache
{
    cv::Mat base;   // the source with every adjustment but the cached layer
    cv::Mat result; // the last adjusted picture
};

namespace {

constexpr int kBands = SColorSetting::kBands;

CImgColorEdit::ExColorType bandLayer(int band)
{
    return CImgColorEdit::ExColorType(CImgColorEdit::HSLType_0 + band);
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
    m_source = source;
    m_cached = NoColorType;
}

void CImgColorEdit::invalidate()
{
    m_cached = NoColorType;
}

void CImgColorEdit::reset()
{
    m_cached = NoColorType;
    setTint(0);
    setTemprature(0);
    setAmount(0);
    setSize(0);
    setRoundness(0);
    setFeather(0);
    setVigExposure(0);
    setVigHighlight(0);
    setLut3DPath(QString());
    setColorExposure(0);
    setBrightness(0);
    setContrast(0);
    setVibrance(0);
    setColorSaturation(0);
    setHighlight(0);
    setShadows(0);
    setWhites(0);
    setBlacks(0);
    setHue0(0);
    setHsl0Saturation(0);
    setLuminance0(0);
    setHue1(0);
    setHsl1Saturation(0);
    setLuminance1(0);
    setHue2(0);
    setHsl2Saturation(0);
    setLuminance2(0);
    setHue3(0);
    setHsl3Saturation(0);
    setLuminance3(0);
    setHue4(0);
    setHsl4Saturation(0);
    setLuminance4(0);
    setHue5(0);
    setHsl5Saturation(0);
    setLuminance5(0);
    setHue6(0);
    setHsl6Saturation(0);
    setLuminance6(0);
    setHue7(0);
    setHsl7Saturation(0);
    setLuminance7(0);
    setHue8(0);
    setHsl8Saturation(0);
    setLuminance8(0);
}

void CImgColorEdit::fromSetting(const SColorSetting* setting)
{
    if (!setting)
        return;
    setTint(setting->tint);
    setTemprature(setting->temprature);
    setAmount(setting->amount);
    setSize(setting->size);
    setRoundness(setting->roundness);
    setFeather(setting->feather);
    setVigExposure(setting->vigExposure);
    setVigHighlight(setting->vigHighlight);
    setLut3DPath(setting->lut3DPath);
    setColorExposure(setting->colorExposure);
    setBrightness(setting->brightness);
    setContrast(setting->contrast);
    setVibrance(setting->vibrance);
    setColorSaturation(setting->colorSaturation);
    setHighlight(setting->highlight);
    setShadows(setting->shadows);
    setWhites(setting->whites);
    setBlacks(setting->blacks);
    setHue0(setting->hue[0]);
    setHsl0Saturation(setting->hslSaturation[0]);
    setLuminance0(setting->luminance[0]);
    setHue1(setting->hue[1]);
    setHsl1Saturation(setting->hslSaturation[1]);
    setLuminance1(setting->luminance[1]);
    setHue2(setting->hue[2]);
    setHsl2Saturation(setting->hslSaturation[2]);
    setLuminance2(setting->luminance[2]);
    setHue3(setting->hue[3]);
    setHsl3Saturation(setting->hslSaturation[3]);
    setLuminance3(setting->luminance[3]);
    setHue4(setting->hue[4]);
    setHsl4Saturation(setting->hslSaturation[4]);
    setLuminance4(setting->luminance[4]);
    setHue5(setting->hue[5]);
    setHsl5Saturation(setting->hslSaturation[5]);
    setLuminance5(setting->luminance[5]);
    setHue6(setting->hue[6]);
    setHsl6Saturation(setting->hslSaturation[6]);
    setLuminance6(setting->luminance[6]);
    setHue7(setting->hue[7]);
    setHsl7Saturation(setting->hslSaturation[7]);
    setLuminance7(setting->luminance[7]);
    setHue8(setting->hue[8]);
    setHsl8Saturation(setting->hslSaturation[8]);
    setLuminance8(setting->luminance[8]);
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
    if (!prepare(live))
        return false;
    // The live layer goes last, on a copy, so the base stays for the next step.
    cv::Mat picture = m_cache->base.clone();
    Lumivex& lumivex = adjuster();
    const SColorSetting& v = m_values;
    switch (live) {
    case WhiteBalanceType: picture = lumivex.WhiteBalance(picture, v.temprature, v.tint); break;
    case ColorType:
        picture = lumivex.Color(picture, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
        break;
    case LightType: picture = lumivex.Light(picture, v.highlight, v.shadows, v.whites, v.blacks); break;
    case VignetteType:
        picture = lumivex.Vignette(picture, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
        break;
    default: {
        const int band = live - HSLType_0;
        if (band >= 0 && band < kBands)
            picture = lumivex.HSL(picture, band, v.hue[size_t(band)], v.hslSaturation[size_t(band)],
                                  v.luminance[size_t(band)]);
        break;
    }
    }
    m_cache->result = picture;
    return true;
}

bool CImgColorEdit::prepare(ExColorType live)
{
    if (m_cached == live && !m_cache->base.empty())
        return true;
    if (m_source.isNull())
        return false;
    Lumivex& lumivex = adjuster();
    const SColorSetting& v = m_values;
    cv::Mat picture = lumivex.QImage2cvMat(m_source);
    if (live != WhiteBalanceType)
        picture = lumivex.WhiteBalance(picture, v.temprature, v.tint);
    if (!v.lut3DPath.isEmpty())
        picture = lumivex.Lut3D(picture, v.lut3DPath);
    if (live != ColorType)
        picture = lumivex.Color(picture, v.colorExposure, v.brightness, v.contrast, v.vibrance, v.colorSaturation);
    if (live != LightType)
        picture = lumivex.Light(picture, v.highlight, v.shadows, v.whites, v.blacks);
    // Band 0 is never part of the base: it only takes part while live.
    for (int band = 1; band < kBands; ++band) {
        if (live != bandLayer(band))
            picture = lumivex.HSL(picture, band, v.hue[size_t(band)], v.hslSaturation[size_t(band)],
                                  v.luminance[size_t(band)]);
    }
    if (live != VignetteType)
        picture = lumivex.Vignette(picture, v.amount, v.size, v.roundness, v.feather, v.vigExposure, v.vigHighlight);
    if (picture.empty())
        return false;
    m_cache->base = picture;
    m_cached = live;
    return true;
}
