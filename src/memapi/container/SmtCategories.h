#pragma once

#include "K9Version.h"

#include <cstdint>

// One category of the chunked container: its format version, its number and whether its
// children are category records (a container) rather than data records (a leaf).
struct SmtCategoryRow {
    std::uint16_t version;
    std::uint8_t category;
    bool container;
};

// Generated from data/smtcategories.txt.
extern const SmtCategoryRow smtCategoryTable[];
extern const unsigned smtCategoryCount;

// False when the category is unknown (the version is left alone). Otherwise sets the version
// and answers true, or, when askContainer is set, whether the category is a container.
bool smtCategoryInfo(std::uint8_t category, bool askContainer, std::uint16_t* version = nullptr);

namespace smt {
// The version every known category is written in, and the one an unknown category gets.
constexpr std::uint16_t kVersion = 0x0350;
constexpr std::uint16_t kUnknownVersion = 0x0100;
constexpr std::uint8_t kFlagContainer = 0x80;
constexpr std::uint8_t kFlagNamed = 0x40;
constexpr std::uint8_t kTypeCategory = 1;
constexpr std::uint8_t kTypeTable = 2;
constexpr std::uint8_t kTypeData = 3;
constexpr std::uint32_t kHeaderSize = 8;
constexpr std::uint32_t kEntrySize = 8;
constexpr std::uint32_t kPlainCategoryHeader = 8;
constexpr std::uint32_t kNamedCategoryHeader = 40;
constexpr std::uint32_t kNameSize = 32;
// The name written at the top of every file this program makes.
constexpr const char* kProgramName = K9RX_CONTAINER_NAME;
static_assert(sizeof(K9RX_CONTAINER_NAME) - 1 <= kNameSize, "the container name fits its field");
} // namespace smt
