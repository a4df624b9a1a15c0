// Chooses the MIDI system of the process: the ALSA sequencer when its device exists and opens;
// otherwise a system without ports, so the editor works offline, which is said once.
#pragma once

#include "MidiSystem.h"

#include <functional>
#include <memory>

namespace k9::platform {

using MidiNoticeReporter = std::function<void(const QString& text)>;

// The text said when no sequencer is available.
QString offlineMidiNotice();

std::shared_ptr<MidiSystem> openSystemMidi(const QString& clientName,
                                           const QString& sequencerPath = QStringLiteral("/dev/snd/seq"),
                                           const MidiNoticeReporter& report = MidiNoticeReporter());

} // namespace k9::platform
