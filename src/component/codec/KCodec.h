// The LZRW1-A codec object. Its 32 KB working memory is allocated by the first pack with data and
// kept for later packs until cd_releaseBuffers or destruction.
#pragma once

#include "KICodec.h"
#include "Lzrw1a.h"
#include "StdKIUnknown.h"

#include <memory>

class KCodec final : public StdKIUnknown<KICodec> {
public:
    KCodec() = default;
    KCodec(const KCodec&) = delete;
    KCodec& operator=(const KCodec&) = delete;

    HRESULT cd_maxOutLen(unsigned length, unsigned& maxOut) override;
    HRESULT cd_info(unsigned& identifier) override;
    HRESULT cd_pack(const void* source, unsigned sourceLength, void* destination,
                    unsigned& packedLength) override;
    HRESULT cd_unpack(const void* source, unsigned sourceLength, void* destination,
                      unsigned& length) override;
    HRESULT cd_releaseBuffers() override;
    void _com_initialize() override;
    void _com_destroy() override;

    // The working memory's address, null while none is held.
    const void* workingMemory() const { return m_work.get(); }

private:
    ~KCodec() override = default;

    std::unique_ptr<NS_Lzrw1a::HashTable> m_work;
};

// Makes a codec with a count of 1 and no working memory; the argument is not read.
KICodec* Default_Codec_Factory(void* unused);
