/*
 * Keeps the first old word of each address stored to while this object heads the memory's journal
 * chain, and later compares it with what the memory holds. beforeParamStore fills mBefore in order
 * of first store, and mSeen maps an address to its place there. The queries read the memory
 * afresh, so their answers change as it does. takeBack leaves the chain before it writes old words
 * back; putBack restores one address and leaves the listening as it is.
 */
#include "TStoreSpread.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "TCrossingGuard.h"

TStoreSpread::TStoreSpread(CMixerMemory* memory, unsigned sendPlane)
    : mMemory(memory), mSendPlane(sendPlane) {
    // With no memory mOpen stays false, so close() returns before it would use the null pointer.
    if (!mMemory)
        return;
    mNext = mMemory->GetWriteJournal();
    mMemory->SetWriteJournal(this);
    mOpen = true;
}

TStoreSpread::~TStoreSpread() {
    close();
}

void TStoreSpread::close() {
    if (!mOpen)
        return;
    mOpen = false;
    // Whoever took the journal over meanwhile keeps it.
    if (mMemory->GetWriteJournal() == this)
        mMemory->SetWriteJournal(mNext);
}

void TStoreSpread::beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) {
    const TAddress::Key key = TAddress::key(int(element), int(param), int(channel));
    // Only the first store counts: an address going from 5 to 7 and then to 9 keeps 5 as its old
    // word.
    if (!mSeen.contains(key)) {
        mSeen.insert(key, mBefore.size());
        CElement* e = mMemory->GetElement(element);
        // Read now, before the store goes through, since the store itself may change the mark.
        const bool marked = e && e->GetIndParamDirty(channel, param, mSendPlane, false);
        mBefore.append(Before{element, channel, param, old, marked});
    }
    if (mNext)
        mNext->beforeParamStore(element, channel, param, old);
}

void TStoreSpread::afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) {
    if (mNext)
        mNext->afterParamStore(element, channel, param, old);
}

int32_t TStoreSpread::wordNow(const Before& before) const {
    CElement* e = mMemory ? mMemory->GetElement(before.element) : nullptr;
    // Falling back to the old word makes an address whose element is gone count as not moved.
    return e ? e->GetIndParamCore(before.channel, before.param) : before.raw;
}

QVector<TAddress::Key> TStoreSpread::moved() const {
    QVector<TAddress::Key> keys;
    for (const Before& before : mBefore)
        if (wordNow(before) != before.raw)
            keys.append(TAddress::key(int(before.element), int(before.param), int(before.channel)));
    return keys;
}

bool TStoreSpread::wasMarked(TAddress::Key key) const {
    const auto at = mSeen.constFind(key);
    return at != mSeen.constEnd() && mBefore.at(at.value()).marked;
}

QVector<TAddress::Key> TStoreSpread::markedHere() const {
    QVector<TAddress::Key> keys;
    for (const Before& before : mBefore) {
        CElement* e = mMemory ? mMemory->GetElement(before.element) : nullptr;
        if (!before.marked && e && e->GetIndParamDirty(before.channel, before.param, mSendPlane, false))
            keys.append(TAddress::key(int(before.element), int(before.param), int(before.channel)));
    }
    return keys;
}

int32_t TStoreSpread::wordBefore(TAddress::Key key) const {
    const auto at = mSeen.constFind(key);
    // 0 can also be a real word; seen() tells the two apart.
    return at != mSeen.constEnd() ? mBefore.at(at.value()).raw : 0;
}

QVector<TAddress::Key> TStoreSpread::takeBack(unsigned displayPlanes, unsigned sendPlane,
                                              const std::function<bool(TAddress::Key)>& keep) {
    close();
    QVector<TAddress::Key> back;
    for (int i = mBefore.size() - 1; i >= 0; --i) {
        const Before& before = mBefore.at(i);
        CElement* e = mMemory ? mMemory->GetElement(before.element) : nullptr;
        if (!e)
            continue;
        // Done ahead of the checks below, so an address that keeps its word, or already has the
        // old one, still regains its send mark. Marks gained since the first store are not cleared
        // here.
        if (before.marked)
            e->SetIndParamDirtyCore(before.channel, before.param, sendPlane);
        if (wordNow(before) == before.raw ||
            (keep && keep(TAddress::key(int(before.element), int(before.param), int(before.channel)))))
            continue;
        e->SetIndParamCoreComp(before.channel, before.param, before.raw, displayPlanes);
        e->SetIndParamDirtyCore(before.channel, before.param, displayPlanes);
        back.append(TAddress::key(int(before.element), int(before.param), int(before.channel)));
    }
    return back;
}

bool TStoreSpread::putBack(TAddress::Key key, unsigned displayPlanes) {
    const auto at = mSeen.constFind(key);
    if (at == mSeen.constEnd())
        return false;
    const Before& before = mBefore.at(at.value());
    CElement* e = mMemory ? mMemory->GetElement(before.element) : nullptr;
    // The send mark is left alone here, unlike in takeBack.
    if (!e || wordNow(before) == before.raw)
        return false;
    e->SetIndParamCoreComp(before.channel, before.param, before.raw, displayPlanes);
    e->SetIndParamDirtyCore(before.channel, before.param, displayPlanes);
    return true;
}
