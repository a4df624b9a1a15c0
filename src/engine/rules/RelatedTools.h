#pragma once
// What every related procedure uses: reads and rule-free writes of other parameters, the client flags
// they set around their writes, pair partners and the active-on refresh. Procedures reach everything
// through the element array they receive; every address is bounds-checked by the element.

#include "MemIds.h"
#include "ProcTypes.h"

#include <cstdint>

class CElement;
class CMixerMemory;

namespace related {

// Planes 1 and 4: the display and the console learn of a momentary press that is not stored.
constexpr uint32_t kMomentaryMask = 0x12;
// The dirty plane that the cue switches of one kind leave out when they are saved, restored or cleared.
constexpr uint32_t kCuePlaneSaved = 0x20;

CElement* Elem(CElement** el, uint32_t element);
CMixerMemory* Memory(CElement** el);
int32_t Get(CElement** el, uint32_t element, uint32_t ch, uint32_t param);
// Read past any preview image.
int32_t GetCurrent(CElement** el, uint32_t element, uint32_t ch, uint32_t param);
uint32_t Channels(CElement** el, uint32_t element);
uint32_t Params(CElement** el, uint32_t element);
int32_t Min(CElement** el, uint32_t element, uint32_t ch, uint32_t param);
int32_t Max(CElement** el, uint32_t element, uint32_t ch, uint32_t param);
int32_t Default(CElement** el, uint32_t element, uint32_t ch, uint32_t param);
uint8_t PairCopyKind(CElement** el, uint32_t element, uint32_t param);

// A write without any rule; 0 when it stored something, -4 when the value was already there.
int16_t Set(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
// Stores the record's value where the record points (the self-write of a procedure).
int16_t SetSelf(CElement** el, const ElemParamRec& rec, uint32_t mask);
// A write with every rule, as the editor makes it.
int16_t FullWrite(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
// Runs the related procedure of `element` on a record built from the arguments; its result is ignored.
int32_t DoRelated(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
void MarkDirty(CElement** el, uint32_t element, uint32_t ch, uint32_t param, uint32_t mask);
// Callback 45: the record's value and address and the value stored there.
void RelatedChangeCallback(CElement** el, const ElemParamRec& rec, uint32_t mask);

bool Recalling(CElement** el);

// Sets a client flag of the current client for its lifetime and restores the old value.
class ForceCurrentScope {
public:
    explicit ForceCurrentScope(CElement** el, bool on = true);
    ~ForceCurrentScope();
    ForceCurrentScope(const ForceCurrentScope&) = delete;
    ForceCurrentScope& operator=(const ForceCurrentScope&) = delete;

private:
    CElement* mElement;
    bool mOld;
};
class RecallingScope {
public:
    RecallingScope(CElement** el, bool on);
    ~RecallingScope();
    RecallingScope(const RecallingScope&) = delete;
    RecallingScope& operator=(const RecallingScope&) = delete;

private:
    CElement* mElement;
    bool mOld;
};

// Pairs: the partner of channel c is c XOR 1.
inline uint32_t Partner(uint32_t ch) {
    return ch ^ 1u;
}
bool PairOn(CElement** el, uint32_t pairElement, uint32_t ch);
// The partner takes the written value when the pair is on and, with `byKind`, the parameter is copied
// between partners. True when the partner's write stored something.
bool PartnerFollow(CElement** el, const ElemParamRec& rec, uint32_t pairElement, uint32_t mask, bool byKind);

// Active-on refresh of one channel, or of every channel of the four kinds, under ForceCurrent.
void SetActiveOn(CElement** el, uint32_t onElement, uint32_t activeElement, uint32_t ch, uint32_t mask);
void SetActiveOnAll(CElement** el, uint32_t mask);

// The output kinds: pair switch, cue, backup fader, tracking switch, tracking fader, on, active-on.
struct OutputKind {
    uint16_t pair;
    uint16_t cue;
    uint16_t backupFader;
    uint16_t tracking;
    uint16_t trackingFader;
    uint16_t on;
    uint16_t activeOn;
};
extern const OutputKind kMixKind;
extern const OutputKind kMatrixKind;
extern const OutputKind kStereoKind;
extern const OutputKind kDCAKind;

} // namespace related
