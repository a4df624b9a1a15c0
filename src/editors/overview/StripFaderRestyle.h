// The sends-on-fader look put on a strip: its ON button and fader cap restyled, both rebound to the
// addresses of the look, and the send column's mark on the bus the faders serve.
#pragma once

#include "StripSendsOnFader.h"

class CCompositeAux;
class CFader;
class COnOffButton;

namespace NSStripSends {

struct StripControls {
    COnOffButton* on = nullptr;
    CFader* fader = nullptr;
    CCompositeAux* column = nullptr; // may be null
    bool columnShowsMatrix = false;
};

// Fader caps stack their frames at this height.
constexpr int kCapHeight = 36;

// What a strip shows now; empty before the first look.
struct Shown {
    QString button;
    QString buttonAddress;
    QString faderAddress;
};

// Applies the look at the channel the fader is bound to; the button's image is reloaded, and the
// pair rebound, only when they change.
void applyLook(IMemAPI& memAPI, int channel, const Target& target, const Look& look,
               const StripControls& controls, Shown& shown);

} // namespace NSStripSends
