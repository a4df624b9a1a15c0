#pragma once
// The time-code event list: up to 1,000 events that recall scenes at a time code, after a wait, or
// when the list is stepped to them; kept in four setup elements with a one-step undo copy.

#include <cstdint>

class CElement;

struct EventListRecord {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
    uint8_t frames = 0;
    uint32_t word = 0; // the stored word of a time-code event
    uint16_t wait = 0; // tenths of a second
    uint8_t kind = 0;  // 0 time code, 1 wait, 2 untimed
    bool inTime = false;
    uint16_t scene = 0; // scene number plus 1; 0 recalls nothing
};

// Event results beside the engine's usual codes.
constexpr int16_t kMemEventTimeReused = -20; // an event with the same time code was replaced
constexpr int16_t kMemEventListFull = -21;   // the list reached 1,000 events and events were dropped

constexpr uint16_t kEventCurrent = 0xFFFF;
constexpr uint16_t kEventRecallNext = 0x1000;
constexpr uint16_t kEventRecallPrevious = 0x2000;
constexpr uint16_t kMaxEvents = 1000;

int16_t mem_EventGet(CElement** elements, uint16_t index, EventListRecord* record, bool check);
int16_t mem_EventGetType(CElement** elements, uint16_t index, uint8_t* kind);
int16_t mem_EventAppend(CElement** elements, uint16_t index, const EventListRecord* record);
int16_t mem_EventModify(CElement** elements, uint16_t index, const EventListRecord* record);
int16_t mem_EventDelete(CElement** elements, uint16_t index);
int16_t mem_EventMove(CElement** elements, uint16_t index, bool up);
int16_t mem_EventAllDelete(CElement** elements);
int16_t mem_EventRangedInsert(CElement** elements, uint16_t index, uint16_t firstScene, uint16_t lastScene);
int16_t mem_EventRangedOverwrite(CElement** elements, uint16_t index, uint16_t firstScene,
                                 uint16_t lastScene);
int16_t mem_EventRecall(CElement** elements, uint16_t index, bool flag);
int16_t mem_EventUndo(CElement** elements);

// Frames from the first time word to the second, counted at 30 frames a second.
int32_t CalcTimeDiff(uint32_t first, uint32_t second);
// -1 when hours exceed 23, minutes or seconds 59, or frames 29; else 0.
int16_t CheckTimeCodeRange(const EventListRecord* record);
