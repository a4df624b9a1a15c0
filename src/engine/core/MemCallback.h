#pragma once
// Callback records: what the memory tells its owner about a change.

#include <cstddef>
#include <cstdint>

class CMixerMemory;

// The 57 callback kinds; each has its own stack of registered functions.
enum EMemAPICallbackKind : uint32_t {
    kCallbackLibStore = 0,
    kCallbackLibRecall = 1,
    kCallbackLibSetData = 2,
    kCallbackLibClear = 3,
    kCallbackLibUndoStatus = 4,
    kCallbackLibTitle = 5,
    kCallbackLibProtect = 7,
    kCallbackLibEditCut = 8,
    kCallbackLibEditCopy = 9,
    kCallbackLibEditPaste = 10,
    kCallbackLibEditClear = 11,
    kCallbackLibEditInsert = 12,
    kCallbackLibEditUndo = 13,
    kCallbackLibInPatch = 15,
    kCallbackLibOutPatch = 16,
    kCallbackLibHALink = 17,
    kCallbackLibComment = 18,
    kCallbackLibMIDIMessage = 19,
    kCallbackLibDateTime = 20,
    kCallbackLibGPIOutControl = 21,
    kCallbackLibRemoteTransport = 22,
    kCallbackGlobalPasteCopy = 24,
    kCallbackGlobalPastePaste = 25,
    kCallbackPairCopy = 26,
    kCallbackParamDirty = 27,
    kCallbackParamStored = 28,
    kCallbackLibRecallBegin = 29,
    kCallbackParamDirtyForAnother = 30,
    kCallbackLibEditCutEnd = 31,
    kCallbackGroupPairEnable = 32,
    kCallbackLibUndoRan = 33,
    kCallbackLibEditUndoEnd = 34,
    kCallbackLibEditInsertEnd = 35,
    kCallbackPairBreak = 36,
    kCallbackCollectionCurrentData = 37,
    kCallbackLibCurrentData = 38,
    kCallbackExternalConverterDiffers = 43,
    kCallbackCueClear = 45,
    kCallbackLibSortTable = 50,
    kCallbackLibEntryParam = 54,
    kCallbackLocked = 55,
    kCallbackChannelOperation = 56,
    kNumCallbackKinds = 57,
};

// One raised callback. The six words sit at byte offsets 16 to 36 of the record the console
// protocol layer knows; their meaning depends on the kind.
struct CallbackParams {
    uint32_t kind = 0;
    CMixerMemory* memory = nullptr;
    uint32_t words[6] = {};
    uint32_t flags = 0; // filled in by CStackedCallback::CallCallbacks
};

static_assert(offsetof(CallbackParams, words) == 16 && offsetof(CallbackParams, flags) == 40,
              "callback words at byte offsets 16 to 36, flags at 40");

using MemAPICallbackProc = void (*)(const CallbackParams*);

// One registration: the flag mask and the function.
struct MemAPICallbackRec {
    uint32_t mask = 0;
    MemAPICallbackProc proc = nullptr;
};

// Dirty-plane masks.
enum : uint32_t {
    kPlaneMaskAll = 0x7ff,
    kPlaneMaskDisplay = 0x002, // plane 1
    kPlaneMaskPeer = 0x010,    // plane 4: values to send to the console
    kPlaneMaskNotPeer = 0x7ef, // every plane but plane 4
};
