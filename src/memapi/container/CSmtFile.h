#pragma once

#include "CSmtRecHdr.h"

#include <cstddef>

// A category record: its header (version, category, flags, tag, optionally a 32-byte name), a
// table of entries and its children. A container's children are category records, one level
// deep only; a leaf's children are data records.
class CSmtFile : public CSmtRecHdr {
public:
    // Most entries a table can hold (a 16-bit count).
    static constexpr std::uint32_t kMaxEntries = 0xFFFF;

    // An unnamed record when name is null.
    CSmtFile(std::uint8_t category, std::uint16_t version, std::uint8_t flags, std::uint16_t tag,
             const char* name = nullptr, std::size_t nameLength = 0);
    ~CSmtFile() override;

    // The bytes added, or 0: in a container a record joins the child of its category opened last
    // or opens a new child; in a leaf only the record's own category is taken.
    std::uint32_t AddRecord(std::uint8_t category, std::int16_t id, const std::uint8_t* data,
                            std::uint32_t length);
    std::uint32_t AddData(std::int16_t id, const std::uint8_t* data, std::uint32_t length) override;

    std::uint8_t category() const { return mCategory; }
    std::uint16_t entryCount() const { return mCount; }
    bool isContainer() const { return (mFlags & 0x80) != 0; }

protected:
    std::uint64_t ownSize() const override;
    std::uint32_t assembleSelf(std::uint8_t* buffer, std::uint32_t position) const override;

private:
    std::uint32_t headerLength() const { return mNamed ? 40 : 8; }
    void appendChild(std::unique_ptr<CSmtRecHdr> child);

    std::uint16_t mVersion;
    std::uint8_t mCategory;
    std::uint8_t mFlags;
    std::uint16_t mTag;
    std::uint16_t mCount = 0;
    bool mNamed;
    std::uint8_t mName[32] = {};
    std::unique_ptr<CSmtRecHdr> mFirstChild;
    CSmtRecHdr* mLastChild = nullptr;
    // The child category record opened last, and its category (initially the record's own).
    CSmtFile* mCurrentChild = nullptr;
    std::uint8_t mLastCategory;
};
