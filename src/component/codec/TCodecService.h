// The block codec as the synchronisation sees it, over the LZRW1-A codec service: what the codec
// add-on hands out for the block codec identifier. Holds the codec's reference until it goes.
#pragma once

#include "IBlockCodec.h"

struct KICodec;

class TCodecService final : public IBlockCodec {
public:
    // Takes over the reference the service came with.
    explicit TCodecService(KICodec* codec);
    ~TCodecService() override;
    TCodecService(const TCodecService&) = delete;
    TCodecService& operator=(const TCodecService&) = delete;

    unsigned maxPackedLength(unsigned length) override;
    std::int32_t pack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                      unsigned& packedLength) override;
    std::int32_t unpack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                        unsigned& length) override;
    std::int32_t identifier(std::uint32_t& word) override;

private:
    KICodec* mCodec;
};
