// What every related procedure promises the write path: when it runs, what its answer does, and that a
// write from the console runs the same rules without sending anything back.
#include "CElement.h"
#include "MemCallback.h"
#include "ProcTypes.h"
#include "RecordingCallback.h"
#include "RelatedFixture.h"
#include "SyntheticTables.h"

namespace {

namespace p = param;

// Each row gives the values set beforehand, the write, its expected result and the values expected
// afterwards; a final true makes the write come from the console. In the first row the write of 1
// answers kMemSameParam and the address stays 0, yet the procedure's own write to channel 3
// remains. In the second, 5 is written and accepted, but 0 is what gets stored.
const RelatedCase kContractCases[] = {
    {"RefusalLeavesAddressButKeepsOwnWrites",
     {{elem::kBackupMixMinus, 0, p::kBackupMixMinus::kMixChannel, 3}},
     elem::kBackupMixMinus,
     0,
     p::kBackupMixMinus::kDoMixMinus,
     1,
     kMemSameParam,
     {{elem::kBackupMixMinus, 0, p::kBackupMixMinus::kDoMixMinus, 0},
      {elem::kMixPostToStereo, 3, p::kMixPostToStereo::kPostToStereo, 1}}},
    {"ChangedRecordIsStored",
     {},
     elem::kBackupExcludeTrigger,
     0,
     p::kBackupExcludeTrigger::kTriggerChannel,
     5,
     kMemOk,
     {{elem::kBackupExcludeTrigger, 0, p::kBackupExcludeTrigger::kTriggerChannel, 0}}},
    {"PartnerFollowsFromEditor",
     {{elem::kMixPair, 4, 0, 1}, {elem::kMixPair, 5, 0, 1}},
     elem::kMixToMono,
     4,
     p::kMixToMono::kMixToMonoOn,
     1,
     kMemOk,
     {{elem::kMixToMono, 5, p::kMixToMono::kMixToMonoOn, 1}}},
    {"PartnerFollowsFromConsole",
     {{elem::kMixPair, 4, 0, 1}, {elem::kMixPair, 5, 0, 1}},
     elem::kMixToMono,
     4,
     p::kMixToMono::kMixToMonoOn,
     1,
     kMemOk,
     {{elem::kMixToMono, 5, p::kMixToMono::kMixToMonoOn, 1}},
     true},
};

// A separate class gives these cases their own suite, so the table is instantiated for this
// contract alone.
class ContractCaseTest : public RelatedCaseTest {};

TEST_P(ContractCaseTest, Contract) {
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Related, ContractCaseTest, ::testing::ValuesIn(kContractCases), CaseName);

TEST_F(RelatedTest, ElementWithoutProcedureChangesOnlyItsAddress) {
    // The pair is linked on purpose: channel 5 staying 0 then shows that pairing by itself copies
    // nothing when the element has no procedure.
    SetRaw(elem::kInputPair, 4, 0, 1);
    SetRaw(elem::kInputPair, 5, 0, 1);
    ASSERT_EQ(Write(elem::kInputPhase, 4, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kInputPhase, 5, 0), 0);
    EXPECT_EQ(RecordedOfKind(kCallbackParamStored).size(), 1u);
}

TEST_F(RelatedTest, NoRuleRunsWithoutGroupPairEnable) {
    SetRaw(elem::kMixPair, 4, 0, 1);
    SetRaw(elem::kMixPair, 5, 0, 1);
    SetRaw(elem::kMixOn, 4, 0, 1);
    SetRaw(elem::kMixOn, 5, 0, 1);
    // The switch is set through element 0 yet governs the write to another element, so it is
    // shared. It is turned on again before the checks, with the result held in r, so that later
    // writes run their rules.
    Element(0).SetGroupPairEnable(false, true);
    RecordedCallbacks().clear();
    const int16_t r = Write(elem::kMixOn, 4, 0, 0);
    Element(0).SetGroupPairEnable(true, true);
    EXPECT_EQ(r, kMemOk);
    EXPECT_EQ(Raw(elem::kMixOn, 4, 0), 0);
    EXPECT_EQ(Raw(elem::kMixOn, 5, 0), 1);
}

TEST_F(RelatedTest, PartnerHoldingTheValueIsNeitherMarkedNorReported) {
    SetRaw(elem::kMixPair, 4, 0, 1);
    SetRaw(elem::kMixPair, 5, 0, 1);
    SetRaw(elem::kMixOn, 4, 0, 1);
    // The partner already holds 0, the value about to be written to channel 4, so the pair rule
    // has nothing to change and must leave neither a dirty bit nor a stored callback for it.
    SetRaw(elem::kMixOn, 5, 0, 0);
    ASSERT_EQ(Write(elem::kMixOn, 4, 0, 0), kMemOk);
    EXPECT_FALSE(Dirty(elem::kMixOn, 5, 0, kPlaneMaskDisplay));
    for (const RecordedCallback& c : RecordedOfKind(kCallbackParamStored))
        EXPECT_FALSE(c.words[1] == elem::kMixOn && c.words[3] == 5) << "the partner was stored again";
}

TEST_F(RelatedTest, FollowUpsOfAConsoleWriteAreNotSentBack) {
    SetRaw(elem::kMixPair, 4, 0, 1);
    SetRaw(elem::kMixPair, 5, 0, 1);
    SetRaw(elem::kMixOn, 4, 0, 1);
    SetRaw(elem::kMixOn, 5, 0, 1);
    // The rule still runs, and channel 5 is marked for display, but no peer bit may appear on
    // either channel or in a dirty callback, otherwise the change would travel back to the console
    // it came from.
    ASSERT_EQ(Element(elem::kMixOn).SetIndParamAndDirty(4, 0, 0, kConsoleMask, kConsoleSource), kMemOk);
    EXPECT_EQ(Raw(elem::kMixOn, 5, 0), 0);
    EXPECT_TRUE(Dirty(elem::kMixOn, 5, 0, kPlaneMaskDisplay));
    EXPECT_FALSE(Dirty(elem::kMixOn, 5, 0, kPlaneMaskPeer));
    EXPECT_FALSE(Dirty(elem::kMixOn, 4, 0, kPlaneMaskPeer));
    for (const RecordedCallback& c : RecordedOfKind(kCallbackParamDirty))
        EXPECT_EQ(c.flags & kPlaneMaskPeer, 0u) << "element " << c.words[1] << " channel " << c.words[3];
}

// Index 0 and every index beyond the table run nothing, even with the real table behind them.
TEST(RelatedIndexTest, IndexZeroAndBeyondTheTableRunNothing) {
    // Covers zero, the first index past the end, and one far beyond it.
    for (uint32_t index : {0u, static_cast<uint32_t>(kRelatedProcCount), 200u}) {
        SyntheticTables t;
        t.Set(elem::kMixPair, 2, {MakeParam(1, 0, 1, 1)});
        t.Set(elem::kMixOn, 2, {MakeParam(1, 0, 1, 1)});
        t.Element(elem::kMixOn).related = index;
        // Real procedures are filled in so that an index wrongly let through could do visible
        // work.
        for (std::size_t i = 0; i < kRelatedProcCount; ++i)
            t.related[i] = gRelatedProcTable[i];
        ScratchMemory m(t);
        ASSERT_EQ(m.result(), 0);
        ASSERT_EQ(m[elem::kMixOn].SetIndParamAndDirty(0, 0, 0, kPlaneMaskAll, 0), kMemOk) << index;
        // Both channels start at 1 and are paired. Had the pair rule run, the 0 written to channel
        // 0 would have been copied here.
        EXPECT_EQ(m[elem::kMixOn].GetIndParamCore(1, 0), 1) << index;
    }
}

} // namespace
