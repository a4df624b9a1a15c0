/*
 * Tests the event queue that filters read from and the connection points through which sinks
 * subscribe. The queue tests put one event in with MPQSetEvent and read it back under a kind mask
 * and an optional port filter. The connection point tests build a container with two points,
 * advise Sink objects on them and walk both enumerators. Ownership runs through all of it:
 * system-exclusive data read from the queue is freed by the reader, and each interface pointer
 * handed out carries a reference that the test releases.
 */
#include "ClientIConnectionPoint.h"
#include "ClientIMPEventQueue.h"
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace DW2Host;
using hosttest::Released;

namespace {

// The event borrows the bytes without copying them, so the array must outlive every use of the
// event.
tagMPEVENT sysexEvent(std::uint32_t portId, std::uint8_t* bytes, std::uint32_t length) {
    tagMPEVENT e;
    e.kind = kMPEventSysEx;
    e.portId = portId;
    e.length = length;
    e.data = bytes;
    return e;
}

TEST(EventQueue, GivesAMallocCopyOfSystemExclusiveBytes) {
    Released<ClientIMPEventQueue> queue{new ClientIMPEventQueue()};
    std::uint8_t bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    const tagMPEVENT held = sysexEvent(5, bytes, 20);
    queue->MPQSetEvent(1, &held);
    // Both counters start at 9 so that the expected 1 and 0 can only come from the call.
    std::uint32_t count = 9, more = 9;
    tagMPEVENT out;
    ASSERT_EQ(queue->MPQGetFirstEvent(&count, &out, &more, kMPAllKindsMask), kS_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(more, 0u);
    // This has to be fatal: the std::free below would otherwise be given the test's stack array.
    ASSERT_NE(out.data, bytes);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out.data), 20),
              QByteArray(reinterpret_cast<char*>(bytes), 20));
    std::free(out.data);
    // A mask that leaves out the event's kind is no error: the call succeeds with a count of zero.
    ASSERT_EQ(queue->MPQGetFirstEvent(&count, &out, &more, kMPEventControlChange), kS_OK);
    EXPECT_EQ(count, 0u);
}

TEST(EventQueue, PortFilter) {
    Released<ClientIMPEventQueue> queue{new ClientIMPEventQueue()};
    tagMPEVENT held;
    held.kind = kMPEventNoteOn;
    held.portId = 5;
    queue->MPQSetEvent(1, &held);
    // The held event is on port 5, so a filter that lists only port 3 hides it.
    const std::uint32_t three = 3;
    const tagMPIDLIST ports{1, &three};
    ASSERT_EQ(queue->MPQSetFilter(&ports, nullptr), kS_OK);
    std::uint32_t count = 0, more = 0;
    tagMPEVENT out;
    queue->MPQGetFirstEvent(&count, &out, &more, kMPAllKindsMask);
    EXPECT_EQ(count, 0u);
    // A list claiming two ids without an array is refused and the filter stays.
    const tagMPIDLIST broken{2, nullptr};
    EXPECT_EQ(queue->MPQSetFilter(&broken, nullptr), kE_POINTER);
    queue->MPQGetFirstEvent(&count, &out, &more, kMPAllKindsMask);
    // Still zero because the filter for port 3 survived the refused call; had it been dropped, the
    // event on port 5 would be counted.
    EXPECT_EQ(count, 0u);
    // A null port list removes the filter, and the event held all along becomes readable.
    ASSERT_EQ(queue->MPQSetFilter(nullptr, nullptr), kS_OK);
    queue->MPQGetFirstEvent(&count, &out, &more, kMPAllKindsMask);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(out.portId, 5u);
}

TEST(EventQueue, SingleEventOperations) {
    Released<ClientIMPEventQueue> queue{new ClientIMPEventQueue()};
    tagMPEVENT out;
    std::uint32_t count = 7, more = 7;
    EXPECT_EQ(queue->MPQGetFirstEvent(nullptr, &out, &more, kMPAllKindsMask), kE_FAIL);
    EXPECT_EQ(queue->MPQGetEvent(0, &out, kMPAllKindsMask), kE_FAIL);
    // On an empty queue this succeeds and writes zero over both sevens, while the calls for a
    // single event fail.
    EXPECT_EQ(queue->MPQGetNextEvent(&count, &out, &more, kMPAllKindsMask), kS_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(more, 0u);
    EXPECT_EQ(queue->MPQInsertEvent(1, &out), kE_FAIL);
    EXPECT_EQ(queue->MPQDeleteEvent(0), kE_FAIL);
}

// A sink that offers one interface and counts references.
class Sink : public ComObject<IMPNotify> {
public:
    // The interface is a parameter so that a test can build a sink that does not answer the one a
    // connection point asks for.
    explicit Sink(const K_GUID& iid) : ComObject(nullptr, iid) {}
    HRESULT MPNotify(const tagMPMSG& message) override {
        messages.push_back(message.id);
        return kS_OK;
    }
    std::vector<K_GUID> messages;
};

class ConnectionPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = new ClientIConnectionPointContainer(nullptr);
        container->AddAvailableConnectionPoint(IID_IMPNotify());
        container->AddAvailableConnectionPoint(IID_IMPSecondSink());
    }
    void TearDown() override { container->Release(); }
    // Returns a reference that the caller must release. The check is EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    IConnectionPoint* point(const K_GUID& iid) {
        IConnectionPoint* p = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(iid, &p), kS_OK);
        return p;
    }
    ClientIConnectionPointContainer* container = nullptr;
};

TEST_F(ConnectionPointTest, AdviseGivesCookiesAndUnadviseRemovesOnce) {
    Released<Sink> sink{new Sink(IID_IMPNotify())};
    Released<IConnectionPoint> p{point(IID_IMPNotify())};
    std::uint32_t first = 0, second = 0;
    ASSERT_EQ(p->Advise(sink.p, &first), kS_OK);
    ASSERT_EQ(p->Advise(sink.p, &second), kS_OK);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // One reference from creation, two from the connections and this one make 4; the Release that
    // follows takes this one back.
    EXPECT_EQ(sink->AddRef(), 4u) << "each connection holds one reference";
    sink->Release();
    EXPECT_EQ(p->Unadvise(1), kS_OK);
    // A cookie is good for one removal, and using it up leaves the sink's other connection in
    // place.
    EXPECT_EQ(p->Unadvise(1), kE_FAIL);
    EXPECT_EQ(p->Unadvise(2), kS_OK);
}

TEST_F(ConnectionPointTest, SinkWithoutThePointsInterfaceIsRefused) {
    Released<Sink> sink{new Sink(IID_IMPClientInfo())};
    Released<IConnectionPoint> p{point(IID_IMPNotify())};
    std::uint32_t cookie = 0;
    EXPECT_EQ(p->Advise(sink.p, &cookie), kCONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(p->Advise(nullptr, &cookie), kE_POINTER);
    const K_GUID iid = IID_IMPNotify();
    // The list exists for a known interface even without connections, so empty means that neither
    // refused call left an entry.
    EXPECT_TRUE(container->GetConnections(&iid)->isEmpty());
}

TEST_F(ConnectionPointTest, FindConnectionPointWithoutAPoint) {
    // Starts as a non-null dummy to show that a failed lookup clears the output pointer.
    IConnectionPoint* p = reinterpret_cast<IConnectionPoint*>(0x1);
    EXPECT_EQ(container->FindConnectionPoint(IID_IMPEventQueue(), &p), kCONNECT_E_NOCONNECTION);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(container->FindConnectionPoint(IID_IMPNotify(), nullptr), kE_POINTER);
    EXPECT_EQ(container->GetConnections(nullptr), nullptr);
}

TEST_F(ConnectionPointTest, PointKnowsItsInterfaceAndContainer) {
    Released<IConnectionPoint> p{point(IID_IMPSecondSink())};
    K_GUID iid;
    ASSERT_EQ(p->GetConnectionInterface(&iid), kS_OK);
    EXPECT_EQ(iid, IID_IMPSecondSink());
    IConnectionPointContainer* owner = nullptr;
    ASSERT_EQ(p->GetConnectionPointContainer(&owner), kS_OK);
    EXPECT_EQ(owner, container);
    // The container comes back with an added reference, separate from the one TearDown releases.
    owner->Release();
}

TEST_F(ConnectionPointTest, ConnectionsEnumerator) {
    Released<IConnectionPoint> p{point(IID_IMPNotify())};
    Released<Sink> sinks[3] = {
        {new Sink(IID_IMPNotify())}, {new Sink(IID_IMPNotify())}, {new Sink(IID_IMPNotify())}};
    for (Released<Sink>& sink : sinks) {
        std::uint32_t cookie = 0;
        p->Advise(sink.p, &cookie);
    }
    IEnumConnections* raw = nullptr;
    ASSERT_EQ(p->EnumConnections(&raw), kS_OK);
    Released<IEnumConnections> enumerator{raw};
    CONNECTDATA data[3];
    std::uint32_t fetched = 0;
    // Each fetched entry holds a reference to its sink. The lambda captures by reference, so it
    // always works on the latest fetched count and must run before the next call overwrites data.
    auto releaseFetched = [&] {
        for (std::uint32_t i = 0; i < fetched; ++i)
            data[i].sink->Release();
    };
    ASSERT_EQ(enumerator->Next(2, data, &fetched), kS_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].cookie, 1u);
    EXPECT_EQ(data[1].cookie, 2u);
    EXPECT_EQ(data[0].sink, static_cast<IUnknown*>(sinks[0].p));
    releaseFetched();
    // Two of the three connections were read, so a request for two yields only the one with cookie
    // 3.
    enumerator->Next(2, data, &fetched);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(data[0].cookie, 3u);
    releaseFetched();
    EXPECT_EQ(enumerator->Reset(), kS_OK);
    enumerator->Next(3, data, &fetched);
    EXPECT_EQ(fetched, 3u);
    releaseFetched();
    // All three entries have been fetched by now, and skipping past the end still answers kS_OK.
    EXPECT_EQ(enumerator->Skip(1), kS_OK);
    IEnumConnections* clone = nullptr;
    EXPECT_EQ(enumerator->Clone(&clone), kE_NOTIMPL);
    for (std::uint32_t cookie = 1; cookie <= 3; ++cookie)
        p->Unadvise(cookie);
}

TEST_F(ConnectionPointTest, PointsEnumerator) {
    IEnumConnectionPoints* raw = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&raw), kS_OK);
    Released<IEnumConnectionPoints> enumerator{raw};
    IConnectionPoint* points[3] = {};
    std::uint32_t fetched = 0;
    // Asks for more points than the container has; the count tells how many entries are valid, in
    // the order they were added.
    ASSERT_EQ(enumerator->Next(3, points, &fetched), kS_OK);
    ASSERT_EQ(fetched, 2u);
    K_GUID iid;
    points[1]->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, IID_IMPSecondSink());
    points[0]->Release();
    points[1]->Release();
    EXPECT_EQ(container->EnumConnectionPoints(nullptr), kE_POINTER);
}

} // namespace
