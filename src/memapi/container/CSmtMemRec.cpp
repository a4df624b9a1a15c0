/*
 * Holds a copy of the caller's bytes, with a zero added when their number is odd, and writes it
 * behind an 8-byte header.
 */
#include "CSmtMemRec.h"

#include "SmtBytes.h"
#include "SmtCategories.h"

#include <cstring>

// mPadded and mData are computed from the members declared before them, so the declaration order
// matters: 5 bytes give an mPadded of 6.
CSmtMemRec::CSmtMemRec(std::int16_t id, const std::uint8_t* data, std::uint32_t length)
    : mLength(data ? length : 0), mPadded(mLength + (mLength & 1u)), mData(new std::uint8_t[mPadded]) {
    mEntryKey = static_cast<std::uint16_t>(id);
    if (mLength)
        std::memcpy(mData.get(), data, mLength);
    if (mPadded != mLength)
        mData[mLength] = 0;
}

std::uint32_t CSmtMemRec::AddData(std::int16_t id, const std::uint8_t* data, std::uint32_t length) {
    CSmtRecHdr* last = this;
    // The tail is needed because linkNext on an earlier record would destroy those behind it.
    while (last->next())
        last = last->next();
    auto rec = std::make_unique<CSmtMemRec>(id, data, length);
    const std::uint32_t added = rec->mLength;
    last->linkNext(std::move(rec));
    return added;
}

std::uint32_t CSmtMemRec::assembleSelf(std::uint8_t* buffer, std::uint32_t position) const {
    std::uint8_t* p = buffer + position;
    p[0] = smt::kTypeData;
    p[1] = mPadded != mLength ? 1 : 0;
    p[2] = p[3] = 0;
    smt::put32(p + 4, mPadded);
    if (mPadded)
        std::memcpy(p + 8, mData.get(), mPadded);
    return position + 8 + mPadded;
}
