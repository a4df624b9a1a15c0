// The component's event path: the ring, the filter on the host's push thread and the pusher that
// delivers under the memory lock, against the real memory interface.
#include "CompIMPEventFilter.h"
#include "ComponentTestSupport.h"
#include "EventPusher.h"
#include "IMemAPI.h"
#include "MPEventBuffer.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "ToralMemAPIFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

using namespace componenttest;
using DW2Host::tagMPEVENT;
using k9::console::SimulatedConsole;

namespace {

// Counts the data blocks still allocated by the events of a test.
std::atomic<int> g_liveBlocks{0};

// Makes an event that owns a heap copy of the message without its first byte: F0 01 F7 gives
// length 2 and data 01 F7. The message must hold more than that first byte.
tagMPEVENT sysexEvent(std::uint32_t port, const QByteArray& message,
                      std::uint32_t kind = DW2Host::kMPEventSysEx) {
    tagMPEVENT event;
    event.kind = kind;
    event.portId = port;
    event.length = static_cast<std::uint32_t>(message.size() - 1);
    event.data = static_cast<std::uint8_t*>(std::malloc(event.length));
    std::memcpy(event.data, message.constData() + 1, event.length);
    return event;
}

// A host queue holding a batch of events; each one handed out comes with a fresh copy of its data.
class FakeQueue : public DW2Host::IMPEventQueue {
public:
    // Events wait here in arrival order together with their data blocks. Taking one passes its
    // block to the taker; blocks of events still queued are left to the test.
    std::deque<tagMPEVENT> events;
    HRESULT QueryInterface(const K_GUID&, void**) override { return kE_NOINTERFACE; }
    // The counts are constant because the tests keep the queue on the stack, where no reference
    // decides its lifetime.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT MPQSetFilter(const DW2Host::tagMPIDLIST*, const DW2Host::tagMPIDLIST*) override { return 0; }
    // First and next are the same operation, since an event that was handed out is removed and the
    // front is the next one.
    HRESULT MPQGetFirstEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                             std::uint32_t) override {
        return next(count, event, more);
    }
    HRESULT MPQGetNextEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                            std::uint32_t) override {
        return next(count, event, more);
    }
    // The remaining queue operations fail, so code that came to depend on one of them would not
    // get a pretended success.
    HRESULT MPQGetPrevEvent(std::uint32_t*, tagMPEVENT*, std::uint32_t*, std::uint32_t) override {
        return kE_FAIL;
    }
    HRESULT MPQGetEvent(std::uint32_t, tagMPEVENT*, std::uint32_t) override { return kE_FAIL; }
    HRESULT MPQSetEvent(std::uint32_t, const tagMPEVENT*) override { return kE_FAIL; }
    HRESULT MPQInsertEvent(std::uint32_t, const tagMPEVENT*) override { return kE_FAIL; }
    HRESULT MPQDeleteEvent(std::uint32_t) override { return kE_FAIL; }

private:
    HRESULT next(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more) {
        // An empty queue is a success with a count of 0; the event is left untouched and must not
        // be read.
        if (events.empty()) {
            *count = 0;
            *more = 0;
            return 0;
        }
        *event = events.front();
        // Removed before the rest is counted, so the number reported excludes the event just
        // handed out: with three queued, the first call reports 2.
        events.pop_front();
        *count = 1;
        *more = static_cast<std::uint32_t>(events.size());
        return 0;
    }
};

// The last field announces the new events. A status with 0 there makes the filter leave the queue
// alone.
const DW2Host::tagMPQSTATUS kNewEvents{0, 0, 1, DW2Host::kMPQStatusNewEvents};

// Puts a filter with one port in slot 0 over the real memory interface. Delivery runs on the
// pusher's thread, so tests wait for a fader to change instead of reading it straight after the
// event.
class EventPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        void* api = nullptr;
        factory = MemAPI_Factory();
        ASSERT_EQ(factory->QueryInterface(IMemAPI::kIID, &api), 0);
        memAPI = static_cast<IMemAPI*>(api);
        port = new TInputOutput_Editor(nullptr, nullptr, nullptr, 0);
        port->connect(*memAPI);
        filter = std::make_unique<CompIMPEventFilter>(memAPI);
        // The slot has to exist before setPort(0, ...) can fill it, and the filter is enabled only
        // once its port is in place.
        filter->resizePorts(1);
        filter->setPort(0, port);
        filter->setEnable(true);
    }
    void TearDown() override {
        // The filter goes first because it works on the port and the memory interface, which have
        // to be alive until it is gone. The references are then released in the reverse order of
        // their creation.
        filter.reset();
        port->Release();
        memAPI->Release();
        factory->Release();
    }
    int fader(int channel) { return memAPI->MAPI_getIndParam(elem::kInputFader, 0, channel, false, nullptr); }
    QByteArray faderChange(int channel, int value) {
        return SimulatedConsole::paramChange(0, elem::kInputFader, 0, channel, value);
    }

    ToralMemAPIFactory* factory = nullptr;
    IMemAPI* memAPI = nullptr;
    TInputOutput_Editor* port = nullptr; // no host: its input port id is 0
    std::unique_ptr<CompIMPEventFilter> filter;
};

} // namespace

TEST(MPEventBufferTest, CapacityIsAtLeastSixteenAndAFullRingDropsTheNewEvent) {
    struct Case {
        std::uint64_t asked;
        std::uint64_t holds;
    };
    // A request for 4 is raised to the minimum of 16; 16 and 1024 are kept as asked.
    for (const Case& c : {Case{4, 16}, Case{16, 16}, Case{1024, 1024}}) {
        MPEventBuffer buffer(c.asked);
        EXPECT_EQ(buffer.capacity(), c.holds);
        for (std::uint64_t i = 0; i < c.holds; ++i) {
            tagMPEVENT event = sysexEvent(1, QByteArray("\xF0\x01\xF7", 3));
            // Numbering the events lets the loop that empties the ring prove the order, since
            // their data is identical.
            event.sequence = i;
            ASSERT_TRUE(buffer.pushEvent(event));
        }
        // The ring takes exactly as many events as its capacity; no slot is held back to tell full
        // from empty.
        EXPECT_TRUE(buffer.isFull());
        tagMPEVENT extra = sysexEvent(1, QByteArray("\xF0\x02\xF7", 3));
        EXPECT_FALSE(buffer.pushEvent(extra));
        EXPECT_EQ(extra.data, nullptr); // freed; the sanitizer reports a leak otherwise
        EXPECT_EQ(extra.kind, DW2Host::kMPEventNone);
        EXPECT_EQ(buffer.droppedCount(), 1u);
        for (std::uint64_t i = 0; i < c.holds; ++i) {
            // Popping passes the data block to the caller, who has to release it.
            tagMPEVENT event = buffer.popEvent();
            EXPECT_EQ(event.sequence, i) << "arrival order";
            MPEventBuffer::releaseEvent(event);
        }
        EXPECT_TRUE(buffer.isEmpty());
        // Popping an empty ring does not block; it returns an event of kind none.
        EXPECT_EQ(buffer.popEvent().kind, DW2Host::kMPEventNone);
    }
}

TEST(MPEventBufferTest, RemoveAllFreesEveryOwnedBlockAndWrapsAround) {
    MPEventBuffer buffer(16);
    // Three rounds of 10 make 30 pushes through 16 slots. The second round crosses the end after
    // its sixth event, so removeAll also has to follow a range that wraps.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) {
            tagMPEVENT event = sysexEvent(1, QByteArray("\xF0\x05\x06\xF7", 4));
            buffer.pushEvent(event);
        }
        EXPECT_EQ(buffer.count(), 10u);
        buffer.removeAll();
        EXPECT_TRUE(buffer.isEmpty());
    }
    EXPECT_EQ(buffer.readPoint(), buffer.writePoint());
}

TEST_F(EventPathTest, TimeFormatAnswers) {
    std::uint32_t a = 0, b = 0, count = 0;
    EXPECT_EQ(filter->MPGetSupportedTimeFormats(&a, &b, &count), 0);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(count, 7u);
    // Accepted and refused values agree with a test against the mask 7: 0x11 & 7 is 1 and passes,
    // while 0, 8 and 0x100 all give 0 and fail.
    for (std::uint32_t format : {1u, 2u, 4u, 7u, 0x11u})
        EXPECT_EQ(filter->MPSetTimeFormat(format), 0) << format;
    for (std::uint32_t format : {0u, 8u, 0x100u})
        EXPECT_EQ(filter->MPSetTimeFormat(format), kE_FAIL) << format;
    // Without a memory interface there is nowhere to deliver, so the filter answers with a failure
    // even though new events are announced.
    CompIMPEventFilter orphan(nullptr);
    FakeQueue queue;
    EXPECT_EQ(orphan.MPOnEvents(&queue, &kNewEvents), kE_FAIL);
}

TEST_F(EventPathTest, NothingIsBufferedWhenDisabledOrWithoutNewEvents) {
    struct Case {
        bool enabled;
        std::uint32_t status;
    };
    // Each case takes away one of the two conditions: first the filter is disabled, then the
    // status announces nothing.
    for (const Case& c : {Case{false, DW2Host::kMPQStatusNewEvents}, Case{true, 0}}) {
        filter->setEnable(c.enabled);
        FakeQueue queue;
        queue.events.push_back(sysexEvent(0, faderChange(1, 100)));
        const DW2Host::tagMPQSTATUS status{0, 0, 1, c.status};
        EXPECT_EQ(filter->MPOnEvents(&queue, &status), 0);
        EXPECT_EQ(queue.events.size(), 1u) << "not even taken from the queue";
        // The buffer may not exist yet when nothing was ever stored, and that counts as empty too.
        EXPECT_TRUE(!filter->buffer() || filter->buffer()->isEmpty());
        // The filter never took the event, so its block still belongs to the test.
        MPEventBuffer::releaseEvent(queue.events.front());
    }
}

TEST_F(EventPathTest, ACompleteMessageIsStoredThroughThePusherAndOthersAreDropped) {
    FakeQueue queue;
    tagMPEVENT continuation = sysexEvent(0, faderChange(2, 300), DW2Host::kMPEventSysExContinuation);
    // The continuation goes in before the complete message. Events are delivered in arrival order,
    // so once fader 1 has changed, the continuation has had its turn.
    queue.events.push_back(continuation);
    queue.events.push_back(sysexEvent(9, faderChange(3, 400))); // another port: freed at once
    queue.events.push_back(sysexEvent(0, faderChange(1, 200)));
    // Read before the events are passed on, because the pusher may store values as soon as they
    // are.
    const int before2 = fader(2);
    const int before3 = fader(3);
    EXPECT_EQ(filter->MPOnEvents(&queue, &kNewEvents), 0);
    EXPECT_TRUE(queue.events.empty());
    ASSERT_TRUE(waitUntil([&] { return fader(1) == 200; }));
    ASSERT_TRUE(waitUntil([&] { return filter->buffer()->isEmpty(); }));
    EXPECT_EQ(fader(2), before2) << "a continuation is buffered but never delivered";
    EXPECT_EQ(fader(3), before3);
}

TEST_F(EventPathTest, AStalledPusherKeepsTheOldestEventsAndDropsTheNewOne) {
    // Sets up the buffer and the pusher before the lock is taken, so the pusher is the one that
    // has to wait.
    filter->prepare();
    memAPI->MAPI_lock(true); // the pusher waits for the memory lock
    const std::uint64_t capacity = CompIMPEventFilter::kBufferCapacity;
    // The bound is inclusive, so one event more than the capacity is sent. With 1024 slots the
    // extra one, i = 1024, goes to channel 0 and cannot disturb the value expected on channel 31.
    for (std::uint64_t i = 0; i <= capacity; ++i) {
        FakeQueue queue;
        queue.events.push_back(
            sysexEvent(0, faderChange(static_cast<int>(i % 32), static_cast<int>(i % 1000))));
        filter->MPOnEvents(&queue, &kNewEvents);
    }
    std::thread probe([&] {
        // The pusher may have popped at most one event before it blocked on the lock.
        EXPECT_GE(filter->buffer()->count(), capacity - 1);
    });
    probe.join();
    EXPECT_GE(filter->buffer()->droppedCount(), 1u);
    // Until here the pusher could store nothing; letting go of the lock starts it emptying the
    // ring.
    memAPI->MAPI_lock(false);
    ASSERT_TRUE(waitUntil([&] { return filter->buffer()->isEmpty(); }));
    // The last delivered change to channel 31 is the one pushed at i = 1023 (value 23).
    EXPECT_EQ(fader(31), 1023 % 1000);
}

TEST_F(EventPathTest, DisablingEmptiesTheBufferAndFreesItsBlocks) {
    filter->prepare();
    // Holding the lock keeps the pusher from delivering, so the buffer can only become empty
    // because disabling clears it.
    memAPI->MAPI_lock(true);
    for (int i = 0; i < 20; ++i) {
        FakeQueue queue;
        queue.events.push_back(sysexEvent(0, faderChange(4, 500 + i)));
        filter->MPOnEvents(&queue, &kNewEvents);
    }
    // Runs while this thread still holds the memory lock, so disabling must not wait for a
    // delivery that needs that lock.
    filter->setEnable(false);
    EXPECT_TRUE(filter->buffer()->isEmpty());
    memAPI->MAPI_lock(false);
}

TEST_F(EventPathTest, AMissedWakeUpIsDeliveredByTheSafetyInterval) {
    filter->prepare();
    filter->pusher()->setSafetyInterval(20);
    filter->pusher()->requestWakeup(); // let the pusher pick the new interval up
    // Buffered without a wake-up, as when a wake-up is lost: the safety interval delivers it.
    tagMPEVENT event = sysexEvent(0, faderChange(5, 321));
    filter->buffer()->pushEvent(event);
    ASSERT_TRUE(waitUntil([&] { return fader(5) == 321; }));
}

TEST_F(EventPathTest, AnEventIsDeliveredByItsWakeUpNotByTheSafetyInterval) {
    filter->prepare();
    // With a safety interval far beyond the test's deadline only the wake-up can deliver; how
    // fast it does is measured by the benchmark.
    filter->pusher()->setSafetyInterval(600000);
    // The event is sent only once the pusher runs, so its wake-up reaches a pusher that is already
    // started.
    ASSERT_TRUE(waitUntil([&] { return filter->pusher()->isRunning(); }));
    FakeQueue queue;
    queue.events.push_back(sysexEvent(0, faderChange(6, 77)));
    filter->MPOnEvents(&queue, &kNewEvents);
    EXPECT_TRUE(waitUntil([&] { return fader(6) == 77; }, 5000));
}
