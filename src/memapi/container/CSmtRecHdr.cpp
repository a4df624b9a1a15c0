/*
 * Runs the sibling chain for its derived records: size, assembly and destruction loop over mNext,
 * while ownSize and assembleSelf supply what differs per record.
 */
#include "CSmtRecHdr.h"

#include "SmtBytes.h"
#include "SmtCategories.h"

#include <cstring>

CSmtRecHdr::~CSmtRecHdr() {
    // Unlink the chain one record at a time, so a long chain never recurses.
    while (mNext) {
        std::unique_ptr<CSmtRecHdr> n = std::move(mNext);
        // Taking the follower out of n before n is destroyed leaves its destructor no chain to
        // follow.
        mNext = std::move(n->mNext);
    }
}

std::uint64_t CSmtRecHdr::GetSize() const {
    std::uint64_t size = 0;
    for (const CSmtRecHdr* r = this; r; r = r->mNext.get())
        size += r->ownSize();
    return size;
}

std::uint32_t CSmtRecHdr::Assemble(std::uint8_t* buffer, std::uint32_t position,
                                   std::uint32_t entryPosition) const {
    for (const CSmtRecHdr* r = this; r; r = r->mNext.get()) {
        if (entryPosition != 0) {
            // With entryPosition 24 and position 40, bytes 24 to 31 receive the key, two zero
            // bytes and the offset 40; the next sibling's entry goes to 32.
            smt::put16(buffer + entryPosition, r->mEntryKey);
            smt::put16(buffer + entryPosition + 2, 0);
            smt::put32(buffer + entryPosition + 4, position);
            entryPosition += smt::kEntrySize;
        }
        position = r->assembleSelf(buffer, position);
    }
    return position;
}

std::uint32_t CSmtRecHdr::AddData(std::int16_t, const std::uint8_t*, std::uint32_t) {
    return 0;
}

std::uint32_t CSmtRecHdr::assembleSelf(std::uint8_t*, std::uint32_t position) const {
    return position;
}
