// Library entries edited as a list: the sort table that maps entry numbers to storage slots,
// and copy, paste, clear, cut, insert and the one-step edit undo. Cut and insert move raw
// indexes through the table; no image is moved.
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TSceneImageView.h"

#include <cstring>
#include <vector>

namespace lp = param::kBackupLibrary;

namespace {

// Offset of the attribute byte in an entry image. Bit 0 is the protect bit, which EditCopy clears
// in its copy.
constexpr uint32_t kAttributeByte = 18;

// Passed to EditTableChangeProc around a table move, so that cut, insert and the undo of each can
// be told apart. Clear and paste have no code because they leave the table alone.
enum EEditCode : uint16_t {
    kEditCodeCut = 0,
    kEditCodeInsert = 1,
    kEditCodeUndoCut = 2,
    kEditCodeUndoInsert = 3,
};

// kLibEditUndoStatus values: the last edit.
enum EEditUndo : int32_t {
    kEditUndoNone = 0,
    // EditUndo accepts the values from kEditUndoCut to kEditUndoPaste as a range, so a new kind of
    // edit needs a value inside it and its own case in the switch, whose default branch undoes an
    // insert.
    kEditUndoCut = 1,
    kEditUndoClear = 2,
    kEditUndoInsert = 3,
    kEditUndoPaste = 4,
};

// kLibEditCopyStatus values.
enum ECopyStatus : int32_t {
    kCopyNone = 0,
    kCopyValid = 1,
    // Left by cutting a number that held no valid entry. Paste and insert still accept such a
    // buffer, and the number they write is then marked invalid.
    kCopyEmpty = 2,
};

} // namespace

// ---- sort table ----

bool CLibraryBase::HasEditSet() const {
    return mEdit && mEdit->copyBuffer && mEdit->undoBuffer && mEdit->sortTable;
}

uint32_t CLibraryBase::SortTableEntries() const {
    // Both ends count: numbers 1 to 300 give 300 entries. Without a header the result is 0, and
    // the two order functions, which subtract 1 from it, must not be called then.
    return mHead ? uint32_t(mHead->libNumMax) - mHead->libNumMin + 1 : 0;
}

// Entry k belongs to number k + GetLibNumMin() and holds the raw index of its slot as two
// big-endian bytes. Neither k nor the table pointer is checked here, so callers must have done
// both.
uint16_t CLibraryBase::SortEntry(uint32_t k) const {
    return mem_ReadBE16(mEdit->sortTable + 2 * k);
}

void CLibraryBase::SetSortEntry(uint32_t k, uint16_t raw) {
    mem_WriteBE16(mEdit->sortTable + 2 * k, raw);
}

// Takes the number out of the order and parks its slot at the last number, while every later
// number moves down by one. With numbers 0 to 4 and the table {0,1,2,3,4}, removing 2 gives
// {0,1,3,4,2}. Removing the last number moves zero bytes and changes nothing.
void CLibraryBase::RemoveFromOrder(uint16_t number) {
    const uint32_t first = uint32_t(number) - GetLibNumMin();
    const uint32_t last = SortTableEntries() - 1;
    const uint16_t moved = SortEntry(first);
    std::memmove(mEdit->sortTable + 2 * first, mEdit->sortTable + 2 * (first + 1), 2 * (last - first));
    SetSortEntry(last, moved);
}

// The exact inverse of RemoveFromOrder: the slot at the last number comes to the given number, and
// the entries from there on move up by one. {0,1,3,4,2} opened at 2 becomes {0,1,2,3,4} again,
// which is what undoing a cut relies on.
void CLibraryBase::OpenGapInOrder(uint16_t number) {
    const uint32_t first = uint32_t(number) - GetLibNumMin();
    const uint32_t last = SortTableEntries() - 1;
    const uint16_t moved = SortEntry(last);
    std::memmove(mEdit->sortTable + 2 * (first + 1), mEdit->sortTable + 2 * first, 2 * (last - first));
    SetSortEntry(first, moved);
}

int16_t CLibraryBase::GetSortTable(uint8_t* destination, uint32_t length) {
    if (!mEdit || mEdit->sortTable == nullptr)
        return kMemNotAvailable;
    // A longer buffer is accepted and only the table's own size is written. The bytes stay
    // big-endian, the form SetSortTable takes back.
    if (destination == nullptr || length < GetSortTableSize())
        return kMemBufferTooSmall;
    std::memcpy(destination, mEdit->sortTable, GetSortTableSize());
    return kMemOk;
}

uint8_t* CLibraryBase::GetSortTableAddress() {
    return mEdit ? mEdit->sortTable : nullptr;
}

uint32_t CLibraryBase::GetSortTableSize() {
    return (mEdit && mEdit->sortTable) ? 2 * SortTableEntries() : 0;
}

// Takes the whole table or nothing: the length must match exactly, and the live table is written
// only after every entry has passed.
int16_t CLibraryBase::SetSortTable(const uint8_t* source, uint32_t length) {
    if (!mEdit || mEdit->sortTable == nullptr)
        return kMemNotAvailable;
    const uint32_t entries = SortTableEntries();
    if (source == nullptr || length != 2 * entries)
        return kMemWrongDataSize;
    // Two numbers sharing a slot would let a store overwrite another entry, and a moved preset
    // would be read from a slot that does not exist: only a permutation that keeps the presets
    // in place is taken.
    std::vector<bool> seen(entries, false);
    for (uint32_t k = 0; k < entries; ++k) {
        const uint16_t raw = mem_ReadBE16(source + 2 * k);
        const uint32_t number = k + GetLibNumMin();
        // The range tests must come first, because raw minus the lowest number indexes the seen
        // list. In-range values without duplicates, one for each number, can only be a
        // permutation.
        if (raw < GetLibNumMin() || raw > GetLibNumMax() || seen[raw - GetLibNumMin()])
            return kMemWrongDataSize;
        // Tested from both sides. If only number 0 is a preset, {0,2,1,3} is accepted, while
        // {1,0,2,3} fails at its first entry because number 0 would point to slot 1.
        if ((number <= GetReadOnlyMax() || raw <= GetReadOnlyMax()) && raw != number)
            return kMemWrongDataSize;
        seen[raw - GetLibNumMin()] = true;
    }
    std::memcpy(mEdit->sortTable, source, length);
    mMemory->RaiseCallback(kCallbackLibSortTable, kPlaneMaskAll, mIndex, 0);
    return kMemOk;
}

// Does nothing here. Cut, insert and their undos call it twice around each table move, with false
// while the old order still stands and true once the new one does, giving the number and an
// EEditCode value.
void CLibraryBase::EditTableChangeProc(bool, uint16_t, uint16_t) {}

// ---- edit operations ----

int16_t CLibraryBase::SlotOf(uint16_t number, uint8_t** slot) {
    *slot = nullptr;
    // The preset test is made on the raw index, since that names the storage about to be written.
    // On refusal the caller's pointer stays null.
    const uint16_t raw = GetRawLibIndex(number);
    if (raw <= GetReadOnlyMax())
        return kMemReadOnly;
    return GetIndLibAddressRaw(raw, slot);
}

int16_t CLibraryBase::EditCopy(uint16_t number, uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    // A nonzero result from checkOperation refuses the edit. It is asked before any buffer or slot
    // changes, in this and the other edits.
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    const uint16_t raw = GetRawLibIndex(number);
    uint8_t* from = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &from);
    if (r != kMemOk)
        return r;
    // A preset holds the current variant's size only.
    const uint32_t size = raw <= GetReadOnlyMax() ? DataSizeOfVariant(mVariant) : mSlotSize;
    // Clears the whole buffer first, because a preset may fill only part of it. Bytes of an
    // earlier copy would otherwise remain behind the preset and be pasted with it.
    std::memset(mEdit->copyBuffer, 0, mSlotSize);
    std::memcpy(mEdit->copyBuffer, from, size);
    // Only scene number 0 passes through the model's hook. The view over the copy buffer lives
    // just for this block, so it is closed before the attribute and checksum are written below.
    if (mIndex == kLibScene && number == 0) {
        const TScene0ModelProcs& model = mMemory->GetScene0ModelProcs();
        if (model.postRecallSub) {
            TSceneImageView view(*mMemory, mEdit->copyBuffer, TSceneImageView::Flags{});
            model.postRecallSub(mMemory->GetElements(), 0, 1, 0);
        }
    }
    // The copy loses its protection, so an entry pasted from a protected one can be edited at
    // once. The other attribute bits are kept.
    mEdit->copyBuffer[kAttributeByte] = static_cast<uint8_t>(mEdit->copyBuffer[kAttributeByte] & ~1u);
    // Must follow the last change to the buffer. It covers the full slot size, zero fill included,
    // since that is what paste and insert write out.
    mem_StoreCheckSumLong(mEdit->copyBuffer, mSlotSize);
    SetLibParam(lp::kLibEditCopyStatus, kCopyValid, mask);
    mMemory->RaiseCallback(kCallbackLibEditCopy, mask, mIndex, number);
    return r;
}

int16_t CLibraryBase::EditPaste(uint16_t number, uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    if (number > GetLibNumMax() || number <= GetReadOnlyMax())
        return kMemOutOfRange;
    const int32_t copied = GetLibParam(lp::kLibEditCopyStatus);
    if (copied == kCopyNone)
        return kMemNotAvailable;
    if (IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(number, &slot);
    if (r != kMemOk)
        return r;
    // The undo buffer has room for one slot, so each edit that fills it replaces what the edit
    // before had saved. The old contents must be saved before the slot is overwritten.
    std::memcpy(mEdit->undoBuffer, slot, mSlotSize);
    std::memcpy(slot, mEdit->copyBuffer, mSlotSize);
    SetLibParam(lp::kLibEditUndoStatus, kEditUndoPaste, mask);
    SetLibParam(lp::kLibEditUndoNum, number, mask);
    ClearStoreUndo();
    // Validity travels with the copy status rather than being worked out again: a buffer cut from
    // an invalid entry makes this number invalid too.
    SetValidCache(number, copied == kCopyValid);
    mMemory->RaiseCallback(kCallbackLibEditPaste, mask, mIndex, number);
    return kMemOk;
}

// Zeroes the entry where it stands, without moving other numbers or touching the copy buffer. The
// force flag skips protection only; the range and user level checks still apply.
int16_t CLibraryBase::EditClear(uint16_t number, bool force, uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    if (number > GetLibNumMax() || number <= GetReadOnlyMax())
        return kMemOutOfRange;
    if (!force && IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(number, &slot);
    if (r != kMemOk)
        return r;
    std::memcpy(mEdit->undoBuffer, slot, mSlotSize);
    std::memset(slot, 0, mSlotSize);
    SetLibParam(lp::kLibEditUndoStatus, kEditUndoClear, mask);
    SetLibParam(lp::kLibEditUndoNum, number, mask);
    ClearStoreUndo();
    SetValidCache(number, false);
    mMemory->RaiseCallback(kCallbackLibEditClear, mask, mIndex, number, force ? 1u : 0u);
    return kMemOk;
}

// Clears the slot like EditClear, but also fills the copy buffer and closes the gap in the order.
// The emptied slot ends up at the last number, from where EditUndo fetches it back.
int16_t CLibraryBase::EditCut(uint16_t number, bool force, uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    if (number > GetLibNumMax() || number <= GetReadOnlyMax())
        return kMemOutOfRange;
    if (!force && IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(number, &slot);
    if (r != kMemOk)
        return r;
    // Raised after all checks have passed but before anything changes, so a receiver still finds
    // the entry and the old order in place.
    mMemory->RaiseCallback(kCallbackLibEditCutEnd, mask, mIndex, number, force ? 1u : 0u);
    // Read before the slot is wiped and marked invalid, as the copy status below depends on it.
    const bool wasValid = GetValidCache(number);
    std::memcpy(mEdit->copyBuffer, slot, mSlotSize);
    std::memcpy(mEdit->undoBuffer, slot, mSlotSize);
    std::memset(slot, 0, mSlotSize);
    SetLibParam(lp::kLibEditCopyStatus, wasValid ? kCopyValid : kCopyEmpty, mask);
    SetLibParam(lp::kLibEditUndoStatus, kEditUndoCut, mask);
    SetLibParam(lp::kLibEditUndoNum, number, mask);
    ClearStoreUndo();
    // Must run before RemoveFromOrder, while the number still names the emptied slot. Afterwards
    // it names the entry that followed, unless it was the last number.
    SetValidCache(number, false);
    EditTableChangeProc(false, number, kEditCodeCut);
    RemoveFromOrder(number);
    EditTableChangeProc(true, number, kEditCodeCut);
    mMemory->RaiseCallback(kCallbackLibEditCut, mask, mIndex, number, force ? 1u : 0u);
    return kMemOk;
}

int16_t CLibraryBase::EditInsert(uint16_t number, uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    if (number > GetLibNumMax() || number <= GetReadOnlyMax())
        return kMemOutOfRange;
    const int32_t copied = GetLibParam(lp::kLibEditCopyStatus);
    if (copied == kCopyNone)
        return kMemNotAvailable;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    // The slot that lands at the number is the last number's; it is looked up before the order
    // changes, so that a failure changes nothing.
    uint8_t* slot = nullptr;
    const int16_t r = SlotOf(GetLibNumMax(), &slot);
    if (r != kMemOk)
        return r;
    mMemory->RaiseCallback(kCallbackLibEditInsertEnd, mask, mIndex, number);
    ClearStoreUndo();
    EditTableChangeProc(false, number, kEditCodeInsert);
    OpenGapInOrder(number);
    EditTableChangeProc(true, number, kEditCodeInsert);
    // The slot was the last number's until the gap opened, so what is saved here is the entry
    // pushed off the end of the list. Undoing the insert puts it back there.
    std::memcpy(mEdit->undoBuffer, slot, mSlotSize);
    std::memcpy(slot, mEdit->copyBuffer, mSlotSize);
    SetLibParam(lp::kLibEditUndoStatus, kEditUndoInsert, mask);
    SetLibParam(lp::kLibEditUndoNum, number, mask);
    // Comes after the table move on purpose: only now does the number name the slot just written.
    SetValidCache(number, copied == kCopyValid);
    mMemory->RaiseCallback(kCallbackLibEditInsert, mask, mIndex, number);
    return kMemOk;
}

int16_t CLibraryBase::EditUndo(uint32_t mask, int source) {
    if (!HasEditSet())
        return kMemNotAvailable;
    const int32_t numberValue = GetLibParam(lp::kLibEditUndoNum);
    const int32_t edit = GetLibParam(lp::kLibEditUndoStatus);
    if (edit < kEditUndoCut || edit > kEditUndoPaste)
        return kMemNotAvailable;
    // Checked as a 32-bit value before the cast below, so that a stored number beyond 16 bits
    // cannot wrap round into the valid range.
    if (numberValue <= GetReadOnlyMax() || numberValue > GetLibNumMax())
        return kMemNotAvailable;
    const uint16_t number = static_cast<uint16_t>(numberValue);
    // The inserted or pasted entry may have been protected since the edit, and undoing would
    // overwrite it. After a cut or clear the number holds no entry of that edit to guard.
    if ((edit == kEditUndoInsert || edit == kEditUndoPaste) && IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    uint8_t* slot = nullptr;
    // The slot the undone edit writes: the number's, or for a cut the last number's, which comes back.
    const int16_t r = SlotOf(edit == kEditUndoCut ? GetLibNumMax() : number, &slot);
    if (r != kMemOk)
        return r;
    mMemory->RaiseCallback(kCallbackLibEditUndoEnd, mask, mIndex, number);
    switch (edit) {
    case kEditUndoCut:
        EditTableChangeProc(false, number, kEditCodeUndoCut);
        OpenGapInOrder(number);
        EditTableChangeProc(true, number, kEditCodeUndoCut);
        std::memcpy(slot, mEdit->undoBuffer, mSlotSize);
        // With the status back at none, a second undo answers kMemNotAvailable; there is no redo.
        SetLibParam(lp::kLibEditUndoStatus, kEditUndoNone, mask);
        SetValidCache(number, CheckBufferCheckSum(slot));
        break;
    case kEditUndoClear:
    case kEditUndoPaste:
        std::memcpy(slot, mEdit->undoBuffer, mSlotSize);
        SetLibParam(lp::kLibEditUndoStatus, kEditUndoNone, mask);
        SetValidCache(number, HasValidData(number, true));
        break;
    default: // insert
        EditTableChangeProc(false, number, kEditCodeUndoInsert);
        // Sends the inserted slot back to the last number. The slot pointer fetched earlier stays
        // right, because only table entries move, and the pushed-out contents are then copied into
        // it.
        RemoveFromOrder(number);
        EditTableChangeProc(true, number, kEditCodeUndoInsert);
        std::memcpy(slot, mEdit->undoBuffer, mSlotSize);
        SetLibParam(lp::kLibEditUndoStatus, kEditUndoNone, mask);
        SetValidCache(number, HasValidData(number, true));
        // Two numbers are checked anew: the given one names the entry that the insert had moved
        // up, and the last one names the slot just restored.
        SetValidCache(GetLibNumMax(), HasValidData(GetLibNumMax(), true));
        break;
    }
    // Reports which edit was undone from the local variable, since the stored status has already
    // been reset.
    mMemory->RaiseCallback(kCallbackLibEditUndo, mask, mIndex, number, 0, static_cast<uint32_t>(edit));
    return kMemOk;
}
