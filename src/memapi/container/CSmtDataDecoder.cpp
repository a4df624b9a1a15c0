/*
 * Reads a container in two steps. Start checks the category record and table header at a position
 * and leaves mCursor at the first table entry; GetData then follows the entries and returns the
 * next data record they lead to. A leaf reads its own entries, while a container hands the work to
 * mNested, a second decoder over the same buffer that is restarted for each child. Entry offsets
 * count from the start of the buffer, and a child's failure ends its parent's walk too.
 */
#include "CSmtDataDecoder.h"

#include "SmtBytes.h"
#include "SmtCategories.h"

#include <cstring>

CSmtDataDecoder::CSmtDataDecoder() = default;
CSmtDataDecoder::~CSmtDataDecoder() = default;

bool CSmtDataDecoder::Start(std::uint16_t tag, const void* data, std::uint64_t length, std::uint32_t position,
                            bool* newer) {
    std::uint8_t scratch[smt::kNameSize];
    return Start(tag, scratch, data, length, position, newer);
}

bool CSmtDataDecoder::Start(std::uint8_t* name, const void* data, std::uint64_t length,
                            std::uint32_t position, bool* newer) {
    return Start(0, name, data, length, position, newer);
}

bool CSmtDataDecoder::Start(std::uint16_t tag, std::uint8_t* name, const void* data, std::uint64_t length,
                            std::uint32_t position, bool* newer) {
    if (newer)
        *newer = false;
    mData = static_cast<const std::uint8_t*>(data);
    // Null data counts as zero bytes, so the first call of within fails before anything is read.
    mLength = data ? length : 0;
    mTag = tag;
    mCursor = mTableEnd = 0;
    mStarted = false;
    mViolated = false;
    mEndedEarly = false;
    mChildFailed = false;
    mEntryCategory = 0;

    // Positions are 64-bit from here on, so adding 32-bit offsets and lengths from the buffer
    // cannot wrap round and slip past the check.
    const std::uint64_t pos = position;
    if (!within(pos + smt::kHeaderSize))
        return false;
    const std::uint8_t* rec = mData + pos;
    const std::uint32_t headerLength = smt::get32(rec + 4);
    if (rec[0] != smt::kTypeCategory ||
        (headerLength != smt::kPlainCategoryHeader && headerLength != smt::kNamedCategoryHeader))
        return false;
    const std::uint64_t tablePos = pos + smt::kHeaderSize + headerLength;
    if (!within(tablePos + smt::kHeaderSize))
        return false;
    const std::uint8_t* head = rec + smt::kHeaderSize;
    mVersion = smt::get16(head);
    mCategory = head[2];
    mFlags = head[3];
    mCount = smt::get16(head + 4);
    mHeaderTag = smt::get16(head + 6);
    if (mVersion > smt::kVersion) {
        if (newer)
            *newer = true;
        return false;
    }
    // Without the container bit, the flags must match the header length exactly: 0x40 with 40
    // bytes, 0 with 8. So 0xC0 passes with a named header, and other leftover bits are refused.
    const std::uint8_t nameFlags = mFlags & static_cast<std::uint8_t>(~smt::kFlagContainer);
    if (headerLength == smt::kNamedCategoryHeader) {
        if (nameFlags != smt::kFlagNamed)
            return false;
        if (name)
            std::memcpy(name, head + 8, smt::kNameSize);
    } else if (nameFlags != 0) {
        return false;
    }

    const std::uint8_t* table = mData + tablePos;
    if (table[0] != smt::kTypeTable)
        return false;
    const std::uint32_t tableLength = smt::get32(table + 4);
    mCursor = tablePos + smt::kHeaderSize;
    // A trailing part of an entry is dropped: a length of 20 gives two entries, 16 bytes. The walk
    // is bounded by this length, not by mCount.
    mTableEnd = mCursor + (tableLength / smt::kEntrySize) * std::uint64_t(smt::kEntrySize);
    if (!within(mTableEnd))
        return false;

    const bool containerFlag = (mFlags & smt::kFlagContainer) != 0;
    const bool containerCategory = smtCategoryInfo(mCategory, true);
    if (!containerFlag) {
        // A category the table lacks also counts as no container, so an unknown leaf can still be
        // read.
        mStarted = !containerCategory;
        return mStarted;
    }
    if (!containerCategory || mLeafOnly)
        return false;
    // An empty container holds nothing to read, which is not an error.
    std::uint8_t key0 = 0, key1 = 0;
    std::uint32_t offset = 0;
    // The first entry is taken here and its child opened at once, so a bad first child fails
    // Start, and GetData goes on from the second entry.
    if (!readEntry(&key0, &key1, &offset)) {
        mStarted = true;
        return true;
    }
    if (smtCategoryInfo(key1, true))
        return false;
    mStarted = startChild(key0, key1, offset, newer);
    return mStarted;
}

bool CSmtDataDecoder::startChild(std::uint8_t key0, std::uint8_t key1, std::uint32_t offset, bool* newer) {
    mEntryCategory = key1;
    makeNested();
    std::uint8_t scratch[smt::kNameSize];
    const bool started = mNested->Start(mTag, scratch, mData, mLength, offset, newer);
    mEndedEarly = mNested->mEndedEarly;
    // The entry and the child's own header both name its category: they agree in a whole file.
    if (started && key0 == 0 && key1 == mNested->mCategory)
        return true;
    mChildFailed = true;
    return false;
}

bool CSmtDataDecoder::readEntry(std::uint8_t* key0, std::uint8_t* key1, std::uint32_t* offset) {
    if (mCursor + smt::kEntrySize > mTableEnd)
        return false;
    const std::uint8_t* e = mData + mCursor;
    *key0 = e[0];
    *key1 = e[1];
    *offset = smt::get32(e + 4);
    mCursor += smt::kEntrySize;
    return true;
}

const std::uint8_t* CSmtDataDecoder::GetData(std::uint16_t* category, std::int16_t* id,
                                             std::uint64_t* length) {
    if (!mStarted)
        return nullptr;
    if ((mFlags & smt::kFlagContainer) == 0) {
        std::uint8_t key0 = 0, key1 = 0;
        std::uint32_t offset = 0;
        if (!readEntry(&key0, &key1, &offset))
            return nullptr;
        if (category)
            *category = mCategory;
        // The two key bytes form the signed id, high byte first: 0xFF and 0xFE give -2.
        if (id)
            *id = static_cast<std::int16_t>((key0 << 8) | key1);
        const std::uint64_t pos = offset;
        if (!within(pos + smt::kHeaderSize))
            return stopWalk();
        const std::uint8_t* rec = mData + pos;
        const std::uint32_t padded = smt::get32(rec + 4);
        const bool pad = rec[1] != 0;
        // A set pad byte means the last byte is filler, so a padded length of 6 stands for 5
        // bytes. Padding with a length of zero is refused because subtracting one would wrap.
        if (rec[0] != smt::kTypeData || (pad && padded == 0) || !within(pos + smt::kHeaderSize + padded))
            return stopWalk();
        if (length)
            *length = pad ? padded - 1 : padded;
        return rec + smt::kHeaderSize;
    }
    for (;;) {
        // Null from the child means either its end or a violation, and mViolated tells them apart:
        // an empty or finished child leads on to the next entry.
        if (mNested) {
            if (const std::uint8_t* p = mNested->GetData(category, id, length))
                return p;
            if (mNested->mViolated) {
                mEndedEarly = mNested->mEndedEarly;
                return stopWalk();
            }
        }
        std::uint8_t key0 = 0, key1 = 0;
        std::uint32_t offset = 0;
        if (!readEntry(&key0, &key1, &offset))
            return nullptr;
        if (smtCategoryInfo(key1, true)) {
            mEntryCategory = key1;
            return stopWalk();
        }
        if (!startChild(key0, key1, offset, nullptr))
            return stopWalk();
    }
}

void CSmtDataDecoder::makeNested() {
    if (!mNested) {
        mNested = std::make_unique<CSmtDataDecoder>();
        // The nested decoder refuses container records, so an entry that points back at its own
        // container cannot recurse any deeper.
        mNested->mLeafOnly = true;
    }
}

bool CSmtDataDecoder::within(std::uint64_t end) {
    if (end <= mLength)
        return true;
    mEndedEarly = true;
    return false;
}

const std::uint8_t* CSmtDataDecoder::stopWalk() {
    mStarted = false;
    mViolated = true;
    return nullptr;
}
