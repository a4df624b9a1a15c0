#include "RelatedGroupLink.h"

#include "RelatedTables.h"
#include "RelatedTools.h"

namespace related {

// The group manager and its look-ups are not in this build yet: no group has members, and the
// look-ups answer from the switches alone.

bool GroupsAvailable() {
    return false;
}

int32_t GroupParameterChanged(CElement**, uint32_t, ElemParamRec*, uint32_t, const uint32_t*, int32_t,
                              const GroupExtra*, uint32_t) {
    return 0;
}

int32_t SpreadToGroup(CElement** el, uint32_t mask, ElemParamRec* rec, const GroupExtra* extra,
                      const uint32_t* sendFilter, uint32_t referenceMap) {
    for (const auto& row : kGroupSpreadTbl)
        if (static_cast<uint32_t>(row.element) == rec->element)
            return GroupParameterChanged(el, mask, rec, static_cast<uint32_t>(row.attributes), sendFilter,
                                         row.reference, extra, referenceMap);
    return GroupParameterChanged(el, mask, rec, kAllAttributes, sendFilter, -1, extra, referenceMap);
}

int32_t GroupChannelAdded(CElement**, uint32_t, ElemParamRec*) {
    return 0;
}

void GroupUpdateReferencePositions(CElement**, uint32_t, uint32_t, uint32_t, uint32_t) {}

void GroupCopyAllChannelAttributes(CElement**, const uint32_t[2]) {}

bool ActiveOn(CElement** el, uint32_t onElement, uint32_t ch) {
    return Get(el, onElement, ch, 0) != 0;
}

bool ConnectedHAInfo(CElement** el, uint32_t source, HAAddress addresses[4]) {
    if (source < 1 || source > 56)
        return false;
    const uint32_t ch = source - 1;
    addresses[0] = {elem::kInputHA, ch, param::kInputHA::kHAGain};
    addresses[1] = {elem::kInputHA, ch, param::kInputHA::kHAPhantom};
    addresses[2] = {elem::kInputHA, ch, param::kInputHA::kESHPF};
    addresses[3] = {elem::kInputHA, ch, param::kInputHA::kESHPFFreq};
    (void)el;
    return true;
}

void UpdateHAProxy(CElement**, uint32_t) {}

} // namespace related
