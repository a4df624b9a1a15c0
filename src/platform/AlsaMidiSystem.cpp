/*
 * Lists the sequencer's ports once on opening, connects local ports to them on request and moves
 * packets both ways. Opening an endpoint creates a local port and hands out a connection whose
 * destructor removes it again; connections refer back to the system and must be destroyed before
 * it. Input runs on one reader thread, through the port's codec to its handler, under the input
 * mutex. Output is encoded and sent on the caller's thread under the output mutex. A pipe gets the
 * reader out of its poll.
 */
#include "AlsaMidiSystem.h"

#include "AlsaEventCodec.h"

#include <QFileInfo>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace k9::platform {

namespace {
// Room for one full packet of system-exclusive data, with margin: the user-space output buffer in
// bytes, and the client's output pool in cells of about 28 bytes (the kernel allows up to 2000).
constexpr int kOutputBufferBytes = 4 * static_cast<int>(kMaxMidiPacket);
constexpr int kOutputPoolCells = 1000;
} // namespace

// Destroying the connection waits for a handler call in progress, since closeInput needs the input
// mutex that is held during the call. A handler must therefore neither destroy its connection nor
// ask for arrivedPackets: the mutex is not recursive and the thread would block on itself.
class AlsaInputConnection : public MidiInputConnection {
public:
    AlsaInputConnection(AlsaMidiSystem& system, int localPort) : m_system(system), m_localPort(localPort) {}
    ~AlsaInputConnection() override { m_system.closeInput(m_localPort); }
    std::uint64_t arrivedPackets() const override { return m_system.arrivedPackets(m_localPort); }

private:
    AlsaMidiSystem& m_system;
    int m_localPort;
};

// Owns the codec that the system borrows for each send, so parser state is not mixed between
// output ports.
class AlsaOutputConnection : public MidiOutputConnection {
public:
    AlsaOutputConnection(AlsaMidiSystem& system, int localPort, std::unique_ptr<AlsaEventCodec> codec)
        : m_system(system), m_localPort(localPort), m_codec(std::move(codec)) {}
    ~AlsaOutputConnection() override { m_system.deletePort(m_localPort); }
    bool send(const std::uint8_t* bytes, std::size_t length) override {
        return m_system.sendFrom(m_localPort, *m_codec, bytes, length);
    }

private:
    AlsaMidiSystem& m_system;
    int m_localPort;
    std::unique_ptr<AlsaEventCodec> m_codec;
};

std::unique_ptr<AlsaMidiSystem> AlsaMidiSystem::open(const QString& clientName, const QString& devicePath) {
    if (!QFileInfo::exists(devicePath))
        return nullptr;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0 || !seq)
        return nullptr;
    snd_seq_set_client_name(seq, clientName.toUtf8().constData());
    snd_seq_set_output_buffer_size(seq, kOutputBufferBytes);
    snd_seq_set_client_pool_output(seq, kOutputPoolCells);
    // From here on the destructor closes the sequencer, so a failing pipe needs no cleanup of its
    // own.
    std::unique_ptr<AlsaMidiSystem> system(new AlsaMidiSystem(seq));
    // Non-blocking, so the reader can empty the pipe without getting stuck on it and a writer does
    // not stall when it is full.
    if (pipe2(system->m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    // The lists are filled before the reader starts and are not changed afterwards, which is why
    // endpoint lookups take no lock.
    system->enumerate();
    system->m_reader = std::thread([s = system.get()] { s->readLoop(); });
    return system;
}

AlsaMidiSystem::AlsaMidiSystem(snd_seq_t* seq) : m_seq(seq) {
    m_ownClient = snd_seq_client_id(m_seq);
    // With nothing to read, snd_seq_event_input now returns an error instead of waiting, which
    // sends the reader back to poll. It also means that a send fails rather than blocks when the
    // output pool is full.
    snd_seq_nonblock(m_seq, 1);
}

AlsaMidiSystem::~AlsaMidiSystem() {
    // No thread exists when open gave up on the pipe.
    if (m_reader.joinable()) {
        // Set before the byte is written, so that the reader woken by it is sure to see the flag.
        m_stopping = true;
        const char stop = 1;
        [[maybe_unused]] ssize_t written = write(m_wakePipe[1], &stop, 1);
        m_reader.join();
    }
    for (auto& entry : m_inputs)
        snd_seq_delete_simple_port(m_seq, entry.first);
    m_inputs.clear();
    for (int fd : m_wakePipe)
        if (fd >= 0)
            close(fd);
    snd_seq_close(m_seq);
}

void AlsaMidiSystem::enumerate() {
    snd_seq_client_info_t* clientInfo = nullptr;
    snd_seq_port_info_t* portInfo = nullptr;
    snd_seq_client_info_malloc(&clientInfo);
    snd_seq_port_info_malloc(&portInfo);
    // The query moves on to the next higher number, so -1 starts it at client 0; the ports below
    // start the same way.
    snd_seq_client_info_set_client(clientInfo, -1);
    while (snd_seq_query_next_client(m_seq, clientInfo) >= 0) {
        const int client = snd_seq_client_info_get_client(clientInfo);
        if (client == m_ownClient || client == SND_SEQ_CLIENT_SYSTEM)
            continue;
        const QString device = QString::fromUtf8(snd_seq_client_info_get_name(clientInfo));
        snd_seq_port_info_set_client(portInfo, client);
        snd_seq_port_info_set_port(portInfo, -1);
        while (snd_seq_query_next_port(m_seq, portInfo) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(portInfo);
            if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                continue;
            const Endpoint endpoint{client, snd_seq_port_info_get_port(portInfo), device,
                                    QString::fromUtf8(snd_seq_port_info_get_name(portInfo))};
            const unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
            const unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            // Both bits are needed: a port that is readable but does not allow subscriptions
            // cannot be connected. A port that passes this test and the next one appears in both
            // lists.
            if ((caps & readable) == readable)
                m_sources.push_back(endpoint);
            if ((caps & writable) == writable)
                m_destinations.push_back(endpoint);
        }
    }
    snd_seq_port_info_free(portInfo);
    snd_seq_client_info_free(clientInfo);
}

const AlsaMidiSystem::Endpoint* AlsaMidiSystem::endpoint(MidiDirection direction, int index) const {
    const auto& list = direction == MidiDirection::Input ? m_sources : m_destinations;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

int AlsaMidiSystem::endpointCount(MidiDirection direction) const {
    return static_cast<int>(direction == MidiDirection::Input ? m_sources.size() : m_destinations.size());
}

QString AlsaMidiSystem::deviceName(MidiDirection direction, int index) const {
    const Endpoint* e = endpoint(direction, index);
    return e ? e->device : QString();
}

QString AlsaMidiSystem::endpointName(MidiDirection direction, int index) const {
    const Endpoint* e = endpoint(direction, index);
    return e ? e->name : QString();
}

std::unique_ptr<MidiInputConnection> AlsaMidiSystem::openInput(int index, MidiPacketHandler handler) {
    const Endpoint* source = endpoint(MidiDirection::Input, index);
    if (!source || !handler)
        return nullptr;
    const int localPort =
        snd_seq_create_simple_port(m_seq, "Input port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (localPort < 0)
        return nullptr;
    auto codec = std::make_unique<AlsaEventCodec>();
    if (!codec->isValid()) {
        snd_seq_delete_simple_port(m_seq, localPort);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        // Registered before the port is connected, so that the first event already finds its
        // handler. If connecting fails, closeInput takes back both the entry and the port.
        m_inputs[localPort] = Input{std::move(handler), std::move(codec)};
    }
    if (snd_seq_connect_from(m_seq, localPort, source->client, source->port) < 0) {
        closeInput(localPort);
        return nullptr;
    }
    return std::make_unique<AlsaInputConnection>(*this, localPort);
}

// The entry goes first, so no handler call can start after it, and then the port. The input mutex
// is released before deletePort takes the output mutex. A second call for the same port finds no
// entry and returns.
void AlsaMidiSystem::closeInput(int localPort) {
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        auto it = m_inputs.find(localPort);
        if (it == m_inputs.end())
            return;
        m_inputs.erase(it);
    }
    deletePort(localPort);
}

std::uint64_t AlsaMidiSystem::arrivedPackets(int localPort) {
    std::lock_guard<std::mutex> lock(m_inputMutex);
    if (m_inputs.find(localPort) == m_inputs.end())
        return 0;
    // Events still waiting came in before now and are numbered after every one read. Those are the
    // library's buffer, or with that empty what the kernel holds (fetched into it here).
    const int waiting = snd_seq_event_input_pending(m_seq, 1);
    if (waiting > 0) {
        // Fetched events no longer wake the reader's poll.
        const char look = 0;
        [[maybe_unused]] ssize_t written = write(m_wakePipe[1], &look, 1);
    }
    // With 40 events read and 3 waiting the answer is 43, the number the last waiting event will
    // get. An error from the query, such as nothing being there, counts as 0.
    return m_taken + static_cast<std::uint64_t>(waiting > 0 ? waiting : 0);
}

void AlsaMidiSystem::deletePort(int localPort) {
    std::lock_guard<std::mutex> lock(m_outputMutex);
    snd_seq_delete_simple_port(m_seq, localPort);
}

std::unique_ptr<MidiOutputConnection> AlsaMidiSystem::openOutput(int index) {
    const Endpoint* destination = endpoint(MidiDirection::Output, index);
    if (!destination)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_outputMutex);
    const int localPort =
        snd_seq_create_simple_port(m_seq, "Output port", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (localPort < 0)
        return nullptr;
    auto codec = std::make_unique<AlsaEventCodec>();
    if (!codec->isValid() ||
        snd_seq_connect_to(m_seq, localPort, destination->client, destination->port) < 0) {
        // Deleted directly because deletePort would lock the output mutex already held here.
        snd_seq_delete_simple_port(m_seq, localPort);
        return nullptr;
    }
    return std::make_unique<AlsaOutputConnection>(*this, localPort, std::move(codec));
}

bool AlsaMidiSystem::sendFrom(int localPort, AlsaEventCodec& codec, const std::uint8_t* bytes,
                              std::size_t length) {
    std::lock_guard<std::mutex> lock(m_outputMutex);
    std::vector<snd_seq_event_t> events;
    if (!codec.encode(bytes, length, events))
        return false;
    // Each event goes to the subscribers of the local port, here the connected destination, and
    // bypasses the sequencer's queues. When one fails, the events before it have already gone out,
    // so false does not mean that nothing was sent.
    for (snd_seq_event_t& ev : events) {
        snd_seq_ev_set_source(&ev, localPort);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        if (snd_seq_event_output_direct(m_seq, &ev) < 0)
            return false;
    }
    return true;
}

void AlsaMidiSystem::readLoop() {
    const int seqFds = snd_seq_poll_descriptors_count(m_seq, POLLIN);
    // One slot more than the sequencer needs; the last one watches the wake pipe.
    std::vector<pollfd> fds(static_cast<std::size_t>(seqFds) + 1);
    snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned>(seqFds), POLLIN);
    fds.back() = pollfd{m_wakePipe[0], POLLIN, 0};
    for (;;) {
        // Waits without a time limit, so an idle reader notices a stop only through the pipe. An
        // interrupted wait is repeated, while another error ends the thread.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds.back().revents & POLLIN) {
            char wake[64];
            // Empties the pipe however many wake-ups have piled up; a byte left in it would make
            // every following poll return at once.
            while (::read(m_wakePipe[0], wake, sizeof wake) > 0) {
            }
            if (m_stopping)
                return;
        }
        // Runs after a mere wake-up too, because events fetched by arrivedPackets sit in the
        // library's buffer where poll cannot see them. The lock is taken anew for each event,
        // which lets closeInput and arrivedPackets in between two of them.
        for (;;) {
            std::lock_guard<std::mutex> lock(m_inputMutex);
            snd_seq_event_t* ev = nullptr;
            if (snd_seq_event_input(m_seq, &ev) < 0 || !ev)
                break;
            // Counted before the port is looked up: an event for a port closed meanwhile was part
            // of the waiting count as well, so skipping it would put the numbers out of step.
            const std::uint64_t packet = ++m_taken;
            auto it = m_inputs.find(ev->dest.port);
            if (it == m_inputs.end())
                continue;
            std::size_t length = 0;
            const std::uint8_t* bytes = it->second.codec->decode(*ev, length);
            // The bytes lie in the codec's buffer or in the event itself and are good only until
            // the next read, so a handler must copy what it wants to keep.
            if (bytes && length > 0)
                it->second.handler(bytes, length, packet);
        }
    }
}

} // namespace k9::platform
