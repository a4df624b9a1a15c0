#pragma once

#include <cstdint>
#include <memory>

// The base of every record of a chunked container held in memory: the key of its table entry
// (a data record's id or a category record's number) and the chain of siblings that follow it.
// Destroying a record destroys the chain behind it.
class CSmtRecHdr {
public:
    CSmtRecHdr() = default;
    CSmtRecHdr(const CSmtRecHdr&) = delete;
    CSmtRecHdr& operator=(const CSmtRecHdr&) = delete;
    virtual ~CSmtRecHdr();

    // The bytes of this record, its children and every sibling after it.
    virtual std::uint64_t GetSize() const;
    // Writes this record at position and, when entryPosition is not 0, its table entry there;
    // then its children and its siblings. Gives the end position.
    virtual std::uint32_t Assemble(std::uint8_t* buffer, std::uint32_t position,
                                   std::uint32_t entryPosition) const;
    // Appends a data record; the base adds nothing.
    virtual std::uint32_t AddData(std::int16_t id, const std::uint8_t* data, std::uint32_t length);

    CSmtRecHdr* next() const { return mNext.get(); }
    // Puts a record behind this one; this one must be the last of its chain.
    void linkNext(std::unique_ptr<CSmtRecHdr> sibling) { mNext = std::move(sibling); }

protected:
    // This record with its children, without siblings.
    virtual std::uint64_t ownSize() const { return 8; }
    virtual std::uint32_t assembleSelf(std::uint8_t* buffer, std::uint32_t position) const;

    std::uint16_t mEntryKey = 0;

private:
    std::unique_ptr<CSmtRecHdr> mNext;
};
