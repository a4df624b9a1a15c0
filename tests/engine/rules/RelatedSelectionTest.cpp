// Selection, navigation and strips, the cue that follows the selection, display pages, preferences per
// user level, paste filters and focus rules.
#include "ConsolePreferences.h"
#include "RelatedFixture.h"
#include "RelatedTables.h"

namespace {

namespace p = param;
namespace pk = param::kBackupKeySelect;

// Each row gives a name, the values set beforehand, one write as element, channel, parameter and
// value, the result expected of it, and the values to be found afterwards. Mixes follow the inputs
// in the selection numbering: 68 is 56 + 12, so it selects mix 12, and 60 selects mix 4. Focus
// values are bit masks. 6 | 1 | 0x400 is stored as 1 | 0x400 because a new bit 0 drops the single
// parts, while 1 | 4 written over a stored 1 leaves 4, and the pair partner takes the same word.
const RelatedCase kSelectionCases[] = {
    {"SelectingMix12WithFadersOnMatrices",
     {{elem::kSetupPreference, consolepref::kStripsFollow, 0, 1},
      {elem::kBackupKeySelect, 0, pk::kKeySelectFaderFlip, 1},
      {elem::kBackupKeySelect, 0, pk::kKeySelectFaderFlipSel, 1}},
     elem::kBackupKeySelect,
     0,
     pk::kKeySelectSelCh,
     68,
     kMemOk,
     {{elem::kBackupKeySelect, 0, pk::kKeySelectFaderFlipSel, 0},
      {elem::kBackupKeySelect, 0, pk::kKeySelectEncMix, 12},
      {elem::kBackupKeySelect, 0, pk::kKeySelectNavigationKey, 8},
      {elem::kBackupNavigationSel, 8, 0, 68},
      {elem::kBackupKeySelect, 0, pk::kKeySelectOut, 12},
      {elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 68}}},
    {"NavigationKeyWithoutRecallMovesStripsOnly",
     {{elem::kSetupPreference, consolepref::kRecallOutputNavigation, 0, 0},
      {elem::kBackupKeySelect, 0, pk::kKeySelectNavigationLock, -1},
      {elem::kBackupNavigationSel, 7, 0, 60},
      {elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 3}},
     elem::kBackupKeySelect,
     0,
     pk::kKeySelectNavigationKey,
     7,
     kMemOk,
     {{elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 3},
      {elem::kBackupCorvello, 0, p::kBackupCorvello::kPanelChStrip, 56}}},
    {"NavigationKeyWithRecallSelects",
     {{elem::kSetupPreference, consolepref::kRecallOutputNavigation, 0, 1},
      {elem::kBackupKeySelect, 0, pk::kKeySelectNavigationLock, -1},
      {elem::kBackupNavigationSel, 7, 0, 60},
      {elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 3}},
     elem::kBackupKeySelect,
     0,
     pk::kKeySelectNavigationKey,
     7,
     kMemOk,
     {{elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 60},
      {elem::kBackupKeySelect, 0, pk::kKeySelectMix, 4}}},
    {"SelectingStereoInputSide",
     {},
     elem::kBackupKeySelect,
     0,
     pk::kKeySelectSelCh,
     51,
     kMemOk,
     {{elem::kBackupKeySelect, 0, pk::kKeySelectIn, 51},
      {elem::kBackupKeySelect, 0, pk::kKeySelectStereoIn2, 1},
      {elem::kBackupNavigationSel, 6, 0, 51}}},
    {"LeavingEffectPageForAnotherKeepsEffectCues",
     {{elem::kBackupLCD, 0, p::kBackupLCD::kLCDCurrentPage, related::kPageEFFA},
      {elem::kSetupCueEffect, 1, 0, 1},
      {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 2}},
     elem::kBackupLCD,
     0,
     p::kBackupLCD::kLCDCurrentPage,
     related::kPageEFFP,
     kMemOk,
     {{elem::kSetupCueEffect, 1, 0, 1}}},
    {"LeavingEffectPageElsewhereReleasesEffectCues",
     {{elem::kBackupLCD, 0, p::kBackupLCD::kLCDCurrentPage, related::kPageEFFA},
      {elem::kSetupCueEffect, 1, 0, 1},
      {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 2}},
     elem::kBackupLCD,
     0,
     p::kBackupLCD::kLCDCurrentPage,
     related::kPageGEQP,
     kMemOk,
     {{elem::kSetupCueEffect, 1, 0, 0}, {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 0}}},
    {"GuestPreferenceWithoutKeyStaysOutOfStore",
     {{elem::kUK_UserLevel, 0, 0, 1}, {elem::kUK_UserSetup_Load, 0, p::kUK_UserSetup_Load::kGuestKey, 0}},
     elem::kSetupPreference,
     5,
     0,
     1,
     kMemOk,
     {{elem::kSetupPreference, 5, 0, 1}, {elem::kBackupPreferenceGuest, 5, 0, 0}}},
    {"GuestPreferenceWithKeyReachesStore",
     {{elem::kUK_UserLevel, 0, 0, 1}, {elem::kUK_UserSetup_Load, 0, p::kUK_UserSetup_Load::kGuestKey, 1}},
     elem::kSetupPreference,
     5,
     0,
     1,
     kMemOk,
     {{elem::kBackupPreferenceGuest, 5, 0, 1}, {elem::kBackupPreferenceAdmin, 5, 0, 0}}},
    {"FocusSendsBitWithoutOutputsDropped",
     {},
     elem::kSceneFocusRecallMaster,
     0,
     p::kSceneFocusRecallMaster::kFocusRecallMode,
     64 | 1,
     kMemOk,
     {{elem::kSceneFocusRecallMaster, 0, p::kSceneFocusRecallMaster::kFocusRecallMode, 1}}},
    {"FocusAllKeepsOnlyAllAndBit10",
     {{elem::kSetupRecallSafeMix, 4, p::kSetupRecallSafeMix::kRecallSafeMode, 6}},
     elem::kSetupRecallSafeMix,
     4,
     p::kSetupRecallSafeMix::kRecallSafeMode,
     6 | 1 | 0x400,
     kMemOk,
     {{elem::kSetupRecallSafeMix, 4, p::kSetupRecallSafeMix::kRecallSafeMode, 1 | 0x400}}},
    {"FocusPartClearsAll",
     {{elem::kSetupRecallSafeMix, 4, p::kSetupRecallSafeMix::kRecallSafeMode, 1},
      {elem::kMixPair, 4, 0, 1},
      {elem::kMixPair, 5, 0, 1}},
     elem::kSetupRecallSafeMix,
     4,
     p::kSetupRecallSafeMix::kRecallSafeMode,
     1 | 4,
     kMemOk,
     {{elem::kSetupRecallSafeMix, 4, p::kSetupRecallSafeMix::kRecallSafeMode, 4},
      {elem::kSetupRecallSafeMix, 5, p::kSetupRecallSafeMix::kRecallSafeMode, 4}}},
    {"FocusMasterDrivesTheFocusElements",
     {{elem::kSceneFocusRecallRack, 0, 0, 1},
      {elem::kSceneFocusRecallMix, 3, 0, 1},
      {elem::kSceneFocusRecallIn, 5, 0, 1}},
     elem::kSceneFocusRecallMaster,
     0,
     p::kSceneFocusRecallMaster::kFocusRecallMode,
     16 | 1,
     kMemOk,
     {{elem::kSceneFocusRecallRack, 0, p::kSceneFocusRecallRack::kFocusRecallOn, 0},
      {elem::kSceneFocusRecallMix, 3, p::kSceneFocusRecallMix::kFocusRecallOn, 0},
      {elem::kSceneFocusRecallIn, 5, p::kSceneFocusRecallIn::kFocusRecallOn, 1}}},
    {"AdminLevelLoadsItsPreferences",
     {{elem::kUK_UserLevel, 0, 0, 1}, {elem::kBackupPreferenceAdmin, 7, 0, 1}},
     elem::kUK_UserLevel,
     0,
     p::kUK_UserLevel::kUserLevel,
     0,
     kMemOk,
     {{elem::kSetupPreference, 7, 0, 1}}},
    {"PasteFilterAllClearsSingles",
     {{elem::kSetupPasteFilterIn, 0, 0, 0}, {elem::kSetupPasteFilterIn, 3, 0, 1}},
     elem::kSetupPasteFilterIn,
     0,
     0,
     1,
     kMemOk,
     {{elem::kSetupPasteFilterIn, 3, 0, 0}}},
    {"FaderShortcutToMix",
     {{elem::kBackupKeySelect, 0, pk::kKeySelectMixLayer, 1}},
     elem::kBackupToMix,
     0,
     p::kBackupToMix::kToMixShortCut,
     1,
     kMemOk,
     {{elem::kBackupKeySelect, 0, pk::kKeySelectMixLayer, 0},
      {elem::kBackupToMix, 0, p::kBackupToMix::kToMixLayerChanged, 1}}},
};

// A suite of its own binds the test body below to this table alone. googletest runs every TEST_P
// of a suite with every instantiation of it, so two tables on one shared suite would be mixed.
class SelectionCaseTest : public RelatedCaseTest {};

TEST_P(SelectionCaseTest, Selection) {
    // All the checking is in the inherited Run; a new rule is covered by adding a row, not by code
    // here.
    Run(GetParam());
}

// CaseName supplies the last part of each test's name. googletest accepts only unique names made
// of letters, digits and underscores, which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(Related, SelectionCaseTest, ::testing::ValuesIn(kSelectionCases), CaseName);

// With a mix cue on, selecting another mix must carry the cue along: the old one goes off and the
// new one comes on, so there are not two at once.
TEST_F(RelatedTest, MixCueFollowsTheSelection) {
    // Fader flip is on before the first selection, as in the test without a cue, so the two differ
    // only in whether a cue exists.
    SetRaw(elem::kBackupKeySelect, 0, pk::kKeySelectFaderFlip, 1);
    // 58 is 56 + 2, so mix 2 is selected before its own cue is switched on.
    ASSERT_EQ(Write(elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 58), kMemOk);
    ASSERT_EQ(Write(elem::kSetupCueMix, 2, 0, 1), kMemOk);
    // 61 is 56 + 5: the cue has to move from mix 2 to mix 5.
    ASSERT_EQ(Write(elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 61), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupCueMix, 2, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCueMix, 5, 0), 1);
    // The active-cue value must survive the move. It would read 0, as in the next test, if the old
    // cue were released without the new one being taken up.
    EXPECT_EQ(Raw(elem::kSetupCue, 0, p::kSetupCue::kCueActive), 6);
}

// Counterpart of the test above: the same selection with no cue on must not create one.
TEST_F(RelatedTest, SelectionWithoutAnyCueLeavesCuesAlone) {
    SetRaw(elem::kBackupKeySelect, 0, pk::kKeySelectFaderFlip, 1);
    ASSERT_EQ(Write(elem::kBackupKeySelect, 0, pk::kKeySelectSelCh, 61), kMemOk);
    // All sixteen mixes are checked, not only mix 5, since a cue wrongly started could land on
    // another bus.
    for (uint32_t m = 0; m < 16; ++m)
        EXPECT_EQ(Raw(elem::kSetupCueMix, m, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupCue, 0, p::kSetupCue::kCueActive), 0);
}

// The link in the other direction: here the cue is written and the selection has to follow it.
TEST_F(RelatedTest, CueOnSelectsItsChannelWhenTheSelectionFollows) {
    SetRaw(elem::kSetupPreference, consolepref::kCueFollowsSelection, 0, 1);
    // Matrices are numbered after the sixteen mixes, from 56 + 16 = 72, so matrix 3 is selection
    // 75.
    ASSERT_EQ(Write(elem::kSetupCueMatrix, 3, 0, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kBackupKeySelect, 0, pk::kKeySelectSelCh), 75);
    // The selection made by the cue may in turn reach the cue rules; the cue that started it has
    // to stay on.
    EXPECT_EQ(Raw(elem::kSetupCueMatrix, 3, 0), 1);
}

} // namespace
