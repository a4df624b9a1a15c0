#include "MidiSystemFactory.h"

#include "AlsaMidiSystem.h"
#include "StartNotices.h"
#include "VirtualMidiSystem.h"

#include <QtGlobal>

namespace k9::platform {

QString offlineMidiNotice() {
    return QStringLiteral("No MIDI sequencer is available: the editor has no MIDI ports and works offline.");
}

std::shared_ptr<MidiSystem> openSystemMidi(const QString& clientName, const QString& sequencerPath,
                                           const MidiNoticeReporter& report) {
    if (std::shared_ptr<MidiSystem> alsa = AlsaMidiSystem::open(clientName, sequencerPath))
        return alsa;
    if (report)
        report(offlineMidiNotice());
    else
        qInfo("%s", qUtf8Printable(offlineMidiNotice()));
    keepStartNotice(offlineMidiNotice());
    return std::make_shared<VirtualMidiSystem>(std::vector<VirtualEndpointSpec>{},
                                               std::vector<VirtualEndpointSpec>{});
}

} // namespace k9::platform
