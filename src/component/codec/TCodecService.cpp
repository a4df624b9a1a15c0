/*
 * Adapts the block codec interface to a KICodec service: packing, unpacking and the identifier are
 * forwarded together with the service's own status codes. The reference taken over at construction
 * is given back by the destructor.
 */
#include "TCodecService.h"

#include "KICodec.h"

TCodecService::TCodecService(KICodec* codec) : mCodec(codec) {}

TCodecService::~TCodecService() {
    if (mCodec)
        mCodec->Release();
}

// The codec's status is not passed on; a bound it leaves unset reads as 0.
unsigned TCodecService::maxPackedLength(unsigned length) {
    unsigned maxOut = 0;
    mCodec->cd_maxOutLen(length, maxOut);
    return maxOut;
}

std::int32_t TCodecService::pack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                                 unsigned& packedLength) {
    return mCodec->cd_pack(source, sourceLength, destination, packedLength);
}

std::int32_t TCodecService::unpack(const std::uint8_t* source, unsigned sourceLength,
                                   std::uint8_t* destination, unsigned& length) {
    return mCodec->cd_unpack(source, sourceLength, destination, length);
}

std::int32_t TCodecService::identifier(std::uint32_t& word) {
    unsigned id = 0;
    const std::int32_t code = mCodec->cd_info(id);
    word = id;
    return code;
}
