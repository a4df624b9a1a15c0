/*
 * Keeps a category record as a tree and turns it into bytes. The first child is owned here and
 * each further one by the sibling before it, while mCount grows with every appended child and so
 * fixes the table's size. ownSize and assembleSelf must agree on the layout, since the buffer is
 * allocated from the one and filled by the other.
 */
#include "CSmtFile.h"

#include "CSmtMemRec.h"
#include "SmtBytes.h"
#include "SmtCategories.h"

#include <algorithm>
#include <cstring>

CSmtFile::CSmtFile(std::uint8_t category, std::uint16_t version, std::uint8_t flags, std::uint16_t tag,
                   const char* name, std::size_t nameLength)
    : mVersion(version), mCategory(category), mFlags(flags), mTag(tag), mNamed(name != nullptr),
      mLastCategory(category) {
    mEntryKey = category;
    if (mNamed) {
        mFlags |= smt::kFlagNamed;
        // A name of 32 bytes or more keeps its first 32, without a terminator.
        std::memcpy(mName, name, std::min<std::size_t>(nameLength, smt::kNameSize));
    } else {
        // The named bit must agree with headerLength, or the decoder refuses the record.
        mFlags &= static_cast<std::uint8_t>(~smt::kFlagNamed);
    }
}

CSmtFile::~CSmtFile() = default;

void CSmtFile::appendChild(std::unique_ptr<CSmtRecHdr> child) {
    CSmtRecHdr* raw = child.get();
    if (!mFirstChild)
        mFirstChild = std::move(child);
    else
        mLastChild->linkNext(std::move(child));
    mLastChild = raw;
    ++mCount;
}

std::uint32_t CSmtFile::AddData(std::int16_t id, const std::uint8_t* data, std::uint32_t length) {
    // The table's count is 16-bit: a record beyond it would corrupt the file.
    if (mCount >= kMaxEntries)
        return 0;
    auto rec = std::make_unique<CSmtMemRec>(id, data, length);
    appendChild(std::move(rec));
    // Null data still adds an empty record, though the answer is 0.
    return data ? length : 0;
}

std::uint32_t CSmtFile::AddRecord(std::uint8_t category, std::int16_t id, const std::uint8_t* data,
                                  std::uint32_t length) {
    if (!isContainer())
        return category == mCategory ? AddData(id, data, length) : 0;
    // Only the child opened last is joined: categories a, b, a make three children. The null test
    // is needed because mLastCategory starts as the record's own category.
    if (!mCurrentChild || category != mLastCategory) {
        if (mCount >= kMaxEntries)
            return 0;
        std::uint16_t version = smt::kUnknownVersion;
        smtCategoryInfo(category, false, &version);
        const std::uint8_t flags = smtCategoryInfo(category, true) ? smt::kFlagContainer : 0;
        auto child = std::make_unique<CSmtFile>(category, version, flags, mTag);
        mCurrentChild = child.get();
        mLastCategory = category;
        appendChild(std::move(child));
    }
    return mCurrentChild->AddRecord(category, id, data, length);
}

std::uint64_t CSmtFile::ownSize() const {
    // The 16 covers the record header and the table header. A plain leaf with one 5-byte record
    // takes 16 + 8 + 8, plus 8 + 6 for the padded record: 46 bytes.
    std::uint64_t size = 16 + std::uint64_t(headerLength()) + std::uint64_t(smt::kEntrySize) * mCount;
    if (mFirstChild)
        size += mFirstChild->GetSize();
    return size;
}

std::uint32_t CSmtFile::assembleSelf(std::uint8_t* buffer, std::uint32_t position) const {
    std::uint8_t* p = buffer + position;
    p[0] = smt::kTypeCategory;
    p[1] = p[2] = p[3] = 0;
    smt::put32(p + 4, headerLength());
    p += 8;
    smt::put16(p, mVersion);
    p[2] = mCategory;
    p[3] = mFlags;
    smt::put16(p + 4, mCount);
    smt::put16(p + 6, mTag);
    if (mNamed)
        std::memcpy(p + 8, mName, smt::kNameSize);
    p += headerLength();
    p[0] = smt::kTypeTable;
    p[1] = p[2] = p[3] = 0;
    smt::put32(p + 4, smt::kEntrySize * mCount);
    // The entry slots are left for the children to fill. With a plain header at position 0 and two
    // entries, the table's entries start at 24 and the first child at 40.
    const std::uint32_t table = position + 16 + headerLength();
    const std::uint32_t end = table + smt::kEntrySize * mCount;
    return mFirstChild ? mFirstChild->Assemble(buffer, end, table) : end;
}
