/*
 * Tests the time-code event list: adding, changing, moving and deleting events, undoing, stepping
 * through recalls and filling from a range of scenes. The list lives in elements of the shared
 * memory, with a word per slot in one and the count and the now, last and next positions in
 * another. Tests edit it through the mem_Event functions and compare it as a line of text. Most
 * start from the same three events, and the value 1000 in a position means that there is none.
 */
#include "TimeCodeEvents.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace tp = param::kSetupTCEventParams;
namespace ts = param::kSetupTCEventSetting;
namespace te = param::kSetupTCEvent;

// Leaves the kind at the record's default of 0, a time code. Nothing is checked here, so a test
// can build times that the list must refuse.
EventListRecord TC(int h, int m, int s, int f, uint16_t scene = 0) {
    EventListRecord r;
    r.hours = h;
    r.minutes = m;
    r.seconds = s;
    r.frames = f;
    r.scene = scene;
    return r;
}
// The unit is a tenth of a second: Wait(5) lasts 0.5 s and Wait(200) lasts 20 s.
EventListRecord Wait(uint16_t tenths) {
    EventListRecord r;
    r.kind = 1;
    r.wait = tenths;
    return r;
}
EventListRecord Untimed(uint16_t scene) {
    EventListRecord r;
    r.kind = 2;
    r.scene = scene;
    return r;
}

class TimeCodeEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mem().Reset();
        elements = mem().memory().GetElements();
    }
    BareMemory& mem() { return FirstMemory(); }
    uint32_t Count() { return mem().E(elem::kSetupTCEventSetting).GetIndParamCore(0, ts::kTCEventNumValid); }
    uint32_t Setting(uint32_t p) { return mem().E(elem::kSetupTCEventSetting).GetIndParamCore(0, p); }
    // Reads the slot directly and does not look at the count, so it also reaches the slots behind
    // the list where the undo copy is kept.
    uint32_t Word(uint32_t slot) {
        return static_cast<uint32_t>(mem().E(elem::kSetupTCEvent).GetIndParamCore(slot, te::kTCEventTime));
    }
    // The list as text: "10:00" for 00:00:10:00, "w5" for a wait, "u3" for an untimed event.
    std::string Text() {
        std::string s;
        for (uint32_t i = 0; i < Count(); ++i) {
            EventListRecord r;
            EXPECT_EQ(mem_EventGet(elements, i, &r, false), kMemOk);
            if (!s.empty())
                s += ' ';
            if (r.kind == 0)
                s += std::to_string(r.seconds) + ":" + (r.frames < 10 ? "0" : "") + std::to_string(r.frames);
            else if (r.kind == 1)
                s += "w" + std::to_string(r.wait);
            else
                s += "u" + std::to_string(r.scene);
        }
        return s;
    }
    // Gives slot 0 the time 10:00, slot 1 a wait and slot 2 the time 20:00. It returns void
    // because the ASSERT macros need that.
    void Build() {
        // The temporary record lives until the whole expression has ended, so its address is good
        // for the length of the call.
        ASSERT_EQ(mem_EventAppend(elements, 0, &(const EventListRecord&)TC(0, 0, 10, 0)), kMemOk);
        const EventListRecord w = Wait(5), t = TC(0, 0, 20, 0);
        ASSERT_EQ(mem_EventAppend(elements, 1, &w), kMemOk);
        ASSERT_EQ(mem_EventAppend(elements, 2, &t), kMemOk);
        ASSERT_EQ(Text(), "10:00 w5 20:00");
    }
    CElement** elements = nullptr;
};

TEST_F(TimeCodeEventsTest, AppendPlacesTimeCodesByTimeAndReplacesReusedTimes) {
    Build();
    const EventListRecord t15 = TC(0, 0, 15, 0, 4);
    // Index 0 does not decide the place of a time code. 15:00 goes to slot 2, behind the wait that
    // belongs to 10:00.
    EXPECT_EQ(mem_EventAppend(elements, 0, &t15), kMemOk);
    EXPECT_EQ(Text(), "10:00 w5 15:00 20:00");
    EXPECT_EQ(Setting(ts::kTCEventNow), 2u);
    const EventListRecord again = TC(0, 0, 15, 0, 7);
    // The code tells the caller that the time was taken, but the event is stored all the same:
    // scene 7 replaces 4 and the count stays at 4.
    EXPECT_EQ(mem_EventAppend(elements, 0, &again), kMemEventTimeReused);
    EXPECT_EQ(Count(), 4u);
    EventListRecord r;
    EXPECT_EQ(mem_EventGet(elements, 2, &r, false), kMemOk);
    EXPECT_EQ(r.scene, 7);
    // Seconds are in the second byte from the bottom, above the frames: 15 is 0x0f, which gives
    // 0x0f00.
    EXPECT_EQ(r.word, 0x00000f00u);
}

TEST_F(TimeCodeEventsTest, InvalidRecordsAndIndexesAreRefusedAndChangeNothing) {
    Build();
    // Records that are not events, waits and times out of range, a scene beyond the library.
    EventListRecord notAnEvent;
    notAnEvent.kind = 3;
    for (EventListRecord r : {Wait(0), Wait(10000), TC(24, 0, 0, 0), TC(0, 0, 0, 30), TC(0, 60, 0, 0),
                              Untimed(302), notAnEvent}) {
        EXPECT_EQ(mem_EventAppend(elements, 0, &r), kMemOutOfRange);
        EXPECT_EQ(mem_EventModify(elements, 0, &r), kMemOutOfRange);
    }
    const EventListRecord u = Untimed(1);
    EXPECT_EQ(mem_EventAppend(elements, 1000, &u), kMemOutOfRange);
    // With three events, slot 3 is the first free one: appending there would work, but there is
    // nothing to modify.
    EXPECT_EQ(mem_EventModify(elements, 3, &u), kMemOutOfRange);
    EXPECT_EQ(Text(), "10:00 w5 20:00");
    EventListRecord r;
    // A free slot within the list's size and an index beyond it give different codes.
    EXPECT_EQ(mem_EventGet(elements, 3, &r, false), kMemNotAvailable);
    EXPECT_EQ(mem_EventGet(elements, 1000, &r, false), kMemOutOfRange);
    EXPECT_EQ(mem_EventDelete(elements, 3), kMemOutOfRange);
}

TEST_F(TimeCodeEventsTest, FullListDropsTheLastEvent) {
    for (uint16_t i = 0; i < kMaxEvents; ++i) {
        // The remainder keeps the scene numbers between 1 and 300, within what the list accepts.
        const EventListRecord u = Untimed(i % 300 + 1);
        ASSERT_EQ(mem_EventAppend(elements, i, &u), kMemOk);
    }
    ASSERT_EQ(Count(), 1000u);
    const EventListRecord u = Untimed(9);
    EXPECT_EQ(mem_EventAppend(elements, 0, &u), kMemEventListFull);
    EXPECT_EQ(Count(), 1000u);
    EventListRecord r;
    ASSERT_EQ(mem_EventGet(elements, 999, &r, false), kMemOk);
    // Slot 998 was given 998 % 300 + 1 = 99, which is the same as 999 % 300.
    EXPECT_EQ(r.scene, 999 % 300); // the old slot 998 moved up; the old 999 fell off
    // At the end of a full list an event is not stored.
    EXPECT_EQ(mem_EventAppend(elements, 999 + 1 - 1, &u), kMemEventListFull);
}

TEST_F(TimeCodeEventsTest, ModifyToALaterTimeMovesTheFollowingWaits) {
    Build();
    const EventListRecord t30 = TC(0, 0, 30, 0);
    const EventListRecord w2 = Wait(2);
    ASSERT_EQ(mem_EventAppend(elements, 3, &t30), kMemOk);
    ASSERT_EQ(mem_EventAppend(elements, 4, &w2), kMemOk);
    ASSERT_EQ(Text(), "10:00 w5 20:00 30:00 w2");
    const EventListRecord t25 = TC(0, 0, 25, 0);
    // 10:00 becomes 25:00 and passes 20:00, taking w5 along. The current position is expected at
    // slot 2, where w5 lands; 25:00 itself is in slot 1.
    EXPECT_EQ(mem_EventModify(elements, 0, &t25), kMemOk);
    EXPECT_EQ(Text(), "20:00 25:00 w5 30:00 w2");
    EXPECT_EQ(Setting(ts::kTCEventNow), 2u);
    // An earlier time takes its waits along too; a reused time replaces the other event.
    const EventListRecord t5 = TC(0, 0, 5, 0);
    EXPECT_EQ(mem_EventModify(elements, 3, &t5), kMemOk);
    EXPECT_EQ(Text(), "5:00 w2 20:00 25:00 w5");
    const EventListRecord t20 = TC(0, 0, 20, 0, 3);
    // Slot 3 holds 25:00. Moved to 20:00 it takes the place of the event already there, so the
    // list shrinks from five to four and w5 stays behind it.
    EXPECT_EQ(mem_EventModify(elements, 3, &t20), kMemEventTimeReused);
    EXPECT_EQ(Text(), "5:00 w2 20:00 w5");
}

TEST_F(TimeCodeEventsTest, MoveSwapsOnlyWaitsAndUntimedEvents) {
    Build();
    const EventListRecord u = Untimed(2);
    ASSERT_EQ(mem_EventAppend(elements, 3, &u), kMemOk);
    EXPECT_EQ(mem_EventMove(elements, 0, true), kMemNotAvailable);  // a time-code event
    EXPECT_EQ(mem_EventMove(elements, 3, false), kMemNotAvailable); // the last cannot move down
    EXPECT_EQ(mem_EventMove(elements, 4, true), kMemNotAvailable);  // beyond the end
    EXPECT_EQ(mem_EventMove(elements, 1000, true), kMemOutOfRange);
    // The kind matters for the event that is moved, not for its neighbour: u2 changes places with
    // 20:00.
    EXPECT_EQ(mem_EventMove(elements, 3, true), kMemOk);
    EXPECT_EQ(Text(), "10:00 w5 u2 20:00");
    EXPECT_EQ(Setting(ts::kTCEventNow), 2u);
}

TEST_F(TimeCodeEventsTest, UndoRestoresOnceAndDeleteAllEmpties) {
    Build();
    EXPECT_EQ(mem_EventDelete(elements, 1), kMemOk);
    EXPECT_EQ(Text(), "10:00 20:00");
    EXPECT_EQ(mem_EventUndo(elements), kMemOk);
    EXPECT_EQ(Text(), "10:00 w5 20:00");
    // An undo uses up the saved list, so a second one finds nothing.
    EXPECT_EQ(mem_EventUndo(elements), kMemNotAvailable);
    EXPECT_EQ(mem_EventAllDelete(elements), kMemOk);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Setting(ts::kTCEventLast), 1000u);
    // Deleting an already empty list is refused and leaves the saved list alone, which is why the
    // undo after it still works.
    EXPECT_EQ(mem_EventAllDelete(elements), kMemNotAvailable);
    EXPECT_EQ(mem_EventUndo(elements), kMemOk);
    EXPECT_EQ(Text(), "10:00 w5 20:00");
}

TEST_F(TimeCodeEventsTest, WaitsAreInTimeWhenTheyEndBeforeTheNextTimeCode) {
    Build(); // 10 s, wait 0.5 s, 20 s: in time
    EventListRecord r;
    EXPECT_EQ(mem_EventGet(elements, 1, &r, true), kMemOk);
    EXPECT_TRUE(r.inTime);
    const EventListRecord late = Wait(200); // 20 s after 10 s does not end before 20 s
    EXPECT_EQ(mem_EventModify(elements, 1, &late), kMemOk);
    EXPECT_EQ(mem_EventGet(elements, 1, &r, true), kMemOk);
    // 10 s plus 20 s ends at 30 s, after the next time code at 20 s.
    EXPECT_FALSE(r.inTime);
    EXPECT_EQ(mem_EventGet(elements, 1, &r, false), kMemOk);
    // Without the flag the timing is not worked out and the record reads as in time.
    EXPECT_TRUE(r.inTime);
    // The top byte is the hour and the difference is in frames at 30 per second: one hour is
    // 108000, less 300 for 10 s, which gives 107700.
    EXPECT_EQ(CalcTimeDiff(0x00000a00, 0x01000000), 3600 * 30 - 300);
}

// Recalling slot 2, the last one, leaves no next event, so stepping on fails while stepping back
// reaches slot 1.
TEST_F(TimeCodeEventsTest, RecallStepsThroughTheList) {
    Build();
    CElement& params = mem().E(elem::kSetupTCEventParams);
    EXPECT_EQ(mem_EventRecall(elements, 0, false), kMemNotAvailable); // the list is off
    params.SetIndParamCore(0, tp::kTCEventListEnable, 2, 0);
    EXPECT_EQ(mem_EventRecall(elements, 2, false), kMemOk);
    EXPECT_EQ(Setting(ts::kTCEventLast), 2u);
    EXPECT_EQ(Setting(ts::kTCEventNext), 1000u);
    EXPECT_EQ(mem_EventRecall(elements, kEventRecallNext, false), kMemOutOfRange);
    EXPECT_EQ(mem_EventRecall(elements, kEventRecallPrevious, false), kMemOk);
    EXPECT_EQ(Setting(ts::kTCEventNow), 1u);
    EXPECT_EQ(mem_EventRecall(elements, 3, false), kMemOutOfRange);
    // Mode 1 with the flag only selects.
    params.SetIndParamCore(0, tp::kTCEventListEnable, 1, 0);
    EXPECT_EQ(mem_EventRecall(elements, 0, true), kMemOk);
    EXPECT_EQ(Setting(ts::kTCEventNow), 0u);
    // Still the slot recalled before; a selection moves the current position alone.
    EXPECT_EQ(Setting(ts::kTCEventLast), 1u);
}

TEST_F(TimeCodeEventsTest, RangedEditsUseStoredScenesAndStopAtTheListEnd) {
    CLibraryBase& scenes = mem().Lib(library::kScene);
    for (uint16_t s : {3, 5, 6})
        ASSERT_EQ(scenes.Store(0, 0, s, 0, 0), kMemOk);
    Build();
    EXPECT_EQ(mem_EventRangedInsert(elements, 1, 2, 7), kMemOk);
    // Of the scenes 2 to 7 just 3, 5 and 6 are stored, and an event carries a number one above
    // that of the library, hence u4, u6 and u7.
    EXPECT_EQ(Text(), "10:00 u4 u6 u7 w5 20:00");
    EXPECT_EQ(Setting(ts::kTCEventNow), 3u);
    // A range that runs backwards is accepted and adds nothing.
    EXPECT_EQ(mem_EventRangedInsert(elements, 1, 7, 2), kMemOk);
    EXPECT_EQ(Count(), 6u);
    EXPECT_EQ(mem_EventRangedOverwrite(elements, 4, 3, 6), kMemOk);
    // The three scenes fall on slots 4, 5 and 6. The wait and the time code in the first two are
    // kept, so u4 and u6 are dropped and u7 lands behind the old end.
    EXPECT_EQ(Text(), "10:00 u4 u6 u7 w5 20:00 u7");

    // Beyond slot 999 the overwrite stops with -21 and the undo copy's slots stay as saved.
    ASSERT_EQ(mem_EventAllDelete(elements), kMemOk);
    for (uint16_t i = 0; i < 998; ++i) {
        const EventListRecord u = Untimed(1);
        ASSERT_EQ(mem_EventAppend(elements, i, &u), kMemOk);
    }
    // Slot 1000 is the first one behind the list. The three scenes would need slots 998, 999 and
    // 1000, so the last must be turned away.
    const uint32_t undoWord = Word(1000);
    EXPECT_EQ(mem_EventRangedOverwrite(elements, 998, 3, 6), kMemEventListFull);
    EXPECT_EQ(Count(), 1000u);
    EXPECT_EQ(Word(1000), undoWord);
}

} // namespace
