// Hands the component layer's LZRW1-A codec to the memory interface through its narrow block
// codec interface, as the editor does with the codec it gets from client services.
#pragma once

#include "IBlockCodec.h"
#include "KCodec.h"

class CodecStandIn final : public IBlockCodec {
public:
    CodecStandIn() : mCodec(Default_Codec_Factory(nullptr)) {}
    ~CodecStandIn() override { mCodec->Release(); }
    CodecStandIn(const CodecStandIn&) = delete;
    CodecStandIn& operator=(const CodecStandIn&) = delete;

    unsigned maxPackedLength(unsigned length) override {
        unsigned maxOut = 0;
        mCodec->cd_maxOutLen(length, maxOut);
        return maxOut;
    }
    std::int32_t pack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                      unsigned& packedLength) override {
        return mCodec->cd_pack(source, sourceLength, destination, packedLength);
    }
    std::int32_t unpack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                        unsigned& length) override {
        return mCodec->cd_unpack(source, sourceLength, destination, length);
    }

    std::int32_t identifier(std::uint32_t& word) override {
        unsigned id = 0;
        const std::int32_t code = mCodec->cd_info(id);
        word = id;
        return code;
    }

private:
    KICodec* mCodec;
};
