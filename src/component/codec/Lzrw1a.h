// The LZRW1-A block format: groups of a 16-bit little-endian control word and up to 16 items, each
// a literal byte (bit 0) or a two-byte copy of 3 to 18 bytes from 1 to 4095 bytes back (bit 1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace NS_Lzrw1a {

constexpr std::size_t kHashSize = 4096;
constexpr std::size_t kMaxCopy = 18;
constexpr std::size_t kMaxOffset = 4095;

// The packer's working memory: one remembered source position per hash (position + 1, 0 empty).
using HashTable = std::array<std::uint64_t, kHashSize>;
static_assert(sizeof(HashTable) == 32768, "the working memory is 32 KB");

// Packs length bytes into destination, which must hold length + 34 bytes. Answers the packed
// length, or 0 when the block is shorter than 2 bytes or does not get smaller. The table is
// cleared first, so equal input gives equal output.
std::size_t pack(const std::uint8_t* source, std::size_t length, std::uint8_t* destination, HashTable& table);

// Unpacks into at most capacity bytes. False for a damaged stream: a copy that reaches before the
// output's start, output beyond capacity, or an item or control word cut short. produced is the
// number of bytes written, 0 on failure.
bool unpack(const std::uint8_t* source, std::size_t length, std::uint8_t* destination, std::size_t capacity,
            std::size_t& produced);

} // namespace NS_Lzrw1a
