/*
 * Lets engine calls report success as zero and each kind of failure as its own negative value.
 */
#pragma once
// Signed 16-bit result codes of the console memory engine.

#include <cstdint>

// The numbering has gaps: -13 to -15, -17 and -20 to -22 are not named here.
enum : int16_t {
    kMemOk = 0,
    kMemOutOfRange = -1,
    kMemInvalidCheckSum = -2,
    kMemNotAvailable = -3,
    kMemSameParam = -4,
    kMemReadOnly = -5,
    kMemWrongDataSize = -6,
    kMemDifferentKind = -7,
    kMemCanceled = -8,
    kMemWrongVersion = -9,
    kMemEditFlagIsSet = -10,
    kMemProtected = -11,
    kMemEffectNotAvailable = -12,
    kMemBufferTooSmall = -16,
    kMemParamLocked = -18,
    kMemRefusedByException = -19,
    kMemProhibitedForUserLevel = -23,
};
