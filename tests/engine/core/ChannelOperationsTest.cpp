/*
 * Checks copy, paste, move and clear of whole channels through TGrpMngr. A copy fills a clipboard
 * chosen by class, and a paste needs a clipboard holding the same kind of channel. Moves shift the
 * channels in between and adjust output patches that refer to them. The fixture records callbacks,
 * where word 0 holds the operation (0 copy, 1 paste, 2 move, 3 clear) with the channel kind in its
 * upper half, and word 1 the channel with a count or destination above it.
 */
#include "CElement.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "RecordingCallback.h"
#include "TChannelOperations.h"
#include "TGrpMngr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using G = TGrpMngr;

class ChannelOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record list outlives a test, so it is emptied before this memory's callbacks are
        // connected.
        RecordedCallbacks().clear();
        m.SetCallbackProcForAllEvents(0x7ef, RecordingCallback);
    }
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    CMixerMemory& m = factory->memory();
    TGrpMngr& grp = *m.GetGrpMngr();
    CElement& E(uint32_t index) { return *m.GetElement(index); }
    void Raw(uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        E(element).SetIndParamCore(ch, param, v, 0x7ff);
    }
    int32_t Core(uint32_t element, uint32_t ch, uint32_t param = 0) {
        return E(element).GetIndParamCore(ch, param);
    }
};

TEST_F(ChannelOperationsTest, ClipboardSizes) {
    struct Case {
        G::TGroupSelector selector;
        G::EClipboardClass cls;
        uint32_t values;
    };
    // The moved set is larger than the user set: 190 against 189 values for an input, 738 against
    // 735 for a matrix. A change to what a class covers changes these counts.
    for (const Case& c :
         {Case{G::kSelInput, G::kClipboardMoved, 190}, Case{G::kSelInput, G::kClipboardUser, 189},
          Case{G::kSelMatrix, G::kClipboardMoved, 738}, Case{G::kSelMatrix, G::kClipboardUser, 735},
          Case{G::kSelMix, G::kClipboardMoved, 329}, Case{G::kSelStereo, G::kClipboardUser, 94},
          Case{G::kSelInput, G::kClipboardIdentity, 29}}) {
        EXPECT_EQ(grp.operations().channelPrepareClipboard(c.selector, 1, c.cls), 0);
        const auto* cb = grp.operations().clipboard(c.cls);
        EXPECT_EQ(cb->count, c.values) << c.selector << "/" << c.cls;
        EXPECT_EQ(cb->selector, int32_t(c.selector));
    }
    // Identity attributes exist for inputs only.
    EXPECT_EQ(grp.channelCopy(G::kSelMix, 1, G::kClipboardIdentity, true), G::kGrpNoRangeTable);
}

TEST_F(ChannelOperationsTest, UserPasteWritesTheSameValuesButNotThePhase) {
    Raw(elem::kInputEQ, 4, param::kInputEQ::kEQ3F, 77);
    Raw(elem::kInputFader, 4, 0, 555);
    Raw(elem::kInputPhase, 4, 0, 1);
    ASSERT_EQ(grp.channelCopy(G::kSelInput, 4, G::kClipboardUser, false), 0);
    ASSERT_EQ(grp.channelPaste(G::kSelInput, 10, 3, 0x7ef, G::kClipboardUser, false, false), 0);
    for (uint32_t c = 10; c <= 12; ++c) {
        EXPECT_EQ(Core(elem::kInputEQ, c, param::kInputEQ::kEQ3F), 77);
        EXPECT_EQ(Core(elem::kInputFader, c), 555);
        EXPECT_EQ(Core(elem::kInputPhase, c), 0);
    }
    // Channels 9 and 13 lie just outside the pasted range 10 to 12 and must still match.
    EXPECT_EQ(Core(elem::kInputFader, 13), Core(elem::kInputFader, 9));
    const auto ops = RecordedOfKind(kCallbackChannelOperation);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].words[0], 0u);               // copy of inputs
    EXPECT_EQ(ops[0].words[1], 4u | (1u << 16));  // channel 4, 1
    EXPECT_EQ(ops[1].words[0], 1u);               // paste
    EXPECT_EQ(ops[1].words[1], 10u | (3u << 16)); // channel 10, 3 channels
}

TEST_F(ChannelOperationsTest, Refusals) {
    // Nothing has been copied yet, and an empty clipboard is reported as a wrong selector, just
    // like the mix clipboard offered to a matrix below.
    EXPECT_EQ(grp.channelPaste(G::kSelInput, 0, 1, 0x7ef, G::kClipboardUser, false, false),
              G::kGrpBadSelector);
    ASSERT_EQ(grp.channelCopy(G::kSelMix, 2, G::kClipboardUser, true), 0);
    EXPECT_EQ(grp.channelPaste(G::kSelMatrix, 0, 1, 0x7ef, G::kClipboardUser, false, true),
              G::kGrpBadSelector);
    // There are 16 mixes, so 14 + 3 = 17 runs past the end. A paste of 0 channels is refused too,
    // although a clear of 0 channels succeeds.
    EXPECT_EQ(grp.channelPaste(G::kSelMix, 14, 3, 0x7ef, G::kClipboardUser, false, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelPaste(G::kSelMix, 1, 0, 0x7ef, G::kClipboardUser, false, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelCopy(G::TGroupSelector(4), 0, G::kClipboardUser, true), G::kGrpBadSelector);
    EXPECT_EQ(grp.channelCopy(G::kSelStereo, 3, G::kClipboardUser, true), G::kGrpBadChannel);
    // Inputs 0 to 47 and the paired returns from 48 on are separate ranges, and a move may not
    // cross between them.
    EXPECT_EQ(grp.channelMove(G::kSelInput, 47, 48, 0x7ef, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelMove(G::kSelInput, 5, 5, 0x7ef, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelMove(G::kSelMatrix, 2, 8, 0x7ef, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelClear(G::kSelMix, 15, 2, 0x7ef, true), G::kGrpBadChannel);
    EXPECT_EQ(grp.channelClear(G::kSelMix, 15, 0, 0x7ef, true), 0);
    // After the reset even the matching selector is refused.
    grp.channelResetClipboard(G::kClipboardUser);
    EXPECT_EQ(grp.channelPaste(G::kSelMix, 0, 1, 0x7ef, G::kClipboardUser, false, true), G::kGrpBadSelector);
}

TEST_F(ChannelOperationsTest, MixPasteCarriesTheBusSends) {
    Raw(elem::kSetupPasteFilterOut, 0, 0, 1);
    Raw(elem::kSetupPasteFilterOut, 15, 0, 1);
    // Each mix has three parameters in the input's send table, so the level of mix index 2 is
    // parameter 3 * 2 + 5 = 11. For index 9 it is 32.
    Raw(elem::kInputToMix, 7, 3 * 2 + 5, 600); // input 8 to mix 3 level
    Raw(elem::kMixFader, 2, 0, 444);
    ASSERT_EQ(grp.channelCopy(G::kSelMix, 2, G::kClipboardUser, true), 0);
    ASSERT_EQ(grp.channelPaste(G::kSelMix, 9, 1, 0x7ef, G::kClipboardUser, false, true), 0);
    EXPECT_EQ(Core(elem::kMixFader, 9), 444);
    EXPECT_EQ(Core(elem::kInputToMix, 7, 3 * 9 + 5), 600);
    // With the send filter off the sends stay.
    Raw(elem::kSetupPasteFilterOut, 15, 0, 0);
    ASSERT_EQ(grp.channelPaste(G::kSelMix, 10, 1, 0x7ef, G::kClipboardUser, false, true), 0);
    EXPECT_EQ(Core(elem::kMixFader, 10), 444);
    EXPECT_NE(Core(elem::kInputToMix, 7, 3 * 10 + 5), 600);
}

TEST_F(ChannelOperationsTest, MovingInputThreeToSevenRepatchesTheOutputs) {
    for (uint32_t c = 0; c < 10; ++c)
        Raw(elem::kInputFader, c, 0, int32_t(100 + c));
    Raw(elem::kNameInputChannel, 3, 0, 0x41424344);
    // Output sources number the direct outs from 31 and the insert outs from 79, each plus the
    // channel index; 48 inputs separate the two.
    Raw(elem::kPatchOutOmniOutSrc, 0, 0, 31 + 3); // direct out of input 3
    Raw(elem::kPatchOutOmniOutSrc, 1, 0, 31 + 5);
    Raw(elem::kPatchOutSlotOutSrc, 2, 4, 79 + 7); // insert out of input 7
    Raw(elem::kPatchOutRackSrc, 1, 1, 31 + 9);    // outside the moved range
    ASSERT_EQ(grp.channelMove(G::kSelInput, 3, 7, 0x7ef, false), 0);
    EXPECT_EQ(Core(elem::kInputFader, 7), 103);
    // Channels 4 to 7 each move down by one to close the gap, so channel c now has the fader of c
    // + 1.
    for (uint32_t c = 3; c < 7; ++c)
        EXPECT_EQ(Core(elem::kInputFader, c), int32_t(101 + c));
    EXPECT_EQ(Core(elem::kInputFader, 8), 108);
    EXPECT_EQ(Core(elem::kNameInputChannel, 7), 0x41424344);
    // Patches follow the channel and not its position: source 34 becomes 38, 36 becomes 35 and
    // insert 86 becomes 85. Channel 9 is outside 3 to 7, so its source stays 40.
    EXPECT_EQ(Core(elem::kPatchOutOmniOutSrc, 0), 31 + 7);
    EXPECT_EQ(Core(elem::kPatchOutOmniOutSrc, 1), 31 + 4);
    EXPECT_EQ(Core(elem::kPatchOutSlotOutSrc, 2, 4), 79 + 6);
    EXPECT_EQ(Core(elem::kPatchOutRackSrc, 1, 1), 31 + 9);
    const auto ops = RecordedOfKind(kCallbackChannelOperation);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].words[0], 2u);
    // For a move the upper half is the destination, where a paste has its channel count.
    EXPECT_EQ(ops[0].words[1], 3u | (7u << 16));
}

TEST_F(ChannelOperationsTest, MovingReturnFortyNineToFiftyTwoMovesThePairs) {
    for (uint32_t c = 48; c < 56; ++c)
        Raw(elem::kInputFader, c, 0, int32_t(c * 10));
    for (uint32_t c = 48; c < 56; c += 2) {
        // Both channels of a pair share a group number: 27 for 48 and 49, up to 30 for 54 and 55.
        Raw(elem::kGroupID_Input, c, 0, int32_t((c - 48) / 2 + 27));
        Raw(elem::kGroupID_Input, c + 1, 0, int32_t((c - 48) / 2 + 27));
    }
    // Returns move as pairs, so 49 takes 48 along. The pair lands on 52 and 53, and the two pairs
    // in between shift down by two: 50 to 48, 52 to 50.
    ASSERT_EQ(grp.channelMove(G::kSelInput, 49, 52, 0x7ef, true), 0);
    EXPECT_EQ(Core(elem::kInputFader, 52), 480);
    EXPECT_EQ(Core(elem::kInputFader, 53), 490);
    EXPECT_EQ(Core(elem::kInputFader, 48), 500);
    EXPECT_EQ(Core(elem::kInputFader, 49), 510);
    EXPECT_EQ(Core(elem::kInputFader, 50), 520);
    EXPECT_EQ(Core(elem::kInputFader, 51), 530);
    EXPECT_EQ(Core(elem::kInputFader, 54), 540);
    // Every pair keeps its fixed pair group.
    for (uint32_t c = 48; c < 56; ++c)
        EXPECT_EQ(Core(elem::kGroupID_Input, c), int32_t((c - 48) / 2 + 27)) << c;
}

TEST_F(ChannelOperationsTest, ClearResetsSettingsButKeepsNameAndIcon) {
    Raw(elem::kMixFader, 5, 0, 900);
    Raw(elem::kMixEQ, 5, param::kMixEQ::kEQ1F, 12);
    Raw(elem::kNameMixModule, 5, 0, 0x41424344);
    Raw(elem::kIconMixChannel, 5, 0, 7);
    Raw(elem::kMixFader, 6, 0, 901);
    ASSERT_EQ(grp.channelClear(G::kSelMix, 5, 1, 0x7ef, false), 0);
    // The default is asked for per channel, so the test does not assume one value for all mixes.
    EXPECT_EQ(Core(elem::kMixFader, 5), E(elem::kMixFader).GetIndParamDefault(5, 0));
    EXPECT_EQ(Core(elem::kMixEQ, 5, param::kMixEQ::kEQ1F),
              E(elem::kMixEQ).GetIndParamDefault(5, param::kMixEQ::kEQ1F));
    EXPECT_EQ(Core(elem::kNameMixModule, 5), 0x41424344);
    EXPECT_EQ(Core(elem::kIconMixChannel, 5), 7);
    EXPECT_EQ(Core(elem::kMixFader, 6), 901);
    const auto ops = RecordedOfKind(kCallbackChannelOperation);
    ASSERT_EQ(ops.size(), 1u);
    // Operation 3 is the clear; the 1 in the upper half stands for mixes, where inputs have 0.
    EXPECT_EQ(ops[0].words[0], 3u | (1u << 16));
}

} // namespace
