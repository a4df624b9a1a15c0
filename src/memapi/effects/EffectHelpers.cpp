/*
 * Brings stored effect units back into agreement after a recall or paste. Each fix-up checks the
 * unit's type, reads its parameter words from the store, and writes corrected or derived values
 * back. The recall and paste entry points choose the units from the kind and library numbers,
 * while the utility flags are worked out from the allocation of units 0 and 1 together with the
 * sampling rate. The store's edit-flag mask and recalling state are shared, so fix-ups that change
 * them put the earlier values back.
 */
#include "EffectHelpers.h"

#include "EffectStore.h"
#include "FxVocabulary.h"
#include "MemIds.h"

#include <algorithm>

namespace fx {

namespace {

constexpr int kP1 = param::kEffect::kEffectParam1;

int typeOf(IEffectStore& s, int unit) {
    return s.get(elem::kEffect, unit, param::kEffect::kEffectType);
}
int fsOf(IEffectStore& s) {
    return s.get(elem::kBackupCurrentFs, 0, param::kBackupCurrentFs::kCurrentFs);
}

// Which units can run, by rate row, allocation type and unit (0xFF: cannot run).
constexpr uint8_t kDspAssign[2][5][4] = {{{0x00, 0x00, 0x01, 0x01},
                                          {0x00, 0x00, 0x01, 0xFF},
                                          {0x00, 0xFF, 0x01, 0x01},
                                          {0x00, 0xFF, 0x01, 0xFF},
                                          {0x00, 0xFF, 0xFF, 0xFF}},
                                         {{0x00, 0xFF, 0x01, 0xFF},
                                          {0x00, 0xFF, 0xFF, 0xFF},
                                          {0x00, 0xFF, 0xFF, 0xFF},
                                          {0x00, 0xFF, 0xFF, 0xFF},
                                          {0x00, 0xFF, 0xFF, 0xFF}}};

// Saves the edit-flag mask (and optionally sets Recalling) for one fix-up, restoring both after.
class FixupScope {
public:
    FixupScope(IEffectStore& s, bool recalling) : mStore(s), mRecalling(recalling) {
        mEdit = s.setEditFlagMask(false);
        if (recalling)
            mWasRecalling = s.setRecalling(true);
    }
    // Runs on each way out of the fix-up and undoes the changes in reverse order.
    ~FixupScope() {
        if (mRecalling)
            mStore.setRecalling(mWasRecalling);
        mStore.setEditFlagMask(mEdit);
    }

private:
    IEffectStore& mStore;
    bool mRecalling;
    bool mEdit = false;
    // Meaningful only when mRecalling is true, since otherwise the store's state was never
    // changed.
    bool mWasRecalling = false;
};

// A rack mount type other than 3, or an effect type without a table row, counts as allocation 1.
int allocationOf(IEffectStore& s, int unit) {
    if (s.get(elem::kRackMount, unit + 4, param::kRackMount::kRackMountType) != 3)
        return 1;
    const fxdata::TypeRow* row = typeRow(typeOf(s, unit));
    return row ? row->allocation : 1;
}

} // namespace

// Copies the parameters and BPM to the backup element as the base for tempo-linked edits. The
// hasTempo test must come first, because the type then indexes kTypes directly.
void InitTempoPrmBase(IEffectStore& s, int unit) {
    const int type = typeOf(s, unit);
    if (!hasTempo(type))
        return;
    const bool was = s.setRecalling(true);
    for (int i = 0; i < fxdata::kTypes[type].count; ++i)
        s.set(elem::kBackupEffect, unit, param::kBackupEffect::kEffectTempoBasePrm1 + i,
              s.get(elem::kEffect, unit, kP1 + i), fxmask::kNoSend, 0);
    s.set(elem::kBackupEffect, unit, param::kBackupEffect::kEffectTempoBaseBPM,
          s.get(elem::kEffect, unit, param::kEffect::kEffectBPM), fxmask::kNoSend, 0);
    s.setRecalling(was);
}

// Limits start, end and loop to the rate's maximum and keeps loop between the other two, even when
// start lies after end: 800, 200 and loop 900 give loop 800. Both copies, at offsets 5-7 and
// 12-14, are rewritten so they match.
void frzClipSample(IEffectStore& s, int unit) {
    if (typeOf(s, unit) != kFreeze)
        return;
    FixupScope scope(s, false);
    const uint32_t limit = freezeLimit(fsOf(s));
    const auto read = [&](int offset) {
        // The unsigned cast makes a negative word very large, so it ends up at the limit.
        return std::min(static_cast<uint32_t>(s.get(elem::kEffect, unit, kP1 + offset)), limit);
    };
    const uint32_t start = read(5), end = read(6);
    uint32_t loop = read(7);
    loop = start < end ? std::min(end, std::max(loop, start)) : std::max(end, std::min(start, loop));
    const uint32_t v[3] = {start, end, loop};
    for (int i = 0; i < 3; ++i) {
        s.set(elem::kEffect, unit, kP1 + 5 + i, static_cast<int32_t>(v[i]), fxmask::kAll, 0);
        s.set(elem::kEffect, unit, kP1 + 12 + i, static_cast<int32_t>(v[i]), fxmask::kAll, 0);
    }
}

void reelPairFixup(IEffectStore& s, int unit) {
    if (typeOf(s, unit) != kReelPair)
        return;
    FixupScope scope(s, true);
    const int32_t rec = s.get(elem::kEffect, unit, kP1 + 1);
    const int32_t rep = s.get(elem::kEffect, unit, kP1 + 5);
    // The sum is kept to 16 bits: 65000 + 1000 is stored as 464.
    s.set(elem::kEffect, unit, kP1 + 12, (rec + rep) & 0xFFFF, fxmask::kAll, 0);
    s.set(elem::kEffect, unit, kP1 + 11, rec, fxmask::kAll, 0);
}

void tone9Fixup(IEffectStore& s, int unit) {
    if (typeOf(s, unit) != kTone9)
        return;
    FixupScope scope(s, true);
    const int32_t limit = isDoubleRate(fsOf(s)) ? 136 : 124;
    // Visits offsets 1, 5, 9, 13, 17 and 21 and only lowers values, so 130 becomes 124 at the
    // lower rates but stays at double rate.
    for (int o = 1; o <= 21; o += 4) {
        const int32_t v = s.get(elem::kEffect, unit, kP1 + o);
        if (v > limit)
            s.set(elem::kEffect, unit, kP1 + o, limit, fxmask::kAll, 0);
    }
}

// Combines the allocations of units 0 and 1 into a row number. The result indexes kDspAssign, so
// it must stay within 0 to 4; unlisted pairs fall back to 0.
int getAllocType(IEffectStore& s) {
    const int a = allocationOf(s, 0), c = allocationOf(s, 1);
    if (a == 1)
        return c == 2 ? 1 : 0;
    if (a == 2)
        return c == 1 ? 2 : c == 2 ? 3 : 0;
    if (a == 4 && c == 1)
        return 4;
    return 0;
}

void setAllocAndUtility(IEffectStore& s) {
    FixupScope scope(s, false);
    const int row = isDoubleRate(fsOf(s)) ? 1 : 0;
    const int alloc = getAllocType(s);
    // At double rate with allocation type 0, for example, units 0 and 2 get 1 and units 1 and 3
    // get 0.
    for (int u = 0; u < 4; ++u)
        s.set(elem::kEffect, u, param::kEffect::kEffectUtility, kDspAssign[row][alloc][u] != 0xFF ? 1 : 0,
              fxmask::kAll, 0);
}

void comnFixups(IEffectStore& s) {
    setAllocAndUtility(s);
    for (int u = 0; u < 4; ++u)
        InitTempoPrmBase(s, u);
    for (int u = 0; u < 4; ++u)
        reelPairFixup(s, u);
}

namespace {
// The tempo base is copied before the clamps, so it holds the values as they were stored.
void unitFixups(IEffectStore& s, int unit) {
    InitTempoPrmBase(s, unit);
    frzClipSample(s, unit);
    reelPairFixup(s, unit);
    tone9Fixup(s, unit);
}
} // namespace

void scnRecall(IEffectStore& s, uint32_t kind, uint32_t library, uint32_t unit) {
    if (kind != 1 && kind != 38 && kind != 39)
        return;
    if (library == 9) {
        if (unit > 3)
            return;
        InitTempoPrmBase(s, static_cast<int>(unit));
        // One unit's new type can change the allocation, so the flags of all four units are
        // recomputed.
        setAllocAndUtility(s);
        frzClipSample(s, static_cast<int>(unit));
        reelPairFixup(s, static_cast<int>(unit));
        tone9Fixup(s, static_cast<int>(unit));
    } else if (library == 0) {
        for (int u = 0; u < 4; ++u)
            unitFixups(s, u);
        setAllocAndUtility(s);
    }
}

void pasteFixups(IEffectStore& s, uint32_t kind, uint32_t library, uint32_t unit) {
    const bool effectLibrary = (kind == 1 || kind == 38) && library == 9;
    const bool block = kind == 37 && library == 19;
    // The range test is made on the unsigned number, before the cast to int.
    if ((effectLibrary || block) && unit <= 3)
        unitFixups(s, static_cast<int>(unit));
}

} // namespace fx
