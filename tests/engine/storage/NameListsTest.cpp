/*
 * Checks the conversion of names, titles and patches to CSV text and back, one list per kind.
 * mem_WriteNameCSV produces the text from the elements, mem_GetCSVFileSize predicts its length,
 * and mem_ReadNameCSV applies a text to the memory. The tests edit written or handmade text, read
 * it in, and look at the parameters or write again to see what was accepted. Unusable name lines
 * are skipped singly, while a misplaced port name in a patch text refuses the whole text.
 */
#include "NameLists.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NameListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mem().Reset();
        elements = mem().memory().GetElements();
    }
    BareMemory& mem() { return FirstMemory(); }
    std::string Write(uint16_t kind) {
        // The 0xEE filling makes a write past the reported length visible.
        std::vector<uint8_t> buffer(12000, 0xEE);
        // The length goes in as the buffer's capacity and comes back as the number of bytes
        // written.
        uint32_t length = static_cast<uint32_t>(buffer.size());
        EXPECT_EQ(mem_WriteNameCSV(elements, kind, buffer.data(), &length), kMemOk);
        uint32_t size = 0;
        EXPECT_EQ(mem_GetCSVFileSize(elements, kind, &size), kMemOk);
        EXPECT_EQ(size, length);
        EXPECT_EQ(buffer[length], 0xEE); // nothing beyond the reported length
        return std::string(buffer.begin(), buffer.begin() + length);
    }
    int16_t Read(uint16_t kind, const std::string& text) {
        return mem_ReadNameCSV(elements, kind, reinterpret_cast<const uint8_t*>(text.data()),
                               static_cast<uint32_t>(text.size()));
    }
    // Packs four characters into one parameter value, the first in the highest byte: "Kick"
    // becomes 0x4B69636B. The string must have at least four characters, since all four are read
    // without a length check.
    static uint32_t Pack(const char* s) {
        return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
               (uint32_t(uint8_t(s[2])) << 8) | uint8_t(s[3]);
    }
    CElement** elements = nullptr;
};

TEST_F(NameListsTest, InputNamesNeedTheirWholeBuffer) {
    // The 9-byte header and 48 lines of 10 bytes ("_01,", four name characters, CR LF) make 489,
    // so a capacity of 488 is one byte short.
    std::vector<uint8_t> buffer(489);
    uint32_t length = 488;
    EXPECT_EQ(mem_WriteNameCSV(elements, 0, buffer.data(), &length), kMemBufferTooSmall);
    length = 489;
    ASSERT_EQ(mem_WriteNameCSV(elements, 0, buffer.data(), &length), kMemOk);
    EXPECT_EQ(length, 489u);
    const std::string text(buffer.begin(), buffer.end());
    EXPECT_EQ(text.substr(0, 9), "IN,NAME\r\n");
    EXPECT_EQ(text.substr(9, 4), "_01,");
    EXPECT_EQ(text.substr(489 - 10, 4), "_48,");
    EXPECT_EQ(mem_WriteNameCSV(elements, 17, buffer.data(), &length), kMemOutOfRange);
    // A nonzero start value shows that the refused call sets the size to 0. Kind 17 has a size
    // although it cannot be written above.
    uint32_t size = 7;
    EXPECT_EQ(mem_GetCSVFileSize(elements, 18, &size), kMemOutOfRange);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(mem_GetCSVFileSize(elements, 17, &size), kMemOk);
    EXPECT_EQ(size, 11536u);
}

TEST_F(NameListsTest, NameLinesAreReadLeniently) {
    CElement& names = mem().E(elem::kNameInputChannel);
    const int32_t before = names.GetIndParamCore(0, 0);
    // Only "_03" is usable here. The single-digit "_4", channel 49 and the line with a blank
    // inside its number are passed over, and the call still succeeds because one line was taken.
    EXPECT_EQ(Read(0, "IN,NAME\r\n_03,Kick\r\n_4,Snare\r\n_49,Lost\r\n\t_ 05,Bad\r\n"), kMemOk);
    EXPECT_EQ(static_cast<uint32_t>(names.GetIndParamCore(2, 0)), Pack("Kick"));
    EXPECT_EQ(names.GetIndParamCore(0, 0), before);
    // Blanks after the number are ignored, the tab inside the name is dropped, the name is cut to
    // four characters, and a lone CR ends the line.
    EXPECT_EQ(Read(0, "IN,NAME\r\n_07  ,Hi\tHat and more\r"), kMemOk);
    EXPECT_EQ(static_cast<uint32_t>(names.GetIndParamCore(6, 0)), Pack("HiHa"));
    // The same unusable lines without a good one among them make the whole text a refusal.
    EXPECT_EQ(Read(0, "IN,NAME\r\n_4,Snare\r\n_49,Lost\r\n"), kMemNotOfThisKind);
    EXPECT_EQ(Read(0, "ST,NAME\r\n_01,Keys\r\n"), kMemNotOfThisKind);
    // A header that is cut short is refused like the header of another kind.
    EXPECT_EQ(Read(0, "IN,NA"), kMemNotOfThisKind);
    // Effect returns live beside the images, and never beyond the name element's channels.
    EXPECT_EQ(Read(2, "FX,NAME\r\n_08,Verb\r\n"), kMemOk);
    EXPECT_EQ(mem().memory().GetEffectReturnNames()[7], Pack("Verb"));
    EXPECT_NE(Write(2).find("_08,Verb\r\n"), std::string::npos);
}

TEST_F(NameListsTest, TitlesArePaddedAndEmptyEntriesAreShort) {
    CLibraryBase& scenes = mem().Lib(library::kScene);
    // The title needs a stored scene to go to, so entry 5 is created first.
    ASSERT_EQ(scenes.Store(0, 0, 5, 0, 0), kMemOk);
    EXPECT_EQ(Read(6, "SCENE,TITLE\r\n_005,Intro\r\n"), kMemOk);
    char title[17] = {};
    ASSERT_EQ(scenes.GetTitle(5, title), kMemOk);
    EXPECT_EQ(std::string(title, 16), "Intro           ");
    const std::string text = Write(6);
    // A stored entry is written with its title padded to 16 characters, an empty one with nothing
    // after the comma.
    EXPECT_NE(text.find("_005,Intro           \r\n"), std::string::npos);
    EXPECT_NE(text.find("_006,\r\n"), std::string::npos);
}

TEST_F(NameListsTest, PatchTextIsCheckedWholeBeforeAnythingChanges) {
    CElement& patch = mem().E(elem::kPatchInInput);
    std::string text = Write(4);
    const std::string original = text;
    // "AD 5" on the first line sets channel 1's source; a wrong port on line 2 refuses everything.
    text.replace(text.find("CH 1,") + 5, 4, "AD 5");
    std::string bad = text;
    // The name is well formed but stands on the wrong line; each line must name the port that
    // belongs to its place.
    bad.replace(bad.find("CH 2,"), 4, "CH 9");
    const int32_t before = patch.GetIndParamCore(0, 0);
    EXPECT_EQ(Read(4, bad), kMemNotOfThisKind);
    EXPECT_EQ(patch.GetIndParamCore(0, 0), before);
    std::string longValue = text;
    // An overlong value refuses the whole text, unlike the unknown but short "ZZZZ" below, which
    // just leaves its own port alone.
    longValue.insert(longValue.find("CH 3,") + 5, std::string(40, 'x'));
    EXPECT_EQ(Read(4, longValue), kMemNotOfThisKind);
    EXPECT_EQ(Read(4, text), kMemOk);
    EXPECT_EQ(patch.GetIndParamCore(0, 0), 5);
    // A value text that names no source leaves the patch as it was.
    text.replace(text.find("CH 1,") + 5, 4, "ZZZZ");
    EXPECT_EQ(Read(4, text), kMemOk);
    EXPECT_EQ(patch.GetIndParamCore(0, 0), 5);
}

// Each output patch line names its own port; a line that names the slot or rack of the port, as
// earlier files did, is read as the port its place stands for.
TEST_F(NameListsTest, OutputPatchLinesNameTheirPortAndEarlierUnitNamesAreRead) {
    const std::string text = Write(5);
    EXPECT_NE(text.find("\r\nS1 1,NONE\r\nS1 2,NONE\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nS316,NONE\r\nRK1L,NONE\r\nRK1R,NONE\r\n"), std::string::npos);
    EXPECT_EQ(text.find("SLT"), std::string::npos);
    std::string earlier = text;
    // Old and new text are both nine characters long, so the other lines keep their places.
    earlier.replace(earlier.find("S2 3,NONE"), 9, "SLT2,MX 4");
    earlier.replace(earlier.find("RK5R,NONE"), 9, "RK 5,MT 1");
    EXPECT_EQ(Read(5, earlier), kMemOk);
    // Indices start at 0: slot 2 port 3 is (1, 2), and rack 5 right is (4, 1). "MX 4" is stored as
    // 4 and "MT 1" as 17.
    EXPECT_EQ(mem().E(elem::kPatchOutSlotOutSrc).GetIndParamCore(1, 2), 4);
    EXPECT_EQ(mem().E(elem::kPatchOutRackSrc).GetIndParamCore(4, 1), 17);
    // The unit's name on a line of another unit is refused, and nothing changes.
    std::string wrong = text;
    // This first replacement would be accepted by itself. Port 1 of slot 1 staying at 0 therefore
    // shows that the bad line further down held it back.
    wrong.replace(wrong.find("S1 1,NONE"), 9, "SLT1,MX 2");
    wrong.replace(wrong.find("S2 1,"), 4, "SLT1");
    EXPECT_EQ(Read(5, wrong), kMemNotOfThisKind);
    EXPECT_EQ(mem().E(elem::kPatchOutSlotOutSrc).GetIndParamCore(0, 0), 0);
}

TEST_F(NameListsTest, EveryKindRoundTripsByteForByte) {
    // One stored entry in each of two libraries gives their title lists something to carry through
    // the round trip.
    mem().Lib(library::kScene).Store(0, 0, 3, 0, 0);
    mem().Lib(library::kInputChannel).Store(0, 0, 2, 0, 0);
    for (uint16_t kind = 0; kind < kNameListKinds; ++kind) {
        SCOPED_TRACE(kind);
        const std::string first = Write(kind);
        const int16_t r = Read(kind, first);
        EXPECT_TRUE(r == kMemOk || r == kMemNotOfThisKind) << r; // title kinds without entries store nothing
        // Even where the read was refused, writing again must give the same text.
        EXPECT_EQ(Write(kind), first);
    }
}

} // namespace
