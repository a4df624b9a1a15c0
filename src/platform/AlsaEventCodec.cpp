/*
 * Wraps two ALSA MIDI parsers, one from bytes to events and one back, and lets system-exclusive
 * data bypass both. A parser that could not be created stays null, which isValid reports. The
 * parsers and the decode buffer carry state from call to call, so a codec must not be used by two
 * threads at once.
 */
#include "AlsaEventCodec.h"

#include "MidiSystem.h"

namespace k9::platform {

AlsaEventCodec::AlsaEventCodec() {
    if (snd_midi_event_new(kMaxMidiPacket, &m_encoder) < 0)
        m_encoder = nullptr;
    if (snd_midi_event_new(kDecodeBufferBytes, &m_decoder) < 0)
        m_decoder = nullptr;
    // Every message carries its own status byte, as the parser expects.
    if (m_encoder)
        snd_midi_event_no_status(m_encoder, 1);
    if (m_decoder)
        snd_midi_event_no_status(m_decoder, 1);
}

AlsaEventCodec::~AlsaEventCodec() {
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_decoder)
        snd_midi_event_free(m_decoder);
}

bool AlsaEventCodec::encode(const std::uint8_t* bytes, std::size_t length,
                            std::vector<snd_seq_event_t>& events) {
    events.clear();
    if (!bytes || length == 0 || length > kMaxMidiPacket || !m_encoder)
        return false;
    // A first byte of 0x90 goes on to the parser; 0xF0, or a data byte such as 0x41 that continues
    // a long message, sends the whole packet as one event.
    if (bytes[0] < 0x80 || bytes[0] >= 0xF0) {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(length), const_cast<std::uint8_t*>(bytes));
        events.push_back(ev);
        return true;
    }
    // Drops a half-finished message left by an earlier packet, which would otherwise swallow the
    // first bytes of this one.
    snd_midi_event_reset_encode(m_encoder);
    std::size_t pos = 0;
    while (pos < length) {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        const long used = snd_midi_event_encode(m_encoder, bytes + pos, static_cast<long>(length - pos), &ev);
        if (used <= 0)
            return false;
        pos += static_cast<std::size_t>(used);
        // The parser stops after each complete message, so 90 3C 40 80 3C 00 takes two rounds of
        // three bytes. Type NONE means the bytes were used without completing a message.
        if (ev.type != SND_SEQ_EVENT_NONE)
            events.push_back(ev);
    }
    return true;
}

const std::uint8_t* AlsaEventCodec::decode(const snd_seq_event_t& event, std::size_t& length) {
    length = 0;
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        length = event.data.ext.len;
        return static_cast<const std::uint8_t*>(event.data.ext.ptr);
    }
    if (!m_decoder)
        return nullptr;
    const long n = snd_midi_event_decode(m_decoder, m_decoded, sizeof m_decoded, &event);
    if (n <= 0)
        return nullptr;
    length = static_cast<std::size_t>(n);
    return m_decoded;
}

} // namespace k9::platform
