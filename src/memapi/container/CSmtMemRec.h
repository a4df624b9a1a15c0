#pragma once

#include "CSmtRecHdr.h"

#include <memory>

// A data record: one opaque byte image under a signed 16-bit id, padded to an even length.
class CSmtMemRec : public CSmtRecHdr {
public:
    CSmtMemRec(std::int16_t id, const std::uint8_t* data, std::uint32_t length);

    std::uint32_t AddData(std::int16_t id, const std::uint8_t* data, std::uint32_t length) override;

    std::int16_t id() const { return static_cast<std::int16_t>(mEntryKey); }
    std::uint32_t paddedLength() const { return mPadded; }

protected:
    std::uint64_t ownSize() const override { return 8 + std::uint64_t(mPadded); }
    std::uint32_t assembleSelf(std::uint8_t* buffer, std::uint32_t position) const override;

private:
    std::uint32_t mLength;
    std::uint32_t mPadded;
    std::unique_ptr<std::uint8_t[]> mData;
};
