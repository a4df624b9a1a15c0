// One meter position of a KNEE41 editor: a rest picture, a VU meter and a gain-reduction meter at
// the same place, of which the chosen mode shows one. The VU modes re-address the VU meter and
// bind it again, for the same effect unit, at the channel it was bound for.
#pragma once

#include <QString>

class CPixmapMeter;
class IMemAPI;

struct Knee41MeterPosition {
    CPixmapMeter* off = nullptr;
    CPixmapMeter* vu = nullptr;
    CPixmapMeter* gr = nullptr;

    void showGR();
    void showOff();
    // Shows the VU meter alone (the re-addressing is left to the caller).
    void showVU();

    // The window channel the meter is bound for: its resolved channel plus the first channel of
    // its address entry; negative for a meter never bound.
    static int boundChannel(const CPixmapMeter* meter);
    // Gives the meter its new address, which drops its binding and its meter request.
    static void readdress(CPixmapMeter* meter, const QString& address);
    // Binds the meter again at `channel`, only with an interface and for a channel of 0 or more.
    static void bindAgain(CPixmapMeter* meter, IMemAPI* memAPI, int channel);
};

namespace NS_Knee41 {
// The VU meter's addresses: mode VU10 or VU20, meter position 0 (channel 1, left) or 1.
QString vuAddress(bool vu20, int position);
} // namespace NS_Knee41
