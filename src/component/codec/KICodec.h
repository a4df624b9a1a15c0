// The block compression service of the fast synchronisation: LZRW1-A packing and bounded unpacking
// of byte blocks. A codec object is used by one thread at a time; only its count is atomic.
#pragma once

#include "ComTypes.h"

#include <cstdint>

// No other interface, or a pack with data but no source or destination.
constexpr HRESULT kCodecFail = static_cast<HRESULT>(0x80004005u);
// The block did not get smaller: the caller sends it unpacked.
constexpr HRESULT kCodecNotPacked = static_cast<HRESULT>(0xFFFFEFFBu);
// Unpacking refused: no source or destination, or a damaged stream.
constexpr HRESULT kCodecDamaged = static_cast<HRESULT>(0xFFFFEFFAu);
// The identifier cd_info answers ("Venn").
constexpr std::uint32_t kCodecIdentifier = 0x56656E6Eu;
// What a caller assumes when it has no codec or cd_info fails ("NONE").
constexpr std::uint32_t kCodecNone = 0x4E4F4E45u;

struct KICodec : IUnknown {
    // A66A9A88-F9E5-4454-8930-CEB67809D75D
    static const K_GUID guid;

    // The destination size to provide when packing a block of that length.
    virtual HRESULT cd_maxOutLen(unsigned length, unsigned& maxOut) = 0;
    virtual HRESULT cd_info(unsigned& identifier) = 0;
    // Packs a block into a destination of cd_maxOutLen bytes; packedLength receives the result's
    // length, 0 when the block is not worth packing.
    virtual HRESULT cd_pack(const void* source, unsigned sourceLength, void* destination,
                            unsigned& packedLength) = 0;
    // length: the destination's capacity in, the number of bytes produced out. A damaged stream
    // writes nothing past the capacity and answers kCodecDamaged with length 0.
    virtual HRESULT cd_unpack(const void* source, unsigned sourceLength, void* destination,
                              unsigned& length) = 0;
    // Frees the working memory; the next pack allocates it again.
    virtual HRESULT cd_releaseBuffers() = 0;
    virtual void _com_initialize() = 0;
    virtual void _com_destroy() = 0;
};
