// The port accessor over the process's MIDI system: the number of sources and destinations and
// each endpoint's identifier text.
#pragma once

#include "TUniMIDIPortAccessor.h"

namespace DW2Host {

class TSystemMIDIPortAccessor : public TUniMIDIPortAccessor {
public:
    int getNumPorts(int direction) const override;
    QString identifierForIndex(int direction, int index) const override;
};

// A new accessor with its ports enumerated and their identities given; the caller owns it.
TMIDIPortAccessor* MIDIPortAccessor();

} // namespace DW2Host
