/*
 * Gives related procedures guarded reads and writes on one mixer memory, and builds the pair and
 * active-on updates on top of them. Lookups and writes start from slot 0 of the element array: it
 * leads to the memory, and the memory hands out the wanted element by number. When that path
 * breaks, reads give 0 and writes store nothing. Set is the rule-free write that the pair and
 * active-on helpers use, while FullWrite and DoRelated call the target element itself. The two
 * scope classes hold a flag on the slot 0 element for the length of a block.
 */
#include "RelatedTools.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemCallback.h"
#include "MemResult.h"
#include "RelatedGroupLink.h"
#include "RuleAccess.h"

namespace related {

CElement* Elem(CElement** el, uint32_t element) {
    return rules::ElementAt(el, element);
}

CMixerMemory* Memory(CElement** el) {
    return (el && el[0]) ? el[0]->GetMemory() : nullptr;
}

int32_t Get(CElement** el, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = Elem(el, element);
    // Both indices are checked before the core read. An address outside the element reads 0, which
    // a caller can't tell from a stored 0.
    if (e == nullptr || ch >= e->GetNumChannels() || param >= e->GetNumParams())
        return 0;
    return e->GetIndParamCore(ch, param);
}

int32_t GetCurrent(CElement** el, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = Elem(el, element);
    if (e == nullptr || ch >= e->GetNumChannels() || param >= e->GetNumParams())
        return 0;
    return e->GetIndCurrentParam(ch, param, true);
}

uint32_t Channels(CElement** el, uint32_t element) {
    CElement* e = Elem(el, element);
    return e ? e->GetNumChannels() : 0;
}

uint32_t Params(CElement** el, uint32_t element) {
    CElement* e = Elem(el, element);
    return e ? e->GetNumParams() : 0;
}

int32_t Min(CElement** el, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = Elem(el, element);
    // GetIndParamMin and GetIndParamMax take the parameter first and the channel second, the
    // reverse of GetIndParamDefault below.
    return (e && param < e->GetNumParams()) ? e->GetIndParamMin(param, ch) : 0;
}

int32_t Max(CElement** el, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = Elem(el, element);
    return (e && param < e->GetNumParams()) ? e->GetIndParamMax(param, ch) : 0;
}

int32_t Default(CElement** el, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = Elem(el, element);
    return (e && param < e->GetNumParams()) ? e->GetIndParamDefault(ch, param) : 0;
}

uint8_t PairCopyKind(CElement** el, uint32_t element, uint32_t param) {
    CElement* e = Elem(el, element);
    return e ? e->GetIndPairCopyParamKind(param) : 0;
}

int16_t Set(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    // The write goes through slot 0 with the target passed as a number, so only slot 0 is tested
    // here and the target element isn't looked up first.
    if (el == nullptr || el[0] == nullptr)
        return kMemOutOfRange;
    return el[0]->SetRelatedParam(element, ch, param, value, mask);
}

int16_t SetSelf(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    return Set(el, rec.element, rec.channel, rec.param, rec.value, mask);
}

int16_t FullWrite(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value,
                  uint32_t mask) {
    CElement* e = Elem(el, element);
    return e ? e->SetIndParamAndDirty(ch, param, value, mask, 0) : static_cast<int16_t>(kMemOutOfRange);
}

int32_t DoRelated(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value,
                  uint32_t mask) {
    CElement* e = Elem(el, element);
    // Without an element no procedure runs and the caller gets its own value back unchanged.
    return e ? e->DoRelatedProc(element, ch, param, value, mask) : value;
}

void MarkDirty(CElement** el, uint32_t element, uint32_t ch, uint32_t param, uint32_t mask) {
    if (CElement* e = Elem(el, element))
        e->SetIndParamDirty(ch, param, mask);
}

void RelatedChangeCallback(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    CMixerMemory* m = Memory(el);
    if (m == nullptr || !m->GetCallbackEnable())
        return;
    // The last argument is read from memory at the time of the call, so the callback reports the
    // stored value next to the one in the record. Called before the write, it would still show the
    // old value.
    m->RaiseCallback(kCallbackCueClear, mask, static_cast<uint32_t>(rec.value), rec.element, rec.param,
                     rec.channel, static_cast<uint32_t>(Get(el, rec.element, rec.channel, rec.param)));
}

bool Recalling(CElement** el) {
    return el && el[0] && el[0]->GetRecalling();
}

ForceCurrentScope::ForceCurrentScope(CElement** el, bool on) : mElement(el ? el[0] : nullptr) {
    // The old state is read before the new one is set, so scopes can nest: an inner scope opened
    // while the flag is already on puts it back to on. With no slot 0 element the scope does
    // nothing at either end.
    mOld = mElement && mElement->GetForceCurrent();
    if (mElement)
        mElement->SetForceCurrent(on);
}

ForceCurrentScope::~ForceCurrentScope() {
    if (mElement)
        mElement->SetForceCurrent(mOld);
}

RecallingScope::RecallingScope(CElement** el, bool on) : mElement(el ? el[0] : nullptr) {
    // This is the flag that Recalling() reports. Passing false suspends the recall state for a
    // block, and the destructor brings it back.
    mOld = mElement && mElement->GetRecalling();
    if (mElement)
        mElement->SetRecalling(on);
}

RecallingScope::~RecallingScope() {
    if (mElement)
        mElement->SetRecalling(mOld);
}

bool PairOn(CElement** el, uint32_t pairElement, uint32_t ch) {
    // Pair element 0 means that the kind has no pair switch, as in kDCAKind, so element 0 itself
    // can't serve as one.
    return pairElement != 0 && Get(el, pairElement, ch, 0) != 0;
}

bool PartnerFollow(CElement** el, const ElemParamRec& rec, uint32_t pairElement, uint32_t mask, bool byKind) {
    if (!PairOn(el, pairElement, rec.channel))
        return false;
    if (byKind && PairCopyKind(el, rec.element, rec.param) == 0)
        return false;
    // Channel 4 writes to 5 and channel 5 to 4. A partner that already holds the value also gives
    // false, because Set then reports something other than kMemOk.
    return Set(el, rec.element, Partner(rec.channel), rec.param, rec.value, mask) == kMemOk;
}

void SetActiveOn(CElement** el, uint32_t onElement, uint32_t activeElement, uint32_t ch, uint32_t mask) {
    // The scope must be a named local so that it covers both the ActiveOn evaluation and the
    // write; an unnamed temporary would end before the next line.
    ForceCurrentScope force(el);
    Set(el, activeElement, ch, 0, ActiveOn(el, onElement, ch) ? 1 : 0, mask);
}

void SetActiveOnAll(CElement** el, uint32_t mask) {
    static const uint16_t kPairs[4][2] = {{elem::kInputOn, elem::kBackupActiveInputOn},
                                          {elem::kMixOn, elem::kBackupActiveMixOn},
                                          {elem::kMatrixOn, elem::kBackupActiveMatrixOn},
                                          {elem::kStereoOn, elem::kBackupActiveStereoOn}};
    ForceCurrentScope force(el);
    // The first column is the on switch that is evaluated and counted, the second the element that
    // receives the resulting 1 or 0.
    for (const auto& pair : kPairs) {
        const uint32_t n = Channels(el, pair[0]);
        for (uint32_t ch = 0; ch < n; ++ch)
            Set(el, pair[1], ch, 0, ActiveOn(el, pair[0], ch) ? 1 : 0, mask);
    }
}

// These tables are filled by position, so their order must match the fields of OutputKind. The
// extern declarations in the header give them external linkage, which a const object at namespace
// scope wouldn't have otherwise.
const OutputKind kMixKind{elem::kMixPair,
                          elem::kSetupCueMix,
                          elem::kBackupMixFader,
                          elem::kSetupTrackingRecallMix,
                          elem::kBackupTrackingMixFader,
                          elem::kMixOn,
                          elem::kBackupActiveMixOn};
const OutputKind kMatrixKind{elem::kMatrixPair,
                             elem::kSetupCueMatrix,
                             elem::kBackupMatrixFader,
                             elem::kSetupTrackingRecallMatrix,
                             elem::kBackupTrackingMatrixFader,
                             elem::kMatrixOn,
                             elem::kBackupActiveMatrixOn};
const OutputKind kStereoKind{elem::kStereoPair,
                             elem::kSetupCueStereo,
                             elem::kBackupStereoFader,
                             elem::kSetupTrackingRecallStereo,
                             elem::kBackupTrackingStereoFader,
                             elem::kStereoOn,
                             elem::kBackupActiveStereoOn};
// The zeros stand for the pair, on and active-on elements that this kind lacks. PairOn treats 0 as
// off, but a plain Set with 0 would address element 0, so test the field first.
const OutputKind kDCAKind{0,
                          elem::kSetupCueDCA,
                          elem::kBackupDCAFader,
                          elem::kSetupTrackingRecallDCA,
                          elem::kBackupTrackingDCAFader,
                          0,
                          0};

} // namespace related
