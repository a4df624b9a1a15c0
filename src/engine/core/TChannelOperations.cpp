/*
 * Copies, pastes, clears and moves whole channels of the mixer memory by walking range tables,
 * whose rows name an element and a span of its parameters. A clipboard carries no layout of its
 * own: filling and pasting walk the same table and advance by the same amount per row, so both
 * must skip the same rows. A move saves the travelling channel, shifts the channels between the
 * two ends by one step and pastes the saved values at the destination. Afterwards it mends what
 * names channels by position: output patches, pair groups and key-in sources.
 */
#include "TChannelOperations.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "GroupingTables.h"
#include "MemIds.h"
#include "MemResult.h"

#include <algorithm>

namespace {

// A bus row takes one clipboard slot per input channel, because the sends of a bus are stored with
// the inputs that feed it.
constexpr uint32_t kBusBlockChannels = TGrpMngr::kNumInputs;
// Paste filter channels of the output kinds: the settings, and the bus sends.
constexpr uint32_t kPasteFilterSettings = 0;
constexpr uint32_t kPasteFilterSends = 15;
// Key-in sources from this value on name channels by position; a move resets them to the first.
constexpr int32_t kFirstChannelKeyIn = 6;

// Finds the parameter that holds a bus's send. A row with a single parameter describes a layout of
// three parameters per bus: with first = last = 1, bus 5 gives 3 * 5 + 1 = 16. Any other row has
// one parameter per pair of buses: with first = 2, buses 4 and 5 both give 4.
uint32_t BusParam(const TCopyRange& row, uint32_t bus) {
    return row.first == row.last ? 3 * bus + row.first : bus / 2 + row.first;
}

// Filling and pasting both ask this, so a row left out of the user's clipboard takes no slots on
// either side and the offsets still agree.
bool Skipped(const TCopyRange& row, uint32_t cls) {
    return row.notForClass0 && cls == TGrpMngr::kClipboardUser;
}

} // namespace

// group_info treats an unknown selector as the input kind, so this would answer 56 for it; the
// callers check the selector first.
uint32_t TChannelOperations::channelCount(uint32_t selector) {
    uint32_t count = 0;
    TGrpMngr::group_info(selector, &count);
    return count;
}

// Null means that the combination has nothing to copy, and callers turn it into kGrpNoRangeTable
// or do no work.
const TCopyRange* TChannelOperations::rangeTable(uint32_t selector, uint32_t cls) {
    if (cls >= TGrpMngr::kNumClipboards || selector > TGrpMngr::kSelStereo)
        return nullptr;
    // The classes from kClipboardIdentity on have a table for input channels only.
    if (cls >= TGrpMngr::kClipboardIdentity)
        return selector == TGrpMngr::kSelInput ? gCopyRange_identity : nullptr;
    static const TCopyRange* const kSettings[4] = {gCopyRange_input, gCopyRange_mix, gCopyRange_matrix,
                                                   gCopyRange_stereo};
    return kSettings[selector];
}

// Yields null when no memory is attached; the loops here then skip the writes and store zeros for
// the reads.
CElement* TChannelOperations::Element(uint32_t index) const {
    return mGroups.memory() ? mGroups.memory()->GetElement(index) : nullptr;
}

// Sends a pasted value down one of two paths. The identity classes use SetRelatedParam on the
// element itself, the others SetIndParamAndDirty, whose last argument is 1 only for the user's
// clipboard.
void TChannelOperations::Write(CElement* e, uint32_t ch, uint32_t param, int32_t value, uint32_t mask,
                               uint32_t cls) {
    if (e == nullptr)
        return;
    if (cls >= TGrpMngr::kClipboardIdentity)
        e->SetRelatedParam(e->GetIndex(), ch, param, value, mask);
    else // the user's clipboard answers to the console user level
        e->SetIndParamAndDirty(ch, param, value, mask, cls == TGrpMngr::kClipboardUser ? 1 : 0);
}

// The old values stay in the array; selector -1 and count 0 are what make a later paste refuse
// them.
void TChannelOperations::channelResetClipboard(TGrpMngr::EClipboardClass cls) {
    if (cls < TGrpMngr::kNumClipboards) {
        mClipboards[cls].selector = -1;
        mClipboards[cls].count = 0;
    }
}

// Fills a clipboard from one channel by laying the rows of the range table end to end. The
// arguments are checked before the reset, so a refused call leaves the earlier content in place.
// For a bus row, `channel` is the bus.
int32_t TChannelOperations::channelPrepareClipboard(TGrpMngr::TGroupSelector selector, uint16_t channel,
                                                    TGrpMngr::EClipboardClass cls) {
    if (selector > TGrpMngr::kSelStereo)
        return TGrpMngr::kGrpBadSelector;
    const TCopyRange* table = rangeTable(selector, cls);
    if (table == nullptr)
        return TGrpMngr::kGrpNoRangeTable;
    if (channel >= channelCount(selector))
        return TGrpMngr::kGrpBadChannel;
    channelResetClipboard(cls);
    Clipboard& cb = mClipboards[cls];
    uint32_t n = 0;
    for (const TCopyRange* row = table; row->element != kGroupingTableEnd; ++row) {
        if (Skipped(*row, cls))
            continue;
        CElement* e = Element(row->element);
        // Both ends of a span count: parameters 3 to 7 need 5 slots.
        const uint32_t need = row->busBlock ? kBusBlockChannels : uint32_t(row->last - row->first + 1);
        if (n + need > kClipboardSize)
            return TGrpMngr::kGrpNoRangeTable; // stays empty
        if (row->busBlock) {
            // Inputs that the element does not have, or a missing element, leave zeros here, so
            // each row still fills its full width.
            std::fill(cb.values + n, cb.values + n + need, 0);
            const uint32_t param = BusParam(*row, channel);
            for (uint32_t i = 0; e && i < kBusBlockChannels && i < e->GetNumChannels(); ++i)
                cb.values[n + i] = e->GetIndParamCore(i, param);
        } else {
            for (uint32_t p = row->first; p <= row->last; ++p)
                cb.values[n + (p - row->first)] = e ? e->GetIndParamCore(channel, p) : 0;
        }
        n += need;
    }
    // Count and selector are set only after the last row, so a fill that gives up halfway leaves a
    // clipboard that no paste accepts.
    cb.count = n;
    cb.selector = int32_t(selector);
    return 0;
}

// Writes the one stored channel to `count` channels in a row, starting at `channel`. The values
// must come from the same channel kind.
int32_t TChannelOperations::channelPasteClipboard(TGrpMngr::TGroupSelector selector, uint16_t channel,
                                                  int32_t count, uint32_t mask, TGrpMngr::EClipboardClass cls,
                                                  bool noFilter) {
    if (selector > TGrpMngr::kSelStereo || cls >= TGrpMngr::kNumClipboards)
        return TGrpMngr::kGrpBadSelector;
    const Clipboard& cb = mClipboards[cls];
    // An empty clipboard holds -1, which equals no selector, so it is refused here as well.
    if (cb.selector != int32_t(selector))
        return TGrpMngr::kGrpBadSelector;
    const TCopyRange* table = rangeTable(selector, cls);
    if (table == nullptr)
        return TGrpMngr::kGrpNoRangeTable;
    const uint32_t channels = channelCount(selector);
    // The test for count < 1 comes first, so the conversion to unsigned never sees a negative
    // number. With 16 mix channels, channel 14 and count 3 give 17 and are refused.
    if (count < 1 || uint32_t(channel) + uint32_t(count) > channels)
        return TGrpMngr::kGrpBadChannel;
    // The filter counts only for mix and matrix channels and can be bypassed with noFilter, as a
    // move does. Without the filter element both parts are pasted.
    bool settingsOn = true, sendsOn = true;
    if (!noFilter && cls <= TGrpMngr::kClipboardMovedPartner &&
        (selector == TGrpMngr::kSelMix || selector == TGrpMngr::kSelMatrix)) {
        if (CElement* filter = Element(elem::kSetupPasteFilterOut)) {
            settingsOn = filter->GetIndParamCore(kPasteFilterSettings, 0) != 0;
            sendsOn = filter->GetIndParamCore(kPasteFilterSends, 0) != 0;
        }
    }
    // A copy of the values: a write's procedures may reach this clipboard again.
    Clipboard values = cb;
    for (uint32_t t = channel; t < uint32_t(channel) + uint32_t(count); ++t) {
        uint32_t n = 0;
        for (const TCopyRange* row = table; row->element != kGroupingTableEnd; ++row) {
            if (Skipped(*row, cls))
                continue;
            CElement* e = Element(row->element);
            const uint32_t need = row->busBlock ? kBusBlockChannels : uint32_t(row->last - row->first + 1);
            // Stops before a row that the stored values do not cover completely, so nothing is
            // read beyond what the fill wrote.
            if (n + need > values.count)
                break;
            if (row->busBlock) {
                if (sendsOn) {
                    // The parameter is worked out again for the target bus, since the stored
                    // values were read from the parameter of the source bus.
                    const uint32_t param = BusParam(*row, t);
                    for (uint32_t i = 0; e && i < kBusBlockChannels && i < e->GetNumChannels(); ++i)
                        Write(e, i, param, values.values[n + i], mask, cls);
                }
            } else if (settingsOn) {
                for (uint32_t p = row->first; p <= row->last; ++p)
                    Write(e, t, p, values.values[n + (p - row->first)], mask, cls);
            }
            // The offset advances even when the filter held the row back; otherwise the next row
            // would take its values from the wrong slots.
            n += need;
        }
    }
    return 0;
}

// Prepares the clipboard and reports the copy only if that worked.
int32_t TChannelOperations::channelCopy(TGrpMngr::TGroupSelector selector, uint16_t channel,
                                        TGrpMngr::EClipboardClass cls, bool noCallback) {
    // Emptied before the arguments are checked, so that a failed copy cannot leave the previous
    // channel ready for pasting.
    if (cls < TGrpMngr::kNumClipboards)
        channelResetClipboard(cls);
    const int32_t r = channelPrepareClipboard(selector, channel, cls);
    if (r == 0 && !noCallback)
        mGroups.triggerCallbackNotification(channel, 1, selector, TGrpMngr::kOperationCopy);
    return r;
}

// Adds the notification to channelPasteClipboard. The range is tested here first, so a bad range
// is reported as kGrpBadChannel even when the clipboard is empty.
int32_t TChannelOperations::channelPaste(TGrpMngr::TGroupSelector selector, uint16_t channel, int32_t count,
                                         uint32_t mask, TGrpMngr::EClipboardClass cls, bool noFilter,
                                         bool noCallback) {
    if (selector > TGrpMngr::kSelStereo)
        return TGrpMngr::kGrpBadSelector;
    if (count < 1 || uint32_t(channel) + uint32_t(count) > channelCount(selector))
        return TGrpMngr::kGrpBadChannel;
    const int32_t r = channelPasteClipboard(selector, channel, count, mask, cls, noFilter);
    if (r == 0 && !noCallback)
        mGroups.triggerCallbackNotification(channel, uint32_t(count), selector, TGrpMngr::kOperationPaste);
    return r;
}

// Sets channels back to their defaults. A count of zero or less is a success that does nothing,
// and the notification goes out before the writes, whereas copy and paste send theirs afterwards.
int32_t TChannelOperations::channelClear(TGrpMngr::TGroupSelector selector, uint16_t channel, int32_t count,
                                         uint32_t mask, bool noCallback) {
    if (selector > TGrpMngr::kSelStereo)
        return TGrpMngr::kGrpBadSelector;
    if (count <= 0)
        return 0;
    if (uint32_t(channel) + uint32_t(count) > channelCount(selector))
        return TGrpMngr::kGrpBadChannel;
    if (!noCallback)
        mGroups.triggerCallbackNotification(channel, uint32_t(count), selector, TGrpMngr::kOperationClear);
    const TCopyRange* table = rangeTable(selector, TGrpMngr::kClipboardUser);
    for (uint32_t t = channel; t < uint32_t(channel) + uint32_t(count); ++t) {
        for (const TCopyRange* row = table; row->element != kGroupingTableEnd; ++row) {
            // Bus sends, and the rows that the user's clipboard leaves out, keep their values in a
            // clear.
            if (row->notForClass0 || row->busBlock)
                continue;
            CElement* e = Element(row->element);
            // The default is asked for each channel, as it may differ between channels of one
            // element.
            for (uint32_t p = row->first; e && p <= row->last; ++p)
                e->SetIndParamAndDirty(t, p, e->GetIndParamDefault(t, p), mask, 0);
        }
    }
    return 0;
}

// Walks from `position` towards `end` and lets each place take the values of the next one. With
// position 2, end 5 and step 1 it copies 3 to 2, 4 to 3 and 5 to 4. Each source is read before it
// is overwritten, so no buffer is needed for the channels in between, but channel 2 must have been
// saved beforehand. Channel 5 keeps its old values until the caller pastes.
void TChannelOperations::performInternalMove(bool raw, uint32_t mask, int32_t position, int32_t width,
                                             const TCopyRange* table, int32_t end, int32_t step) {
    // A step of 0 would never finish when `position` lies above `end`.
    if (table == nullptr || step == 0 || width < 1)
        return;
    auto move = [&](CElement* e, uint32_t dst, uint32_t dstParam, uint32_t src, uint32_t srcParam) {
        const int32_t v = e->GetIndParamCore(src, srcParam);
        if (raw)
            e->SetRelatedParam(e->GetIndex(), dst, dstParam, v, mask);
        else
            e->SetIndParamAndDirty(dst, dstParam, v, mask, 0);
    };
    for (int32_t p = position; step > 0 ? p < end : p > end; p += step) {
        for (const TCopyRange* row = table; row->element != kGroupingTableEnd; ++row) {
            CElement* e = Element(row->element);
            if (e == nullptr)
                continue;
            for (int32_t k = 0; k < width; ++k) {
                const int32_t dst = p + k, src = p + step + k;
                // Checked while the indexes are still signed; as unsigned numbers, negative ones
                // would turn into huge channel indexes.
                if (dst < 0 || src < 0)
                    continue;
                if (row->busBlock) {
                    // The bus's sends of every input channel follow the bus.
                    for (uint32_t i = 0; i < kBusBlockChannels && i < e->GetNumChannels(); ++i)
                        move(e, i, BusParam(*row, uint32_t(dst)), i, BusParam(*row, uint32_t(src)));
                } else {
                    for (uint32_t param = row->first; param <= row->last; ++param)
                        move(e, uint32_t(dst), param, uint32_t(src), param);
                }
            }
        }
    }
}

// Rotates the channel numbers held in the output patches in the same way as the move rotated the
// channels. A patch value is a base, 31 or 79, plus an input channel from 0 to 47; values outside
// these two ranges are left alone.
void TChannelOperations::repatchMovedChannels(uint32_t from, uint32_t to, int32_t step, bool pairMode,
                                              uint32_t mask) {
    uint32_t lower = std::min(from, to), higher = std::max(from, to);
    // Widens the range to whole pairs: ends 4 and 8 become 4 to 9, a width of 6.
    if (pairMode) {
        lower &= ~1u;
        higher |= 1u;
    }
    // Both ends lie on the same side of the return channels; the callers refuse anything else.
    if ((lower >= TGrpMngr::kFirstReturn) != (higher >= TGrpMngr::kFirstReturn))
        return;
    const int32_t width = int32_t(higher - lower + 1);
    static constexpr int32_t kDirectFirst = 31, kInsertFirst = 79, kPerKind = 48;
    const uint32_t elements[] = {elem::kPatchOutOmniOutSrc, elem::kPatchOutSlotOutSrc,
                                 elem::kPatchOutRackSrc};
    for (uint32_t index : elements) {
        CElement* e = Element(index);
        if (e == nullptr)
            continue;
        for (uint32_t ch = 0; ch < e->GetNumChannels(); ++ch) {
            for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
                // Each patch value is read and rewritten once, so a renamed source is not shifted
                // a second time.
                const int32_t v = e->GetIndParamCore(ch, p);
                int32_t base = 0;
                if (v >= kDirectFirst && v < kDirectFirst + kPerKind)
                    base = kDirectFirst;
                else if (v >= kInsertFirst && v < kInsertFirst + kPerKind)
                    base = kInsertFirst;
                else
                    continue;
                const int32_t named = v - base;
                if (named < int32_t(lower) || named > int32_t(higher))
                    continue;
                // Channels in between move against the step, and the moved channel wraps round to
                // the far end. Moving 2 to 5 gives step 1 and width 4: a source on 3 becomes 2,
                // while one on 2 becomes 1, falls below the range and ends at 1 + 4 = 5.
                int32_t moved = named - step;
                if (moved < int32_t(lower))
                    moved += width;
                else if (moved > int32_t(higher))
                    moved -= width;
                e->SetIndParamAndDirty(ch, p, base + moved, mask, 0);
            }
        }
    }
}

// Moves a channel, or a pair of return or stereo channels, and closes the gap by shifting
// everything between. The order is save, shift, restore, then repair of the references, since the
// shift overwrites the starting place.
int32_t TChannelOperations::channelMove(TGrpMngr::TGroupSelector selector, uint16_t fromIn, uint16_t toIn,
                                        uint32_t mask, bool noCallback) {
    if (selector > TGrpMngr::kSelStereo)
        return TGrpMngr::kGrpBadSelector;
    const uint32_t channels = channelCount(selector);
    uint32_t from = fromIn, to = toIn;
    const bool input = selector == TGrpMngr::kSelInput;
    const bool fromReturn = from >= TGrpMngr::kFirstReturn, toReturn = to >= TGrpMngr::kFirstReturn;
    // Return channels move as pairs and the other inputs singly, so a move cannot cross from one
    // sort to the other.
    if (input && fromReturn != toReturn)
        return TGrpMngr::kGrpBadChannel;
    const bool pairMode = input ? (fromReturn && toReturn) : selector == TGrpMngr::kSelStereo;
    if (pairMode) {
        // Either side of a pair stands for the whole pair, which starts at the even channel.
        from &= ~1u;
        to &= ~1u;
    }
    // Compared after the rounding: a stereo move from 0 to 1 becomes 0 to 0 and is refused.
    if (from == to || from >= channels || to >= channels)
        return TGrpMngr::kGrpBadChannel;
    const int32_t step = (to > from ? 1 : -1) * (pairMode ? 2 : 1);
    const int32_t width = pairMode ? 2 : 1;
    using G = TGrpMngr;

    // Save.
    if (input) {
        channelPrepareClipboard(selector, uint16_t(from), G::kClipboardIdentity);
        if (pairMode)
            channelPrepareClipboard(selector, uint16_t(from + 1), G::kClipboardIdentityPartner);
    }
    // The memory has not been written yet, so a failure can still return without leaving a
    // half-finished move.
    const int32_t saved = channelPrepareClipboard(selector, uint16_t(from), G::kClipboardMoved);
    if (saved != 0)
        return saved;
    // With three stereo channels, channel 2 has no partner, and the bounds test keeps channel 3
    // from being read.
    const bool partnerSaved =
        pairMode && from + 1 < channels &&
        channelPrepareClipboard(selector, uint16_t(from + 1), G::kClipboardMovedPartner) == 0;

    // Shift.
    if (input)
        performInternalMove(true, mask, int32_t(from), width, rangeTable(selector, G::kClipboardIdentity),
                            int32_t(to), step);
    // `to` is the excluded end of the shift, because its new values come from the clipboards
    // below.
    performInternalMove(true, mask, int32_t(from), width, rangeTable(selector, G::kClipboardMoved),
                        int32_t(to), step);

    // Restore.
    if (input) {
        channelPasteClipboard(selector, uint16_t(to), 1, mask, G::kClipboardIdentity, true);
        if (pairMode && to + 1 < channels)
            channelPasteClipboard(selector, uint16_t(to + 1), 1, mask, G::kClipboardIdentityPartner, true);
    }
    // Each side of a moved pair comes from its own clipboard; the pair group must not overwrite either.
    const bool excludePair = pairMode && input;
    // The numbers passed are channel + 1, the form that TGrpMngr::Excluded compares with, so this
    // names `to` and `to + 1`.
    if (excludePair)
        mGroups.setExcludedChannels(to + 1, to + 2);
    const int32_t result = channelPasteClipboard(selector, uint16_t(to), 1, mask, G::kClipboardMoved, true);
    if (partnerSaved && to + 1 < channels)
        channelPasteClipboard(selector, uint16_t(to + 1), 1, mask, G::kClipboardMovedPartner, true);
    // Lifted only after both sides are pasted; left in place, it would keep these two channels out
    // of group propagation.
    if (excludePair)
        mGroups.setExcludedChannels(0, 0);

    if (input)
        repatchMovedChannels(from, to, step, pairMode, mask);

    // The shifted channels may now sit in another order within their groups, so each group is
    // levelled to its lowest member again. For kinds other than input the call returns without
    // copying.
    uint32_t masks[2];
    mGroups.getGroupSelectorMask(masks);
    mGroups.copyAllChannelAttributes(selector, masks, kPlaneMaskAll);

    const uint32_t lower = std::min(from, to), higher = std::max(from, to) + (pairMode ? 1 : 0);
    if (input) {
        CElement* groups = Element(elem::kGroupID_Input);
        if (pairMode && groups) {
            // A pair group's number follows from the pair's position, so one that travelled with
            // its channels is renumbered: the third return pair gets kFirstPairGroup + 2. Lower
            // group numbers stay as they were moved.
            for (uint32_t c = G::kFirstReturn; c < G::kNumInputs; c += 2) {
                if (groups->GetIndParamCore(c, 0) >= int32_t(G::kFirstPairGroup)) {
                    const int32_t pairGroup = int32_t((c - G::kFirstReturn) / 2 + G::kFirstPairGroup);
                    groups->SetRelatedParam(elem::kGroupID_Input, c, 0, pairGroup, mask);
                    groups->SetRelatedParam(elem::kGroupID_Input, c + 1, 0, pairGroup, mask);
                }
            }
        }
        // Key-in sources that name channels by position start over on the moved range.
        for (uint32_t element : {uint32_t(elem::kInputDynamics1), uint32_t(elem::kInputDynamics2)}) {
            CElement* e = Element(element);
            // The range runs over both ends of the move, including the partner of the higher one.
            for (uint32_t c = lower; e && c <= higher && c < G::kNumInputs; ++c) {
                if (e->GetIndParamCore(c, param::kInputDynamics1::kDynaKeyIn) >= kFirstChannelKeyIn)
                    e->SetRelatedParam(element, c, param::kInputDynamics1::kDynaKeyIn, 1, mask);
            }
        }
    }
    // Listeners receive the ends after rounding to pairs.
    if (!noCallback)
        mGroups.triggerCallbackNotification(from, to, selector, G::kOperationMove);
    return result;
}
