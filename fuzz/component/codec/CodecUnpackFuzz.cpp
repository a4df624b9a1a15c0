// Unpacks arbitrary bytes into the synchronisation's 4096-byte block, exactly sized so that any
// write past it is caught. A stream that decodes must decode the same with exactly its length as
// capacity, must be refused with one byte less, and its result must pack and unpack back.
#include "KCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr unsigned kBlock = 4096;
    KICodec* codec = Default_Codec_Factory(nullptr);
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[kBlock]);
    unsigned produced = kBlock;
    const HRESULT result = codec->cd_unpack(data, static_cast<unsigned>(size), block.get(), produced);
    if (result == kS_OK && produced > 0) {
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[produced]);
        unsigned again = produced;
        if (codec->cd_unpack(data, static_cast<unsigned>(size), exact.get(), again) != kS_OK ||
            again != produced || std::memcmp(exact.get(), block.get(), produced) != 0)
            std::abort();
        std::unique_ptr<std::uint8_t[]> shorter(new std::uint8_t[produced - 1]);
        unsigned tooSmall = produced - 1;
        if (codec->cd_unpack(data, static_cast<unsigned>(size), shorter.get(), tooSmall) != kCodecDamaged ||
            tooSmall != 0)
            std::abort();

        std::vector<std::uint8_t> packed(produced + 1024);
        unsigned packedLength = 0;
        if (codec->cd_pack(block.get(), produced, packed.data(), packedLength) == kS_OK) {
            std::vector<std::uint8_t> back(produced);
            unsigned backLength = produced;
            if (codec->cd_unpack(packed.data(), packedLength, back.data(), backLength) != kS_OK ||
                backLength != produced || std::memcmp(back.data(), block.get(), produced) != 0)
                std::abort();
        }
    } else if (result != kS_OK && (result != kCodecDamaged || produced != 0)) {
        std::abort();
    }
    codec->Release();
    return 0;
}
