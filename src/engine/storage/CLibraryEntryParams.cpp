// Library entries: single parameters, blocks and strings read and written inside a stored
// entry without recalling it. Scene entries are reached through the element pipeline on the
// stored scene; every other entry through its image's layout.
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TSceneImageView.h"

#include <cstring>

namespace {

constexpr uint32_t kVariantByte = 19;
// "-ES " as the big-endian word the model name holds on the K9RX-48ES.
constexpr uint32_t kModelNameES = (uint32_t('-') << 24) | (uint32_t('E') << 16) | (uint32_t('S') << 8) | ' ';

bool InKindRange(uint8_t kind, int32_t value, int32_t min, int32_t max) {
    // Long values compare as unsigned. With min 0 and max 0xFFFFFFFF, which is -1 as int32_t, a
    // signed test would refuse every value; here 0xFFFFFFFE passes.
    if (kind == kKindLong)
        return uint32_t(value) >= uint32_t(min) && uint32_t(value) <= uint32_t(max);
    return value >= min && value <= max;
}

} // namespace

// The flag is read from the first variant alone and taken to hold for the whole library.
bool CLibraryBase::HasSceneImages() const {
    return mHead && mHead->numVariant > 0 && (mHead->variants[0].flags & kLibFlagSceneImages) != 0;
}

// Chooses between the two routes used throughout this file. All three conditions must hold: the
// library stores scene images, the element belongs to the scene, and it has storage. Otherwise the
// image layout is used.
bool CLibraryBase::UsesScenePath(uint32_t element) const {
    const CElement* e = mMemory->GetElement(element);
    return HasSceneImages() && e != nullptr && e->GetTag() == kTagScene && e->HasStorage();
}

int32_t CLibraryBase::ParamMax(uint32_t element, uint32_t param) const {
    const CElement* e = mMemory->GetElement(element);
    // An unknown element or parameter gives 0, which cannot be told apart from a real maximum of
    // 0.
    return (e && param < e->GetNumParams()) ? e->GetIndParamMaxCore(param) : 0;
}

// The checks every write inside an entry makes before touching it: the number, validity,
// presets and protection. The entry's attribute stays writable in a protected entry, so that
// protection itself can be taken off.
int16_t CLibraryBase::CheckEntryWrite(uint16_t number, uint32_t element, uint32_t param, bool wholeElement,
                                      bool force) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    if (IsReadOnly(number))
        return kMemReadOnly;
    // A string write passes wholeElement as true, since it may span several parameters, so the
    // exception then covers the attribute element whichever parameter comes first.
    const bool attribute = element == elem::kBackupLibraryAttribute &&
                           (wholeElement || param == param::kBackupLibraryAttribute::kAttribute);
    // Force lifts protection only. The range, validity and preset checks above cannot be bypassed.
    if (!force && !attribute && IsProtectedEntry(number))
        return kMemProtected;
    return kMemOk;
}

// Scene 0's output sources come from a table supplied by the model procedures when the model name
// matches the ES word. Table and count may be written even when the result is false, so callers
// may use them only on true.
bool CLibraryBase::OmniOutTableES(uint16_t number, uint32_t element, uint32_t param, const uint8_t** table,
                                  uint32_t* count) const {
    if (mIndex != kLibScene || number != 0 || element != elem::kPatchOutOmniOutSrc ||
        param != param::kPatchOutOmniOutSrc::kOmniOut)
        return false;
    const auto omniOut = mMemory->GetScene0ModelProcs().omniOutTableES;
    CElement* model = mMemory->GetElement(elem::kBackupModelName);
    if (omniOut == nullptr || model == nullptr ||
        uint32_t(model->GetIndParamCore(0, param::kBackupModelName::kModelName2)) != kModelNameES)
        return false;
    *count = 0;
    *table = omniOut(count);
    const CElement* e = mMemory->GetElement(element);
    if (*table == nullptr || e == nullptr)
        return false;
    // Keeps callers within the element's channels: a table of 16 entries for an element with 12
    // channels is reported as 12.
    if (*count > e->GetNumChannels())
        *count = e->GetNumChannels();
    return true;
}

// ---- single values ----

int16_t CLibraryBase::SetIndParam(uint16_t number, uint32_t element, uint32_t channel, uint32_t param,
                                  int32_t value, uint32_t mask, bool force, int source) {
    int16_t r = CheckEntryWrite(number, element, param, false, force);
    if (r != kMemOk)
        return r;
    CElement* e = mMemory->GetElement(element);
    if (e == nullptr || param >= e->GetNumParams() || channel >= e->GetNumChannels())
        return kMemOutOfRange;
    int32_t stored = value;
    // On this route the element itself does the write while the view puts it on the stored scene.
    // The view is local to the branch, so it is closed before the callback at the end is raised.
    if (UsesScenePath(element)) {
        TSceneImageView::Flags flags;
        flags.forceCurrent = true;
        flags.callbacksOff = true;
        TSceneImageView view(*mMemory, number, flags);
        if (view.Result() != kMemOk)
            return view.Result();
        r = e->SetIndParamAndDirty(channel, param, value, mask, source);
        // Renews the checksum of the stored entry while the view is still open, and does so
        // whatever the element answered.
        SetCheckSum(number);
        // Reads back what the element now holds, because it may differ from the value asked for.
        // The callback then reports the stored value, not the requested one.
        stored = e->GetIndParamCore(channel, param);
    } else {
        // An image holds only what the parameter can hold.
        if (!InKindRange(e->GetIndParamKind(param), value, e->GetIndParamMinCore(param),
                         e->GetIndParamMaxCore(param)))
            return kMemOutOfRange;
        // ReplaceIndParam selects the entry's own variant and renews the checksum, so nothing more
        // is needed here.
        r = ReplaceIndParam(number, element, param, channel, value);
    }
    if (r != kMemOk)
        return r;
    mMemory->RaiseCallback(kCallbackLibEntryParam, mask, mIndex, number, static_cast<uint32_t>(stored),
                           element, param, channel);
    return kMemOk;
}

int16_t CLibraryBase::GetIndParam(uint16_t number, uint32_t element, uint32_t channel, uint32_t param,
                                  int32_t* value) {
    CElement* e = mMemory->GetElement(element);
    // The default is put in place first, so a caller whose read fails later still gets a usable
    // value. Unknown elements or parameters give 0.
    if (value)
        *value = (e && param < e->GetNumParams()) ? e->GetIndParamDefault(channel, param) : 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax() || e == nullptr || param >= e->GetNumParams() ||
        channel >= e->GetNumChannels())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    const uint8_t* table = nullptr;
    uint32_t count = 0;
    // The table takes precedence over the stored scene. A channel beyond the table's count falls
    // through to the normal routes.
    if (OmniOutTableES(number, element, param, &table, &count) && channel < count) {
        if (value)
            *value = table[channel];
        return kMemOk;
    }
    if (UsesScenePath(element)) {
        TSceneImageView::Flags flags;
        flags.forceCurrent = true;
        TSceneImageView view(*mMemory, number, flags);
        if (view.Result() != kMemOk)
            return view.Result();
        if (value)
            *value = e->GetIndParamCore(channel, param);
        return kMemOk;
    }
    // Extraction writes to a local variable because ExtractIndParam zeroes its output at the
    // start, which would wipe the default already handed to the caller.
    int32_t v = 0;
    const int16_t r = ExtractIndParam(number, element, param, channel, &v);
    if (r == kMemOk && value)
        *value = v;
    return r;
}

// ---- blocks ----

int16_t CLibraryBase::GetIndParamBlockAddr(uint16_t number, uint32_t element, uint32_t param,
                                           uint8_t** pointer, uint32_t* count) {
    // Both outputs are cleared first and set only on success, so a failed call leaves no stale
    // address behind.
    if (pointer)
        *pointer = nullptr;
    if (count)
        *count = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    // The image is laid out by its own variant and version.
    if (p[kVariantByte] < GetNumVariant())
        SetVariant(p[kVariantByte]);
    // SetVariant has to come first, because the layout is looked up in the row of the selected
    // variant, using the version stored at offset 16. With no layout for that version, no offset
    // can be given.
    const Layout* layout = LayoutOf(mRow, mem_ReadBE16(p + 16));
    if (layout == nullptr)
        return kMemWrongVersion;
    uint32_t offset = 0, bit = 0, n = 0;
    r = GetIndParamOffset(layout, element, param, 0, &offset, &bit, &n);
    if (r != kMemOk)
        return r;
    // The address points into the stored entry, not into a copy. Whoever writes through it must
    // convert to the image's byte order and renew the checksum afterwards, as SetIndParamBlock
    // does.
    if (pointer)
        *pointer = p + offset;
    if (count)
        *count = n;
    return kMemOk;
}

namespace {

// Blocks travel in the element's block form: bits and bytes packed as the image packs them,
// wider values in the machine's own order. Images hold wider values big-endian.
void BlockToImage(uint8_t kind, uint32_t count, const uint8_t* block, uint8_t* image) {
    // The top bit of the kind is masked off, so only the width decides the conversion.
    const uint8_t width = kind & 0x7f;
    if (width == kKindBit) {
        // Bits are rounded up to whole bytes: 10 of them take (10 + 7) / 8 = 2 bytes. The unused
        // bits of the last byte are copied too.
        std::memcpy(image, block, (count + 7) / 8);
        return;
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (width == kKindByte) {
            image[k] = block[k];
        } else if (width == kKindWord) {
            uint16_t w;
            // Goes through memcpy because the block carries no alignment promise. The word 0x1234
            // is stored as the bytes 12 34 on any machine.
            std::memcpy(&w, block + 2 * k, 2);
            mem_WriteBE16(image + 2 * k, w);
        } else {
            uint32_t w;
            std::memcpy(&w, block + 4 * k, 4);
            mem_WriteBE32(image + 4 * k, w);
        }
    }
}

// The reverse of BlockToImage, with the same widths and rounding. The two must be changed
// together, or a block read and written back would not match.
void ImageToBlock(uint8_t kind, uint32_t count, const uint8_t* image, uint8_t* block) {
    const uint8_t width = kind & 0x7f;
    if (width == kKindBit) {
        std::memcpy(block, image, (count + 7) / 8);
        return;
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (width == kKindByte) {
            block[k] = image[k];
        } else if (width == kKindWord) {
            const uint16_t w = mem_ReadBE16(image + 2 * k);
            std::memcpy(block + 2 * k, &w, 2);
        } else {
            // Any width other than bit, byte or word is treated as four bytes, just as when
            // writing.
            const uint32_t w = mem_ReadBE32(image + 4 * k);
            std::memcpy(block + 4 * k, &w, 4);
        }
    }
}

} // namespace

int16_t CLibraryBase::SetIndParamBlock(uint16_t number, uint32_t element, uint32_t param, uint32_t length,
                                       const void* source, uint32_t mask, bool force) {
    int16_t r = CheckEntryWrite(number, element, param, false, force);
    if (r != kMemOk)
        return r;
    CElement* e = mMemory->GetElement(element);
    if (e == nullptr || param >= e->GetNumParams() || source == nullptr)
        return kMemOutOfRange;
    if (UsesScenePath(element)) {
        TSceneImageView::Flags flags;
        flags.forceCurrent = true;
        flags.callbacksOff = true;
        TSceneImageView view(*mMemory, number, flags);
        if (view.Result() != kMemOk)
            return view.Result();
        r = e->SetIndParamBlock(param, length, source, mask);
        // Renews the checksum while the view is open, even if the element refused the block.
        SetCheckSum(number);
        return r;
    }
    uint8_t* at = nullptr;
    uint32_t count = 0;
    r = GetIndParamBlockAddr(number, element, param, &at, &count);
    if (r != kMemOk)
        return r;
    // The image decides how many values there are, so the source must cover that count in block
    // form. A longer source is allowed and its surplus is ignored.
    if (length < e->GetIndParamBlockSize(param, count))
        return kMemBufferTooSmall;
    BlockToImage(e->GetIndParamKind(param), count, static_cast<const uint8_t*>(source), at);
    SetCheckSum(number);
    return kMemOk;
}

int16_t CLibraryBase::GetIndParamBlock(uint16_t number, uint32_t element, uint32_t param, uint32_t length,
                                       void* destination) {
    if (!mInitialized)
        return kMemNotAvailable;
    CElement* e = mMemory->GetElement(element);
    if (number > GetLibNumMax() || e == nullptr || param >= e->GetNumParams() || destination == nullptr)
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    const uint8_t* table = nullptr;
    uint32_t count = 0;
    // The table holds one byte per channel, so length can be compared with count directly. A
    // request longer than the table goes on to the stored scene instead of being cut short.
    if (OmniOutTableES(number, element, param, &table, &count) && length <= count) {
        std::memcpy(destination, table, length);
        return kMemOk;
    }
    if (UsesScenePath(element)) {
        TSceneImageView::Flags flags;
        flags.forceCurrent = true;
        TSceneImageView view(*mMemory, number, flags);
        if (view.Result() != kMemOk)
            return view.Result();
        return e->GetIndParamBlock(param, length, destination);
    }
    uint8_t* at = nullptr;
    // Sets count anew, so a value left by the table lookup above does not carry over.
    const int16_t r = GetIndParamBlockAddr(number, element, param, &at, &count);
    if (r != kMemOk)
        return r;
    if (length < e->GetIndParamBlockSize(param, count))
        return kMemBufferTooSmall;
    ImageToBlock(e->GetIndParamKind(param), count, at, static_cast<uint8_t*>(destination));
    return kMemOk;
}

// ---- strings ----

int16_t CLibraryBase::SetString(uint16_t number, uint32_t element, uint32_t channel, uint32_t first,
                                uint32_t last, const char* text, uint32_t mask, bool force, int source) {
    // Protection is checked once for the whole string. On the image route SetIndParam checks again
    // for each parameter.
    int16_t r = CheckEntryWrite(number, element, first, true, force);
    if (r != kMemOk)
        return r;
    CElement* e = mMemory->GetElement(element);
    if (e == nullptr || text == nullptr || last >= e->GetNumParams() || channel >= e->GetNumChannels())
        return kMemOutOfRange;
    if (UsesScenePath(element)) {
        {
            // This inner block closes the view before the callbacks below, where each GetIndParam
            // call opens a view of its own.
            TSceneImageView::Flags flags;
            flags.forceCurrent = true;
            flags.callbacksOff = true;
            TSceneImageView view(*mMemory, number, flags);
            if (view.Result() != kMemOk)
                return view.Result();
            r = e->SetString(channel, first, last, text, mask, source);
            SetCheckSum(number);
        }
        if (r != kMemOk)
            return r;
        if (mMemory->GetCallbackEnable()) {
            // The string was written with callbacks off, so each parameter is read back and
            // announced separately. The loop is skipped when callbacks are disabled, which saves
            // the reads.
            for (uint32_t p = first; p <= last; ++p) {
                int32_t v = 0;
                if (GetIndParam(number, element, channel, p, &v) == kMemOk)
                    mMemory->RaiseCallback(kCallbackLibEntryParam, mask, mIndex, number,
                                           static_cast<uint32_t>(v), element, p, channel);
            }
        }
        return kMemOk;
    }
    r = kMemOk;
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    // Each parameter takes four characters, the first in the highest byte: "ABCD" becomes
    // 0x41424344. The text must supply four bytes for every parameter from first to last, as no
    // terminator is looked for.
    for (uint32_t p = first; p <= last; ++p, in += 4)
        r = SetIndParam(number, element, channel, p, static_cast<int32_t>(mem_ReadBE32(in)), mask, force, 0);
    return r;
}

int16_t CLibraryBase::GetString(uint16_t number, uint32_t element, uint32_t channel, uint32_t first,
                                uint32_t last, char* destination) {
    if (destination == nullptr)
        return kMemOutOfRange;
    // Emptied before the other checks, so a failure there leaves a valid empty string.
    destination[0] = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    CElement* e = mMemory->GetElement(element);
    if (number > GetLibNumMax() || e == nullptr || last >= e->GetNumParams() || first > last)
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    if (UsesScenePath(element)) {
        TSceneImageView::Flags flags;
        flags.forceCurrent = true;
        TSceneImageView view(*mMemory, number, flags);
        if (view.Result() != kMemOk)
            return view.Result();
        return e->GetString(channel, first, last, destination);
    }
    int16_t r = kMemOk;
    auto* out = reinterpret_cast<uint8_t*>(destination);
    // The reverse of SetString, four characters per parameter. The destination needs four bytes
    // for each parameter plus one for the terminator, so four parameters take 17 bytes.
    for (uint32_t p = first; p <= last; ++p, out += 4) {
        int32_t v = 0;
        r = GetIndParam(number, element, channel, p, &v);
        if (r == kMemOk)
            mem_WriteBE32(out, static_cast<uint32_t>(v));
    }
    *out = 0;
    return r;
}
