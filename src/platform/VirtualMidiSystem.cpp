/*
 * Plays the far end of a set of MIDI cables in memory. Injected packets queue in a source until
 * its worker thread takes them, applies a pending loss or corruption and hands them to the
 * connected handler; packets sent to a destination are checked, counted and recorded. Each
 * endpoint guards its state with one mutex and announces changes through one condition variable. A
 * connection refers to its endpoint without owning it, so it must be destroyed before the system.
 */
#include "VirtualMidiSystem.h"

#include <chrono>

namespace k9::platform {

class VirtualInputConnection : public MidiInputConnection {
public:
    explicit VirtualInputConnection(VirtualMidiSource& source) : m_source(source) {}
    // Returns only once no delivery is running, so what the handler uses may be destroyed after
    // the connection.
    ~VirtualInputConnection() override { m_source.disconnect(); }
    std::uint64_t arrivedPackets() const override { return m_source.arrivedPackets(); }

private:
    VirtualMidiSource& m_source;
};

class VirtualOutputConnection : public MidiOutputConnection {
public:
    explicit VirtualOutputConnection(VirtualMidiDestination& destination) : m_destination(destination) {
        std::lock_guard<std::mutex> lock(m_destination.m_mutex);
        // Counted rather than flagged, because one destination may be open several times at once.
        ++m_destination.m_connections;
    }
    ~VirtualOutputConnection() override {
        std::lock_guard<std::mutex> lock(m_destination.m_mutex);
        --m_destination.m_connections;
    }
    bool send(const std::uint8_t* bytes, std::size_t length) override {
        return m_destination.send(bytes, length);
    }

private:
    VirtualMidiDestination& m_destination;
};

// --- source ---------------------------------------------------------------------------------

VirtualMidiSource::VirtualMidiSource() : m_thread([this] { run(); }) {}

// The worker tests the stop flag before it takes a packet, so packets still queued are discarded,
// while a handler already running finishes before the join returns.
VirtualMidiSource::~VirtualMidiSource() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void VirtualMidiSource::inject(const QByteArray& packet) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(packet);
        ++m_arrived;
    }
    m_changed.notify_all();
}

// Seven bytes with sizes {3, 2} go as packets of 3, 2 and 2; five bytes with sizes {3, 10} go as 3
// and 2, since mid() stops at the end of the data.
void VirtualMidiSource::injectSplit(const QByteArray& bytes, const std::vector<int>& sizes) {
    int pos = 0;
    for (int size : sizes) {
        if (pos >= bytes.size())
            break;
        inject(bytes.mid(pos, size));
        pos += size;
    }
    if (pos < bytes.size())
        inject(bytes.mid(pos));
}

void VirtualMidiSource::injectMerged(const QList<QByteArray>& messages) {
    QByteArray packet;
    for (const QByteArray& message : messages)
        packet += message;
    inject(packet);
}

void VirtualMidiSource::hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = true;
}

void VirtualMidiSource::release() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

void VirtualMidiSource::beginBurst() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_bursts;
}

void VirtualMidiSource::endBurst() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_bursts;
    }
    m_changed.notify_all();
}

void VirtualMidiSource::dropNext(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Requests add up: dropNext(2) followed by dropNext(1) loses three packets.
    m_dropCount += count;
}

void VirtualMidiSource::corruptNext(int byteIndex, std::uint8_t mask) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new request replaces one not yet used, and a negative index cancels it.
    m_corruptIndex = byteIndex;
    m_corruptMask = mask;
}

void VirtualMidiSource::setOpenFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openFails = fails;
}

bool VirtualMidiSource::waitUntilDelivered(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: the worker removes a packet before its handler runs, and the
    // delivering flag covers that gap. Packets on hold keep the queue filled, so the wait then
    // times out.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_queue.empty() && !m_delivering; });
}

bool VirtualMidiSource::isConnected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<bool>(m_handler);
}

std::uint64_t VirtualMidiSource::arrivedPackets() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrived;
}

std::uint64_t VirtualMidiSource::packetInHand() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_taken;
}

int VirtualMidiSource::deliveredPackets() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivered;
}

bool VirtualMidiSource::connect(MidiPacketHandler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A source serves one handler at a time; a second open fails until the first connection is
    // gone.
    if (m_openFails || m_handler)
        return false;
    m_handler = std::move(handler);
    return true;
}

void VirtualMidiSource::disconnect() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The worker calls the handler without the lock, so this waits for that call to end. It must
    // not be reached from inside the handler, which would then wait for itself.
    m_changed.wait(lock, [this] { return !m_delivering; });
    m_handler = nullptr;
}

// The worker's loop holds the lock except while it waits and while a handler runs. The thread is
// the last member declared, so the state used here is initialised before it starts.
void VirtualMidiSource::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || (!m_held && m_bursts == 0 && !m_queue.empty()); });
        if (m_stopping)
            return;
        QByteArray packet = m_queue.front();
        m_queue.pop_front();
        // Dropped packets count too, which keeps places in step with m_arrived: when the first of
        // three is dropped, the second still arrives with place 2.
        ++m_taken;
        // A lost packet leaves before the corruption step, so a pending corruption stays for the
        // next packet that is not dropped.
        if (m_dropCount > 0) {
            --m_dropCount;
            m_changed.notify_all();
            continue;
        }
        if (m_corruptIndex >= 0) {
            if (m_corruptIndex < packet.size())
                packet[m_corruptIndex] =
                    static_cast<char>(static_cast<std::uint8_t>(packet[m_corruptIndex]) ^ m_corruptMask);
            // The request is used up even when the packet was too short to have that byte.
            m_corruptIndex = -1;
        }
        // An empty packet, or one that finds no handler, is consumed without counting as
        // delivered.
        if (m_handler && !packet.isEmpty()) {
            m_delivering = true;
            MidiPacketHandler handler = m_handler;
            const std::uint64_t place = m_taken;
            // Unlocked so that the handler can inject into or query this source without deadlock;
            // the flag set above holds back disconnect() meanwhile.
            lock.unlock();
            handler(reinterpret_cast<const std::uint8_t*>(packet.constData()),
                    static_cast<std::size_t>(packet.size()), place);
            lock.lock();
            m_delivering = false;
            ++m_delivered;
        }
        m_changed.notify_all();
    }
}

// --- destination ----------------------------------------------------------------------------

QList<QByteArray> VirtualMidiDestination::packets() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets;
}

// The send count is kept, so a limit set by failSendsFrom() still falls on the same send.
void VirtualMidiDestination::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets.clear();
}

bool VirtualMidiDestination::waitForPackets(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this, count] { return m_packets.size() >= count; });
}

void VirtualMidiDestination::failSendsFrom(int sendIndex) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Turns the relative index into an absolute one: after 4 counted sends, 2 gives 6, so sends 4
    // and 5 pass and those from 6 on are refused.
    m_failFrom = sendIndex < 0 ? -1 : m_sendCount + sendIndex;
}

void VirtualMidiDestination::setOpenFails(bool fails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openFails = fails;
}

bool VirtualMidiDestination::isConnected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections > 0;
}

bool VirtualMidiDestination::send(const std::uint8_t* bytes, std::size_t length) {
    // These refusals come before the counting and so do not move the failure point.
    if (!bytes || length == 0 || length > kMaxMidiPacket)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int index = m_sendCount++;
        if (m_failFrom >= 0 && index >= m_failFrom)
            return false;
        m_packets.append(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(length)));
    }
    m_changed.notify_all();
    return true;
}

// --- system ---------------------------------------------------------------------------------

VirtualMidiSystem::VirtualMidiSystem(std::vector<VirtualEndpointSpec> sources,
                                     std::vector<VirtualEndpointSpec> destinations)
    : m_sourceSpecs(std::move(sources)), m_destinationSpecs(std::move(destinations)) {
    // Each peer has the index of its spec. Peers are held by pointer because their mutex cannot be
    // moved when the vector grows.
    for (std::size_t i = 0; i < m_sourceSpecs.size(); ++i)
        m_sources.push_back(std::make_unique<VirtualMidiSource>());
    for (std::size_t i = 0; i < m_destinationSpecs.size(); ++i)
        m_destinations.push_back(std::make_unique<VirtualMidiDestination>());
}

VirtualMidiSystem::~VirtualMidiSystem() = default;

const VirtualEndpointSpec* VirtualMidiSystem::endpointSpec(MidiDirection direction, int index) const {
    const auto& specs = direction == MidiDirection::Input ? m_sourceSpecs : m_destinationSpecs;
    if (index < 0 || static_cast<std::size_t>(index) >= specs.size())
        return nullptr;
    return &specs[static_cast<std::size_t>(index)];
}

int VirtualMidiSystem::endpointCount(MidiDirection direction) const {
    return static_cast<int>(direction == MidiDirection::Input ? m_sourceSpecs.size()
                                                              : m_destinationSpecs.size());
}

QString VirtualMidiSystem::deviceName(MidiDirection direction, int index) const {
    const VirtualEndpointSpec* s = endpointSpec(direction, index);
    return s ? s->device : QString();
}

QString VirtualMidiSystem::endpointName(MidiDirection direction, int index) const {
    const VirtualEndpointSpec* s = endpointSpec(direction, index);
    return s ? s->name : QString();
}

std::unique_ptr<MidiInputConnection> VirtualMidiSystem::openInput(int index, MidiPacketHandler handler) {
    // An empty handler is refused because the source takes an empty m_handler to mean that nothing
    // is connected.
    if (!endpointSpec(MidiDirection::Input, index) || !handler)
        return nullptr;
    VirtualMidiSource& src = source(index);
    // The connection is made only after success: its destructor disconnects the source, which
    // would cut off a handler connected earlier.
    if (!src.connect(std::move(handler)))
        return nullptr;
    return std::make_unique<VirtualInputConnection>(src);
}

std::unique_ptr<MidiOutputConnection> VirtualMidiSystem::openOutput(int index) {
    if (!endpointSpec(MidiDirection::Output, index))
        return nullptr;
    VirtualMidiDestination& dst = destination(index);
    {
        // The lock must end with this block, because the connection's constructor takes the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(dst.m_mutex);
        if (dst.m_openFails)
            return nullptr;
    }
    return std::make_unique<VirtualOutputConnection>(dst);
}

} // namespace k9::platform
