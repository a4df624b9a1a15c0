// Chunked container files: any bytes are walked in named and plain form without reading outside
// them, and every record handed out lies inside the buffer.

#include "CSmtDataDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void walk(CSmtDataDecoder& dec, const std::uint8_t* begin, std::size_t size) {
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    volatile std::uint8_t sink = 0;
    for (int guard = 0; guard < 1 << 20; ++guard) {
        const std::uint8_t* p = dec.GetData(&category, &id, &length);
        if (!p)
            return;
        if (p < begin || p > begin + size || length > static_cast<std::uint64_t>(begin + size - p))
            std::abort();
        if (length)
            sink = sink ^ p[0] ^ p[length - 1];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the end is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint8_t* begin = bytes.empty() ? nullptr : bytes.data();
    std::uint8_t name[32];
    bool newer = false;
    CSmtDataDecoder named;
    if (named.Start(name, begin, size, 0, &newer))
        walk(named, begin, size);
    CSmtDataDecoder plain;
    if (plain.Start(std::uint16_t(7), begin, size, 0, &newer))
        walk(plain, begin, size);
    return 0;
}
