#include "editor/CEditRender.h"

#include "base/PhotoReader.h"
#include "editor/CColourSlots.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include "Lumivex.h"
#include "LumivexVignette.h"

#include <QImageReader>
#include <QPoint>
#include <QObject>
#include <QSemaphore>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Each render holds several full-size copies of its picture (a 24-megapixel
// photo takes about 70 MB a copy), so only a few run at once, however many
// threads the export has.
QSemaphore& renderSlots()
{
    static QSemaphore free(2);
    return free;
}

// Sets the reason and answers the null picture of a failed render.
QImage failed(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return QImage();
}

QString noMemory()
{
    return QObject::tr("There is not enough memory to render the edited photo.");
}

} // namespace

CEditRender::CEditRender(const SImageModelData& item)
    : m_original(item.info && item.info->basic ? item.info->basic->path : QString())
    , m_edit(item.edit.normalized())
{
}

bool CEditRender::changesPicture() const
{
    return !m_edit.isNone();
}

QImage CEditRender::render(QString* error) const
{
    return render(QSize(), error);
}

QSize CEditRender::decodeSize(const QSize& upright, const QSize& bounds) const
{
    if (!bounds.isValid() || !upright.isValid())
        return QSize();
    // The part the crop keeps, as the picture's own rectangle would be cut.
    QSizeF kept(upright);
    const SClipRect& clip = m_edit.clip;
    const QRect cut = clip.isValid()
        ? CImgEditProvider::cutRect(upright, clip.picW, clip.picH, clip.clipX, clip.clipY, clip.clipW, clip.clipH)
        : QRect();
    if (!cut.isEmpty())
        kept = QSizeF(cut.size());
    // A quarter turn either way swaps the sides; another angle's corners
    // only make the picture larger, so its sides are fitted as they are.
    const QSizeF finished = m_edit.rotate == 90 || m_edit.rotate == 270 ? kept.transposed() : kept;
    const double scale = std::min(bounds.width() / finished.width(), bounds.height() / finished.height());
    if (scale >= 1.0)
        return QSize();
    return QSize(std::max(1, int(std::ceil(upright.width() * scale))),
                 std::max(1, int(std::ceil(upright.height() * scale))));
}

QImage CEditRender::render(const QSize& bounds, QString* error) const
{
    renderSlots().acquire();
    const QSemaphoreReleaser release(renderSlots());
    // Read upright, as the editor reads it, so the crop falls where it was drawn.
    QImageReader reader(m_original);
    const QSize within = decodeSize(uprightPhotoSize(reader), bounds);
    QString why;
    const QImage original = readPhoto(reader, within, &why);
    if (original.isNull())
        return failed(error, why);
    QImage picture = apply(original, error);
    if (picture.isNull() || !bounds.isValid()
        || (picture.width() <= bounds.width() && picture.height() <= bounds.height()))
        return picture;
    // Rounding of the decoded size can leave a pixel over.
    picture = picture.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture.isNull() ? failed(error, noMemory()) : picture;
}

QImage CEditRender::apply(const QImage& original, QString* error) const
{
    if (original.isNull())
        return failed(error, QObject::tr("The photo has no picture to edit."));
    QImage picture = original;
    const SClipRect& clip = m_edit.clip;
    if (clip.isValid()) {
        const QRect cut = CImgEditProvider::cutRect(picture.size(), clip.picW, clip.picH, clip.clipX, clip.clipY,
                                                    clip.clipW, clip.clipH);
        // A crop that lies off the picture is ignored, as the editor ignores
        // it; one that cannot be cut is a failure, never the uncropped photo.
        if (!cut.isEmpty()) {
            picture = picture.copy(cut);
            if (picture.isNull())
                return failed(error, noMemory());
        }
    }
    const int rotate = m_edit.rotate;
    const int flipState = m_edit.flipState;
    if (!m_edit.hasColor()) {
        const QImage turned = transformed(picture, 1.0f, rotate, flipState);
        return turned.isNull() ? failed(error, noMemory()) : turned;
    }
    // A quarter turn and a flip are only where each pixel lands, so the
    // colour pass writes them; another angle is turned afterwards.
    const bool quarter = rotate % 90 == 0;
    QImage coloured = renderColours(picture, quarter ? rotate : 0, quarter ? flipState : 0);
    if (coloured.isNull())
        return failed(error, QObject::tr("The colours of the photo cannot be applied (not enough memory)."));
    if (quarter)
        return coloured;
    coloured = transformed(coloured, 1.0f, rotate, flipState);
    return coloured.isNull() ? failed(error, noMemory()) : coloured;
}

QImage CEditRender::transformed(const QImage& picture, float scale, int rotation, int flipState)
{
    const int w = int(picture.width() * scale);
    const int h = int(picture.height() * scale);
    if (w <= 0 || h <= 0)
        return QImage();
    return turnedAndFlipped(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation), rotation, flipState);
}

namespace {

// Where the colours of a 32-bit picture lie among the 2^24.
CColourSlots slotsOf(const QImage& rgb)
{
    CColourSlots found;
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            found.mark(line[x] & 0xFFFFFFu);
    }
    found.rank();
    return found;
}

// Where the pixel (x, y) of a w x h picture lands after the flip and then
// the quarter turn (clockwise), as the editor's saved picture has them:
// column = x0 + x * xx + y * xy, row = y0 + x * yx + y * yy.
struct Placement
{
    int x0 = 0, xx = 1, xy = 0;
    int y0 = 0, yx = 0, yy = 1;
    int width = 0, height = 0;

    Placement(int w, int h, int rotate, int flipState)
    {
        auto place = [&](int x, int y) {
            if (flipState == 1)
                x = w - 1 - x;
            else if (flipState == 2)
                y = h - 1 - y;
            switch (rotate) {
            case 90: return QPoint(h - 1 - y, x);
            case 180: return QPoint(w - 1 - x, h - 1 - y);
            case 270: return QPoint(y, w - 1 - x);
            default: return QPoint(x, y);
            }
        };
        const QPoint origin = place(0, 0), right = place(1, 0), down = place(0, 1);
        x0 = origin.x(), y0 = origin.y();
        xx = right.x() - x0, yx = right.y() - y0;
        xy = down.x() - x0, yy = down.y() - y0;
        width = rotate == 90 || rotate == 270 ? h : w;
        height = rotate == 90 || rotate == 270 ? w : h;
    }
};

// Copies rows [top, top + count) of a finished block (rows of w pixels of
// Bytes each) to where they land in out.
template<int Bytes>
void place(const uchar* block, int w, int top, int count, const Placement& at, QImage& out)
{
    const size_t rowBytes = size_t(w) * Bytes;
    uchar* bits = out.bits();
    const qsizetype line = out.bytesPerLine();
    if (at.yx == 0) {
        // Rows stay rows, possibly mirrored.
        for (int r = 0; r < count; ++r) {
            uchar* dst = bits + line * (at.y0 + (top + r) * at.yy);
            const uchar* src = block + size_t(r) * rowBytes;
            if (at.xx == 1) {
                std::memcpy(dst, src, rowBytes);
                continue;
            }
            for (int x = 0; x < w; ++x)
                std::memcpy(dst + (w - 1 - x) * Bytes, src + x * Bytes, Bytes);
        }
        return;
    }
    // Columns become rows: each source column's run of count pixels is one
    // run of an output row.
    const qsizetype step = qsizetype(at.xy) * Bytes;
    for (int x = 0; x < w; ++x) {
        uchar* dst = bits + line * (at.y0 + x * at.yx) + qsizetype(at.x0 + top * at.xy) * Bytes;
        const uchar* src = block + size_t(x) * Bytes;
        for (int r = 0; r < count; ++r, src += rowBytes, dst += step)
            std::memcpy(dst, src, Bytes);
    }
}

constexpr int kBlockRows = 16;

struct Balance
{
    bool active = false;
    std::array<uchar, 768> table{}; // blue, green, red
};

// A colour after the per-colour maps, with what the vignette needs of it
// and its finished pixel where the vignette leaves it as it is.
struct Mapped
{
    uchar bgr[4];
    float factor;
    quint32 untouched;
};

// The white balance over a colour, as the output's pixel: a QRgb (32-bit),
// or red, green, blue in the first three bytes (24-bit).
template<int Bytes>
quint32 pixel(const uchar* bgr, const Balance& balance)
{
    quint32 b = bgr[0], g = bgr[1], r = bgr[2];
    if (balance.active) {
        b = balance.table[b];
        g = balance.table[256 + g];
        r = balance.table[512 + r];
    }
    if (Bytes == 4)
        return qRgb(int(r), int(g), int(b));
    const uchar bytes[4] = {uchar(r), uchar(g), uchar(b), 0};
    quint32 value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// The vignette and white balance over every pixel, each mapped colour
// looked up once per pixel, written in blocks of rows to where they land.
template<int Bytes>
void renderRows(const QImage& rgb, const CColourSlots& colourSlots, const std::vector<Mapped>& mapped,
                const LumivexVignette& vignette, const Balance& balance, const Placement& at, QImage& out)
{
    const int w = rgb.width(), h = rgb.height();
    const size_t rowBytes = size_t(w) * Bytes;
    std::vector<uchar> block(size_t(kBlockRows) * rowBytes);
    std::vector<float> mask(static_cast<size_t>(w));
    for (int top = 0; top < h; top += kBlockRows) {
        const int count = std::min(kBlockRows, h - top);
        for (int r = 0; r < count; ++r) {
            const int y = top + r;
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* dst = block.data() + size_t(r) * rowBytes;
            int first = 0, last = w;
            if (!vignette.isIdentity())
                vignette.maskRow(y, mask.data(), first, last);
            // Well inside the vignette each colour's pixel is ready.
            for (int x = first; x < last; ++x) {
                const quint32 value = mapped[colourSlots.slot(line[x] & 0xFFFFFFu)].untouched;
                std::memcpy(dst + size_t(x) * Bytes, &value, Bytes);
            }
            auto outside = [&](int from, int to) {
                for (int x = from; x < to; ++x) {
                    const Mapped& m = mapped[colourSlots.slot(line[x] & 0xFFFFFFu)];
                    quint32 value = m.untouched;
                    const float strength = mask[size_t(x)];
                    if (strength > 0.0f) {
                        uchar bgr[3];
                        vignette.apply(strength, m.factor, m.bgr, bgr);
                        value = pixel<Bytes>(bgr, balance);
                    }
                    std::memcpy(dst + size_t(x) * Bytes, &value, Bytes);
                }
            };
            outside(0, first);
            outside(last, w);
        }
        place<Bytes>(block.data(), w, top, count, at, out);
    }
}

} // namespace

QImage CEditRender::renderColours(const QImage& picture, int rotate, int flipState) const
{
    // The editor's chain, as a reopened photo shows it (white balance last),
    // in two parts: the per-pixel colour maps (LUT, colour, light, HSL) run
    // once per distinct colour of the photo, a few hundred thousand instead
    // of twenty-odd million pixels; the vignette, which depends on where a
    // pixel lies, and the white balance after it, run in one pass over the
    // picture that also puts each pixel where the turn and flip take it.
    // A value at 0 leaves the picture as it is, so each part is the whole
    // chain with the other part's values at 0.
    SColorSetting perColour = m_edit.color;
    perColour.temprature = perColour.tint = 0;
    perColour.amount = perColour.size = perColour.roundness = perColour.feather = 0;
    perColour.vigExposure = perColour.vigHighlight = 0;
    const bool mapsColours = perColour != SColorSetting();
    const SColorSetting& c = m_edit.color;

    // 32-bit pixels, converted as the chain would convert them.
    QImage rgb = picture;
    if (rgb.format() != QImage::Format_RGB32)
        rgb = mapsColours ? picture.convertToFormat(QImage::Format_RGB32)
                          : picture.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return QImage();
    const int w = rgb.width(), h = rgb.height();

    const CColourSlots colourSlots = slotsOf(rgb);
    const std::vector<quint32> keys = colourSlots.colours();
    std::vector<QRgb> palette(keys.begin(), keys.end());
    if (mapsColours && !mapColours(palette, perColour))
        return QImage();
    const LumivexVignette vignette(w, h, c.amount, c.size, c.roundness, c.feather, c.vigExposure, c.vigHighlight);
    Balance balance;
    balance.active = Lumivex::whiteBalanceTables(c.temprature, c.tint, balance.table);
    // The chain hands back 24-bit pixels; the colour maps alone, 32-bit ones.
    const bool wide = vignette.isIdentity() && !balance.active;
    std::vector<Mapped> mapped(palette.size());
    for (size_t k = 0; k < palette.size(); ++k) {
        Mapped& m = mapped[k];
        m.bgr[0] = uchar(qBlue(palette[k]));
        m.bgr[1] = uchar(qGreen(palette[k]));
        m.bgr[2] = uchar(qRed(palette[k]));
        m.bgr[3] = 0;
        m.factor = vignette.isIdentity() ? 0.0f : vignette.highlightFactor(m.bgr[0], m.bgr[1], m.bgr[2]);
        m.untouched = wide ? pixel<4>(m.bgr, balance) : pixel<3>(m.bgr, balance);
    }

    const Placement at(w, h, rotate, flipState);
    QImage out(at.width, at.height, wide ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (out.isNull())
        return QImage();
    if (wide)
        renderRows<4>(rgb, colourSlots, mapped, vignette, balance, at, out);
    else
        renderRows<3>(rgb, colourSlots, mapped, vignette, balance, at, out);
    return out;
}

bool CEditRender::mapColours(std::vector<QRgb>& palette, const SColorSetting& setting)
{
    // The palette as a picture of its own, through the editor's chain.
    if (palette.empty())
        return true;
    const int width = int(std::min<size_t>(palette.size(), 4096));
    const int height = int((palette.size() + size_t(width) - 1) / size_t(width));
    QImage colours(width, height, QImage::Format_RGB32);
    colours.fill(Qt::black);
    for (size_t k = 0; k < palette.size(); ++k)
        reinterpret_cast<QRgb*>(colours.scanLine(int(k / size_t(width))))[k % size_t(width)] = palette[k] | 0xFF000000u;
    CImgColorEdit chain;
    chain.setSource(colours);
    chain.fromSetting(&setting);
    if (!chain.applyWhiteBalance(setting.temprature, setting.tint) || !chain.result(colours))
        return false;
    if (colours.format() != QImage::Format_RGB888)
        colours = colours.convertToFormat(QImage::Format_RGB888);
    for (size_t k = 0; k < palette.size(); ++k) {
        const uchar* rgb = colours.constScanLine(int(k / size_t(width))) + 3 * (k % size_t(width));
        palette[k] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return true;
}
