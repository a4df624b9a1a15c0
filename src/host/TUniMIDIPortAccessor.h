// Gives every system port an identity that lasts across runs: a UUID remembered in the settings
// store against the port's identifier text. A platform class supplies the port count and the
// identifier of each position.
#pragma once

#include "TMIDIPortAccessor.h"

class QSettings;

namespace DW2Host {

class TUniMIDIPortAccessor : public TMIDIPortAccessor {
public:
    void updatePortsList() override { init(); }
    // Enumerates both directions and fills both maps.
    void init();

    virtual int getNumPorts(int direction) const = 0;
    virtual QString identifierForIndex(int direction, int index) const = 0;

    static QString namesKey(int direction);
    static QString idsKey(int direction);
    static QString marker(int direction);

private:
    void initDirection(QSettings& settings, int direction);
};

} // namespace DW2Host
