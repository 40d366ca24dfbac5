#pragma once

#include "records/SClipRect.h"
#include "records/SColorSetting.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

struct SImageModelData;

// The full-resolution picture of an edited photo for export: its original
// with the saved crop (scaled to the original's size), colours, turn and
// flip. The edit is copied from the photo's item on the GUI thread; render
// runs on any thread and reads only those copies.
class CExportRender
{
public:
    explicit CExportRender(const SImageModelData& item);

    // True when the saved edit changes the picture: a crop, a colour value,
    // a turn or a flip. A photo whose edit does not is exported as its original.
    bool changesPicture() const;
    const QString& original() const { return m_original; }

    // Reads the original and applies the edit; a null picture, with the
    // reason in error, when the original cannot be read or rendered.
    QImage render(QString* error = nullptr) const;
    // The edit applied to a picture already read (the original's pixels).
    QImage apply(const QImage& original, QString* error = nullptr) const;

private:
    // The colours over picture, each pixel placed where the quarter turn
    // (0, 90, 180 or 270) and the flip take it.
    QImage renderColours(const QImage& picture, int rotate, int flipState) const;
    // Runs the editor's chain (per-pixel colour maps only) over each colour.
    static bool mapColours(std::vector<QRgb>& palette, const SColorSetting& setting);

    QString m_original;
    SClipRect m_clip;
    std::optional<SColorSetting> m_color;
    int m_rotate = 0;
    int m_flipState = 0;
};
