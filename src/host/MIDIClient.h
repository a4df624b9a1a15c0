// The process's one MIDI client. Start-up creates it before any port opens; without it no port
// opens. Tests put a virtual system here.
#pragma once

#include "MidiSystemFactory.h"

#include <memory>

namespace DW2Host {

extern std::shared_ptr<k9::platform::MidiSystem> m_client;

// Opens the operating system's MIDI under the client name and keeps it in m_client. Without a
// sequencer the client has no ports and that is said once through report.
void createMIDIClient(const QString& name = QStringLiteral("MIDI Client"),
                      const k9::platform::MidiNoticeReporter& report = k9::platform::MidiNoticeReporter());

} // namespace DW2Host
