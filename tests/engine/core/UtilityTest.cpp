/*
 * Checks small helpers one by one: splitting a channel into module and offset, memory fills and
 * exchange, byte swaps, the popup cancel hook and the linked list. The tests share no state. The
 * two list tests cover both sources of nodes, the list's own allocation and a fixed pool that can
 * run dry.
 */
#include "CMixerMemory.h"
#include "KUtility.h"
#include "MemResult.h"
#include "MemUtility.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UtilityTest, ModuleChannelSplit) {
    struct Case {
        uint32_t channel;
        int16_t result;
        uint32_t module;
        uint32_t inModule;
    };
    // The channels sit on the module borders. Module 2 starts at 72, so 79 gives offset 7, and
    // module 3 starts at 80, so 82 gives 2. Channel 83 is refused and leaves both outputs at their
    // initial 77.
    for (const Case& c : {Case{0, kMemOk, 0, 0}, Case{55, kMemOk, 0, 55}, Case{56, kMemOk, 1, 0},
                          Case{79, kMemOk, 2, 7}, Case{82, kMemOk, 3, 2}, Case{83, kMemOutOfRange, 77, 77}}) {
        uint32_t module = 77, inModule = 77;
        EXPECT_EQ(mem_GetModuleCh(c.channel, &module, &inModule), c.result) << c.channel;
        EXPECT_EQ(module, c.module) << c.channel;
        EXPECT_EQ(inModule, c.inModule) << c.channel;
    }
}

TEST(UtilityTest, FillsAndExchange) {
    uint8_t bytes[9];
    std::memset(bytes, 0xee, sizeof bytes);
    // Seven bytes hold three whole 16-bit words, so bytes 0 to 5 are filled and the odd byte 6
    // stays.
    mem_Fill16(bytes, 7, 0x1234);
    uint16_t word;
    std::memcpy(&word, bytes + 4, 2);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(bytes[6], 0xee);
    std::memset(bytes, 0xee, sizeof bytes);
    // Three bytes are less than one 32-bit word, so nothing is written.
    mem_Fill32(bytes, 3, 1);
    EXPECT_EQ(bytes[0], 0xee);

    char a[12] = "xABCDEyyyyy";
    char b[12] = "z12345zzzzz";
    // The exchange starts at offset 1 and covers five characters, so both the leading letter and
    // the tail must stay in their own buffer.
    mem_Exchange(a + 1, b + 1, 5);
    EXPECT_STREQ(a, "x12345yyyyy");
    EXPECT_STREQ(b, "zABCDEzzzzz");
    mem_Exchange(a, b, 0);
    EXPECT_STREQ(a, "x12345yyyyy");
    EXPECT_EQ(mem_EndianSwap16(0x1234), 0x3412);
    EXPECT_EQ(mem_EndianSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(mem_GetSendDestNumber(1, 2), 0);
    EXPECT_FALSE(mem_IsSendOnParam(1, 2));
}

int8_t CancelA() {
    return 5;
}

TEST(UtilityTest, PopupCancelHookBelongsToOneMemory) {
    CMixerMemory first;
    CMixerMemory second;
    EXPECT_EQ(mem_LcdPopupCancel(first), 0);
    mem_SetLcdPopupCancelProc(first, CancelA);
    EXPECT_EQ(mem_LcdPopupCancel(first), 5);
    EXPECT_EQ(mem_LcdPopupCancel(second), 0);
    // A null procedure removes the hook, and cancel answers 0 again as it did before one was set.
    mem_SetLcdPopupCancelProc(first, nullptr);
    EXPECT_EQ(mem_LcdPopupCancel(first), 0);
}

TEST(UtilityTest, ListWithoutPoolOwnsItsNodes) {
    KUtility::list<int> l;
    l.push_back(1);
    l.push_back(2);
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(l.first()->data, 1);
    EXPECT_EQ(l.last()->data, 2);
    l.erase(l.first());
    EXPECT_EQ(l.first()->data, 2);
    EXPECT_EQ(l.first()->next, l.end());
}

TEST(UtilityTest, NodesMoveBetweenPoolAndList) {
    KUtility::CListNodeRepository<int> pool(3);
    KUtility::list<int> l(&pool);
    EXPECT_NE(l.push_back(7), nullptr);
    EXPECT_EQ(pool.size(), 2u);
    l.push_back(8);
    l.push_back(9);
    // All three pool nodes are in the list by now, so the push gives null instead of allocating;
    // clear then hands the nodes back.
    EXPECT_EQ(l.push_back(10), nullptr);
    l.clear();
    EXPECT_EQ(pool.size(), 3u);
}

} // namespace
