/*
 * Checks the mixer memory built from its table set: counts and defaults, storage tags, callbacks,
 * dirty marks, the scene library's edit flag, and writes into a stored scene. The fixture and the
 * edit flag cases share one CMixerMemory, which is reset before each test. The lifetime and stored
 * scene tests build their own, since one destroys it and the other needs its own library factory.
 * Tests of the plain store switch the group and pair rules off around the write and on again
 * afterwards, because the shared memory outlives them.
 */
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMemAPIFactory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "RecordingCallback.h"
#include "SharedMemory.h"

#include <gtest/gtest.h>

namespace {

class BuiltinMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedMemory(); }
    // Bound when the fixture is constructed, before SetUp() runs, so ResetSharedMemory() has to
    // reset the same object and not replace it.
    CMixerMemory& m = SharedMemory();
    // There is no null check: the index must be below GetNumElements().
    CElement& E(uint32_t index) { return *m.GetElement(index); }
};

TEST_F(BuiltinMemoryTest, BuiltFromTheWholeTableSet) {
    EXPECT_EQ(m.GetNumElements(), elem::kCount);
    EXPECT_EQ(m.GetNumLibraries(), gLibraryDesc.count);
    EXPECT_EQ(m.GetNumCollections(), gCollectionDesc.count);
    EXPECT_EQ(E(elem::kInputFader).GetFadDBTable(), TestFaderDbTable());
    // After the reset one callback node is in use for each callback kind; the rest of the pool is
    // free.
    EXPECT_EQ(m.GetNumFreeCallbackNodes(), GetMaxNumCallback() - kNumCallbackKinds);
    EXPECT_TRUE(m.GetCallbackEnable());
    EXPECT_FALSE(m.GetInitializing());
}

TEST_F(BuiltinMemoryTest, StorageTagsFollowTheElementRanges) {
    struct Range {
        uint32_t first;
        uint32_t last;
        uint32_t tag;
    };
    // Both ends belong to a range. The last three adjoin, each ending one before the next begins,
    // so an element added between them is checked without a change here.
    for (const Range& r : {Range{elem::kNumModules, elem::kWK370, kTagScene},
                           Range{elem::kSetupPreference, elem::kBackupLCDWindow - 1, kTagSetup},
                           Range{elem::kBackupLCDWindow, elem::kMeterInputRaw - 1, kTagBackup},
                           Range{elem::kMeterInputRaw, elem::kCount - 1, kTagNoStorage}}) {
        for (uint32_t i = r.first; i <= r.last; ++i) {
            EXPECT_EQ(E(i).GetTag(), r.tag) << i;
            EXPECT_EQ(E(i).HasStorage(), r.tag != kTagNoStorage) << i;
        }
    }
    // An element without storage reads as 0 and refuses a write with kMemNotAvailable, rather than
    // failing on a missing buffer.
    EXPECT_EQ(E(elem::kMeterInputRaw).GetIndParam(0, 0), 0);
    EXPECT_EQ(E(elem::kMeterInputRaw).SetIndParamCore(0, 0, 1, kPlaneMaskAll), kMemNotAvailable);
}

TEST_F(BuiltinMemoryTest, TellingRows) {
    CElement& modules = E(elem::kNumModules);
    const int32_t counts[] = {56, 0, 0, 16, 8, 3, 8, 4, 0, 0, 6, 8, 8};
    ASSERT_EQ(modules.GetNumParams(), 13u);
    for (uint32_t p = 0; p < 13; ++p)
        EXPECT_EQ(modules.GetIndParam(0, p), counts[p]) << p;
    CElement& comment = E(elem::kSceneComment);
    // Text is packed four characters to a parameter, the first in the highest byte: 0x496E6974 is
    // "Init". The eight words read "Initial Setting Data", filled up with spaces to 32 characters.
    const uint32_t text[] = {0x496E6974, 0x69616C20, 0x53657474, 0x696E6720,
                             0x44617461, 0x20202020, 0x20202020, 0x20202020};
    for (uint32_t p = 0; p < 8; ++p)
        EXPECT_EQ(static_cast<uint32_t>(comment.GetIndParamDefault(p)), text[p]) << p;
    CElement& fader = E(elem::kInputFader);
    EXPECT_EQ(fader.GetNumChannels(), 56u);
    EXPECT_EQ(fader.GetIndParamMax(param::kInputFader::kFader, 0), 1023);
    EXPECT_EQ(fader.GetPlaneMask(), 0x61fu);
    CElement& lib = E(elem::kBackupLibrary);
    EXPECT_EQ(lib.GetNumChannels(), 11u);
    EXPECT_EQ(lib.GetNumParams(), 13u);
    EXPECT_EQ(lib.GetPlaneMask(), 0x63eu);
    EXPECT_EQ(E(elem::kInputEQ).GetNumParams(), 23u);
    EXPECT_EQ(E(elem::kInputEQ).GetNumGroups(), 11u);
}

TEST_F(BuiltinMemoryTest, PowerOnResetLeavesSetupAndBackupAtTheirDefaults) {
    // Setup and backup elements lie side by side, so one loop from the first setup element up to
    // the meters covers both.
    for (uint32_t i = elem::kSetupPreference; i < elem::kMeterInputRaw; ++i) {
        CElement& e = E(i);
        for (uint32_t p = 0; p < e.GetNumParams(); ++p)
            for (uint32_t ch = 0; ch < e.GetNumChannels(); ++ch)
                ASSERT_EQ(e.GetIndParam(ch, p, true), e.GetIndParamDefault(p)) << i << " " << p << " " << ch;
    }
    for (uint32_t lib : {0u, 1u, 2u, 10u})
        EXPECT_EQ(E(elem::kBackupLibrary).GetIndParam(lib, param::kBackupLibrary::kLibUndoStatus), 0);
}

TEST_F(BuiltinMemoryTest, AFaderWriteRaisesItsCallbacksAndMarksItsPlanes) {
    CElement& fader = E(elem::kInputFader);
    // The element's own callbacks, without the rules that copy the fader elsewhere.
    fader.SetGroupPairEnable(false, true);
    // Cleared only now, so that the list holds nothing but the calls raised by the write below.
    RecordedCallbacks().clear();
    ASSERT_EQ(fader.SetIndParamAndDirty(3, param::kInputFader::kFader, 823, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(fader.GetIndParam(3, param::kInputFader::kFader), 823);
    EXPECT_TRUE(fader.GetIndParamDirty(3, param::kInputFader::kFader, kPlaneMaskPeer, false));
    EXPECT_TRUE(fader.GetIndParamDirty(3, param::kInputFader::kFader, kPlaneMaskDisplay, false));
    // The scene library's edit flag is set inside the store, so its callbacks come first.
    const auto& calls = RecordedCallbacks();
    // Two calls come from the library's edit flag, then one for the stored value and one for the
    // dirty mark. The order is part of what is checked.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].words[1], elem::kBackupLibrary);
    EXPECT_EQ(calls[1].words[1], elem::kBackupLibrary);
    EXPECT_EQ(calls[3].kind, kCallbackParamDirty);
    const auto& first = calls[2];
    EXPECT_EQ(first.kind, kCallbackParamStored);
    // The words are value, element, parameter and channel, in that order.
    EXPECT_EQ((std::vector<uint32_t>(first.words, first.words + 4)),
              (std::vector<uint32_t>{823, elem::kInputFader, param::kInputFader::kFader, 3}));
    EXPECT_EQ(first.memory, &m);
    EXPECT_EQ(E(elem::kBackupLibrary).GetIndParam(0, param::kBackupLibrary::kLibEditFlag), 1);
    fader.SetGroupPairEnable(true, true);
    // Writing the value already held is reported as kMemSameParam and not as a plain success.
    // Channel 56 below is one past the last, as the 56 channels count from 0.
    EXPECT_EQ(fader.SetIndParamAndDirty(3, param::kInputFader::kFader, 823, kPlaneMaskAll, 0), kMemSameParam);
    EXPECT_EQ(fader.SetIndParamAndDirty(56, param::kInputFader::kFader, 1, kPlaneMaskAll, 0), kMemOutOfRange);
}

TEST_F(BuiltinMemoryTest, AfterAPowerOnResetEveryElementWithPlanesIsClean) {
    for (uint32_t i = 0; i < m.GetNumElements(); ++i)
        EXPECT_FALSE(E(i).GetElementDirty(0x012)) << i;
}

TEST(BuiltinMemoryLifetimeTest, DestructionReturnsEveryCallbackNode) {
    // Declared before the memory that works in these buffers, so they are destroyed after it even
    // if an assertion leaves the test early.
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    auto memory = std::make_unique<CMixerMemory>();
    ASSERT_EQ(memory->Initialize(TableGlobal{}, global, 1, nullptr, nullptr), kMemOk);
    ASSERT_TRUE(memory->SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback));
    ASSERT_TRUE(memory->GetElement(0)->SetCallbackProc(kCallbackPairCopy, 1, RecordingCallback));
    // One node for each callback kind from the registration for all events, and one more for the
    // pair copy callback on element 0.
    EXPECT_EQ(memory->GetNumFreeCallbackNodes(), GetMaxNumCallback() - kNumCallbackKinds - 1);
    memory.reset(); // the destructor checks that the pool holds all nodes before it frees it
}

} // namespace

namespace {

struct EditFlagCase {
    uint32_t element;
    uint32_t param;
    bool setsFlag;
};

class EditFlagTest : public ::testing::TestWithParam<EditFlagCase> {};

TEST_P(EditFlagTest, SceneWritesSetTheSceneLibraryEditFlagExceptForTheirExceptions) {
    ResetSharedMemory();
    CMixerMemory& m = SharedMemory();
    const EditFlagCase c = GetParam();
    CElement& e = *m.GetElement(c.element);
    CElement& lib = *m.GetElement(elem::kBackupLibrary);
    const int32_t lo = e.GetIndParamMin(c.param, 0);
    const int32_t hi = e.GetIndParamMax(c.param, 0);
    // With equal limits there would be no second value to write, and the case would prove nothing.
    ASSERT_NE(lo, hi);
    // The write has to change something, or it would end as kMemSameParam without a store. An
    // element at its maximum gets the minimum, any other the maximum.
    const int32_t value = e.GetIndParam(0, c.param, true) == hi ? lo : hi;
    // The store itself decides the flag; the rules would carry momentary switches out, not store them.
    e.SetGroupPairEnable(false, true);
    const int16_t r = e.SetIndParamAndDirty(0, c.param, value, kPlaneMaskAll, 0);
    // Restored before the result is asserted, so a failing case does not leave the rules off for
    // the next one.
    e.SetGroupPairEnable(true, true);
    ASSERT_EQ(r, kMemOk);
    EXPECT_EQ(lib.GetIndParam(0, param::kBackupLibrary::kLibEditFlag), c.setsFlag ? 1 : 0);
}

// Neighbouring parameters show that an exception covers a parameter and not its whole element:
// kEQFlat leaves the flag alone, while the parameter after it sets it. For kWK370Host it is the
// other way round, with kWK370HostID setting the flag and the next one not.
INSTANTIATE_TEST_SUITE_P(
    Builtin, EditFlagTest,
    ::testing::Values(EditFlagCase{elem::kSceneComment, param::kSceneComment::kComment1, false},
                      EditFlagCase{elem::kSceneMuteMaster, 0, false},
                      EditFlagCase{elem::kWK370Setup, param::kWK370Setup::kWK370Port, false},
                      EditFlagCase{elem::kInputEQ, param::kInputEQ::kEQFlat, false},
                      EditFlagCase{elem::kStereoEQ, param::kStereoEQ::kEQFlat, false},
                      EditFlagCase{elem::kGEQ, param::kGEQ::kGEQFlatL, false},
                      EditFlagCase{elem::kEffect, param::kEffect::kTitle4, false},
                      EditFlagCase{elem::kWK370, param::kWK370::kWK370Type, false},
                      EditFlagCase{elem::kWK370Host, param::kWK370Host::kWK370HostID + 1, false},
                      EditFlagCase{elem::kWK370Host, param::kWK370Host::kWK370HostID, true},
                      EditFlagCase{elem::kInputEQ, param::kInputEQ::kEQFlat + 1, true},
                      EditFlagCase{elem::kEffect, param::kEffect::kTitle4 + 1, true},
                      EditFlagCase{elem::kInputFader, param::kInputFader::kFader, true}));

} // namespace

namespace {

uint8_t gStoredScene[16 * 1024];

class SceneAddressLibrary : public CLibraryBase {
public:
    using CLibraryBase::CLibraryBase;
    // Scene 5 is the only one there is; any other number gives a null address together with
    // kMemOutOfRange.
    int16_t GetIndLibAddress(uint16_t number, uint8_t** address) override {
        *address = number == 5 ? gStoredScene : nullptr;
        return number == 5 ? kMemOk : kMemOutOfRange;
    }
};

class SceneAddressFactory : public CMemAPIFactory {
public:
    // Called by the memory for its library, which is how the one fixed scene gets in when the
    // factory is passed to Initialize().
    std::unique_ptr<CLibraryBase> CreateLibrary(CMixerMemory* memory) override {
        return std::make_unique<SceneAddressLibrary>(memory);
    }
};

TEST(StoredSceneImageTest, AlternativeAddressSkipsTheEntryHeader) {
    SceneAddressFactory factory;
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory m;
    ASSERT_EQ(m.Initialize(TableGlobal{}, global, 1, nullptr, &factory), kMemOk);
    CElement& fader = *m.GetElement(elem::kInputFader);
    // A scene that cannot be found must leave the element on the edit buffer, not halfway
    // switched.
    EXPECT_EQ(fader.SetSceneAlternativeAddressForScene(7), kMemOutOfRange);
    EXPECT_TRUE(fader.IsEditBuffer());
    ASSERT_EQ(fader.SetSceneAlternativeAddressForScene(5), kMemOk);
    // The parameters of a stored scene begin 28 bytes into its entry, behind the header.
    EXPECT_EQ(fader.GetSceneAlternativeAddress(), gStoredScene + 28);
    ASSERT_EQ(fader.SetIndParamAndDirty(2, param::kInputFader::kFader, 0x123, kPlaneMaskAll, 0), kMemOk);
    uint32_t offset = 0;
    ASSERT_EQ(fader.GetIndSceneParamAddressOffset(2, param::kInputFader::kFader, &offset, nullptr, nullptr),
              kMemOk);
    // Values are stored with the high byte first: 0x123 becomes 0x01 and then 0x23.
    EXPECT_EQ(gStoredScene[28 + offset], 0x01);
    EXPECT_EQ(gStoredScene[28 + offset + 1], 0x23);
    // Back on its own scene data the element must not show 0x123, which proves that the write went
    // to the stored scene alone.
    fader.SetSceneAlternativeAddress(fader.GetSceneBaseAddress(), true);
    EXPECT_NE(fader.GetIndParam(2, param::kInputFader::kFader, true), 0x123);
}

} // namespace
