/*
 * Switches between three meters and moves the VU meter to a new address without losing its
 * channel. A caller has to take boundChannel before readdress, since the address change drops the
 * binding, and then hand the result to bindAgain.
 */
#include "Knee41MeterPosition.h"

#include "CPixmapMeter.h"
#include "IMemAPI.h"

void Knee41MeterPosition::showGR() {
    gr->show();
    off->hide();
    vu->hide();
}

void Knee41MeterPosition::showOff() {
    vu->hide();
    gr->hide();
    off->show();
}

void Knee41MeterPosition::showVU() {
    off->hide();
    gr->hide();
    vu->show();
}

int Knee41MeterPosition::boundChannel(const CPixmapMeter* meter) {
    if (meter->channel < 0)
        return -1;
    // An address without parsed entries counts from 0. Channel 2 with a first entry of 1 gives 3.
    const int first =
        meter->mParsed.count > 0 && meter->mParsed.entries ? meter->mParsed.entries[0].first : 0;
    return meter->channel + first;
}

void Knee41MeterPosition::readdress(CPixmapMeter* meter, const QString& address) {
    meter->setNamedAddress(address);
}

void Knee41MeterPosition::bindAgain(CPixmapMeter* meter, IMemAPI* memAPI, int channel) {
    // A meter that was never bound waits for the window's own binding.
    if (memAPI && channel >= 0)
        memAPI->MAPI_assignServer(meter, channel);
}

namespace NS_Knee41 {
QString vuAddress(bool vu20, int position) {
    // VU10 shows meters 1 and 2, VU20 meters 3 and 4.
    return QStringLiteral("FEkMeterEffect/kMeterVU%1").arg((vu20 ? 3 : 1) + position);
}
} // namespace NS_Knee41
