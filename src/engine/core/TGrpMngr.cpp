/*
 * Keeps grouped input channels in step: a change on one channel is carried to the other members of
 * its group, either as the same value or, in relative groups, as the same distance. Membership is
 * one number per channel in kGroupID_Input, where 0 means none, 1 to kNumGroups are ordinary
 * groups, and numbers from kFirstPairGroup on tie the two sides of a return pair. Relative faders
 * are measured from stored reference positions, which have to be taken again whenever membership
 * changes. While a joining or moved channel is being filled, an exclusion keeps its writes from
 * spreading. Channel copy, paste, move and clear are passed to TChannelOperations.
 */
#include "TGrpMngr.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "GroupingTables.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TChannelOperations.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The dB value that stands for minus infinity (entry 0 of the fader table).
constexpr int32_t kMinusInfinityDB = -14400;
constexpr uint32_t kFaderPositions = 1024;

// FindGrouped searches this table by bisection, so it must be in element order before the first
// lookup. The table is shared by all managers, and the static local makes the sort run once
// however many are built. The parameter lists inside the rows are not sorted here and must already
// ascend.
void SortGroupedTableOnce() {
    static const bool sorted = [] {
        std::sort(gGroupedParamTable, gGroupedParamTable + kGroupedParamRows,
                  [](const TMemGroupingElementInfo& a, const TMemGroupingElementInfo& b) {
                      return a.element < b.element;
                  });
        return true;
    }();
    (void)sorted;
}

bool IsReturn(uint32_t channel) {
    return channel >= TGrpMngr::kFirstReturn && channel < TGrpMngr::kNumInputs;
}

// Finds where a channel's reference is stored. The upper 16 bits of the map are a factor and the
// lower 16 an offset: map 0x00030002 puts channel 4 at 4 * 3 + 2 = 14.
uint32_t ReferenceChannel(uint32_t channel, uint32_t map) {
    if (map == TGrpMngr::kIdentityReferenceMap)
        return channel;
    return channel * (map >> 16) + (map & 0xffff);
}

// Raw write followed by the dirty marking, as the members' references and values are written.
void RawWrite(CElement* e, uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    // The dirty mark is set only when the write reports kMemOk; after any other result the
    // parameter is not marked.
    if (e == nullptr)
        return;
    if (e->SetIndParamCoreComp(ch, param, value, mask) == kMemOk)
        e->SetIndParamDirtyCore(ch, param, mask);
}

} // namespace

TGrpMngr::TGrpMngr(CMixerMemory* memory) : mMemory(memory), mOperations(new TChannelOperations(*this)) {
    SortGroupedTableOnce();
}

TGrpMngr::~TGrpMngr() = default;

CElement* TGrpMngr::Element(uint32_t index) const {
    return mMemory ? mMemory->GetElement(index) : nullptr;
}

// A missing element reads as 0, the same as a channel without a group.
uint32_t TGrpMngr::GroupOf(uint32_t channel) const {
    CElement* e = Element(elem::kGroupID_Input);
    return e ? static_cast<uint32_t>(e->GetIndParamCore(channel, param::kGroupID_Input::kGroupID)) : 0;
}

// The two slots hold channel + 1, so that 0 can mean an empty slot and channel 0 can still be
// excluded.
bool TGrpMngr::Excluded(uint32_t channel) const {
    return m_excludeFromPresentGroup[0] == channel + 1 || m_excludeFromPresentGroup[1] == channel + 1;
}

// Groups count from 1 but their settings from 0. Pair groups lie outside the range and therefore
// act as absolute.
bool TGrpMngr::GroupIsRelative(uint32_t group) const {
    if (group < 1 || group > kNumGroups)
        return false;
    CElement* e = Element(elem::kGroupIsRelative);
    return e && e->GetIndParam(group - 1, param::kGroupIsRelative::kIsRelative) == 1;
}

// Returns the element that holds the group numbers of a channel kind and, if asked, the number of
// its channels. This relies on the four group elements having consecutive indexes. An unknown
// selector is answered as input.
int16_t TGrpMngr::group_info(uint32_t selector, uint32_t* count) {
    static constexpr uint32_t kCounts[4] = {56, 16, 8, 3};
    const uint32_t s = selector >= 1 && selector <= 3 ? selector : 0;
    if (count)
        *count = kCounts[s];
    return static_cast<int16_t>(elem::kGroupID_Input + s);
}

// Bisects twice, first for the element's row and then for the parameter within its list. Null
// means that the parameter does not take part in grouping.
const TMemGroupingParamInfo* TGrpMngr::FindGrouped(uint32_t element, uint32_t param) const {
    const TMemGroupingElementInfo* end = gGroupedParamTable + kGroupedParamRows;
    const TMemGroupingElementInfo* row =
        std::lower_bound(static_cast<const TMemGroupingElementInfo*>(gGroupedParamTable), end, element,
                         [](const TMemGroupingElementInfo& r, uint32_t e) { return r.element < e; });
    if (row == end || row->element != element || row->params == nullptr)
        return nullptr;
    const TMemGroupingParamInfo* first = row->params;
    const TMemGroupingParamInfo* last = first;
    // The lists carry no length, so the end marker has to be found before the second search; a
    // list without it would be read past its end.
    while (last->param != kGroupingParamEnd)
        ++last;
    const TMemGroupingParamInfo* it = std::lower_bound(
        first, last, param, [](const TMemGroupingParamInfo& p, uint32_t v) { return p.param < v; });
    return it != last && it->param == param ? it : nullptr;
}

// Clamps the position and replaces the table's -32768 by -14400, so that differences taken from
// the bottom of the fader keep a usable size.
int32_t TGrpMngr::dbOf(const int16_t* table, int32_t position) {
    position = std::clamp<int32_t>(position, 0, kFaderPositions - 1);
    const int32_t v = table[position];
    return v == -32768 ? kMinusInfinityDB : v;
}

// Turns a dB value back into a fader position; the table must ascend. If positions 10 to 13 hold
// -300, -200, -200 and -100, a target of -200 gives 11, the first match, and -150 gives 12, the
// last entry below it.
int32_t TGrpMngr::findIndexFrom_dbTable(const int16_t* table, int32_t dB) {
    if (dB > dbOf(table, kFaderPositions - 1))
        return kFaderPositions - 1;
    // Largest position whose dB is not above the target; an exact match takes the first such entry.
    int32_t lo = 0, hi = kFaderPositions; // first position with dB >= target
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (dbOf(table, mid) < dB)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < static_cast<int32_t>(kFaderPositions) && dbOf(table, lo) == dB)
        return lo;
    // Below entry 0 the fader rests at its bottom.
    return lo > 0 ? lo - 1 : 0;
}

// Carries one changed parameter to the rest of the group. It checks that the parameter is grouped
// and selected, collects the members, works out a value for each and writes them as one vector.
// The result is 0 when there is nothing to pass on, -1 when a head amp limit blocks the change,
// and otherwise that of the vector write. The changed channel itself is not written here, but
// rec->value may be altered for the caller.
int32_t TGrpMngr::parameterChanged(uint32_t mask, ElemParamRec* rec, TGroupSelector selector,
                                   uint32_t attributes, const uint32_t* sendFilter, int16_t referenceElement,
                                   const TXtraRelatedProcInfo* extra, uint32_t referenceMap) {
    if (selector > kSelStereo)
        return kGrpBadSelector;
    if (rec == nullptr || selector != kSelInput)
        return 0;
    const uint32_t w = rec->channel;
    const int32_t v = rec->value;
    // This is what stops a channel that is being filled by channelAdded or a move from pushing its
    // new values onto its group.
    if (w >= kNumInputs || Excluded(w))
        return 0;
    const uint32_t g = GroupOf(w);
    if (g == 0)
        return 0;
    const TMemGroupingParamInfo* entry = FindGrouped(rec->element, rec->param);
    if (entry == nullptr)
        return 0;
    const bool returnChannel = IsReturn(w);
    // A parameter can be grouped for return channels, for the other inputs or for both.
    if (!(returnChannel ? (entry->flags & kGroupingFlagReturn) : (entry->flags & kGroupingFlagChannel)))
        return 0;
    CElement* target = Element(rec->element);
    CElement* groups = Element(elem::kGroupID_Input);
    if (target == nullptr || groups == nullptr)
        return 0;
    const bool relativeGroup = GroupIsRelative(g);
    const bool headAmpMode = rec->element == static_cast<uint32_t>(elem::kBackupInputHA) && relativeGroup;
    CElement* reference = referenceElement >= 0 ? Element(static_cast<uint32_t>(referenceElement)) : nullptr;
    // Flipping the lowest bit leads from either side of a pair to the other.
    const uint32_t partner = w ^ 1;

    // A held select key: the group stays, and the references are taken again.
    if (entry->hold != 0) {
        // The hold field is an element index plus one, with 0 for no key. While the key is held,
        // the channel changes alone and the current positions become the new references, so the
        // next grouped change starts from the altered distances.
        CElement* hold = Element(entry->hold - 1u);
        if (hold && hold->GetIndParamCore(w, 0) != 0) {
            if (reference && relativeGroup && !headAmpMode) {
                RawWrite(reference, ReferenceChannel(w, referenceMap), 0, v, mask);
                // A return pair stays together even then: the partner takes both the value and the
                // reference.
                if (returnChannel) {
                    RawWrite(reference, ReferenceChannel(partner, referenceMap), 0, v, mask);
                    RawWrite(target, partner, rec->param, v, mask);
                }
                for (uint32_t i = 0; i < kNumInputs; ++i) {
                    if (i == w || (returnChannel && i == partner) ||
                        groups->GetIndParamCore(i, 0) != int32_t(g))
                        continue;
                    // The other members have not moved, so their reference is simply their present
                    // value.
                    RawWrite(reference, ReferenceChannel(i, referenceMap), 0,
                             target->GetIndParamCore(i, rec->param), mask);
                }
            }
            return 0;
        }
    }

    // The attribute must share a bit with the console's selector mask, unless either of them
    // stands for all attributes.
    uint32_t selectorMasks[2];
    getGroupSelectorMask(selectorMasks);
    const bool enabled = attributes == kAllGroupAttributes || selectorMasks[0] == kAllGroupAttributes ||
                         (attributes & selectorMasks[0]) != 0;
    // A return channel goes on even when the attribute is switched off, because its partner must
    // follow regardless.
    if (!enabled && !returnChannel)
        return 0;

    const int16_t* fad = target->GetFadDBTable();
    // Only parameters with a dB table and a reference element can move by distance; in other
    // cases, apart from the head amp, members take the plain value.
    const bool faderRelative = !headAmpMode && reference && relativeGroup && fad != nullptr;
    int32_t delta = 0;
    // Measured from the reference, not from the last value, so a member that was stopped at the
    // end of its travel finds its old distance again. From a reference of -1000 to a new -400 the
    // step is +600, and a member with reference -2000 aims at -1400.
    if (faderRelative)
        delta = dbOf(fad, v) - dbOf(fad, reference->GetIndParamCore(ReferenceChannel(w, referenceMap), 0));
    else if (headAmpMode)
        delta = v - target->GetIndParamCore(w, rec->param);

    // Members.
    TMemValueChDesc members[kNumInputs];
    uint32_t count = 0;
    // Pair-only parameters concern return channels alone, so the other inputs need not be visited.
    const uint32_t first = (entry->flags & kGroupingFlagPairOnly) ? kFirstReturn : 0;
    for (uint32_t i = first; i < kNumInputs; ++i) {
        if (i == w || groups->GetIndParamCore(i, 0) != int32_t(g) || Excluded(i))
            continue;
        if (!IsReturn(i) && !enabled)
            continue;
        const bool isPartner = returnChannel && i == partner;
        if ((entry->flags & kGroupingFlagPairOnly) && !isPartner)
            continue;
        // With the attribute off, only the partner of a return channel is left to follow.
        if (returnChannel && !enabled && !isPartner)
            continue;
        // Bits 4 to 27 of the filter and of the mix and matrix mask must overlap, and so must the
        // low bits of the same kind. Filter 0x11 passes with mask 0x11 but not with 0x21, which
        // shares bit 0 but nothing above it. The partner is exempt, and so is a filter of 0.
        if (sendFilter && !isPartner && *sendFilter != 0) {
            const uint32_t f = *sendFilter;
            const uint32_t mm = selectorMasks[1];
            const uint32_t kinds = (f & 0x5) ? 0x5u : 0xAu;
            if (mm == 0 || (mm & f & kinds) == 0 || (mm & f & 0x0ffffff0u) == 0)
                continue;
        }
        // The plain value is the starting point; the two relative modes below replace it.
        members[count++] = TMemValueChDesc{v, i};
    }
    if (count == 0)
        return 0;

    if (faderRelative) {
        for (uint32_t n = 0; n < count; ++n) {
            const int32_t ref =
                reference->GetIndParamCore(ReferenceChannel(members[n].channel, referenceMap), 0);
            // Each member starts from its own reference and lands on the nearest table position
            // that is not above its target, so the distance is kept in dB and not in fader steps.
            members[n].value = findIndexFrom_dbTable(fad, dbOf(fad, ref) + delta);
        }
    } else if (headAmpMode) {
        // One pass, and at most one more with a step shrunk so that a connected member lands on a limit.
        const int32_t startDelta = delta;
        // When a connected member would pass a limit, the step is cut for the whole group, so the
        // gains keep their differences. With stored gains of 5 and 3 and a step of -8, the step
        // shrinks to -5 and then to -3. The second pass recomputes everyone with the final step
        // and yields 2 and 0.
        bool shrunk = false;
        uint32_t kept = 0;
        for (int pass = 0; pass < 2; ++pass) {
            bool again = false;
            kept = 0;
            TMemValueChDesc taken[kNumInputs];
            for (uint32_t n = 0; n < count; ++n) {
                const uint32_t i = members[n].channel;
                const int32_t stored = target->GetIndParamCore(i, rec->param);
                const int32_t gain = stored + delta;
                if (gain >= 0 && gain <= int32_t(kMaxHeadAmpGain)) {
                    taken[kept++] = TMemValueChDesc{gain, i};
                    continue;
                }
                // Such a member is left out of this pass, but may fit in the second one with the
                // smaller step.
                if (target->GetIndParamCore(i, param::kBackupInputHA::kHAConnected) == 0)
                    continue; // an unconnected member does not hold the group back
                // A step of one cannot be made smaller, so the change is refused outright.
                if (pass == 1 || std::abs(startDelta) < 2)
                    return -1;
                const int32_t limited =
                    (gain > int32_t(kMaxHeadAmpGain) ? int32_t(kMaxHeadAmpGain) : 0) - stored;
                // A room of zero, or room only in the opposite direction, would mean no movement
                // or a reversal.
                if (limited == 0 || (limited > 0) != (delta > 0))
                    return -1; // already at the limit
                delta = limited;
                shrunk = true;
                again = true;
            }
            if (!again) {
                // Values are adopted only from a pass in which the step did not change; those of
                // an interrupted pass mix different steps.
                std::copy(taken, taken + kept, members);
                break;
            }
        }
        count = kept;
        // The changed channel has to take the shortened step as well, and this is how the caller
        // learns of it. If it held 10 and 2 was requested, a step cut to -3 makes the value 7.
        if (shrunk)
            rec->value = target->GetIndParamCore(w, rec->param) + delta;
        if (count == 0)
            return 0;
    }

    const int32_t written = target->setRelatedParamVector(rec->param, members, members + count, mask);
    // The follow-up procedure and the mirror run only if the vector write reported more than 0.
    if (written > 0) {
        if (extra && extra->function) {
            for (uint32_t n = 0; n < count; ++n)
                extra->function(mMemory->GetElements(), extra->a, extra->b, members[n].channel, mask);
        }
        // The mirror field is an element index plus one, with 0 for none; the second element
        // receives the same values.
        if (entry->mirror != 0) {
            if (CElement* mirror = Element(entry->mirror - 1u))
                mirror->setRelatedParamVector(rec->param, members, members + count, mask);
        }
    }
    return written;
}

// Settles which group a pair belongs to: an ordinary group on the left side wins, then one on the
// right, and failing both the number that follows from the pair's position. Left 0 and right 3
// give 3.
uint32_t TGrpMngr::returnPairGroup(uint32_t left, int32_t leftGroup, int32_t rightGroup) {
    if (leftGroup >= 1 && leftGroup <= int32_t(kNumGroups))
        return uint32_t(leftGroup);
    if (rightGroup >= 1 && rightGroup <= int32_t(kNumGroups))
        return uint32_t(rightGroup);
    return (left - kFirstReturn) / 2 + kFirstPairGroup;
}

// Brings both sides of each return pair back to one common group and tells whether anything had to
// be changed.
bool TGrpMngr::restoreReturnPairs(uint32_t mask) {
    CElement* groups = Element(elem::kGroupID_Input);
    if (!groups)
        return false;
    bool restored = false;
    for (uint32_t left = kFirstReturn; left < kNumInputs; left += 2) {
        const int32_t leftGroup = groups->GetIndParamCore(left, 0);
        const int32_t rightGroup = groups->GetIndParamCore(left + 1, 0);
        const uint32_t group = returnPairGroup(left, leftGroup, rightGroup);
        // Pairs already in order are not written, so running this again changes nothing.
        if (leftGroup == int32_t(group) && rightGroup == int32_t(group))
            continue;
        for (uint32_t ch : {left, left + 1})
            groups->SetRelatedParam(elem::kGroupID_Input, ch, 0, int32_t(group), mask);
        const uint32_t fader = kGroupFaderAttribute;
        // Takes the references of the joined group again. For a pair group the call returns at
        // once, as such groups are never relative.
        updateReferencePositions(mask, kSelInput, &fader, group, static_cast<uint16_t>(left));
        restored = true;
    }
    return restored;
}

// Completes a change of group for one channel: the partner follows, the references are renewed and
// the newcomer takes over the group's settings. The channel's own group number is not written
// here. The result is 0, or the error from writing the partner.
int32_t TGrpMngr::channelAdded(uint32_t mask, ElemParamRec* rec, TGroupSelector selector) {
    if (selector != kSelInput)
        return kGrpBadSelector;
    if (rec == nullptr || rec->channel >= kNumInputs)
        return kGrpBadChannel;
    const uint32_t c = rec->channel;
    uint32_t n = static_cast<uint32_t>(rec->value);
    CElement* groups = Element(elem::kGroupID_Input);
    CElement* references = Element(elem::kRP_Input_Fader);
    CElement* faders = Element(elem::kInputFader);
    if (!groups || !references || !faders)
        return kMemNotAvailable;

    // Searched before the partner is written below; otherwise a partner that has only just joined
    // could be taken as the source of the settings.
    int32_t firstMember = -1;
    if (n >= 1 && n <= kNumGroups) {
        for (uint32_t i = 0; i < kNumInputs; ++i) {
            if (i != c && groups->GetIndParamCore(i, 0) == int32_t(n)) {
                firstMember = int32_t(i);
                break;
            }
        }
    }
    int32_t result = 0;
    bool partnerOk = true;
    const bool returnChannel = IsReturn(c);
    const uint32_t partner = c ^ 1;
    if (returnChannel) {
        // A return channel is not left without a group. Leaving one turns into its pair group, and
        // the record is changed so that the caller sees that number.
        if (n == 0) {
            n = (c - kFirstReturn) / 2 + kFirstPairGroup;
            rec->value = int32_t(n);
        }
        const int16_t r = groups->SetRelatedParam(elem::kGroupID_Input, partner, 0, int32_t(n), mask);
        // A partner that already has this number counts as a success.
        partnerOk = r == kMemOk || r == kMemSameParam;
        result = partnerOk ? 0 : r;
        // The partner joins at its present fader position, so that becomes its reference.
        RawWrite(references, partner, 0, faders->GetIndParamCore(partner, 0), mask);
    }
    if (n >= 1 && n <= kNumGroups && partnerOk) {
        const uint32_t fader = kGroupFaderAttribute;
        // The channel is passed separately because its new group number may not be in the memory
        // yet.
        updateReferencePositions(mask, kSelInput, &fader, n, static_cast<uint16_t>(c));
    }
    // An occupied slot means that an enclosing operation is already filling channels, and then no
    // second copy is started. During the copy both sides of the newcomer are excluded, since their
    // writes would otherwise come back to the group as changes.
    if (firstMember >= 0 && m_excludeFromPresentGroup[0] == 0) {
        m_excludeFromPresentGroup[0] = c + 1;
        m_excludeFromPresentGroup[1] = returnChannel ? partner + 1 : 0;
        uint32_t masks[2];
        getGroupSelectorMask(masks);
        copyChannel(masks, c, uint32_t(firstMember), kSelInput, mask);
        // The partner needs its own copy, unless it is itself the source.
        if (returnChannel && partner != uint32_t(firstMember))
            copyChannel(masks, partner, uint32_t(firstMember), kSelInput, mask);
        m_excludeFromPresentGroup[0] = 0;
        m_excludeFromPresentGroup[1] = 0;
    }
    return result;
}

// Makes the present fader positions the new zero point for relative moves. Group 0 stands for all
// grouped channels, and `channel` is included whether or not it is a member. Nothing happens
// unless the fader attribute is among `attributes`.
void TGrpMngr::updateReferencePositions(uint32_t mask, TGroupSelector selector, const uint32_t* attributes,
                                        uint32_t group, uint16_t channel) {
    if (attributes == nullptr || (*attributes & kGroupFaderAttribute) == 0 || group > kNumGroups)
        return;
    CElement* groups = Element(static_cast<uint32_t>(group_info(selector, nullptr)));
    CElement* references = Element(elem::kRP_Input_Fader);
    CElement* faders = Element(elem::kInputFader);
    if (!groups || !references || !faders)
        return;
    for (uint32_t i = 0; i < kNumInputs; ++i) {
        const int32_t g = groups->GetIndParamCore(i, 0);
        const bool member = group == 0 ? g != 0 : g == int32_t(group);
        if (member || i == channel)
            RawWrite(references, i, 0, faders->GetIndParamCore(i, 0), mask);
    }
}

// Levels each ordinary group to its lowest-numbered member, which therefore decides the settings.
// Pair groups are not touched.
int32_t TGrpMngr::copyAllChannelAttributes(TGroupSelector selector, const uint32_t masks[2], uint32_t mask) {
    if (selector != kSelInput)
        return kGrpBadSelector;
    for (uint32_t g = 1; g <= kNumGroups; ++g) {
        const int32_t lowest = group_used(g, elem::kGroupID_Input, kNumInputs);
        if (lowest < 0)
            continue;
        for (uint32_t i = uint32_t(lowest) + 1; i < kNumInputs; ++i) {
            if (GroupOf(i) == g)
                copyChannel(masks, i, uint32_t(lowest), selector, mask);
        }
    }
    return 0;
}

// Copies the settings chosen by the two selector masks from one input channel to another, row by
// row of the attribute table.
int32_t TGrpMngr::copyChannel(const uint32_t masks[2], uint32_t destination, uint32_t source,
                              TGroupSelector selector, uint32_t mask) {
    if (selector != kSelInput || destination == source)
        return kGrpBadSelector;
    if (destination >= kNumInputs || source >= kNumInputs || masks == nullptr)
        return kGrpBadChannel;
    const uint32_t g = GroupOf(source);
    const bool relative = g != 0 && GroupIsRelative(g);
    for (const TMemGroupingAttrCopyInfo* row = gAttributeCopyTable; row->element != kGroupingTableEnd;
         ++row) {
        // One common bit is enough for the attributes, but a row's send bits must all be selected:
        // sends 0x11 with mask 0x01 is not copied.
        const bool attributeOk = row->attributes == kAllGroupAttributes || (row->attributes & masks[0]) != 0;
        const bool sendsOk = row->sends == 0 || (row->sends & masks[1]) == row->sends;
        if (attributeOk && sendsOk)
            copy_element(relative, mask, destination, source, row->element, row->params);
    }
    return 0;
}

// Copies those listed parameters of one element that suit both channels.
void TGrpMngr::copy_element(bool relative, uint32_t mask, uint32_t destination, uint32_t source,
                            uint32_t element, const TMemGroupingParamInfo* list) {
    CElement* e = Element(element);
    if (e == nullptr || list == nullptr)
        return;
    // Collects the flags of both ends, and a parameter must carry them all. Between a return
    // channel and another input it therefore needs both flags.
    const uint8_t kind = uint8_t((destination < kFirstReturn ? kGroupingFlagChannel : kGroupingFlagReturn) |
                                 (source < kFirstReturn ? kGroupingFlagChannel : kGroupingFlagReturn));
    const bool samePair = IsReturn(destination) && IsReturn(source) && (destination ^ 1) == source;
    for (const TMemGroupingParamInfo* p = list; p->param != kGroupingParamEnd; ++p) {
        // In a relative group such parameters differ between members on purpose, and copying them
        // would erase the distances.
        if ((p->flags & kGroupingFlagRelative) && relative)
            continue;
        if ((p->flags & kind) != kind)
            continue;
        if ((p->flags & kGroupingFlagPairOnly) && !samePair)
            continue;
        e->SetIndParamAndDirty(destination, p->param, e->GetIndParamCore(source, p->param), mask, 0);
    }
}

// Writing the number a channel already has is reported as 0, so callers need not treat it as an
// error.
int32_t TGrpMngr::WriteGroup(uint16_t channel, uint32_t group) {
    CElement* groups = Element(elem::kGroupID_Input);
    if (groups == nullptr)
        return kMemNotAvailable;
    const int16_t r = groups->SetIndParamAndDirty(channel, 0, int32_t(group), kPlaneMaskAll, 0);
    return r == kMemSameParam ? 0 : r;
}

// `group` is both request and answer. A valid number is taken as it is, even if the group has
// members; any other value picks the lowest unused group. On failure it comes back as 0.
int32_t TGrpMngr::createGroup(TGroupSelector selector, uint16_t channel, uint32_t& group) {
    const uint32_t wanted = group;
    group = 0;
    if (selector != kSelInput)
        return kGrpBadSelector;
    if (channel >= kNumInputs)
        return kGrpBadChannel;
    uint32_t chosen = 0;
    if (wanted >= 1 && wanted <= kNumGroups) {
        chosen = wanted;
    } else {
        for (uint32_t g = 1; g <= kNumGroups && chosen == 0; ++g) {
            if (group_used(g, elem::kGroupID_Input, kNumInputs) < 0)
                chosen = g;
        }
    }
    if (chosen == 0)
        return kGrpNoFreeGroup;
    const int32_t r = WriteGroup(channel, chosen);
    if (r == 0)
        group = chosen;
    return r;
}

// Accepts only a channel without a group, so a return channel that holds its pair group is refused
// too.
int32_t TGrpMngr::addChannel(uint32_t group, TGroupSelector selector, uint16_t channel) {
    if (selector != kSelInput)
        return kGrpBadSelector;
    if (channel >= kNumInputs)
        return kGrpBadChannel;
    if (group < 1 || group > kNumGroups)
        return kGrpBadGroup;
    if (GroupOf(channel) != 0)
        return kGrpAlreadyInGroup;
    return WriteGroup(channel, group);
}

int32_t TGrpMngr::removeChannel(TGroupSelector selector, uint16_t channel) {
    if (selector != kSelInput)
        return kGrpBadSelector;
    if (channel >= kNumInputs)
        return kGrpBadChannel;
    if (GroupOf(channel) == 0)
        return kGrpNotInGroup;
    return WriteGroup(channel, 0);
}

// Returns the lowest channel in the group, or -1 if there is none. Channel 0 is a valid answer, so
// callers must test for a negative result.
int32_t TGrpMngr::group_used(uint32_t group, int16_t element, uint16_t count) const {
    if (group < 1 || group > kNumGroups || element < 0)
        return -1;
    CElement* e = Element(static_cast<uint32_t>(element));
    if (e == nullptr)
        return -1;
    for (uint32_t i = 0; i < count && i < e->GetNumChannels(); ++i) {
        if (e->GetIndParamCore(i, 0) == int32_t(group))
            return int32_t(i);
    }
    return -1;
}

int32_t TGrpMngr::relativeBehaviour(uint32_t group) const {
    if (group < 1 || group > kNumGroups)
        return kGrpBadGroup;
    CElement* e = Element(elem::kGroupIsRelative);
    return e && e->GetIndParam(group - 1, param::kGroupIsRelative::kIsRelative) == 0 ? 1 : 0;
}

int32_t TGrpMngr::setRelativeBehaviour(uint32_t group, bool relative) {
    if (group < 1 || group > kNumGroups)
        return kGrpBadGroup;
    CElement* e = Element(elem::kGroupIsRelative);
    if (e == nullptr)
        return kMemNotAvailable;
    // The memory's own result is passed on, without the translation that WriteGroup makes for an
    // unchanged value.
    return e->SetIndParamAndDirty(group - 1, param::kGroupIsRelative::kIsRelative, relative ? 1 : 0,
                                  kPlaneMaskAll, 0);
}

// The first word selects attributes, the second the mix and matrix sends. Without the element both
// are 0, which selects nothing.
void TGrpMngr::getGroupSelectorMask(uint32_t out[2]) const {
    CElement* e = Element(elem::kGroupSelectorMask);
    out[0] = e ? uint32_t(e->GetIndParamCore(0, param::kGroupSelectorMask::kSelectorMask)) : 0;
    out[1] = e ? uint32_t(e->GetIndParamCore(0, param::kGroupSelectorMask::kMixMatrixSelectorMask)) : 0;
}

// Sets or clears a flag on the other members of a channel's group, leaving the channel itself to
// the caller. Unlike most of the grouping here, it serves all four channel kinds.
int32_t TGrpMngr::setResetGroupedChannelBitFieldValue(uint32_t mask, TGroupSelector selector,
                                                      uint32_t element, uint32_t param, uint16_t channel,
                                                      bool value) {
    if (selector > kSelStereo)
        return kGrpBadSelector;
    uint32_t count = 0;
    CElement* groups = Element(static_cast<uint32_t>(group_info(selector, &count)));
    CElement* target = Element(element);
    if (groups == nullptr || target == nullptr || channel >= count)
        return kGrpBadChannel;
    const int32_t g = groups->GetIndParamCore(channel, 0);
    // Without this, all ungrouped channels would count as one group, since they share the number
    // 0.
    if (g == 0)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i != channel && groups->GetIndParamCore(i, 0) == g)
            target->SetRelatedParam(element, i, param, value ? 1 : 0, mask);
    }
    return 0;
}

// Packs an operation into two words for the listeners. `second` is a number of channels for copy,
// paste and clear, but the destination for a move.
void TGrpMngr::triggerCallbackNotification(uint32_t first, uint32_t second, TGroupSelector selector,
                                           uint32_t operation) {
    if (mMemory == nullptr || !mMemory->GetCallbackEnable())
        return;
    // {8-bit operation, 8-bit 0, 16-bit selector, 16-bit first, 16-bit second}
    const uint32_t w0 = (operation & 0xff) | (uint32_t(selector & 0xffff) << 16);
    // First 3 and second 5 give 0x00050003.
    const uint32_t w1 = (first & 0xffff) | ((second & 0xffff) << 16);
    mMemory->RaiseCallback(kCallbackChannelOperation, kPlaneMaskAll, w0, w1);
}

int32_t TGrpMngr::channelCopy(TGroupSelector selector, uint16_t channel, EClipboardClass cls,
                              bool noCallback) {
    return mOperations->channelCopy(selector, channel, cls, noCallback);
}

int32_t TGrpMngr::channelPaste(TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                               EClipboardClass cls, bool noFilter, bool noCallback) {
    return mOperations->channelPaste(selector, channel, count, mask, cls, noFilter, noCallback);
}

int32_t TGrpMngr::channelMove(TGroupSelector selector, uint16_t from, uint16_t to, uint32_t mask,
                              bool noCallback) {
    return mOperations->channelMove(selector, from, to, mask, noCallback);
}

int32_t TGrpMngr::channelClear(TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                               bool noCallback) {
    return mOperations->channelClear(selector, channel, count, mask, noCallback);
}

void TGrpMngr::channelResetClipboard(EClipboardClass cls) {
    mOperations->channelResetClipboard(cls);
}
