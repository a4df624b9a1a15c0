// Store and recall procedures of the channel and head-amp libraries and of the stored blocks.
#include "CLibraryBase.h"
#include "ConsolePreferences.h"
#include "HeadAmpLookup.h"
#include "LibraryBlockProcs.h"
#include "MemResult.h"
#include "RulesFixture.h"

namespace {

namespace p = param;

class LibraryProcs : public RulesTest {
protected:
    // Dereferences the looked-up library without a check, so the kind must be one that Memory()
    // holds.
    CLibraryBase& Lib(uint32_t kind) { return *Memory().GetLibrary(kind); }
};

// Stores channel 3 in entry 5, changes the live values, then recalls. Only the fader returns to
// its stored 200. Pan mode stays at the later 2, the attenuator at attMin + 1, and the head-amp
// gain at the 7 written after the store.
TEST_F(LibraryProcs, AnInputChannelEntryKeepsPanModeAndAttenuator) {
    CLibraryBase& lib = Lib(library::kInputChannel);
    const uint32_t ch = 3;
    // Takes the static minimum, so that attMin and attMin + 1 are two distinct values next to the
    // lower limit.
    const int32_t attMin = Element(elem::kInputAttenuator).GetIndParamMinCore(0);
    SetRaw(elem::kInputPan, ch, p::kInputPan::kPanMode, 1);
    SetRaw(elem::kInputAttenuator, ch, 0, attMin);
    SetRaw(elem::kInputFader, ch, 0, 200);
    ASSERT_EQ(lib.Store(0, ch, 5, kPlaneMaskAll, 0), kMemOk);
    SetRaw(elem::kInputPan, ch, p::kInputPan::kPanMode, 2);
    SetRaw(elem::kInputAttenuator, ch, 0, attMin + 1);
    SetRaw(elem::kInputFader, ch, 0, 700);
    SetRaw(elem::kInputHA, ch, p::kInputHA::kHAGain, 7);
    ASSERT_EQ(lib.Recall(0, ch, 5, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kInputFader, ch, 0), 200);
    EXPECT_EQ(Raw(elem::kInputPan, ch, p::kInputPan::kPanMode), 2);
    EXPECT_EQ(Raw(elem::kInputAttenuator, ch, 0), attMin + 1);
    EXPECT_EQ(Raw(elem::kInputHA, ch, p::kInputHA::kHAGain), 7);
    // The library's own filter is back.
    DeliverFilter filter = nullptr;
    lib.GetDeliverFilter(&filter);
    EXPECT_EQ(filter, gDeliverFilterTable[2]);
}

// CH 1's head amp at -30 dB with +48V stored, recalled onto CH 10 (-62 dB, +48V off): the recall
// leaves CH 10's head amp alone, and what its head-amp display shows is that head amp, now and after
// a recall onto another channel or the refresh a model change makes.
TEST_F(LibraryProcs, AnInputChannelRecallShowsTheHeadAmpThatFeedsTheChannel) {
    namespace ha = p::kBackupInputHA;
    CLibraryBase& lib = Lib(library::kInputChannel);
    const uint32_t ch1 = 0, ch10 = 9, ch5 = 4;
    // Raw gain runs opposite to the level: raw = 10 - dB, so -30 dB is 40 and -62 dB is 72.
    const int32_t minus30 = 40, minus62 = 72;
    mem_UpdateHAProxy(Elements(), kPlaneMaskAll);
    // The writes go to kBackupInputHA and the asserts read them back from kInputHA. The store
    // below has the right head-amp values to capture only if Write carries them across.
    ASSERT_EQ(Write(elem::kBackupInputHA, ch1, ha::kHAGain, minus30), kMemOk);
    ASSERT_EQ(Write(elem::kBackupInputHA, ch1, ha::kHAPhantom, 1), kMemOk);
    ASSERT_EQ(Raw(elem::kInputHA, ch1, p::kInputHA::kHAGain), minus30);
    ASSERT_EQ(Raw(elem::kInputHA, ch1, p::kInputHA::kHAPhantom), 1);
    ASSERT_EQ(Raw(elem::kInputHA, ch10, p::kInputHA::kHAGain), minus62);
    ASSERT_EQ(lib.Store(0, ch1, 1, kPlaneMaskAll, 0), kMemOk);
    // Checks that the display copy in kBackupInputHA and the head amp in kInputHA hold the same
    // gain and phantom. It uses EXPECT, so one mismatch does not hide the others, and the trace
    // names the channel.
    const auto shownIsHeld = [&](uint32_t c, int32_t gain, int32_t phantom) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Raw(elem::kBackupInputHA, c, ha::kHAConnected), 1);
        EXPECT_EQ(Raw(elem::kInputHA, c, p::kInputHA::kHAGain), gain);
        EXPECT_EQ(Raw(elem::kInputHA, c, p::kInputHA::kHAPhantom), phantom);
        EXPECT_EQ(Raw(elem::kBackupInputHA, c, ha::kHAGain), gain);
        EXPECT_EQ(Raw(elem::kBackupInputHA, c, ha::kHAPhantom), phantom);
    };
    ASSERT_EQ(lib.Recall(0, ch10, 1, kPlaneMaskAll, false, 0), kMemOk);
    shownIsHeld(ch10, minus62, 0);
    ASSERT_EQ(lib.Recall(0, ch5, 1, kPlaneMaskAll, false, 0), kMemOk);
    // CH 10 is checked again because the recall onto CH 5 must not disturb what an earlier recall
    // left on display.
    shownIsHeld(ch10, minus62, 0);
    shownIsHeld(ch5, minus62, 0);
    mem_UpdateHAProxy(Elements(), kPlaneMaskAll);
    shownIsHeld(ch10, minus62, 0);
    shownIsHeld(ch1, minus30, 1);
}

// Recalls entry 0 with the preference on: the fader goes from 100 to 823, while the name takes the
// computed default of its channel.
TEST_F(LibraryProcs, TheInitialInputEntryHonoursTheFaderPreference) {
    CLibraryBase& lib = Lib(library::kInputChannel);
    const uint32_t ch = 3;
    SetRaw(elem::kSetupPreference, consolepref::kFaderToUnity, 0, 1);
    SetRaw(elem::kInputFader, ch, 0, 100);
    ASSERT_EQ(lib.Recall(0, ch, 0, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kInputFader, ch, 0), 823);
    EXPECT_EQ(Raw(elem::kNameInputChannel, ch, 0),
              Element(elem::kNameInputChannel).GetIndParamDefault(ch, 0));
}

// Gain 1 goes in as 13 and comes out as 18, although 12 is nearer, so an off-step gain moves up.
// Gain 2 is already on a step at 12 and stays. The type is set to 2 both in the setup and on the
// unit.
TEST_F(LibraryProcs, AHeadAmpRecallStepsTheGainsOfATypeTwoConverter) {
    CLibraryBase& lib = Lib(library::kHeadAmp);
    SetRaw(elem::kSetupWK370Type, 0, 0, 2);
    SetRaw(elem::kWK370, 0, p::kWK370::kWK370Type, 2);
    SetRaw(elem::kWK370, 0, p::kWK370::kWK370Gain1, 13);
    SetRaw(elem::kWK370, 0, p::kWK370::kWK370Gain2, 12);
    ASSERT_EQ(lib.Store(0, 0, 1, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(lib.Recall(0, 0, 1, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kWK370, 0, p::kWK370::kWK370Gain1), 18);
    EXPECT_EQ(Raw(elem::kWK370, 0, p::kWK370::kWK370Gain2), 12);
    EXPECT_EQ(Raw(elem::kWK370, 0, p::kWK370::kWK370Type), 2);
}

TEST_F(LibraryProcs, ASetupBlockMarksTheUserSetupEditedOnlyForAChangedPreference) {
    LibParamRec rec{0, 0, 0xFFFF, 0, nullptr};
    const uint32_t flag = elem::kBackupUserSetupEditFlag;
    struct Case {
        bool dirty;
        uint32_t mask;
        int32_t expected;
    };
    // The flag rises only for a dirty preference with mask 0x7EF. That mask is 0x7FF without bit
    // 0x10; with the bit present, the same dirty preference leaves the flag at 0.
    for (const Case& k : {Case{false, 0x7EF, 0}, Case{true, 0x7EF, 1}, Case{true, 0x7FF, 0}}) {
        SetRaw(flag, 0, 0, 0);
        // Both preference elements are cleared on each pass, so a mark left by the setup or by the
        // previous case cannot raise the flag.
        for (uint32_t e : {uint32_t(elem::kSetupPreference), uint32_t(elem::kSetupPreferenceByte)})
            Element(e).ResetAllParamDirty(kPlaneMaskAll);
        if (k.dirty)
            Element(elem::kSetupPreference).SetIndParamDirty(4, 0, 2);
        SetupPostRecallProc(Elements(), &rec, k.mask, false, true);
        EXPECT_EQ(Raw(flag, 0, 0), k.expected) << k.dirty << " " << k.mask;
    }
}

TEST_F(LibraryProcs, SectionBlocksMarkTheirSectionForSending) {
    // The second field selects the channel: it is 2 here, so channel 2 must be marked and its
    // neighbour 1 must not.
    LibParamRec rec{0, 2, 0xFFFF, 0, nullptr};
    Element(elem::kMixEQ).ResetAllParamDirty(kPlaneMaskAll);
    MixEQColPostRecallProc(Elements(), &rec, 0, false, true);
    EXPECT_TRUE(Element(elem::kMixEQ).GetIndParamDirty(2, p::kInputEQ::kEQOn, 0x10, false));
    EXPECT_FALSE(Element(elem::kMixEQ).GetIndParamDirty(1, p::kInputEQ::kEQOn, 0x10, false));
}

TEST_F(LibraryProcs, UserLevelBlocksCopyOnlyForTheirLevel) {
    LibParamRec rec{0, 0, 0xFFFF, 0, nullptr};
    // One minus the current value flips a 0/1 preference, so the guest copy is sure to differ and
    // a copy can be told from no copy.
    SetRaw(elem::kBackupPreferenceGuest, 5, 0, 1 - Raw(elem::kSetupPreference, 5, 0));
    const int32_t guest = Raw(elem::kBackupPreferenceGuest, 5, 0);
    // At level 0 the guest block must leave the live preference alone; the same call at level 1
    // copies it.
    SetUserLevel(0);
    PrefGuestColPostRecallProc(Elements(), &rec, kPlaneMaskAll, false, true);
    EXPECT_NE(Raw(elem::kSetupPreference, 5, 0), guest);
    SetUserLevel(1);
    PrefGuestColPostRecallProc(Elements(), &rec, kPlaneMaskAll, false, true);
    EXPECT_EQ(Raw(elem::kSetupPreference, 5, 0), guest);
}

} // namespace
