// Library undo: the last store, recall and clear taken back. Each undo exchanges an undo buffer
// with what it replaced, so a second undo brings the change back.
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"

#include <cstring>

namespace lp = param::kBackupLibrary;

namespace {

// The values are single bits, so they can be combined in the support and status words. Store,
// Recall and Clear write the same bits as plain numbers, so a change here has to be made there
// too.
enum EUndoBit : uint32_t {
    kUndoStore = 1,
    kUndoRecall = 2,
    kUndoClear = 4,
    kUndoEdit = 8,
};

// Swaps byte by byte in place, without a temporary buffer of slot size. Both blocks must hold at
// least size bytes.
void ExchangeBytes(uint8_t* a, uint8_t* b, uint32_t size) {
    for (uint32_t i = 0; i < size; ++i) {
        const uint8_t t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

} // namespace

// Swaps the undo buffer with the entry's slot. The status bit and the number stay as they are, so
// the next call swaps the same bytes back and acts as a redo.
int16_t CLibraryBase::StoreUndo(uint32_t mask, int source) {
    if (!(GetUndoSupport() & kUndoStore) || !(GetUndoStatus() & kUndoStore))
        return kMemNotAvailable;
    const int32_t numberValue = GetLibParam(lp::kLibStoreUndoNum);
    // Read-only entries lie at or below GetReadOnlyMax, so a cleared undo number of 0 is turned
    // away here as well.
    if (numberValue <= GetReadOnlyMax() || numberValue > GetLibNumMax())
        return kMemNotAvailable;
    const uint16_t number = static_cast<uint16_t>(numberValue);
    if (IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(number, &slot);
    if (r != kMemOk)
        return r;
    mMemory->RaiseCallback(kCallbackLibUndoRan, mask, mIndex, number, 1, kUndoStore);
    ExchangeBytes(mStoreUndo->buffers[0], slot, mSlotSize);
    // The cache still describes the bytes that were swapped out, so validity is worked out again
    // from the slot's new content.
    SetValidCache(number, HasValidData(number, true));
    mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, number, 1, kUndoStore);
    return kMemOk;
}

// Follows StoreUndo with the buffer that Clear filled. The first call puts the cleared entry back
// and leaves the zeroed bytes in the buffer; a second call clears the entry again.
int16_t CLibraryBase::ClearUndo(uint32_t mask, int source) {
    if (!(GetUndoSupport() & kUndoClear) || !(GetUndoStatus() & kUndoClear))
        return kMemNotAvailable;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    const int32_t numberValue = GetLibParam(lp::kLibClearUndoNum);
    if (numberValue <= GetReadOnlyMax() || numberValue > GetLibNumMax())
        return kMemNotAvailable;
    const uint16_t number = static_cast<uint16_t>(numberValue);
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(number, &slot);
    if (r != kMemOk)
        return r;
    mMemory->RaiseCallback(kCallbackLibUndoRan, mask, mIndex, number, 1, kUndoClear);
    ExchangeBytes(mClearUndo->buffers[0], slot, mSlotSize);
    SetValidCache(number, HasValidData(number, true));
    mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, number, 1, kUndoClear);
    return kMemOk;
}

// Brings back the state from before the last recall. The two buffers take turns: with current at
// 0, the present state goes into buffer 1, buffer 0 is delivered and current becomes 1, so the
// next undo delivers what this one replaced.
int16_t CLibraryBase::RecallUndo(uint32_t mask, bool forceCurrent, int source) {
    if (!(GetUndoSupport() & kUndoRecall) || !(GetUndoStatus() & kUndoRecall))
        return kMemNotAvailable;
    if (checkOperation(source, 8, 11))
        return kMemProhibitedForUserLevel;
    const uint16_t variant = static_cast<uint16_t>(GetLibParam(lp::kLibRecallUndoVariant));
    const uint16_t channel = static_cast<uint16_t>(GetLibParam(lp::kLibRecallUndoCh));
    // The undo works in the variant of the recall it takes back, and the caller's variant is
    // selected again at the end.
    const uint16_t previousVariant = mVariant;
    if (SetVariant(variant) != kMemOk)
        return kMemNotAvailable;
    CElement* e0 = mMemory->GetElement(0);
    const bool force = e0->GetForceCurrent();
    if (forceCurrent)
        e0->SetForceCurrent(true);
    const uint16_t undoNumber = static_cast<uint16_t>(GetLibParam(lp::kLibRecallUndoNum));
    const uint16_t last = static_cast<uint16_t>(GetLibParam(lp::kLibLast));
    mMemory->RaiseCallback(kCallbackLibUndoRan, mask, mIndex, undoNumber, 1, kUndoRecall);
    const bool libRecalling = mLibRecalling;
    mLibRecalling = true;
    mRecallingNumber = undoNumber;
    LibParamRec rec{variant, channel, last, 0, nullptr};
    const uint8_t current = mRecallUndo->current;
    uint8_t* snapshot = mRecallUndo->buffers[current ^ 1];
    // Must run before the delivery, which overwrites the very state being saved for the redo.
    CollectParamsToBuffer(variant, channel, snapshot, true);
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    RunPreRecall(mRow, &rec, mask, true, false);
    const int16_t delivered = DeliverParamsFromBuffer(0, variant, channel, mask & GetDeliverDirtyFlagMask(),
                                                      mRecallUndo->buffers[current], mSlotSize);
    RunPostRecall(mRow, &rec, mask, true, false);
    // The two numbers change places. If 7 was recalled after 4, the undo number is 4 and the last
    // is 7; afterwards the undo number is 7 and the last is 4, ready for the next exchange.
    SetLibParam(lp::kLibRecallUndoNum, last, mask);
    SetLibParam(lp::kLibNow, undoNumber, mask);
    SetLibParam(lp::kLibLast, undoNumber, mask);
    mRecallUndo->current = current ^ 1;
    if (mIndex == kLibEffect) {
        if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
            fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, undoNumber, kPlaneMaskAll,
                            0);
    }
    e0->SetRecalling(recalling);
    // The state now in force came from a snapshot and not from the stored entry, so it counts as
    // edited.
    SetLibParam(lp::kLibEditFlag, 1, mask);
    mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, last, 1, kUndoRecall);
    mLibRecalling = libRecalling;
    if (forceCurrent)
        e0->SetForceCurrent(force);
    if (previousVariant != variant)
        SetVariant(previousVariant);
    // The state changes above hold whatever the delivery returned; its error is still told.
    return delivered;
}

// Either runs the recall undo, or refreshes its buffer with the present state and the last entry's
// number. The refresh leaves the status bit and the recorded variant and channel untouched.
int16_t CLibraryBase::CopyRecallUndoBuffer(uint16_t variant, uint16_t channel, bool undo, uint32_t mask) {
    if (!(GetUndoSupport() & kUndoRecall))
        return kMemNotAvailable;
    if (undo)
        return RecallUndo(mask, false, 0);
    const int16_t r =
        CollectParamsToBuffer(variant, channel, mRecallUndo->buffers[mRecallUndo->current], true);
    SetLibParam(lp::kLibRecallUndoNum, GetLibParam(lp::kLibLast), mask);
    return r;
}

// Copies one undo buffer out as a whole slot. The type has to be exactly one undo bit; a
// combination such as 3 is out of range. A longer destination is accepted, and only the slot size
// is written to it.
int16_t CLibraryBase::GetUndoData(uint16_t type, uint8_t* destination, uint32_t length) {
    const uint8_t* buffer = nullptr;
    switch (type) {
    case kUndoStore:
        buffer = mStoreUndo ? mStoreUndo->buffers[0] : nullptr;
        break;
    case kUndoRecall:
        // For recall, the buffer the next RecallUndo would deliver is the one at current, not a
        // fixed one.
        buffer = mRecallUndo ? mRecallUndo->buffers[mRecallUndo->current] : nullptr;
        break;
    case kUndoClear:
        buffer = mClearUndo ? mClearUndo->buffers[0] : nullptr;
        break;
    case kUndoEdit:
        if (HasEditSet() && GetLibParam(lp::kLibEditUndoStatus) != 0)
            buffer = mEdit->undoBuffer;
        break;
    default:
        return kMemOutOfRange;
    }
    if (buffer == nullptr)
        return kMemNotAvailable;
    if (destination == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    std::memcpy(destination, buffer, mSlotSize);
    return kMemOk;
}

// The counterpart of GetUndoData, but the length must equal the slot size exactly, so a partial or
// oversized image is refused. Only the buffer changes: undo numbers and status bits have to be set
// separately.
int16_t CLibraryBase::SetUndoData(uint16_t type, const uint8_t* source, uint32_t length) {
    uint8_t* buffer = nullptr;
    switch (type) {
    case kUndoStore:
        buffer = mStoreUndo ? mStoreUndo->buffers[0] : nullptr;
        break;
    case kUndoRecall:
        buffer = mRecallUndo ? mRecallUndo->buffers[mRecallUndo->current] : nullptr;
        break;
    case kUndoClear:
        buffer = mClearUndo ? mClearUndo->buffers[0] : nullptr;
        break;
    case kUndoEdit:
        buffer = HasEditSet() ? mEdit->undoBuffer : nullptr;
        break;
    default:
        return kMemOutOfRange;
    }
    if (buffer == nullptr)
        return kMemNotAvailable;
    if (source == nullptr || length != mSlotSize)
        return kMemBufferTooSmall;
    std::memcpy(buffer, source, mSlotSize);
    return kMemOk;
}
