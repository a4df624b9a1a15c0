// Library entries: store, recall and clear, and the undo bookkeeping around them.
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "OutputChannelVariants.h"

#include <cstring>
#include <vector>

namespace lp = param::kBackupLibrary;

namespace {

// Effect types that cannot run in the units that carry no add-on effects.
constexpr int32_t kEffectTypesUnitLimited[] = {18, 41};

} // namespace

// ---- undo bookkeeping used by store and recall ----

void CLibraryBase::ClearStoreUndo() {
    // The index returns to 0, the buffer that StoreUndo exchanges with the entry's slot.
    if (mStoreUndo)
        mStoreUndo->current = 0;
    SetLibParam(lp::kLibStoreUndoNum, 0, kPlaneMaskAll);
    // Store, recall and clear share one status word, so only bit 1 is taken out: a status of 7
    // becomes 6, and the recall and clear undo bits stay on.
    SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) & ~1, kPlaneMaskAll);
}

// Resets the recall undo's buffer index, its number and status bit 2. In key select preview the
// same writes run a second time with the force-current flag of element 0 switched on. The flag
// then gets its saved value back rather than plain false, because a caller may already have set
// it.
void CLibraryBase::ClearRecallUndo() {
    if (mRecallUndo)
        mRecallUndo->current = 0;
    auto clear = [this] {
        SetLibParam(lp::kLibRecallUndoNum, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) & ~2, kPlaneMaskAll);
    };
    clear();
    if (KeySelectPreview()) {
        CElement* e0 = mMemory->GetElement(0);
        const bool force = e0->GetForceCurrent();
        e0->SetForceCurrent(true);
        clear();
        e0->SetForceCurrent(force);
    }
}

// Works in the same two passes as ClearRecallUndo. Edit undo has a status parameter to itself, so
// the whole value is zeroed instead of one bit being masked out.
void CLibraryBase::ClearEditUndo() {
    auto clear = [this] {
        SetLibParam(lp::kLibEditUndoNum, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibEditUndoStatus, 0, kPlaneMaskAll);
    };
    clear();
    if (KeySelectPreview()) {
        CElement* e0 = mMemory->GetElement(0);
        const bool force = e0->GetForceCurrent();
        e0->SetForceCurrent(true);
        clear();
        e0->SetForceCurrent(force);
    }
}

// Drops the store undo only if it belongs to the given entry: with an undo number of 12, a call
// for 12 clears it and a call for 13 changes nothing.
void CLibraryBase::ValidateStoreUndo(uint16_t number) {
    if (GetLibParam(lp::kLibStoreUndoNum) == number)
        ClearStoreUndo();
}

void CLibraryBase::ValidateEditUndo(uint16_t number) {
    if (GetLibParam(lp::kLibEditUndoNum) == number)
        ClearEditUndo();
}

// ---- store, recall, clear ----

int16_t CLibraryBase::Store(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask, int source) {
    // The refusals come first, so that a rejected store leaves the entry as it was. After them the
    // order matters: the old slot bytes go to the undo buffer before ClearSingle and CollectParams
    // overwrite the slot, and the checksum is taken only once the new bytes are in place.
    if (!mInitialized)
        return kMemNotAvailable;
    // The top four bits of the entry are flags and the rest is the number. The current-state flag
    // is accepted for the input patch, output patch and head amp libraries alone.
    if ((entry & 0xf000) == kLibEntryCurrentState && mIndex != kLibInputPatch && mIndex != kLibOutputPatch &&
        mIndex != kLibHeadAmp)
        return kMemOutOfRange;
    const uint16_t n = entry & kLibNumberMask;
    if (n > GetLibNumMax())
        return kMemOutOfRange;
    if (IsReadOnly(n))
        return kMemReadOnly;
    if (IsProtectedEntry(n))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    // Kept so that a refused channel or slot address can put the selected variant back.
    const uint16_t previousVariant = mVariant;
    int16_t r = SetVariant(variant);
    if (r != kMemOk)
        return r;
    // A channel beyond the entry's elements is refused before anything is written.
    r = CheckChannel(channel);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    const uint16_t raw = GetRawLibIndex(n);
    uint8_t* slot = nullptr;
    r = GetIndLibAddressRaw(raw, &slot);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    LibParamRec rec{variant, channel, n, 0, nullptr};
    CElement* e0 = mMemory->GetElement(0);
    CElement* lib = LibraryElement();
    // The flag is saved and later restored instead of being cleared, so a store that runs inside a
    // recall leaves the outer recall's state intact.
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    if (lib->SetIndParam(mIndex, lp::kLibNow, n, kPlaneMaskAll, 0) == kMemOk)
        lib->SetIndParamDirty(mIndex, lp::kLibNow, mask);
    if (mIndex == kLibEffect) {
        if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
            fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, n, kPlaneMaskAll, 0);
    }
    if (mStoreUndo && mStoreUndo->buffers[0]) {
        // Only an entry with valid content has something to bring back. When an empty one is
        // stored, the previous undo is dropped too, so the undo never refers to an older store
        // than the last one.
        if (GetValidCache(n)) {
            std::memcpy(mStoreUndo->buffers[mStoreUndo->current], slot, mSlotSize);
            // The status first: an undo number is held to the lowest entry while its undo is off.
            SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 1, mask);
            SetLibParam(lp::kLibStoreUndoNum, n, mask);
            mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, n, 0, 1);
            ClearEditUndo();
        } else {
            ClearStoreUndo();
        }
    }
    RunPreStore(mRow, &rec, mask);
    ClearSingle(n);
    r = CollectParams(variant, channel, raw);
    if (r != kMemOk) {
        e0->SetRecalling(recalling);
        return r;
    }
    // The sum covers the data size of the selected variant, not the whole slot, and has to follow
    // CollectParams since it is computed over the collected bytes.
    mem_StoreCheckSumLong(slot, DataSizeOfVariant(mVariant));
    SetValidCache(n, true);
    RunPostStore(mRow, &rec, mask);
    // Storing over the entry that is already the last one keeps the recall undo. With 5 as the
    // last entry, a store to 5 leaves it alone, while a store to 8 makes 8 the last entry and
    // clears it.
    if (GetLibParam(lp::kLibLast) != n) {
        SetLibParam(lp::kLibLast, n, mask);
        ClearRecallUndo();
    }
    SetLibParam(lp::kLibEditFlag, 0, mask);
    SetLibParam(lp::kLibEditTitleFlag, 0, mask);
    e0->SetRecalling(recalling);
    // Listeners get the entry as the caller passed it, flag bits included, whereas Recall reports
    // the resolved number.
    mMemory->RaiseCallback(kCallbackLibStore, mask, mIndex, entry, variant, channel);
    return kMemOk;
}

// A null title makes this a plain store. Otherwise the title is written twice, to the stored entry
// and to the current state, so that both carry the same name.
int16_t CLibraryBase::StoreWithTitle(uint16_t variant, uint16_t channel, uint16_t entry, const char* title,
                                     uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    const int16_t r = Store(variant, channel, entry, mask, source);
    // The title belongs to the entry just stored, so it follows a successful store only.
    if (r == kMemOk && title != nullptr) {
        SetTitle(entry & kLibNumberMask, title, mask, source);
        SetCurrentTitle(title, mask, source);
    }
    return r;
}

// Turns an entry with flag bits into a plain number. Next and previous are relative to the last
// entry used and skip entries without valid content; the other flags leave the masked number as it
// is. Libraries other than scene and effect refuse the relative flags.
int16_t CLibraryBase::ResolveRecallNumber(uint16_t channel, uint16_t entry, uint16_t* number) {
    const uint16_t n = entry & kLibNumberMask;
    *number = n;
    if (mIndex != kLibScene && mIndex != kLibEffect) {
        if (entry & (kLibEntryNext | kLibEntryPrevious | kLibEntryOther))
            return kMemOutOfRange;
        return kMemOk;
    }
    int32_t last = GetLibParam(lp::kLibLast);
    // Effects remember a last entry for each channel in their own element, so the library-wide
    // number is not used for them.
    if (mIndex == kLibEffect) {
        CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary);
        last = fx ? fx->GetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, true) : 0;
    }
    if (entry & kLibEntryNext) {
        // With 5 as the last entry and 6 empty, the search stops at 7. When nothing valid follows,
        // the number ends up one past the maximum and Recall turns it down as out of range.
        uint32_t d = uint32_t(last) + 1;
        while (d <= GetLibNumMax() && (d == 0 || !GetValidCache(static_cast<uint16_t>(d))))
            ++d;
        *number = static_cast<uint16_t>(d);
        return kMemOk;
    }
    if (entry & kLibEntryPrevious) {
        if (last <= 0)
            return kMemNotAvailable;
        int32_t d = last - 1;
        while (d > 0 && !GetValidCache(static_cast<uint16_t>(d)))
            --d;
        // Stepping back ends above entry 0, and for scenes it also never reaches into the numbers
        // below the preset count.
        if (d <= 0 || (mIndex == kLibScene && d < GetNumPresetData()))
            return kMemNotAvailable;
        *number = static_cast<uint16_t>(d);
    }
    return kMemOk;
}

// Resolves and checks the entry, saves the present state for RecallUndo, then delivers the entry's
// parameters between the pre and post recall steps. Element 0's flags and mLibRecalling are
// changed for the duration and put back at the end.
int16_t CLibraryBase::Recall(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask,
                             bool forceCurrent, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (checkOperation(source, 8, 11))
        return kMemProhibitedForUserLevel;
    // Cleared on entry and set only after the last early return, so a refused recall cannot leave
    // checksum skipping switched on.
    mSkipCheckSum = false;
    const uint16_t n = entry & kLibNumberMask;
    uint16_t stored = 0;
    const int16_t storedResult = GetVariant(n, &stored);
    bool skipCheckSum = false;
    if (n > GetReadOnlyMax()) {
        if (storedResult != kMemOk)
            return storedResult;
        // Variants 0 to 2 of the output equaliser can be recalled into one another. Stored 1 and
        // requested 0 skips the checksum; stored 0 and requested 2 keeps it, as neither of them is
        // 1.
        if (mIndex == kLibOutputEQ && stored != variant) {
            if (variant > 2)
                return kMemOutOfRange;
            if (stored > 2)
                return kMemDifferentKind;
            // The matrix equaliser is laid out like the others but checksummed as its own variant.
            if ((variant == 1) != (stored == 1))
                skipCheckSum = true;
        }
    }
    uint16_t d = n;
    int16_t r = ResolveRecallNumber(channel, entry, &d);
    if (r != kMemOk)
        return r;
    if (d > GetLibNumMax())
        return kMemOutOfRange;
    const uint16_t previousVariant = mVariant;
    r = SetVariant(variant);
    if (r != kMemOk)
        return r;
    if (!GetValidCache(d)) {
        SetVariant(previousVariant);
        return kMemInvalidCheckSum;
    }
    r = CheckChannel(channel);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    if (mIndex == kLibEffect) {
        int32_t type = 0;
        r = ExtractIndParamCore(elem::kEffect, param::kEffect::kEffectType, 0, &type, GetAddress(d));
        SetVariant(variant);
        if (r != kMemOk)
            return r;
        // On channels 1 and 3 these types are not delivered, yet the entry is still recorded as
        // the current and last one before the error is returned.
        if ((type == kEffectTypesUnitLimited[0] || type == kEffectTypesUnitLimited[1]) &&
            (channel == 1 || channel == 3)) {
            if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
                fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, d, 0, 0);
            SetLibParam(lp::kLibNow, d, mask);
            SetLibParam(lp::kLibLast, d, mask);
            return kMemEffectNotAvailable;
        }
    }
    mSkipCheckSum = skipCheckSum;
    CElement* e0 = mMemory->GetElement(0);
    const bool force = e0->GetForceCurrent();
    if (forceCurrent)
        e0->SetForceCurrent(true);
    mMemory->RaiseCallback(kCallbackLibRecallBegin, mask, mIndex, d, variant, channel);
    const bool libRecalling = mLibRecalling;
    mLibRecalling = true;
    mRecallingNumber = entry;
    const bool editFlagMask = e0->GetEditFlagMask();
    if (mIndex == kLibScene)
        e0->SetEditFlagMask(true, false);
    LibParamRec rec{variant, channel, d, stored, nullptr};
    // The narrower mask is for the delivered parameters and the return pairs. The library's own
    // numbers and flags are written with the full mask.
    const uint32_t deliveryMask = mask & GetDeliverDirtyFlagMask();
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    SetLibParam(lp::kLibNow, d, mask);
    if (mIndex == kLibEffect) {
        if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
            fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, d, 0, 0);
    }
    // Both buffers must exist because RecallUndo alternates between them. The present state has to
    // be collected here, before the delivery replaces it, and the undo number is the last entry,
    // which is still the one recalled earlier.
    if (mRecallUndo && mRecallUndo->buffers[0] && mRecallUndo->buffers[1] && !KeySelectPreview()) {
        CollectParamsToBuffer(variant, channel, mRecallUndo->buffers[mRecallUndo->current], true);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 2, mask);
        SetLibParam(lp::kLibRecallUndoNum, GetLibParam(lp::kLibLast), mask);
        SetLibParam(lp::kLibRecallUndoVariant, variant, mask);
        SetLibParam(lp::kLibRecallUndoCh, channel, mask);
    }
    RunPreRecall(mRow, &rec, mask, false, true);
    int16_t result;
    if (mIndex == kLibOutputChannel && stored != variant && n > GetReadOnlyMax()) {
        // An entry of another bus kind is converted to the requested one before delivery.
        std::vector<uint8_t> converted(mSlotSize, 0);
        ConvertOutputLibrary(GetAddress(n), stored, converted.data(), variant);
        result = DeliverParamsFromBuffer(0, variant, channel, deliveryMask, converted.data(),
                                         static_cast<uint32_t>(converted.size()));
    } else {
        result = DeliverParams(0, variant, channel, GetRawLibIndex(d), deliveryMask);
    }
    RunPostRecall(mRow, &rec, mask, false, true);
    RestoreReturnPairs(deliveryMask);
    char title[kLibTitleLength + 1];
    if (GetTitle(d, title) == kMemOk)
        SetCurrentTitle(title, mask, 0);
    SetLibParam(lp::kLibNow, d, mask);
    SetLibParam(lp::kLibLast, d, mask);
    SetLibParam(lp::kLibEditFlag, 0, mask);
    SetLibParam(lp::kLibEditTitleFlag, 0, mask);
    // Restored before the callback, while mLibRecalling stays set until the callback has returned.
    e0->SetRecalling(recalling);
    mMemory->RaiseCallback(kCallbackLibRecall, mask, mIndex, d, variant, channel);
    if (mIndex == kLibScene)
        e0->SetEditFlagMask(editFlagMask, false);
    mSkipCheckSum = false;
    mLibRecalling = libRecalling;
    if (forceCurrent)
        e0->SetForceCurrent(force);
    // A failed delivery is reported, but the numbers, title and edit flags above have been updated
    // all the same.
    return result;
}

// Zeroes an entry after saving its whole slot for ClearUndo. Libraries whose undo support includes
// bit 8 refuse the call, and so does an entry that is already empty.
int16_t CLibraryBase::Clear(uint16_t number, uint32_t mask, int source) {
    if (GetUndoSupport() & 8)
        return kMemNotAvailable;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    if (IsReadOnly(number))
        return kMemReadOnly;
    if (IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    const uint16_t raw = GetRawLibIndex(number);
    CElement* e0 = mMemory->GetElement(0);
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    if (mClearUndo && mClearUndo->buffers[0]) {
        uint8_t* p = nullptr;
        if (GetIndLibAddressRaw(raw, &p) == kMemOk)
            std::memcpy(mClearUndo->buffers[0], p, mSlotSize);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 4, mask);
        SetLibParam(lp::kLibClearUndoNum, number, mask);
        mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, number, 0, 4);
    }
    e0->SetRecalling(recalling);
    const int16_t r = FillZero(raw);
    // The cached validity is separate from the slot bytes, so it has to be lowered along with
    // them; Recall and the next and previous searches rely on it.
    SetValidCache(number, false);
    mMemory->RaiseCallback(kCallbackLibClear, mask, mIndex, number);
    return r;
}
