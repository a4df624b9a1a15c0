// Undo and redo over the real memory: a new edit empties the redo store, a step is put back word
// for word only while the memory is as the step left it (otherwise the rules act), every rule holds
// after each undo and redo, and what the engine derives from a restored value comes back with it.
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "TParamInfo.h"
#include "ToralIMemAPI.h"
#include "UndoEdit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class RestoreMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }

protected:
    void initialSync() override {}
};

struct Address {
    short element, param, channel;
};

constexpr short kEffectWord(int offset) {
    return static_cast<short>(param::kEffect::kEffectParam1 + offset);
}
constexpr int kMultiBandDyna = 49, kFreeze = 41;
constexpr short kLowMid = kEffectWord(20), kMidHigh = kEffectWord(21);
constexpr short kFreezeStart = param::kEffect::kEffectParam6, kFreezeEnd = param::kEffect::kEffectParam7,
                kFreezeLoop = param::kEffect::kEffectParam8;
// A send level of an input channel to a mix bus.
constexpr short kMixSendLevel(int bus) {
    return static_cast<short>(param::kInputToMix::kMix1On + 3 * bus + 2);
}

class UndoRestoreTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        api = std::make_unique<RestoreMemAPI>();
        all = api->MAPI_dirtyAllFlags(nullptr);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    int read(const Address& a) {
        return api->MAPI_getIndParam(a.element, a.param, a.channel, false, nullptr);
    }
    // A write that is no step of undo: what the console sends, or a set-up before the test.
    void set(const Address& a, int value) {
        api->MAPI_setIndParam(a.element, a.param, a.channel, value, all, IMemAPI::eNoPostAction);
    }
    // An edit as a control makes it: one step.
    void edit(const std::function<void()>& writes) {
        api->undoStores().beginEdit();
        writes();
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
    }
    void editTo(const Address& a, int value) {
        edit([&] {
            api->MAPI_setIndParam(a.element, a.param, a.channel, value, all, IMemAPI::ePostToConsole);
        });
    }
    int undo() { return api->MAPI_performUndoRedo(true); }
    int redo() { return api->MAPI_performUndoRedo(false); }
    std::vector<int32_t> image() {
        std::vector<int32_t> values;
        CMixerMemory* memory = api->memory();
        for (uint32_t e = 0; memory && e < memory->GetNumElements(); ++e) {
            CElement* element = memory->GetElement(e);
            if (!element || !element->HasStorage())
                continue;
            for (uint32_t c = 0; c < element->GetNumChannels(); ++c)
                for (uint32_t p = 0; p < element->GetNumParams(); ++p)
                    values.push_back(element->GetIndParamCore(c, p));
        }
        return values;
    }
    // Every rule holds: writing each address's value again through the ordinary path changes
    // nothing. An effect word goes to the effect engine, whose rules act on any write.
    bool rulesHold(const std::vector<Address>& addresses) {
        const std::vector<int32_t> before = image();
        for (const Address& a : addresses) {
            const int value = read(a);
            if (a.element == elem::kEffect)
                api->setFxParam(a.element, a.param, a.channel, value, all);
            else
                set(a, value);
        }
        return image() == before;
    }
    void useEffect(int type) { set({elem::kEffect, param::kEffect::kEffectType, 0}, type); }

    CMarshallDispatcher dispatcher;
    std::unique_ptr<RestoreMemAPI> api;
    unsigned all = 0;
};

// Edit A, Undo, edit B, Undo, Redo, Redo: B comes back alone; A was abandoned. A step an editor
// pushes itself is a new edit as well.
TEST_F(UndoRestoreTest, ANewEditEmptiesTheRedoStore) {
    const Address a{elem::kInputFader, 0, 4}, b{elem::kInputFader, 0, 5};
    const struct {
        const char* what;
        std::function<void(UndoRestoreTest&)> editB;
    } cases[] = {
        {"an edit", [b](UndoRestoreTest& t) { t.editTo(b, 700); }},
        {"an editor's own step",
         [b](UndoRestoreTest& t) {
             auto* buffer = t.api->MAPI_createUndoObject();
             buffer->open(QIODevice::WriteOnly);
             {
                 QDataStream out(buffer);
                 out.setVersion(TParamInfo::kStreamVersion);
                 TParamInfo record;
                 record.element = b.element;
                 record.param = b.param;
                 record.channel = b.channel;
                 record.value = t.read(b);
                 TParamInfoWriter(record, &out);
             }
             buffer->close();
             t.api->MAPI_pushUndoObject(buffer);
             t.set(b, 700);
         }},
    };
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        set(a, 100);
        set(b, 100);
        editTo(a, 600);
        ASSERT_EQ(undo(), 0) << c.what;
        c.editB(*this);
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(redo(), 0) << c.what;
        EXPECT_NE(redo(), 0) << c.what;
        EXPECT_EQ(read(a), 100) << c.what;
        EXPECT_EQ(read(b), 700) << c.what;
        EXPECT_EQ(api->undoStores().redoCount(), 0) << c.what;
    }
}

// The console moves the upper crossover between the edit of the lower one and its undo: the undo
// lets the crossover rule act rather than put the old word back above the new upper one; Redo
// then brings back exactly the state the undo left.
TEST_F(UndoRestoreTest, ACrossoverUndoneAfterTheConsoleMovedItsNeighbourStaysInOrder) {
    useEffect(kMultiBandDyna);
    const Address low{elem::kEffect, kLowMid, 0}, high{elem::kEffect, kMidHigh, 0};
    set(high, 50);
    set(low, 43);
    ASSERT_EQ(read(low), 43);
    ASSERT_EQ(read(high), 50);
    editTo(low, 30);
    set(high, 40); // the console's change
    ASSERT_EQ(undo(), 0);
    EXPECT_LE(read(low), read(high));
    EXPECT_EQ(read(low), 43);
    EXPECT_TRUE(rulesHold({low, high}));
    const std::vector<int32_t> undone = image();
    ASSERT_EQ(redo(), 0);
    EXPECT_EQ(read(low), 30);
    EXPECT_TRUE(rulesHold({low, high}));
    ASSERT_EQ(undo(), 0);
    EXPECT_TRUE(image() == undone);
}

// Undo and Redo of edits whose rules write beside them: with nothing between, each gives back the
// whole image exactly; with a change of the console in between, every rule still holds.
TEST_F(UndoRestoreTest, EveryRuleHoldsAfterUndoAndRedo) {
    const Address master0{elem::kStereoFader, 0, 0}, master1{elem::kStereoFader, 0, 1};
    const Address backup0{elem::kBackupStereoFader, 0, 0}, backup1{elem::kBackupStereoFader, 0, 1};
    const Address start{elem::kEffect, kFreezeStart, 0}, end{elem::kEffect, kFreezeEnd, 0},
        loop{elem::kEffect, kFreezeLoop, 0};
    const Address low{elem::kEffect, kLowMid, 0}, high{elem::kEffect, kMidHigh, 0};
    static const Address fs{elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0};
    const struct {
        const char* what;
        std::function<void(UndoRestoreTest&)> prepare;
        Address edited;
        int value;
        std::vector<Address> watched;
        Address console;
        int consoleValue;
    } cases[] = {
        {"the stereo master, spread to its pair and the backup faders",
         [master0](UndoRestoreTest& t) { t.set(master0, 823); },
         master0,
         400,
         {master0, master1, backup0, backup1},
         master1,
         500},
        {"a freeze start moved past its end",
         [start, end](UndoRestoreTest& t) {
             t.useEffect(kFreeze);
             t.set(end, 65500);
             t.set(start, 1000);
         },
         start,
         74233,
         {start, end},
         end,
         70000},
        {"a lower crossover moved above the upper",
         [low, high](UndoRestoreTest& t) {
             t.useEffect(kMultiBandDyna);
             t.set(high, 50);
             t.set(low, 43);
         },
         low,
         60,
         {low, high},
         high,
         70},
        {"a freeze start at 96 kHz, the console switching to 48 kHz",
         [start, end, loop](UndoRestoreTest& t) {
             t.set(fs, IMemAPI::eFs96k);
             t.useEffect(kFreeze);
             t.set(end, 100000);
             t.set(start, 200000);
             t.set(loop, 150000);
         },
         start,
         1000,
         {start, end, loop},
         fs,
         IMemAPI::eFs48k},
    };
    for (const auto& c : cases) {
        for (const bool consoleBetween : {false, true}) {
            const std::string what = std::string(c.what) + (consoleBetween ? ", the console between" : "");
            api->MAPI_flushUndoBuffers();
            c.prepare(*this);
            const std::vector<int32_t> before = image();
            editTo(c.edited, c.value);
            const std::vector<int32_t> after = image();
            ASSERT_NE(after, before) << what;
            if (consoleBetween) {
                // On the console's thread, and undone before the GUI thread hears of it.
                std::thread console([&] { set(c.console, c.consoleValue); });
                console.join();
            }
            ASSERT_EQ(undo(), 0) << what;
            EXPECT_TRUE(rulesHold(c.watched)) << what;
            if (!consoleBetween) {
                EXPECT_TRUE(image() == before) << what;
            }
            const std::vector<int32_t> undone = image();
            ASSERT_EQ(redo(), 0) << what;
            EXPECT_TRUE(rulesHold(c.watched)) << what;
            if (!consoleBetween) {
                EXPECT_TRUE(image() == after) << what;
            }
            ASSERT_EQ(undo(), 0) << what;
            EXPECT_TRUE(image() == undone) << what;
        }
    }
}

// Edit, Undo, then a change that takes no step: a user's (a write meant for the console outside
// an edit, as the Output Port delay unit buttons make) leaves nothing to redo; the console's does
// not, and the Redo then goes through the rules and makes the edit again.
TEST_F(UndoRestoreTest, AUsersChangeThatTakesNoStepEmptiesRedo) {
    const Address fader{elem::kInputFader, 0, 2};
    const Address unit{elem::kSetupDelayFunc, param::kSetupDelayFunc::kDelayFuncUnit, 0};
    const Address theirs{elem::kInputFader, 0, 9};
    const struct {
        const char* what;
        Address changed;
        IMemAPI::EPostAction post;
        bool redoLeft;
    } cases[] = {
        {"the delay unit changed by the user", unit, IMemAPI::ePostToConsole, false},
        {"a fader changed by the console", theirs, IMemAPI::eNoPostAction, true},
        {"the channel selection",
         {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0},
         IMemAPI::ePostToConsole,
         true},
        // Surface settings kept out of the steps are the user's changes all the same.
        {"Effect Link",
         {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEffLink, 0},
         IMemAPI::ePostToConsole,
         false},
        {"the fader flip",
         {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0},
         IMemAPI::ePostToConsole,
         false},
        {"Preview",
         {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectPreview, 0},
         IMemAPI::ePostToConsole,
         false},
    };
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        set(fader, 100);
        editTo(fader, 600);
        ASSERT_EQ(undo(), 0) << c.what;
        ASSERT_EQ(read(fader), 100) << c.what;
        api->MAPI_setIndParam(c.changed.element, c.changed.param, c.changed.channel, read(c.changed) + 1, all,
                              c.post);
        EXPECT_EQ(api->undoStores().redoCount(), c.redoLeft ? 1 : 0) << c.what;
        EXPECT_EQ(redo() == 0, c.redoLeft) << c.what;
        EXPECT_EQ(read(fader), c.redoLeft ? 600 : 100) << c.what;
    }
}

// Of the surface keys only the effect window's Effect Link switch is a setting with a step of its
// own; the channel selection is where the user stands and the fader flip a key with undo off.
TEST_F(UndoRestoreTest, AnEffectLinkEditIsAStepAndTheSelectionInsideAnEditIsNone) {
    namespace k = param::kBackupKeySelect;
    const struct {
        const char* what;
        Address address;
        bool step;
    } cases[] = {
        {"Effect Link", {elem::kBackupKeySelect, k::kKeySelectEffLink, 0}, true},
        {"the channel selection", {elem::kBackupKeySelect, k::kKeySelectSelCh, 0}, false},
        {"the fader flip", {elem::kBackupKeySelect, k::kKeySelectFaderFlip, 0}, false},
    };
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        const int before = read(c.address);
        editTo(c.address, before == 0 ? 1 : 0);
        EXPECT_EQ(api->undoStores().undoCount(), c.step ? 1 : 0) << c.what;
        if (!c.step)
            continue;
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(read(c.address), before) << c.what;
        ASSERT_EQ(redo(), 0) << c.what;
        EXPECT_NE(read(c.address), before) << c.what;
    }
}

// CH 4 sends to mix 7 and mix 8, two edits; then the mixes are paired (no step, so both Undos go
// through the rules, and the first one's pair rule takes mix 7 back as well); each Redo makes its
// edit again.
TEST_F(UndoRestoreTest, ARedoThroughTheRulesMakesItsEditAgain) {
    const Address mix7{elem::kInputToMix, kMixSendLevel(6), 3}, mix8{elem::kInputToMix, kMixSendLevel(7), 3};
    set(mix7, 0);
    set(mix8, 0);
    editTo(mix7, 700);
    editTo(mix8, 600);
    set({elem::kMixPair, param::kMixPair::kPair, 6}, 1);
    ASSERT_EQ(undo(), 0);
    EXPECT_EQ(read(mix8), 0);
    ASSERT_EQ(undo(), 0);
    EXPECT_EQ(read(mix7), 0);
    ASSERT_EQ(redo(), 0);
    EXPECT_EQ(read(mix7), 700);
    EXPECT_TRUE(rulesHold({mix7, mix8}));
    ASSERT_EQ(redo(), 0);
    EXPECT_EQ(read(mix8), 600);
    EXPECT_TRUE(rulesHold({mix7, mix8}));
    EXPECT_NE(redo(), 0);
}

// A change that gives the addresses another meaning, made outside an edit, empties the history:
// a rack's remount, the stage-box conversion, a console model change.
TEST_F(UndoRestoreTest, AChangeOfWhatTheAddressesMeanEmptiesTheHistory) {
    constexpr int kGeqMount = 1, kFlexMount = 2;
    const Address mount{elem::kRackMount, param::kRackMount::kRackMountType, 0};
    const Address fader{elem::kInputFader, 0, 0};
    const Address model{elem::kBackupModelName, param::kBackupModelName::kModelName2, 0};
    const struct {
        const char* what;
        std::function<void(UndoRestoreTest&)> change;
    } cases[] = {
        {"a remount",
         [mount](UndoRestoreTest& t) { t.set(mount, t.read(mount) == kFlexMount ? kGeqMount : kFlexMount); }},
        {"the stage-box conversion", [](UndoRestoreTest& t) { t.api->MAPI_swapHAParamsAndIOPatch(false); }},
        {"a model change", [model](UndoRestoreTest& t) { t.set(model, t.read(model) ^ 0x00010000); }},
    };
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        set(fader, 100);
        editTo(fader, 200);
        editTo(fader, 300);
        ASSERT_EQ(undo(), 0) << c.what;
        c.change(*this);
        EXPECT_EQ(api->undoStores().undoCount(), 0) << c.what;
        EXPECT_EQ(api->undoStores().redoCount(), 0) << c.what;
    }
    // Inside an edit that keeps it, a remount is that edit's step.
    api->MAPI_flushUndoBuffers();
    const int mounted = read(mount);
    editTo(mount, mounted == kFlexMount ? kGeqMount : kFlexMount);
    EXPECT_EQ(api->undoStores().undoCount(), 1);
    ASSERT_EQ(undo(), 0);
    EXPECT_EQ(read(mount), mounted);
}

// The head-amp proxy follows the input patch back: a patch change undone shows the head amp of the
// port the channel has again, whether the step is an edit's or the one the patch grid pushes.
TEST_F(UndoRestoreTest, UndoingAPatchChangeBringsBackTheChannelsHeadAmp) {
    const Address in3{elem::kInputHA, param::kInputHA::kHAGain, 2},
        in10{elem::kInputHA, param::kInputHA::kHAGain, 9};
    const Address patch{elem::kPatchInInput, param::kPatchInInput::kPatchIn, 2};
    const Address proxy{elem::kBackupInputHA, param::kBackupInputHA::kHAGain, 2};
    const struct {
        const char* what;
        std::function<void(UndoRestoreTest&)> change;
    } cases[] = {
        {"an edit", [patch](UndoRestoreTest& t) { t.editTo(patch, 10); }},
        {"the grid's own step",
         [patch](UndoRestoreTest& t) {
             auto* buffer = t.api->MAPI_createUndoObject();
             buffer->open(QIODevice::WriteOnly);
             {
                 QDataStream out(buffer);
                 out.setVersion(TParamInfo::kStreamVersion);
                 TParamInfo record;
                 record.element = patch.element;
                 record.param = patch.param;
                 record.channel = patch.channel;
                 record.value = t.read(patch);
                 TParamInfoWriter(record, &out);
             }
             buffer->close();
             t.api->MAPI_pushUndoObject(buffer);
             t.api->MAPI_setIndParam(patch.element, patch.param, patch.channel, 10, t.all,
                                     IMemAPI::ePostToConsole);
         }},
    };
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        set(patch, 3);
        set(in3, 10);
        set(in10, 30);
        ASSERT_EQ(read(proxy), 10) << c.what;
        c.change(*this);
        ASSERT_EQ(read(proxy), 30) << c.what;
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(read(patch), 3) << c.what;
        EXPECT_EQ(read(proxy), 10) << c.what;
        ASSERT_EQ(redo(), 0) << c.what;
        EXPECT_EQ(read(proxy), 30) << c.what;
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(read(proxy), 10) << c.what;
    }
}

// FLAT on a flex 15 side frees every band; Undo gives the gains back and spends the bands again.
TEST_F(UndoRestoreTest, UndoingAFlexFlatBringsBackTheFreeBandCount) {
    constexpr int kFlexMount = 2;
    set({elem::kRackMount, param::kRackMount::kRackMountType, 0}, kFlexMount);
    ASSERT_EQ(read({elem::kRackMount, param::kRackMount::kRackMountType, 0}), kFlexMount);
    const Address count{elem::kGEQ, param::kGEQ::kAvailableBandsL, 0};
    const Address flat{elem::kGEQ, param::kGEQ::kGEQFlatL, 0};
    const struct {
        const char* what;
        bool ownStep;
    } cases[] = {{"an edit", false}, {"the window's own step", true}};
    for (const auto& c : cases) {
        api->MAPI_flushUndoBuffers();
        const int full = read(count);
        for (int band = 0; band < 3; ++band)
            set({elem::kGEQ, short(param::kGEQ::kGEQGainL1 + 2 * band), 0}, 5 + band);
        ASSERT_EQ(read(count), full - 3) << c.what;
        const std::vector<int32_t> before = image();
        if (c.ownStep) {
            auto* buffer = api->MAPI_createUndoObject();
            buffer->open(QIODevice::WriteOnly);
            {
                QDataStream out(buffer);
                out.setVersion(TParamInfo::kStreamVersion);
                for (short p = param::kGEQ::kGEQGainL1; p < param::kGEQ::kGEQGainL1 + 31; ++p) {
                    TParamInfo record;
                    record.element = elem::kGEQ;
                    record.param = p;
                    record.channel = 0;
                    record.value = read({elem::kGEQ, p, 0});
                    TParamInfoWriter(record, &out);
                }
            }
            buffer->close();
            api->MAPI_pushUndoObject(buffer);
            set(flat, 1);
        } else {
            editTo(flat, 1);
        }
        ASSERT_EQ(read(count), full) << c.what;
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(read({elem::kGEQ, param::kGEQ::kGEQGainL1, 0}), 5) << c.what;
        EXPECT_EQ(read(count), full - 3) << c.what;
        if (!c.ownStep) {
            EXPECT_TRUE(image() == before) << c.what;
        }
        ASSERT_EQ(redo(), 0) << c.what;
        EXPECT_EQ(read(count), full) << c.what;
        ASSERT_EQ(undo(), 0) << c.what;
        EXPECT_EQ(read(count), full - 3) << c.what;
        for (int band = 0; band < 3; ++band)
            set({elem::kGEQ, short(param::kGEQ::kGEQGainL1 + 2 * band), 0}, 0);
    }
}

// A flattening from the console empties the stores on the console's thread while an edit is open
// on the GUI thread: the edit ends there without a step, and the next edit is a step of its own
// that leaves the console's change alone.
TEST_F(UndoRestoreTest, AFlushOnTheConsoleThreadEndsAnOpenEditWithoutAStep) {
    const Address mine{elem::kInputFader, 0, 3}, theirs{elem::kInputFader, 0, 7};
    set(mine, 100);
    api->undoStores().beginEdit();
    api->MAPI_setIndParam(mine.element, mine.param, mine.channel, 300, all, IMemAPI::ePostToConsole);
    std::thread console([this, theirs] {
        api->MAPI_flushUndoBuffers();
        set(theirs, 9);
    });
    console.join();
    api->MAPI_setIndParam(mine.element, mine.param, mine.channel, 400, all, IMemAPI::ePostToConsole);
    EXPECT_FALSE(api->undoStores().endEdit(TUndoStores::EndEdit::ePush));
    EXPECT_FALSE(api->undoStores().editOpen());
    EXPECT_EQ(api->undoStores().undoCount(), 0);
    editTo(mine, 500);
    ASSERT_EQ(undo(), 0);
    EXPECT_EQ(read(mine), 400);
    EXPECT_EQ(read(theirs), 9);
}

std::vector<std::string>& strayWrites() {
    static std::vector<std::string> writes;
    return writes;
}

void noteStrayWrite(int element, int param, int channel) {
    strayWrites().push_back(std::to_string(element) + "/" + std::to_string(param) + "/" +
                            std::to_string(channel));
}

// The test builds' watch on writes that no step accounts for: only a write on the GUI thread that
// changes a value outside an edit, an Undo or Redo, a NoUndoStep and a snapshot of the address
// reaches it.
TEST_F(UndoRestoreTest, OnlyAWriteThatNoStepAccountsForIsAStrayWrite) {
    const Address fader{elem::kInputFader, 0, 2};
    const Address navigation{elem::kBackupNavigationSel, 0, 0};
    UndoEdit::setStrayWriteObserver(&noteStrayWrite);
    struct Case {
        const char* what;
        std::function<void(int)> write;
        bool stray;
    };
    const auto plain = [this](const Address& a, int value) {
        api->MAPI_setIndParam(a.element, a.param, a.channel, value, all, IMemAPI::ePostToConsole);
    };
    const auto toggle = [&](const Address& a) { plain(a, read(a) == 0 ? 1 : 0); };
    const Case cases[] = {
        {"a write outside any step", [&](int v) { plain(fader, v); }, true},
        {"inside an edit", [&](int v) { editTo(fader, v); }, false},
        {"declared as taking no step",
         [&](int v) {
             const NoUndoStep none;
             plain(fader, v);
         },
         false},
        {"where the user stands", [&](int v) { plain(navigation, v % 2); }, false},
        {"the channel selection",
         [&](int v) {
             plain({elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0}, v / 10 % 8);
         },
         false},
        // Every way into the memory is watched, and the addresses that never take a step as well.
        {"the store without the write's prologue",
         [&](int v) { api->MAPI_setIndParamAndDirty(fader.element, fader.param, fader.channel, v, all); },
         true},
        {"the console's store",
         [&](int v) {
             const ConsoleStore theirs; // as the protocol link stores what the console sends
             plain(fader, v);
         },
         false},
        {"Effect Link",
         [&](int) {
             toggle({elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEffLink, 0});
         },
         true},
        {"the master phantom power",
         [&](int) {
             toggle({elem::kBackupPhantomMaster, 0, 0});
         },
         true},
        {"the console's user level",
         [&](int v) {
             plain({elem::kUK_UserLevel, 0, 0}, 1 + v / 10 % 2);
         },
         true},
        {"the value it holds", [&](int) { plain(fader, read(fader)); }, false},
        {"after the step that holds the address ended",
         [&](int v) {
             editTo(fader, v);
             plain(fader, v + 1);
         },
         true},
        {"on another thread", [&](int v) { std::thread([&] { plain(fader, v); }).join(); }, false},
        {"an Undo and a Redo",
         [&](int v) {
             editTo(fader, v);
             undo();
             redo();
         },
         false},
    };
    int value = 100;
    for (const Case& c : cases) {
        api->MAPI_flushUndoBuffers();
        strayWrites().clear();
        c.write(value += 10);
        // A write reports its address and what its rules moved beside it.
        EXPECT_EQ(!strayWrites().empty(), c.stray)
            << c.what << ": " << ::testing::PrintToString(strayWrites());
    }
    UndoEdit::setStrayWriteObserver(nullptr);
}

} // namespace
