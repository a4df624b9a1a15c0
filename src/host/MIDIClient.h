// The process's one MIDI client. Start-up fills it before any port opens; without it no port
// opens. Tests put a virtual system here.
#pragma once

#include "MidiSystem.h"

#include <memory>

namespace DW2Host {
extern std::shared_ptr<k9::platform::MidiSystem> m_client;
} // namespace DW2Host
