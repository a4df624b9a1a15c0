// What the factory and initial procedures leave after a power-on reset.
#include "ActiveOn.h"
#include "InitialFactoryProcs.h"
#include "RulesFixture.h"

namespace {

namespace p = param;

using PowerOnProcs = RulesTest;

// Each name is read as two words: parameter 0 packs four characters with the first in the top
// byte, and parameter 1 must hold four blanks (0x20 each), so every name is padded to eight
// characters.
TEST_F(PowerOnProcs, PortNamesAreCountedWithFourBlanksBehind) {
    struct Case {
        uint32_t element, channel, word;
    };
    // Channels count from 0 and the printed numbers from 1. Slot names carry the slot and then the
    // port within it, 16 ports to a slot: channel 47 is 2 * 16 + 15, which gives slot 3, port 16,
    // "S316".
    const Case cases[] = {
        {elem::kSetupPortNameAD, 0, 0x41442031},       // "AD 1"
        {elem::kSetupPortNameAD, 9, 0x41443130},       // "AD10"
        {elem::kSetupPortNameAD, 47, 0x41443438},      // "AD48"
        {elem::kSetupPortNameAD, 55, 0x53543452},      // "ST4R"
        {elem::kSetupPortNameSlotIn, 0, 0x53312031},   // "S1 1"
        {elem::kSetupPortNameSlotOut, 47, 0x53333136}, // "S316"
        {elem::kSetupPortNameD2TrOut, 1, 0x3244314C},  // "2D1L" is channel 0; channel 1 "2D1R"
    };
    for (const Case& k : cases) {
        // The table row for this element holds the name of channel 0, so the word for channel 1,
        // "2D1R", is substituted here.
        const uint32_t expected = k.element == elem::kSetupPortNameD2TrOut ? 0x32443152u : k.word;
        EXPECT_EQ(uint32_t(Raw(k.element, k.channel, 0)), expected) << k.element << " ch " << k.channel;
        EXPECT_EQ(uint32_t(Raw(k.element, k.channel, 1)), 0x20202020u) << k.element << " ch " << k.channel;
    }
}

TEST_F(PowerOnProcs, TheUserPreferenceSetsEqualTheSetups) {
    for (uint32_t c = 0; c < Element(elem::kSetupPreference).GetNumChannels(); ++c) {
        EXPECT_EQ(Raw(elem::kBackupPreferenceAdmin, c, 0), Raw(elem::kSetupPreference, c, 0)) << c;
        EXPECT_EQ(Raw(elem::kBackupPreferenceGuest, c, 0), Raw(elem::kSetupPreference, c, 0)) << c;
    }
    for (uint32_t c = 0; c < Element(elem::kSetupPreferenceByte).GetNumChannels(); ++c) {
        EXPECT_EQ(Raw(elem::kBackupPreferenceByteAdmin, c, 0), Raw(elem::kSetupPreferenceByte, c, 0)) << c;
        EXPECT_EQ(Raw(elem::kBackupPreferenceByteGuest, c, 0), Raw(elem::kSetupPreferenceByte, c, 0)) << c;
    }
    // Two absolute values are pinned as well, because the comparisons above would also pass if all
    // three sets held the same wrong contents.
    EXPECT_EQ(Raw(elem::kSetupPreference, 20, 0), 0);
    EXPECT_EQ(Raw(elem::kSetupPreference, 47, 0), 1);
}

TEST_F(PowerOnProcs, TheDerivedStateIsRebuilt) {
    namespace L = p::kBackupLibrary;
    for (uint32_t c = 0; c < Element(elem::kBackupLibrary).GetNumChannels(); ++c)
        EXPECT_EQ(Raw(elem::kBackupLibrary, c, L::kLibNow), Raw(elem::kBackupLibrary, c, L::kLibLast)) << c;
    // "Guest" spans two words: "Gues", then "t" in the top byte. The remaining bytes are zero
    // here, unlike the port names, which are filled with blanks.
    EXPECT_EQ(uint32_t(Raw(elem::kUK_UserName_Guest, 0, 0)), 0x47756573u);
    EXPECT_EQ(uint32_t(Raw(elem::kUK_UserName_Guest, 0, 1)), 0x74000000u);
    EXPECT_EQ(Raw(elem::kBackupLibraryExtra, 0, p::kBackupLibraryExtra::kCompressStartOffset), 551);
    EXPECT_EQ(Raw(elem::kWK370Host, 0, p::kWK370Host::kWK370HostID), 1);
    EXPECT_EQ(Raw(elem::kBackupLibraryVersion, 0, 0), 4);
    EXPECT_EQ(Raw(elem::kBackupLibraryVersion, 33, 0), 2);
    // Values rise by 8 per channel but jump by 24 between channels 2 and 3 (48 to 72), so one
    // linear formula over the channel does not produce them.
    const int32_t lastAssign[6] = {32, 40, 48, 72, 80, 88};
    for (uint32_t c = 0; c < 6; ++c)
        EXPECT_EQ(Raw(elem::kSetupDCAAssign, c, 7), lastAssign[c]) << c;
    for (uint32_t c = 0; c < Element(elem::kBackupActiveMixOn).GetNumChannels(); ++c)
        EXPECT_EQ(Raw(elem::kBackupActiveMixOn, c, 0), mem_GetActiveOn(Elements(), elem::kMixOn, c) ? 1 : 0);
    for (uint32_t c = 0; c < Element(elem::kInputFader).GetNumChannels(); ++c)
        EXPECT_EQ(Raw(elem::kBackupInputFader, c, 0), Raw(elem::kInputFader, c, 0));
}

// Inputs 4 and 9 are both patched to 3 and the other inputs to 0, so the counter at channel 3 must
// read 2 and the one at channel 5 must read 0.
TEST_F(PowerOnProcs, PatchAssignCountersAreRebuiltFromZero) {
    for (uint32_t c = 0; c < Element(elem::kPatchInInput).GetNumChannels(); ++c)
        SetRaw(elem::kPatchInInput, c, 0, c == 4 || c == 9 ? 3 : 0);
    // Insert patches are cleared too, so that the expected 2 rests on the two input patches alone.
    for (uint32_t c = 0; c < Element(elem::kPatchInInsertInput).GetNumChannels(); ++c)
        for (uint32_t q = 0; q < Element(elem::kPatchInInsertInput).GetNumParams(); ++q)
            SetRaw(elem::kPatchInInsertInput, c, q, 0);
    // The second pass shows that counting restarts: counters added to what the first pass left
    // would read 4.
    for (int run = 0; run < 2; ++run) {
        mem_InitialProc(Elements());
        EXPECT_EQ(Raw(elem::kBackupPatchAssignIn, 3, 0), 2) << "run " << run;
        EXPECT_EQ(Raw(elem::kBackupPatchAssignIn, 5, 0), 0) << "run " << run;
    }
}

TEST_F(PowerOnProcs, TheFirstElevenEditFlagsSurviveInitialisation) {
    namespace L = p::kBackupLibrary;
    // One flag is set and its neighbour cleared, so a procedure that forced either value on both
    // would fail.
    SetRaw(elem::kBackupLibrary, 3, L::kLibEditFlag, 1);
    SetRaw(elem::kBackupLibrary, 4, L::kLibEditFlag, 0);
    mem_InitialProc(Elements());
    EXPECT_EQ(Raw(elem::kBackupLibrary, 3, L::kLibEditFlag), 1);
    EXPECT_EQ(Raw(elem::kBackupLibrary, 4, L::kLibEditFlag), 0);
}

} // namespace
