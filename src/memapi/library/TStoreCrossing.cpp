/*
 * Finds the words that may differ between the editor and the console when a library entry is
 * stored, and reports or doubts them. Both entry points gather address keys from the API's
 * crossings, and deskStored() also from its send order; read() then keeps those the store takes
 * in. Neither does anything unless the link is online both ways.
 */
#include "TStoreCrossing.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TSendOrder.h"
#include "ToralIMemAPI.h"

#include <algorithm>

QVector<TAddress::Key> TStoreCrossing::read(CLibraryBase& library, std::uint16_t variant,
                                            std::uint16_t channel, const QVector<TAddress::Key>& keys) {
    QVector<TAddress::Key> out;
    for (TAddress::Key key : keys) {
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        // deskStored() joins three lists that may name the same word, so a key already kept is
        // dropped before the library is asked again.
        if (!out.contains(key) &&
            library.CollectsWord(variant, channel, static_cast<std::uint32_t>(e),
                                 static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(c)))
            out.append(key);
    }
    // Sorted so that the result does not depend on the gathering order: the one address
    // deskStored() tells is the lowest key.
    std::sort(out.begin(), out.end());
    return out;
}

void TStoreCrossing::deskStored(ToralIMemAPI& api, CLibraryBase& library, std::uint16_t variant,
                                std::uint16_t channel) {
    if (!IMemAPI::onlineBothWays(api.MAPI_online()) || api.synchronisationRunning())
        return;
    QVector<TAddress::Key> unsettled;
    for (const TSendOrder::Address& a : api.sendOrder().waiting())
        unsettled.append(a.key());
    unsettled += api.crossings().allInFlight(api.protocolClock().nowMs());
    unsettled += api.crossings().openKeys();
    const QVector<TAddress::Key> apart = read(library, variant, channel, unsettled);
    if (!apart.isEmpty())
        api.tellUnknowable(apart.first());
}

void TStoreCrossing::userStoring(ToralIMemAPI& api, CLibraryBase& library, std::uint16_t variant,
                                 std::uint16_t channel) {
    if (!IMemAPI::onlineBothWays(api.MAPI_online()))
        return;
    api.sendWaitingWrites();
    // The open keys are fetched after the sending above, so the loop sees them as that left them.
    for (TAddress::Key key : read(library, variant, channel, api.crossings().openKeys())) {
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        // (As the current data holds it, which the entry took as it stands.)
        CElement* element = api.memory() ? api.memory()->GetElement(static_cast<std::uint32_t>(e)) : nullptr;
        const std::int32_t stored =
            element ? element->GetIndParamCore(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(p))
                    : 0;
        api.crossings().doubt(key, stored);
    }
}
