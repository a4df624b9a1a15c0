// The block compression the fast synchronisation needs, as the memory interface sees it. The
// codec itself belongs to the component layer above; whoever starts a synchronisation hands in an
// adapter over the codec it got from client services.
#pragma once

#include <cstdint>

class IBlockCodec {
public:
    // Client services hand out a new block codec, owned by the asker, for this identifier.
    static constexpr const char* kServiceId = "{6B1F2C3A-8E47-4D0B-9A3C-5E2D71F0B4A9}";

    virtual ~IBlockCodec() = default;

    // Room a packed block of that length may need.
    virtual unsigned maxPackedLength(unsigned length) = 0;
    // Packs a block; packedLength receives the result's length, 0 when packing does not shrink it.
    // Answers 0 on success.
    virtual std::int32_t pack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                              unsigned& packedLength) = 0;
    // length: the destination's capacity in, the bytes produced out. Answers 0 on success; a
    // damaged stream answers non-zero and writes nothing past the capacity.
    virtual std::int32_t unpack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                                unsigned& length) = 0;
    // The codec's identification word; answers 0 when it could tell it.
    virtual std::int32_t identifier(std::uint32_t& word) {
        word = 0;
        return -1;
    }
};

namespace NS_BlockLimits {
// A block carries at most this many bytes of an entry image, and at most this many blocks
// make an image (the block number has seven bits, the last one kept for the count).
constexpr unsigned kMaxRawBlock = 3556;
constexpr unsigned kMaxBlocks = 127;
constexpr unsigned kMaxImage = kMaxRawBlock * kMaxBlocks;
// A fast-sync block never decodes or unpacks to more than this.
constexpr unsigned kBlockBuffer = 4096;
// "Data size error.": an image the blocks cannot carry.
constexpr std::int32_t kDataSizeError = -6;
} // namespace NS_BlockLimits
