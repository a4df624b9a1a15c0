/*
 * Edits and steps through an ordered list of events, each a packed word and a scene value held in
 * one channel of the event element. An editing call wraps the elements in an EventList, resolves
 * the index, checks its arguments, saves the undo copy and then rewrites the channels. The event
 * count, the current slot and the valid flags are stored apart from the events, so whatever
 * changes the length has to update the count and the flags too. Recall makes no undo copy; it
 * hands the scene to the library and moves the last, next and current marks.
 */
#include "TimeCodeEvents.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"

#include <vector>

namespace {

namespace tp = param::kSetupTCEventParams;
namespace ts = param::kSetupTCEventSetting;
namespace tv = param::kSetupTCEventValid;
namespace te = param::kSetupTCEvent;

constexpr uint32_t kDirty = 2047;
constexpr uint32_t kUndoBase = kMaxEvents; // the undo copy's first channel
constexpr uint32_t kKindMask = 0xC0000000u;
constexpr uint32_t kKindTimeCode = 0x00000000u;
constexpr uint32_t kKindWait = 0x80000000u;
constexpr uint32_t kKindUntimed = 0xC0000000u;

struct Event {
    uint32_t word = 0;
    int32_t scene = 0;
};

// The four elements of the list and the scene library, looked up once per call.
class EventList {
public:
    explicit EventList(CElement** elements)
        : mParams(elements[elem::kSetupTCEventParams]), mSetting(elements[elem::kSetupTCEventSetting]),
          mValid(elements[elem::kSetupTCEventValid]), mEvents(elements[elem::kSetupTCEvent]) {}

    uint32_t Count() const { return Setting(ts::kTCEventNumValid); }
    uint32_t Now() const { return Setting(ts::kTCEventNow); }
    // Channel 0 holds the live settings and channel 1 the saved ones, so a call without ch reads
    // the live list.
    uint32_t Setting(uint32_t param, uint32_t ch = 0) const {
        return static_cast<uint32_t>(mSetting->GetIndParamCore(ch, param));
    }
    void SetSetting(uint32_t param, uint32_t value) {
        mSetting->SetIndParamAndDirty(0, param, static_cast<int32_t>(value), kDirty, 0);
    }
    uint32_t ListEnable() const {
        return static_cast<uint32_t>(mParams->GetIndParamCore(0, tp::kTCEventListEnable));
    }
    bool Valid(uint32_t slot) const { return mValid->GetIndParamCore(slot, tv::kTCEventValid) != 0; }
    void SetValid(uint32_t slot, bool on) {
        mValid->SetIndParamAndDirty(slot, tv::kTCEventValid, on, kDirty, 0);
    }

    // The slot is a plain channel number without a range check: 0 to 999 are live events, and from
    // kUndoBase on it reads the undo copy.
    Event Get(uint32_t slot) const {
        return {static_cast<uint32_t>(mEvents->GetIndParamCore(slot, te::kTCEventTime)),
                mEvents->GetIndParamCore(slot, te::kTCEventSceneNumber)};
    }
    void Put(uint32_t slot, const Event& e) {
        mEvents->SetIndParamAndForceDirty(slot, te::kTCEventTime, static_cast<int32_t>(e.word), kDirty);
        mEvents->SetIndParamAndForceDirty(slot, te::kTCEventSceneNumber, e.scene, kDirty);
    }
    // Gives the moves in mem_EventModifyCore a stable source, since their Put calls overwrite
    // slots that are still to be read.
    std::vector<Event> Snapshot() const {
        std::vector<Event> all(Count());
        for (uint32_t i = 0; i < all.size(); ++i)
            all[i] = Get(i);
        return all;
    }
    Event GetUndo(uint32_t slot) const { return Get(kUndoBase + slot); }

    CLibraryBase* Scenes() const { return mSetting->GetMemory()->GetLibrary(library::kScene); }

    // Copies the list into the undo copy before an edit.
    void SaveUndo() {
        const uint32_t n = Count();
        // The count of the older undo copy has to be read before the next loop writes the settings
        // of channel 1.
        const uint32_t previous = Setting(ts::kTCEventNumValid, 1);
        for (uint32_t p = 0; p <= ts::kTCEventWaiting; ++p)
            mSetting->SetIndParam(1, p, mSetting->GetIndParamCore(0, p), 0, 0);
        for (uint32_t i = 0; i < n; ++i)
            mValid->SetIndParamAndDirty(kUndoBase + i, tv::kTCEventValid, 1, kDirty, 0);
        // When the older copy was longer, its surplus flags are cleared: with 8 events saved
        // before and 5 now, undo slots 5 to 7 become invalid.
        for (uint32_t i = n; i < previous && i < kMaxEvents; ++i)
            mValid->SetIndParamAndDirty(kUndoBase + i, tv::kTCEventValid, 0, kDirty, 0);
        for (uint32_t i = 0; i < n; ++i) {
            mEvents->SetIndParam(kUndoBase + i, te::kTCEventTime,
                                 mEvents->GetIndParamCore(i, te::kTCEventTime), 0, 0);
            mEvents->SetIndParam(kUndoBase + i, te::kTCEventSceneNumber,
                                 mEvents->GetIndParamCore(i, te::kTCEventSceneNumber), 0, 0);
        }
        // The live list can now be undone, while the saved settings carry 0, so a restore does not
        // bring back a set flag from the copy.
        mSetting->SetIndParamAndDirty(0, ts::kTCEventCanUndo, 1, kDirty, 0);
        mSetting->SetIndParam(1, ts::kTCEventCanUndo, 0, 0, 0);
    }

    int16_t Undo() {
        if (Setting(ts::kTCEventCanUndo) == 0)
            return kMemNotAvailable;
        // The length before the restore is needed further down to clear the flags of slots that
        // the restored list no longer uses.
        const uint32_t current = Count();
        for (uint32_t p = 0; p <= ts::kTCEventWaiting; ++p)
            mSetting->SetIndParamAndDirty(0, p, mSetting->GetIndParamCore(1, p), kDirty, 0);
        // Count() now returns the restored length, because the loop above has just written the
        // saved settings to channel 0.
        const uint32_t saved = Count();
        for (uint32_t i = 0; i < saved; ++i)
            SetValid(i, true);
        for (uint32_t i = saved; i < current; ++i)
            SetValid(i, false);
        for (uint32_t i = 0; i < saved; ++i)
            Put(i, GetUndo(i));
        return kMemOk;
    }

private:
    CElement* mParams;
    CElement* mSetting;
    CElement* mValid;
    CElement* mEvents;
};

uint32_t Kind(uint32_t word) {
    return word & kKindMask;
}

// Counts at 30 frames a second without dropped frames: 01:00:10:15 is 3610 * 30 + 15 = 108315.
// Only meaningful for time-code words, as the kind bits are masked off and not tested.
int32_t Frames(uint32_t word) {
    const int32_t h = (word >> 24) & 0x3f, m = (word >> 16) & 0xff, s = (word >> 8) & 0xff, f = word & 0xff;
    return (h * 3600 + m * 60 + s) * 30 + f;
}

uint32_t TimeWord(const EventListRecord& r) {
    return (uint32_t(r.hours) << 24) | (uint32_t(r.minutes) << 16) | (uint32_t(r.seconds) << 8) | r.frames;
}

// Expects a record that passed RecordValid: TimeWord does not mask the hours, so a value above 63
// would spill into the kind bits. For an untimed event the time and wait fields are dropped.
uint32_t RecordWord(const EventListRecord& r) {
    switch (r.kind) {
    case 0:
        return TimeWord(r);
    case 1:
        return kKindWait | r.wait;
    default:
        return kKindUntimed;
    }
}

// Waits run from 1 to 9999 tenths, so a wait of zero is refused and the longest is 999.9 seconds.
// Fields that do not belong to the kind are not checked.
bool RecordValid(const EventListRecord& r) {
    switch (r.kind) {
    case 2:
        return true;
    case 1:
        return r.wait >= 1 && r.wait <= 9999;
    case 0:
        return CheckTimeCodeRange(&r) == 0;
    default:
        return false;
    }
}

// Where a time-code event of this time goes: the first time-code event not earlier than it, or the
// end of the list; an equal time reports a duplicate.
uint32_t GetTCInsertPosition(const EventList& list, uint32_t word, bool* duplicate) {
    *duplicate = false;
    const uint32_t n = list.Count();
    const int32_t t = Frames(word);
    // Waits and untimed events are skipped, so a new event lands directly before the next later
    // time code and behind what follows the earlier one. With 10 s, a wait and 20 s in slots 0 to
    // 2, a time of 15 s gives position 2.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t w = list.Get(i).word;
        if (Kind(w) != kKindTimeCode)
            continue;
        if (Frames(w) >= t) {
            *duplicate = Frames(w) == t;
            return i;
        }
    }
    return n;
}

uint32_t ResolveIndex(const EventList& list, uint16_t index) {
    return index == kEventCurrent ? list.Now() : index;
}

// Inserts at position, moving later events up (the last of a full list falls off). Returns -21 when
// an event was dropped (the last one, or this one at the end of a full list).
int16_t InsertAt(EventList& list, uint32_t position, const Event& e) {
    const uint32_t n = list.Count();
    if (position >= kMaxEvents)
        return kMemEventListFull;
    // In a full list the top is slot 999, so the shift starts by overwriting the last event
    // instead of writing to channel 1000, which belongs to the undo copy.
    const uint32_t top = n < kMaxEvents ? n : kMaxEvents - 1;
    // Runs downwards so that each event is read before its slot is overwritten. With 3 events and
    // position 1, slot 2 goes to 3, then 1 to 2, and slot 1 is free.
    for (uint32_t i = top; i > position; --i)
        list.Put(i, list.Get(i - 1));
    list.Put(position, e);
    list.SetValid(position, true);
    const uint32_t count = n < kMaxEvents ? n + 1 : kMaxEvents;
    // The shift makes the slot at the new end of the list used, and that slot needs its flag even
    // when the insertion was further down.
    list.SetValid(count - 1, true);
    list.SetSetting(ts::kTCEventNumValid, count);
    list.SetSetting(ts::kTCEventNow, position);
    return n >= kMaxEvents ? kMemEventListFull : int16_t(kMemOk);
}

// The index counts only for waits and untimed events; a time-code event finds its own place by its
// time. The record must already be valid and the undo copy saved.
int16_t mem_EventAppendCore(EventList& list, uint32_t index, const EventListRecord& r) {
    const uint32_t n = list.Count();
    const Event e{RecordWord(r), r.scene};
    if (r.kind == 0) {
        bool duplicate = false;
        const uint32_t position = GetTCInsertPosition(list, e.word, &duplicate);
        // An equal time replaces the old event in place, scene included, so the count stays the
        // same and two events with one time do not arise here.
        if (duplicate) {
            list.Put(position, e);
            list.SetSetting(ts::kTCEventNow, position);
            return kMemEventTimeReused;
        }
        if (position >= n && n >= kMaxEvents)
            return kMemEventListFull; // the end of a full list: not stored
        return InsertAt(list, position, e);
    }
    // An index beyond the end is pulled back to the end, so the list stays without gaps: index 50
    // in a list of 3 stores at slot 3.
    const uint32_t position = index > n ? n : index;
    if (position >= n && n >= kMaxEvents)
        return kMemEventListFull;
    return InsertAt(list, position, e);
}

// Closes the gap by moving later events down, upwards from index so that each is read before it is
// overwritten. The index must be below the count, since an empty list would make n - 1 wrap
// around. The current slot is left to the caller.
void mem_EventDeleteCore(EventList& list, uint32_t index) {
    const uint32_t n = list.Count();
    for (uint32_t i = index; i + 1 < n; ++i)
        list.Put(i, list.Get(i + 1));
    list.SetSetting(ts::kTCEventNumValid, n - 1);
    list.SetValid(n - 1, false);
}

int16_t mem_EventModifyCore(EventList& list, uint32_t index, const EventListRecord& r) {
    const Event e{RecordWord(r), r.scene};
    // Waits and untimed events have no time order to keep, so they are replaced where they stand.
    if (r.kind != 0) {
        list.Put(index, e);
        return kMemOk;
    }
    const uint32_t n = list.Count();
    // The event and the waits right behind it move together.
    uint32_t groupEnd = index + 1;
    while (groupEnd < n && Kind(list.Get(groupEnd).word) == kKindWait)
        ++groupEnd;
    const uint32_t groupSize = groupEnd - index;

    bool duplicate = false;
    // The search still sees the old event. If that is the first time code not earlier than the new
    // time, position equals index and no move is needed.
    const uint32_t position = GetTCInsertPosition(list, e.word, &duplicate);
    if (position == index) {
        list.Put(index, e);
        return kMemOk;
    }
    const std::vector<Event> before = list.Snapshot();
    // Position is a time-code event or the end of the list, and the group behind index holds only
    // waits, so position is never below groupEnd and between cannot wrap. With index 1, a group of
    // 2 and position 5, slots 3 and 4 go to 1 and 2, and the group goes to 3 and 4.
    if (position > index) {
        // The events between the group and the position move down; the group follows them.
        const uint32_t between = position - groupEnd;
        for (uint32_t i = 0; i < between; ++i)
            list.Put(index + i, before[groupEnd + i]);
        const uint32_t start = index + between;
        for (uint32_t i = 0; i < groupSize; ++i)
            list.Put(start + i, before[index + i]);
        // The group was copied with its old first event, so the new one is written over it last.
        list.Put(start, e);
        list.SetSetting(ts::kTCEventNow, position - 1);
        if (duplicate) {
            // The group now ends right before the old position, so the event with the equal time
            // sits at start + groupSize and is the one removed.
            mem_EventDeleteCore(list, start + groupSize);
            list.SetSetting(ts::kTCEventNow, position - 1);
            return kMemEventTimeReused;
        }
        return kMemOk;
    }
    // Earlier.
    if (duplicate) {
        // The replaced slot lies before index, so the deletion that follows does not shift it.
        list.Put(position, e);
        mem_EventDeleteCore(list, index);
        list.SetSetting(ts::kTCEventNow, position);
        return kMemEventTimeReused;
    }
    // With index 4, a group of 2 and position 1, the group goes to slots 1 and 2, and the old
    // slots 1 to 3 go to 3 to 5.
    for (uint32_t i = 0; i < groupSize; ++i)
        list.Put(position + i, before[index + i]);
    for (uint32_t i = position; i < index; ++i)
        list.Put(i + groupSize, before[i]);
    list.Put(position, e);
    list.SetSetting(ts::kTCEventNow, position);
    return kMemOk;
}

} // namespace

// A plain difference, negative when the second time is earlier; it does not wrap at midnight, so
// 23:59:59:29 to 00:00:00:00 gives -2591999.
int32_t CalcTimeDiff(uint32_t first, uint32_t second) {
    return Frames(second) - Frames(first);
}

int16_t CheckTimeCodeRange(const EventListRecord* r) {
    return (r->hours > 23 || r->minutes > 59 || r->seconds > 59 || r->frames > 29) ? kMemOutOfRange : kMemOk;
}

// The record is cleared before the index is checked, so a failed call leaves it with its defaults.
// With check set, a wait also gets inTime worked out from its neighbours; other kinds simply
// report true.
int16_t mem_EventGet(CElement** elements, uint16_t index, EventListRecord* record, bool check) {
    if (record == nullptr)
        return kMemOutOfRange;
    *record = EventListRecord{};
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents)
        return kMemOutOfRange;
    const uint32_t n = list.Count();
    if (i >= n)
        return kMemNotAvailable;
    const Event e = list.Get(i);
    switch (Kind(e.word)) {
    case kKindTimeCode:
        record->hours = (e.word >> 24) & 0x3f;
        record->minutes = (e.word >> 16) & 0xff;
        record->seconds = (e.word >> 8) & 0xff;
        record->frames = e.word & 0xff;
        record->word = e.word;
        record->kind = 0;
        record->inTime = true;
        break;
    case kKindUntimed:
        record->kind = 2;
        record->inTime = true;
        break;
    case kKindWait: {
        record->kind = 1;
        record->wait = static_cast<uint16_t>(e.word & 0xffff);
        record->inTime = true;
        if (!check || i == 0)
            break;
        // The waits since the last time-code event must end before the next one.
        int64_t waits = e.word & 0x3fffffff;
        int32_t base = -1;
        // Walks back from i - 1 to slot 0, adding up waits until a time code is found. Untimed
        // events in between neither add time nor end the search. The decrement inside the
        // condition keeps the unsigned counter from wrapping at slot 0.
        for (uint32_t k = i; k-- > 0;) {
            const uint32_t w = list.Get(k).word;
            if (Kind(w) == kKindWait)
                waits += w & 0x3fffffff;
            else if (Kind(w) == kKindTimeCode) {
                base = static_cast<int32_t>(k);
                break;
            }
        }
        // Without a time code on both sides there is no limit to compare with, so inTime stays
        // true.
        if (base < 0)
            break;
        int32_t next = -1;
        for (uint32_t k = i + 1; k < n; ++k) {
            if (Kind(list.Get(k).word) == kKindTimeCode) {
                next = static_cast<int32_t>(k);
                break;
            }
        }
        if (next < 0)
            break;
        // Turns tenths into frames: waits of 50 and 30 tenths make 240 frames, which fits between
        // time codes 10 seconds (300 frames) apart. Waits of exactly 100 tenths do not, as the
        // comparison is strict.
        record->inTime = waits * 30 / 10 < CalcTimeDiff(list.Get(base).word, list.Get(next).word);
        break;
    }
    default:
        return kMemOk; // not an event: an empty record
    }
    record->scene = static_cast<uint16_t>(e.scene);
    return kMemOk;
}

// For a word of the unused kind pattern the result is still kMemOk and *kind keeps the value the
// caller put there.
int16_t mem_EventGetType(CElement** elements, uint16_t index, uint8_t* kind) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents)
        return kMemOutOfRange;
    if (i >= list.Count())
        return kMemNotAvailable;
    switch (Kind(list.Get(i).word)) {
    case kKindTimeCode:
        *kind = 0;
        break;
    case kKindWait:
        *kind = 1;
        break;
    case kKindUntimed:
        *kind = 2;
        break;
    default:
        break;
    }
    return kMemOk;
}

int16_t mem_EventAppend(CElement** elements, uint16_t index, const EventListRecord* record) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    // The null test comes first because the later terms read the record. The scene field is one
    // above the scene number, hence the limit of the library's maximum plus 1; 0 passes as no
    // scene.
    if (record == nullptr || i >= kMaxEvents || !RecordValid(*record) ||
        record->scene > static_cast<uint32_t>(list.Scenes()->GetLibNumMax()) + 1)
        return kMemOutOfRange;
    // Saved only after the checks, so a refused call leaves the earlier undo copy usable.
    list.SaveUndo();
    return mem_EventAppendCore(list, i, *record);
}

int16_t mem_EventModify(CElement** elements, uint16_t index, const EventListRecord* record) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (record == nullptr || i >= kMaxEvents || i >= list.Count() || !RecordValid(*record) ||
        record->scene > static_cast<uint32_t>(list.Scenes()->GetLibNumMax()) + 1)
        return kMemOutOfRange;
    list.SaveUndo();
    return mem_EventModifyCore(list, i, *record);
}

int16_t mem_EventDelete(CElement** elements, uint16_t index) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents || i >= list.Count())
        return kMemOutOfRange;
    list.SaveUndo();
    mem_EventDeleteCore(list, i);
    return kMemOk;
}

int16_t mem_EventMove(CElement** elements, uint16_t index, bool up) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents)
        return kMemOutOfRange;
    const uint32_t n = list.Count();
    if (i >= n)
        return kMemNotAvailable;
    const Event e = list.Get(i);
    // A time-code event cannot be moved by hand, since its place follows from its time. Its
    // neighbours may pass it, and that leaves the order of the time codes unchanged.
    if (Kind(e.word) != kKindWait && Kind(e.word) != kKindUntimed)
        return kMemNotAvailable;
    if ((up && i == 0) || (!up && i + 1 >= n))
        return kMemNotAvailable;
    const uint32_t other = up ? i - 1 : i + 1;
    list.SaveUndo();
    const Event neighbour = list.Get(other);
    list.Put(other, e);
    list.Put(i, neighbour);
    list.SetSetting(ts::kTCEventNow, other);
    return kMemOk;
}

int16_t mem_EventAllDelete(CElement** elements) {
    EventList list(elements);
    if (list.Count() == 0)
        return kMemNotAvailable;
    list.SaveUndo();
    list.SetSetting(ts::kTCEventNow, 0);
    // kMaxEvents stands for no event here; mem_EventRecall tests for the same value before it
    // steps back from the last one.
    list.SetSetting(ts::kTCEventLast, kMaxEvents);
    list.SetSetting(ts::kTCEventNumValid, 0);
    // Only the flags and the count are reset; the event words stay in their channels and are
    // overwritten by later insertions.
    for (uint32_t i = 0; i < kMaxEvents; ++i)
        list.SetValid(i, false);
    return kMemOk;
}

int16_t mem_EventRangedInsert(CElement** elements, uint16_t index, uint16_t firstScene, uint16_t lastScene) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents)
        return kMemOutOfRange;
    list.SaveUndo();
    if (lastScene < firstScene)
        return kMemOk;
    CLibraryBase* scenes = list.Scenes();
    std::vector<uint16_t> stored;
    // The 32-bit counter lets the loop end even when lastScene is 65535. Scene numbers without
    // stored data are skipped, so the range may yield fewer events than its width.
    for (uint32_t s = firstScene; s <= lastScene && s <= scenes->GetLibNumMax(); ++s)
        if (scenes->HasValidData(static_cast<uint16_t>(s), false))
            stored.push_back(static_cast<uint16_t>(s));
    if (stored.empty())
        return kMemOk;
    const uint32_t n = list.Count();
    const uint32_t position = i > n ? n : i;
    const uint32_t s = static_cast<uint32_t>(stored.size());
    // For 998 events and 5 scenes the count stops at 1000, and the last 3 of the old events are
    // lost.
    const uint32_t count = n + s > kMaxEvents ? kMaxEvents : n + s;
    // Move the tail up by s in one pass from the top; what passes slot 999 is lost.
    for (uint32_t k = count; k-- > position + s;)
        list.Put(k, list.Get(k - s));
    uint32_t last = position;
    // The second condition cuts off the new events at the end of the list, when there are more
    // scenes than slots left after position.
    for (uint32_t k = 0; k < s && position + k < kMaxEvents; ++k) {
        list.Put(position + k, Event{kKindUntimed, stored[k] + 1});
        last = position + k;
    }
    // Slots below n are already flagged valid, so only the added ones need it.
    for (uint32_t k = n; k < count; ++k)
        list.SetValid(k, true);
    list.SetSetting(ts::kTCEventNumValid, count);
    list.SetSetting(ts::kTCEventNow, last);
    return n + s > kMaxEvents ? kMemEventListFull : int16_t(kMemOk);
}

int16_t mem_EventRangedOverwrite(CElement** elements, uint16_t index, uint16_t firstScene,
                                 uint16_t lastScene) {
    EventList list(elements);
    const uint32_t i = ResolveIndex(list, index);
    if (i >= kMaxEvents)
        return kMemOutOfRange;
    list.SaveUndo();
    CLibraryBase* scenes = list.Scenes();
    uint32_t running = i;
    int16_t result = kMemOk;
    for (uint32_t s = firstScene; s <= lastScene && s <= scenes->GetLibNumMax(); ++s) {
        if (!scenes->HasValidData(static_cast<uint16_t>(s), false))
            continue;
        // The list ends at 1,000 events: going on would write into the undo copy's channels.
        if (running >= kMaxEvents) {
            result = kMemEventListFull;
            break;
        }
        // An existing event keeps its time, wait or kind and only gets the new scene; past the
        // end, untimed events are appended instead.
        if (running < list.Count()) {
            Event e = list.Get(running);
            e.scene = static_cast<int32_t>(s + 1);
            list.Put(running, e);
        } else {
            EventListRecord r;
            r.kind = 2;
            r.scene = static_cast<uint16_t>(s + 1);
            // Here the count is not above running, which is below 1,000, so the list cannot be
            // full and the result needs no test.
            mem_EventAppendCore(list, running, r);
        }
        ++running;
    }
    return result;
}

int16_t mem_EventRecall(CElement** elements, uint16_t index, bool flag) {
    EventList list(elements);
    const uint32_t enable = list.ListEnable();
    if (enable == 0)
        return kMemNotAvailable;
    const uint32_t n = list.Count();
    int32_t target;
    // The special codes all lie above the highest slot, 999, so they cannot be mistaken for a real
    // index.
    if (index == kEventRecallPrevious) {
        if (n == 0)
            return kMemOutOfRange;
        const uint32_t next = list.Setting(ts::kTCEventNext), last = list.Setting(ts::kTCEventLast);
        // Next is normally one past the last recalled event, so the one before that is next - 2:
        // after slot 4, next is 5 and previous gives 3. When next holds the end mark, the step is
        // taken from last instead.
        if (next == kMaxEvents)
            target = (last != 0 && last != kMaxEvents) ? static_cast<int32_t>(last) - 1 : -1;
        else
            target = next < 2 ? -1 : static_cast<int32_t>(next) - 2;
        if (target < 0)
            return kMemOutOfRange;
    } else if (index == kEventRecallNext) {
        if (n == 0)
            return kMemOutOfRange;
        const uint32_t next = list.Setting(ts::kTCEventNext);
        if (next == kMaxEvents)
            return kMemOutOfRange;
        target = static_cast<int32_t>(next);
    } else if (index == kEventCurrent) {
        target = static_cast<int32_t>(list.Now());
        if (!list.Valid(static_cast<uint32_t>(target)))
            return kMemNotAvailable;
    } else {
        if (index >= kMaxEvents || index >= n)
            return kMemOutOfRange;
        target = index;
    }
    // Edits do not adjust the next and last marks, so a target taken from them may lie beyond a
    // list that has since become shorter.
    if (static_cast<uint32_t>(target) >= n)
        return kMemOutOfRange;
    // Any other enable value together with flag only selects the event: the current slot moves, no
    // scene is recalled, and last and next keep their values.
    if (enable == 2 || !flag) {
        int16_t result = kMemOk;
        const Event e = list.Get(static_cast<uint32_t>(target));
        // An event without a scene still advances the list. The marks below also move when the
        // recall returns an error, which is passed on to the caller.
        if (e.scene != 0)
            result =
                list.Scenes()->Recall(0, 0, static_cast<uint16_t>((e.scene - 1) | 0x8000), kDirty, false, 0);
        list.SetSetting(ts::kTCEventLast, static_cast<uint32_t>(target));
        // After the last event, next becomes kMaxEvents, which a later step forward refuses.
        list.SetSetting(ts::kTCEventNext, static_cast<uint32_t>(target) + 1 >= n ? kMaxEvents : target + 1);
        list.SetSetting(ts::kTCEventNow, static_cast<uint32_t>(target));
        return result;
    }
    list.SetSetting(ts::kTCEventNow, static_cast<uint32_t>(target));
    return kMemOk;
}

int16_t mem_EventUndo(CElement** elements) {
    EventList list(elements);
    return list.Undo();
}
