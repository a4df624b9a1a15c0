#pragma once

#include <cstdint>

// The library information table: which libraries, stored blocks and current data exist, under
// which bulk kind, transfer name and file category, and in which order they travel.
struct TCAT_ID_Plus_LibKind {
    std::int32_t part;
    std::int32_t entryOffset;
    const char* title;
    std::uint8_t bulkKind;
    const char* transferName;
    std::uint16_t category;
    std::int16_t libKind;
    std::uint16_t bulkEntry;
    std::uint16_t firstEntry;
    std::uint16_t count;
    std::uint32_t flags;
};

namespace NS_SyncTables {

// Rows end at category kEndCategory.
constexpr std::uint16_t kEndCategory = 0x7FFF;
// Generated from data/libinfo.txt.
extern const TCAT_ID_Plus_LibKind gLibInfoTable[];
const TCAT_ID_Plus_LibKind* libInfoTable();
// The first row of a (non-negative) library kind; null when none.
const TCAT_ID_Plus_LibKind* findLibInfo(int libKind);
// The first row of the kind whose current-data range holds the entry.
const TCAT_ID_Plus_LibKind* findLibInfoForCurrentData(int libKind, int entry);
// The first row bearing this eight-character transfer name; null when none.
const TCAT_ID_Plus_LibKind* findByTransferName(const char* name);
// The transfer name of a library kind, null for kinds without a row (1, 2, 10 and others).
const char* transferName(int libKind);

} // namespace NS_SyncTables
