#pragma once
// What every rule procedure reads: other parameters of the same memory, reached through the
// element array the procedure receives, the console variant, the recall state and the libraries.
// Every lookup is bounds-checked, so a procedure never reaches outside the memory.

#include "MemIds.h"
#include "ProcTypes.h"

#include <cstdint>

class CElement;
class CLibraryBase;

namespace rules {

// The element `element` of the memory that `elements` belongs to; null when there is none.
CElement* ElementAt(CElement** elements, uint32_t element);
// The stored value, without any procedure or range check; 0 outside the memory.
int32_t Stored(CElement** elements, uint32_t element, uint32_t channel, uint32_t param);
// The full read, with the parameter's get procedure and range check.
int32_t Read(CElement** elements, uint32_t element, uint32_t channel, uint32_t param);
// The stored value of the address a record names.
int32_t StoredAt(CElement** elements, const ElemParamRec& rec);
// The channel count of an element; 0 when there is none.
uint32_t ChannelCount(CElement** elements, uint32_t element);
// The parameter's current limits and static default.
int32_t CurrentMin(CElement** elements, uint32_t element, uint32_t channel, uint32_t param);
int32_t CurrentMax(CElement** elements, uint32_t element, uint32_t channel, uint32_t param);
int32_t StaticDefault(CElement** elements, uint32_t element, uint32_t param);
// Whether the console is the K9RX-48ES (the model name's second word reads "-ES ").
bool IsK9RX48ES(CElement** elements);
// Whether the current client is delivering a recall.
bool MemoryRecalling(CElement** elements);
// The library of kind `kind`; null for an unknown kind.
CLibraryBase* Library(CElement** elements, uint32_t kind);

// The console's step rule: from the stored value x toward the asked value v by whole steps of
// `step`, reaching at least v. The result is then held inside the parameter's current limits;
// when that leaves the stored value unchanged the write is refused as the same value (-4).
// Returns 0 with rec.value set, or -4.
int16_t ParameterStepProc(CElement** elements, ElemParamRec* rec, int32_t step);

} // namespace rules

// Library kinds, numbered by the descriptor tables.
enum : uint32_t {
    kLibScene = library::kScene,
    kLibInputChannel = library::kInputChannel,
    kLibOutputChannel = library::kOutputChannel,
    kLibInputEQ = library::kInputEQ,
    kLibOutputEQ = library::kOutputEQ,
    kLibDynamics = library::kDynamics,
    kLibGEQ = library::kGEQ,
    kLibEffect = library::kEffect,
    kLibHeadAmp = library::kHeadAmp,
    kNumLibKinds = library::kCount,
};
