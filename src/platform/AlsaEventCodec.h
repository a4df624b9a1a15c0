// Converts between MIDI bytes and ALSA sequencer events for one port. A packet that starts with a
// channel status byte becomes channel events; any other packet is system-exclusive data (the
// start of a message or a later piece of a long one) and travels as one event, chunk by chunk.
#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace k9::platform {

class AlsaEventCodec {
public:
    AlsaEventCodec();
    ~AlsaEventCodec();
    AlsaEventCodec(const AlsaEventCodec&) = delete;
    AlsaEventCodec& operator=(const AlsaEventCodec&) = delete;

    bool isValid() const { return m_encoder && m_decoder; }

    // The events of one outgoing packet, without source or destination; system-exclusive events
    // point into bytes. False when the packet cannot be encoded.
    bool encode(const std::uint8_t* bytes, std::size_t length, std::vector<snd_seq_event_t>& events);

    // The MIDI bytes of one received event; length 0 for events that carry none. The bytes stay
    // valid until the next call or the event's release.
    const std::uint8_t* decode(const snd_seq_event_t& event, std::size_t& length);

private:
    static constexpr std::size_t kDecodeBufferBytes = 64;
    snd_midi_event_t* m_encoder = nullptr;
    snd_midi_event_t* m_decoder = nullptr;
    std::uint8_t m_decoded[kDecodeBufferBytes];
};

} // namespace k9::platform
