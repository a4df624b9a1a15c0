// Rack units, graphic equalisers, effects, insert patches, head amps, the external converter and the MIDI
// ports.
#include "CCollectionBase.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemResult.h"
#include "RelatedGroupLink.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

#include <algorithm>

using namespace related;

namespace {

namespace pg = param::kGEQ;
// Values of the rack mount type. The order matters to GEQProc, which turns an equaliser type into
// a mount by adding 1: type 0 gives kMountGEQ and type 1 gives kMountFlexGEQ.
constexpr int32_t kMountEmpty = 0, kMountGEQ = 1, kMountFlexGEQ = 2, kMountEffect = 3, kMountPEQ = 4;
// Rack unit 4 owns effect channel 0, unit 5 channel 1 and so on; lower units have no effect
// channel.
constexpr uint32_t kFirstEffectUnit = 4;
// Gains of one side lie in consecutive parameters. GEQProc also uses this as the distance between
// the left and right gain of the same band, so the right block has to start 31 parameters after
// the left one.
constexpr uint32_t kBands = 31;
// Patch source codes: rack unit outputs, and the insert outputs of inputs, mixes, matrices and stereo.
constexpr int32_t kFirstRackOut = 105, kLastRackOut = 120;

// Ties an insert's patch element to its on switch and to the codes by which a rack input names
// that insert as its source. Channel 0 has firstCode, and lastCode is inclusive.
struct InsertKind {
    uint16_t patch, insertSwitch;
    int32_t firstCode, lastCode;
};
// These codes are values of kPatchOutRackSrc, a different numbering from the rack output codes
// held by the patch-in elements. The ranges overlap: 110 as a rack source is input insert channel
// 31 (110 - 79), while 110 in a patch-in element is the second output of rack unit 2. Among
// themselves the four ranges are disjoint, so a code names at most one insert.
const InsertKind kInserts[4] = {{elem::kPatchInInsertInput, elem::kInputInsert, 79, 126},
                                {elem::kPatchInInsertMix, elem::kMixInsert, 127, 142},
                                {elem::kPatchInInsertMatrix, elem::kMatrixInsert, 143, 150},
                                {elem::kPatchInInsertStereo, elem::kStereoInsert, 151, 153}};

// Null tells the caller that the element is not an insert patch. A found pointer refers to the
// static table and stays valid.
const InsertKind* InsertOf(uint32_t patchElement) {
    for (const auto& k : kInserts)
        if (k.patch == patchElement)
            return &k;
    return nullptr;
}

bool RackOutput(int32_t code) {
    return code >= kFirstRackOut && code <= kLastRackOut;
}

int32_t Mount(CElement** el, uint32_t unit) {
    return Get(el, elem::kRackMount, unit, param::kRackMount::kRackMountType);
}

bool GEQMounted(CElement** el, uint32_t unit) {
    const int32_t m = Mount(el, unit);
    return m == kMountGEQ || m == kMountFlexGEQ;
}

// An insert switch a recall delivers is left to the recall.
void SetInsertSwitch(CElement** el, uint32_t element, uint32_t ch, int32_t value, uint32_t mask) {
    // Outside a recall the switch is written in any case. During one it is skipped just for a
    // channel with a non-zero delivery mask, so a switch the recall does not bring still follows
    // its patch.
    CElement* e = Elem(el, element);
    if (e && Recalling(el) && e->GetIndDeliverMask(ch, 0))
        return;
    Set(el, element, ch, 0, value, mask);
}

// Takes a rack output out of every input and insert patch (but the address `skipElement`/`skipCh`).
void FreeRackOutput(CElement** el, int32_t code, uint32_t skipElement, uint32_t skipCh, uint32_t mask) {
    // Input patches are simply set to 0, nothing patched, while an insert patch also loses its
    // switch. Callers that want no address spared pass 0xFFFF as `skipElement`.
    const uint32_t n = Channels(el, elem::kPatchInInput);
    for (uint32_t ch = 0; ch < n; ++ch)
        if (Get(el, elem::kPatchInInput, ch, 0) == code &&
            !(skipElement == elem::kPatchInInput && skipCh == ch))
            Set(el, elem::kPatchInInput, ch, 0, 0, mask);
    for (const auto& k : kInserts) {
        const uint32_t m = Channels(el, k.patch);
        for (uint32_t ch = 0; ch < m; ++ch) {
            if (Get(el, k.patch, ch, 0) != code || (skipElement == k.patch && skipCh == ch))
                continue;
            Set(el, k.patch, ch, 0, 0, mask);
            SetInsertSwitch(el, k.insertSwitch, ch, 0, mask);
        }
    }
}

// Each default is asked for just before its own write, so it is read with the lower-numbered
// parameters already reset.
void ResetAll(CElement** el, uint32_t element, uint32_t ch, uint32_t mask) {
    const uint32_t n = Params(el, element);
    for (uint32_t p = 0; p < n; ++p)
        Set(el, element, ch, p, Default(el, element, ch, p), mask);
}

// Link number 0 means unlinked and must stop here, or all the unlinked units would be treated as
// one group. The loop does not leave out `unit` itself, so its stored value has changed too when
// this returns.
void GEQLinkJob(CElement** el, uint32_t unit, uint32_t param, int32_t value, uint32_t mask) {
    const int32_t link = Get(el, elem::kGEQ, unit, pg::kGEQLink);
    if (link == 0)
        return;
    const uint32_t n = Channels(el, elem::kGEQ);
    for (uint32_t w = 0; w < n; ++w)
        if (Get(el, elem::kGEQ, w, pg::kGEQLink) == link)
            Set(el, elem::kGEQ, w, param, value, mask);
}

// `b` is the one-based number of the leading unit and doubles as the link number: 3 makes unit 2
// the leader and its partner the follower. Numbers outside 1 to the channel count are ignored.
void GEQLinkOnJob(CElement** el, int32_t b, uint32_t mask) {
    if (b < 1 || static_cast<uint32_t>(b) > Channels(el, elem::kGEQ))
        return;
    const uint32_t leader = static_cast<uint32_t>(b - 1), follower = Partner(leader);
    // The leader gets the link number before the copy, so the loop over all parameters carries it
    // to the follower as well and both end up in the same group.
    Set(el, elem::kGEQ, leader, pg::kGEQLink, b, mask);
    const uint32_t n = Params(el, elem::kGEQ);
    for (uint32_t p = 0; p < n; ++p)
        Set(el, elem::kGEQ, follower, p, Get(el, elem::kGEQ, leader, p), mask);
    // Key select has two channels per unit, left at 2 * unit and right at 2 * unit + 1; here the
    // left one is copied.
    Set(el, elem::kBackupKeySelectGEQ, 2 * follower, 0, Get(el, elem::kBackupKeySelectGEQ, 2 * leader, 0),
        mask | 2);
}

void GEQFlatJob(CElement** el, uint32_t unit, uint32_t first, uint32_t countParam, uint32_t mask) {
    // The object lives until the function returns, so all the writes of the job run under it.
    RecallingScope notRecalling(el, false);
    for (uint32_t p = first; p < first + kBands; ++p) {
        Set(el, elem::kGEQ, unit, p, 0, mask);
        GEQLinkJob(el, unit, p, 0, mask);
    }
    // A flat side spends no bands, so its count goes back to the maximum. Being written after the
    // loop, this is the value that stands.
    Set(el, elem::kGEQ, unit, countParam, Max(el, elem::kGEQ, unit, countParam), mask);
}

// Makes one side of a unit equal to the other: the 31 gains, the band count, the on switch and the
// key select.
void CopySide(CElement** el, uint32_t unit, bool leftToRight, uint32_t mask) {
    const uint32_t from = leftToRight ? pg::kGEQGainL1 : pg::kGEQGainR1;
    const uint32_t to = leftToRight ? pg::kGEQGainR1 : pg::kGEQGainL1;
    for (uint32_t i = 0; i < kBands; ++i)
        Set(el, elem::kGEQ, unit, to + i, Get(el, elem::kGEQ, unit, from + i), mask);
    // Arguments are given in left, right order whatever the direction; the lambda picks source and
    // target.
    auto copy = [&](uint32_t l, uint32_t r) {
        Set(el, elem::kGEQ, unit, leftToRight ? r : l, Get(el, elem::kGEQ, unit, leftToRight ? l : r), mask);
    };
    copy(pg::kAvailableBandsL, pg::kAvailableBandsR);
    copy(pg::kGEQOnL, pg::kGEQOnR);
    // For unit 3 the left side is key select channel 6 and the right side channel 7.
    const uint32_t side = leftToRight ? 2 * unit : 2 * unit + 1;
    Set(el, elem::kBackupKeySelectGEQ, Partner(side), 0, Get(el, elem::kBackupKeySelectGEQ, side, 0),
        mask | 2);
}

// True while equaliser data arrives as a whole, either from a library recall of number 0 or
// because the collection is setting its current data. GEQProc uses it to keep such data from
// changing what is mounted.
bool GraphicEQDelivering(CElement** el) {
    CMixerMemory* m = Memory(el);
    if (m == nullptr)
        return false;
    // The start value differs from 0, so a library that reports a recall without filling in the
    // number does not pass the test.
    uint16_t number = 0xFFFF;
    CLibraryBase* lib = m->GetLibrary(library::kGEQ);
    if (lib && lib->GetLibRecalling(&number) && number == 0)
        return true;
    // The index is checked against the collection count before the array is read.
    CCollectionBase* col = block::kGEQCol < static_cast<int>(m->GetNumCollections())
                               ? m->GetCollections()[block::kGEQCol]
                               : nullptr;
    return col && col->SettingCurrentData();
}

} // namespace

// Clears what belonged to the old mount and prepares the new one: equaliser, link, effect,
// parametric equaliser and finally the patches around the unit.
bool RackMountProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t u = rec->channel;
    // The store still holds the old mount `c` while the record brings the new one `g`. Cleaning up
    // depends on `c`, so this has to run before the new value is stored.
    const int32_t c = Get(el, rec->element, u, rec->param), g = rec->value;
    auto geq = [](int32_t t) { return t == kMountGEQ || t == kMountFlexGEQ; };
    // Applies when an equaliser arrives as well as when one leaves, so neither a new unit nor a
    // vacated one keeps old curves. The flex type is set after the reset, which would otherwise
    // undo it.
    if (geq(g) || geq(c)) {
        ResetAll(el, elem::kGEQ, u, mask);
        if (g == kMountFlexGEQ)
            Set(el, elem::kGEQ, u, pg::kGEQType, 1, mask);
        Set(el, elem::kBackupKeySelectGEQ, 2 * u, 0, 0, mask);
        Set(el, elem::kBackupKeySelectGEQ, 2 * u + 1, 0, 0, mask);
    }
    // The partner's link goes too, otherwise it would keep the number of a group this unit has
    // left.
    if (c == kMountGEQ) {
        Set(el, elem::kGEQ, u, pg::kGEQLink, 0, mask);
        Set(el, elem::kGEQ, Partner(u), pg::kGEQLink, 0, mask);
    }
    // The unit test also keeps the unsigned subtraction below from wrapping. Unit 6 gives effect
    // channel 2.
    if ((c == kMountEffect || g == kMountEffect) && u >= kFirstEffectUnit) {
        const uint32_t fx = u - kFirstEffectUnit;
        namespace pe = param::kEffect;
        Set(el, elem::kEffect, fx, pe::kEffectType, Default(el, elem::kEffect, fx, pe::kEffectType), mask);
        ResetAll(el, elem::kEffect, fx, mask);
        // Marked explicitly, so the type is flagged for a newly mounted effect even if the reset
        // left its value as it was.
        if (g == kMountEffect)
            MarkDirty(el, elem::kEffect, fx, pe::kEffectType, mask);
        // A cue still on for the effect being removed is switched off.
        if (c == kMountEffect && Get(el, elem::kSetupCueEffect, fx, 0) != 0)
            FullWrite(el, elem::kSetupCueEffect, fx, 0, 0, mask);
    }
    if (c == kMountPEQ && g != kMountPEQ)
        ResetAll(el, elem::kPEQ, u, mask);
    // An empty unit had nothing patched to it. Otherwise both inputs are cleared and both outputs
    // are taken out of every patch: for unit 2 these are codes 109 and 110.
    if (c != kMountEmpty) {
        namespace pr = param::kPatchOutRackSrc;
        Set(el, elem::kPatchOutRackSrc, u, pr::kRackIn1, 0, mask);
        Set(el, elem::kPatchOutRackSrc, u, pr::kRackIn2, 0, mask);
        for (int32_t side = 0; side < 2; ++side)
            FreeRackOutput(el, kFirstRackOut + 2 * static_cast<int32_t>(u) + side, 0xFFFF, 0, mask);
    }
    return true;
}

// Handles writes to one equaliser unit. Settings spread in two ways: to other units with the same
// link number through GEQLinkJob, and between the left and right side of a flex unit whose sides
// are linked. Flat triggers and direct writes of a band count return false, the rest true.
bool GEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t u = rec->channel, p = rec->param;
    const int32_t v = rec->value;
    const bool lrLinked = Get(el, elem::kGEQ, u, pg::kGEQLRLink) != 0;
    const int32_t mount = Mount(el, u);
    const bool flexLR = lrLinked && mount == kMountFlexGEQ;
    switch (p) {
    case pg::kGEQType:
        if (mount == kMountGEQ || (mount == kMountFlexGEQ && !GraphicEQDelivering(el))) {
            // The mount's related proc is called before the new mount is stored, because a proc
            // such as RackMountProc compares the stored old mount with the incoming one. In the
            // reverse order it would see no change.
            DoRelated(el, elem::kRackMount, u, 0, v + 1, mask);
            Set(el, elem::kRackMount, u, 0, v + 1, mask);
        } else if (mount == kMountFlexGEQ) {
            // While equaliser data is being delivered to a flex unit, the incoming type is
            // replaced by the flex type, so the mount stays as it is.
            rec->value = 1;
        }
        return true;
    case pg::kGEQLink:
        if (v != 0) {
            GEQLinkOnJob(el, v, mask);
        } else {
            // The link number being given up is still in the store, and it finds the other members
            // of the group. This unit is left out because the record itself carries its 0. If it
            // was not linked, the loop just writes 0 over 0.
            const int32_t old = Get(el, elem::kGEQ, u, pg::kGEQLink);
            const uint32_t n = Channels(el, elem::kGEQ);
            for (uint32_t w = 0; w < n; ++w)
                if (w != u && Get(el, elem::kGEQ, w, pg::kGEQLink) == old)
                    Set(el, elem::kGEQ, w, pg::kGEQLink, 0, mask);
        }
        return true;
    case pg::kGEQLRLink:
        // 1 copies left to right and 2 copies right to left; with any other value both sides keep
        // their settings.
        if (v == 1 || v == 2)
            CopySide(el, u, v == 1, mask);
        return true;
    case pg::kGEQOnL:
        // The left switch goes to linked units, whereas the right switch below is passed just to
        // the other side of a flex unit.
        GEQLinkJob(el, u, p, v, mask);
        if (flexLR)
            Set(el, elem::kGEQ, u, pg::kGEQOnR, v, mask);
        return true;
    case pg::kGEQOnR:
        if (flexLR)
            Set(el, elem::kGEQ, u, pg::kGEQOnL, v, mask);
        return true;
    case pg::kGEQFlatL:
    case pg::kGEQFlatR: {
        // Flat works as a trigger: the written value is not looked at. With linked sides on a flex
        // unit the opposite side is flattened as well, with its own count.
        const bool left = p == pg::kGEQFlatL;
        GEQFlatJob(el, u, left ? pg::kGEQGainL1 : pg::kGEQGainR1,
                   left ? pg::kAvailableBandsL : pg::kAvailableBandsR, mask);
        if (flexLR)
            GEQFlatJob(el, u, left ? pg::kGEQGainR1 : pg::kGEQGainL1,
                       left ? pg::kAvailableBandsR : pg::kAvailableBandsL, mask);
        MarkDirty(el, rec->element, u, p, kMomentaryMask);
        return false;
    }
    // The counts are derived from the gains further down and from the flat job, so a write from
    // outside is turned away.
    case pg::kAvailableBandsL:
    case pg::kAvailableBandsR:
        return false;
    default:
        break;
    }
    // Beyond this point `p` is a band gain of the left or right side.
    if (p < pg::kGEQGainL1 || p >= pg::kGEQGainR1 + kBands)
        return true;
    // Must be read before GEQLinkJob, which also writes the new value to this unit when it is
    // linked. Read afterwards, `old` would equal `v` and the band count would not move.
    const int32_t old = Get(el, elem::kGEQ, u, p);
    GEQLinkJob(el, u, p, v, mask);
    // Band counting and side linking below concern flex units alone.
    if (mount != kMountFlexGEQ)
        return true;
    const bool left = p < pg::kGEQGainR1;
    // The same band on the other side lies kBands parameters away, upwards from left and downwards
    // from right.
    if (lrLinked)
        Set(el, elem::kGEQ, u, left ? p + kBands : p - kBands, v, mask);
    // A band costs one when its gain leaves 0 and is given back when it returns to 0. With a count
    // of 10, going from 0 to 3 gives 9, while going from 3 to 5 changes nothing.
    if ((old == 0) != (v == 0)) {
        // A flex unit has a fixed number of bands to spend; the count never leaves its range.
        const uint32_t countParam = left ? pg::kAvailableBandsL : pg::kAvailableBandsR;
        const int32_t count =
            std::clamp(Get(el, elem::kGEQ, u, countParam) + (v != 0 ? -1 : 1),
                       Min(el, elem::kGEQ, u, countParam), Max(el, elem::kGEQ, u, countParam));
        Set(el, elem::kGEQ, u, countParam, count, mask);
        // Linked sides have equal curves, so the other side receives the finished count instead of
        // being counted again.
        if (lrLinked)
            Set(el, elem::kGEQ, u, left ? pg::kAvailableBandsR : pg::kAvailableBandsL, count, mask);
    }
    return true;
}

// Two channels belong to each unit, so channel 5 is the right side of unit 2. On a flex unit with
// linked sides the other side follows. On a linked plain unit the expression drops the side bit
// and flips the unit's lowest bit: channel 4 goes to 6 and channel 6 to 4, the left channel of the
// neighbouring unit.
bool BackupKeySelectGEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t c = rec->channel, u = c / 2;
    const int32_t mount = Mount(el, u);
    if (mount == kMountFlexGEQ && Get(el, elem::kGEQ, u, pg::kGEQLRLink) != 0)
        Set(el, rec->element, Partner(c), rec->param, rec->value, mask);
    else if (mount == kMountGEQ && Get(el, elem::kGEQ, u, pg::kGEQLink) != 0)
        Set(el, rec->element, (c & ~1u) ^ 2u, rec->param, rec->value, mask);
    return true;
}

bool EffectProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace pe = param::kEffect;
    // A title is spread over several parameters, so a change to one marks the others too and the
    // text goes out whole.
    if (rec->param <= pe::kTitle4) {
        for (uint32_t k = pe::kTitle1; k <= pe::kTitle4; ++k)
            if (k != rec->param)
                MarkDirty(el, rec->element, rec->channel, k, mask);
        return true;
    }
    // A new type brings its parameters back to default. This is skipped during a recall, where it
    // would overwrite values the recall has already delivered.
    if (rec->param == pe::kEffectType && !Recalling(el)) {
        // The new type is stored first, so the defaults below are asked for with it in place.
        SetSelf(el, *rec, mask);
        const uint32_t n = Params(el, rec->element);
        // The type itself and the range from kEffectBPM to kEffectReserved keep their values.
        for (uint32_t k = 0; k < n; ++k)
            if (k != pe::kEffectType && (k < pe::kEffectBPM || k > pe::kEffectReserved))
                Set(el, rec->element, rec->channel, k, Default(el, rec->element, rec->channel, k), mask);
    }
    return true;
}

// Keeps the rack input source and the insert switch in step when an insert patch is written.
// PatchOutRackSrcProc does the same from the rack side.
bool PatchInRackDstProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const InsertKind* k = InsertOf(rec->element);
    if (k == nullptr || rec->param != 0)
        return true;
    // The stored patch is still the old one here, which is what shows that a rack output is being
    // given up.
    const int32_t v = rec->value, old = Get(el, rec->element, rec->channel, 0);
    if (RackOutput(v)) {
        // Code 112 is 7 above the first rack output, so it is side 1 of unit 3.
        const uint32_t r = static_cast<uint32_t>(v - kFirstRackOut) / 2,
                       side = static_cast<uint32_t>(v - kFirstRackOut) & 1u;
        if (!GEQMounted(el, r))
            return true;
        // An output feeds one destination at a time, so other users lose it. The address being
        // written is spared, as its patch is arriving with this record.
        FreeRackOutput(el, v, rec->element, rec->channel, mask);
        // The source code is built from the insert's range: mix channel 4 becomes 127 + 4 = 131.
        Set(el, elem::kPatchOutRackSrc, r, side, k->firstCode + static_cast<int32_t>(rec->channel), mask);
        Set(el, k->insertSwitch, rec->channel, 0, 1, mask);
    } else if (RackOutput(old)) {
        // Reached when the insert goes from a rack output to something else: the unit loses this
        // source and the insert is switched off.
        const uint32_t r = static_cast<uint32_t>(old - kFirstRackOut) / 2,
                       side = static_cast<uint32_t>(old - kFirstRackOut) & 1u;
        if (!GEQMounted(el, r))
            return true;
        Set(el, elem::kPatchOutRackSrc, r, side, 0, mask);
        Set(el, k->insertSwitch, rec->channel, 0, 0, mask);
    }
    return true;
}

namespace {

// The insert patch and channel an insert-out code names; false for any other code.
bool InsertOut(int32_t code, const InsertKind** kind, uint32_t* ch) {
    // On success `ch` counts from 0 within the range, so 145 is matrix channel 2. On failure both
    // outputs stay unset and must not be read.
    for (const auto& k : kInserts)
        if (code >= k.firstCode && code <= k.lastCode) {
            *kind = &k;
            *ch = static_cast<uint32_t>(code - k.firstCode);
            return true;
        }
    return false;
}

} // namespace

// Choosing an insert as the source of a mounted equaliser also patches the equaliser's matching
// output back into that insert and switches it on. Units with another mount, and parameters above
// the two inputs, are left alone.
bool PatchOutRackSrcProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t r = rec->channel, s = rec->param;
    if (!GEQMounted(el, r) || s > 1)
        return true;
    // Input `s` belongs to the output of the same side: unit 3, input 1 gives 105 + 6 + 1 = 112.
    const int32_t out = kFirstRackOut + 2 * static_cast<int32_t>(r) + static_cast<int32_t>(s);
    const InsertKind* kind;
    uint32_t ch;
    if (InsertOut(rec->value, &kind, &ch)) {
        // Freeing comes first, since it spares no address and would otherwise remove the new patch
        // again. It also releases the insert that used this output before.
        FreeRackOutput(el, out, 0xFFFF, 0, mask);
        Set(el, kind->patch, ch, 0, out, mask);
        SetInsertSwitch(el, kind->insertSwitch, ch, 1, mask);
    } else if (InsertOut(Get(el, rec->element, r, s), &kind, &ch)) {
        // The old insert is unpatched just if it still takes this output. If it is already empty
        // only its switch goes off, and if something else has been patched there since, both patch
        // and switch stay.
        const int32_t current = Get(el, kind->patch, ch, 0);
        if (current == out) {
            Set(el, kind->patch, ch, 0, 0, mask);
            SetInsertSwitch(el, kind->insertSwitch, ch, 0, mask);
        } else if (current == 0) {
            SetInsertSwitch(el, kind->insertSwitch, ch, 0, mask);
        }
    }
    return true;
}

namespace {

namespace ph = param::kBackupInputHA;

// The head-amp address that a proxy parameter mirrors: gain, phantom, high-pass switch or frequency.
const HAAddress& TargetOf(const HAAddress a[4], uint32_t proxyParam) {
    // The order gain, phantom, high-pass switch, frequency is the one in which PatchInInputProc
    // reads the same array. The result refers into the caller's array and is valid as long as that
    // is.
    switch (proxyParam) {
    case ph::kHAGain:
        return a[0];
    case ph::kHAPhantom:
        return a[1];
    case ph::kESHPF:
        return a[2];
    default:
        return a[3];
    }
}

// Carries a proxy value to the real head amp, found through the input's current patch. An input
// whose source has no head amp is skipped.
void WriteHeadAmp(CElement** el, uint32_t ch, uint32_t proxyParam, int32_t value, uint32_t mask) {
    HAAddress a[4];
    if (!ConnectedHAInfo(el, static_cast<uint32_t>(Get(el, elem::kPatchInInput, ch, 0)), a))
        return;
    const HAAddress& t = TargetOf(a, proxyParam);
    FullWrite(el, t.element, t.channel, t.param, value, mask);
}

// Called for a group member. The value is read back from the member's own proxy, so members whose
// gains differ each send their own to their head amp.
void BackupInputHAProc_Xtra(CElement** el, uint32_t param, uint32_t, uint32_t member, uint32_t mask) {
    WriteHeadAmp(el, member, param, Get(el, elem::kBackupInputHA, member, param), mask);
}

} // namespace

// Loads the input's proxy from the head amp of the new source. The source comes from the record,
// as the store still has the old patch. Without a head amp the proxy is marked unconnected and its
// phantom cleared, while gain and high-pass settings stay.
bool PatchInInputProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    HAAddress a[4];
    const uint32_t ch = rec->channel;
    if (ConnectedHAInfo(el, static_cast<uint32_t>(rec->value), a)) {
        auto read = [&](const HAAddress& x) { return Get(el, x.element, x.channel, x.param); };
        Set(el, elem::kBackupInputHA, ch, ph::kHAPhantom, read(a[1]), mask);
        Set(el, elem::kBackupInputHA, ch, ph::kHAGain, read(a[0]), mask);
        Set(el, elem::kBackupInputHA, ch, ph::kHAConnected, 1, mask);
        Set(el, elem::kBackupInputHA, ch, ph::kESHPF, read(a[2]), mask);
        Set(el, elem::kBackupInputHA, ch, ph::kESHPFFreq, read(a[3]), mask);
    } else {
        Set(el, elem::kBackupInputHA, ch, ph::kHAConnected, 0, mask);
        Set(el, elem::kBackupInputHA, ch, ph::kHAPhantom, 0, mask);
    }
    return true;
}

// The reverse of WriteHeadAmp: a head amp change goes to the proxy of every input patched to it,
// which can be several. Source codes start at 1 for head amp 0, because 0 means unpatched. The
// parameter number is passed on unchanged, so the head amp and proxy numbering must agree.
bool InputHAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const int32_t source = static_cast<int32_t>(rec->channel) + 1;
    const uint32_t n = Channels(el, elem::kPatchInInput);
    for (uint32_t i = 0; i < n; ++i)
        if (Get(el, elem::kPatchInInput, i, 0) == source)
            Set(el, elem::kBackupInputHA, i, rec->param, rec->value, mask);
    return true;
}

// Sends a proxy change to the group and then to the channel's own head amp. It returns false if
// the input has no head amp or the group spread reports a negative result, and in both cases its
// own head amp is not written.
bool BackupInputHAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param > ph::kESHPF)
        return true;
    HAAddress a[4];
    if (!ConnectedHAInfo(el, static_cast<uint32_t>(Get(el, elem::kPatchInInput, rec->channel, 0)), a))
        return false;
    const GroupExtra extra{BackupInputHAProc_Xtra, rec->param, static_cast<uint32_t>(rec->value)};
    if (SpreadToGroup(el, mask, rec, &extra, nullptr, kChannelReferenceMap) < 0)
        return false;
    WriteHeadAmp(el, rec->channel, rec->param, rec->value, mask);
    return true;
}

namespace {

namespace pw = param::kWK370;
constexpr uint32_t kConverterChannels = 8;
// Converter gains are brought to multiples of this when the type becomes 2.
constexpr int32_t kGainStep = 6;

// Proxy parameter 0 takes a phantom switch, 1 a gain.
void CopyWK370ParamtoHAProxy(CElement** el, uint32_t unit, uint32_t k, int32_t value, uint32_t mask,
                             uint32_t proxyParam) {
    // Port 0 means the converter is not assigned, so no input can be patched to it.
    const int32_t port = Get(el, elem::kSetupWK370, unit, param::kSetupWK370::kWK370Port);
    if (port == 0)
        return;
    // Each port takes eight consecutive source codes: port 1 starts at 57, and channel index 3 on
    // port 2 is 49 + 16 + 3 = 68.
    const int32_t code = 49 + 8 * port + static_cast<int32_t>(k);
    const uint32_t n = Channels(el, elem::kPatchInInput);
    for (uint32_t i = 0; i < n; ++i)
        if (Get(el, elem::kPatchInInput, i, 0) == code)
            Set(el, elem::kBackupInputHA, i, proxyParam, value, mask);
}

// Type 2 needs gains in whole steps; other types leave them alone. A rounded gain is also copied
// to the proxies of the inputs that use it.
void WK370TypeProc(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    if (rec.value != 2)
        return;
    const uint32_t u = rec.channel;
    for (uint32_t k = 0; k < kConverterChannels; ++k) {
        const uint32_t p = pw::kWK370Gain1 + k;
        const int32_t g = Get(el, elem::kWK370, u, p);
        const int32_t r = g % kGainStep;
        if (r == 0)
            continue;
        // A remainder of half a step or more goes up: 10 has remainder 4 and becomes 12, while 8
        // has remainder 2 and becomes 6. The clamp then keeps the result within the parameter's
        // range.
        const int32_t rounded = std::clamp(r >= kGainStep / 2 ? g + kGainStep - r : g - r,
                                           Min(el, elem::kWK370, u, p), Max(el, elem::kWK370, u, p));
        Set(el, elem::kWK370, u, p, rounded, mask);
        CopyWK370ParamtoHAProxy(el, u, k, rounded, mask, ph::kHAGain);
    }
}

} // namespace

bool WK370Proc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    CMixerMemory* m = Memory(el);
    CLibraryBase* headAmps = m ? m->GetLibrary(library::kHeadAmp) : nullptr;
    // While the head amp library is recalling, ganging, rounding and proxy copies are all left
    // out.
    if (headAmps && headAmps->GetLibRecalling(nullptr))
        return true;
    const uint32_t u = rec->channel, p = rec->param;
    if (p >= pw::kWK370Gain1 && p <= pw::kWK370Gain8) {
        const uint32_t k = p - pw::kWK370Gain1;
        // One gang switch serves two neighbouring channels, so indices 2 and 3 both use the second
        // one.
        if (Get(el, elem::kWK370, u, pw::kWK370GainGang12 + k / 2) != 0) {
            const uint32_t q = pw::kWK370Gain1 + Partner(k);
            const int32_t old = Get(el, elem::kWK370, u, p), h = Get(el, elem::kWK370, u, q);
            const int32_t lo = Min(el, elem::kWK370, u, q), hi = Max(el, elem::kWK370, u, q);
            // Ganged gains move by the same amount, limited to what the partner can still take.
            // From 10 to 20 with the partner at 25 and a maximum of 30, the step shrinks to 5:
            // this gain becomes 15 and the partner 30.
            const int32_t d = std::clamp(rec->value - old, lo - h, hi - h);
            // The record is changed in place, so the proxy copy below uses the reduced value as
            // well.
            rec->value = old + d;
            Set(el, elem::kWK370, u, q, h + d, mask);
            CopyWK370ParamtoHAProxy(el, u, Partner(k), h + d, mask, ph::kHAGain);
        }
        CopyWK370ParamtoHAProxy(el, u, k, rec->value, mask, ph::kHAGain);
    } else if (p >= pw::kWK370Phantom1 && p <= pw::kWK370Phantom8) {
        CopyWK370ParamtoHAProxy(el, u, p - pw::kWK370Phantom1, rec->value, mask, ph::kHAPhantom);
    } else if (p == pw::kWK370Type) {
        WK370TypeProc(el, *rec, mask);
    }
    return true;
}

bool WK370SetupProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace ps = param::kWK370Setup;
    if (rec->param == ps::kIdentify) {
        // The identify state is shared by a unit and its partner.
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    } else if (rec->param == ps::kWK370Port && rec->value != 0) {
        // A port belongs to one converter, so another unit holding it is set back to 0. Several
        // units may have port 0, which is why it is excluded above.
        const uint32_t n = Channels(el, rec->element);
        for (uint32_t w = 0; w < n; ++w)
            if (w != rec->channel && Get(el, rec->element, w, ps::kWK370Port) == rec->value)
                Set(el, rec->element, w, ps::kWK370Port, 0, mask);
    }
    return true;
}

bool SetupWK370Proc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Set(el, elem::kWK370Setup, rec->channel, rec->param, rec->value, mask);
    // Stored before the proxies are updated, so that the update runs with the new setting in
    // place.
    SetSelf(el, *rec, mask);
    UpdateHAProxy(el, mask);
    return true;
}

bool SetupWK370TypeProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Set(el, elem::kWK370, rec->channel, pw::kWK370Type, rec->value, mask);
    // The rounding is called directly with a record made for the converter element, so the library
    // recall test in WK370Proc does not apply on this path.
    WK370TypeProc(el, ElemParamRec{elem::kWK370, rec->channel, pw::kWK370Type, rec->value}, mask);
    return true;
}

namespace {

// Terminal 3 is the port the converter's communication takes.
constexpr int32_t kConverterTerminal = 3;

// Terminal 1 clashes whatever the port numbers, while other terminals need equal ports too: 2/1
// against 2/1 clashes, 2/1 against 2/3 does not.
bool Clash(int32_t t1, int32_t n1, int32_t t2, int32_t n2) {
    // Terminal 0 assigns nothing, so it never clashes.
    return t1 != 0 && t1 == t2 && (t1 == 1 || n1 == n2);
}

// The write is not stored yet, so the changed half comes from the record and the other half from
// the store. For parameters above 1 the outputs stay unset and false is returned.
bool GetMIDITerminalAndPort(CElement** el, const ElemParamRec& rec, int32_t* t, int32_t* n) {
    if (rec.param == 0) {
        *t = rec.value;
        *n = Get(el, rec.element, rec.channel, 1);
    } else if (rec.param == 1) {
        *t = Get(el, rec.element, rec.channel, 0);
        *n = rec.value;
    } else {
        return false;
    }
    return true;
}

void ResetMIDITerminalAndPort(CElement** el, uint32_t element, uint32_t ch, int32_t t, int32_t n,
                              uint32_t mask) {
    // The newest assignment wins: the stored one is cleared to terminal 0, port 0 if it collides.
    if (!Clash(Get(el, element, ch, 0), Get(el, element, ch, 1), t, n))
        return;
    Set(el, element, ch, 0, 0, mask);
    Set(el, element, ch, 1, 0, mask);
}

} // namespace

bool WK370CommPortProc(CElement** el, ElemParamRec* rec, uint32_t) {
    if (rec->param != 0 || rec->value != 1)
        return true;
    // When the converter claims its terminal, MIDI receive and transmit give it up. Just the
    // terminal is cleared; their port numbers stay.
    for (uint32_t e : {uint32_t(elem::kSetupMIDIRx), uint32_t(elem::kSetupMIDITx)})
        if (Get(el, e, 0, 0) == kConverterTerminal)
            Set(el, e, 0, 0, 0, 0);
    return true;
}

namespace {

// The thru output that competes with the receive, transmit and host ports is the thru element's last channel
// (the console's image keeps a single one).
uint32_t ThruOutput(CElement** el) {
    // The test keeps 0 - 1 from wrapping to a huge channel number when the element has no
    // channels.
    const uint32_t n = Channels(el, elem::kSetupMIDIThruPort);
    return n ? n - 1 : 0;
}

} // namespace

// Clears a thru output or host port that collides with the new receive or transmit setting.
// Receive and transmit are not compared with each other, so they may share a terminal.
bool MIDIRxTxProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    int32_t t, n;
    if (!GetMIDITerminalAndPort(el, *rec, &t, &n))
        return true;
    ResetMIDITerminalAndPort(el, elem::kSetupMIDIThruPort, ThruOutput(el), t, n, mask);
    ResetMIDITerminalAndPort(el, elem::kSetupDewardenPort, 0, t, n, mask);
    // The counterpart of WK370CommPortProc: taking terminal 3 for MIDI switches the converter's
    // communication off it.
    if (rec->param == 0 && rec->value == kConverterTerminal && Get(el, elem::kSetupWK370CommPort, 0, 0) == 1)
        Set(el, elem::kSetupWK370CommPort, 0, 0, 0, 0);
    return true;
}

bool MIDIThruPortProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    int32_t t, n;
    if (!GetMIDITerminalAndPort(el, *rec, &t, &n))
        return true;
    const uint32_t out = ThruOutput(el);
    // The last thru channel competes with the other thru channels and with the receive, transmit
    // and host ports. Any other thru channel is compared with the last one alone.
    if (rec->channel == out) {
        for (uint32_t ch = 0; ch < out; ++ch)
            ResetMIDITerminalAndPort(el, elem::kSetupMIDIThruPort, ch, t, n, mask);
        ResetMIDITerminalAndPort(el, elem::kSetupMIDIRx, 0, t, n, mask);
        ResetMIDITerminalAndPort(el, elem::kSetupMIDITx, 0, t, n, mask);
        ResetMIDITerminalAndPort(el, elem::kSetupDewardenPort, 0, t, n, mask);
    } else {
        ResetMIDITerminalAndPort(el, elem::kSetupMIDIThruPort, out, t, n, mask);
    }
    return true;
}

// The same rule seen from this port: receive, transmit and the last thru output yield to its new
// assignment.
bool DewardenPortProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    int32_t t, n;
    if (!GetMIDITerminalAndPort(el, *rec, &t, &n))
        return true;
    ResetMIDITerminalAndPort(el, elem::kSetupMIDIRx, 0, t, n, mask);
    ResetMIDITerminalAndPort(el, elem::kSetupMIDITx, 0, t, n, mask);
    ResetMIDITerminalAndPort(el, elem::kSetupMIDIThruPort, ThruOutput(el), t, n, mask);
    return true;
}
