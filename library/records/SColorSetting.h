#pragma once

#include <QString>

#include <array>

// The saved colour adjustments of one photo: what the colour editor's values
// were when the edit was saved. Bands 0 to 8 of the hue, saturation and
// luminance arrays are the editor's band properties.
struct SColorSetting
{
    static constexpr int kBands = 9;

    QString lut3DPath;
    float tint = 0;
    float temprature = 0;
    float amount = 0;
    float size = 0;
    float roundness = 0;
    float feather = 0;
    float vigExposure = 0;
    float vigHighlight = 0;
    float colorExposure = 0;
    float brightness = 0;
    float contrast = 0;
    float vibrance = 0;
    float colorSaturation = 0;
    float highlight = 0;
    float shadows = 0;
    float whites = 0;
    float blacks = 0;
    std::array<float, kBands> hue{};
    std::array<float, kBands> hslSaturation{};
    std::array<float, kBands> luminance{};

    bool operator==(const SColorSetting& other) const
    {
        return lut3DPath == other.lut3DPath && tint == other.tint && temprature == other.temprature
            && amount == other.amount && size == other.size && roundness == other.roundness
            && feather == other.feather && vigExposure == other.vigExposure
            && vigHighlight == other.vigHighlight && colorExposure == other.colorExposure
            && brightness == other.brightness && contrast == other.contrast && vibrance == other.vibrance
            && colorSaturation == other.colorSaturation && highlight == other.highlight
            && shadows == other.shadows && whites == other.whites && blacks == other.blacks
            && hue == other.hue && hslSaturation == other.hslSaturation && luminance == other.luminance;
    }
    bool operator!=(const SColorSetting& other) const { return !(*this == other); }
};
