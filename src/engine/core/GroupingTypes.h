#pragma once
// Rows of the grouping and channel clipboard tables (generated from src/engine/data/grouping.txt).

#include <cstdint>

// One linked parameter of an element; a list ends with param 255.
struct TMemGroupingParamInfo {
    uint8_t param;
    uint8_t flags;   // kGroupingFlag*
    uint16_t mirror; // element + 1 that follows the members' values, 0 for none
    uint16_t hold;   // element + 1 whose parameter 0 holds the group back, 0 for none
};
static_assert(sizeof(TMemGroupingParamInfo) == 6, "grouping entries are 6 bytes");

enum : uint8_t {
    kGroupingFlagReturn = 0x1,    // applies to the return channels 48 to 55
    kGroupingFlagChannel = 0x2,   // applies to the channels 0 to 47
    kGroupingFlagPairOnly = 0x4,  // only between the two channels of a return pair
    kGroupingFlagRelative = 0x80, // moved by difference; never taken over by the attribute copy
    kGroupingParamEnd = 255,
};

// The linked parameters of one element; a table ends with element 0x7fff.
struct TMemGroupingElementInfo {
    uint16_t element;
    const TMemGroupingParamInfo* params;
};

// One row of the attribute copy: taken over when its attribute bits meet the selector mask and its
// send bits are all in the mix/matrix selector mask.
struct TMemGroupingAttrCopyInfo {
    uint16_t element;
    const TMemGroupingParamInfo* params;
    uint32_t attributes; // kAllGroupAttributes: every attribute
    uint32_t sends;      // 0: no send condition
};

constexpr uint16_t kGroupingTableEnd = 0x7fff;
constexpr uint32_t kAllGroupAttributes = 0x3fffffff;
// The fader among the attributes: linking it takes the members' fader reference words from their
// faders.
constexpr uint32_t kGroupFaderAttribute = 0x20;

// One row of a clipboard range table. A bus-send row stands for one block of 56 input-channel values
// at the parameter of the copied bus: first == last gives 3 x bus + first, a pan run bus / 2 + first.
struct TCopyRange {
    uint16_t element;
    uint16_t first;
    uint16_t last;
    uint16_t notForClass0; // skipped by the user's clipboard and by clear
    uint16_t busBlock;
};
