// Library entries: the fields of an entry's header (attribute, protect, version, title, number
// text) and single parameters read and written inside stored entries.
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"

#include <cstring>

namespace {

// Offsets into the entry header. The title starts at offset 0, ahead of these fields, and the
// variant byte decides how large the entry is and how it is laid out.
constexpr uint32_t kVariantByte = 19;
constexpr uint32_t kAttributeByte = 18;
constexpr uint32_t kVersionOffset = 16;
constexpr char kReservedTitle[] = "Reserved        ";
// Effect entries the console keeps for itself.
constexpr uint16_t kFirstReservedEffect = 55;
// Both ends are included, so effects 55, 56 and 57 show the reserved title whatever their slots
// hold.
constexpr uint16_t kLastReservedEffect = 57;

} // namespace

// ---- attribute, protect and version ----

int16_t CLibraryBase::EntryAddress(uint16_t raw, uint8_t** pointer) {
    // Takes a raw slot index, not an entry number; callers holding a number convert it with
    // GetRawLibIndex first. Presets pass, since this is the address for reading.
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    return GetIndLibAddressRaw(raw, pointer);
}

int16_t CLibraryBase::WritableEntryAddress(uint16_t raw, uint8_t** pointer) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    // The one difference from EntryAddress: raw indexes up to the read-only limit are refused, so
    // the attribute and version setters cannot alter a preset.
    if (raw <= GetReadOnlyMax())
        return kMemReadOnly;
    return GetIndLibAddressRaw(raw, pointer);
}

// The size comes from the variant byte in the image itself, not from the variant selected at the
// moment. If EntrySize gives 0 for that byte, the stored checksum is left as it was.
void CLibraryBase::RenewEntryCheckSum(uint8_t* image) const {
    const uint32_t size = EntrySize(image[kVariantByte]);
    if (size != 0)
        mem_StoreCheckSumLong(image, size);
}

int16_t CLibraryBase::SetLibAttribute(uint16_t raw, uint8_t attribute) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    // Only bit 0 changes. A byte of 0xA4 with attribute 3 becomes 0xA5: the higher bits of the
    // entry stay, and those of the argument are dropped.
    p[kAttributeByte] = static_cast<uint8_t>((p[kAttributeByte] & ~1u) | (attribute & 1u));
    RenewEntryCheckSum(p);
    return kMemOk;
}

int16_t CLibraryBase::GetLibAttribute(uint16_t raw, uint8_t* attribute) {
    // The output is zeroed before anything can fail, so a caller that ignores the result reads an
    // unprotected attribute. A null pointer is allowed.
    if (attribute)
        *attribute = 0;
    uint8_t* p = nullptr;
    const int16_t r = EntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    if (attribute)
        *attribute = p[kAttributeByte] & 1u;
    return kMemOk;
}

int16_t CLibraryBase::SetVersion(uint16_t raw, uint16_t version) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    mem_WriteBE16(p + kVersionOffset, version);
    // The version is part of the image, so the checksum has to be renewed. The version also picks
    // the layout in GetIndParamBlockAddr, so changing it changes where parameters are looked for.
    RenewEntryCheckSum(p);
    return kMemOk;
}

int16_t CLibraryBase::GetVersion(uint16_t raw, uint16_t* version) {
    if (version)
        *version = 0;
    uint8_t* p = nullptr;
    const int16_t r = EntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    if (version)
        *version = mem_ReadBE16(p + kVersionOffset);
    return kMemOk;
}

// Takes an entry number and maps it to its slot. An invalid or unreadable entry counts as
// unprotected, so leftover bytes in an empty slot cannot block a paste or clear.
bool CLibraryBase::IsProtectedEntry(uint16_t number) {
    uint8_t attribute = 0;
    return GetValidCache(number) && GetLibAttribute(GetRawLibIndex(number), &attribute) == kMemOk &&
           (attribute & 1u) != 0;
}

int16_t CLibraryBase::SetProtect(uint16_t number, bool on, uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    // An empty number has nothing to protect, and IsProtectedEntry would ignore the bit there
    // anyway.
    if (!GetValidCache(number))
        return kMemNotAvailable;
    if (IsReadOnly(number))
        return kMemReadOnly;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    // The sort table is consulted here because SetLibAttribute works on raw indexes. It renews the
    // checksum as well, so the entry stays valid.
    const int16_t r = SetLibAttribute(GetRawLibIndex(number), on ? 1 : 0);
    mMemory->RaiseCallback(kCallbackLibProtect, mask, mIndex, number, on ? 1u : 0u);
    return r;
}

bool CLibraryBase::GetProtect(uint16_t number) {
    if (!mInitialized)
        return false;
    // Numbers past the end report as protected, while an uninitialized library or an invalid entry
    // reports as unprotected.
    if (number > GetLibNumMax())
        return true;
    if (!GetValidCache(number))
        return false;
    return IsProtectedEntry(number);
}

int16_t CLibraryBase::SetBufferProtect(uint8_t* image, bool on) {
    // Works on an image outside the library, which must be non-null and aligned to 4 bytes;
    // otherwise nothing is written.
    if (image == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    image[kAttributeByte] = static_cast<uint8_t>((image[kAttributeByte] & ~1u) | (on ? 1u : 0u));
    return SetBufferCheckSum(image);
}

bool CLibraryBase::GetBufferProtect(const uint8_t* image) {
    // False has two meanings here: the protect bit is off, or the image was null, misaligned or
    // failed its checksum.
    if (image == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0 || !CheckBufferCheckSum(image))
        return false;
    return (image[kAttributeByte] & 1u) != 0;
}

// ---- titles ----

int16_t CLibraryBase::GetCurrentTitle(char* title) {
    if (title == nullptr)
        return kMemOutOfRange;
    CElement* e = mMemory->GetElement(elem::kBackupLibraryTitle);
    if (e == nullptr)
        return kMemNotAvailable;
    // The current title lives in an element as four parameters, kTitle1 to kTitle4, on the channel
    // LibNumElementCh gives for this library.
    return e->GetString(LibNumElementCh(), param::kBackupLibraryTitle::kTitle1,
                        param::kBackupLibraryTitle::kTitle4, title);
}

int16_t CLibraryBase::SetCurrentTitle(const char* title, uint32_t mask, int source) {
    if (title == nullptr)
        return kMemOutOfRange;
    CElement* e = mMemory->GetElement(elem::kBackupLibraryTitle);
    if (e == nullptr)
        return kMemNotAvailable;
    return e->SetString(LibNumElementCh(), param::kBackupLibraryTitle::kTitle1,
                        param::kBackupLibraryTitle::kTitle4, title, mask, source);
}

int16_t CLibraryBase::GetTitleCore(uint16_t number, char* title, const uint8_t* image) {
    if (title == nullptr)
        return kMemOutOfRange;
    // An invalid entry gives a title of blanks and still returns kMemOk, so a list can show empty
    // numbers without special handling. The destination needs kLibTitleLength + 1 bytes.
    if (image == nullptr || !GetValidCache(number))
        std::memset(title, ' ', kLibTitleLength);
    else
        std::memcpy(title, image, kLibTitleLength);
    title[kLibTitleLength] = 0;
    return kMemOk;
}

int16_t CLibraryBase::GetTitle(uint16_t number, char* title) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (title == nullptr)
        return kMemOutOfRange;
    // Must come before the range check, as the number for the current data does not have to lie
    // within the library.
    if (number == kLibCurrentNumber)
        return GetCurrentTitle(title);
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (mIndex == kLibEffect && number >= kFirstReservedEffect && number <= kLastReservedEffect) {
        // The extra byte takes the terminator along, so the literal must stay exactly
        // kLibTitleLength characters long.
        std::memcpy(title, kReservedTitle, kLibTitleLength + 1);
        return kMemOk;
    }
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    return GetTitleCore(number, title, p);
}

int16_t CLibraryBase::SetTitleCore(uint16_t number, const char* title, uint8_t* image, uint32_t mask) {
    if (title == nullptr || image == nullptr)
        return kMemOutOfRange;
    // Copies a fixed length without looking for a terminator, so the caller must pass at least
    // kLibTitleLength characters, padded if the title is shorter. No terminator is stored.
    std::memcpy(image, title, kLibTitleLength);
    // Takes the entry number, not the raw index. Without it the changed title would no longer
    // match the stored checksum.
    const int16_t r = SetCheckSum(number);
    mMemory->RaiseCallback(kCallbackLibTitle, mask, mIndex, number);
    return r;
}

int16_t CLibraryBase::SetTitle(uint16_t number, const char* title, uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (title == nullptr)
        return kMemOutOfRange;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    if (number == kLibCurrentNumber) {
        SetCurrentTitle(title, mask, 0);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (IsReadOnly(number))
        return kMemReadOnly;
    const uint16_t raw = GetRawLibIndex(number);
    // The raw index is held against the preset limit in addition to the number, since it names the
    // storage that would be written.
    if (raw <= GetReadOnlyMax() || !GetValidCache(number))
        return kMemNotAvailable;
    if (IsProtectedEntry(number))
        return kMemProtected;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    return SetTitleCore(number, title, p, mask);
}

int16_t CLibraryBase::SetBufferTitle(uint8_t* image, const char* title) {
    if (image == nullptr || title == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    // As in SetTitleCore, exactly kLibTitleLength characters are read from the title, and the
    // checksum is renewed after the copy.
    std::memcpy(image, title, kLibTitleLength);
    return SetBufferCheckSum(image);
}

int16_t CLibraryBase::GetBufferTitle(const uint8_t* image, char* title) {
    if (image == nullptr || title == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    // A failed checksum is reported and leaves the destination untouched, unlike GetTitleCore,
    // which fills in blanks.
    if (!CheckBufferCheckSum(image))
        return kMemInvalidCheckSum;
    std::memcpy(title, image, kLibTitleLength);
    title[kLibTitleLength] = 0;
    return kMemOk;
}

int16_t CLibraryBase::GetNumberString(uint16_t number, char* text) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (text == nullptr || number > GetLibNumMax())
        return kMemOutOfRange;
    // Shown numbers run to 300, so no wrap at 256; number 0 of a library counted from 0 shows 0.
    int32_t v = int32_t(number) + GetLibNumMin() - 1;
    if (v < 0)
        v = 0;
    // Leading zeros become blanks, so the text is always three places and a point: 7 gives "  7.",
    // 42 gives " 42." and 105 gives "105.". The buffer needs 5 bytes.
    text[0] = v > 99 ? static_cast<char>('0' + (v / 100) % 10) : ' ';
    // The test for v below 100 keeps an inner zero: 105 has a tens digit of 0 that must show,
    // while in 7 it is blanked.
    text[1] = (v < 100 && (v / 10) % 10 == 0) ? ' ' : static_cast<char>('0' + (v / 10) % 10);
    text[2] = static_cast<char>('0' + v % 10);
    text[3] = '.';
    text[4] = 0;
    return kMemOk;
}

// ---- parameters inside entries ----

int16_t CLibraryBase::ExtractIndParamCore(uint32_t element, uint32_t param, uint32_t index, int32_t* value,
                                          const uint8_t* image) {
    if (value)
        *value = 0;
    if (image == nullptr)
        return kMemNotAvailable;
    // The variant the entry was stored with is tried first. Only kMemOutOfRange, meaning the
    // parameter is not found there, leads on to the others; any other result is final.
    const uint8_t own = image[kVariantByte];
    if (own < GetNumVariant()) {
        SetVariant(own);
        const int16_t r = CCollectionBase::ExtractIndParamCore(element, param, index, value, image);
        if (r != kMemOutOfRange)
            return r;
    }
    // With an own variant of 1 out of 3, the order tried is 1, 0, 2. The variant tried last stays
    // selected, so callers must not expect their earlier selection to survive.
    for (uint16_t v = 0; v < GetNumVariant(); ++v) {
        if (v == own)
            continue;
        SetVariant(v);
        if (CCollectionBase::ExtractIndParamCore(element, param, index, value, image) == kMemOk)
            return kMemOk;
    }
    return kMemOutOfRange;
}

int16_t CLibraryBase::ExtractIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                      int32_t* value) {
    if (value)
        *value = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    return ExtractIndParamCore(element, param, channel, value, p);
}

// Makes no protection or user level check of its own; SetIndParam runs CheckEntryWrite before it
// comes here.
int16_t CLibraryBase::ReplaceIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                      int32_t value) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    if (IsReadOnly(number))
        return kMemReadOnly;
    uint8_t* p = nullptr;
    int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    // The insert below follows the selected variant, so the entry's own has to be selected first.
    // An unknown variant byte leaves the present selection in force.
    if (p[kVariantByte] < GetNumVariant())
        SetVariant(p[kVariantByte]);
    r = InsertIndParamToBuf(element, param, channel, value, p);
    if (r != kMemOk)
        return r;
    // Reached only after a successful insert, so a refused write leaves both image and checksum as
    // they were.
    SetCheckSum(number);
    return kMemOk;
}
