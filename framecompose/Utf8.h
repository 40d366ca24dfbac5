#pragma once

#include <string>
#include <string_view>

namespace torvelle {

// Titles arrive as UTF-8 bytes. Decoding is done here, explicitly, so no
// process-wide locale is involved. A byte that does not start a valid
// sequence becomes U+FFFD and consumes one byte.
std::u32string decodeUtf8(std::string_view bytes);
std::string encodeUtf8(std::u32string_view codes);

} // namespace torvelle
