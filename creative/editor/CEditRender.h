#pragma once

#include "records/SPhotoEdit.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

struct SImageModelData;

// A photo's saved edit rendered from its original at any size: the original
// read upright, the saved crop (drawn on the editor's upright picture, so it
// falls in the same place at any size), the colours, the turn and the flip.
// Photo export renders at the original's size, print at the page's
// resolution and the slideshow at the output's size, so what is saved,
// exported, printed and shown in a video cannot drift apart; the editor's
// saved picture is turned and flipped by transformed() here too.
//
// The edit is copied from the photo's item on the GUI thread; render runs on
// any thread and reads only those copies. A photo without an edit renders as
// its upright original.
class CEditRender
{
public:
    CEditRender() = default;
    explicit CEditRender(const SImageModelData& item);

    // True when the saved edit changes the picture: a crop, a colour value,
    // a turn or a flip. A photo whose edit does not is exported as its original.
    bool changesPicture() const;
    const QString& original() const { return m_original; }

    // Reads the original and applies the edit at full size. A null picture,
    // with the reason in error, when the original cannot be read or the
    // render fails (no memory for one of its pictures).
    QImage render(QString* error = nullptr) const;
    // The same fitted within bounds (its shape kept, never enlarged): the
    // original is decoded only as large as that needs. An invalid bounds
    // renders at full size.
    QImage render(const QSize& bounds, QString* error = nullptr) const;
    // The edit applied to a picture already read (the original's upright
    // pixels, at any scale); null with the reason in error when it fails.
    QImage apply(const QImage& original, QString* error = nullptr) const;

    // The editor's saved picture: scaled, mirrored (flipState 1 left to
    // right, 2 top to bottom), then turned clockwise; null when it cannot be made.
    static QImage transformed(const QImage& picture, float scale, int rotation, int flipState);

private:
    // The colours over picture, each pixel placed where the quarter turn
    // (0, 90, 180 or 270) and the flip take it.
    QImage renderColours(const QImage& picture, int rotate, int flipState) const;
    // Runs the editor's chain (per-pixel colour maps only) over each colour.
    static bool mapColours(std::vector<QRgb>& palette, const SColorSetting& setting);
    // The size to decode an original of the given upright size at, so that
    // the finished picture fits within bounds.
    QSize decodeSize(const QSize& upright, const QSize& bounds) const;

    QString m_original;
    SPhotoEdit m_edit; // the record's edit, in its one form
};
