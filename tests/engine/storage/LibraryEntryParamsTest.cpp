// Parameters and scene header fields read and written inside stored entries and free scene images.
#include "FactoryMemory.h"
#include "MemChecksum.h"
#include "RecordingCallback.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test starts from a reset memory whose current state is stored as scene 5, with the
// callbacks of that store dropped.
class EntryParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.Reset();
        Store(scenes(), 5);
        RecordedCallbacks().clear();
    }
    BareMemory& a = FirstMemory();
    CLibraryBase& scenes() { return a.Lib(CLibraryBase::kLibScene); }

    static void Store(CLibraryBase& lib, uint16_t number, uint16_t variant = 0) {
        ASSERT_EQ(lib.Store(variant, 0, number, 0x7ff, 0), kMemOk);
    }
    std::vector<uint8_t> Entry(CLibraryBase& lib, uint16_t number) {
        std::vector<uint8_t> image(lib.GetDataSize(), 0);
        lib.GetData(number, image.data(), static_cast<uint32_t>(image.size()), false);
        return image;
    }
};

TEST_F(EntryParamsTest, SceneParameterWrittenInTheStoredSceneOnly) {
    // Kept so the test can show that a write into the stored scene leaves the live fader alone.
    const int32_t current = a.E(elem::kInputFader).GetIndParamCore(2, 0);
    ASSERT_EQ(scenes().SetIndParam(5, elem::kInputFader, 2, 0, 500, 0x7ff, false, 0), kMemOk);
    int32_t v = 0;
    ASSERT_EQ(scenes().GetIndParam(5, elem::kInputFader, 2, 0, &v), kMemOk);
    EXPECT_EQ(v, 500);
    // The stored scene's image, read by its layout, holds the value where the scene path wrote it.
    ASSERT_EQ(scenes().ExtractIndParam(5, elem::kInputFader, 0, 2, &v), kMemOk);
    // ExtractIndParam takes parameter 0 before index 2, the opposite order to GetIndParam, so both
    // calls read the same fader.
    EXPECT_EQ(v, 500);
    EXPECT_EQ(a.E(elem::kInputFader).GetIndParamCore(2, 0), current);
    EXPECT_TRUE(scenes().HasValidData(5, true));
    // The callback carries the scene number in word 1, the new value in word 2 and the element in
    // word 3.
    const auto cb = RecordedOfKind(kCallbackLibEntryParam);
    ASSERT_EQ(cb.size(), 1u);
    EXPECT_EQ(cb[0].words[1], 5u);
    EXPECT_EQ(cb[0].words[2], 500u);
    EXPECT_EQ(cb[0].words[3], uint32_t(elem::kInputFader));
    // The client's scene address is the current scene again.
    EXPECT_EQ(a.E(0).GetSceneAlternativeAddress(), a.E(0).GetSceneBaseAddress());
}

TEST_F(EntryParamsTest, ChecksAndTheAttributeExemption) {
    namespace attr = param::kBackupLibraryAttribute;
    ASSERT_EQ(scenes().SetProtect(5, true, 0x7ff, 0), kMemOk);
    struct Case {
        const char* what;
        int16_t result;
        int16_t expected;
    };
    // The order of the entries matters, as each call runs while the array is being built. The last
    // one writes 0 to the attribute and so lifts the protection; placed first, it would let the
    // "protected" case succeed.
    const Case cases[] = {
        {"protected", scenes().SetIndParam(5, elem::kInputFader, 0, 0, 1, 0x7ff, false, 0), kMemProtected},
        {"beyond the list", scenes().SetIndParam(301, elem::kInputFader, 0, 0, 1, 0x7ff, false, 0),
         kMemOutOfRange},
        {"empty entry", scenes().SetIndParam(7, elem::kInputFader, 0, 0, 1, 0x7ff, false, 0),
         kMemNotAvailable},
        {"preset", scenes().SetIndParam(0, elem::kInputFader, 0, 0, 1, 0x7ff, false, 0), kMemReadOnly},
        {"attribute of a protected entry",
         scenes().SetIndParam(5, elem::kBackupLibraryAttribute, 0, attr::kAttribute, 0, 0x7ff, false, 0),
         kMemOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // Writing the attribute is exempt from the protection check, which is what lets a protected
    // entry be unprotected this way.
    EXPECT_FALSE(scenes().GetProtect(5));
}

TEST_F(EntryParamsTest, ImagePathKeepsTheEntryValidAndRefusesValuesItCannotHold) {
    CLibraryBase& channels = a.Lib(CLibraryBase::kLibInputChannel);
    Store(channels, 3);
    namespace hpf = param::kInputHPF;
    ASSERT_EQ(channels.SetIndParam(3, elem::kInputHPF, 0, hpf::kEQHPFOn, 1, 0x7ff, false, 0), kMemOk);
    int32_t v = 0;
    ASSERT_EQ(channels.GetIndParam(3, elem::kInputHPF, 0, hpf::kEQHPFOn, &v), kMemOk);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(channels.HasValidData(3, true));
    // One above the element's own maximum must be refused, not clipped to the maximum.
    const int32_t max = a.E(elem::kInputHPF).GetIndParamMaxCore(hpf::kEQHPFFreq);
    EXPECT_EQ(channels.SetIndParam(3, elem::kInputHPF, 0, hpf::kEQHPFFreq, max + 1, 0x7ff, false, 0),
              kMemOutOfRange);

    // A block written into the image keeps it valid and reads back.
    uint8_t* at = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(channels.GetIndParamBlockAddr(3, elem::kInputEQ, 1, &at, &count), kMemOk);
    ASSERT_EQ(count, 1u);
    const uint32_t size = a.E(elem::kInputEQ).GetIndParamBlockSize(1, count);
    std::vector<uint8_t> block(size, 0);
    ASSERT_EQ(channels.GetIndParamBlock(3, elem::kInputEQ, 1, size, block.data()), kMemOk);
    // One bit is flipped so that the block differs from what the entry already holds; otherwise
    // the read-back would match even if nothing had been written.
    block[0] ^= 1;
    ASSERT_EQ(channels.SetIndParamBlock(3, elem::kInputEQ, 1, size, block.data(), 0x7ff, false), kMemOk);
    std::vector<uint8_t> back(size, 0);
    ASSERT_EQ(channels.GetIndParamBlock(3, elem::kInputEQ, 1, size, back.data()), kMemOk);
    EXPECT_EQ(back, block);
    EXPECT_TRUE(channels.HasValidData(3, true));
    EXPECT_EQ(channels.SetIndParamBlock(3, elem::kInputEQ, 1, size - 1, block.data(), 0x7ff, false),
              kMemBufferTooSmall);

    // Strings of a non-scene entry: four bytes per parameter and a 0 byte.
    namespace nm = param::kNameInputChannel;
    // Eight characters fill the two parameters kNameShort1 and kNameShort2 at four bytes each, and
    // the ninth byte is the terminator.
    char name[9] = "Kick In ";
    ASSERT_EQ(channels.SetString(3, elem::kNameInputChannel, 0, nm::kNameShort1, nm::kNameShort2, name, 0x7ff,
                                 false, 0),
              kMemOk);
    char out[9];
    // Filled with 'x' so that the terminator can only come from GetString.
    std::memset(out, 'x', sizeof out);
    ASSERT_EQ(channels.GetString(3, elem::kNameInputChannel, 0, nm::kNameShort1, nm::kNameShort2, out),
              kMemOk);
    EXPECT_EQ(std::string(out), "Kick In ");
}

TEST_F(EntryParamsTest, LinksAcceptOneBeyondTheLinkedLibrary) {
    const uint16_t max = a.Lib(CLibraryBase::kLibInputPatch).GetLibNumMax();
    // The number max + 1 is still a legal link although it lies past the last entry of the patch
    // library; max + 2 is the first one refused.
    EXPECT_EQ(scenes().SetInPatch(5, max + 1, true, 0x7ff), kMemOk);
    EXPECT_EQ(scenes().SetInPatch(5, max + 2, true, 0x7ff), kMemOutOfRange);
    uint16_t patch = 0;
    bool on = false;
    ASSERT_EQ(scenes().GetInPatch(5, &patch, &on), kMemOk);
    EXPECT_EQ(patch, max + 1);
    EXPECT_TRUE(on);
    // Two calls were made but only the accepted one is announced, with the link number in word 3.
    ASSERT_EQ(RecordedOfKind(kCallbackLibInPatch).size(), 1u);
    EXPECT_EQ(RecordedOfKind(kCallbackLibInPatch)[0].words[3], uint32_t(max + 1));
    EXPECT_TRUE(scenes().HasValidData(5, true));
    // The current scene: written, no callback.
    RecordedCallbacks().clear();
    // Number 0xFFFF addresses the current scene, so the value is read back from the element and
    // not from an entry.
    EXPECT_EQ(scenes().SetHALink(0xFFFF, 1, true, 0x7ff), kMemOk);
    EXPECT_EQ(a.E(elem::kSceneHALink).GetIndParamCore(0, param::kSceneHALink::kLinkNo), 1);
    EXPECT_TRUE(RecordedOfKind(kCallbackLibHALink).empty());
    // Scene 0 is read-only for links as well, and the effect library has no links to set.
    EXPECT_EQ(scenes().SetOutPatch(0, 1, true, 0x7ff), kMemReadOnly);
    EXPECT_EQ(a.Lib(CLibraryBase::kLibEffect).SetInPatch(60, 1, true, 0x7ff), kMemNotAvailable);
}

TEST_F(EntryParamsTest, CommentMIDIDateGPIAndRemote) {
    char longText[34];
    // Holds 33 characters and no terminator, so the length argument alone bounds the text. 32 is
    // the longest comment accepted, which is why the buffer for reading it back has 33 bytes.
    std::memset(longText, 'c', 33);
    EXPECT_EQ(scenes().SetComment(5, longText, 33, 0x7ff, 0), kMemOutOfRange);
    ASSERT_EQ(scenes().SetComment(5, longText, 32, 0x7ff, 0), kMemOk);
    char comment[33];
    ASSERT_EQ(scenes().GetComment(5, comment), kMemOk);
    EXPECT_EQ(std::string(comment), std::string(32, 'c'));
    EXPECT_EQ(RecordedOfKind(kCallbackLibComment).size(), 1u);

    uint16_t words[20];
    for (uint16_t i = 0; i < 20; ++i)
        words[i] = static_cast<uint16_t>(i * 3);
    ASSERT_EQ(scenes().SetMIDIMessage(5, words, true, 0x7ff), kMemOk);
    uint16_t back[20];
    bool tx = false;
    ASSERT_EQ(scenes().GetMIDIMessage(5, back, &tx), kMemOk);
    EXPECT_EQ(std::memcmp(back, words, sizeof words), 0);
    EXPECT_TRUE(tx);
    // Word 2 is the message size in bytes: 20 words of 2 bytes make 40.
    EXPECT_EQ(RecordedOfKind(kCallbackLibMIDIMessage).back().words[2], 40u);

    const uint8_t when[6] = {26, 11, 11, 18, 30, 5};
    ASSERT_EQ(scenes().SetDateTime(5, when, 0x7ff), kMemOk);
    uint8_t stamp[6];
    ASSERT_EQ(scenes().GetDateTime(5, stamp), kMemOk);
    EXPECT_EQ(std::memcmp(stamp, when, 6), 0);
    // The first three date bytes are packed into one word, 26, 11 and 11 giving 0x1A0B0B. The
    // other three bytes are not part of this word.
    EXPECT_EQ(RecordedOfKind(kCallbackLibDateTime).back().words[2], (26u << 16) | (11u << 8) | 11u);

    // Output 12 and value 5 are each refused on their own, while value 4 on output 3 is accepted,
    // so 4 is the highest value.
    EXPECT_EQ(scenes().SetGPIOutControl(5, 12, 1, 0x7ff), kMemOutOfRange);
    EXPECT_EQ(scenes().SetGPIOutControl(5, 3, 5, 0x7ff), kMemOutOfRange);
    ASSERT_EQ(scenes().SetGPIOutControl(5, 3, 4, 0x7ff), kMemOk);
    int32_t gpi = 0;
    ASSERT_EQ(scenes().GetGPIOutControl(5, 3, &gpi), kMemOk);
    EXPECT_EQ(gpi, 4);

    // Assign 3 and transport 22 lie one past the top of their ranges; the accepted call uses both
    // top values, 2 and 21.
    EXPECT_EQ(scenes().SetRemoteTransport(5, 3, 0, 0x7ff), kMemOutOfRange);
    EXPECT_EQ(scenes().SetRemoteTransport(5, 0, 22, 0x7ff), kMemOutOfRange);
    ASSERT_EQ(scenes().SetRemoteTransport(5, 2, 21, 0x7ff), kMemOk);
    int32_t assign = 0, transport = 0;
    ASSERT_EQ(scenes().GetRemoteTransport(5, &assign, &transport), kMemOk);
    EXPECT_EQ(assign, 2);
    EXPECT_EQ(transport, 21);
    EXPECT_TRUE(scenes().HasValidData(5, true));

    // A protected scene refuses its comment and message; nothing is announced.
    ASSERT_EQ(scenes().SetProtect(5, true, 0x7ff, 0), kMemOk);
    // The comment set earlier in this test was announced, so without this the check for an empty
    // record would find that callback.
    RecordedCallbacks().clear();
    EXPECT_EQ(scenes().SetComment(5, "x", 1, 0x7ff, 0), kMemProtected);
    EXPECT_EQ(scenes().SetMIDIMessage(5, back, false, 0x7ff), kMemProtected);
    EXPECT_TRUE(RecordedOfKind(kCallbackLibComment).empty());
    // Starts as true so that the false checked below must have been written by the refused call.
    bool safe = true;
    EXPECT_EQ(scenes().GetRecallSafeMaster(5, &safe), kMemNotAvailable);
    EXPECT_FALSE(safe);
}

TEST_F(EntryParamsTest, BufferFormsNeedAWholeSceneImageAndIgnoreTheChecksumWhenReading) {
    std::vector<uint8_t> image = Entry(scenes(), 5);
    const uint32_t size = static_cast<uint32_t>(image.size());
    // Pins the size of a scene image; a change to the scene layout shows up here first.
    ASSERT_EQ(size, 14856u);
    ASSERT_EQ(scenes().SetBufferComment(image.data(), size, "free image", 10), kMemOk);
    // Writing a field into a free image renews its checksum, so the image stays valid without
    // further steps.
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), size));
    image[40] ^= 0xFF; // damages the checksum
    char comment[33];
    // The comment is still readable with a broken checksum, whereas GetBufferTitle below checks it
    // and refuses the same image.
    ASSERT_EQ(scenes().GetBufferComment(image.data(), size, comment), kMemOk);
    EXPECT_EQ(std::string(comment), "free image");
    char title[17];
    EXPECT_EQ(scenes().GetBufferTitle(image.data(), title), kMemInvalidCheckSum);

    // One byte short of a scene image: refused, nothing touched.
    std::vector<uint8_t> shortImage(image.begin(), image.end() - 1);
    const auto before = shortImage;
    EXPECT_EQ(scenes().SetBufferComment(shortImage.data(), size - 1, "x", 1), kMemBufferTooSmall);
    EXPECT_EQ(scenes().SetBufferHALink(shortImage.data(), size - 1, 1, true), kMemBufferTooSmall);
    uint16_t words[20] = {};
    EXPECT_EQ(scenes().GetBufferMIDIMessage(shortImage.data(), size - 1, words, nullptr), kMemBufferTooSmall);
    EXPECT_EQ(shortImage, before);

    ASSERT_EQ(scenes().SetBufferGPIOutControl(image.data(), size, 2, 3), kMemOk);
    int32_t gpi = 0;
    ASSERT_EQ(scenes().GetBufferGPIOutControl(image.data(), size, 2, &gpi), kMemOk);
    EXPECT_EQ(gpi, 3);
    // No library entry changed, so editing a free image announces nothing.
    EXPECT_TRUE(RecordedOfKind(kCallbackLibGPIOutControl).empty());
    // The scene address must not stay on the free image, which is gone once this test ends.
    EXPECT_EQ(a.E(0).GetSceneAlternativeAddress(), a.E(0).GetSceneBaseAddress());
}

// With the console rules in place: a MIDI message word of 256 or 257 is refused in a stored scene
// as in the current one, and scene 0's omni-out sources read the ES table on that model.
class EntryParamsRulesTest : public ::testing::Test {
protected:
    // Built on first use and then shared by the tests of this fixture, so what one test changes is
    // seen by the next unless it is put back.
    static FactoryMemory& F() {
        static FactoryMemory built;
        return built;
    }
    CMixerMemory& m() { return F().memory(); }
    CLibraryBase& scenes() { return *m().GetLibrary(library::kScene); }
};

TEST_F(EntryParamsRulesTest, MIDIMessageWordsTheCurrentSceneRefusesAreRefusedInStoredScenes) {
    ASSERT_EQ(scenes().Store(0, 0, 12, 0x7ff, 0), kMemOk);
    for (uint16_t refused : {256, 257}) {
        uint16_t words[20];
        for (uint16_t& w : words)
            w = 5;
        words[0] = refused;
        // The current scene serves as the reference. It is offered the word first and whatever it
        // then holds is read back; the stored scene has to end up with the same value, whatever
        // the calls return.
        scenes().SetMIDIMessage(0xFFFF, words, false, 0x7ff);
        const int32_t current = m().GetElement(elem::kSceneMIDIMessage)->GetIndParamCore(0, 0);
        scenes().SetMIDIMessage(12, words, false, 0x7ff);
        uint16_t stored[20];
        ASSERT_EQ(scenes().GetMIDIMessage(12, stored, nullptr), kMemOk);
        EXPECT_NE(current, refused);
        EXPECT_EQ(stored[0], current) << refused;
    }
}

const uint8_t kOmniES[32] = {9,  8,  7,  6,  5,  4,  3,  2,  1,  0,  11, 12, 13, 14, 15, 16,
                             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// The table has static storage, so the pointer stays valid after the hook returns. The count is in
// bytes, 32, which equals the number of entries.
const uint8_t* OmniES(uint32_t* count) {
    *count = sizeof kOmniES;
    return kOmniES;
}

TEST_F(EntryParamsRulesTest, SceneZeroOmniOutReadsTheESTableOnlyOnThatModel) {
    TScene0ModelProcs procs;
    procs.omniOutTableES = OmniES;
    m().SetScene0ModelProcs(procs);
    CElement* model = m().GetElement(elem::kBackupModelName);
    // Saved because the memory outlives this test; the last line writes it back.
    const int32_t saved = model->GetIndParamCore(0, param::kBackupModelName::kModelName2);
    int32_t preset = 0;
    model->SetIndParamCore(0, param::kBackupModelName::kModelName2, 0x2D343820, 0); // "-48 "
    // The hook is already installed here, so this read shows what a model other than "-ES " gets
    // in spite of it.
    ASSERT_EQ(scenes().GetIndParam(0, elem::kPatchOutOmniOutSrc, 4, 0, &preset), kMemOk);
    model->SetIndParamCore(0, param::kBackupModelName::kModelName2, 0x2D455320, 0); // "-ES "
    int32_t es = 0;
    ASSERT_EQ(scenes().GetIndParam(0, elem::kPatchOutOmniOutSrc, 4, 0, &es), kMemOk);
    // Index 4 of kOmniES holds 5.
    EXPECT_EQ(es, 5);
    uint8_t first[4] = {};
    // A block read has to go through the same table as a single read, so its first four bytes are
    // compared as well.
    ASSERT_EQ(scenes().GetIndParamBlock(0, elem::kPatchOutOmniOutSrc, 0, 4, first), kMemOk);
    EXPECT_EQ(std::memcmp(first, kOmniES, 4), 0);
    // Without the scene rules' table the preset's own value is read on every model.
    m().SetScene0ModelProcs(TScene0ModelProcs{});
    // The model name is still "-ES " at this point, so getting the preset value shows that the
    // name alone does not replace it. The start value -1 keeps an unwritten result from passing as
    // a real one.
    int32_t plain = -1;
    ASSERT_EQ(scenes().GetIndParam(0, elem::kPatchOutOmniOutSrc, 4, 0, &plain), kMemOk);
    EXPECT_EQ(plain, preset);
    model->SetIndParamCore(0, param::kBackupModelName::kModelName2, saved, 0);
}

} // namespace
