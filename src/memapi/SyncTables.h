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

// The cue-input element carries four channels more in a whole-element change than the memory tells.
constexpr int kCueInputExtraChannels = 4;

// Rows end at category kEndCategory.
constexpr std::uint16_t kEndCategory = 0x7FFF;
// Generated from data/libinfo.txt, and the console file's and user key file's sister tables from
// data/libinfo_consolefile.txt and data/libinfo_userkey.txt.
extern const TCAT_ID_Plus_LibKind gLibInfoTable[];
extern const TCAT_ID_Plus_LibKind gConsoleFileTable[];
extern const TCAT_ID_Plus_LibKind gUserKeyTable[];
// Rows before the end row.
int rowCount(const TCAT_ID_Plus_LibKind* table);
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

class IMemAPI;

namespace SyncLibMappings {

// One row of a parameter list: element, parameter and channel; kAll for the parameter means
// every parameter of the element, for the channel every channel. A negative element ends a list.
struct TPrePostParams {
    std::int16_t element;
    std::int16_t param;
    std::int16_t channel;
};
constexpr std::int16_t kAll = 127;
// Generated from data/prepost.txt.
extern const TPrePostParams s_codec_prologue[];
extern const TPrePostParams s_partial_initial_sync[];
extern const TPrePostParams s_initial_sync[];
extern const TPrePostParams s_stageboxsetup_prologue[];
extern const TPrePostParams s_stageboxsetup_sub_prologue[];
extern const TPrePostParams s_prologue[];
extern const TPrePostParams s_epilogue[];

int rowCount(const TPrePostParams* list);
// The parameter and channel counts a list row stands for; kSetupCueInput holds four channels
// more than the memory tells.
int paramCount(const TPrePostParams& row, int numParams);
int channelCount(const TPrePostParams& row, int numChannels);
// The list's size in jobs: over its rows, parameters times channels.
int jobCount(const TPrePostParams* list, IMemAPI& memAPI);
// The console-file table for 1, the user-key table for 2, else the library information table.
const TCAT_ID_Plus_LibKind* LibMappings(int kind);

} // namespace SyncLibMappings
