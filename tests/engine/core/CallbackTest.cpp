/*
 * Checks how callbacks are registered, selected, called and removed, first on a single
 * CStackedCallback and then through a whole memory. Stacks draw their nodes from a shared
 * CallbackNodePool, so many checks compare the number of free nodes before and after. The small
 * callback functions append a number to a static list, which turns call order into something
 * comparable. Later tests register through the memory, its elements and its paste object, and
 * confirm that switched-off callbacks record nothing.
 */
#include "CElement.h"
#include "CGlobalPaste.h"
#include "CStackedCallback.h"
#include "RecordingCallback.h"
#include "SyntheticTables.h"

#include <gtest/gtest.h>

namespace {

// Static because the callbacks are plain functions without access to the fixture; SetUp empties it
// between tests.
std::vector<int>& CallOrder() {
    static std::vector<int> order;
    return order;
}
void First(const CallbackParams*) {
    CallOrder().push_back(1);
}
void Second(const CallbackParams*) {
    CallOrder().push_back(2);
}

class StackTest : public ::testing::Test {
protected:
    void SetUp() override { CallOrder().clear(); }
    // The pool must be declared before the stack: the stack is then destroyed first and can still
    // return its nodes.
    CallbackNodePool pool{GetMaxNumCallback()};
    CStackedCallback stack{&pool};
    CallbackParams params;
};

TEST_F(StackTest, MaskSelectsByFlags) {
    struct Case {
        uint32_t flags;
        bool called;
    };
    ASSERT_TRUE(stack.SetCallback(kPlaneMaskNotPeer, First));
    // One shared bit is enough for a call. 0x10 alone misses the mask, while 0x12 gets through on
    // its 0x02 bit.
    for (const Case& c : {Case{0x10, false}, Case{0x12, true}, Case{0x002, true}, Case{0, false}}) {
        CallOrder().clear();
        stack.CallCallbacks(c.flags, &params);
        EXPECT_EQ(!CallOrder().empty(), c.called) << "flags " << c.flags;
    }
}

TEST_F(StackTest, CalledInRegistrationOrderAndOldestRemovedFirst) {
    ASSERT_TRUE(stack.SetCallback(1, First));
    ASSERT_TRUE(stack.SetCallback(1, Second));
    ASSERT_TRUE(stack.SetCallback(1, First));
    stack.CallCallbacks(1, &params);
    EXPECT_EQ(CallOrder(), (std::vector<int>{1, 2, 1}));
    CallOrder().clear();
    // Of the two entries for First, the older one goes, leaving 2, 1. The mask 0 given here does
    // not prevent the match with an entry registered under 1.
    EXPECT_TRUE(stack.RemoveCallback(0, First));
    stack.CallCallbacks(1, &params);
    EXPECT_EQ(CallOrder(), (std::vector<int>{2, 1}));
    EXPECT_FALSE(stack.RemoveCallback(1, [](const CallbackParams*) {}));
}

TEST_F(StackTest, ZeroMaskAndEmptyPoolAreRefused) {
    EXPECT_FALSE(stack.SetCallback(0, First));
    CallbackNodePool small(2);
    CStackedCallback s(&small);
    EXPECT_TRUE(s.SetCallback(1, First));
    EXPECT_TRUE(s.SetCallback(1, Second));
    // Both nodes of the small pool are in use, so registration fails until a removal frees one.
    EXPECT_FALSE(s.SetCallback(1, First));
    EXPECT_EQ(s.GetNumCallbacks(), 2u);
    EXPECT_TRUE(s.RemoveCallback(1, First));
    EXPECT_TRUE(s.SetCallback(1, First));
}

CStackedCallback* gWalked = nullptr;
// Changes the stack in the middle of its own walk: it removes itself and the entry due next, then
// adds a new one. gWalked must be set before the stack is called.
void RemovesBoth(const CallbackParams*) {
    CallOrder().push_back(3);
    gWalked->RemoveCallback(1, RemovesBoth);
    gWalked->RemoveCallback(1, Second);
    gWalked->SetCallback(1, First);
}

TEST_F(StackTest, CallbacksMayChangeTheStackTheyAreCalledFrom) {
    gWalked = &stack;
    ASSERT_TRUE(stack.SetCallback(1, RemovesBoth));
    ASSERT_TRUE(stack.SetCallback(1, Second));
    stack.CallCallbacks(1, &params);
    EXPECT_EQ(CallOrder(), (std::vector<int>{3})); // Second was removed before its turn; First is new
    CallOrder().clear();
    stack.CallCallbacks(1, &params);
    EXPECT_EQ(CallOrder(), (std::vector<int>{1}));
    EXPECT_EQ(stack.GetNumCallbacks(), 1u);
    // Both removed nodes are back in the pool by now; the one still taken belongs to First.
    EXPECT_EQ(pool.size(), GetMaxNumCallback() - 1);
}

TEST(CallbackArrayTest, DestroyingTheStacksReturnsEveryNode) {
    CallbackNodePool pool(GetMaxNumCallback());
    {
        auto stacks = CreateCallbackInstanceArray(kNumCallbackKinds, &pool);
        for (std::size_t k = 0; k < stacks->size(); ++k)
            ASSERT_TRUE((*stacks)[k]->SetCallback(kPlaneMaskNotPeer, First));
        EXPECT_EQ(pool.size(), GetMaxNumCallback() - kNumCallbackKinds);
    }
    EXPECT_EQ(pool.size(), GetMaxNumCallback());
}

TEST(MemoryCallbackTest, RegisteringForAllKindsUsesOneNodePerKindAndFailsCleanlyWhenFull) {
    SyntheticTables tables(8);
    ScratchMemory m(tables);
    ASSERT_EQ(m.result(), 0);
    CMixerMemory& mem = m.memory();
    const std::size_t before = mem.GetNumFreeCallbackNodes();
    ASSERT_TRUE(mem.SetCallbackProcForAllEvents(1, First));
    EXPECT_EQ(before - mem.GetNumFreeCallbackNodes(), kNumCallbackKinds);
    // Fills the pool until fewer nodes are left than one registration for all kinds needs.
    while (mem.GetNumFreeCallbackNodes() >= kNumCallbackKinds)
        ASSERT_TRUE(mem.SetCallbackProcForAllEvents(1, Second));
    EXPECT_FALSE(mem.SetCallbackProcForAllEvents(1, Second));
    // The refused call leaves no free node, so a remainder smaller than kNumCallbackKinds is used
    // up, and a single registration fails afterwards too.
    EXPECT_EQ(mem.GetNumFreeCallbackNodes(), 0u);
    EXPECT_FALSE(m[0].SetCallbackProc(kCallbackParamStored, 1, First));
}

TEST(MemoryCallbackTest, NothingIsRaisedWhileCallbacksAreOff) {
    SyntheticTables tables(8);
    tables.Set(1, 2, {MakeParam(kKindByte, 0, 100, 0)});
    ScratchMemory m(tables);
    m[1].SetCallbackEnable(false);
    m[1].SetIndParamAndDirty(0, 0, 5, kPlaneMaskAll, 0);
    m[1].SetGroupPairEnable(false, true);
    m[1].NotifyUserLevelParameterLock(7);
    EXPECT_TRUE(RecordedCallbacks().empty());
    m[1].SetCallbackEnable(true);
    // Exactly one record follows, so events raised while callbacks were off are dropped and not
    // delivered later.
    m[1].NotifyUserLevelParameterLock(7);
    ASSERT_EQ(RecordedCallbacks().size(), 1u);
    EXPECT_EQ(RecordedCallbacks()[0].kind, kCallbackLocked);
    EXPECT_EQ(RecordedCallbacks()[0].words[0], 7u);
    EXPECT_EQ(RecordedCallbacks()[0].flags, kPlaneMaskAll);
}

} // namespace

namespace {

TEST(MemoryCallbackTest, BlocksAndPasteRegisterOnTheMemorysStacks) {
    SyntheticTables tables(8);
    ScratchMemory m(tables);
    ASSERT_NE(m.memory().GetGlobalPaste(), nullptr);
    CStackedCallback* paste = m.memory().GetCallbackStack(kCallbackGlobalPastePaste);
    // The stack may already hold entries, so the check is on the difference.
    const std::size_t before = paste->GetNumCallbacks();
    EXPECT_TRUE(m.memory().GetGlobalPaste()->SetPasteCallbackProc(1, First));
    EXPECT_EQ(paste->GetNumCallbacks(), before + 1);
    EXPECT_TRUE(m.memory().GetGlobalPaste()->RemoveCallbackProc(kCallbackGlobalPastePaste, 1, First));
    // kNumCallbackKinds is one past the last valid kind.
    EXPECT_FALSE(m[0].RemoveCallbackProc(kNumCallbackKinds, 1, First));
    EXPECT_FALSE(m[0].SetCallbackProc(kNumCallbackKinds, 1, First));
}

} // namespace
