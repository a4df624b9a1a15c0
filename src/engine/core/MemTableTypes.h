#pragma once
// Row formats of the compiled-in descriptor tables. The tables themselves are generated at
// build time from the readable sources under src/engine/data (see tools/tablegen).

#include <cstdint>

// One row of gParamDesc, shared by every parameter that names it.
struct ParamDesc {
    int32_t min;
    int32_t max;
    int32_t def;
    uint8_t kind;          // 0 bit; 1, 2, 4 unsigned byte sizes; 0x81, 0x82, 0x84 signed
    uint8_t exceptionProc; // index into gExceptionProcTable, 0 none
    uint8_t minMaxProc;    // index into gMinMaxProcTable, 0 none
    uint8_t defaultProc;   // index into gDefaultProcTable, 0 none
    uint8_t getProc;       // index into gGetProcTable, 0 none
    uint8_t pairCopy;      // pair-copy kind
    uint8_t pairReset;     // pair-reset kind
    uint8_t fill;          // fill at construction: 0 none, 1 minimum, 2 maximum, 3 default
};
static_assert(sizeof(ParamDesc) == 20, "parameter rows are 20 bytes");

// Parameter kinds.
enum : uint8_t {
    kKindBit = 0,
    kKindByte = 1,
    kKindWord = 2,
    kKindLong = 4,
    kKindSigned = 0x80,
};

// Storage tags of elements and memory areas.
enum : uint32_t {
    kTagScene = 0x00,
    kTagSetup = 0x40,
    kTagBackup = 0x50,
    kTagNoStorage = 0xf8,
};

// Element row words of gElementDesc: a 32-bit count, then per element
//   word 0: bits 27-31 storage tag >> 3 (tag = (word0 >> 24) & 0xf8), bits 0-10 plane mask
//   word 1: bits 0-15 channels, bits 16-31 related procedure index
//   word 2: bits 0-15 parameter count, bits 16-31 number of plane-0 groups
//   then per parameter: bits 0-15 gParamDesc row, bits 16-31 plane-0 group
inline uint32_t ElementRowTag(const uint32_t* row) { return (row[0] >> 24) & 0xf8u; }
inline uint32_t ElementRowPlaneMask(const uint32_t* row) { return row[0] & 0x7ffu; }
inline uint32_t ElementRowChannels(const uint32_t* row) { return row[1] & 0xffffu; }
inline uint32_t ElementRowRelatedProc(const uint32_t* row) { return row[1] >> 16; }
inline uint32_t ElementRowParams(const uint32_t* row) { return row[2] & 0xffffu; }
inline uint32_t ElementRowGroups(const uint32_t* row) { return row[2] >> 16; }
inline uint32_t ElementRowParamDesc(const uint32_t* row, uint32_t p) { return row[3 + p] & 0xffffu; }
inline uint32_t ElementRowParamGroup(const uint32_t* row, uint32_t p) { return row[3 + p] >> 16; }

// Stored-block descriptor row (gCollectionDesc) and library variant row (gLibraryDesc).
struct CollectionDesc {
    uint16_t highestVersion;
    uint16_t reserved; // always 0
    uint16_t verTable; // index into gVersionTable
    uint16_t currentVersion;
    uint16_t deliverFilter;  // index into gDeliverFilterTable, 0 none
    uint16_t factoryImage;   // index into gDefaultTable, 0 none
    uint16_t postStoreProc;  // gPostStoreProcTable
    uint16_t preStoreProc;   // gPreStoreProcTable
    uint16_t postRecallProc; // gPostRecallProcTable
    uint16_t preRecallProc;  // gPreRecallProcTable
    uint16_t libNumElementCh; // header channel in kBackupLibraryTitle .. kBackupLibraryCheckSum
    uint8_t parts;            // 1 when not split
    uint8_t flags;
    uint32_t extraSize;
};
static_assert(sizeof(CollectionDesc) == 28, "descriptor rows are 28 bytes");

struct CollectionDescTable {
    uint32_t count;
    const CollectionDesc* rows;
};

// One library of gLibraryDesc: the 8-byte head and its variant rows.
struct LibraryDesc {
    uint16_t libNumMax;
    uint16_t libNumMin;
    uint16_t numVariant;
    uint16_t readOnlyMax;
    const CollectionDesc* variants; // numVariant rows
};

struct LibraryDescTable {
    uint32_t count;
    const LibraryDesc* libraries;
};

// Layout row: six 16-bit words.
struct LayoutRow {
    uint16_t channels;
    uint16_t element;
    uint16_t lastParam;
    uint16_t firstParam;
    uint16_t flags;
    uint16_t zero;
};

enum : uint16_t {
    kLayoutModeShift = 11,
    kLayoutModeMask = 0x3800,
    kLayoutModeAll = 1,     // channels 0 .. channels-1
    kLayoutModePart = 2,    // one channel at the caller's part
    kLayoutModeHeader = 3,  // the block's header channel
    kLayoutModeSplit = 4,   // element channels divided into the block's parts
    kLayoutFlagMarked = 0x0400,
    kLayoutFlagDeliver = 0x4000,
    kLayoutFlagAlwaysCurrent = 0x8000,
};

struct Layout {
    uint32_t count;
    const LayoutRow* rows;
};

// Converts a whole image of an older version into the current version's layout.
using DataConverter = int16_t (*)(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                                  uint32_t destinationLength);

struct VerEntry {
    const Layout* layout;     // null: the version is unknown
    DataConverter converter;  // null for the current version
};

struct VerTable {
    uint32_t count; // highest version + 1
    const VerEntry* entries;
};

// A parameter whose width in an older layout differs from its kind in the descriptor rows.
struct LayoutKindOverride {
    uint16_t element;
    uint16_t param;
    uint8_t kind;
};

struct LayoutKindOverrideList {
    const Layout* layout;
    uint32_t count;
    const LayoutKindOverride* rows;
};

extern const uint32_t gElementDesc[];
extern const ParamDesc gParamDesc[];
extern const uint32_t gParamDescCount;
extern const CollectionDescTable gCollectionDesc;
extern const LibraryDescTable gLibraryDesc;
extern const VerTable* const gVersionTable[];
extern const uint32_t gVersionTableCount;
extern const LayoutKindOverrideList gLayoutKindOverrides[];
extern const uint32_t gLayoutKindOverridesCount;

// Factory and preset images, each a complete data image; entry 0 is a dummy.
extern const uint8_t* const gDefaultTable[];
extern const uint32_t gDefaultTableCount;
