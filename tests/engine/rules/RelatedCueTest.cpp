// The cue engine through cue writes: kinds replacing and restoring each other, last-cue mode, pairs,
// the stack, clearing every cue, and the monitor and surround monitor rules.
#include "RelatedFixture.h"

namespace {

namespace p = param;
namespace ps = param::kSetupSurrMonitor;
// The parameter holds a number for the kind of cue in force: the tests below expect 4 for an input
// cue, 5 for a DCA cue, 6 for a mix cue, 1 for an external cue and 0 once nothing is cued.
constexpr uint32_t kCueActive = p::kSetupCue::kCueActive;

// A row gives its name, the presets, the element, channel, parameter and value written, the
// expected result and the expected values. A result of kMemSameParam does not prove that nothing
// was stored: the monitor level reads 40 afterwards. In the stack row the slots hold 6, 5, 4, 6,
// 5, 3 while a mix cue, 6, is active; the DCA cue pushes that 6 in front, so they read 6, 6, 5, 4,
// 6, 5 and the 3 drops out. In the matrix row a written 3 is stored as 1, the preset surround
// mode.
const RelatedCase kCueCases[] = {
    {"LastCueModeKeepsOnlyThePartner",
     {{elem::kSetupCue, 0, p::kSetupCue::kCueLast, 1},
      {elem::kMixPair, 0, 0, 1},
      {elem::kMixPair, 1, 0, 1},
      {elem::kSetupCueInput, 5, 0, 1},
      {elem::kSetupCueMix, 3, 0, 1},
      {elem::kSetupCue, 0, kCueActive, 6}},
     elem::kSetupCueMix,
     0,
     0,
     1,
     kMemOk,
     {{elem::kSetupCueMix, 0, 0, 1},
      {elem::kSetupCueMix, 1, 0, 1},
      {elem::kSetupCueMix, 3, 0, 0},
      {elem::kSetupCueInput, 5, 0, 0},
      {elem::kSetupCue, 0, kCueActive, 6}}},
    {"SeventhPushLosesTheOldest",
     {{elem::kSetupCueStack, 0, 0, 6},
      {elem::kSetupCueStack, 1, 0, 5},
      {elem::kSetupCueStack, 2, 0, 4},
      {elem::kSetupCueStack, 3, 0, 6},
      {elem::kSetupCueStack, 4, 0, 5},
      {elem::kSetupCueStack, 5, 0, 3},
      {elem::kSetupCue, 0, kCueActive, 6},
      {elem::kSetupCueMix, 2, 0, 1}},
     elem::kSetupCueDCA,
     1,
     0,
     1,
     kMemOk,
     {{elem::kSetupCueStack, 0, 0, 6},
      {elem::kSetupCueStack, 1, 0, 6},
      {elem::kSetupCueStack, 2, 0, 5},
      {elem::kSetupCueStack, 3, 0, 4},
      {elem::kSetupCueStack, 4, 0, 6},
      {elem::kSetupCueStack, 5, 0, 5},
      {elem::kSetupCueStackMix, 2, 0, 1},
      {elem::kSetupCueMix, 2, 0, 0},
      {elem::kSetupCue, 0, kCueActive, 5}}},
    {"ClearCueClearsEverythingAndEveryIndicator",
     {{elem::kSetupCueExternal, 2, 0, 1},
      {elem::kSetupCueInput, 9, 0, 1},
      {elem::kSetupCue, 0, kCueActive, 1},
      {elem::kSetupCueStack, 0, 0, 4},
      {elem::kBackupIndicator, 2, 0, 1},
      {elem::kBackupIndicator, 8, 0, 1},
      {elem::kBackupIndicator, 9, 0, 1}},
     elem::kSetupCue,
     0,
     p::kSetupCue::kClearCue,
     1,
     kMemOk,
     {{elem::kSetupCue, 0, p::kSetupCue::kClearCue, 0},
      {elem::kSetupCueExternal, 2, 0, 0},
      {elem::kSetupCueInput, 9, 0, 0},
      {elem::kSetupCue, 0, kCueActive, 0},
      {elem::kSetupCueStack, 0, 0, 0},
      {elem::kBackupIndicator, 2, 0, 0},
      {elem::kBackupIndicator, 8, 0, 0},
      {elem::kBackupIndicator, 9, 0, 0}}},
    {"KeyInCueOneAtATime",
     {{elem::kSetupCueKeyIn, 4, 0, 1}, {elem::kSetupCueEffect, 1, 0, 1}, {elem::kSetupCue, 0, kCueActive, 3}},
     elem::kSetupCueKeyIn,
     8,
     0,
     1,
     kMemOk,
     {{elem::kSetupCueKeyIn, 4, 0, 0},
      {elem::kSetupCueKeyIn, 8, 0, 1},
      {elem::kSetupCueEffect, 1, 0, 0},
      {elem::kBackupIndicator, 7, 0, 1}}},
    {"ExternalCueClearsKeyInAndEffect",
     {{elem::kSetupCueKeyIn, 4, 0, 1}, {elem::kSetupCueEffect, 1, 0, 1}},
     elem::kSetupCueExternal,
     3,
     0,
     1,
     kMemOk,
     {{elem::kSetupCueKeyIn, 4, 0, 0},
      {elem::kSetupCueEffect, 1, 0, 0},
      {elem::kSetupCueExternal, 3, 0, 1},
      {elem::kSetupCue, 0, kCueActive, 1},
      {elem::kBackupIndicator, 9, 0, 1}}},
    {"UseCueDCASetsGroupKeyAndClearsOthers",
     {{elem::kBackupUseCue, 0, p::kBackupUseCue::kUseCueMute, 1}},
     elem::kBackupUseCue,
     0,
     p::kBackupUseCue::kUseCueDCA,
     1,
     kMemOk,
     {{elem::kBackupUseCue, 0, p::kBackupUseCue::kUseCueMute, 0},
      {elem::kBackupKeySelect, 0, p::kBackupKeySelect::kKeySelectMuteDCAGroup, 2}}},
    {"MonitorLevelStoredWithoutPeerPlaneAndReported",
     {},
     elem::kSetupMonitor,
     0,
     p::kSetupMonitor::kMonitorLevel,
     40,
     kMemSameParam,
     {{elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorLevel, 40}}},
    {"MonitorSourcesExclusive",
     {{elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorStereoA, 1}},
     elem::kSetupMonitor,
     0,
     p::kSetupMonitor::kMonitorStereoLCR,
     1,
     kMemOk,
     {{elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorStereoA, 0}}},
    {"SPL85RefusedWithoutSurroundLevel",
     {},
     elem::kSetupSurrMonitor,
     0,
     ps::kSurrMonitorSPL85,
     1,
     kMemSameParam,
     {{elem::kSetupSurrMonitor, 0, ps::kSurrMonitorSPL85, 0}}},
    {"SPL85TakesSurroundLevel",
     {{elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorSurrLevel, 10}},
     elem::kSetupSurrMonitor,
     0,
     ps::kSurrMonitorSPL85,
     1,
     kMemOk,
     {{elem::kSetupSurrMonitor, 0, ps::kMonitorSurrSPL85Level, 10},
      {elem::kSetupSurrMonitor, 0, ps::kSnapToSPL85, 1}}},
    {"SPL85LevelZeroRefusedWhileOn",
     {{elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorSurrLevel, 10},
      {elem::kSetupSurrMonitor, 0, ps::kSurrMonitorSPL85, 1},
      {elem::kSetupSurrMonitor, 0, ps::kMonitorSurrSPL85Level, 10}},
     elem::kSetupSurrMonitor,
     0,
     ps::kMonitorSurrSPL85Level,
     0,
     kMemSameParam,
     {{elem::kSetupSurrMonitor, 0, ps::kMonitorSurrSPL85Level, 10}}},
    {"BassManagementPattern",
     {},
     elem::kSetupSurrMonitor,
     0,
     ps::kBassManagePattern,
     3,
     kMemOk,
     {{elem::kSetupSurrMonitor, 0, ps::kBassManageLPF1, 3},
      {elem::kSetupSurrMonitor, 0, ps::kBassManageATT2, 253 /* -3 in a byte */},
      {elem::kSetupSurrMonitor, 0, ps::kBassManageAMP, 10}}},
    {"MonitorMatrixHeldToSurroundMode",
     {{elem::kSceneSurroundMode, 0, 0, 1}},
     elem::kSetupSurrMonitor,
     0,
     ps::kMonitorMatrix,
     3,
     kMemOk,
     {{elem::kSetupSurrMonitor, 0, ps::kMonitorMatrix, 1}}},
    {"TalkbackDimmerSum",
     {},
     elem::kSetupTalkbackDimmer,
     3,
     0,
     1,
     kMemOk,
     {{elem::kSetupTalkbackDimmer, 0, 0, 1}}},
};

// A separate type gives this table a suite of its own. GoogleTest runs each TEST_P body of a suite
// with each table instantiated for it, so using RelatedCaseTest directly would mix these rows with
// the pair and rack bodies when they are linked into one program.
class CueCaseTest : public RelatedCaseTest {};

TEST_P(CueCaseTest, Cue) {
    Run(GetParam());
}

// CaseName turns the row's name into the end of the test name, so names must be unique within the
// table and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Related, CueCaseTest, ::testing::ValuesIn(kCueCases), CaseName);

TEST_F(RelatedTest, InputCueOverDCACuePushesAndRestoresThroughStack) {
    // ASSERT on the writes and EXPECT on the values: each phase starts from the state the previous
    // write left, so going on after a failed write would only report follow-up errors.
    ASSERT_EQ(Write(elem::kSetupCueDCA, 0, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 5);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 6, 0), 1);

    // An input cue takes over from the DCA cue without losing it. The DCA's switch moves to the
    // stack copy, its kind number 5 goes into stack slot 0, and the lit indicator changes from 6
    // to 2.
    ASSERT_EQ(Write(elem::kSetupCueInput, 3, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 4);
    EXPECT_EQ(Raw(elem::kSetupCueDCA, 0, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCueStackDCA, 0, 0), 1);
    EXPECT_EQ(Raw(elem::kSetupCueStack, 0, 0), 5);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 2, 0), 1);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 6, 0), 0);

    // Releasing the last input cue pops the stack: the active kind goes from 4 back to 5, the DCA
    // switch is set again and its stack copy is emptied.
    ASSERT_EQ(Write(elem::kSetupCueInput, 3, 0, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 5);
    EXPECT_EQ(Raw(elem::kSetupCueDCA, 0, 0), 1);
    EXPECT_EQ(Raw(elem::kSetupCueStackDCA, 0, 0), 0);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 6, 0), 1);
}

// The reverse order of the test above. Only the cleared input switch and the active kind 5 are
// checked here; whether the input cue could come back later is left open.
TEST_F(RelatedTest, DCACueOverInputCueClearsInputCues) {
    ASSERT_EQ(Write(elem::kSetupCueInput, 3, 0, 1), kMemOk);
    ASSERT_EQ(Write(elem::kSetupCueDCA, 2, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 3, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 5);
}

// Inputs 3 and 7 are cued together, so releasing 3 must not end the input cue: kind 4 and
// indicator 2 stay until 7 is released too.
TEST_F(RelatedTest, ReleasingOneOfTwoCuesChangesOnlyThatOne) {
    ASSERT_EQ(Write(elem::kSetupCueInput, 3, 0, 1), kMemOk);
    ASSERT_EQ(Write(elem::kSetupCueInput, 7, 0, 1), kMemOk);
    ASSERT_EQ(Write(elem::kSetupCueInput, 3, 0, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 3, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 7, 0), 1);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 4);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 2, 0), 1);
}

TEST_F(RelatedTest, CuedInputPairCountsOnce) {
    // Raw presets run no rules, so the pair switch has to be set on both partners by hand.
    SetRaw(elem::kInputPair, 2, 0, 1);
    SetRaw(elem::kInputPair, 3, 0, 1);
    ASSERT_EQ(Write(elem::kSetupCueInput, 2, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 3, 0), 1);
    // One release is enough for the pair. If the partners counted as two cues, the active kind
    // would still be 4 here, with indicator 2 lit.
    ASSERT_EQ(Write(elem::kSetupCueInput, 2, 0, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 2, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCueInput, 3, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, kCueActive), 0);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 2, 0), 0);
}

} // namespace
