#include "TLibraryCrossing.h"

#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TSendOrder.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <limits>
#include <utility>

QVector<TAddress::Key> TLibraryCrossing::unsettled(bool waiting) const {
    QVector<TAddress::Key> keys;
    if (waiting)
        for (const TSendOrder::Address& a : mApi.sendOrder().waiting())
            keys.append(a.key());
    keys += mApi.crossings().allInFlight(mApi.protocolClock().nowMs());
    return withLinked(keys + mApi.crossings().openKeys());
}

QVector<TAddress::Key> TLibraryCrossing::withLinked(const QVector<TAddress::Key>& keys) const {
    // What their rules moved beside them: the link partners and the backup fader words.
    const TLinkMap links(mApi.memory());
    QVector<TAddress::Key> all;
    const auto add = [&all](TAddress::Key key) {
        if (key != 0 && !all.contains(key))
            all.append(key);
    };
    for (TAddress::Key key : keys) {
        add(key);
        add(TLinkMap::shadowOf(key));
        for (TAddress::Key partner : links.partnersOf(key)) {
            add(partner);
            add(TLinkMap::shadowOf(partner));
        }
    }
    return all;
}

QVector<TAddress::Key> TLibraryCrossing::read(CLibraryBase& library, std::uint16_t variant,
                                              std::uint16_t channel, const QVector<TAddress::Key>& keys,
                                              bool undoRecord) {
    QVector<TAddress::Key> out;
    for (TAddress::Key key : keys) {
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        if (!out.contains(key) &&
            library.CollectsWord(variant, channel, static_cast<std::uint32_t>(e),
                                 static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(c), undoRecord))
            out.append(key);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TAddress::Key TLibraryCrossing::reaching(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel,
                                         const QVector<TAddress::Key>& keys) {
    // A store copies the link switches into the backup words its entry holds (and a pair switch
    // copies one channel's words over its partner's): a switch reaches the entry whatever it reads.
    const auto switched = std::find_if(keys.begin(), keys.end(), &TLinkMap::isSwitch);
    if (switched != keys.end())
        return *switched;
    const QVector<TAddress::Key> apart = read(library, variant, channel, keys, false);
    return apart.isEmpty() ? 0 : apart.first();
}

void TLibraryCrossing::deskStored(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel) {
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()) || mApi.synchronisationRunning())
        return;
    if (const TAddress::Key apart = reaching(library, variant, channel, unsettled(true)))
        mApi.tellUnknowable(apart);
}

void TLibraryCrossing::userStoring(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel) {
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return;
    mApi.sendWaitingWrites();
    const std::int64_t now = mApi.protocolClock().nowMs();
    mEarlier.erase(std::remove_if(mEarlier.begin(), mEarlier.end(),
                                  [now](const Store& earlier) { return !within(earlier.leftMs, now); }),
                   mEarlier.end());
    if (mStore.kind >= 0 && storeInFlight(now)) {
        mEarlier.append(mStore);
        mEarlier.last().leftMs = mStoreLeftMs.load();
    }
    mStore = {library.GetIndex(), variant, channel};
    mStoreLeftMs.store(std::numeric_limits<std::int64_t>::max());
    // A word the entry reads (or a link switch the store copies into it) still asked about: the
    // console stores the word it holds, which an answer after the store no longer tells (the
    // user's writes, a recall or the desk may have moved it since). No question reads an entry.
    if (const TAddress::Key apart =
            reaching(library, variant, channel, withLinked(mApi.crossings().openKeys())))
        mApi.doubtUnknowable(apart);
}

bool TLibraryCrossing::within(std::int64_t leftMs, std::int64_t nowMs) {
    return leftMs >= 0 && (leftMs == std::numeric_limits<std::int64_t>::max() ||
                           nowMs <= leftMs + TCrossingGuard::kRoundTripMs);
}

bool TLibraryCrossing::storeInFlight(std::int64_t nowMs) const {
    // (An earlier store left before the last one, and is on its way only while the last one is.)
    return within(mStoreLeftMs.load(), nowMs);
}

void TLibraryCrossing::storeAnswered() {
    std::int64_t unsent = std::numeric_limits<std::int64_t>::max();
    mStoreLeftMs.compare_exchange_strong(unsent, -1);
}

TAddress::Key TLibraryCrossing::reachedBy(const Store& store, const QVector<TAddress::Key>& moved) const {
    CLibraryBase* library =
        mApi.memory() ? mApi.memory()->GetLibrary(static_cast<std::uint32_t>(store.kind)) : nullptr;
    return library ? reaching(*library, store.variant, store.channel, moved) : 0;
}

void TLibraryCrossing::deskChanged(const QVector<TAddress::Key>& moved) {
    const std::int64_t now = mApi.protocolClock().nowMs();
    if (mStore.kind < 0 || !IMemAPI::onlineBothWays(mApi.MAPI_online()) || mApi.synchronisationRunning() ||
        !storeInFlight(now))
        return;
    TAddress::Key apart = reachedBy(mStore, moved);
    for (const Store& earlier : qAsConst(mEarlier))
        if (apart == 0 && within(earlier.leftMs, now))
            apart = reachedBy(earlier, moved);
    if (apart != 0)
        mApi.doubtUnknowable(apart);
}

void TLibraryCrossing::deskRecalling(int kind, CLibraryBase& library, std::uint16_t variant,
                                     std::uint16_t channel) {
    Record record{variant, channel, {}, {}};
    if (IMemAPI::onlineBothWays(mApi.MAPI_online()) && !mApi.synchronisationRunning())
        record.apart = read(library, variant, channel, unsettled(true), true);
    mRecords.insert(kind, record);
}

void TLibraryCrossing::deskUndoing(int kind) {
    const auto record = mRecords.find(kind);
    // (The library of the memory as it is now: a remount may have replaced it.)
    CLibraryBase* library =
        mApi.memory() ? mApi.memory()->GetLibrary(static_cast<std::uint32_t>(kind)) : nullptr;
    if (record == mRecords.end() || !library)
        return;
    // The undo's own record is the current data as it stands on either side.
    record->ask = record->apart;
    record->apart = read(*library, record->variant, record->channel, unsettled(true), true);
}

void TLibraryCrossing::recallUndone(int kind) {
    const auto record = mRecords.find(kind);
    if (record == mRecords.end() || !IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return;
    // A fader brings back the backup word beside it, which no question reads (nor a backup word
    // itself): the user is told, once the answers about the rest have come.
    const QVector<TAddress::Key> ask = std::exchange(record->ask, {});
    TAddress::Key unknowable = 0;
    for (TAddress::Key key : ask)
        if (unknowable == 0 && (TLinkMap::isShadow(key) || TLinkMap::shadowOf(key) != 0))
            unknowable = key;
    mApi.askAll(ask);
    if (unknowable != 0)
        mApi.tellUnknowable(unknowable);
}
