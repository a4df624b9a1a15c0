/*
 * Tries the ALSA sequencer first and falls back to a VirtualMidiSystem without endpoints, so the
 * caller gets an object either way. The outcome goes into an atomic flag, which sequencerMissing
 * reads without a lock.
 */
#include "MidiSystemFactory.h"

#include "AlsaMidiSystem.h"
#include "StartNotices.h"
#include "VirtualMidiSystem.h"

#include <QtGlobal>

#include <atomic>

namespace k9::platform {

namespace {
std::atomic<bool> gSequencerMissing{false};
}

bool sequencerMissing() {
    return gSequencerMissing.load();
}

QString offlineMidiNotice() {
    return QStringLiteral("No MIDI sequencer is available: the editor has no MIDI ports and works offline.");
}

std::shared_ptr<MidiSystem> openSystemMidi(const QString& clientName, const QString& sequencerPath,
                                           const MidiNoticeReporter& report) {
    if (std::shared_ptr<MidiSystem> alsa = AlsaMidiSystem::open(clientName, sequencerPath)) {
        // Clears what an earlier failed call may have set.
        gSequencerMissing = false;
        return alsa;
    }
    gSequencerMissing = true;
    // A given reporter replaces the log line; the start notice is kept in both cases.
    if (report)
        report(offlineMidiNotice());
    else
        qInfo("%s", qUtf8Printable(offlineMidiNotice()));
    keepStartNotice(offlineMidiNotice());
    return std::make_shared<VirtualMidiSystem>(std::vector<VirtualEndpointSpec>{},
                                               std::vector<VirtualEndpointSpec>{});
}

} // namespace k9::platform
