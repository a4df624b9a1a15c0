// Bytes as compressed data into a fixed capacity: the decoder must never write past the capacity
// nor read past the source.
#include "CLH5Decomp.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CLH5Decomp decoder;
    std::vector<uint8_t> source(data, data + size); // exact size, so a read past it is caught
    std::vector<uint8_t> out(16384);
    const int32_t r = decoder.Lh5Decomp(source.data(), static_cast<uint32_t>(source.size()), out.data(),
                                        static_cast<uint32_t>(out.size()));
    if (r > static_cast<int32_t>(out.size()))
        __builtin_trap();
    return 0;
}
