// Scene store and recall procedures, run through the scene library.
#include "ActiveOn.h"
#include "CLibraryBase.h"
#include "DeliverMaskAdjust.h"
#include "MemChecksum.h"
#include "MemResult.h"
#include "RecallSafe.h"
#include "RulesFixture.h"
#include "SceneStoreRecallProcs.h"

#include <vector>

namespace {

namespace p = param;
constexpr uint16_t kScene = 5;

// The tests share one pattern: set values raw, store them as scene 5, change the live values,
// recall, and look at which side won. Store and Recall use ASSERT, which in googletest leaves only
// the helper, so the test body runs on after a failure there.
class SceneProcs : public RulesTest {
protected:
    CLibraryBase& Scenes() { return *Memory().GetLibrary(0); }
    void Store(uint16_t n = kScene) { ASSERT_EQ(Scenes().Store(0, 0, n, kPlaneMaskAll, 0), kMemOk); }
    void Recall(uint16_t n = kScene) { ASSERT_EQ(Scenes().Recall(0, 0, n, kPlaneMaskAll, false, 0), kMemOk); }
    // Protection needs both the switch and a mode mask. The tests here use bit 0, which covers the
    // fader among others, bit 4 for the fader group alone, and 0x800 for the head amp.
    void SafeInput(uint32_t ch, uint32_t mode) {
        SetRaw(elem::kSetupRecallSafeIn, ch, p::kSetupRecallSafeIn::kRecallSafeOn, 1);
        SetRaw(elem::kSetupRecallSafeIn, ch, p::kSetupRecallSafeIn::kRecallSafeMode, int32_t(mode));
    }
    std::vector<uint8_t> Image() {
        std::vector<uint8_t> image(Scenes().GetDataSize(), 0);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(Scenes().GetData(kScene, image.data(), uint32_t(image.size()), false), kMemOk);
        return image;
    }
};

// The search gives the highest position whose table value does not exceed the target, held within
// 0 to 1023 at both ends.
TEST_F(SceneProcs, SearchNeverGivesANegativePosition) {
    const int16_t* table = TestFaderDbTable();
    // One above the last entry stays at the last position instead of running off the table.
    EXPECT_EQ(SerachFromFaderTable(table, table[1023] + 1), 1023);
    EXPECT_EQ(SerachFromFaderTable(table, table[600]), 600);
    // Below the first entry there is no fitting position; the result is 0, since a caller may use
    // it directly as an index or a fader value.
    EXPECT_EQ(SerachFromFaderTable(table, table[0] - 1000), 0);
    // Position 601 may itself be just one higher than 600, so the result is checked by its two
    // neighbours in the table and not against a fixed number.
    const int32_t between = table[600] + 1;
    const int32_t h = SerachFromFaderTable(table, between);
    EXPECT_LE(table[h], between);
    EXPECT_GT(table[h + 1], between);
}

TEST_F(SceneProcs, TrackingRecallAddsTheOffsetToTheRecalledLevel) {
    SetRaw(elem::kInputFader, 0, 0, 600);
    Store();
    // Tracking needs the master switch as well as the channel's own; both are set after Store, so
    // they are live settings at the time of the recall.
    SetRaw(elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOn, 1);
    SetRaw(elem::kSetupTrackingRecallIn, 0, p::kSetupTrackingRecallIn::kTrackingOn, 1);
    SetRaw(elem::kSetupTrackingRecallIn, 0, p::kSetupTrackingRecallIn::kTrackingOffset, 50);
    // The live level differs from the stored one, which shows that the offset is added to the
    // scene's 600 and not to the 300 in force before the recall.
    SetRaw(elem::kInputFader, 0, 0, 300);
    Recall();
    const int16_t* table = Element(elem::kInputFader).GetFadDBTable();
    // Stops the test here, since the next line indexes the table.
    ASSERT_NE(table, nullptr);
    // The offset is applied as level, not as fader steps: 50 stands for 500 table units, and the
    // sum is turned back into a position by the search.
    const int32_t expected = SerachFromFaderTable(table, table[600] + 500);
    // Guards the test itself: if the shifted position were 600 again, a recall that ignored
    // tracking would pass too.
    EXPECT_NE(expected, 600);
    EXPECT_EQ(Raw(elem::kInputFader, 0, 0), expected);
    // The backup element keeps the recalled level without the offset, so the scene's own value is
    // not lost.
    EXPECT_EQ(Raw(elem::kBackupTrackingInputFader, 0, 0), 600);
}

// Offsets are cleared by a recall only while both the master and the offset lock are off; the
// second half switches on the lock alone.
TEST_F(SceneProcs, TrackingMasterAndLockOffClearEveryOffset) {
    Store();
    SetRaw(elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOn, 0);
    SetRaw(elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOffsetLock, 0);
    SetRaw(elem::kSetupTrackingRecallIn, 7, p::kSetupTrackingRecallIn::kTrackingOffset, 30);
    // A negative offset on a different element, so the check covers neither just one sign nor just
    // the inputs.
    SetRaw(elem::kSetupTrackingRecallDCA, 2, p::kSetupTrackingRecallIn::kTrackingOffset, -20);
    Recall();
    EXPECT_EQ(Raw(elem::kSetupTrackingRecallIn, 7, p::kSetupTrackingRecallIn::kTrackingOffset), 0);
    EXPECT_EQ(Raw(elem::kSetupTrackingRecallDCA, 2, p::kSetupTrackingRecallIn::kTrackingOffset), 0);
    // With the lock on they stay.
    SetRaw(elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOffsetLock, 1);
    // The first recall has already set this offset to 0, so it has to be stored again before the
    // lock can be seen to protect it.
    SetRaw(elem::kSetupTrackingRecallIn, 7, p::kSetupTrackingRecallIn::kTrackingOffset, 30);
    Recall();
    EXPECT_EQ(Raw(elem::kSetupTrackingRecallIn, 7, p::kSetupTrackingRecallIn::kTrackingOffset), 30);
}

// The cue state itself is set after Store, so the partner's cue comes from the recall evening out
// the pair, not from a stored cue.
TEST_F(SceneProcs, APairPartnerCuesWhenTheLastCueIsOff) {
    SetRaw(elem::kInputPair, 0, 0, 1);
    SetRaw(elem::kInputPair, 1, 0, 1);
    // The pairing is part of what is stored, so channels 0 and 1 are still a pair once the scene
    // is back.
    Store();
    SetRaw(elem::kSetupCue, 0, p::kSetupCue::kCueLast, 0);
    SetRaw(elem::kSetupCue, 0, p::kSetupCue::kCueActive, 4);
    SetRaw(elem::kSetupCueInput, 0, 0, 1);
    // The pair is deliberately left uneven: channel 0 cued, channel 1 not.
    SetRaw(elem::kSetupCueInput, 1, 0, 0);
    Recall();
    EXPECT_EQ(Raw(elem::kSetupCueInput, 1, 0), 1);
}

// Channel 0 alone is marked safe, yet channel 1 must be held back as well; otherwise the recall
// would pull the two faders of a pair apart.
TEST_F(SceneProcs, RecallSafeKeepsAFaderAndItsPairPartner) {
    SetRaw(elem::kInputPair, 0, 0, 1);
    SetRaw(elem::kInputPair, 1, 0, 1);
    SetRaw(elem::kInputFader, 0, 0, 100);
    SetRaw(elem::kInputFader, 1, 0, 100);
    SetRaw(elem::kInputEQ, 0, p::kInputEQ::kEQ1G, 10);
    SetRaw(elem::kInputEQ, 1, p::kInputEQ::kEQ1G, 10);
    Store();
    SetRaw(elem::kInputFader, 0, 0, 500);
    SetRaw(elem::kInputFader, 1, 0, 500);
    SetRaw(elem::kInputEQ, 0, p::kInputEQ::kEQ1G, 20);
    SetRaw(elem::kInputEQ, 1, p::kInputEQ::kEQ1G, 20);
    SafeInput(0, 1u << 4); // the fader group only
    Recall();
    EXPECT_EQ(Raw(elem::kInputFader, 0, 0), 500);
    EXPECT_EQ(Raw(elem::kInputFader, 1, 0), 500);
    // The EQ lies outside the chosen mode bit, so both channels return to the stored 10. This
    // shows that the protection is per group and does not cover the whole channel.
    EXPECT_EQ(Raw(elem::kInputEQ, 0, p::kInputEQ::kEQ1G), 10);
    EXPECT_EQ(Raw(elem::kInputEQ, 1, p::kInputEQ::kEQ1G), 10);
}

TEST_F(SceneProcs, TheMuteMasterNeverChangesWithARecall) {
    const int32_t before = Raw(elem::kSceneMuteMaster, 0, 0);
    // The opposite value goes into the scene, so a recall that delivered it would be visible
    // whatever the starting state is.
    SetRaw(elem::kSceneMuteMaster, 0, 0, before ^ 1);
    Store();
    SetRaw(elem::kSceneMuteMaster, 0, 0, before);
    Recall();
    EXPECT_EQ(Raw(elem::kSceneMuteMaster, 0, 0), before);
}

// A recall from a buffer honours recall safe only for a user who may load the setup.
TEST_F(SceneProcs, ABufferRecallWithoutTheSetupLoadRightIgnoresRecallSafe) {
    for (bool right : {true, false}) {
        // Each pass starts from fresh memory, because the first one leaves a safe channel, a user
        // level and a changed fader behind.
        ResetSharedMemory();
        SetRaw(elem::kInputFader, 3, 0, 100);
        Store();
        // The image is taken while the fader is still 100; the live 500 set below is what recall
        // safe has to defend.
        const std::vector<uint8_t> image = Image();
        SetRaw(elem::kInputFader, 3, 0, 500);
        SafeInput(3, 1);
        // Level 1 is judged by the guest keys, so clearing the guest key below is enough to take
        // the right away.
        SetUserLevel(1);
        SetRaw(elem::kUK_SystemSetup_Load, 0, p::kUK_SystemSetup_Load::kGuestKey, right ? 1 : 0);
        ASSERT_EQ(Scenes().SetCurrentData(0, 0, kPlaneMaskAll, image.data(), uint32_t(image.size()), true, 0),
                  kMemOk);
        // With the right, channel 3 stays protected at 500. Without it the safe setting is ignored
        // and the image's 100 is delivered.
        EXPECT_EQ(Raw(elem::kInputFader, 3, 0), right ? 500 : 100) << "right " << right;
        Scenes().SetDeliverFilter(gDeliverFilterTable[1]);
    }
}

// The active-on elements are derived from the on switches, so they have to be worked out again
// after a whole image has been put in place.
TEST_F(SceneProcs, SetCurrentDataRenewsTheActiveOnStates) {
    Store();
    const std::vector<uint8_t> image = Image();
    // Each derived state is inverted first (1 - 0 = 1, 1 - 1 = 0), so a recall that did not renew
    // them would leave a wrong value to be found.
    for (uint32_t e : {uint32_t(elem::kBackupActiveInputOn), uint32_t(elem::kBackupActiveMixOn),
                       uint32_t(elem::kBackupActiveMatrixOn), uint32_t(elem::kBackupActiveStereoOn)})
        SetRaw(e, 0, 0, 1 - Raw(e, 0, 0));
    ASSERT_EQ(Scenes().SetCurrentData(0, 0, kPlaneMaskAll, image.data(), uint32_t(image.size()), false, 0),
              kMemOk);
    const uint32_t rows[][2] = {{elem::kInputOn, elem::kBackupActiveInputOn},
                                {elem::kMixOn, elem::kBackupActiveMixOn},
                                {elem::kMatrixOn, elem::kBackupActiveMatrixOn},
                                {elem::kStereoOn, elem::kBackupActiveStereoOn}};
    // The expected value comes from mem_GetActiveOn on the memory as it is after the recall, so
    // the table needs no fixed numbers.
    for (const auto& r : rows)
        EXPECT_EQ(Raw(r[1], 0, 0), mem_GetActiveOn(Elements(), r[0], 0) ? 1 : 0) << r[1];
}

// The adjustment functions are called directly and not through a recall, so the deliver masks can
// be read as they leave them. A set mask bit means the value is held back.
TEST_F(SceneProcs, ScenePairSurroundAndHeadAmpAdjustments) {
    // A recalled scene with surround mode 2 and the surround buses in the upper group: the bus
    // types of mixes 9 to 14 are delivered even when they are held back.
    SetRaw(elem::kSceneSurroundMode, 0, 0, 2);
    Store();
    // Set only after Store: the surround mode comes from the scene, the bus group from the live
    // setup.
    SetRaw(elem::kSetupSurrBusGroup, 0, 0, 1);
    LibParamRec rec{0, 0, kScene, 0, nullptr};
    Element(elem::kMixBusType).FillDeliverMask(true);
    AdjustDeliverMask(Elements(), 0, &rec);
    // All sixteen bits started as held back; only indices 8 to 13, which are mixes 9 to 14, may
    // have been released.
    for (uint32_t m = 0; m < 16; ++m)
        EXPECT_EQ(Element(elem::kMixBusType).GetIndDeliverMask(m, 0), m < 8 || m > 13) << m;

    // Input 6 safe for its head amp, patched to converter port 60: slot 0 (unit 1) keeps input 3.
    for (uint32_t e = 0; e < Memory().GetNumElements(); ++e)
        Memory().GetElement(e)->FillDeliverMask(false);
    // The masks are all released and the input-patch safe switch is on, so each bit found set
    // below comes from the head-amp step.
    SetRaw(elem::kSetupRecallSafeInputPatch, 0, 0, 1);
    SetRaw(elem::kPatchInInput, 5, 0, 60);
    SafeInput(5, 0x800);
    // The expected slot depends on the port set for unit 0. If that default were different, the
    // checks below would fail for the wrong reason.
    ASSERT_EQ(Raw(elem::kSetupWK370, 0, p::kSetupWK370::kWK370Port), 1);
    SetDeliverMaskHASafe(Elements(), &rec);
    // The values held back for this one converter input lie eight parameters apart in the unit's
    // element.
    for (uint32_t q : {8u, 16u, 24u, 32u})
        EXPECT_TRUE(Element(elem::kWK370).GetIndDeliverMask(0, q)) << q;
    // Parameter 9 is the direct neighbour of 8 and must stay free, or the protection would spread
    // to inputs that are not safe.
    EXPECT_FALSE(Element(elem::kWK370).GetIndDeliverMask(0, 9));
    EXPECT_TRUE(Element(elem::kInputPhase).GetIndDeliverMask(5, 0));
}

// One situation for a pair in which only channel 0's pan mode is protected. The three flags are
// the deliver-mask bits expected afterwards, where true means held back.
struct PanCase {
    const char* name;
    // recalled is channel 1's mode in the scene; current is the live mode of both channels.
    int32_t recalled, current;
    bool protectedModeBit, partnerModeBit, partnerPanBit;
    int32_t protectedModeAfter;
};

class PairedPan : public SceneProcs, public ::testing::WithParamInterface<PanCase> {};

// Channel 0 protected, channel 1 delivered; the scene holds `recalled` as channel 1's pan mode.
TEST_P(PairedPan, KeepsThePairAlike) {
    const PanCase& k = GetParam();
    SetRaw(elem::kInputPair, 0, 0, 1);
    SetRaw(elem::kInputPan, 1, p::kInputPan::kPanMode, k.recalled);
    Store();
    // Both live modes are set after Store, so only the scene holds the recalled one.
    SetRaw(elem::kInputPan, 0, p::kInputPan::kPanMode, k.current);
    SetRaw(elem::kInputPan, 1, p::kInputPan::kPanMode, k.current);
    for (uint32_t e = 0; e < Memory().GetNumElements(); ++e)
        Memory().GetElement(e)->FillDeliverMask(false);
    // After all masks have been released, this single bit is the starting point; every other set
    // bit is the work of the adjustment.
    Element(elem::kInputPan).SetIndDeliverMask(0, p::kInputPan::kPanMode, true);
    LibParamRec rec{0, 0, kScene, 0, nullptr};
    AdjustDeliverMask(Elements(), 0, &rec);
    CElement& pan = Element(elem::kInputPan);
    EXPECT_EQ(pan.GetIndDeliverMask(0, p::kInputPan::kPanMode), k.protectedModeBit);
    EXPECT_EQ(pan.GetIndDeliverMask(1, p::kInputPan::kPanMode), k.partnerModeBit);
    EXPECT_EQ(pan.GetIndDeliverMask(1, p::kInputPan::kChannelPan), k.partnerPanBit);
    // No recall runs here, so this shows that the adjustment changes masks only; in each row the
    // value equals the current mode.
    EXPECT_EQ(Raw(elem::kInputPan, 0, p::kInputPan::kPanMode), k.protectedModeAfter);
}

// The rows spell out the rule. Differing modes without a 3 (1 over 0) lift channel 0's protection
// so that both take the scene. A recalled 3 holds back both modes and the partner's pan, whether
// the live mode is 0 or 3. Equal modes other than 3 need no change, so channel 0 stays held and
// channel 1 is delivered.
INSTANTIATE_TEST_SUITE_P(Modes, PairedPan,
                         ::testing::Values(PanCase{"NeitherThreeDelivered", 1, 0, false, false, false, 0},
                                           PanCase{"OneThreeKept", 3, 0, true, true, true, 0},
                                           PanCase{"EqualNotThreeFollows", 2, 2, true, false, false, 2},
                                           PanCase{"EqualThreeKeepsBoth", 3, 3, true, true, true, 3}),
                         [](const ::testing::TestParamInfo<PanCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(SceneProcs, AProtectedMixKeepsItsPortAndClearsAReplacedOne) {
    // Port 0 carries mix 3, the scene gives it matrix 1; port 1 carries matrix 1, the scene gives
    // it mix 3. Mix 3 is safe for its output patch.
    SetRaw(elem::kPatchOutOmniOutSrc, 0, 0, 17);
    SetRaw(elem::kPatchOutOmniOutSrc, 1, 0, 3);
    Store();
    // The live patch is the scene's with the two ports exchanged, so both ports are affected by
    // the recall.
    SetRaw(elem::kPatchOutOmniOutSrc, 0, 0, 3);
    SetRaw(elem::kPatchOutOmniOutSrc, 1, 0, 17);
    // Index 2 is mix 3, counted from 0. The parameter positions are taken from the input's enum.
    SetRaw(elem::kSetupRecallSafeMix, 2, p::kSetupRecallSafeIn::kRecallSafeOn, 1);
    SetRaw(elem::kSetupRecallSafeMix, 2, p::kSetupRecallSafeIn::kRecallSafeMode, 0x20000);
    Recall();
    EXPECT_EQ(Raw(elem::kPatchOutOmniOutSrc, 0, 0), 3);
    // The scene would give port 1 mix 3, but the protected mix may not gain a second port, so the
    // port is emptied. It does not keep its former matrix 1 either.
    EXPECT_EQ(Raw(elem::kPatchOutOmniOutSrc, 1, 0), 0);
}

class SceneZero : public SceneProcs, public ::testing::WithParamInterface<bool> {};

// Scene 0 is read here without having been stored. On the ES model its output patch comes from a
// separate table, and the image, the single-value read and the edit copy all have to agree on it.
TEST_P(SceneZero, ReadsWithTheOmniOutTableOfTheModel) {
    const bool es = GetParam();
    SetModelES(es);
    std::vector<uint8_t> image(Scenes().GetDataSize(), 0);
    ASSERT_EQ(Scenes().GetData(0, image.data(), uint32_t(image.size()), false), kMemOk);
    const uint8_t* table = GetOmniOutDefaultTable_ES();
    bool all = true;
    for (uint32_t i = 0; i < kNumOmniOuts; ++i)
        all = all && image[kSceneOmniOutOffset + i] == table[i];
    // Checked both ways: the ES model must match the table throughout, and the other model must
    // differ from it in at least one output.
    EXPECT_EQ(all, es);
    // The outputs lie inside the summed part of the image, so the checksum has to fit the bytes as
    // they were returned.
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), kSceneImageSize));
    int32_t v = -1;
    ASSERT_EQ(Scenes().GetIndParam(0, elem::kPatchOutOmniOutSrc, 6, 0, &v), kMemOk);
    // Only the ES table is available as a reference for this read; on the other model the call
    // just has to succeed.
    if (es) {
        EXPECT_EQ(v, table[6]);
    }
    // The edit copy of scene 0 carries the fixed-up outputs.
    ASSERT_EQ(Scenes().EditCopy(0, kPlaneMaskAll, 0), kMemOk);
    // Pasting into scene 5 makes the content of the edit copy readable as a normal stored scene.
    ASSERT_EQ(Scenes().EditPaste(kScene, kPlaneMaskAll, 0), kMemOk);
    int32_t pasted = -1;
    ASSERT_EQ(Scenes().GetIndParam(kScene, elem::kPatchOutOmniOutSrc, 6, 0, &pasted), kMemOk);
    // On the other model the pasted source is compared with the byte of the image read above.
    EXPECT_EQ(pasted, es ? int32_t(table[6]) : int32_t(image[kSceneOmniOutOffset + 6]));
}

INSTANTIATE_TEST_SUITE_P(Models, SceneZero, ::testing::Bool());

TEST_F(SceneProcs, ModifyingScene0RefusesAShortImage) {
    // One byte less than a full scene, the largest size that must still be refused.
    std::vector<uint8_t> image(kSceneImageSize - 1, 0);
    uint32_t size = uint32_t(image.size());
    EXPECT_EQ(ModifyScene0DataForES(image.data(), &size), -16);
    // The refusal has to come before any byte is changed; the buffer is really that short, so
    // filling it as a full scene would run past its end.
    EXPECT_EQ(image[kSceneOmniOutOffset], 0);
}

} // namespace
