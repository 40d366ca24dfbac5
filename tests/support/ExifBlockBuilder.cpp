/*
 * Lays out EXIF metadata as a TIFF block and wraps it as an APP1 segment or a bare JPEG. The entry
 * helpers encode values in the byte order chosen at construction, so an entry belongs in a builder
 * of the same order. segment() first works out where each directory will start, then has
 * directory() write them one after another. Values too big for their entry collect in one shared
 * data area that follows the last directory.
 */
#include "ExifBlockBuilder.h"

namespace brevanta::test {

namespace {

// Bytes per component, which directory() uses to keep the 8-byte rational formats out of the
// 4-byte value field. Formats not listed count as one byte.
quint32 componentSize(quint16 format)
{
    switch (format) {
    case ExifBlockBuilder::Short: return 2;
    case ExifBlockBuilder::Long:
    case ExifBlockBuilder::SLong: return 4;
    case ExifBlockBuilder::Rational:
    case ExifBlockBuilder::SRational: return 8;
    default: return 1;
    }
}

} // namespace

QByteArray ExifBlockBuilder::u16(quint16 value) const
{
    QByteArray out(2, '\0');
    out[m_intel ? 0 : 1] = char(value & 0xFF);
    out[m_intel ? 1 : 0] = char(value >> 8);
    return out;
}

QByteArray ExifBlockBuilder::u32(quint32 value) const
{
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k)
        out[m_intel ? k : 3 - k] = char((value >> (8 * k)) & 0xFF);
    return out;
}

ExifBlockBuilder::Entry ExifBlockBuilder::ascii(quint16 tag, const QByteArray& text) const
{
    // The count includes the added NUL, so "Abc" is stored with count 4 and still fits in the
    // value field.
    QByteArray values = text;
    values.append('\0');
    return Entry{tag, Ascii, quint32(values.size()), values, false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::shortValue(quint16 tag, quint16 value) const
{
    return Entry{tag, Short, 1, u16(value), false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::longValue(quint16 tag, quint32 value) const
{
    return Entry{tag, Long, 1, u32(value), false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::rationals(quint16 tag, const QList<QPair<quint32, quint32>>& values) const
{
    QByteArray bytes;
    for (const auto& value : values)
        bytes += u32(value.first) + u32(value.second);
    return Entry{tag, Rational, quint32(values.size()), bytes, false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::srationals(quint16 tag, const QList<QPair<qint32, qint32>>& values) const
{
    QByteArray bytes;
    // The cast keeps the two's complement bits: -1 is written as FF FF FF FF.
    for (const auto& value : values)
        bytes += u32(quint32(value.first)) + u32(quint32(value.second));
    return Entry{tag, SRational, quint32(values.size()), bytes, false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::bytes(quint16 tag, const QByteArray& values) const
{
    return Entry{tag, Byte, quint32(values.size()), values, false, 0};
}

ExifBlockBuilder::Entry ExifBlockBuilder::utf16le(quint16 tag, const QString& text) const
{
    // Little-endian even in a big-endian block, and counted in bytes, not characters: "AB" becomes
    // 41 00 42 00 00 00 with count 6.
    QByteArray values;
    for (const QChar c : text) {
        values.append(char(c.unicode() & 0xFF));
        values.append(char(c.unicode() >> 8));
    }
    values.append(2, '\0');
    return bytes(tag, values);
}

ExifBlockBuilder::Entry ExifBlockBuilder::raw(quint16 tag, quint16 format, quint32 count, quint32 valueField) const
{
    return Entry{tag, format, count, QByteArray(), false, valueField};
}

QByteArray ExifBlockBuilder::directory(const QList<Entry>& entries, quint32 at, QByteArray& data, quint32 dataAt) const
{
    Q_UNUSED(at)
    QByteArray out = u16(quint16(entries.size()));
    for (const Entry& entry : entries) {
        out += u16(entry.tag) + u16(entry.format) + u32(entry.count);
        // Entries from raw() land here, and so does any entry with no bytes at all.
        if (entry.values.isEmpty()) {
            out += u32(entry.rawValueField);
        } else if (entry.values.size() <= 4 && !entry.forceOffset && componentSize(entry.format) < 8) {
            // Short values sit at the left of the field: the short 5 in big-endian order gives 00
            // 05 00 00.
            out += entry.values + QByteArray(4 - entry.values.size(), '\0');
        } else {
            // The offset counts from the TIFF header and must be taken before the append below,
            // while data.size() is still where this value starts.
            out += u32(dataAt + quint32(data.size()));
            data += entry.values;
            // Keeps the next value at an even offset; 5 bytes take up 6.
            if (data.size() % 2)
                data.append('\0');
        }
    }
    out += u32(0);
    return out;
}

QByteArray ExifBlockBuilder::segment() const
{
    // Entry count, 12 bytes per entry, then the next-directory offset: two entries take 30 bytes.
    auto size = [](const QList<Entry>& entries) { return quint32(2 + 12 * entries.size() + 4); };
    QList<Entry> ifd0 = m_ifd0;
    // Pointers first, so their positions are known before the sizes are.
    if (!m_exif.isEmpty())
        ifd0 << raw(0x8769, Long, 1, 0);
    if (!m_gps.isEmpty())
        ifd0 << raw(0x8825, Long, 1, 0);
    // The TIFF header is 8 bytes long. With one entry of its own plus the EXIF pointer, IFD0 takes
    // 30 bytes and EXIF starts at 38; one EXIF entry takes 18, so without GPS the data area starts
    // at 56.
    const quint32 ifd0At = 8;
    const quint32 exifAt = ifd0At + size(ifd0);
    const quint32 gpsAt = exifAt + (m_exif.isEmpty() ? 0 : size(m_exif));
    const quint32 dataAt = gpsAt + (m_gps.isEmpty() ? 0 : size(m_gps));
    for (Entry& entry : ifd0) {
        if (entry.tag == 0x8769 && entry.values.isEmpty() && !m_exif.isEmpty())
            entry.rawValueField = exifAt;
        if (entry.tag == 0x8825 && entry.values.isEmpty() && !m_gps.isEmpty())
            entry.rawValueField = gpsAt;
    }

    QByteArray data;
    QByteArray tiff = QByteArray(m_intel ? "II" : "MM") + u16(42) + u32(ifd0At);
    tiff += directory(ifd0, ifd0At, data, dataAt);
    if (!m_exif.isEmpty())
        tiff += directory(m_exif, exifAt, data, dataAt);
    if (!m_gps.isEmpty())
        tiff += directory(m_gps, gpsAt, data, dataAt);
    // The data area was filled while the directories were written.
    tiff += data;
    // The explicit length keeps both NULs. Offsets inside the block do not count these six bytes.
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray ExifBlockBuilder::app1(const QByteArray& payload)
{
    // JPEG lengths count their own two bytes but not the marker, and are big-endian whatever the
    // block uses: a 300-byte payload gives 302, written 01 2E.
    const int length = payload.size() + 2;
    QByteArray out("\xFF\xE1", 2);
    out.append(char((length >> 8) & 0xFF));
    out.append(char(length & 0xFF));
    return out + payload;
}

QByteArray ExifBlockBuilder::jpeg() const
{
    return QByteArray("\xFF\xD8", 2) + app1(segment()) + QByteArray("\xFF\xD9", 2);
}

QByteArray ExifBlockBuilder::withApp1(const QByteArray& jpegFile, const QByteArray& app1Segment)
{
    if (!jpegFile.startsWith(QByteArray("\xFF\xD8", 2)))
        return QByteArray();
    return jpegFile.left(2) + app1Segment + jpegFile.mid(2);
}

} // namespace brevanta::test
