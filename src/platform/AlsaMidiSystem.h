// The MIDI system over the ALSA sequencer. Sources are the readable, subscribable ports of other
// clients, destinations the writable ones; the own client and the system client are left out and
// the endpoints are listed by client, then port. Received events are turned back into MIDI bytes
// on one reading thread, system-exclusive data chunk by chunk as the sequencer hands it over.
#pragma once

#include "MidiSystem.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _snd_seq snd_seq_t;

namespace k9::platform {

class AlsaEventCodec;

class AlsaMidiSystem : public MidiSystem {
public:
    // Null when the sequencer device does not exist or cannot be opened.
    static std::unique_ptr<AlsaMidiSystem> open(const QString& clientName,
                                                const QString& devicePath = QStringLiteral("/dev/snd/seq"));
    ~AlsaMidiSystem() override;

    int endpointCount(MidiDirection direction) const override;
    QString deviceName(MidiDirection direction, int index) const override;
    QString endpointName(MidiDirection direction, int index) const override;
    std::unique_ptr<MidiInputConnection> openInput(int index, MidiPacketHandler handler) override;
    std::unique_ptr<MidiOutputConnection> openOutput(int index) override;

private:
    friend class AlsaInputConnection;
    friend class AlsaOutputConnection;

    struct Endpoint {
        int client;
        int port;
        QString device;
        QString name;
    };
    struct Input {
        MidiPacketHandler handler;
        std::unique_ptr<AlsaEventCodec> codec;
    };

    explicit AlsaMidiSystem(snd_seq_t* seq);
    void enumerate();
    const Endpoint* endpoint(MidiDirection direction, int index) const;
    void readLoop();
    void closeInput(int localPort);
    std::uint64_t arrivedPackets(int localPort);
    bool sendFrom(int localPort, AlsaEventCodec& codec, const std::uint8_t* bytes, std::size_t length);
    void deletePort(int localPort);

    snd_seq_t* m_seq;
    int m_ownClient = -1;
    std::vector<Endpoint> m_sources;
    std::vector<Endpoint> m_destinations;

    // Guards m_inputs and the sequencer's input side; held while an event is read and handed on, so
    // a count of arrived packets never falls between the two.
    std::mutex m_inputMutex;
    std::map<int, Input> m_inputs;
    // Events read so far, whatever port they were for: each is numbered as it is read. One count for
    // all inputs, as the sequencer queues their events together.
    std::uint64_t m_taken = 0;
    std::mutex m_outputMutex;     // the sequencer's output buffer is not shared between threads
    int m_wakePipe[2] = {-1, -1}; // a byte wakes the reader: to stop, or to read fetched events
    std::atomic<bool> m_stopping{false};
    std::thread m_reader;
};

} // namespace k9::platform
