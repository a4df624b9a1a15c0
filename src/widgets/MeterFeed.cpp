/*
 * Switches a meter's readings and its online notification on and off together.
 */
#include "MeterFeed.h"

#include "TMemProxy.h"

namespace MeterFeed {
namespace {

// The leading 2 and 1 are the marks that Qt's SIGNAL and SLOT macros put before a signature.
const char kOnlineSignal[] = "2onlineChanged(bool)";
const char kOnlineSlot[] = "1onlineChange(bool)";

} // namespace

bool start(TMemProxy& proxy, QObject* receiver) {
    IMemAPI* api = proxy.mMemAPI;
    api->MAPI_reqMeterData(true, &proxy, proxy.element, proxy.param, proxy.channel);
    api->MAPI_signalSlot(kOnlineSignal, receiver, kOnlineSlot, true);
    // Asked after connecting, so that a later change arrives through the slot.
    return IMemAPI::onlineBothWays(api->MAPI_online());
}

void stop(TMemProxy& proxy, QObject* receiver) {
    proxy.mMemAPI->MAPI_reqMeterData(false, &proxy, proxy.element, proxy.param, proxy.channel);
    proxy.mMemAPI->MAPI_signalSlot(kOnlineSignal, receiver, kOnlineSlot, false);
}

} // namespace MeterFeed
