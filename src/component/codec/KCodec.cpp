/*
 * Wraps the LZRW1-A functions as a codec object and turns their results into HRESULT codes. A
 * caller asks cd_maxOutLen for the destination size, then packs; cd_unpack needs no working
 * memory. The hash table is the only state kept between calls.
 */
#include "KCodec.h"

#include <limits>
#include <new>

const K_GUID KICodec::guid(0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D);

namespace {
constexpr unsigned kPackReserve = 1024;
}

HRESULT KCodec::cd_maxOutLen(unsigned length, unsigned& maxOut) {
    // A length whose reserve would wrap around cannot be packed into any buffer.
    if (length > std::numeric_limits<unsigned>::max() - kPackReserve) {
        maxOut = 0;
        return kE_INVALIDARG;
    }
    // A block of 4096 bytes asks for 5120, well above the length + 34 that the packer needs.
    maxOut = length + kPackReserve;
    return kS_OK;
}

HRESULT KCodec::cd_info(unsigned& identifier) {
    identifier = kCodecIdentifier;
    return kS_OK;
}

HRESULT KCodec::cd_pack(const void* source, unsigned sourceLength, void* destination,
                        unsigned& packedLength) {
    packedLength = 0;
    if (sourceLength == 0)
        return kS_OK;
    if (!source || !destination)
        return kCodecFail;
    // A table left from an earlier block can be used as it is, because the packer clears it first.
    if (!m_work) {
        m_work.reset(new (std::nothrow) NS_Lzrw1a::HashTable);
        if (!m_work)
            return kE_OUTOFMEMORY;
    }
    const std::size_t packed = NS_Lzrw1a::pack(static_cast<const std::uint8_t*>(source), sourceLength,
                                               static_cast<std::uint8_t*>(destination), *m_work);
    // packedLength is still 0 here, as it is for an empty block; only the return code tells the
    // two apart.
    if (packed == 0)
        return kCodecNotPacked;
    packedLength = static_cast<unsigned>(packed);
    return kS_OK;
}

HRESULT KCodec::cd_unpack(const void* source, unsigned sourceLength, void* destination, unsigned& length) {
    // length carries the capacity in and the result out, so it is saved before being zeroed; each
    // failure below then leaves 0.
    const unsigned capacity = length;
    length = 0;
    if (sourceLength == 0)
        return kS_OK;
    if (!source || !destination)
        return kCodecDamaged;
    std::size_t produced = 0;
    if (!NS_Lzrw1a::unpack(static_cast<const std::uint8_t*>(source), sourceLength,
                           static_cast<std::uint8_t*>(destination), capacity, produced))
        return kCodecDamaged;
    length = static_cast<unsigned>(produced);
    return kS_OK;
}

HRESULT KCodec::cd_releaseBuffers() {
    m_work.reset();
    return kS_OK;
}

void KCodec::_com_initialize() {
    resetCount();
    m_work.reset();
}

void KCodec::_com_destroy() {
    cd_releaseBuffers();
    delete this;
}

KICodec* Default_Codec_Factory(void*) {
    return new (std::nothrow) KCodec;
}
