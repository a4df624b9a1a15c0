#include "TUndoStores.h"
#include "MemAPILockGuard.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "FxVocabulary.h"
#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "MemAPIWritePath.h"
#include "MemIds.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TMemProxy.h"
#include "TParamInfo.h"
#include "TSendOrder.h"
#include "ToralIMemAPI.h"
#include "UndoAddressLists.h"
#include "UndoEdit.h"

#include "MainThread.h"

#include <QBuffer>
#include <QDataStream>
#include <QSet>
#include <QThread>

#include <optional>

using namespace NS_MemAPIResult;

UndoObject UndoObject::fromBlock(const QByteArray& block) {
    UndoObject object;
    object.block = block;
    QByteArray bytes = block;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(TParamInfo::kStreamVersion);
    TParamInfoReader record(nullptr);
    while (!in.atEnd() && record.read(in)) {
        UndoEntry entry;
        entry.element = record.element;
        entry.channel = record.channel;
        entry.param = record.param;
        entry.value = record.value;
        entry.stored = record.value;
        object.entries.append(entry);
    }
    return object;
}

TUndoStores::~TUndoStores() {
    detach();
    clear(mUndo);
    clear(mRedo);
}

void TUndoStores::detach() {
    CMixerMemory* mem = memory();
    if (!mem)
        return;
    MemAPILockGuard lock(mMemAPI);
    if (mem->GetWriteJournal() == this)
        mem->SetWriteJournal(nullptr);
}

CMixerMemory* TUndoStores::memory() const {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    return toral ? toral->memory() : nullptr;
}

void TUndoStores::ensureAttached() {
    // A rebuilt memory starts without a journal; the stores were flushed with the old one.
    if (CMixerMemory* mem = memory(); mem && mem->GetWriteJournal() != this)
        mem->SetWriteJournal(this);
}

void TUndoStores::clear(QList<UndoObject>& store) {
    store.clear();
}

bool TUndoStores::pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo) {
    if (!buffer)
        return true;
    UndoObject object = UndoObject::fromBlock(buffer->data());
    delete buffer;
    return push(std::move(object), toUndo, clearRedo);
}

bool TUndoStores::push(UndoObject object, bool toUndo, bool clearRedo) {
    MemAPILockGuard lock(mMemAPI);
    ensureAttached();
    ++mChanges;
    if (clearRedo)
        clear(mRedo);
    QList<UndoObject>& target = toUndo ? mUndo : mRedo;
    bool replaced = false;
    if (toUndo && !object.block.isEmpty() && !target.isEmpty() && target.last().block == object.block) {
        target.removeLast();
        replaced = true;
    }
    // A block of at least one byte is a step even without a whole record in it.
    if (!object.isEmpty() || !object.block.isEmpty())
        target.append(std::move(object));
    while (target.size() > kMaxObjects)
        target.removeFirst();
    return !replaced;
}

int32_t TUndoStores::save4undo(TMemProxy* proxy) {
    if (!proxy)
        return kFail;
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(TParamInfo::kStreamVersion);
        proxy->copyParameters(stream, 0);
    }
    buffer->close();
    // A snapshot is taken before a new edit.
    pushUndoObject(buffer, true, true);
    return kOk;
}

int32_t TUndoStores::performUndoRedo(bool undo) {
    // Undoing under a held press would split it: the rest of the drag would be written outside
    // any step.
    if (mPressHeld.load())
        return kFail;
    // The whole step under the lock: the console's changes wait, and nothing is sent before every
    // address holds its final value.
    MemAPILockGuard lock(mMemAPI);
    // An edit still open (a pop-up's choice made, the pop-up not yet gone) is a step before this.
    if (mEditDepth.load() > 0) {
        mEditDepth.store(1);
        endEdit(EndEdit::ePush);
    }
    QList<UndoObject>& source = undo ? mUndo : mRedo;
    if (source.isEmpty())
        return kFail;
    ++mChanges;
    const UndoObject taken = source.takeLast();
    // (Its writes and the restores after them would each send what waits on this thread, before
    // the step has set the order and the values that go.)
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    // Where the console holds what the editor does (nothing of it waiting, nor asked about), its
    // rules are run on the step's sends as they leave.
    const bool projected = toral && memory() && IMemAPI::onlineBothWays(mMemAPI.MAPI_online()) &&
                           !toral->synchronisationRunning() && settledWithConsole(*toral) &&
                           toral->consoleProjection().begin(*memory());
    if (toral)
        toral->holdSendsHere(true);
    push(restore(taken), !undo, false);
    if (toral) {
        toral->holdSendsHere(false);
        // What the step left to send goes now, in its order, as a write's own would.
        QSet<int> elements;
        for (const UndoEntry& entry : taken.entries)
            if (!elements.contains(entry.element)) {
                elements.insert(entry.element);
                toral->notifyTaskObject(entry.element, false);
            }
        toral->notifyTaskObject(-1, false);
    }
    if (projected)
        takeWhatTheConsoleHolds(*toral, taken);
    return kOk;
}

bool TUndoStores::settledWithConsole(ToralIMemAPI& toral) {
    return toral.sendOrder().waiting().isEmpty() && toral.crossings().openQuestions() == 0 &&
           toral.crossings().waitingQuestions() == 0 && !toral.anyMarkedToSend();
}

void TUndoStores::takeWhatTheConsoleHolds(ToralIMemAPI& toral, const UndoObject& step) {
    // (Every send of the step must have left: one still waiting would reach a console this does not
    // model.)
    const bool allGone = !toral.anyMarkedToSend() && toral.sendOrder().waiting().isEmpty();
    QVector<TAddress::Key> putBack;
    for (const UndoEntry& entry : step.entries)
        putBack.append(TAddress::key(entry.element, entry.param, entry.channel));
    const auto apart = toral.consoleProjection().end(*memory(), putBack);
    if (!allGone)
        return;
    // Shown, never sent: the console holds it already.
    const unsigned displayOnly = mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr);
    for (const auto& [key, word] : apart) {
        const TAddress at = TAddress::of(key);
        toral.restoreIndParam(at.element, at.param, at.channel, word, displayOnly);
    }
}

bool TUndoStores::stillAsLeft(const UndoObject& object) const {
    if (!object.exact || object.stampAfter != mStamp.load())
        return false;
    for (const UndoEntry& entry : object.entries)
        if (wordAt(entry.element, entry.channel, entry.param, entry.left) != entry.left)
            return false;
    return true;
}

UndoObject TUndoStores::restoreWithoutMemory(const UndoObject& object) {
    UndoObject reverse;
    for (UndoEntry entry : object.entries) {
        entry.value = mMemAPI.MAPI_getIndParam(entry.element, entry.param, entry.channel, false, nullptr);
        entry.stored = entry.value;
        reverse.entries.append(entry);
    }
    ordinaryWrites(object, false);
    return reverse;
}

bool TUndoStores::neverSent(int element) const {
    const CElement* e = memory() ? memory()->GetElement(static_cast<uint32_t>(element)) : nullptr;
    return e && (e->GetPlaneMask() & ToralIMemAPI::kSendPlane) == 0;
}

void TUndoStores::ordinaryWrites(const UndoObject& object, bool pristine) {
    const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
    auto write = [&](const UndoEntry& entry, int32_t value) {
        // A trigger (a flattening) would act again, and flush the stores: never written again.
        if (MemAPIWritePath::isActionParameter(entry.element, entry.param))
            return;
        if (mMemAPI.MAPI_getIndParam(entry.element, entry.param, entry.channel, false, nullptr) == value)
            return;
        mMemAPI.MAPI_setIndParam(entry.element, entry.param, entry.channel, value, all,
                                 IMemAPI::ePostToConsole);
        mWrittenBack.insert(TAddress::key(entry.element, entry.param, entry.channel));
    };
    // What the editor wrote, as the same edit would write it: it sends what that edit sends.
    for (const UndoEntry& entry : object.entries)
        if (entry.primary)
            write(entry, entry.value);
    if (pristine)
        return;
    // The memory changed since: the rules act on every address the step restores. What the rules
    // brought back already is left alone; a later record may have moved an earlier one.
    // A backup fader word is written through its fader: its own write would move the fader (and
    // send that) to the backup's old word; the primary writes' rules bring it where the console's
    // rules bring it.
    // A word the editor never sends is left as the rules leave it, as at the console.
    for (const UndoEntry& entry : object.entries)
        if (!entry.primary &&
            wordAt(entry.element, entry.channel, entry.param, entry.stored) != entry.stored &&
            !TLinkMap::isFaderShadow(TAddress::key(entry.element, entry.param, entry.channel)) &&
            !(IMemAPI::onlineBothWays(mMemAPI.MAPI_online()) && neverSent(entry.element)))
            write(entry, entry.stored);
    for (const UndoEntry& entry : object.entries)
        if (entry.primary)
            write(entry, entry.value);
}

UndoObject TUndoStores::restore(const UndoObject& object) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    if (!toral || !memory())
        return restoreWithoutMemory(object);
    ensureAttached();
    const bool pristine = stillAsLeft(object);
    const quint64 stampPrior = mStamp.load();
    const quint64 foreignPrior = mForeignStores.load();
    // The values the editor's addresses read now: what the reverse step writes back.
    QVector<int32_t> readBefore;
    for (const UndoEntry& entry : object.entries)
        readBefore.append(entry.primary ? mMemAPI.MAPI_getIndParam(entry.element, entry.param, entry.channel,
                                                                   false, nullptr)
                                        : 0);

    openJournal(true);
    mWrittenBack.clear();
    ordinaryWrites(object, pristine);
    QHash<quint64, int32_t> afterOrdinary;
    for (const Before& before : qAsConst(mJournal))
        afterOrdinary.insert(TAddress::key(before.element, before.param, before.channel),
                             wordAt(before.element, before.channel, before.param, before.raw));
    if (pristine) {
        // Nothing changed since the step: the state before it is one the memory had, and is put
        // back word for word, what the writes' rules moved beside the object's addresses included.
        const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
        QSet<quint64> held;
        for (const UndoEntry& entry : object.entries) {
            held.insert(TAddress::key(entry.element, entry.param, entry.channel));
            if (wordAt(entry.element, entry.channel, entry.param, entry.stored) != entry.stored)
                toral->restoreIndParam(entry.element, entry.param, entry.channel, entry.stored, all);
        }
        for (int i = 0; i < mJournal.size(); ++i) {
            const Before before = mJournal.at(i);
            if (!held.contains(TAddress::key(before.element, before.param, before.channel)) &&
                wordAt(before.element, before.channel, before.param, before.raw) != before.raw)
                toral->restoreIndParam(before.element, before.param, before.channel, before.raw, all);
        }
    }
    settleSends(object, afterOrdinary, pristine);

    // The reverse step: the editor's addresses first, as this object had them, then what else
    // changed.
    UndoObject reverse;
    QSet<quint64> inReverse;
    for (int i = 0; i < object.entries.size(); ++i) {
        const UndoEntry& entry = object.entries.at(i);
        if (!entry.primary)
            continue;
        const quint64 key = TAddress::key(entry.element, entry.param, entry.channel);
        if (inReverse.contains(key))
            continue;
        const int journalled = mJournalled.value(key, -1);
        UndoEntry back = entry;
        // A redo makes the step again; an undo of a redo brings back what this one took back.
        back.value = entry.hasMade ? entry.made : readBefore.at(i);
        back.made = entry.value;
        back.hasMade = true;
        back.left = wordAt(entry.element, entry.channel, entry.param, 0);
        back.stored = journalled >= 0 ? mJournal.at(journalled).raw : back.left;
        inReverse.insert(key);
        reverse.entries.append(back);
    }
    for (const Before& before : qAsConst(mJournal)) {
        const quint64 key = TAddress::key(before.element, before.param, before.channel);
        const int32_t now = wordAt(before.element, before.channel, before.param, before.raw);
        if (now != before.raw)
            toral->notifyRestored(before.element, before.param, before.channel);
        if (inReverse.contains(key) || now == before.raw || navigationOnly(before.element, before.param))
            continue;
        inReverse.insert(key);
        reverse.entries.append(
            UndoEntry{before.element, before.channel, before.param, before.raw, before.raw, now, false});
    }
    closeJournal();
    // A step taken back through the rules is made again through them: the state before it is not
    // one to put back word for word (the rules moved what the step had left).
    reverse.exact = pristine && mForeignStores.load() == foreignPrior;
    reverse.stampBefore = stampPrior;
    mStamp.store(pristine ? object.stampBefore : newStamp());
    reverse.stampAfter = mStamp.load();
    return reverse;
}

void TUndoStores::sendBehindRestoredTypes() {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    CElement* effects = toral && memory() ? memory()->GetElement(elem::kEffect) : nullptr;
    if (!effects)
        return;
    // An effect unit's type put back goes out as it is, and its rule there resets the unit's words
    // to the type's defaults: each word the step put back beside another default goes out behind it,
    // whether or not the step's own rules here moved it.
    for (const Before& before : qAsConst(mJournal)) {
        if (before.element != elem::kEffect || before.param != param::kEffect::kEffectType)
            continue;
        const auto c = static_cast<uint32_t>(before.channel);
        const int32_t type = wordAt(before.element, before.channel, before.param, before.raw);
        if (!effects->GetIndParamDirty(c, static_cast<uint32_t>(before.param), ToralIMemAPI::kSendPlane,
                                       false))
            continue;
        for (int param = param::kEffect::kEffectParam1; param <= param::kEffect::kEffectParam32; ++param) {
            const auto p = static_cast<uint32_t>(param);
            if (fx::storedNowhere(type, elem::kEffect, param) ||
                effects->GetIndParamCore(c, p) == effects->GetIndParamDefault(c, p) ||
                effects->GetIndParamDirty(c, p, ToralIMemAPI::kSendPlane, false))
                continue;
            toral->setRestoredSendMark(before.element, short(param), before.channel, true);
        }
    }
}

void TUndoStores::sendBehindRestoredPanLinks() {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    CMixerMemory* m = toral ? memory() : nullptr;
    CElement* channelPans = m ? m->GetElement(elem::kInputPan) : nullptr;
    if (!channelPans)
        return;
    // A bus pair's pan link put back on goes out as it is, and its rule there sets every input's pan
    // to that pair to the input's channel pan: each pan the step left elsewhere goes out behind it
    // (behind the last of the link's words, which each run that rule).
    QVector<QPair<int, int>> pans; // pan element, bus pair
    for (const Before& before : qAsConst(mJournal)) {
        const int pan = TLinkMap::pansOfPanLink(before.element);
        CElement* e = pan != 0 ? m->GetElement(static_cast<uint32_t>(before.element)) : nullptr;
        const auto c = static_cast<uint32_t>(before.channel);
        if (!e || e->GetIndParamCore(c, 0) == 0 ||
            !e->GetIndParamDirty(c, 0, ToralIMemAPI::kSendPlane, false) ||
            pans.contains({pan, before.channel / 2}))
            continue;
        pans.append({pan, before.channel / 2});
    }
    for (const auto& [element, pair] : qAsConst(pans)) {
        CElement* e = m->GetElement(static_cast<uint32_t>(element));
        if (!e)
            continue;
        const uint32_t inputs = std::min(e->GetNumChannels(), channelPans->GetNumChannels());
        for (uint32_t i = 0; i < inputs; ++i)
            if (e->GetIndParamCore(i, static_cast<uint32_t>(pair)) !=
                channelPans->GetIndParamCore(i, param::kInputPan::kChannelPan))
                toral->setRestoredSendMark(element, pair, static_cast<int>(i), true);
    }
}

void TUndoStores::followRestoredEqualiserLinks(const QSet<quint64>& goingOut) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    CMixerMemory* m = toral ? memory() : nullptr;
    CElement* geq = m ? m->GetElement(elem::kGEQ) : nullptr;
    if (!geq)
        return;
    // A graphic equaliser's link put back goes out as it is, and its rule there copies the leading
    // unit onto its partner, link word and all: a state the step left otherwise (a remount cleared
    // one unit's link alone) no message rebuilds there. The editor takes what the console will hold.
    const unsigned displayOnly = mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr);
    QSet<uint32_t> followed;
    for (const Before& before : qAsConst(mJournal)) {
        const auto c = static_cast<uint32_t>(before.channel);
        const auto sent = [&](uint32_t channel, uint32_t p) {
            return goingOut.contains(
                       TAddress::key(elem::kGEQ, static_cast<int>(p), static_cast<int>(channel))) ||
                   geq->GetIndParamDirty(channel, p, ToralIMemAPI::kSendPlane, false);
        };
        if (before.element != elem::kGEQ || before.param != param::kGEQ::kGEQLink ||
            c >= geq->GetNumChannels() || !sent(c, static_cast<uint32_t>(before.param)))
            continue;
        const int32_t link = geq->GetIndParamCore(c, static_cast<uint32_t>(before.param));
        if (link < 1 || static_cast<uint32_t>(link) > geq->GetNumChannels())
            continue;
        const auto leader = static_cast<uint32_t>(link - 1);
        const uint32_t follower = leader ^ 1u;
        // (Both units' link words put back name the same link: followed once.)
        if (follower >= geq->GetNumChannels() || followed.contains(leader))
            continue;
        followed.insert(leader);
        // It goes after the leading unit's words this step puts back: its copy there reads them.
        // (Where it is marked to go.)
        const bool linkLast =
            geq->GetIndParamDirty(c, static_cast<uint32_t>(before.param), ToralIMemAPI::kSendPlane, false);
        if (linkLast)
            toral->setRestoredSendMark(elem::kGEQ, static_cast<short>(before.param), static_cast<short>(c),
                                       true);
        for (uint32_t p = 0; p < geq->GetNumParams(); ++p) {
            const int32_t word =
                p == static_cast<uint32_t>(param::kGEQ::kGEQLink) ? link : geq->GetIndParamCore(leader, p);
            if (p == static_cast<uint32_t>(param::kGEQ::kGEQLink) && geq->GetIndParamCore(leader, p) != link)
                toral->restoreIndParam(elem::kGEQ, static_cast<short>(p), static_cast<short>(leader), link,
                                       displayOnly);
            // (The leading unit's link word goes there with the copy: sent on its own, another word
            // would unlink the two again.)
            if (p == static_cast<uint32_t>(param::kGEQ::kGEQLink) && leader != c && sent(leader, p))
                toral->setRestoredSendMark(elem::kGEQ, static_cast<int>(p), static_cast<int>(leader), false);
            const bool marked = sent(follower, p);
            // Going last, the copy overwrites whatever the step sends of the other unit before it:
            // that unit holds the copy, and nothing of it goes out on its own (a type's rule would
            // remount the rack there first).
            if (linkLast && !(follower == c && p == static_cast<uint32_t>(param::kGEQ::kGEQLink))) {
                if (marked)
                    toral->setRestoredSendMark(elem::kGEQ, static_cast<int>(p), static_cast<int>(follower),
                                               false);
                if (geq->GetIndParamCore(follower, p) != word)
                    toral->restoreIndParam(elem::kGEQ, static_cast<short>(p), static_cast<short>(follower),
                                           word, displayOnly);
                continue;
            }
            if (geq->GetIndParamCore(follower, p) != word && !marked)
                toral->restoreIndParam(elem::kGEQ, static_cast<short>(p), static_cast<short>(follower), word,
                                       displayOnly);
            // (One the copy brings there as it is here goes out with it: sent on its own first, its
            // rule would run there (a type remounts the rack), which the copy's does not.)
            else if (marked && p != static_cast<uint32_t>(param::kGEQ::kGEQLink) &&
                     geq->GetIndParamCore(follower, p) == word)
                toral->setRestoredSendMark(elem::kGEQ, static_cast<int>(p), static_cast<int>(follower),
                                           false);
        }
        if (CElement* keys = m->GetElement(elem::kBackupKeySelectGEQ);
            keys && 2 * follower < keys->GetNumChannels() &&
            keys->GetIndParamCore(2 * follower, 0) != keys->GetIndParamCore(2 * leader, 0))
            toral->restoreIndParam(elem::kBackupKeySelectGEQ, 0, static_cast<short>(2 * follower),
                                   keys->GetIndParamCore(2 * leader, 0), displayOnly);
    }
}

void TUndoStores::tellUtilityBehindRemounts() {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    if (!toral)
        return;
    // A remount resets its effect unit's utility word there; the editor tells the console where the
    // unit stands after it (as after the user's own remount), though the word here went back to
    // what it held before this step.
    const auto marked = [&](int element, int param, int channel) {
        return mMemAPI.MAPI_getIndParamDirty(short(element), short(param), short(channel),
                                             mMemAPI.MAPI_dwFlags(nullptr), false) == kOk;
    };
    for (const Before& before : qAsConst(mJournal)) {
        const int unit = TLinkMap::effectUnitOf(TAddress::key(before.element, before.param, before.channel));
        if (before.element == elem::kRackMount && unit >= 0 &&
            marked(before.element, before.param, before.channel))
            toral->setRestoredSendMark(elem::kEffect, param::kEffect::kEffectUtility,
                                       static_cast<short>(unit), true);
    }
}

void TUndoStores::sendEngineWordsBehindEffects() {
    CMixerMemory* m = memory();
    CElement* effects = m ? m->GetElement(elem::kEffect) : nullptr;
    CElement* engine = m ? m->GetElement(elem::kBackupEffect) : nullptr;
    if (!effects || !engine)
        return;
    // The engine writes its backup words from an effect's words as they come, at the console as
    // here; this step puts them back as it left them, which the console's engine need not derive
    // from the words going out. They go after those words (by the scan of their element, which
    // comes after the effects').
    for (const Before& before : qAsConst(mJournal)) {
        const auto unit = static_cast<uint32_t>(before.channel);
        if (before.element != elem::kBackupEffect || unit >= effects->GetNumChannels() ||
            unit >= engine->GetNumChannels())
            continue;
        bool going = false;
        for (uint32_t p = 0; p < effects->GetNumParams() && !going; ++p)
            going = effects->GetIndParamDirty(unit, p, ToralIMemAPI::kSendPlane, false);
        if (going)
            engine->SetIndParamDirty(unit, static_cast<uint32_t>(before.param), ToralIMemAPI::kSendPlane);
    }
}

void TUndoStores::settleSends(const UndoObject& object, const QHash<quint64, int32_t>& afterOrdinary,
                              bool pristine) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    const bool online = IMemAPI::onlineBothWays(mMemAPI.MAPI_online());
    // A word read (and written) through another word cannot be put back at the console: the
    // editor keeps what the rules left, as the console's rules leave it, and sends nothing for it.
    const auto carriedElsewhere = [&](const Before& before, int32_t now) {
        int carried = now;
        return online &&
               mMemAPI.MAPI_getIndParamDirectMemAPI(carried, before.element, before.param, before.channel) ==
                   kOk &&
               carried != now;
    };
    // A fader put back word for word is sent, and the console's fader rule writes the backup word
    // beside it with the fader's value: the editor's takes the same. Unless a pair switched on in the
    // same step copied that value over it first (the switch goes out first): the console then
    // takes the fader's send as no change.
    const TLinkMap map(memory());
    QSet<TAddress::Key> switchedOn;
    for (const Before& before : qAsConst(mJournal)) {
        const TAddress::Key key = TAddress::key(before.element, before.param, before.channel);
        if (TLinkMap::isSwitch(key) && before.raw == 0 &&
            wordAt(before.element, before.channel, before.param, before.raw) != 0)
            switchedOn.insert(key);
    }
    // (Or one switched on before and still waiting to be sent, as a drag holds it; or on its way
    // on and off again: the switch goes out with each value it took.)
    const QVector<TSendOrder::Address> waiting =
        toral ? toral->sendOrder().waiting() : QVector<TSendOrder::Address>();
    const auto stillToSend = [&](TAddress::Key s) {
        int e = 0, p = 0, c = 0;
        TAddress::split(s, &e, &p, &c);
        for (const TSendOrder::Address& a : waiting)
            if (a.held && a.value != 0 && TAddress::key(a.element, a.param, a.channel) == s)
                return true;
        return wordAt(e, c, p, 0) != 0 &&
               mMemAPI.MAPI_getIndParamDirty(short(e), short(p), short(c), mMemAPI.MAPI_dwFlags(nullptr),
                                             false) == kOk;
    };
    const auto copiedOver = [&](const Before& fader, int32_t now) {
        for (TAddress::Key s : map.switchesOf(TAddress::key(fader.element, fader.param, fader.channel))) {
            int se = 0, sp = 0, sc = 0;
            TAddress::split(s, &se, &sp, &sc);
            // (The copy there reads the word the console holds then: not one that a write behind the
            // switch moved here.)
            std::int32_t source = wordAt(fader.element, sc, fader.param, now + 1);
            if (toral)
                toral->sendOrder().movedBehind(fader.element, fader.param, sc, TAddress::of(s), &source);
            if (map.copiesOnto(s, TAddress::key(fader.element, fader.param, fader.channel)) &&
                (switchedOn.contains(s) || stillToSend(s)) && source == now)
                return true;
        }
        return false;
    };
    // The fader a backup word sits beside (its element, param and channel); false for another word.
    const auto faderBeside = [](const Before& shadow, int* e, int* p, int* c) {
        const TAddress::Key fader =
            TLinkMap::faderOf(TAddress::key(shadow.element, shadow.param, shadow.channel));
        if (fader != 0)
            TAddress::split(fader, e, p, c);
        return fader != 0;
    };
    // The backup word of such a fader: the console's rule leaves it as it was before the step.
    const auto shadowCopiedOver = [&](const Before& shadow) {
        int e = 0, p = 0, c = 0;
        if (!faderBeside(shadow, &e, &p, &c))
            return false;
        const Before asFader{qint16(e), qint16(c), qint16(p), 0, false};
        return copiedOver(asFader, wordAt(e, c, p, 0));
    };
    // Whether the fader beside such a word (or its partner, whose rule moved it) still waited to be
    // sent when this Undo came (a drag held it): the step's value never reached the console, whose
    // backup word is what the sends before the step left, as the Undo restored it.
    const auto faderStillToSend = [&](const Before& shadow) {
        int e = 0, p = 0, c = 0;
        if (!faderBeside(shadow, &e, &p, &c))
            return false;
        for (int channel : {c, c ^ 1}) {
            const int journalled = mJournalled.value(TAddress::key(e, p, channel), -1);
            if (journalled >= 0 && mJournal.at(journalled).marked)
                return true;
        }
        return false;
    };
    // Faders whose value never left (a drag held it), taken back to the word the console holds as
    // far as the editor knows (no desk change there still asked about): nothing goes out, and the
    // console runs no rule; their backup words, and those of the partners their rule moved, stay
    // as the step found them.
    QSet<TAddress::Key> held;
    // The backup words beside them and their partners as the console holds them, where known.
    QHash<TAddress::Key, int32_t> consoleShadows;
    for (const Before& before : qAsConst(mJournal)) {
        const TAddress::Key key = TAddress::key(before.element, before.param, before.channel);
        std::int32_t console = 0;
        if (!online || !before.marked || TLinkMap::shadowOf(key) == 0 || toral->crossings().asking(key) ||
            !toral->sendOrder().consoleWord(before.element, before.param, before.channel, &console) ||
            console != wordAt(before.element, before.channel, before.param, before.raw))
            continue;
        // (Not where an earlier value of the address still waits to go, held for its turn; nor one of
        // a partner, whose rule there moves this one with it.)
        const QVector<TAddress::Key> tied = QVector<TAddress::Key>{key} + map.partnersOf(key);
        bool earlier = false;
        for (const TSendOrder::Address& a : waiting)
            earlier = earlier || (a.held && tied.contains(TAddress::key(a.element, a.param, a.channel)));
        if (earlier)
            continue;
        held.insert(key);
        toral->sendOrder().notGoing(before.element, before.param, before.channel);
        TSendOrder::Words shadows;
        if (toral->sendOrder().consoleShadows(before.element, before.param, before.channel, &shadows))
            for (const auto& shadow : qAsConst(shadows))
                consoleShadows.insert(shadow.first, shadow.second);
        toral->setRestoredSendMark(before.element, before.param, before.channel, false);
        for (TAddress::Key partner : map.partnersOf(key))
            if (!toral->crossings().asking(partner))
                held.insert(partner);
    }
    const auto shadowsBeforeUndo = [&](const TLinkMap& links, const Before& fader) {
        TSendOrder::Words words;
        const TAddress::Key key = TAddress::key(fader.element, fader.param, fader.channel);
        if (TLinkMap::shadowOf(key) == 0)
            return words;
        for (TAddress::Key k : QVector<TAddress::Key>{key} + links.partnersOf(key)) {
            int e = 0, p = 0, c = 0;
            TAddress::split(TLinkMap::shadowOf(k), &e, &p, &c);
            if (TLinkMap::shadowOf(k) == 0)
                continue;
            const int journalled = mJournalled.value(TAddress::key(e, p, c), -1);
            words.append(
                {TLinkMap::shadowOf(k), journalled >= 0 ? mJournal.at(journalled).raw : wordAt(e, c, p, 0)});
        }
        return words;
    };
    // Whether a partner that a pair switched on ties to the address holds another word than this.
    const auto apartFromPairPartner = [&](TAddress::Key key, int32_t word) {
        for (TAddress::Key partner : map.pairPartnersOn(key)) {
            int e = 0, p = 0, c = 0;
            TAddress::split(partner, &e, &p, &c);
            if (wordAt(e, c, p, word) != word)
                return true;
        }
        return false;
    };
    // The words this Undo sends: the step's own writes, as that edit sends them, among them.
    QSet<quint64> goingOut;
    for (const UndoEntry& entry : object.entries) {
        const quint64 key = TAddress::key(entry.element, entry.param, entry.channel);
        if (entry.primary && mJournalled.contains(key))
            goingOut.insert(key);
    }
    const auto faderHeld = [&](const Before& shadow) {
        return held.contains(TLinkMap::faderOf(TAddress::key(shadow.element, shadow.param, shadow.channel)));
    };
    for (const Before& before : qAsConst(mJournal)) {
        const int32_t now = wordAt(before.element, before.channel, before.param, before.raw);
        const quint64 key = TAddress::key(before.element, before.param, before.channel);
        const int32_t ruled = afterOrdinary.value(key, before.raw);
        if (online && faderHeld(before)) {
            // The fader's value never left, and nothing goes out for it: the console's word is the
            // one it held when the fader was first marked; else, the one from before the step where
            // the step moved it, or from before this Undo.
            int32_t kept = before.raw;
            for (const UndoEntry& entry : object.entries)
                if (entry.element == before.element && entry.param == before.param &&
                    entry.channel == before.channel)
                    kept = entry.stored;
            kept = consoleShadows.value(TAddress::key(before.element, before.param, before.channel), kept);
            if (now != kept)
                toral->restoreIndParam(before.element, before.param, before.channel, kept,
                                       mMemAPI.MAPI_dirtyAllFlags(nullptr));
            if (!before.marked)
                toral->setRestoredSendMark(before.element, before.param, before.channel, false);
            continue;
        }
        if (pristine && now != ruled && carriedElsewhere(before, now)) {
            // The fader's send writes it with the fader's rule, as here; copied over first, that send
            // is no change there, and the console keeps the word it held before this step.
            toral->restoreIndParam(before.element, before.param, before.channel,
                                   shadowCopiedOver(before) ? (faderStillToSend(before) ? now : before.raw)
                                                            : ruled,
                                   mMemAPI.MAPI_dirtyAllFlags(nullptr));
            if (!before.marked)
                toral->setRestoredSendMark(before.element, before.param, before.channel, false);
            continue;
        }
        if (pristine && online && now != ruled && !neverSent(before.element) && !held.contains(key) &&
            apartFromPairPartner(key, now)) {
            // Put back beside the rules, its send would move a partner its pair ties to it, which
            // holds another word (a pair switched on copies nothing of the faders it ties): the
            // console cannot hold the two apart, and keeps the word the step's writes left there,
            // as the editor does.
            toral->restoreIndParam(before.element, before.param, before.channel, ruled,
                                   mMemAPI.MAPI_dirtyAllFlags(nullptr));
            if (!before.marked)
                toral->setRestoredSendMark(before.element, before.param, before.channel, false);
        } else if (now == before.raw && pristine && online && now != ruled &&
                   !held.contains(TAddress::key(before.element, before.param, before.channel)) &&
                   !neverSent(before.element)) {
            // Put back to what it was, but the console's rules move it as the editor's did (a pair
            // switched off resets the pans it had set): it holds the ruled word until told.
            toral->setRestoredSendMark(before.element, before.param, before.channel, true);
            goingOut.insert(key);
        } else if (now == before.raw && pristine && online && now != ruled && neverSent(before.element)) {
            // Put back word for word, but a word the editor never sends (a group's fader reference)
            // is where the console's rules move it when the step's writes reach it.
            toral->restoreIndParam(before.element, before.param, before.channel, ruled,
                                   mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr));
        } else if (now == before.raw) {
            // Moved on the way and back: nothing to send, and never the value on the way. (Unless
            // this Undo wrote it back itself: the console runs only the rule that moved it away.)
            if (!before.marked && !mWrittenBack.contains(key))
                toral->setRestoredSendMark(before.element, before.param, before.channel, false);
        } else if (pristine && now != ruled && !TLinkMap::isFaderShadow(key)) {
            // Put back beside the rules: the console's own rules would not get there either.
            // (Not a backup fader word: the console writes it only through its fader, whose send
            // the last pass below follows.)
            // Where the console's rules leave the word as it was before this Undo, that word (and the
            // backup words beside a fader) is what the console holds until this goes out.
            if (!before.marked && before.raw == ruled)
                toral->sendOrder().writing(before.element, before.param, before.channel, before.raw,
                                           shadowsBeforeUndo(map, before));
            toral->setRestoredSendMark(before.element, before.param, before.channel, true);
            goingOut.insert(key);
            // A word the editor never sends (a group's fader reference) keeps what the rules
            // left, as the console's rules leave it.
            if (online && neverSent(before.element))
                toral->restoreIndParam(before.element, before.param, before.channel, ruled,
                                       mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr));
        }
    }
    if (online) {
        sendBehindRestoredTypes();
        sendBehindRestoredPanLinks();
        followRestoredEqualiserLinks(goingOut);
        tellUtilityBehindRemounts();
        sendEngineWordsBehindEffects();
    }
    if (!pristine || !online)
        return;
    QVector<QPair<TAddress::Key, int32_t>> shadows;
    for (const Before& before : qAsConst(mJournal)) {
        const TAddress::Key shadow =
            TLinkMap::shadowOf(TAddress::key(before.element, before.param, before.channel));
        const int32_t now = wordAt(before.element, before.channel, before.param, before.raw);
        if (shadow == 0 || now == before.raw ||
            held.contains(TAddress::key(before.element, before.param, before.channel)))
            continue;
        if (!copiedOver(before, now)) {
            shadows.append({shadow, now});
            continue;
        }
        // Copied over first, a fader sent itself is no change there: the console keeps the backup
        // word it held before this step. (One moved only by its partner's rule keeps what the
        // step restored; and so does one whose step never left, held by a drag.)
        if (before.marked || mMemAPI.MAPI_getIndParamDirty(before.element, before.param, before.channel,
                                                           mMemAPI.MAPI_dwFlags(nullptr), false) != kOk)
            continue;
        int se = 0, sp = 0, sc = 0;
        TAddress::split(shadow, &se, &sp, &sc);
        const int journalled = mJournalled.value(TAddress::key(se, sp, sc), -1);
        if (journalled >= 0)
            shadows.append({shadow, mJournal.at(journalled).raw});
    }
    // A backup word the step put back while no fader of its kind goes out with this Undo (a pair
    // switch's copy had moved its fader to the value it had before): no rule writes it there, and
    // the console keeps the word it held before this Undo.
    const auto marked = [&](int element, int param, int channel) {
        return mMemAPI.MAPI_getIndParamDirty(short(element), short(param), short(channel),
                                             mMemAPI.MAPI_dwFlags(nullptr), false) == kOk;
    };
    // The elements of which this Undo sends something (found once, where a backup word asks).
    std::optional<QSet<int>> elementsGoing;
    for (const Before& before : qAsConst(mJournal)) {
        const TAddress::Key key = TAddress::key(before.element, before.param, before.channel);
        if (!TLinkMap::isFaderShadow(key) ||
            wordAt(before.element, before.channel, before.param, before.raw) == before.raw)
            continue;
        if (!elementsGoing) {
            elementsGoing.emplace();
            for (const Before& other : qAsConst(mJournal))
                if (other.marked ||
                    wordAt(other.element, other.channel, other.param, other.raw) != other.raw ||
                    marked(other.element, other.param, other.channel))
                    elementsGoing->insert(other.element);
        }
        const TAddress fader = TAddress::of(TLinkMap::faderOf(key));
        const bool faderGoes = elementsGoing->contains(fader.element) ||
                               marked(fader.element, fader.param, fader.channel) ||
                               marked(fader.element, fader.param, fader.channel ^ 1);
        if (!faderGoes && !faderStillToSend(before))
            shadows.append({key, before.raw});
    }
    for (const auto& shadow : qAsConst(shadows)) {
        int e = 0, p = 0, c = 0;
        TAddress::split(shadow.first, &e, &p, &c);
        if (wordAt(e, c, p, shadow.second) == shadow.second)
            continue;
        toral->restoreIndParam(short(e), short(p), short(c), shadow.second,
                               mMemAPI.MAPI_dirtyAllFlags(nullptr));
        toral->setRestoredSendMark(short(e), short(p), short(c), false);
    }
}

void TUndoStores::openJournal(bool restoring) {
    mEditThread.store(QThread::currentThread());
    mJournal.clear();
    mJournalled.clear();
    mWritten.clear();
    mWrittenAt.clear();
    mRestoring.store(restoring);
    ensureAttached();
}

void TUndoStores::closeJournal() {
    mRestoring.store(false);
    mEditThread.store(nullptr);
    mJournal.clear();
    mJournalled.clear();
    mWritten.clear();
    mWrittenAt.clear();
}

void TUndoStores::beginEdit() {
    MemAPILockGuard lock(mMemAPI);
    if (mEditDepth.fetch_add(1) > 0)
        return;
    openJournal(false);
    mEditChanges = mChanges.load();
    mEditStamp = mStamp.load();
    mEditForeign = mForeignStores.load();
}

bool TUndoStores::openEditChanged() {
    MemAPILockGuard lock(mMemAPI);
    return mEditDepth.load() > 0 && !journalEntries().isEmpty();
}

QVector<UndoEntry> TUndoStores::journalEntries() {
    QVector<UndoEntry> entries;
    QSet<quint64> held;
    // The editor's own addresses first, in the order it wrote them: that is how undo writes them.
    for (const Written& written : qAsConst(mWritten)) {
        if (navigationOnly(written.element, written.param))
            continue;
        const quint64 key = TAddress::key(written.element, written.param, written.channel);
        const int journalled = mJournalled.value(key, -1);
        UndoEntry entry{written.element, written.channel, written.param, written.value, 0, 0, true};
        entry.left = wordAt(written.element, written.channel, written.param, 0);
        entry.stored = journalled >= 0 ? mJournal.at(journalled).raw : entry.left;
        entry.made =
            mMemAPI.MAPI_getIndParam(written.element, written.param, written.channel, false, nullptr);
        entry.hasMade = true;
        if (entry.stored == entry.left && entry.made == written.value)
            continue;
        held.insert(key);
        entries.append(entry);
    }
    for (const Before& before : qAsConst(mJournal)) {
        const quint64 key = TAddress::key(before.element, before.param, before.channel);
        const int32_t now = wordAt(before.element, before.channel, before.param, before.raw);
        if (held.contains(key) || now == before.raw || navigationOnly(before.element, before.param))
            continue;
        entries.append(
            UndoEntry{before.element, before.channel, before.param, before.raw, before.raw, now, false});
    }
    return entries;
}

bool TUndoStores::endEdit(EndEdit how) {
    MemAPILockGuard lock(mMemAPI);
    if (mEditDepth.load() == 0 || mEditDepth.fetch_sub(1) > 1)
        return false;
    UndoObject object;
    object.entries = journalEntries();
    closeJournal();
    if (object.isEmpty())
        return false;
    const bool storesChanged = mChanges.load() != mEditChanges;
    // A new edit: what was undone before it can no longer be redone over it.
    ++mChanges;
    clear(mRedo);
    object.exact = memory() != nullptr && mForeignStores.load() == mEditForeign;
    object.stampBefore = mEditStamp;
    mStamp.store(newStamp());
    object.stampAfter = mStamp.load();
    if (how == EndEdit::eDiscard || storesChanged)
        return false;
    if (how == EndEdit::eExtendTop && !mUndo.isEmpty())
        return extendTop(std::move(object));
    push(std::move(object), true, false);
    return true;
}

bool TUndoStores::extendTop(UndoObject object) {
    // The run's object keeps the values from before its first step; what this step touched for the
    // first time joins them, and every address holds what the run left.
    UndoObject& top = mUndo.last();
    QHash<quint64, int> held;
    for (int i = 0; i < top.entries.size(); ++i) {
        const UndoEntry& entry = top.entries.at(i);
        held.insert(TAddress::key(entry.element, entry.param, entry.channel), i);
    }
    for (const UndoEntry& entry : qAsConst(object.entries)) {
        const int at = held.value(TAddress::key(entry.element, entry.param, entry.channel), -1);
        if (at < 0) {
            top.entries.append(entry);
        } else if (entry.hasMade) {
            top.entries[at].made = entry.made;
            top.entries[at].hasMade = true;
        }
    }
    for (UndoEntry& entry : top.entries)
        entry.left = wordAt(entry.element, entry.channel, entry.param, entry.left);
    top.block.clear();
    top.exact = top.exact && object.exact && top.stampAfter == object.stampBefore;
    top.stampAfter = object.stampAfter;
    return true;
}

void TUndoStores::noteWrite(int element, int param, int channel) {
    if (mEditDepth.load() == 0 || mRestoring.load() || mEditThread.load() != QThread::currentThread())
        return;
    const quint64 key = TAddress::key(element, param, channel);
    if (mWrittenAt.contains(key))
        return;
    mWrittenAt.insert(key, mWritten.size());
    mWritten.append(
        Written{qint16(element), qint16(channel), qint16(param),
                mMemAPI.MAPI_getIndParam(short(element), short(param), short(channel), false, nullptr)});
}

bool TUndoStores::accountsFor(int element, int param, int channel) const {
    if ((mEditDepth.load() > 0 || mRestoring.load()) && mEditThread.load() == QThread::currentThread())
        return true;
    MemAPILockGuard lock(mMemAPI);
    // Only a snapshot an editor handed over before its write (a copy block) stands for the write
    // after it; a step an edit made accounts for nothing written once it ended.
    if (mUndo.isEmpty() || mUndo.last().block.isEmpty())
        return false;
    for (const UndoEntry& entry : mUndo.last().entries)
        if (entry.element == element && entry.param == param && entry.channel == channel)
            return true;
    return false;
}

void TUndoStores::afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) {
    const bool changesMeaning =
        UndoAddressLists::changesMeaning(int(element), int(param)) && !mRestoring.load();
    if ((!changesMeaning && !UndoEdit::watched()) ||
        wordAt(int(element), int(channel), int(param), old) == old)
        return;
    const bool ownThread = mEditThread.load() == QThread::currentThread();
    // Every store into the current image passes here (a write of a control, a rule's, a recall's):
    // one that no step accounts for is told to whoever watches for them.
    if (!((mEditDepth.load() > 0 || mRestoring.load()) && ownThread))
        UndoEdit::storeMade(*this, int(element), int(param), int(channel));
    if (!changesMeaning)
        return;
    // Inside an edit whose step keeps the address the change is that step; otherwise the steps
    // taken before it would write old values into what the addresses mean now.
    const bool journalling = mEditDepth.load() > 0 && ownThread;
    if (journalling && !navigationOnly(int(element), int(param)))
        return;
    flush();
}

void TUndoStores::noteUserChange(int element, int param) {
    if (emptiesRedo(element, param))
        noteUserChange();
}

void TUndoStores::noteUserChange() {
    if (mRestoring.load() || !NS_Utilities::mainThreadRunning())
        return;
    if (mEditDepth.load() > 0 && mEditThread.load() == QThread::currentThread())
        return;
    MemAPILockGuard lock(mMemAPI);
    if (mRedo.isEmpty())
        return;
    ++mChanges;
    clear(mRedo);
}

void TUndoStores::beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) {
    const bool journalling =
        (mEditDepth.load() > 0 || mRestoring.load()) && mEditThread.load() == QThread::currentThread();
    if (!journalling) {
        // A change that no step accounts for (the console's, a control that takes no undo): steps
        // made before it are no longer put back word for word, unless a rule cannot read it.
        if (UndoAddressLists::cannotChangeARule(int(element), int(param)))
            return;
        ++mForeignStores;
        mStamp.store(newStamp());
        return;
    }
    if (navigationOnly(int(element), int(param)))
        return;
    const quint64 key = TAddress::key(element, param, channel);
    if (mJournalled.contains(key))
        return;
    bool marked = false;
    if (CMixerMemory* mem = memory())
        if (CElement* e = mem->GetElement(element))
            marked = e->GetIndParamDirty(channel, param, ToralIMemAPI::kSendPlane, false);
    mJournalled.insert(key, mJournal.size());
    mJournal.append(Before{static_cast<qint16>(element), static_cast<qint16>(channel),
                           static_cast<qint16>(param), old, marked});
}

bool TUndoStores::navigationOnly(int element, int param) {
    // The channel selection and the navigation that follows it are where the user is, not a
    // setting: undo neither takes them back nor keeps a step for them alone. Effect Link is a
    // switch of the effect's own window, kept among the surface keys: a setting like any other.
    if (element == elem::kBackupKeySelect && param == param::kBackupKeySelect::kKeySelectEffLink)
        return false;
    return element == elem::kBackupNavigationSel || MemAPIWritePath::documentDirtyExempt(element, param);
}

bool TUndoStores::whereTheUserStands(int element, int param) {
    if (element == elem::kBackupNavigationSel)
        return true;
    if (element != elem::kBackupKeySelect)
        return false;
    namespace k = param::kBackupKeySelect;
    switch (param) {
    case k::kKeySelectFaderFlip:
    case k::kKeySelectFaderFlipSel:
    case k::kKeySelectCorvFaderFlip:
    case k::kKeySelectPeakHold:
    case k::kKeySelectPeakHoldGEQ:
    case k::kKeySelectFallTimeGEQ:
    case k::kKeySelectGEQAutoRestore:
    case k::kKeySelectPreview:
    case k::kKeySelectBlankSkip:
    case k::kKeySelectPanLink:
    case k::kKeySelectEffLink:
    case k::kKeySelectAttGain:
    case k::kKeySelectSendMode:
    case k::kKeySelectDCAAssign:
    case k::kKeySelectMuteAssign:
        return false; // the surface's settings
    default:
        return true; // the selections, layers, encoder targets and the navigation keys
    }
}

bool TUndoStores::emptiesRedo(int element, int param) {
    if (!navigationOnly(element, param))
        return true;
    // The rest of the surface keys are settings of the user's that take no step; the console's
    // facts (its model, sampling frequency, user level, the stage boxes' master phantom power)
    // are never the user's change.
    return element == elem::kBackupKeySelect && !whereTheUserStands(element, param);
}

int32_t TUndoStores::wordAt(int element, int channel, int param, int32_t otherwise) const {
    CMixerMemory* mem = memory();
    CElement* e = mem && element >= 0 ? mem->GetElement(static_cast<uint32_t>(element)) : nullptr;
    if (!e || !e->HasStorage() || channel < 0 || param < 0 || uint32_t(channel) >= e->GetNumChannels() ||
        uint32_t(param) >= e->GetNumParams())
        return otherwise;
    return e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
}

int32_t TUndoStores::flush() {
    MemAPILockGuard lock(mMemAPI);
    ++mChanges;
    // An open edit ends here without a step: a flattening or a rebuilt memory is nothing undo
    // can step back over, and the memory may be about to go.
    mEditDepth.store(0);
    closeJournal();
    mStamp.store(newStamp());
    clear(mUndo);
    clear(mRedo);
    return kOk;
}

int TUndoStores::undoCount() const {
    MemAPILockGuard lock(mMemAPI);
    return mUndo.size();
}
int TUndoStores::redoCount() const {
    MemAPILockGuard lock(mMemAPI);
    return mRedo.size();
}
