// Bulk access: relative, related, block and string writes, column copies, addresses and groups.
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TUserLevelsBroker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

int32_t SaturatedAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

bool Aligned(const void* p, uint32_t alignment) {
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

} // namespace

// Moves a parameter by step from its present value. Under two of the exception procedures it goes
// one unit per write, so a step of -3 becomes three writes of -1, each starting from the value the
// last one left. The first result other than kMemOk ends the walk, and the units already applied
// stay. Other parameters take the whole step in one write.
int16_t CElement::SetIndParamRelativeAndDirty(uint32_t ch, uint32_t param, int32_t step, uint32_t mask) {
    if (step == 0)
        return kMemSameParam;
    if (!InRange(ch, param))
        return kMemOutOfRange;
    const uint8_t exception = Desc(param)->exceptionProc;
    if (exception == kGainExceptionProcIndex || exception == kMul10ExceptionProcIndex) {
        // Negated in 64 bits because the magnitude of the most negative int32_t does not fit in
        // 32.
        const int64_t count = step < 0 ? -int64_t(step) : int64_t(step);
        const int32_t unit = step < 0 ? -1 : 1;
        for (int64_t i = 0; i < count; ++i) {
            const int16_t r =
                SetIndParamAndDirty(ch, param, SaturatedAdd(GetIndParam(ch, param), unit), mask, 0);
            if (r != kMemOk)
                return r;
        }
        return kMemOk;
    }
    return SetIndParamAndDirty(ch, param, SaturatedAdd(GetIndParam(ch, param), step), mask, 0);
}

// Writes into another element by number, through that element's comparing store. Nothing is marked
// dirty unless the store returned kMemOk; any other result goes back to the caller.
int16_t CElement::SetRelatedParam(uint32_t element, uint32_t ch, uint32_t param, int32_t value,
                                  uint32_t mask) {
    CElement* e = mMemory->GetElement(element);
    if (e == nullptr || !e->InRange(ch, param))
        return kMemOutOfRange;
    const int16_t r = e->SetIndParamCoreComp(ch, param, value, mask);
    if (r != kMemOk)
        return r;
    e->SetIndParamDirtyCore(ch, param, mask);
    return kMemOk;
}

// Writes one parameter for a list of channel and value records, end excluded. The result is the
// number of values that changed, or kMemOutOfRange for a bad parameter or channel. A bad channel
// stops the loop, but the records before it remain written.
int32_t CElement::setRelatedParamVector(uint32_t param, const TMemValueChDesc* first,
                                        const TMemValueChDesc* end, uint32_t mask) {
    if (param >= mParams)
        return kMemOutOfRange;
    if (first == nullptr || end == nullptr || first >= end)
        return 0;
    const bool fader =
        mIndex == elem::kInputFader || mIndex == elem::kInputToMono || mIndex == elem::kMatrixFader;
    int32_t changed = 0;
    for (const TMemValueChDesc* it = first; it != end; ++it) {
        if (it->channel >= mChannels)
            return kMemOutOfRange;
        const int16_t r = SetIndParamCoreComp(it->channel, param, it->value, mask);
        if (r == kMemOk) {
            SetIndParamDirtyCore(it->channel, param, mask);
            ++changed;
        } else if (r == kMemSameParam && fader) {
            // For the three fader elements an unchanged value is still marked dirty, but with the
            // fixed mask 0x001 instead of the caller's, and it does not add to the count.
            SetIndParamDirtyCore(it->channel, param, 0x001);
        }
    }
    return changed;
}

// Makes two passes over the block: the first stores values until an entry returns something other
// than kMemOk, the second runs related procedures. Each entry names its own element, so one block
// can span several. The return value comes from the first pass alone.
int16_t CElement::SetBlockParamAndDirty(const BlockParamRec* block, uint32_t mask) {
    if (block == nullptr || block->count == 0)
        return kMemOk;
    const ElemParamRec* entries = block->entries;
    int16_t result = kMemOk;
    for (uint32_t i = 0; i < block->count; ++i) {
        const ElemParamRec& rec = entries[i];
        CElement* e = mMemory->GetElement(rec.element);
        if (e == nullptr || !e->InRange(rec.channel, rec.param)) {
            result = kMemOutOfRange;
            break;
        }
        const int16_t r = e->SetIndParamCoreComp(rec.channel, rec.param, rec.value, mask);
        if (r != kMemOk) {
            result = r;
            break;
        }
        e->SetIndParamDirtyCore(rec.channel, rec.param, mask);
    }
    // Related procedures follow for every entry that names a real parameter, written or not.
    const RelatedProc* table = mMemory->GetTables().relatedProcTable;
    for (uint32_t i = 0; i < block->count && table; ++i) {
        // The procedure gets a pointer to this copy, so a change it makes to the record does not
        // reach the caller's const block.
        ElemParamRec rec = entries[i];
        CElement* e = mMemory->GetElement(rec.element);
        if (e == nullptr || !e->InRange(rec.channel, rec.param))
            continue;
        if (e->mRelatedProc != 0 && e->mRelatedProc < kRelatedProcCount)
            table[e->mRelatedProc](Elements(), &rec, mask);
    }
    return result;
}

// Runs this element's related procedure on a record built from the arguments. The procedure can
// replace the value through the pointer, and the record's value afterwards is what the caller
// gets.
int32_t CElement::DoRelatedProc(uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    const RelatedProc* table = mMemory->GetTables().relatedProcTable;
    if (table == nullptr || mRelatedProc == 0 || mRelatedProc >= kRelatedProcCount)
        return value;
    ElemParamRec rec{element, ch, param, value};
    table[mRelatedProc](Elements(), &rec, mask);
    return rec.value;
}

void CElement::SetAllParamDefault() {
    if (!HasStorage())
        return;
    for (uint32_t p = 0; p < mParams; ++p) {
        const ParamDesc* d = Desc(p);
        uint8_t* col = mColumns[p];
        if ((d->kind & 0x7f) == kKindBit) {
            const uint32_t bytes = ColumnBytes(d->kind, mChannels);
            std::memset(col, d->def != 0 ? 0xff : 0x00, bytes);
            // Bits past the last channel stay zero in a partly used final byte: with 10 channels,
            // 10 % 8 is 2 and the byte becomes 0x03 instead of 0xff.
            if (d->def != 0 && mChannels % 8)
                col[bytes - 1] = static_cast<uint8_t>((1u << (mChannels % 8)) - 1);
        } else {
            for (uint32_t ch = 0; ch < mChannels; ++ch)
                StoreRaw(col, d->kind, ch, d->def);
        }
    }
}

uint32_t CElement::GetIndDataSize(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? ColumnBytes(d->kind, mChannels) : 0;
}

int16_t CElement::GetIndData(uint32_t param, uint8_t* destination, uint32_t length) const {
    if (param >= mParams)
        return kMemOutOfRange;
    if (!HasStorage() || destination == nullptr)
        return kMemNotAvailable;
    const uint32_t size = GetIndDataSize(param);
    if (length < size)
        return kMemBufferTooSmall;
    std::memcpy(destination, mColumns[param], size);
    return kMemOk;
}

// Bits are packed eight to a byte and rounded up, so 12 channels need 2 bytes. For other kinds the
// low seven bits of kind are the byte width itself.
uint32_t CElement::GetIndParamBlockSize(uint32_t param, uint32_t count) const {
    const ParamDesc* d = Desc(param);
    if (d == nullptr)
        return 0;
    const uint8_t size = d->kind & 0x7f;
    if (size == kKindBit)
        return (count + 7) / 8;
    return count * size;
}

// The checks shared by block reads and writes, made before any byte is touched: the parameter, the
// buffer's length and its alignment for the parameter's width.
int16_t CElement::CheckParamBlock(uint32_t param, uint32_t length, const void* buffer) const {
    const uint32_t size = GetIndParamBlockSize(param, mChannels);
    // A size of 0 covers both a missing descriptor and an element without channels. Past this test
    // Desc(param) can be used without a null check.
    if (param >= mParams || size == 0)
        return kMemOutOfRange;
    if (length < size)
        return kMemBufferTooSmall;
    const uint8_t width = Desc(param)->kind & 0x7f;
    if (buffer == nullptr || !HasStorage() || (width == kKindWord && !Aligned(buffer, 2)) ||
        (width == kKindLong && !Aligned(buffer, 4)))
        return kMemNotAvailable;
    return kMemOk;
}

// Bits and bytes are copied as the column holds them; words and longs are read channel by channel.
// A word keeps its low 16 bits, so -2 goes out as 0xFFFE, and SetIndParamBlock reads it back as -2
// for a signed parameter.
int16_t CElement::GetIndParamBlock(uint32_t param, uint32_t length, void* destination) const {
    const int16_t check = CheckParamBlock(param, length, destination);
    if (check != kMemOk)
        return check;
    const uint32_t size = GetIndParamBlockSize(param, mChannels);
    const uint8_t kind = Desc(param)->kind;
    const uint8_t width = kind & 0x7f;
    const uint8_t* col = ColumnFor(param);
    auto* out = static_cast<uint8_t*>(destination);
    if (width == kKindBit || width == kKindByte) {
        std::memcpy(out, col, size);
        return kMemOk;
    }
    for (uint32_t ch = 0; ch < mChannels; ++ch) {
        const int32_t v = ReadColumnValue(col, kind, ch);
        if (width == kKindWord) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(out + 2 * ch, &w, 2);
        } else {
            std::memcpy(out + 4 * ch, &v, 4);
        }
    }
    return kMemOk;
}

// Takes the layout GetIndParamBlock writes and passes one value per channel through the comparing
// store, marking a channel dirty only on kMemOk. A refused channel neither stops the rest nor
// shows in the result: once the checks pass, the return is kMemOk.
int16_t CElement::SetIndParamBlock(uint32_t param, uint32_t length, const void* source, uint32_t mask) {
    const int16_t check = CheckParamBlock(param, length, source);
    if (check != kMemOk)
        return check;
    const uint8_t kind = Desc(param)->kind;
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t ch = 0; ch < mChannels; ++ch) {
        int32_t v = 0;
        switch (kind) {
        case kKindBit:
            // Channel 10 is bit 2 of byte 1, since 10 >> 3 is 1 and 10 & 7 is 2.
            v = (in[ch >> 3] >> (ch & 7)) & 1;
            break;
        case kKindByte:
            v = in[ch];
            break;
        case kKindByte | kKindSigned:
            // The switch is on the full kind, sign flag included, because the same byte 0xFF is
            // 255 for an unsigned parameter and -1 here.
            v = static_cast<int8_t>(in[ch]);
            break;
        case kKindWord:
        case kKindWord | kKindSigned: {
            uint16_t w;
            std::memcpy(&w, in + 2 * ch, 2);
            v = kind == kKindWord ? int32_t(w) : int32_t(static_cast<int16_t>(w));
            break;
        }
        default:
            std::memcpy(&v, in + 4 * ch, 4);
            break;
        }
        if (SetIndParamCoreComp(ch, param, v, mask) == kMemOk)
            SetIndParamDirtyCore(ch, param, mask);
    }
    return kMemOk;
}

// Copies a raw column between two elements or within one, where memmove allows both sides to be
// the same column. Channel count and kind must match, since one size serves both sides and no
// value is converted. The copy itself marks nothing dirty.
int16_t CElement::CopyIndParamBlock(uint32_t srcElement, uint32_t srcParam, uint32_t dstElement,
                                    uint32_t dstParam) {
    CElement* src = mMemory->GetElement(srcElement);
    CElement* dst = mMemory->GetElement(dstElement);
    if (src == nullptr || dst == nullptr || src->mChannels == 0 || src->mChannels != dst->mChannels ||
        srcParam >= src->mParams || dstParam >= dst->mParams || !src->HasStorage() || !dst->HasStorage() ||
        src->GetIndParamKind(srcParam) != dst->GetIndParamKind(dstParam))
        return kMemNotAvailable;
    std::memmove(dst->mColumns[dstParam], src->mColumns[srcParam], src->GetIndDataSize(srcParam));
    return kMemOk;
}

// Joins one channel's values of parameters first to last, both included. Each parameter adds its
// own width, a bit parameter a whole byte, and a zero follows. The caller's buffer must hold the
// summed widths plus one, so eight byte-wide parameters need 9 bytes.
int16_t CElement::GetString(uint32_t ch, uint32_t first, uint32_t last, char* destination) const {
    if (last < first || ch >= mChannels || first >= mParams || last >= mParams)
        return kMemOutOfRange;
    if (!HasStorage() || destination == nullptr)
        return kMemNotAvailable;
    char* out = destination;
    for (uint32_t p = first; p <= last; ++p) {
        const ParamDesc* d = Desc(p);
        const uint8_t width = d->kind & 0x7f;
        const uint8_t* col = ColumnFor(p);
        if (width == kKindBit) {
            *out++ = static_cast<char>(ReadColumnValue(col, d->kind, ch));
        } else {
            std::memcpy(out, col + width * ch, width);
            out += width;
        }
    }
    *out = 0;
    return kMemOk;
}

// Reads the layout GetString writes but needs no terminator, as it consumes exactly the summed
// widths of first to last. Lock checks and exception procedures run over the full range before the
// first store, so a refusal by either means this method has stored nothing.
int16_t CElement::SetString(uint32_t ch, uint32_t first, uint32_t last, const char* source, uint32_t mask,
                            int source_) {
    if (last < first || ch >= mChannels || first >= mParams || last >= mParams)
        return kMemOutOfRange;
    if (!HasStorage() || source == nullptr)
        return kMemNotAvailable;
    constexpr int32_t kAnyText = static_cast<int32_t>(0xDEADBEEF);
    for (uint32_t p = first; p <= last; ++p)
        if (UserLevelLocked(source_, ch, p, kAnyText))
            return kMemParamLocked;
    const ExceptionProc* exceptions = mMemory->GetTables().exceptionProcTable;
    if (Client().groupPairEnable && exceptions) {
        for (uint32_t p = first; p <= last; ++p) {
            const uint8_t idx = Desc(p)->exceptionProc;
            if (idx == 0 || idx >= kExceptionProcCount)
                continue;
            ElemParamRec rec{mIndex, ch, p, 0};
            const int16_t r = exceptions[idx](Elements(), &rec, mask);
            if (r != 0)
                return r;
        }
    }
    const auto* in = reinterpret_cast<const uint8_t*>(source);
    for (uint32_t p = first; p <= last; ++p) {
        const ParamDesc* d = Desc(p);
        const uint8_t width = d->kind & 0x7f;
        uint8_t* col = ColumnFor(p);
        bool changed = false;
        if (width == kKindBit) {
            const int32_t now = ReadColumnValue(col, d->kind, ch);
            changed = (now != 0) != (*in != 0);
            if (changed)
                StoreRaw(col, d->kind, ch, *in);
            in += 1;
        } else {
            uint8_t* at = col + width * ch;
            changed = std::memcmp(at, in, width) != 0;
            if (changed)
                std::memcpy(at, in, width);
            in += width;
        }
        if (!changed)
            continue;
        // The callback runs after the store and gets the value read back from the element, ahead
        // of the dirty mark and the library edit flag.
        if (CanRaise())
            mMemory->RaiseCallback(kCallbackParamStored, mask, static_cast<uint32_t>(GetIndParamCore(ch, p)),
                                   mIndex, p, ch);
        SetIndParamDirtyCore(ch, p, mask);
        SetLibraryEditFlag(ch, p);
    }
    return kMemOk;
}

// Points the client at the data of a stored scene by taking its library address and skipping the
// entry header. When the lookup fails, the client's previous address stays in place.
int16_t CElement::SetSceneAlternativeAddressForScene(uint16_t number) {
    CLibraryBase* scenes = mMemory->GetLibrary(0);
    if (scenes == nullptr)
        return kMemNotAvailable;
    uint8_t* address = nullptr;
    const int16_t r = scenes->GetIndLibAddress(number, &address);
    if (r != kMemOk || address == nullptr)
        return r != kMemOk ? r : static_cast<int16_t>(kMemNotAvailable);
    // The entry header is laid out by the per-channel sizes of the header elements.
    uint32_t header = 0;
    for (uint32_t i = elem::kBackupLibraryTitle; i <= elem::kBackupLibraryExtra; ++i) {
        const CElement* e = mMemory->GetElement(i);
        // mDataSize covers all channels, so an element of 64 bytes with 4 channels adds 16.
        // Testing mChannels also avoids a division by zero.
        if (e && e->mChannels)
            header += e->mDataSize / e->mChannels;
    }
    Client().sceneAlternativeAddress = address + header;
    return r;
}

// Gives a parameter's position relative to sceneBase, for elements tagged kTagScene. Each output
// pointer may be null, and those given are zeroed first, so they read 0 on failure.
int16_t CElement::GetIndSceneParamAddressOffset(uint32_t ch, uint32_t param, uint32_t* offset, uint32_t* size,
                                                uint32_t* bit) const {
    if (offset)
        *offset = 0;
    if (size)
        *size = 0;
    if (bit)
        *bit = 0;
    if (mTag != kTagScene || !HasStorage() || !InRange(ch, param) || mGlobal->sceneBase == nullptr)
        return kMemOutOfRange;
    const ParamDesc* d = Desc(param);
    const uint8_t width = d->kind & 0x7f;
    const uint32_t base = static_cast<uint32_t>(mColumns[param] - mGlobal->sceneBase);
    // A bit parameter on channel 13 sits one byte past the column start, at bit 5; a two-byte
    // parameter on channel 5 starts at byte 10.
    if (offset)
        *offset = base + (width == kKindBit ? ch / 8 : width * ch);
    if (size)
        *size = width == kKindBit ? 1 : width;
    if (bit)
        *bit = width == kKindBit ? ch % 8 : 0;
    return kMemOk;
}

// Uses the arithmetic of GetIndSceneParamAddressOffset without its tag test, and returns a pointer
// into the column itself. A write through that pointer bypasses comparison and dirty marking.
int16_t CElement::GetIndParamAddess(uint32_t ch, uint32_t param, uint8_t** address, uint32_t* size,
                                    uint32_t* bit) const {
    if (address)
        *address = nullptr;
    if (size)
        *size = 0;
    if (bit)
        *bit = 0;
    if (!HasStorage() || !InRange(ch, param))
        return kMemOutOfRange;
    const ParamDesc* d = Desc(param);
    const uint8_t width = d->kind & 0x7f;
    if (address)
        *address = mColumns[param] + (width == kKindBit ? ch / 8 : width * ch);
    if (size)
        *size = width == kKindBit ? 1 : width;
    if (bit)
        *bit = width == kKindBit ? ch % 8 : 0;
    return kMemOk;
}

// A buffer for GetParamsInGroup needs this many values plus one for the count.
uint32_t CElement::GetMaxParamsInGroup() const {
    uint32_t best = 0;
    for (uint32_t g = 0; g < mGroups; ++g) {
        uint32_t n = 0;
        for (uint32_t p = 0; p < mParams; ++p)
            if (GetIndParamGroup(p) == g)
                ++n;
        best = std::max(best, n);
    }
    return best;
}

// Puts the count in values[0] and the group's values after it in parameter order: parameters 2, 3
// and 4 give first = 2 and values = 3, v2, v3, v4. An empty group leaves first untouched. A bad
// group or channel clears the count and room for the largest group, so the buffer must have that
// size in any case.
int16_t CElement::GetParamsInGroup(uint32_t group, uint32_t ch, uint32_t* first, int32_t* values) const {
    if (values == nullptr)
        return kMemOutOfRange;
    if (group >= mGroups || ch >= mChannels) {
        std::memset(values, 0, 4 + 4 * GetMaxParamsInGroup());
        return kMemOutOfRange;
    }
    uint32_t n = 0;
    for (uint32_t p = 0; p < mParams; ++p) {
        if (GetIndParamGroup(p) != group)
            continue;
        if (n == 0 && first)
            *first = p;
        values[1 + n] = GetIndParamCore(ch, p);
        ++n;
    }
    values[0] = static_cast<int32_t>(n);
    return kMemOk;
}
