/*
 * Keeps one SColorSetting as the state of the colour controls and a cache of the pictures rendered
 * from it. The property setters store a value and announce it but render nothing, while the apply
 * calls store silently and render, so values and pictures can differ until the next apply call;
 * isRendered tells. A caller first gives a source or adopts a cache, then applies, then fetches
 * the picture with result. renderAll runs the chain without an editor, so a loader thread can
 * prepare a cache that adopt then takes over whole.
 */
#pragma once

#include "records/SColorSetting.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// Lumivex and the cache are only declared here, which keeps OpenCV's headers out of the files that
// include this one. The price is that code needing either type complete, such as deleting one,
// can't stand inline in this class.
class Lumivex;
struct CImgColorEditCache;

// The colour editor of the photo editor: the forty-five adjustment values of
// the photo being edited (its state is an SColorSetting), run over the
// picture through Lumivex. The layers always run in one order, white balance
// last, the order a reopened photo and its export use, so the picture shown
// while a control is dragged is the one that is saved. The picture entering
// each layer is kept, so a step runs only the moved layer and those after it.
class CImgColorEdit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(float temprature READ temprature WRITE setTemprature NOTIFY tempratureChanged)
    Q_PROPERTY(float amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(float roundness READ roundness WRITE setRoundness NOTIFY roundnessChanged)
    Q_PROPERTY(float feather READ feather WRITE setFeather NOTIFY featherChanged)
    Q_PROPERTY(float vigExposure READ vigExposure WRITE setVigExposure NOTIFY vigExposureChanged)
    Q_PROPERTY(float vigHighlight READ vigHighlight WRITE setVigHighlight NOTIFY vigHighlightChanged)
    Q_PROPERTY(QString lut3DPath READ lut3DPath WRITE setLut3DPath NOTIFY lut3DPathChanged)
    Q_PROPERTY(float colorExposure READ colorExposure WRITE setColorExposure NOTIFY colorExposureChanged)
    Q_PROPERTY(float brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(float contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(float vibrance READ vibrance WRITE setVibrance NOTIFY vibranceChanged)
    Q_PROPERTY(float colorSaturation READ colorSaturation WRITE setColorSaturation NOTIFY colorSaturationChanged)
    Q_PROPERTY(float highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    Q_PROPERTY(float shadows READ shadows WRITE setShadows NOTIFY shadowsChanged)
    Q_PROPERTY(float whites READ whites WRITE setWhites NOTIFY whitesChanged)
    Q_PROPERTY(float blacks READ blacks WRITE setBlacks NOTIFY blacksChanged)
    Q_PROPERTY(float hue0 READ hue0 WRITE setHue0 NOTIFY hue0Changed)
    Q_PROPERTY(float hsl0Saturation READ hsl0Saturation WRITE setHsl0Saturation NOTIFY hsl0SaturationChanged)
    Q_PROPERTY(float luminance0 READ luminance0 WRITE setLuminance0 NOTIFY luminance0Changed)
    Q_PROPERTY(float hue1 READ hue1 WRITE setHue1 NOTIFY hue1Changed)
    Q_PROPERTY(float hsl1Saturation READ hsl1Saturation WRITE setHsl1Saturation NOTIFY hsl1SaturationChanged)
    Q_PROPERTY(float luminance1 READ luminance1 WRITE setLuminance1 NOTIFY luminance1Changed)
    Q_PROPERTY(float hue2 READ hue2 WRITE setHue2 NOTIFY hue2Changed)
    Q_PROPERTY(float hsl2Saturation READ hsl2Saturation WRITE setHsl2Saturation NOTIFY hsl2SaturationChanged)
    Q_PROPERTY(float luminance2 READ luminance2 WRITE setLuminance2 NOTIFY luminance2Changed)
    Q_PROPERTY(float hue3 READ hue3 WRITE setHue3 NOTIFY hue3Changed)
    Q_PROPERTY(float hsl3Saturation READ hsl3Saturation WRITE setHsl3Saturation NOTIFY hsl3SaturationChanged)
    Q_PROPERTY(float luminance3 READ luminance3 WRITE setLuminance3 NOTIFY luminance3Changed)
    Q_PROPERTY(float hue4 READ hue4 WRITE setHue4 NOTIFY hue4Changed)
    Q_PROPERTY(float hsl4Saturation READ hsl4Saturation WRITE setHsl4Saturation NOTIFY hsl4SaturationChanged)
    Q_PROPERTY(float luminance4 READ luminance4 WRITE setLuminance4 NOTIFY luminance4Changed)
    Q_PROPERTY(float hue5 READ hue5 WRITE setHue5 NOTIFY hue5Changed)
    Q_PROPERTY(float hsl5Saturation READ hsl5Saturation WRITE setHsl5Saturation NOTIFY hsl5SaturationChanged)
    Q_PROPERTY(float luminance5 READ luminance5 WRITE setLuminance5 NOTIFY luminance5Changed)
    Q_PROPERTY(float hue6 READ hue6 WRITE setHue6 NOTIFY hue6Changed)
    Q_PROPERTY(float hsl6Saturation READ hsl6Saturation WRITE setHsl6Saturation NOTIFY hsl6SaturationChanged)
    Q_PROPERTY(float luminance6 READ luminance6 WRITE setLuminance6 NOTIFY luminance6Changed)
    Q_PROPERTY(float hue7 READ hue7 WRITE setHue7 NOTIFY hue7Changed)
    Q_PROPERTY(float hsl7Saturation READ hsl7Saturation WRITE setHsl7Saturation NOTIFY hsl7SaturationChanged)
    Q_PROPERTY(float luminance7 READ luminance7 WRITE setLuminance7 NOTIFY luminance7Changed)
    Q_PROPERTY(float hue8 READ hue8 WRITE setHue8 NOTIFY hue8Changed)
    Q_PROPERTY(float hsl8Saturation READ hsl8Saturation WRITE setHsl8Saturation NOTIFY hsl8SaturationChanged)
    Q_PROPERTY(float luminance8 READ luminance8 WRITE setLuminance8 NOTIFY luminance8Changed)

public:
    // Names the adjustment groups, not their running order: white balance is 1 here yet runs last,
    // as CImgColorEditCache::Layer has it. The band types follow one another from 6, so a band's
    // number is its type minus HSLType_0: HSLType_3 is 9, and 9 - 6 gives band 3. A new value put
    // before HSLType_0 shifts the numbers of all nine.
    enum ExColorType {
        NoColorType = 0,
        WhiteBalanceType,
        Lut3DType,
        ColorType,
        LightType,
        VignetteType,
        HSLType_0,
        HSLType_1,
        HSLType_2,
        HSLType_3,
        HSLType_4,
        HSLType_5,
        HSLType_6,
        HSLType_7,
        HSLType_8,
    };
    // Puts the names into the meta-object, so Qt can turn a value into its name and back; renaming
    // an entry changes those strings too.
    Q_ENUM(ExColorType)

    explicit CImgColorEdit(QObject* parent = nullptr);
    // Must be defined where Lumivex and CImgColorEditCache are complete, since the two unique_ptr
    // members delete them. Defaulting it here would fail to compile in a file that knows both
    // types only by name.
    ~CImgColorEdit() override;

    // Tests hand in a layer that counts its calls.
    void setAdjuster(std::unique_ptr<Lumivex> adjuster);

    // The picture the adjustments start from; the whole chain runs next time.
    void setSource(const QImage& source);
    // Forces a full run when no value has moved. CImgEditProvider::color() calls it and then
    // applies the white balance it just read back; without this call such a step would find
    // nothing changed.
    void invalidate();
    // Every value back to 0 (signals only for those that change).
    void reset();
    // Each stores its values without signals and brings the result to all
    // values as they stand, from the first layer that changed.
    bool applyWhiteBalance(float temprature, float tint);
    // CImgEditProvider hands the returned bool straight to colorUrl(): false gives an empty
    // address and leaves the last adjusted picture as it was. The arguments are all floats, so two
    // of them swapped still compile; keep this order in step with the provider's exColor().
    bool applyColor(float exposure, float brightness, float contrast, float vibrance, float saturation);
    // Belongs to the layer after the colour one, so moving these four values leaves the work of
    // the lookup table and colour layers usable; the bands, the vignette and the white balance run
    // again.
    bool applyLight(float highlights, float shadows, float whites, float blacks);
    // Takes a band's three values together, band being the index into the hue, hslSaturation and
    // luminance arrays: band 3 is hue3, hsl3Saturation and luminance3. Band 0 is stored but has no
    // layer. Each band from 1 to 8 is a layer of its own, so moving band 8 reruns far less than
    // moving band 1.
    bool applyHsl(int band, float hue, float saturation, float luminance);
    // The first layer that needs the whole picture, as its effect depends on where a pixel lies;
    // the layers before it work on the palette alone. Moving only these values starts from the
    // picture kept before the vignette and runs two layers, this one and the white balance.
    bool applyVignette(float amount, float size, float roundness, float feather, float exposure, float highlight);
    // The last adjusted picture; false when there is none.
    bool result(QImage& image) const;
    // Writes the values with their signals, so bound controls follow. Unlike adopt, it brings no
    // pictures along, so the result stays behind the new values until an apply call renders them.
    void fromSetting(const SColorSetting* setting);
    // Gives a new copy that the caller owns and that is never null; later changes to the editor
    // don't reach it. CImgEditProvider::settle() compares such a copy with a default SColorSetting
    // to find out whether there is any adjustment to render.
    std::unique_ptr<SColorSetting> toSetting() const { return std::make_unique<SColorSetting>(m_values); }
    // True when the result holds every value as it stands now.
    bool isRendered() const;

    // The whole chain over source with values, white balance last, as a full
    // re-render runs it; on any thread, with that thread's own Lumivex, and
    // touching no editor. Null when there is no source or nothing came out.
    static std::unique_ptr<CImgColorEditCache> renderAll(const QImage& source, const SColorSetting& values,
                                                         Lumivex& lumivex);
    // Takes over a cache made elsewhere (renderAll's, or one holding only a
    // source) and the values it was made with, null meaning every value 0.
    // The values are written as fromSetting and reset write them, with their
    // signals; the cache is kept, so nothing is rendered here.
    void adopt(std::unique_ptr<CImgColorEditCache> cache, const SColorSetting* values);

    // The getters read m_values, which the apply calls also fill, silently. A getter can therefore
    // return a value that no signal has announced, and a binding keeps showing the older one until
    // something else makes it read again.
    float tint() const { return m_values.tint; }
    // Storing a value this way leaves the picture alone. The next apply call, whichever group it
    // is for, brings in this change too, because it renders all values as they stand.
    void setTint(float value) { write(m_values.tint, value, &CImgColorEdit::tintChanged); }
    // The property, its signal and the SColorSetting field share this spelling. QML looks
    // properties up by name at run time, so changing it here breaks a binding without a compile
    // error.
    float temprature() const { return m_values.temprature; }
    void setTemprature(float value) { write(m_values.temprature, value, &CImgColorEdit::tempratureChanged); }
    float amount() const { return m_values.amount; }
    void setAmount(float value) { write(m_values.amount, value, &CImgColorEdit::amountChanged); }
    float size() const { return m_values.size; }
    void setSize(float value) { write(m_values.size, value, &CImgColorEdit::sizeChanged); }
    float roundness() const { return m_values.roundness; }
    void setRoundness(float value) { write(m_values.roundness, value, &CImgColorEdit::roundnessChanged); }
    float feather() const { return m_values.feather; }
    void setFeather(float value) { write(m_values.feather, value, &CImgColorEdit::featherChanged); }
    // Exposure and highlight each exist twice. The vig pair belongs to the vignette layer, while
    // colorExposure belongs to the colour layer and highlight to the light layer; mixing them up
    // compiles but moves the wrong layer.
    float vigExposure() const { return m_values.vigExposure; }
    void setVigExposure(float value) { write(m_values.vigExposure, value, &CImgColorEdit::vigExposureChanged); }
    float vigHighlight() const { return m_values.vigHighlight; }
    void setVigHighlight(float value) { write(m_values.vigHighlight, value, &CImgColorEdit::vigHighlightChanged); }
    QString lut3DPath() const { return m_values.lut3DPath; }
    // Has a body of its own because write handles only floats. The lookup table is the first
    // layer, so a new path makes every later picture out of date, and no apply call takes a path:
    // it reaches the picture with the next step of any other group.
    void setLut3DPath(const QString& value);
    float colorExposure() const { return m_values.colorExposure; }
    void setColorExposure(float value) { write(m_values.colorExposure, value, &CImgColorEdit::colorExposureChanged); }
    float brightness() const { return m_values.brightness; }
    void setBrightness(float value) { write(m_values.brightness, value, &CImgColorEdit::brightnessChanged); }
    float contrast() const { return m_values.contrast; }
    void setContrast(float value) { write(m_values.contrast, value, &CImgColorEdit::contrastChanged); }
    float vibrance() const { return m_values.vibrance; }
    void setVibrance(float value) { write(m_values.vibrance, value, &CImgColorEdit::vibranceChanged); }
    float colorSaturation() const { return m_values.colorSaturation; }
    void setColorSaturation(float value) { write(m_values.colorSaturation, value, &CImgColorEdit::colorSaturationChanged); }
    float highlight() const { return m_values.highlight; }
    void setHighlight(float value) { write(m_values.highlight, value, &CImgColorEdit::highlightChanged); }
    float shadows() const { return m_values.shadows; }
    void setShadows(float value) { write(m_values.shadows, value, &CImgColorEdit::shadowsChanged); }
    float whites() const { return m_values.whites; }
    void setWhites(float value) { write(m_values.whites, value, &CImgColorEdit::whitesChanged); }
    float blacks() const { return m_values.blacks; }
    void setBlacks(float value) { write(m_values.blacks, value, &CImgColorEdit::blacksChanged); }
    // Band 0 is stored and signalled like the other bands, but the chain has no layer for it, so
    // its three values travel with the setting without altering the picture.
    float hue0() const { return m_values.hue[0]; }
    void setHue0(float value) { write(m_values.hue[0], value, &CImgColorEdit::hue0Changed); }
    float hsl0Saturation() const { return m_values.hslSaturation[0]; }
    void setHsl0Saturation(float value) { write(m_values.hslSaturation[0], value, &CImgColorEdit::hsl0SaturationChanged); }
    float luminance0() const { return m_values.luminance[0]; }
    void setLuminance0(float value) { write(m_values.luminance[0], value, &CImgColorEdit::luminance0Changed); }
    // From here on, band n uses index n in all three arrays and runs as layer FirstBandLayer + n -
    // 1. Band 1 is layer 3 and band 5 is layer 7, so a step that moves only band 5 starts from
    // before[7].
    float hue1() const { return m_values.hue[1]; }
    void setHue1(float value) { write(m_values.hue[1], value, &CImgColorEdit::hue1Changed); }
    float hsl1Saturation() const { return m_values.hslSaturation[1]; }
    void setHsl1Saturation(float value) { write(m_values.hslSaturation[1], value, &CImgColorEdit::hsl1SaturationChanged); }
    float luminance1() const { return m_values.luminance[1]; }
    void setLuminance1(float value) { write(m_values.luminance[1], value, &CImgColorEdit::luminance1Changed); }
    float hue2() const { return m_values.hue[2]; }
    void setHue2(float value) { write(m_values.hue[2], value, &CImgColorEdit::hue2Changed); }
    float hsl2Saturation() const { return m_values.hslSaturation[2]; }
    void setHsl2Saturation(float value) { write(m_values.hslSaturation[2], value, &CImgColorEdit::hsl2SaturationChanged); }
    float luminance2() const { return m_values.luminance[2]; }
    void setLuminance2(float value) { write(m_values.luminance[2], value, &CImgColorEdit::luminance2Changed); }
    float hue3() const { return m_values.hue[3]; }
    void setHue3(float value) { write(m_values.hue[3], value, &CImgColorEdit::hue3Changed); }
    float hsl3Saturation() const { return m_values.hslSaturation[3]; }
    void setHsl3Saturation(float value) { write(m_values.hslSaturation[3], value, &CImgColorEdit::hsl3SaturationChanged); }
    float luminance3() const { return m_values.luminance[3]; }
    void setLuminance3(float value) { write(m_values.luminance[3], value, &CImgColorEdit::luminance3Changed); }
    float hue4() const { return m_values.hue[4]; }
    void setHue4(float value) { write(m_values.hue[4], value, &CImgColorEdit::hue4Changed); }
    float hsl4Saturation() const { return m_values.hslSaturation[4]; }
    void setHsl4Saturation(float value) { write(m_values.hslSaturation[4], value, &CImgColorEdit::hsl4SaturationChanged); }
    float luminance4() const { return m_values.luminance[4]; }
    void setLuminance4(float value) { write(m_values.luminance[4], value, &CImgColorEdit::luminance4Changed); }
    float hue5() const { return m_values.hue[5]; }
    void setHue5(float value) { write(m_values.hue[5], value, &CImgColorEdit::hue5Changed); }
    float hsl5Saturation() const { return m_values.hslSaturation[5]; }
    void setHsl5Saturation(float value) { write(m_values.hslSaturation[5], value, &CImgColorEdit::hsl5SaturationChanged); }
    float luminance5() const { return m_values.luminance[5]; }
    void setLuminance5(float value) { write(m_values.luminance[5], value, &CImgColorEdit::luminance5Changed); }
    float hue6() const { return m_values.hue[6]; }
    void setHue6(float value) { write(m_values.hue[6], value, &CImgColorEdit::hue6Changed); }
    float hsl6Saturation() const { return m_values.hslSaturation[6]; }
    void setHsl6Saturation(float value) { write(m_values.hslSaturation[6], value, &CImgColorEdit::hsl6SaturationChanged); }
    float luminance6() const { return m_values.luminance[6]; }
    void setLuminance6(float value) { write(m_values.luminance[6], value, &CImgColorEdit::luminance6Changed); }
    float hue7() const { return m_values.hue[7]; }
    void setHue7(float value) { write(m_values.hue[7], value, &CImgColorEdit::hue7Changed); }
    float hsl7Saturation() const { return m_values.hslSaturation[7]; }
    void setHsl7Saturation(float value) { write(m_values.hslSaturation[7], value, &CImgColorEdit::hsl7SaturationChanged); }
    float luminance7() const { return m_values.luminance[7]; }
    void setLuminance7(float value) { write(m_values.luminance[7], value, &CImgColorEdit::luminance7Changed); }
    // The last band is also the last layer run over the palette (layer 10, kLastColourLayer). What
    // follows it works on full pictures and costs time by the pixel, not by the distinct colour.
    float hue8() const { return m_values.hue[8]; }
    void setHue8(float value) { write(m_values.hue[8], value, &CImgColorEdit::hue8Changed); }
    float hsl8Saturation() const { return m_values.hslSaturation[8]; }
    void setHsl8Saturation(float value) { write(m_values.hslSaturation[8], value, &CImgColorEdit::hsl8SaturationChanged); }
    float luminance8() const { return m_values.luminance[8]; }
    void setLuminance8(float value) { write(m_values.luminance[8], value, &CImgColorEdit::luminance8Changed); }

signals:
    // The signals carry no value; a receiver reads the getter. Each must keep the no-argument
    // form, since write takes them as one pointer-to-member type. A new adjustment needs its
    // field, property, accessors and signal, and a place in writeAll, or loading and resetting
    // would pass it by.
    void tintChanged();
    void tempratureChanged();
    void amountChanged();
    void sizeChanged();
    void roundnessChanged();
    void featherChanged();
    void vigExposureChanged();
    void vigHighlightChanged();
    void lut3DPathChanged();
    void colorExposureChanged();
    void brightnessChanged();
    void contrastChanged();
    void vibranceChanged();
    void colorSaturationChanged();
    void highlightChanged();
    void shadowsChanged();
    void whitesChanged();
    void blacksChanged();
    void hue0Changed();
    void hsl0SaturationChanged();
    void luminance0Changed();
    void hue1Changed();
    void hsl1SaturationChanged();
    void luminance1Changed();
    void hue2Changed();
    void hsl2SaturationChanged();
    void luminance2Changed();
    void hue3Changed();
    void hsl3SaturationChanged();
    void luminance3Changed();
    void hue4Changed();
    void hsl4SaturationChanged();
    void luminance4Changed();
    void hue5Changed();
    void hsl5SaturationChanged();
    void luminance5Changed();
    void hue6Changed();
    void hsl6SaturationChanged();
    void luminance6Changed();
    void hue7Changed();
    void hsl7SaturationChanged();
    void luminance7Changed();
    void hue8Changed();
    void hsl8SaturationChanged();
    void luminance8Changed();

private:
    // The one path for the float setters: field must be the member of m_values that belongs to
    // changed, a pairing the compiler can't check. The signal goes out only when the value really
    // changes, which keeps two-way bindings from circling.
    void write(float& field, float value, void (CImgColorEdit::*changed)());
    // Every value through its write accessor, in declaration order.
    void writeAll(const SColorSetting& values);
    // Takes no layer argument, so where to start has to come from the members: m_values holds what
    // is wanted, and the cache's made holds what its pictures were rendered with.
    bool render();
    // Gives the editor's own Lumivex. The static renderAll can't reach it and is handed one by its
    // caller instead, so a loader thread never shares this object.
    Lumivex& adjuster();

    // Owned here and replaceable through setAdjuster.
    std::unique_ptr<Lumivex> m_adjuster;
    // Replaced whole by adopt, so a photo switch moves a pointer on the GUI thread instead of
    // rendering.
    std::unique_ptr<CImgColorEditCache> m_cache; // source, base and result
    // The wanted values, which may run ahead of the cache after a setter; saving reads these
    // through toSetting, not the cache's copy.
    SColorSetting m_values;
};
