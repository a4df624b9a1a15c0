/*
 * Resolves parameter addresses for the rule procedures and applies the step rule to values they
 * are about to write. Each lookup takes the memory from the element in slot 0 and asks it for an
 * element or library; when that fails the result is null, 0 or false. ParameterStepProc alone
 * changes its input, and it does so only when it returns kMemOk with a new value in the record.
 */
#include "RuleAccess.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"

namespace rules {

namespace {

CMixerMemory* MemoryOf(CElement** elements) {
    return (elements && elements[0]) ? elements[0]->GetMemory() : nullptr;
}

// "-ES " as the big-endian word a name parameter holds.
constexpr uint32_t kModelNameES = (uint32_t('-') << 24) | (uint32_t('E') << 16) | (uint32_t('S') << 8) | ' ';

} // namespace

CElement* ElementAt(CElement** elements, uint32_t element) {
    CMixerMemory* memory = MemoryOf(elements);
    return memory ? memory->GetElement(element) : nullptr;
}

int32_t Stored(CElement** elements, uint32_t element, uint32_t channel, uint32_t param) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetIndParamCore(channel, param) : 0;
}

int32_t Read(CElement** elements, uint32_t element, uint32_t channel, uint32_t param) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetIndParam(channel, param) : 0;
}

int32_t StoredAt(CElement** elements, const ElemParamRec& rec) {
    return Stored(elements, rec.element, rec.channel, rec.param);
}

uint32_t ChannelCount(CElement** elements, uint32_t element) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetNumChannels() : 0;
}

int32_t CurrentMin(CElement** elements, uint32_t element, uint32_t channel, uint32_t param) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetIndParamMin(param, channel) : 0;
}

int32_t CurrentMax(CElement** elements, uint32_t element, uint32_t channel, uint32_t param) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetIndParamMax(param, channel) : 0;
}

int32_t StaticDefault(CElement** elements, uint32_t element, uint32_t param) {
    CElement* e = ElementAt(elements, element);
    return e ? e->GetIndParamDefault(param) : 0;
}

bool IsK9RX48ES(CElement** elements) {
    // Packed from the top byte down, the constant is 0x2D455320. A memory without this element
    // reads 0 and so counts as another model.
    return static_cast<uint32_t>(Stored(elements, elem::kBackupModelName, 0,
                                        param::kBackupModelName::kModelName2)) == kModelNameES;
}

bool MemoryRecalling(CElement** elements) {
    return elements && elements[0] && elements[0]->GetRecalling();
}

CLibraryBase* Library(CElement** elements, uint32_t kind) {
    CMixerMemory* memory = MemoryOf(elements);
    return memory ? memory->GetLibrary(kind) : nullptr;
}

int16_t ParameterStepProc(CElement** elements, ElemParamRec* rec, int32_t step) {
    CElement* e = ElementAt(elements, rec->element);
    // This also keeps a step of 0 away from the divisions below; the record's value then stands as
    // asked.
    if (e == nullptr || step <= 0)
        return kMemOk;
    const bool isUnsigned = e->GetIndParamKind(rec->param) == kKindLong;
    // For kKindLong, 0xFFFFFFFF has to compare as 4294967295 and not as -1. The 64-bit type also
    // keeps the step sums from overflowing.
    auto widen = [isUnsigned](int32_t v) {
        return isUnsigned ? static_cast<int64_t>(static_cast<uint32_t>(v)) : static_cast<int64_t>(v);
    };
    const int32_t storedRaw = e->GetIndParamCore(rec->channel, rec->param);
    const int64_t x = widen(storedRaw);
    const int64_t v = widen(rec->value);
    int64_t result = x;
    // The distance is rounded up to whole steps. With x = 10 and step 5, asking for 13 gives 10 +
    // 5 * (7 / 5) = 15, and asking for 4 gives 10 - 5 * (10 / 5) = 0.
    if (v > x)
        result = x + step * ((v - x + step - 1) / step);
    else if (v < x)
        result = x - step * ((x - v + step - 1) / step);
    // A whole step can overshoot the limits; the console keeps the value inside them.
    const int64_t lo = widen(e->GetIndParamMin(rec->param, rec->channel));
    const int64_t hi = widen(e->GetIndParamMax(rec->param, rec->channel));
    if (result > hi)
        result = hi;
    if (result < lo)
        result = lo;
    // Clamping can cancel the move: with x = 12 at a maximum of 12, asking for 13 ends at 12
    // again. The record then keeps the asked value.
    if (result == x)
        return kMemSameParam;
    rec->value = static_cast<int32_t>(result);
    return kMemOk;
}

} // namespace rules
