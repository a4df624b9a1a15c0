/*
 * Holds the process-wide MIDI client, which each call of createMIDIClient replaces with a new one.
 */
#include "MIDIClient.h"

namespace DW2Host {

std::shared_ptr<k9::platform::MidiSystem> m_client;

void createMIDIClient(const QString& name, const k9::platform::MidiNoticeReporter& report) {
    m_client = k9::platform::openSystemMidi(name, QStringLiteral("/dev/snd/seq"), report);
}

} // namespace DW2Host
