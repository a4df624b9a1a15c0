/*
 * Answers port queries from the process's MIDI system; without a system there are no ports and
 * identifiers are empty.
 */
#include "TSystemMIDIPortAccessor.h"

#include "MIDIClient.h"

namespace DW2Host {

using k9::platform::MidiDirection;

namespace {
MidiDirection toDirection(int direction) {
    return direction != 0 ? MidiDirection::Output : MidiDirection::Input;
}
} // namespace

int TSystemMIDIPortAccessor::getNumPorts(int direction) const {
    std::shared_ptr<k9::platform::MidiSystem> system = m_client;
    return system ? system->endpointCount(toDirection(direction)) : 0;
}

QString TSystemMIDIPortAccessor::identifierForIndex(int direction, int index) const {
    std::shared_ptr<k9::platform::MidiSystem> system = m_client;
    return system ? system->identifier(toDirection(direction), index) : QString();
}

TMIDIPortAccessor* MIDIPortAccessor() {
    auto* accessor = new TSystemMIDIPortAccessor();
    // init() calls the virtual port queries, so it runs here, once the object is complete, and not
    // from a base constructor.
    accessor->init();
    return accessor;
}

} // namespace DW2Host
