/*
 * Supplies the numbers by which engine code addresses elements and their parameters. When a
 * generated MemIds.h can be found it is used alone; otherwise the constants below take its place
 * in two namespaces, elem for elements and param for the parameters inside an element. A parameter
 * number has meaning only together with its element, which is why 0 occurs in so many of the
 * nested namespaces. The enums here are unscoped, so their values pass to uint32_t arguments
 * without a cast.
 */
#pragma once
// Element and parameter names the engine itself refers to.
#if __has_include("MemIds.h")
#include "MemIds.h"
#else
// Stand-in until the generated names are available to this build.
#include <cstdint>
namespace elem {
// These numbers serve as element indexes: CElement compares constants of these names with mIndex
// and hands them to GetElement. They must therefore agree with the order of the element table.
enum : uint32_t {
    kNumModules = 0,
    kSceneComment = 1,
    kSceneDateTime = 2,
    kSceneMuteMaster = 32,
    kMixPair = 33,
    kMixBusType = 34,
    kMatrixPair = 36,
    kInputPair = 39,
    kInputPan = 49,
    kInputFader = 50,
    kInputEQ = 60,
    kInputToMono = 65,
    kInputToMix = 66,
    kInputToMixPan = 67,
    kMixEQ = 83,
    kMixToMatrix = 84,
    kMixToMatrixPan = 85,
    kMatrixFader = 94,
    kMatrixEQ = 100,
    kStereoPair = 103,
    kStereoEQ = 114,
    kStereoToMatrix = 115,
    kStereoToMatrixPan = 116,
    kGEQ = 126,
    kEffect = 127,
    kSceneReserved = 137,
    kWK370Host = 159,
    kWK370Setup = 160,
    kWK370 = 161,
    kSetupGlobalPasteChSelOut = 171,
    kSetupCue = 217,
    kSetupCueInput = 218,
    kSetupCueStereo = 221,
    kSetupTrackingRecallIn = 272,
    kSetupTrackingRecallStereo = 275,
    kBackupKeySelect = 306,
    kBackupLibraryTitle = 324,
    kBackupLibraryExtra = 327,
    kBackupLibrary = 336,
    kUK_UserLevel = 362,
    kBackupModelName = 438,
    kBackupLCDWindow = 296,
    kMeterInputRaw = 468,
    kCount = 532
};
}
namespace param {
namespace kInputPair {
enum : uint32_t { kPair = 0 };
}
namespace kMixPair {
enum : uint32_t { kPair = 0 };
}
namespace kMatrixPair {
enum : uint32_t { kPair = 0 };
}
namespace kStereoPair {
enum : uint32_t { kPair = 0 };
}
namespace kMixBusType {
enum : uint32_t { kBusType = 0 };
}
namespace kInputToMix {
enum : uint32_t { kFollowPan = 2, kMix1On = 3, kMix1Pos = 4, kMix1Level = 5 };
}
namespace kInputToMixPan {
enum : uint32_t { kMix0102Pan = 0 };
}
namespace kInputPan {
enum : uint32_t { kPanMode = 0, kChannelPan = 1 };
}
namespace kMixToMatrix {
enum : uint32_t { kMatrix1On = 3, kMatrix1Level = 5 };
}
namespace kMixToMatrixPan {
enum : uint32_t { kToMatrixPan0102 = 0 };
}
namespace kSetupGlobalPasteChSelOut {
enum : uint32_t { kGlobalPasteChOn = 0 };
}
namespace kSetupCue {
enum : uint32_t { kCueLast = 2 };
}
namespace kInputEQ {
// CElement::SetLibraryEditFlag tests four EQ elements against this one constant, so kEQFlat has to
// keep the same number in kInputEQ, kMixEQ, kMatrixEQ and kStereoEQ.
enum : uint32_t { kEQFlat = 0 };
}
namespace kMixEQ {
enum : uint32_t { kEQFlat = 0 };
}
namespace kMatrixEQ {
enum : uint32_t { kEQFlat = 0 };
}
namespace kStereoEQ {
enum : uint32_t { kEQFlat = 0 };
}
namespace kGEQ {
enum : uint32_t { kGEQFlatL = 5, kGEQFlatR = 6 };
}
namespace kEffect {
// The titles form the block 0 to 3, and CElement::SetLibraryEditFlag relies on that by skipping
// parameters up to kTitle4.
enum : uint32_t { kTitle1 = 0, kTitle4 = 3 };
}
namespace kWK370 {
enum : uint32_t { kWK370Type = 0 };
}
namespace kWK370Setup {
enum : uint32_t { kWK370Param1 = 1 };
}
namespace kWK370Host {
enum : uint32_t { kWK370HostID = 0 };
}
namespace kBackupKeySelect {
enum : uint32_t { kKeySelectPreview = 44 };
}
namespace kBackupLibrary {
enum : uint32_t { kLibEditFlag = 2, kLibUndoStatus = 4 };
}
namespace kUK_UserLevel {
enum : uint32_t { kUserLevel = 0 };
}
namespace kBackupModelName {
enum : uint32_t { kModelName2 = 1 };
}
} // namespace param
#endif
