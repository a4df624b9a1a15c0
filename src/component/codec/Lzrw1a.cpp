/*
 * Packs and unpacks byte blocks. The packer hashes the next three bytes to find one earlier
 * position with the same hash, then emits a copy if the bytes really match, else a literal. It
 * reserves two bytes ahead of each group and fills in the control word when the group is complete.
 * The unpacker reads the word first and lets its bits, lowest first, choose between the two kinds
 * of item.
 */
#include "Lzrw1a.h"

#include <cstring>

namespace NS_Lzrw1a {

namespace {

constexpr std::uint32_t kTopWord = 0xFFFF0000u;
// This bit is the next to move into the lower half. Clearing it before the shift records a
// literal, leaving it set records a copy.
constexpr std::uint32_t kLiteralBit = 0x00010000u;
// While this much input remains, a batch of 16 items cannot run past the end.
constexpr std::size_t kLongBatchInput = 16 * kMaxCopy;

inline std::size_t hashAt(const std::uint8_t* p) {
    const std::uint32_t mixed = ((((std::uint32_t{p[0]} << 4) ^ p[1]) << 4) ^ p[2]);
    // The product wraps at 32 bits, which is harmless here; the mask keeps the index within 0 to
    // 4095.
    return ((40543u * mixed) >> 4) & (kHashSize - 1);
}

inline void putWord(std::uint8_t* at, std::uint32_t word) {
    at[0] = static_cast<std::uint8_t>(word & 0xFF);
    at[1] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
}

} // namespace

std::size_t pack(const std::uint8_t* source, std::size_t length, std::uint8_t* destination,
                 HashTable& table) {
    if (length < 2)
        return 0;
    table.fill(0);
    std::size_t position = 0;
    std::size_t hole = 0;
    std::size_t out = 2;
    std::uint32_t control = kTopWord;
    for (;;) {
        // Tested once per round, not per item. From out equal to length, 16 copies add 32 bytes
        // and the next control word 2, which is why the destination must hold length + 34.
        if (out > length)
            return 0;
        const std::size_t remaining = length - position;
        if (remaining == 0)
            break;
        // Single steps begin only below 288 remaining bytes, so every batch of 16 starts with a
        // fresh control word.
        const int items = remaining >= kLongBatchInput ? 16 : 1;
        for (int item = 0; item < items; ++item) {
            bool copied = false;
            // With 18 bytes left, neither the hash nor the match loop can read past the end; once
            // fewer remain, the rest goes out as literals.
            if (length - position >= kMaxCopy) {
                const std::uint8_t* here = source + position;
                std::uint64_t& entry = table[hashAt(here)];
                const std::uint64_t candidate = entry;
                entry = position + 1;
                if (candidate != 0 && candidate - 1 < position) {
                    const std::size_t from = static_cast<std::size_t>(candidate - 1);
                    const std::size_t offset = position - from;
                    const std::uint8_t* there = source + from;
                    if (offset <= kMaxOffset && there[0] == here[0] && there[1] == here[1] &&
                        there[2] == here[2]) {
                        std::size_t match = 3;
                        while (match < kMaxCopy && there[match] == here[match])
                            ++match;
                        // Offset 0x123 with a match of 5 gives the bytes 0x12 and 0x23: the high
                        // nibble holds the offset's top four bits, the low one the count less 3.
                        destination[out++] = static_cast<std::uint8_t>(((offset >> 4) & 0xF0) | (match - 3));
                        destination[out++] = static_cast<std::uint8_t>(offset & 0xFF);
                        position += match;
                        copied = true;
                    }
                }
            }
            if (!copied) {
                destination[out++] = source[position++];
                control &= ~kLiteralBit;
            }
            control >>= 1;
        }
        // The ones in the upper half are gone after exactly 16 shifts, so the group is full.
        if ((control & kTopWord) == 0) {
            putWord(destination + hole, control);
            hole = out;
            out += 2;
            control = kTopWord;
        }
    }
    // A partial group is shifted down until its first item sits at bit 0; after 3 items that takes
    // 13 more shifts.
    while (control & kTopWord)
        control >>= 1;
    putWord(destination + hole, control);
    // No item followed the last reserved word, so its two bytes are dropped.
    if (hole + 2 == out)
        out = hole;
    return out;
}

bool unpack(const std::uint8_t* source, std::size_t length, std::uint8_t* destination, std::size_t capacity,
            std::size_t& produced) {
    produced = 0;
    std::size_t in = 0;
    std::size_t out = 0;
    // The bit above the 16 control bits marks when the word is used up.
    std::uint32_t control = 1;
    while (in < length) {
        // The marker set at bit 16 reaches bit 0 after 16 shifts, leaving exactly 1; the starting
        // value of 1 forces the first read.
        if (control == 1) {
            if (length - in < 2)
                return false;
            control = 0x10000u | source[in] | (std::uint32_t{source[in + 1]} << 8);
            in += 2;
            if (in == length)
                break; // a control word with no item after it adds nothing
        }
        if (control & 1) {
            if (length - in < 2)
                return false;
            const std::uint32_t first = source[in];
            const std::size_t offset = ((first & 0xF0u) << 4) | source[in + 1];
            const std::size_t count = (first & 0x0Fu) + 3;
            in += 2;
            // out never exceeds capacity, so the subtraction cannot wrap. An offset of 0 would
            // copy bytes not yet written.
            if (offset == 0 || offset > out || count > capacity - out)
                return false;
            std::uint8_t* target = destination + out;
            const std::uint8_t* from = target - offset;
            if (offset >= count) {
                std::memcpy(target, from, count);
            } else {
                // Overlapping: byte by byte, so a short offset repeats a pattern.
                for (std::size_t i = 0; i < count; ++i)
                    target[i] = from[i];
            }
            out += count;
        } else {
            if (out == capacity)
                return false;
            destination[out++] = source[in++];
        }
        control >>= 1;
    }
    // Set only on success; after a failure the destination may hold some bytes although produced
    // is 0.
    produced = out;
    return true;
}

} // namespace NS_Lzrw1a
