#pragma once
// The related procedures' only way into the channel-link groups and the memory look-ups of the group
// manager: one place that knows its interface, so the procedures speak in records and attribute bits.

#include "ProcTypes.h"

#include <cstdint>

class CElement;

namespace related {

// Every link attribute: the parameter follows whenever the group links anything.
constexpr uint32_t kAllAttributes = 0x3fffffff;
// Reference positions indexed by channel (no bus layout).
constexpr uint32_t kChannelReferenceMap = 20021965;

// Called by the group manager once for every member it changed.
using GroupExtraProc = void (*)(CElement** el, uint32_t a, uint32_t b, uint32_t member, uint32_t mask);
struct GroupExtra {
    GroupExtraProc proc;
    uint32_t a;
    uint32_t b;
};

// Hands an input write to its link group. The record may be changed (a head-amp change cut at a member's
// limit). Negative when the change had to be refused.
int32_t GroupParameterChanged(CElement** el, uint32_t mask, ElemParamRec* rec, uint32_t attributes,
                              const uint32_t* sendFilter, int32_t reference, const GroupExtra* extra,
                              uint32_t referenceMap);
// The same with the attribute bits and fader reference that the written element's class links.
int32_t SpreadToGroup(CElement** el, uint32_t mask, ElemParamRec* rec, const GroupExtra* extra,
                      const uint32_t* sendFilter, uint32_t referenceMap);
int32_t GroupChannelAdded(CElement** el, uint32_t mask, ElemParamRec* rec);
void GroupUpdateReferencePositions(CElement** el, uint32_t mask, uint32_t attributes, uint32_t group,
                                   uint32_t channel);
void GroupCopyAllChannelAttributes(CElement** el, const uint32_t masks[2], uint32_t mask);

// Whether a channel's on switch really sounds (mute masters, mute safe, solo and DCA cue considered).
bool ActiveOn(CElement** el, uint32_t onElement, uint32_t ch);

// The head amp behind an input patch source: element, channel and parameter of its gain, phantom,
// high-pass switch and high-pass frequency. False when no head amp is connected.
struct HAAddress {
    uint32_t element;
    uint32_t channel;
    uint32_t param;
};
bool ConnectedHAInfo(CElement** el, uint32_t source, HAAddress addresses[4]);
void UpdateHAProxy(CElement** el, uint32_t mask);

} // namespace related
