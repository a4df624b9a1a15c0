/*
 * Lets the rule procedures reach the link group manager and a few memory look-ups through plain
 * functions that take the element table. The group calls first ask the mixer memory for its
 * manager through Groups; without one they do nothing, and those with a result return 0.
 * SpreadToGroup picks the attribute bits and reference for the written element and passes on to
 * GroupParameterChanged, which packs the optional callback for the manager. The active-on and
 * head-amp functions go straight to the memory look-ups.
 */
#include "RelatedGroupLink.h"

#include "ActiveOn.h"
#include "CMixerMemory.h"
#include "HeadAmpLookup.h"
#include "RelatedTables.h"
#include "RelatedTools.h"
#include "TGrpMngr.h"

namespace related {

namespace {

TGrpMngr* Groups(CElement** el) {
    CMixerMemory* m = Memory(el);
    return m ? m->GetGrpMngr() : nullptr;
}

} // namespace

int32_t GroupParameterChanged(CElement** el, uint32_t mask, ElemParamRec* rec, uint32_t attributes,
                              const uint32_t* sendFilter, int32_t reference, const GroupExtra* extra,
                              uint32_t referenceMap) {
    TGrpMngr* g = Groups(el);
    if (g == nullptr)
        return 0;
    TXtraRelatedProcInfo info{};
    if (extra)
        info = TXtraRelatedProcInfo{extra->proc, extra->a, extra->b};
    return g->parameterChanged(mask, rec, TGrpMngr::kSelInput, attributes, sendFilter,
                               static_cast<int16_t>(reference), extra ? &info : nullptr, referenceMap);
}

int32_t SpreadToGroup(CElement** el, uint32_t mask, ElemParamRec* rec, const GroupExtra* extra,
                      const uint32_t* sendFilter, uint32_t referenceMap) {
    // The first row for the element decides. An element without a row is linked under every
    // attribute, with -1 as its reference.
    for (const auto& row : kGroupSpreadTbl)
        if (static_cast<uint32_t>(row.element) == rec->element)
            return GroupParameterChanged(el, mask, rec, static_cast<uint32_t>(row.attributes), sendFilter,
                                         row.reference, extra, referenceMap);
    return GroupParameterChanged(el, mask, rec, kAllAttributes, sendFilter, -1, extra, referenceMap);
}

int32_t GroupChannelAdded(CElement** el, uint32_t mask, ElemParamRec* rec) {
    TGrpMngr* g = Groups(el);
    return g ? g->channelAdded(mask, rec, TGrpMngr::kSelInput) : 0;
}

void GroupUpdateReferencePositions(CElement** el, uint32_t mask, uint32_t attributes, uint32_t group,
                                   uint32_t channel) {
    if (TGrpMngr* g = Groups(el))
        g->updateReferencePositions(mask, TGrpMngr::kSelInput, &attributes, group,
                                    static_cast<uint16_t>(channel));
}

void GroupCopyAllChannelAttributes(CElement** el, const uint32_t masks[2], uint32_t mask) {
    if (TGrpMngr* g = Groups(el))
        g->copyAllChannelAttributes(TGrpMngr::kSelInput, masks, mask);
}

bool ActiveOn(CElement** el, uint32_t onElement, uint32_t ch) {
    return mem_GetActiveOn(el, onElement, ch);
}

bool ConnectedHAInfo(CElement** el, uint32_t source, HAAddress addresses[4]) {
    // Checked before the narrowing to eight bits, where source 256 would turn into 0 and look up
    // another source. Whenever the result is false, addresses is left untouched.
    if (source > 0xFF)
        return false;
    TParamAddress a[4];
    if (!mem_ConnectedHAInfo(el, static_cast<uint8_t>(source), &a[0], &a[1], &a[2], &a[3]))
        return false;
    for (int i = 0; i < 4; ++i)
        addresses[i] = HAAddress{a[i].element, a[i].channel, a[i].param};
    return true;
}

void UpdateHAProxy(CElement** el, uint32_t mask) {
    mem_UpdateHAProxy(el, mask);
}

} // namespace related
