#pragma once

#include <cstdint>
#include <memory>

// Walks a chunked container in place and hands out its data records one by one, each as an
// address inside the caller's buffer, which must outlive the decoder and the addresses given.
// Every record header, table and entry is checked against the buffer's end; a violation ends
// the walk there.
class CSmtDataDecoder {
public:
    // Where a container file names its top category.
    static constexpr int kTopCategoryOffset = 10;
    CSmtDataDecoder();
    ~CSmtDataDecoder();
    CSmtDataDecoder(const CSmtDataDecoder&) = delete;
    CSmtDataDecoder& operator=(const CSmtDataDecoder&) = delete;

    // Stands on the category record at position. A version above the program's sets newer and
    // fails; name receives 32 bytes of a named record.
    bool Start(std::uint16_t tag, std::uint8_t* name, const void* data, std::uint64_t length,
               std::uint32_t position, bool* newer);
    bool Start(std::uint16_t tag, const void* data, std::uint64_t length, std::uint32_t position,
               bool* newer);
    bool Start(std::uint8_t* name, const void* data, std::uint64_t length, std::uint32_t position,
               bool* newer);
    // The next data record's bytes, or null at the end.
    const std::uint8_t* GetData(std::uint16_t* category, std::int16_t* id, std::uint64_t* length);

    std::uint16_t version() const { return mVersion; }
    std::uint8_t category() const { return mCategory; }
    std::uint8_t flags() const { return mFlags; }
    std::uint16_t count() const { return mCount; }
    // The walk ended at a violation rather than after the last entry.
    bool violated() const { return mViolated; }
    // A record, table or entry the last Start or walk needed reached past the buffer's end: the
    // buffer is cut short rather than damaged.
    bool endedEarly() const { return mEndedEarly; }
    // A container's child failed: its start, or its category disagreed with its parent's table
    // entry (a damaged byte in one of the two).
    bool childFailed() const { return mChildFailed; }
    // The category the parent's table gives the child walked last (0 before the first).
    std::uint8_t entryCategory() const { return mEntryCategory; }

private:
    bool readEntry(std::uint8_t* key0, std::uint8_t* key1, std::uint32_t* offset);
    // Ends the walk at a violation: every later call gives none.
    const std::uint8_t* stopWalk();
    // Notes that the bytes up to end are needed; false when they reach past the buffer.
    bool within(std::uint64_t end);
    void makeNested();
    // Starts the nested decoder on the child an entry points at; false when it fails to start or
    // is not of the category the entry names.
    bool startChild(std::uint8_t key0, std::uint8_t key1, std::uint32_t offset, bool* newer);

    const std::uint8_t* mData = nullptr;
    std::uint64_t mLength = 0;
    std::uint16_t mTag = 0;
    std::uint16_t mVersion = 0;
    std::uint8_t mCategory = 0;
    std::uint8_t mFlags = 0;
    std::uint16_t mCount = 0;
    std::uint16_t mHeaderTag = 0;
    std::uint64_t mCursor = 0;
    std::uint64_t mTableEnd = 0;
    bool mStarted = false;
    bool mViolated = false;
    bool mEndedEarly = false;
    bool mChildFailed = false;
    std::uint8_t mEntryCategory = 0;
    // A nested decoder takes leaf records only: one level of nesting exists.
    bool mLeafOnly = false;
    std::unique_ptr<CSmtDataDecoder> mNested;
};
