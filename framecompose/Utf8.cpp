/*
 * Converts between UTF-8 bytes and code points. Decoding judges each sequence by its lead byte,
 * its continuation bytes and the resulting value; whatever fails gives U+FFFD and moves on one
 * byte, so bad input cannot stop the loop. Encoding picks one to four bytes by the size of the
 * code point.
 */
#include "Utf8.h"

namespace torvelle {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms, and leads from F5 on would pass U+10FFFF, so
    // neither is accepted.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Smallest code point that needs this many bytes. A lower value is an overlong form: E0 80 AF
// decodes to hex 2F, below 800, and is refused.
char32_t minimumFor(size_t length)
{
    switch (length) {
    case 2: return 0x80;
    case 3: return 0x800;
    default: return 0x10000;
    }
}

} // namespace

std::u32string decodeUtf8(std::string_view bytes)
{
    std::u32string codes;
    codes.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = sequenceLength(lead);
        if (length == 1) {
            codes.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0 || i + length > bytes.size()) {
            codes.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: for length 3 the mask is 0F, so E2 82 AC gives 2, then
        // 82, then 20AC in hex.
        char32_t code = lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(next)) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (!valid || code < minimumFor(length) || code > 0x10FFFF || surrogate) {
            codes.push_back(kReplacement);
            ++i;
            continue;
        }
        codes.push_back(code);
        i += length;
    }
    return codes;
}

std::string encodeUtf8(std::u32string_view codes)
{
    std::string bytes;
    bytes.reserve(codes.size());
    for (char32_t code : codes) {
        // Surrogates have no valid UTF-8 form; as U+FFFD they take the three-byte branch.
        if (code >= 0xD800 && code <= 0xDFFF)
            code = kReplacement;
        if (code < 0x80) {
            bytes.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code <= 0x10FFFF) {
            bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return bytes;
}

} // namespace torvelle
