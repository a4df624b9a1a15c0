/*
 * These records carry effect data between the memory side and its callers and hold no logic beyond
 * zero defaults. A read answers through FX_PRMINFO, and the fxinfo bits say which of its fields
 * are meant. The fxresult values are separate bits too, so several outcomes fit in one integer.
 */
#pragma once
// The parameter buffer of one effect unit and the answer record of a read.

#include <cstdint>

// Everything starts at zero, so a fresh buffer has type 0 rather than an invalid type. The 32
// words match the 32 parameter words that the position mapping addresses.
struct FX_PRM {
    uint32_t values[32] = {};
    uint8_t type = 0;
    uint8_t bypass = 0;
    uint8_t mix = 0;
    uint8_t utility = 0;
    uint16_t bpm = 0;
};

// Flags naming the fields a read fills.
namespace fxinfo {
// Sixteen single bits that can be combined with OR; kAll is exactly their union, so a further flag
// would need a wider mask.
enum : uint32_t {
    kValue = 0x0001,
    kMax = 0x0002,
    kMin = 0x0004,
    kName = 0x0008,
    kText = 0x0010,
    kElement = 0x0020,
    kChannel = 0x0040,
    kParam = 0x0080,
    kExists = 0x0100,
    kControl = 0x0200,
    kType = 0x0400,
    kCategory = 0x0800,
    kMaxLabel = 0x1000,
    kMinLabel = 0x2000,
    kResult = 0x4000,
    kDefault = 0x8000,
    kAll = 0xFFFF,
};
} // namespace fxinfo

namespace fxresult {
// FxVocabulary.cpp returns the first three as plain literals 1, 2 and 4, so renumbering them here
// means changing it there as well.
enum : int {
    kOk = 1,
    kNoType = 2,
    kRange = 4,
    kAlgoPosition = 8,
    kRefused = 16,
};
} // namespace fxresult

// Widget kinds of a position.
namespace fxcontrol {
enum : int32_t {
    kPlain = 0,
    kTapTempo = 1,
    kFreezePlay = 2,
    kFreezeRecord = 3,
    kSurroundPosition = 4,
    kEarlyLevel = 5,
    kReverbLevel = 6,
    kPanReset = 7,
    kGrMeter = 8,
    kStereoGrMeter = 9,
    kDualGrMeter = 10,
    kEqFlat = 11,
    kEqCurve = 12,
};
} // namespace fxcontrol

// The constants repeat the fxinfo bits under the record's own scope and must stay equal to them.
struct FX_PRMINFO {
    static constexpr uint32_t kFxValue = fxinfo::kValue;
    static constexpr uint32_t kFxMax = fxinfo::kMax;
    static constexpr uint32_t kFxMin = fxinfo::kMin;
    static constexpr uint32_t kFxName = fxinfo::kName;
    static constexpr uint32_t kFxText = fxinfo::kText;
    static constexpr uint32_t kFxElement = fxinfo::kElement;
    static constexpr uint32_t kFxChannel = fxinfo::kChannel;
    static constexpr uint32_t kFxParameter = fxinfo::kParam;
    static constexpr uint32_t kFxExists = fxinfo::kExists;
    static constexpr uint32_t kFxControlKind = fxinfo::kControl;
    static constexpr uint32_t kFxType = fxinfo::kType;
    static constexpr uint32_t kFxCategory = fxinfo::kCategory;
    static constexpr uint32_t kFxMaxLabel = fxinfo::kMaxLabel;
    static constexpr uint32_t kFxMinLabel = fxinfo::kMinLabel;
    static constexpr uint32_t kFxResult = fxinfo::kResult;
    static constexpr uint32_t kFxDefault = fxinfo::kDefault;
    static constexpr uint32_t kFxAll = fxinfo::kAll;

    int32_t value = 0;
    int32_t max = 0;
    int32_t min = 0;
    // Both texts hold eight characters plus the terminator, the size the display formatter writes.
    char name[9] = {};
    char text[9] = {};
    int32_t element = 0;
    int32_t channel = 0;
    int32_t parameter = 0;
    uint8_t exists = 0;
    int32_t controlKind = 0;
    uint8_t type = 0;
    uint8_t category = 0;
    int32_t result = 0;
    int32_t defaultValue = 0;
    // Plain pointers that the record never frees; null means that no label was supplied.
    const char* maxLabel = nullptr;
    const char* minLabel = nullptr;
};
