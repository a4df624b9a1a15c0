// Recall safe, SEL-key safe and focus recall as deliver-mask bits, and the deliver filters.
#include "RecallSafe.h"
#include "CLibraryBase.h"
#include "DeliverMaskAdjust.h"
#include "ProcTypes.h"
#include "RulesFixture.h"
#include "SceneStoreRecallProcs.h"

namespace {

namespace p = param;

class RecallSafe : public RulesTest {
protected:
    // A set mask bit means that the parameter keeps its present value through a recall; a clear
    // bit means that it is delivered. The expectations below are phrased in terms of keeping, the
    // inverse of delivering.
    bool Kept(uint32_t e, uint32_t ch, uint32_t q) { return Element(e).GetIndDeliverMask(ch, q); }
    // Sets every bit beforehand, so that a clear bit found later must have been cleared by
    // SetDeliverMaskAll and was not simply left over.
    void KeepEverything() {
        for (uint32_t e = 0; e < Memory().GetNumElements(); ++e)
            Memory().GetElement(e)->FillDeliverMask(true);
    }
    void FocusMaster(int32_t mode) {
        SetRaw(elem::kSceneFocusRecallMaster, 0, p::kSceneFocusRecallMaster::kFocusRecallMode, mode);
    }
    // Zeroes the focus, safe and SEL-press settings of the channels, so each test sets only what
    // it needs. Rack and mute master settings are not covered; the rack test writes its own.
    void ClearChannelSettings() {
        for (uint32_t e : {uint32_t(elem::kSceneFocusRecallIn), uint32_t(elem::kSceneFocusRecallMix),
                           uint32_t(elem::kSceneFocusRecallMatrix), uint32_t(elem::kSceneFocusRecallStereo),
                           uint32_t(elem::kSetupRecallSafeIn), uint32_t(elem::kSetupRecallSafeMix),
                           uint32_t(elem::kSetupRecallSafeMatrix), uint32_t(elem::kSetupRecallSafeStereo),
                           uint32_t(elem::kBackupSelPressIn)})
            for (uint32_t c = 0; c < Element(e).GetNumChannels(); ++c)
                for (uint32_t q = 0; q < Element(e).GetNumParams(); ++q)
                    SetRaw(e, c, q, 0);
    }
};

// Every range of the suit table, walked with its bounds resolved.
template <typename F> void ForEachSuitParam(CMixerMemory& m, F f) {
    const TRecallSafeSuit* rows = RecallSafeSuitTable();
    for (uint32_t r = 0; r < kRecallSafeSuitRows; ++r)
        for (uint32_t g = 0; g < rows[r].numGroups; ++g)
            for (uint32_t k = 0; k < rows[r].groups[g].count; ++k) {
                // A range may leave either end open with a negative bound: a negative first starts
                // at parameter 0, and a negative last runs to the element's final parameter.
                const PrmRange& range = rows[r].groups[g].ranges[k];
                CElement* e = m.GetElement(uint32_t(range.element));
                // A fatal assertion needs a function returning void and leaves only this helper,
                // so the calling test carries on after a failure here.
                ASSERT_NE(e, nullptr) << "row " << r << " group " << g;
                const uint32_t first = range.first < 0 ? 0 : uint32_t(range.first);
                const uint32_t last = range.last < 0 ? e->GetNumParams() - 1 : uint32_t(range.last);
                ASSERT_LT(last, e->GetNumParams()) << "row " << r << " element " << range.element;
                for (uint32_t c = 0; c < e->GetNumChannels(); ++c)
                    for (uint32_t q = first; q <= last; ++q)
                        f(*e, c, q);
            }
}

// With the focus master at 0 the default is to deliver, so starting from a full mask each listed
// bit must be cleared, apart from those of the mute master.
TEST_F(RecallSafe, WithoutFocusOrSafeEveryListedParameterIsDeliveredButTheMuteMaster) {
    ClearChannelSettings();
    FocusMaster(0);
    KeepEverything();
    SetDeliverMaskAll(Elements());
    ForEachSuitParam(Memory(), [](CElement& e, uint32_t c, uint32_t q) {
        // The mute master's safe switch is fixed on: a scene recall never changes it.
        EXPECT_EQ(e.GetIndDeliverMask(c, q), e.GetIndex() == uint32_t(elem::kSceneMuteMaster))
            << e.GetIndex() << " ch " << c << " p " << q;
    });
}

// Equal minimum and maximum leave one legal value: the safe setting can only be 1 and the focus
// setting only 0. This is why the mute master is the exception in the test above.
TEST_F(RecallSafe, TheMuteMasterSettingsAreFixed) {
    EXPECT_EQ(Element(elem::kSetupRecallSafeMuteMaster).GetIndParamMinCore(0), 1);
    EXPECT_EQ(Element(elem::kSetupRecallSafeMuteMaster).GetIndParamMaxCore(0), 1);
    EXPECT_EQ(Element(elem::kSceneFocusRecallMuteMaster).GetIndParamMinCore(0), 0);
    EXPECT_EQ(Element(elem::kSceneFocusRecallMuteMaster).GetIndParamMaxCore(0), 0);
}

// The first five numbers are the settings written for one input channel; the four flags say which
// parameter groups must then be held back from the recall.
struct ChannelCase {
    const char* name;
    int32_t focusOn, focusMode, safeOn, safeMode, sel;
    bool faderKept, eqKept, hpfKept, dyn1Kept;
};

class RecallSafeChannel : public RecallSafe, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(RecallSafeChannel, DecidesPerGroup) {
    const ChannelCase& k = GetParam();
    const uint32_t ch = 4;
    ClearChannelSettings();
    // With the focus master on, the default flips to keeping: a channel is delivered only where
    // its own focus switch and mode select it. Channel 5, whose settings stay 0, is therefore
    // kept.
    FocusMaster(1);
    SetRaw(elem::kSceneFocusRecallIn, ch, p::kSceneFocusRecallIn::kFocusRecallOn, k.focusOn);
    SetRaw(elem::kSceneFocusRecallIn, ch, p::kSceneFocusRecallIn::kFocusRecallMode, k.focusMode);
    SetRaw(elem::kSetupRecallSafeIn, ch, p::kSetupRecallSafeIn::kRecallSafeOn, k.safeOn);
    SetRaw(elem::kSetupRecallSafeIn, ch, p::kSetupRecallSafeIn::kRecallSafeMode, k.safeMode);
    SetRaw(elem::kBackupSelPressIn, ch, 0, k.sel);
    SetDeliverMaskAll(Elements());
    // One parameter stands for each group, so a mode bit that reaches the wrong group shows up as
    // a single failing line.
    EXPECT_EQ(Kept(elem::kInputFader, ch, 0), k.faderKept);
    EXPECT_EQ(Kept(elem::kInputEQ, ch, 5), k.eqKept);
    EXPECT_EQ(Kept(elem::kInputHPF, ch, 0), k.hpfKept);
    EXPECT_EQ(Kept(elem::kInputDynamics1, ch, 1), k.dyn1Kept);
    // Another channel follows only the focus master.
    EXPECT_TRUE(Kept(elem::kInputFader, ch + 1, 0));
}

// Focus mode 2 releases the EQ and the HPF together, while mode 1 releases all four groups. Safe
// mode 0x10 holds back the fader alone, so with focus mode 1 the other three are still delivered.
// Either mode has no effect while its switch is 0, as the 0xFFFF row shows for focus. A held SEL
// key keeps everything even where focus selects all. The case names become part of the test names,
// so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecallSafeChannel,
    ::testing::Values(ChannelCase{"FocusSwitchOff", 0, 0xFFFF, 0, 0, 0, true, true, true, true},
                      ChannelCase{"FocusEqOnly", 1, 2, 0, 0, 0, true, false, false, true},
                      ChannelCase{"FocusAll", 1, 1, 0, 0, 0, false, false, false, false},
                      ChannelCase{"SafeWinsOverFocus", 1, 2, 1, 2, 0, true, true, true, true},
                      ChannelCase{"SafeFaderOnly", 1, 1, 1, 0x10, 0, true, false, false, false},
                      ChannelCase{"SafeSwitchOffKeepsNothing", 1, 1, 0, 0x10, 0, false, false, false, false},
                      ChannelCase{"HeldSelKeyProtectsAll", 1, 1, 0, 0, 1, true, true, true, true}),
    [](const ::testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.name); });

TEST_F(RecallSafe, AFocusedSendRowDeliversTheSendsToItsBus) {
    ClearChannelSettings();
    FocusMaster(1);
    // Mix 3 focused with its sends: every input's send to mix 3 is delivered, mix 4's is not.
    SetRaw(elem::kSceneFocusRecallMix, 2, p::kSceneFocusRecallIn::kFocusRecallOn, 1);
    // The setting belongs to the bus, but the sends it governs are stored in the input channels,
    // which is why inputs 0 and 30 are examined. Their own focus switches are 0, so only this row
    // can release the sends. The parameter indices come from the input element and rely on the mix
    // element having the same layout.
    SetRaw(elem::kSceneFocusRecallMix, 2, p::kSceneFocusRecallIn::kFocusRecallMode, 0x400);
    SetDeliverMaskAll(Elements());
    for (uint32_t ch : {0u, 30u}) {
        EXPECT_FALSE(Kept(elem::kInputToMix, ch, p::kInputToMix::kMix3On));
        EXPECT_FALSE(Kept(elem::kInputToMix, ch, p::kInputToMix::kMix3Level));
        EXPECT_TRUE(Kept(elem::kInputToMix, ch, p::kInputToMix::kMix4On));
    }
    // Safe on the same bus holds its sends back.
    SetRaw(elem::kSetupRecallSafeMix, 2, p::kSetupRecallSafeIn::kRecallSafeOn, 1);
    // Focus on mix 3 is still active, so a kept send here proves that safe overrides focus for
    // sends as it does for channel groups.
    SetRaw(elem::kSetupRecallSafeMix, 2, p::kSetupRecallSafeIn::kRecallSafeMode, 0x400);
    SetDeliverMaskAll(Elements());
    EXPECT_TRUE(Kept(elem::kInputToMix, 0, p::kInputToMix::kMix3On));
}

TEST_F(RecallSafe, RacksFiveToEightProtectTheEffectUnits) {
    ClearChannelSettings();
    FocusMaster(0);
    // Only index 5 is made safe. Effect units are counted from rack index 4, so 5 - 4 = 1 protects
    // effect 1 and leaves effect 0 deliverable. The GEQ uses the rack index unshifted: GEQ 5 is
    // kept, and GEQ 1 is not.
    for (uint32_t c = 0; c < Element(elem::kSetupRecallSafeRack).GetNumChannels(); ++c)
        SetRaw(elem::kSetupRecallSafeRack, c, 0, c == 5 ? 1 : 0);
    SetDeliverMaskAll(Elements());
    EXPECT_TRUE(Kept(elem::kEffect, 1, p::kEffect::kEffectType));
    EXPECT_FALSE(Kept(elem::kEffect, 0, p::kEffect::kEffectType));
    EXPECT_TRUE(Kept(elem::kGEQ, 5, 9));
    EXPECT_FALSE(Kept(elem::kGEQ, 1, 9));
}

TEST_F(RecallSafe, SelectorsKeepTheirChannelsInsideUpToFiftySixChannels) {
    TLinearChSelector in(&Element(elem::kSetupRecallSafeIn), 0, 0);
    EXPECT_EQ(in.GetNumChannels(), Element(elem::kSetupRecallSafeIn).GetNumChannels());
    // The boundary is tested from both sides: 56 entries still fit inside the object, and one more
    // moves the array to the heap.
    TChannelArray<uint32_t> small(56), large(57);
    EXPECT_FALSE(small.OnHeap());
    EXPECT_TRUE(large.OnHeap());
}

struct FilterCase {
    uint32_t index;
    uint32_t element;
    bool delivers;
};

class DeliverFilters : public RecallSafe, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DeliverFilters, DeliverByElement) {
    const FilterCase& k = GetParam();
    // Filters return true to deliver, the opposite sense of the mask bit. The argument after the
    // element is the parameter and not the channel.
    EXPECT_EQ(gDeliverFilterTable[k.index](Elements(), k.element, 0, 0, 0), k.delivers);
}

// Filters 2 to 5 each withhold one kind of pair element: input, mix, matrix and stereo in that
// order. Filter 2 still passes the mix pair, and filter 5 an ordinary fader, so the refusal is
// tied to the element.
INSTANTIATE_TEST_SUITE_P(
    Table, DeliverFilters,
    ::testing::Values(FilterCase{0, elem::kInputPair, true}, FilterCase{2, elem::kInputPair, false},
                      FilterCase{2, elem::kMixPair, true}, FilterCase{3, elem::kMixPair, false},
                      FilterCase{4, elem::kMatrixPair, false}, FilterCase{5, elem::kStereoPair, false},
                      FilterCase{5, elem::kInputFader, true},
                      // no deliver-mask plane: always delivered
                      FilterCase{6, elem::kSetupPreference, true}));

TEST_F(RecallSafe, SceneAndSetupFiltersReadTheMask) {
    // Clearing the whole plane first removes whatever earlier steps set, so parameter 1 is the one
    // protected entry and parameter 2 shows that its neighbour still passes.
    Element(elem::kWK370Host).FillDeliverMask(false);
    Element(elem::kWK370Host).SetIndDeliverMask(0, 1, true);
    for (uint32_t i : {1u, 6u}) {
        EXPECT_FALSE(gDeliverFilterTable[i](Elements(), elem::kWK370Host, 1, 0, 0));
        EXPECT_TRUE(gDeliverFilterTable[i](Elements(), elem::kWK370Host, 2, 0, 0));
    }
}

TEST_F(RecallSafe, ChannelLibraryFiltersWithholdHeadAmpNamesAndPairedSends) {
    // This is a reference to state held by the mixer memory, which the filters read on each call.
    // It is reset before use and again at the end, so neither the pair settings nor the refusing
    // previous filter outlives the test.
    TChannelFilterState& s = Memory().GetChannelFilterState();
    s = TChannelFilterState{};
    for (uint32_t e :
         {uint32_t(elem::kInputHA), uint32_t(elem::kNameInputChannel), uint32_t(elem::kIconInputChannel),
          uint32_t(elem::kNameMixModule), uint32_t(elem::kIconStereoChannel)})
        EXPECT_FALSE(InOutChDeliverFilter(Elements(), e, 0, 0, 0)) << e;
    EXPECT_TRUE(InOutChDeliverFilter(Elements(), elem::kInputFader, 0, 0, 0));
    // This filter withholds the head amp as well but lets the channel name through, which
    // InOutChDeliverFilter refuses.
    EXPECT_FALSE(InChDeliverFilterForOthers(Elements(), elem::kInputHA, 0, 0, 0));
    EXPECT_TRUE(InChDeliverFilterForOthers(Elements(), elem::kNameInputChannel, 0, 0, 0));
    // Mixes 3-4 paired with linked pans, matrices 1-2 paired.
    s.mixSt = 2;
    // The value 2 selects the second mix pair and 1 the first matrix pair. Pan parameter 1 belongs
    // to mixes 3-4 and is withheld, while parameter 0, for the unlinked mixes 1-2, passes. Of a
    // paired bus, the first one's send is delivered and the second one's on switch and level are
    // withheld.
    s.panLinkMix = 2;
    s.matrixSt = 1;
    EXPECT_FALSE(InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMixPan, 1, 0, 0));
    EXPECT_TRUE(InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMixPan, 0, 0, 0));
    EXPECT_TRUE(InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMix, p::kInputToMix::kMix3On, 0, 0));
    EXPECT_FALSE(InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMix, p::kInputToMix::kMix4On, 0, 0));
    EXPECT_FALSE(
        InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMix, p::kInputToMix::kMix4Level, 0, 0));
    EXPECT_FALSE(
        InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMatrix, p::kInputToMatrix::kMatrix2On, 0, 0));
    EXPECT_TRUE(
        InChToMixMatrixDeliverFilter(Elements(), elem::kInputToMatrix, p::kInputToMatrix::kMatrix1On, 0, 0));
    // A previous filter that refuses wins.
    s.prevFilter = [](CElement**, uint32_t, uint32_t, uint32_t, uint32_t) { return false; };
    EXPECT_FALSE(InChDeliverFilterForOthers(Elements(), elem::kInputFader, 0, 0, 0));
    s = TChannelFilterState{};
}

// Pins sizes and limits taken from the parameter tables. The 56 matches the largest count that
// TChannelArray keeps off the heap.
TEST_F(RecallSafe, DescriptorInvariantsOfTheHeadAmpAndPortJobs) {
    EXPECT_EQ(Element(elem::kPatchInInput).GetIndParamBytes(0), 1);
    EXPECT_EQ(Element(elem::kWK370Setup).GetIndParamBytes(p::kWK370Setup::kWK370Port), 1);
    EXPECT_EQ(Element(elem::kPatchOutOmniOutSrc).GetIndParamMaxCore(0), kMaxOutPatchNumber);
    EXPECT_LE(Element(elem::kPatchInInput).GetNumChannels(), 56u);
}

} // namespace
