// Feeds arbitrary bytes to the EXIF reader; any read outside the buffer or
// undefined behaviour stops the run (address and undefined sanitizers).
#include "import/CExifReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    // An exact-size copy: the sanitizer sees one byte past the end as an error.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    CExifReader reader;
    reader.parse(size ? copy.get() : nullptr, static_cast<unsigned>(size));
    return 0;
}
