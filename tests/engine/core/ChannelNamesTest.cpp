/*
 * Checks the read-only look-ups over the element array: channel names, error texts, patch counts,
 * whether a channel is sounding, and which head amp feeds an input. It also covers
 * mem_UpdateHAProxy, which writes its findings back into the memory. Tests set up a factory memory
 * with Raw, call a look-up with the element pointers, and compare the result. Settings pile up
 * within a test, so the order of the steps matters.
 */
#include "ChannelNames.h"
#include "ActiveOn.h"
#include "CElement.h"
#include "FactoryMemory.h"
#include "HeadAmpLookup.h"
#include "MemIds.h"
#include "MemResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LookUpTest : public ::testing::Test {
protected:
    // Comes first because m and elements refer into the memory it owns.
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    CMixerMemory& m = factory->memory();
    CElement** elements = m.GetElements();
    CElement& E(uint32_t index) { return *m.GetElement(index); }
    void Raw(uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        E(element).SetIndParamCore(ch, param, v, 0x7ff);
    }
    int32_t Core(uint32_t element, uint32_t ch, uint32_t param = 0) {
        return E(element).GetIndParamCore(ch, param);
    }
    // Names are packed four characters to a word, the first in the highest byte.
    static std::string Text(uint32_t four) {
        return {char(four >> 24), char(four >> 16), char(four >> 8), char(four)};
    }
};

TEST(ChannelNameTest, BuiltInNames) {
    struct Case {
        uint16_t channel;
        bool upper;
        const char* text;
        int16_t code;
    };
    // The numbers run through several blocks: mixes start at 56, so 60 is MX 5; returns are left
    // and right pairs from 48, so 49 is rt1r; matrices start at 72, so 79 is MT 8.
    for (const Case& c : {Case{60, true, "MX 5", 0}, Case{0, false, "ch 1", 0}, Case{47, true, "CH48", 0},
                          Case{49, false, "rt1r", 0}, Case{68, false, "fx 1", 0}, Case{79, true, "MT 8", 0},
                          Case{82, true, "MONO", 0}, Case{83, false, "tb  ", 0}, Case{93, true, "DCA8", 0},
                          Case{94, true, "", -1}}) {
        ChannelNameText out;
        // Old content makes a missing terminator visible, and shows that an invalid channel
        // produces an empty text.
        out.fill('x');
        EXPECT_EQ(mem_GetChannelName(c.channel, out, c.upper), c.code) << c.channel;
        EXPECT_STREQ(out.data(), c.text) << c.channel;
    }
}

TEST(ErrorStringTest, TextsOfTheCodes) {
    EXPECT_STREQ(mem_GetErrorString(-1), "MEM:Out Of Range");
    EXPECT_STREQ(mem_GetErrorString(-11), "MEM:Protected");
    EXPECT_STREQ(mem_GetErrorString(-12), "EFF:Not Available");
    EXPECT_STREQ(mem_GetErrorString(-16), "");
    EXPECT_STREQ(mem_GetErrorString(0), "");
    // The smallest 16-bit value has no positive counterpart in 16 bits, yet must give the empty
    // text too.
    EXPECT_STREQ(mem_GetErrorString(-32768), "");
}

TEST_F(LookUpTest, DisplayNamesByMode) {
    uint32_t name = 0;
    // Filled with ones so that a field left unwritten by the look-up would show.
    ElemParamRec rec{1, 1, 1, 1};
    // Channel 4 of this element picks the kind of name: 1 the patched port, 0 the built-in name, 2
    // the stored name. Other values, such as 9 below, give four spaces.
    Raw(elem::kSetupPreferenceByte, 4, 0, 1);
    Raw(elem::kPatchInInput, 3, 0, 0);
    EXPECT_EQ(mem_GetChannelDisplayName(elements, 3, &name, &rec), 0);
    EXPECT_EQ(Text(name), "NONE");
    EXPECT_EQ(rec.element, uint32_t(elem::kPatchInInput));
    EXPECT_EQ(rec.channel, 3u);
    // Slot ports start at 57, so 70 is the 14th of slot 1: 70 - 57 + 1 = 14, shown as S114.
    Raw(elem::kPatchInInput, 3, 0, 70);
    mem_GetChannelDisplayName(elements, 3, &name, &rec);
    EXPECT_EQ(Text(name), "S114");

    Raw(elem::kSetupPreferenceByte, 4, 0, 0);
    // This numbering differs from that of mem_GetChannelName: DCA8 is 90 here and 93 there.
    EXPECT_EQ(mem_GetChannelDisplayName(elements, 90, &name, &rec), 0);
    EXPECT_EQ(Text(name), "DCA8");
    mem_GetChannelDisplayName(elements, 81, &name, &rec);
    EXPECT_EQ(Text(name), "ST R");
    EXPECT_EQ(mem_GetChannelDisplayName(elements, 91, &name, &rec), -1);
    EXPECT_EQ(Text(name), "    ");
    EXPECT_EQ(rec.element, 0u);

    Raw(elem::kSetupPreferenceByte, 4, 0, 2);
    // Channel 57 is the second mix, so the record points to channel 1 of the mix names.
    mem_GetChannelDisplayName(elements, 57, &name, &rec);
    EXPECT_EQ(Text(name), "MX 2");
    EXPECT_EQ(rec.element, uint32_t(elem::kNameMixModule));
    EXPECT_EQ(rec.channel, 1u);
    Raw(elem::kSetupPreferenceByte, 4, 0, 9);
    mem_GetChannelDisplayName(elements, 5, &name, &rec);
    EXPECT_EQ(Text(name), "    ");
}

TEST_F(LookUpTest, PatchAssignCounts) {
    Raw(elem::kPatchInInsertInput, 9, 0, 5);
    EXPECT_EQ(mem_GetPatchAssignNum(elements, false, 5), 2u); // input 5 and the insert of 10
    // Port 0 means unpatched and is not counted.
    EXPECT_EQ(mem_GetPatchAssignNum(elements, false, 0), 0u);
    Raw(elem::kPatchOutSlotOutSrc, 1, 7, 3);
    EXPECT_EQ(mem_GetPatchAssignNum(elements, true, 3), 2u); // omni out 3 and a slot output
}

TEST_F(LookUpTest, MuteMasterSilencesUnlessMuteSafe) {
    Raw(elem::kInputOn, 2, 0, 1);
    EXPECT_TRUE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    // The parameter index is the mute group: parameter 3 here belongs to channel 3 of the mute
    // master below.
    Raw(elem::kInputMute, 2, 3, 1);
    Raw(elem::kSceneMuteMaster, 3, 0, 1);
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    Raw(elem::kMuteSafeInput, 2, 0, 1);
    EXPECT_TRUE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    // Mute safe lifts the mute master but cannot replace the channel's own ON switch.
    Raw(elem::kInputOn, 2, 0, 0);
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    // The fader element holds no ON switch, so the answer is false.
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kInputFader, 2));
}

TEST_F(LookUpTest, SoloWithoutCue) {
    Raw(elem::kInputOn, 2, 0, 1);
    Raw(elem::kMixOn, 2, 0, 1);
    Raw(elem::kSetupCue, 0, param::kSetupCue::kSoloOn, 1);
    // Solo alone already splits the two: the input stays active while the mix, whose ON is set as
    // well, does not.
    EXPECT_TRUE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kMixOn, 2));
    // Global solo 3 silences all but the solo-safe channels.
    Raw(elem::kBackupSolo, 0, param::kBackupSolo::kSoloGlobal, 3);
    Raw(elem::kSetupCue, 0, param::kSetupCue::kCueActive, 5);
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    Raw(elem::kSetupSoloSafeMix, 2, 0, 1);
    EXPECT_TRUE(mem_GetActiveOn(elements, elem::kMixOn, 2));
    // Input cue: an input sounds with its own cue switch, outputs always.
    Raw(elem::kSetupCue, 0, param::kSetupCue::kCueActive, 4);
    EXPECT_FALSE(mem_GetActiveOn(elements, elem::kInputOn, 2));
    Raw(elem::kSetupCueInput, 2, 0, 1);
    EXPECT_TRUE(mem_GetActiveOn(elements, elem::kInputOn, 2));
}

TEST_F(LookUpTest, ConverterFeedingASlotInput) {
    // Slot ports come in blocks of 8 from 57, so port 70 is in block 2 (65 to 72) at position 70 -
    // 65 = 5. Unit 3 is assigned to block 2, hence the + 5 below.
    Raw(elem::kSetupWK370, 3, param::kSetupWK370::kWK370Port, 2);
    Raw(elem::kWK370, 3, param::kWK370::kWK370Gain1 + 5, 41);
    Raw(elem::kWK370, 3, param::kWK370::kWK370Phantom1 + 5, 1);
    Raw(elem::kWK370, 3, param::kWK370::kWK370Type, 2);
    WK370Params p{};
    bool found = false;
    mem_FindWK370FromInpatch(elements, 70, &p, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(p.unit, 3);
    EXPECT_EQ(p.channel, 5);
    EXPECT_EQ(p.gain, 41);
    EXPECT_EQ(p.type, 2);
    EXPECT_EQ(p.phantom, 1);

    Raw(elem::kInputHA, 9, param::kInputHA::kHAGain, 33);
    // Low port numbers are the console's own head amps, counted from 1: port 10 is channel 9.
    mem_FindWK370FromInpatch(elements, 10, &p, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(p.unit, kOwnHeadAmpUnit);
    EXPECT_EQ(p.channel, 9);
    EXPECT_EQ(p.gain, 33);

    // p still holds the previous result, so these checks show that a miss resets it to defaults.
    mem_FindWK370FromInpatch(elements, 90, &p, &found); // block 5: no unit
    EXPECT_FALSE(found);
    EXPECT_EQ(p.unit, 0);
    EXPECT_EQ(p.filterFrequency, E(elem::kWK370).GetIndParamDefault(param::kWK370::kWK370HPFFreq1));
}

TEST_F(LookUpTest, ConnectedHeadAmpWantsAValidPort) {
    TParamAddress gain{1, 1, 1}, phantom{}, filterOn{}, freq{};
    // On failure the addresses passed in are left alone, so gain keeps its ones.
    EXPECT_FALSE(mem_ConnectedHAInfo(elements, 105, &gain, &phantom, &filterOn, &freq));
    EXPECT_EQ(gain.element, 1);
    EXPECT_TRUE(mem_ConnectedHAInfo(elements, 3, &gain, &phantom, &filterOn, &freq));
    EXPECT_EQ(gain.element, elem::kInputHA);
    EXPECT_EQ(gain.channel, 2);
    EXPECT_EQ(freq.param, param::kInputHA::kESHPFFreq);
    Raw(elem::kSetupWK370, 9, param::kSetupWK370::kWK370Port, 1);
    // An assigned port is not enough here; the validity flag must be set as well.
    // mem_FindWK370FromInpatch above found its unit without that step.
    EXPECT_FALSE(mem_ConnectedHAInfo(elements, 60, &gain, &phantom, &filterOn, &freq));
    Raw(elem::kSetupWK370, 9, param::kSetupWK370::kWK370PortValidity, 1);
    EXPECT_TRUE(mem_ConnectedHAInfo(elements, 60, &gain, &phantom, &filterOn, &freq));
    EXPECT_EQ(gain.element, elem::kWK370);
    EXPECT_EQ(gain.channel, 9);
    // Port 60 is the fourth of block 1: 60 - 57 = 3.
    EXPECT_EQ(gain.param, param::kWK370::kWK370Gain1 + 3);
    EXPECT_EQ(phantom.param, param::kWK370::kWK370Phantom1 + 3);
}

TEST_F(LookUpTest, HeadAmpProxyFollowsThePatch) {
    Raw(elem::kPatchInInput, 0, 0, 4);
    Raw(elem::kInputHA, 3, param::kInputHA::kHAGain, 50);
    Raw(elem::kInputHA, 3, param::kInputHA::kHAPhantom, 1);
    Raw(elem::kPatchInInput, 1, 0, 60); // a slot input without a converter
    // Starts with nonzero values so that clearing shows. Without a converter, the connected and
    // phantom flags drop to 0 while the gain of 12 stays.
    Raw(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAGain, 12);
    Raw(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAPhantom, 1);
    Raw(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAConnected, 1);
    mem_UpdateHAProxy(elements, 0x7ff);
    EXPECT_EQ(Core(elem::kBackupInputHA, 0, param::kBackupInputHA::kHAGain), 50);
    EXPECT_EQ(Core(elem::kBackupInputHA, 0, param::kBackupInputHA::kHAPhantom), 1);
    EXPECT_EQ(Core(elem::kBackupInputHA, 0, param::kBackupInputHA::kHAConnected), 1);
    EXPECT_EQ(Core(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAConnected), 0);
    EXPECT_EQ(Core(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAPhantom), 0);
    EXPECT_EQ(Core(elem::kBackupInputHA, 1, param::kBackupInputHA::kHAGain), 12);
}

} // namespace
