/*
 * Reads the EXIF data of a JPEG held in memory into the fields of a CExifReader. parse() checks
 * the start and end of the file, finds the APP1 segment and hands its payload to parseSegment(),
 * which takes the byte order and walks the first directory, then the Exif and GPS directories it
 * points to. The take helpers leave a field as it was when the format does not fit. Positions
 * count from the "Exif" id, so a TIFF offset has 6 added. Block's read methods check no bounds;
 * holds() or a size check has to come first.
 */
#include "import/CExifReader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// All positions are 64-bit: a 32-bit offset from the file plus anything we
// add to it can never wrap and slip back inside the buffer.
using Pos = std::uint64_t;

// The TIFF type codes that are read here. Invalid is not one of them: readEntry() sets it to mark
// values that must not be used.
enum Format : std::uint16_t {
    Byte = 1,
    Ascii = 2,
    Short = 3,
    Long = 4,
    Rational = 5,
    Undefined = 7,
    SLong = 9,
    SRational = 10,
    Invalid = 255,
};

// The TIFF structure inside the APP1 segment, read in its byte order.
struct Block
{
    const unsigned char* data;
    Pos size;
    bool intel;

    // Compares with size - position instead of adding, so no sum can wrap, and the first test
    // keeps the subtraction from going below zero. With size 100, four bytes fit at 96 but not at
    // 97.
    bool holds(Pos position, Pos count) const { return position <= size && count <= size - position; }

    std::uint16_t u16(Pos at) const
    {
        const unsigned char* p = data + at;
        return intel ? std::uint16_t(p[0] | (p[1] << 8)) : std::uint16_t((p[0] << 8) | p[1]);
    }

    std::uint32_t u32(Pos at) const
    {
        const unsigned char* p = data + at;
        if (intel)
            return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                | (std::uint32_t(p[3]) << 24);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
            | std::uint32_t(p[3]);
    }
};

// One decoded directory entry. The vectors own the values; only the one that
// matches the format is filled.
struct SIfdEntry
{
    std::uint16_t tag = 0;
    std::uint16_t format = Invalid;
    // The value field read as a number: an offset for long values and for directory pointers. It
    // is filled for an unknown format too.
    std::uint32_t data = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> bytes;
    std::string text;
    std::vector<std::uint16_t> shorts;
    std::vector<std::uint32_t> longs;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rationals;
    std::vector<std::int32_t> slongs;
    std::vector<std::pair<std::int32_t, std::int32_t>> srationals;
};

// Gives 0 for a code outside the list; readEntry() relies on that to recognise unknown formats.
Pos componentSize(std::uint16_t format)
{
    switch (format) {
    case Byte:
    case Ascii:
    case Undefined:
        return 1;
    case Short:
        return 2;
    case Long:
    case SLong:
        return 4;
    case Rational:
    case SRational:
        return 8;
    default:
        return 0;
    }
}

// Undefined has a size but no vector to go to, so its entries carry only tag, format, length and
// data.
bool carriesValues(std::uint16_t format)
{
    return format != Undefined && componentSize(format) != 0;
}

// Reads the 12 bytes at position; false when they lie outside the block.
// An unknown format, or values running past the block, leave format Invalid.
bool readEntry(const Block& block, Pos position, SIfdEntry& entry)
{
    if (!block.holds(position, 12))
        return false;
    entry.tag = block.u16(position);
    entry.format = block.u16(position + 2);
    entry.length = block.u32(position + 4);
    entry.data = block.u32(position + 8);
    // The entry is still handed on with true, because applyIfd0() takes directory pointers from
    // data whatever the format.
    if (componentSize(entry.format) == 0) {
        entry.format = Invalid;
        return true;
    }
    if (!carriesValues(entry.format))
        return true;

    const Pos count = entry.length;
    const Pos total = count * componentSize(entry.format); // < 2^35, no overflow
    // Values of up to 4 bytes stand in the entry itself, longer ones at an offset: two Shorts (4
    // bytes) are read at position + 8, three (6 bytes) at 6 + data. One rational takes 8 bytes, so
    // rationals are read through the offset.
    const bool inField = total <= 4 && entry.format != Rational && entry.format != SRational;
    const Pos start = inField ? position + 8 : 6 + Pos(entry.data);
    // This check also limits the loops below: a count too large for the block fails here, before a
    // vector can grow.
    if (!block.holds(start, total)) {
        entry.format = Invalid;
        return true;
    }

    const unsigned char* p = block.data + start;
    switch (entry.format) {
    case Byte:
        entry.bytes.assign(p, p + total);
        break;
    case Ascii:
        entry.text.assign(reinterpret_cast<const char*>(p), std::size_t(total));
        // Only one closing NUL is dropped. The test for empty text is needed because back() on an
        // empty string is undefined.
        if (!entry.text.empty() && entry.text.back() == '\0')
            entry.text.pop_back();
        break;
    case Short:
        for (Pos k = 0; k < count; ++k)
            entry.shorts.push_back(block.u16(start + 2 * k));
        break;
    case Long:
        for (Pos k = 0; k < count; ++k)
            entry.longs.push_back(block.u32(start + 4 * k));
        break;
    case Rational:
        for (Pos k = 0; k < count; ++k)
            entry.rationals.emplace_back(block.u32(start + 8 * k), block.u32(start + 8 * k + 4));
        break;
    case SLong:
        for (Pos k = 0; k < count; ++k)
            entry.slongs.push_back(std::int32_t(block.u32(start + 4 * k)));
        break;
    case SRational:
        for (Pos k = 0; k < count; ++k)
            entry.srationals.emplace_back(std::int32_t(block.u32(start + 8 * k)),
                                          std::int32_t(block.u32(start + 8 * k + 4)));
        break;
    default:
        break;
    }
    return true;
}

// Calls take for every entry of the directory at position that lies inside
// the block; entries outside it are skipped.
template <typename Take>
void forEachEntry(const Block& block, Pos position, Take take)
{
    // The count is read unchecked, so the caller must know that two bytes lie at position. The
    // entries follow straight after it, hence the + 2 below.
    const Pos count = block.u16(position);
    for (Pos k = 0; k < count; ++k) {
        SIfdEntry entry;
        if (readEntry(block, position + 2 + 12 * k, entry))
            take(entry);
    }
}

// A zero denominator gives 0.0 rather than infinity or NaN, so the result cannot be told from a
// true zero.
double ratio(std::uint32_t numerator, std::uint32_t denominator)
{
    return denominator == 0 ? 0.0 : double(numerator) / double(denominator);
}

double signedRatio(std::int32_t numerator, std::int32_t denominator)
{
    return denominator == 0 ? 0.0 : double(numerator) / double(denominator);
}

// The k-th rational of an unsigned or signed rational entry.
bool rationalAt(const SIfdEntry& entry, std::size_t k, double& value)
{
    if (entry.format == Rational && k < entry.rationals.size()) {
        value = ratio(entry.rationals[k].first, entry.rationals[k].second);
        return true;
    }
    if (entry.format == SRational && k < entry.srationals.size()) {
        value = signedRatio(entry.srationals[k].first, entry.srationals[k].second);
        return true;
    }
    // value is left alone here, so a field keeps what it had when the format is wrong or there are
    // too few values.
    return false;
}

void takeRational(const SIfdEntry& entry, double& field)
{
    rationalAt(entry, 0, field);
}

void takeShort(const SIfdEntry& entry, std::uint16_t& field)
{
    if (entry.format == Short && !entry.shorts.empty())
        field = entry.shorts.front();
}

void takeText(const SIfdEntry& entry, std::string& field)
{
    if (entry.format == Ascii)
        field = entry.text;
}

// Writes one to four bytes, depending on the size of code: 0xE9 becomes C3 A9. Surrogates and
// codes above 0x10FFFF are not checked for; utf16leToUtf8() passes neither.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The XP tags are UTF-16LE with a terminating NUL; a lone surrogate becomes
// U+FFFD rather than invalid UTF-8.
std::string utf16leToUtf8(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint32_t> units;
    // The test k + 1 < size drops an odd last byte and also holds for an empty vector, where size
    // - 1 would wrap. The units are little-endian even in a big-endian block.
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
        units.push_back(std::uint32_t(bytes[k]) | (std::uint32_t(bytes[k + 1]) << 8));
    while (!units.empty() && units.back() == 0)
        units.pop_back();

    std::string out;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const std::uint32_t unit = units[k];
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00
            && units[k + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The low half is then skipped, or it would come out again as U+FFFD.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[k + 1] - 0xDC00));
            ++k;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

void takeXpText(const SIfdEntry& entry, std::string& field)
{
    if (entry.format == Byte)
        field = utf16leToUtf8(entry.bytes);
}

// JPEG segment lengths are big-endian whatever byte order the TIFF data inside uses, so Block does
// not serve for them.
std::uint16_t bigEndian16(const unsigned char* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

// Walks the JPEG markers up to the image data and finds the first APP1 whose
// payload starts with "Exif\0\0" (an XMP APP1 often comes before it).
bool findExifSegment(const unsigned char* data, Pos length, Pos& found)
{
    static const unsigned char exifId[6] = {'E', 'x', 'i', 'f', 0, 0};
    Pos position = 2;
    while (position + 4 <= length) {
        if (data[position] != 0xFF)
            return false;
        const unsigned char marker = data[position + 1];
        if (marker == 0xFF) { // fill byte
            ++position;
            continue;
        }
        // These markers stand alone. Reading a length after one would take the next marker's bytes
        // for a number.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            position += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        if (marker == 0xE1 && position + 10 <= length && std::memcmp(data + position + 4, exifId, 6) == 0) {
            found = position;
            return true;
        }
        const Pos segmentLength = bigEndian16(data + position + 2);
        // The length counts its own two bytes, so less than 2 is impossible. A length of 16 at
        // position 2 leads on to 2 + 2 + 16 = 20.
        if (segmentLength < 2)
            return false;
        position += 2 + segmentLength;
    }
    return false;
}

} // namespace

void CExifReader::clear()
{
    *this = CExifReader();
}

int CExifReader::parse(const unsigned char* data, unsigned length)
{
    if (!data || length <= 3 || data[0] != 0xFF || data[1] != 0xD8)
        return NotJpeg;
    // Anything after the last end-of-image marker is ignored.
    Pos end = length;
    // Searches backwards, so end comes to lie just past the last marker FF D9. If there is none,
    // end comes down to 2 and the data is refused as NotJpeg.
    while (end > 2 && !(data[end - 2] == 0xFF && data[end - 1] == 0xD9))
        --end;
    if (end <= 2)
        return NotJpeg;

    // Comes after the checks above, so input refused as NotJpeg leaves the fields as they were.
    clear();
    Pos start = 0;
    if (!findExifSegment(data, end, start) || start + 4 > end)
        return NoExif;
    const Pos segmentLength = bigEndian16(data + start + 2);
    // The smallest segment has 2 length bytes, 6 for the id and 8 for the TIFF header, 16 in all.
    // The marker's own 2 bytes are not in the length, hence the + 2.
    if (segmentLength < 16 || start + segmentLength + 2 > end)
        return Corrupt;
    // The TIFF offsets are checked against the rest of the file, not the
    // segment length: some writers get that field wrong.
    return parseSegment(data + start + 4, std::size_t(end - start - 4));
}

int CExifReader::parseSegment(const unsigned char* segment, std::size_t size)
{
    static const unsigned char exifId[6] = {'E', 'x', 'i', 'f', 0, 0};
    const Pos n = size;
    if (n <= 5 || std::memcmp(segment, exifId, 6) != 0)
        return NoExif;
    if (n <= 13)
        return Corrupt;
    // The byte order has to be set before the apply functions run, as each builds its own Block
    // from this field.
    if (segment[6] == 'I' && segment[7] == 'I')
        intelByteOrder = true;
    else if (segment[6] == 'M' && segment[7] == 'M')
        intelByteOrder = false;
    else
        return BadByteOrder;

    const Block block{segment, n, intelByteOrder};
    // 42 is the fixed number of a TIFF header. Read in the wrong byte order it would be 0x2A00 and
    // fail here.
    if (block.u16(8) != 42)
        return Corrupt;
    const Pos ifd0 = block.u32(10);
    if (ifd0 + 6 >= n || ifd0 + 8 > n)
        return Corrupt;
    const Pos ifd0Count = block.u16(6 + ifd0);
    // The directory starts at 6 + ifd0 and needs 2 bytes for the count, 12 for each entry and 4
    // for the link to the next directory. With ifd0 at 8 and 10 entries that is 8 + 120 + 12 = 140
    // bytes.
    if (ifd0 + 12 * ifd0Count + 12 > n)
        return Corrupt;

    // size stands for not found: with it the tests of exif + 4 and gps + 4 against n pass the
    // directory over.
    std::size_t exifPosition = size;
    std::size_t gpsPosition = size;
    applyIfd0(segment, size, std::size_t(6 + ifd0), exifPosition, gpsPosition);

    const Pos exif = exifPosition;
    // A missing Exif directory is no error, but one whose entries run past the end is. This
    // position already includes the 6, so 6 bytes are needed besides the entries, not 12.
    if (exif + 4 <= n) {
        const Pos count = block.u16(exif);
        if (exif + 12 * count + 6 > n)
            return Corrupt;
        applyExif(segment, size, exifPosition);
    }

    const Pos gps = gpsPosition;
    if (gps + 4 > n)
        return Success;
    const Pos count = block.u16(gps);
    // What the first directory and the Exif directory have filled in stays when this returns
    // Corrupt.
    if (gps + 12 * count + 6 > n)
        return Corrupt;
    applyGps(segment, size, gpsPosition);
    return Success;
}

void CExifReader::applyIfd0(const unsigned char* segment, std::size_t size, std::size_t position,
                            std::size_t& exifPosition, std::size_t& gpsPosition)
{
    const Block block{segment, size, intelByteOrder};
    forEachEntry(block, position, [&](const SIfdEntry& entry) {
        switch (entry.tag) {
        case 0x0102: takeShort(entry, bitsPerSample); break;
        case 0x010E: takeText(entry, imageDescription); break;
        case 0x010F: takeText(entry, make); break;
        case 0x0110: takeText(entry, model); break;
        case 0x0112: takeShort(entry, orientation); break;
        case 0x0131: takeText(entry, software); break;
        case 0x0132: takeText(entry, dateTime); break;
        case 0x013B: takeText(entry, artist); break;
        case 0x4746: takeShort(entry, rating); break;
        case 0x8298: takeText(entry, rightsNotice); break;
        // A directory pointer counts whatever its declared format.
        case 0x8769: exifPosition = std::size_t(std::min<Pos>(6 + Pos(entry.data), size)); break;
        // The offset is limited to size before the cast. A pointer past the end thus counts as not
        // found and cannot be cut down to a small number where size_t has 32 bits.
        case 0x8825: gpsPosition = std::size_t(std::min<Pos>(6 + Pos(entry.data), size)); break;
        case 0x9C9B: takeXpText(entry, xpTitle); break;
        case 0x9C9C: takeXpText(entry, xpComment); break;
        case 0x9C9E: takeXpText(entry, xpKeywords); break;
        case 0x9CA0: takeXpText(entry, xpSubject); break;
        default: break;
        }
    });
}

void CExifReader::applyExif(const unsigned char* segment, std::size_t size, std::size_t position)
{
    const Block block{segment, size, intelByteOrder};
    forEachEntry(block, position, [&](const SIfdEntry& entry) {
        switch (entry.tag) {
        case 0x829A: takeRational(entry, exposureTime); break;
        case 0x829D: takeRational(entry, fNumber); break;
        case 0x8822: takeShort(entry, exposureProgram); break;
        case 0x8827: takeShort(entry, isoSpeedRatings); break;
        case 0x9003: takeText(entry, dateTimeOriginal); break;
        case 0x9004: takeText(entry, dateTimeDigitized); break;
        case 0x9291: takeText(entry, subSecTimeOriginal); break;
        case 0x9201: takeRational(entry, shutterSpeedValue); break;
        case 0x9204: takeRational(entry, exposureBiasValue); break;
        case 0x9205: takeRational(entry, maxApertureValue); break;
        case 0x9206: takeRational(entry, subjectDistance); break;
        case 0x920A: takeRational(entry, focalLength); break;
        case 0x9207: takeShort(entry, meteringMode); break;
        // One Short packs several values: 0x19 gives fired, returned light (25 >> 1) & 3 = 0 and
        // mode (25 >> 3) & 3 = 3.
        case 0x9209:
            if (entry.format == Short && !entry.shorts.empty()) {
                const std::uint16_t value = entry.shorts.front();
                flashFired = (value & 1) != 0;
                flashReturnedLight = (value >> 1) & 3;
                flashMode = (value >> 3) & 3;
            }
            break;
        case 0xA002:
        case 0xA003: {
            std::uint32_t& field = entry.tag == 0xA002 ? imageWidth : imageHeight;
            if (entry.format == Long && !entry.longs.empty())
                field = entry.longs.front();
            else if (entry.format == Short && !entry.shorts.empty())
                field = entry.shorts.front();
            break;
        }
        case 0xA20E: takeRational(entry, lens.focalPlaneXResolution); break;
        case 0xA20F: takeRational(entry, lens.focalPlaneYResolution); break;
        case 0xA210: takeShort(entry, lens.focalPlaneResolutionUnit); break;
        case 0xA405: takeShort(entry, focalLengthIn35mm); break;
        // Four rationals in a fixed order. With fewer, the remaining fields keep their values.
        case 0xA432:
            rationalAt(entry, 0, lens.focalLengthMin);
            rationalAt(entry, 1, lens.focalLengthMax);
            rationalAt(entry, 2, lens.fStopMin);
            rationalAt(entry, 3, lens.fStopMax);
            break;
        case 0xA433: takeText(entry, lens.lensMake); break;
        case 0xA434: takeText(entry, lens.lensModel); break;
        default: break;
        }
    });
}

void CExifReader::applyGps(const unsigned char* segment, std::size_t size, std::size_t position)
{
    const Block block{segment, size, intelByteOrder};
    // GPS rationals are read unsigned, also when stored as SRATIONAL; the
    // sign comes from the reference tags.
    auto rational = [&block](Pos at) { return ratio(block.u32(at), block.u32(at + 4)); };
    const Pos count = block.u16(position);
    for (Pos k = 0; k < count; ++k) {
        const Pos at = position + 2 + 12 * k;
        if (!block.holds(at, 12))
            continue;
        const std::uint16_t tag = block.u16(at);
        const std::uint16_t format = block.u16(at + 2);
        const std::uint32_t components = block.u32(at + 4);
        const Pos values = 6 + Pos(block.u32(at + 8));
        // A reference such as N with its NUL fits the value field, so the first byte is the letter
        // in either byte order.
        const unsigned char firstByte = segment[at + 8];
        const bool rationalFormat = format == Rational || format == SRational;

        switch (tag) {
        case 1:
            latDirection = firstByte ? char(firstByte) : '?';
            // The reference may come before or after the value. Here it negates a latitude already
            // read; when it comes first, the branch for tag 2 applies the sign.
            if (latDirection == 'S')
                gpsLatitude = -gpsLatitude;
            break;
        case 3:
            lonDirection = firstByte ? char(firstByte) : '?';
            if (lonDirection == 'W')
                gpsLongitude = -gpsLongitude;
            break;
        case 2:
        case 4: {
            // Three rationals of 8 bytes make 24. The break leaves the switch, so the position
            // fields stay as they were.
            if (!rationalFormat || components != 3 || !block.holds(values, 24))
                break;
            const double degrees = rational(values);
            const double minutes = rational(values + 8);
            const double seconds = rational(values + 16);
            // 33 degrees, 51 minutes and 36 seconds give 33 + 0.85 + 0.01 = 33.86, and with S the
            // stored latitude is -33.86. The separate degree, minute and second fields take no
            // sign.
            const double decimal = degrees + minutes / 60 + seconds / 3600;
            if (tag == 2) {
                latDegrees = degrees;
                latMinutes = minutes;
                latSeconds = seconds;
                gpsLatitude = latDirection == 'S' ? -decimal : decimal;
            } else {
                lonDegrees = degrees;
                lonMinutes = minutes;
                lonSeconds = seconds;
                gpsLongitude = lonDirection == 'W' ? -decimal : decimal;
            }
            break;
        }
        case 5:
            gpsAltitudeRef = firstByte;
            // 1 means below sea level. As with the latitude, either tag may come first.
            if (gpsAltitudeRef == 1)
                gpsAltitude = -gpsAltitude;
            break;
        case 6:
            if (rationalFormat && components >= 1 && block.holds(values, 8)) {
                gpsAltitude = rational(values);
                if (gpsAltitudeRef == 1)
                    gpsAltitude = -gpsAltitude;
            }
            break;
        case 11:
            if (rationalFormat && components >= 1 && block.holds(values, 8))
                gpsDop = rational(values);
            break;
        default:
            break;
        }
    }
}
