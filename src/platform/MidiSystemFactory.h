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

// True once openSystemMidi found no sequencer and gave the system without ports, until a later
// call opens one: a console cannot be reached at all, whatever ports are chosen.
bool sequencerMissing();

std::shared_ptr<MidiSystem> openSystemMidi(const QString& clientName,
                                           const QString& sequencerPath = QStringLiteral("/dev/snd/seq"),
                                           const MidiNoticeReporter& report = MidiNoticeReporter());

} // namespace k9::platform
