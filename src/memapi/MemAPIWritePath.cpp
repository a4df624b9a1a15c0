#include "MemAPIWritePath.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "EffectEngineDisplay.h"
#include "HeadAmpLookup.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TMarshallEvent.h"
#include "TNameObserver.h"
#include "TRecallController.h"
#include "TSendOrder.h"
#include "TStepWatch.h"
#include "TStoreSpread.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"

#include <utility>

using namespace NS_MemAPIResult;

namespace {

bool isEqElement(int element) {
    return element == elem::kInputEQ || element == elem::kMixEQ || element == elem::kMatrixEQ ||
           element == elem::kStereoEQ;
}

bool isFlattenParameter(int element, int param) {
    return isEqElement(element) && param == param::kInputEQ::kEQFlat;
}

bool isEffectPlayOrRecord(int element, int param) {
    return element == elem::kBackupEffect &&
           (param == param::kBackupEffect::kEffectPlayFlag || param == param::kBackupEffect::kEffectRecFlag);
}

// Bit 0: the user wants to be online; bit 1: the console answers.
constexpr int kModel32 = 0;
// An effect word stored without a display position under its unit's type.
constexpr int32_t kNoEffectPosition = -108;

} // namespace

bool MemAPIWritePath::isActionParameter(int element, int param) {
    return isFlattenParameter(element, param) ||
           (element == elem::kGEQ && (param == param::kGEQ::kGEQFlatL || param == param::kGEQ::kGEQFlatR)) ||
           (element == elem::kPEQ && (param == param::kPEQ::kPEQLFlat || param == param::kPEQ::kPEQRFlat)) ||
           (element == elem::kSetupCue && param == param::kSetupCue::kClearCue) ||
           (element == elem::kBackupMixMinus && param == param::kBackupMixMinus::kDoMixMinus) ||
           (element == elem::kBackupOutTrimParam && param == param::kBackupOutTrimParam::kOutPortTrimInit);
}

bool MemAPIWritePath::documentDirtyExempt(int element, int param) {
    switch (element) {
    case elem::kSetupWK370:
        return param == param::kSetupWK370::kWK370PortValidity;
    case elem::kSetupWK370Type:
    case elem::kUK_UserLevel:
    case elem::kBackupPhantomMaster:
        return param == 0;
    case elem::kBackupKeySelect:
    case elem::kBackupCurrentFs:
    case elem::kUK_Password_Admin:
    case elem::kBackupModelName:
    case elem::kCodec:
    case elem::kConsoleInfo:
        return true;
    default:
        return false;
    }
}

void MemAPIWritePath::markDocumentDirty(int element, int param) {
    if (!documentDirtyExempt(element, param) && mApi.qobject())
        mApi.qobject()->DSL_setDocumentDirty(true);
}

int MemAPIWritePath::mapSelectedChannel(int element, int param, int value) {
    if (element != elem::kBackupKeySelect || param != param::kBackupKeySelect::kKeySelectSelCh)
        return value;
    if (mApi.MAPI_getModelType(nullptr) != kModel32)
        return value;
    if (value >= 32 && value <= 39)
        return 48;
    if (value >= 40 && value <= 47)
        return 31;
    return value;
}

void MemAPIWritePath::notifyWrite(int element, int param, int channel) {
    if (mApi.MAPI_ignoreIntermediateChanges() == kOk)
        return;
    if (mApi.MAPI_suspended() == kOk) {
        TMarshallEvent::post(new TMarshallEvent(mApi.qself(), &ToralIMemAPI::triggerMemAPITask_bridge,
                                                element, param, channel));
        return;
    }
    if (mApi.closingDown())
        return;
    mApi.notifyTaskObject(element, false);
    if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

CElement* MemAPIWritePath::beginWrite(int element, int param, int channel) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return nullptr;
    CElement* e = mApi.elementObject(element);
    // A flattening parameter ends what undo can step back over.
    if (e && isFlattenParameter(element, param))
        mApi.MAPI_flushUndoBuffers();
    return e;
}

int32_t MemAPIWritePath::setIndParam(short element, short param, short channel, int value, unsigned flags,
                                     IMemAPI::EPostAction postAction) {
    CElement* e = beginWrite(element, param, channel);
    if (!e)
        return kFail;
    MemAPILockGuard lock(mApi);
    mApi.undoStores().attachJournal();
    mApi.undoStores().noteWrite(element, param, channel);
    value = mapSelectedChannel(element, param, value);
    if (mApi.MAPI_getIndParam(element, param, channel, false, nullptr) == value)
        return kOk;
    if (postAction == IMemAPI::ePostToConsole)
        mApi.undoStores().noteUserChange(element, param);
    // Effect words go through the effect engine, which applies the type's rules and sends the result.
    if (element == elem::kEffect &&
        mApi.setFxParam(element, param, channel, value, flags | ToralIMemAPI::kSendPlane)) {
        markDocumentDirty(element, param);
        notifyWrite(element, param, channel);
        return kOk;
    }
    // Only a console that is there and wanted gets changes; what is changed meanwhile leaves the two
    // apart, which the user is told when they are online together again.
    const bool online = IMemAPI::onlineBothWays(mApi.MAPI_online());
    const bool send =
        online &&
        (ToralIMemAPI::isSelectedPrmOrAlike(element, param) ? mApi.MAPI_isSelChLink(nullptr) : true);
    markDocumentDirty(element, param);
    int32_t result = kOk;
    const auto ch = static_cast<uint32_t>(channel);
    const auto p = static_cast<uint32_t>(param);
    const int32_t before = e->GetIndParamCore(ch, p);
    // What the rules move beside the address travels with its send: the console's rules move it too.
    TStoreSpread spread(send ? mApi.memory() : nullptr, ToralIMemAPI::kSendPlane);
    if (!isEffectPlayOrRecord(element, param))
        result = e->SetIndParamAndDirty(ch, p, value, flags & ~ToralIMemAPI::kSendPlane, 0);
    spread.close();
    // Writes still waiting to be sent that this write's rules moved go out with the words they
    // held: the console runs these rules on them in turn.
    const TCrossingGuard::Key self = TCrossingGuard::key(element, param, channel);
    for (TCrossingGuard::Key key : spread.moved()) {
        int movedElement = 0, movedParam = 0, movedChannel = 0;
        TCrossingGuard::address(key, &movedElement, &movedParam, &movedChannel);
        if (key != self && spread.wasMarked(key))
            mApi.sendOrder().movedWhileWaiting(movedElement, movedParam, movedChannel,
                                               spread.wordBefore(key));
    }
    // A write the engine refused or left as it was has nothing to send: marking it would send the
    // value it holds, which may be the console's own. A rule may store the word itself and still
    // answer otherwise (the monitor level does), so the word decides as well as the code.
    const bool stored =
        result == kOk || isEffectPlayOrRecord(element, param) || e->GetIndParamCore(ch, p) != before;
    if (postAction == IMemAPI::ePostToConsole && send && stored && !isEffectPlayOrRecord(element, param)) {
        // Only a write that goes out travels with what it moved: a spread kept for one that never
        // does would be stamped onto the address's next send.
        mApi.crossings().moved(element, param, channel, spread.moved());
        mApi.stepWatch().willSend(element, param, channel, before);
        // A link switch's rules ran on the value still waiting: it goes out too, before this one.
        if (TLinkMap::isSwitch(TCrossingGuard::key(element, param, channel)))
            mApi.sendOrder().keepInPlace(element, param, channel, before);
        e->SetIndParamDirty(ch, p, flags | ToralIMemAPI::kSendPlane);
        mApi.sendOrder().marked(element, param, channel);
        // A remount over the desk's, still asked for: the console resets the rack's words from
        // the module the desk mounted, which no answer about the mount tells.
        if (element == elem::kRackMount && mApi.crossings().asking(self))
            doubtUnknowable(self);
    }
    notifyWrite(element, param, channel);
    if (result == kOk && element == elem::kRackMount && param == param::kRackMount::kRackMountType)
        settleEffectUtility();
    return result;
}

void MemAPIWritePath::settleEffectUtility() {
    // A mount resets its effect unit to the defaults, whose utility word says "cannot run"; the units
    // that can run are told so as a recall tells them.
    auto* fxEngine = dynamic_cast<EffectEngineDisplay*>(&mApi.effectDisplay());
    if (!fxEngine)
        return;
    const int changed = fxEngine->settleUtility();
    for (int unit = 0; unit < 4; ++unit)
        if (changed & (1 << unit))
            notifyWrite(elem::kEffect, param::kEffect::kEffectUtility, unit);
}

int32_t MemAPIWritePath::restoreIndParam(short element, short param, short channel, int value,
                                         unsigned flags) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return kFail;
    CElement* e = mApi.elementObject(element);
    if (!e)
        return kFail;
    MemAPILockGuard lock(mApi);
    const auto ch = static_cast<uint32_t>(channel);
    const auto p = static_cast<uint32_t>(param);
    const int16_t stored = e->SetIndParamCoreComp(ch, p, value, flags & ~ToralIMemAPI::kSendPlane);
    if (stored != 0)
        return stored == kMemSameParam ? kOk : stored;
    markDocumentDirty(element, param);
    e->SetIndParamDirtyCore(ch, p, flags & ~ToralIMemAPI::kSendPlane);
    notifyWrite(element, param, channel);
    return kOk;
}

void MemAPIWritePath::setRestoredSendMark(int element, int param, int channel, bool send) {
    CElement* e = ToralIMemAPI::validAddress(element, param, channel) ? mApi.elementObject(element) : nullptr;
    if (!e)
        return;
    MemAPILockGuard lock(mApi);
    const auto ch = static_cast<uint32_t>(channel);
    const auto p = static_cast<uint32_t>(param);
    if (!send) {
        e->ResetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane);
        return;
    }
    if (IMemAPI::onlineBothWays(mApi.MAPI_online()) &&
        (ToralIMemAPI::isSelectedPrmOrAlike(element, param) ? mApi.MAPI_isSelChLink(nullptr) : true)) {
        e->SetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane);
        mApi.sendOrder().marked(element, param, channel);
    }
}

void MemAPIWritePath::sendWaiting() {
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return;
    MemAPILockGuard lock(mApi);
    TSendOrder::Address a{};
    while (mApi.sendOrder().next(&a)) {
        CElement* e = mApi.elementObject(a.element);
        const auto ch = static_cast<uint32_t>(a.channel);
        const auto p = static_cast<uint32_t>(a.param);
        if (!e || !e->GetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane, false))
            continue;
        int value = 0;
        mApi.MAPI_getIndParamDirectMemAPI(value, a.element, a.param, a.channel);
        mApi.MAPI_postParamChangeMIDImsg(a.element, a.param, a.channel, value);
        e->ResetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane);
    }
}

bool MemAPIWritePath::resolveWK370FromInpatch(short element, short param, short channel,
                                              IMemAPI::TSingleBaseAddress* address) {
    *address = IMemAPI::TSingleBaseAddress{};
    CElement* patch = mApi.elementObject(elem::kPatchInInput);
    if (!patch || channel < 0 || static_cast<uint32_t>(channel) >= patch->GetNumChannels())
        return false;
    const int32_t source =
        patch->GetIndParamCore(static_cast<uint32_t>(channel), param::kPatchInInput::kPatchIn);
    WK370Params converter{};
    bool found = false;
    mem_FindWK370FromInpatch(mApi.memory()->GetElements(), static_cast<uint16_t>(source), &converter, &found);
    if (!found)
        return false;
    if (converter.unit < kOwnHeadAmpUnit) {
        *address = IMemAPI::TSingleBaseAddress{element, static_cast<qint16>(converter.unit),
                                               static_cast<qint16>(param + converter.channel)};
        return true;
    }
    // The channel's own head amp stands in for the converter's gain and phantom power; another
    // parameter has no stand-in and stays unresolved.
    if (param == param::kWK370::kWK370Gain1)
        *address = IMemAPI::TSingleBaseAddress{elem::kInputHA, channel, param::kInputHA::kHAGain};
    else if (param == param::kWK370::kWK370Phantom1)
        *address = IMemAPI::TSingleBaseAddress{elem::kInputHA, channel, param::kInputHA::kHAPhantom};
    return true;
}

int MemAPIWritePath::getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                         IMemAPI::TSingleBaseAddress* address, int* code) {
    MemAPILockGuard lock(mApi);
    if (code)
        *code = kOk;
    IMemAPI::TSingleBaseAddress resolved;
    const bool found = mApi.memory() && resolveWK370FromInpatch(element, param, channel, &resolved);
    if (notFound && !found)
        *notFound = true;
    if (address)
        *address = resolved;
    if (resolved.element < 0)
        return 0;
    return mApi.MAPI_getIndParam(resolved.element, resolved.param, resolved.channel, false, nullptr);
}

int32_t MemAPIWritePath::setWK370FromInpatch(short element, short param, short channel, int value) {
    MemAPILockGuard lock(mApi);
    IMemAPI::TSingleBaseAddress resolved;
    if (!mApi.memory() || !resolveWK370FromInpatch(element, param, channel, &resolved) ||
        resolved.element < 0)
        return kOk;
    return mApi.MAPI_setIndParam(resolved.element, resolved.param, resolved.channel, value,
                                 ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole);
}

int32_t MemAPIWritePath::setIndParamAndDirty(short element, short param, short channel, int value,
                                             unsigned flags) {
    CElement* e = beginWrite(element, param, channel);
    if (!e)
        return kFail;
    MemAPILockGuard lock(mApi);
    mApi.undoStores().attachJournal();
    markDocumentDirty(element, param);
    return storeAndDirty(e, element, param, channel, value, flags);
}

void MemAPIWritePath::storeIncoming(int element, int param, int firstChannel, int count, const quint8* values,
                                    unsigned flags) {
    // The reader checked the address and the channels; the prologue runs once for all of them.
    CElement* e = beginWrite(element, param, firstChannel);
    if (!e)
        return;
    const ConsoleStore consoles;
    MemAPILockGuard lock(mApi);
    mApi.undoStores().attachJournal();
    markDocumentDirty(element, param);
    // A whole synchronisation asks for what it stores; an action is done, not held.
    const bool settle = !mApi.synchronisationRunning() && !isActionParameter(element, param);
    for (int i = 0; i < count; ++i) {
        const int channel = firstChannel + i;
        const int value = NS_SyncUtil::read32(values + ToralIMemAPI::kIncomingValueSize * i);
        if (!settle) {
            storeAndDirty(e, element, param, channel, value, flags);
            continue;
        }
        // The answer to a question after a late presence: a console that still holds what it held
        // before the editor's send (or an older value of the editor's) missed it, and gets it again.
        const TStepWatch::Answer answer = mApi.stepWatch().answered(
            element, param, channel, value,
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param)),
            mApi.protocolClock().nowMs());
        if (answer == TStepWatch::Answer::Missed) {
            mApi.crossings().forget(TCrossingGuard::key(element, param, channel));
            setRestoredSendMark(element, param, channel, true);
            mApi.notifyTaskObject(element, false);
            continue;
        }
        TStoreSpread spread(mApi.memory(), ToralIMemAPI::kSendPlane);
        // Marked to be sent beforehand: the store may clear that mark.
        const bool markedBefore = e->GetIndParamDirty(
            static_cast<uint32_t>(channel), static_cast<uint32_t>(param), ToralIMemAPI::kSendPlane, false);
        const auto pending = [&](TCrossingGuard::Key key) {
            if (key == TCrossingGuard::key(element, param, channel))
                return markedBefore || spread.wasMarked(key);
            if (spread.seen(key))
                return spread.wasMarked(key);
            // Outside what the change moved (a link switch): as it is marked now.
            return markedToSend(key);
        };
        heardOfDoubted(TCrossingGuard::key(element, param, channel), value);
        bool dropped = false;
        bool asked = false;
        // Taken before the store: the switch's rules may take the mark with them.
        const QVector<TCrossingGuard::Key> held =
            value != 0 && TLinkMap::isSwitch(TCrossingGuard::key(element, param, channel))
                ? heldFadersTiedBy(TCrossingGuard::key(element, param, channel))
                : QVector<TCrossingGuard::Key>();
        bool afterSwitch = false;
        const bool behindSwitch =
            mApi.crossings().asking(TCrossingGuard::key(element, param, channel), &afterSwitch) &&
            afterSwitch;
        storeAndDirty(e, element, param, channel, value, flags, [&] {
            spread.close();
            dropped = crossesOwnWrite(element, param, channel, spread.moved(), pending, &asked);
            if (!dropped)
                partnersRanAlone(element, param, channel, spread, pending, flags & ~ToralIMemAPI::kSendPlane);
            // An answer tells what a fader holds, not which rule put it there. Asked once a link
            // switch of the editor's had gone, it may be what that switch's rule copied there,
            // which leaves the backup words beside the fader and its partners as they were: here
            // they keep what the desk's change before the switch left.
            // Asked for as a word a desk's switch copied: its answer reads the copy, and which
            // fader rule wrote the backup words beside it no answer tells.
            if (!dropped && mCopyAsked.remove(TCrossingGuard::key(element, param, channel)))
                for (TCrossingGuard::Key key : spread.moved())
                    if (TLinkMap::isFaderShadow(key)) {
                        doubtUnknowable(TCrossingGuard::key(element, param, channel));
                        break;
                    }
            if (!dropped && behindSwitch && switchedOn(TCrossingGuard::key(element, param, channel)))
                for (TCrossingGuard::Key key : spread.moved())
                    if (TLinkMap::isFaderShadow(key))
                        spread.putBack(key, flags & ~ToralIMemAPI::kSendPlane);
            return !dropped;
        });
        // (Taken back here or not: at the console the switch came first.)
        if (!held.isEmpty())
            heldFadersRunOnTheLink(held, TCrossingGuard::key(element, param, channel), !dropped,
                                   flags & ~ToralIMemAPI::kSendPlane);
        if (!dropped)
            copiedOverDisputed(TCrossingGuard::key(element, param, channel), spread.moved());
        if (!dropped) {
            if (mApi.crossings().doubtConfirmed(TCrossingGuard::key(element, param, channel), value))
                mApi.recallController().offerResynchronize(TStepWatch::Reason::AnswerLost);
            continue;
        }
        // Not kept: every client sees again what it held.
        MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
        // The desk's fader ran its own rule at the console whichever came first: the word beside
        // it that no answer can tell keeps the desk's value, unless the editor's sends moved it
        // (or a user's value still to be sent will).
        const TCrossingGuard::Key shadow = TLinkMap::shadowOf(TCrossingGuard::key(element, param, channel));
        // A recall in flight that ran the rules at the console wrote the backup words from what it
        // stored there, which the answers bring; one that stored its image as it stands left every
        // backup word the desk's change moved (unless the editor's sends moved it since). With
        // both, the answer tells: the desk's own value says the change came after them, and
        // another that it came before, when no one can tell what the console left there.
        const TCrossingGuard::Key changed = TCrossingGuard::key(element, param, channel);
        const std::int64_t nowMs = mApi.protocolClock().nowMs();
        bool rawRecall = false, rulesRecall = false;
        mApi.crossings().recallsInFlight(nowMs, &rawRecall, &rulesRecall);
        bool shadowsMoved = false;
        // The editor's sends before the recall moved the change's own backup word to another value
        // than the desk's.
        bool shadowsCrossed = false;
        if (shadow != 0 && mApi.crossings().inFlightBeforeRecall(shadow, nowMs)) {
            int shadowElement = 0, shadowParam = 0, shadowChannel = 0;
            TCrossingGuard::address(shadow, &shadowElement, &shadowParam, &shadowChannel);
            const CElement* backup = mApi.elementObject(shadowElement);
            shadowsCrossed = backup && backup->GetIndParamCore(static_cast<uint32_t>(shadowChannel),
                                                               static_cast<uint32_t>(shadowParam)) != value;
        }
        for (TCrossingGuard::Key moved : spread.moved())
            if (TLinkMap::isShadow(moved)) {
                shadowsMoved = true;
                shadowsCrossed = shadowsCrossed || mApi.crossings().inFlightBeforeRecall(moved, nowMs);
            }
        const bool shadowKept =
            asked && shadow != 0 && !mApi.crossings().inFlight(shadow, nowMs) && !rulesRecall;
        const bool shadowsKept = asked && rawRecall && !rulesRecall;
        if (asked && shadowsMoved && rawRecall && rulesRecall)
            mApi.crossings().doubt(changed, value);
        // The editor's sends moved such a word too, and the recall has since rewritten what the
        // answers could tell the order by: the console alone knows which came last.
        if (asked && shadowsCrossed && rawRecall && !rulesRecall)
            mApi.recallController().offerResynchronize(TStepWatch::Reason::AnswerLost);
        const auto keep = [&](TCrossingGuard::Key moved) {
            return (shadowKept && moved == shadow) ||
                   (shadowsKept && TLinkMap::isShadow(moved) && !mApi.crossings().inFlight(moved, nowMs));
        };
        for (TCrossingGuard::Key key :
             spread.takeBack(flags & ~ToralIMemAPI::kSendPlane, ToralIMemAPI::kSendPlane, keep)) {
            int backElement = 0, backParam = 0, backChannel = 0;
            TCrossingGuard::address(key, &backElement, &backParam, &backChannel);
            mApi.notifyTaskObject(backElement, false);
            if (task)
                task->alertProxy(backElement, backParam, backChannel);
        }
    }
    if (settle)
        settleShadowDoubts();
}

void MemAPIWritePath::doubtCopiedShadows(quint64 linkSwitch, const TLinkMap& map, std::int64_t nowMs) {
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TCrossingGuard::address(linkSwitch, &switchElement, &switchParam, &switchChannel);
    const CElement* switches = mApi.elementObject(switchElement);
    if (!switches || switches->GetIndParamCore(static_cast<uint32_t>(switchChannel),
                                               static_cast<uint32_t>(switchParam)) == 0)
        return;
    // The desk made a link whose switch copies its channel's fader over the partner's, and the
    // user's fader on that channel crossed it. Taken before the switch, the fader's rule wrote only
    // its own backup word; taken after, the partner's too. The partner's fader reads the same either
    // way: only the words the desk's switch moved, which come before any answer, tell the order.
    // The user's fader on the partner's channel: the switch's copy over it leaves the backup word
    // the user's fader rule wrote, and the user's later send of the copied value (an Undo) does
    // nothing there: which came last no answer tells.
    for (TCrossingGuard::Key fader : mApi.crossings().allInFlight(nowMs, true)) {
        int element = 0, param = 0, channel = 0;
        TCrossingGuard::address(fader, &element, &param, &channel);
        if ((channel | 1) != (switchChannel | 1) || !TLinkMap::isFaderShadow(TLinkMap::shadowOf(fader)) ||
            !map.switchesOf(fader).contains(linkSwitch))
            continue;
        if (channel != switchChannel) {
            // (The partner's switch word the desk sends after it is no switch of its own.)
            if ((switchChannel & 1) == 0)
                doubtUnknowable(fader);
            continue;
        }
        const CElement* e = mApi.elementObject(element);
        if (!e || static_cast<uint32_t>(channel ^ 1) >= e->GetNumChannels())
            continue;
        ShadowDoubt doubt;
        doubt.partner = TCrossingGuard::key(element, param, channel ^ 1);
        doubt.userValue = e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
        mShadowDoubts.append(doubt);
    }
}

void MemAPIWritePath::copiedOverDisputed(quint64 changed, const QVector<quint64>& moved) {
    if (mDisputedFaders.isEmpty())
        return;
    // A recall since: the console stored its fader there as the image holds it.
    const quint64 recalls = mApi.crossings().recalls();
    for (auto it = mDisputedFaders.begin(); it != mDisputedFaders.end();)
        if (it.value() != recalls) {
            doubtUnknowable(it.key());
            it = mDisputedFaders.erase(it);
        } else {
            ++it;
        }
    if (!mApi.crossings().asking(changed))
        mDisputedFaders.remove(changed);
    if (!TLinkMap::isSwitch(changed))
        return;
    for (quint64 key : moved)
        if (mDisputedFaders.remove(key))
            doubtUnknowable(key);
}

void MemAPIWritePath::doubtUnknowable(quint64 fader) {
    ShadowDoubt doubt;
    doubt.partner = fader;
    doubt.unknowable = true;
    mShadowDoubts.append(doubt);
}

void MemAPIWritePath::heardOfDoubted(quint64 key, int32_t value) {
    for (ShadowDoubt& doubt : mShadowDoubts)
        if (doubt.partner == key) {
            if (doubt.seen++ == 0)
                doubt.first = value;
        }
}

void MemAPIWritePath::settleShadowDoubts() {
    // Once every question is answered: the words the switch moved have all come by then.
    if (mApi.crossings().openQuestions() > 0 || mApi.crossings().waitingQuestions() > 0)
        return;
    mDisputedFaders.clear();
    mCopyAsked.clear();
    // Said once for the crossings settled now.
    const bool toldAlready = std::exchange(mToldUnsettled, false);
    if (mShadowDoubts.isEmpty())
        return;
    bool told = false;
    // A word the switch moved to the user's value, then the answer: the switch came after the
    // user's fader at the console, as here.
    for (const ShadowDoubt& doubt : qAsConst(mShadowDoubts))
        told = told || doubt.unknowable || !(doubt.seen >= 2 && doubt.first == doubt.userValue);
    mShadowDoubts.clear();
    if (told && !toldAlready) {
        mApi.stepWatch().answerLost();
        if (!mApi.closingDown())
            mApi.recallController().offerResynchronize();
    }
}

void MemAPIWritePath::partnersRanAlone(int element, int param, int channel, TStoreSpread& spread,
                                       const std::function<bool(quint64)>& pending, unsigned displayPlanes) {
    // A link switch tying the change still waits to be sent: the console ran the change without the
    // link, and the switch's rule then copies it over the partner, leaving the partner's backup
    // fader word (which no question can read) as it was. The partner's own words are asked for
    // once the switch has gone.
    const TCrossingGuard::Key changed = TCrossingGuard::key(element, param, channel);
    const TLinkMap map(mApi.memory());
    // (A switch removing the link: the console ran the change on it.)
    bool switchWaits = false;
    for (TCrossingGuard::Key s : map.switchesOf(changed))
        switchWaits = switchWaits || (!spread.seen(s) && pending(s) && wordNow(s) != 0);
    if (!switchWaits)
        return;
    MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
    for (TCrossingGuard::Key key : spread.moved()) {
        if (!TLinkMap::isShadow(key) || key == TLinkMap::shadowOf(changed) ||
            !spread.putBack(key, displayPlanes))
            continue;
        int e = 0, p = 0, c = 0;
        TCrossingGuard::address(key, &e, &p, &c);
        mApi.notifyTaskObject(e, false);
        if (task)
            task->alertProxy(e, p, c);
    }
}

QVector<quint64> MemAPIWritePath::heldFadersTiedBy(quint64 linkSwitch) {
    const TLinkMap map(mApi.memory());
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TCrossingGuard::address(linkSwitch, &switchElement, &switchParam, &switchChannel);
    QVector<quint64> faders;
    for (int element : {elem::kMixFader, elem::kMatrixFader, elem::kStereoFader})
        for (int channel : {switchChannel & ~1, switchChannel | 1}) {
            const TCrossingGuard::Key fader = TCrossingGuard::key(element, 0, channel);
            if (ToralIMemAPI::validAddress(element, 0, channel) && markedToSend(fader) &&
                map.switchesOf(fader).contains(linkSwitch))
                faders.append(fader);
        }
    return faders;
}

void MemAPIWritePath::heldFadersRunOnTheLink(const QVector<quint64>& faders, quint64 linkSwitch,
                                             bool linkedHere, unsigned displayPlanes) {
    // A user's fader still to be sent when the desk's switch made a link reaches the console after
    // the switch, whose link its rule runs on there: the backup word beside the fader and the
    // partner's take the fader's value.
    const TLinkMap map(mApi.memory());
    MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TCrossingGuard::address(linkSwitch, &switchElement, &switchParam, &switchChannel);
    for (TCrossingGuard::Key fader : faders) {
        int element = 0, param = 0, channel = 0;
        TCrossingGuard::address(fader, &element, &param, &channel);
        CElement* e = mApi.elementObject(element);
        if (!e)
            continue;
        const TCrossingGuard::Key shadow = TLinkMap::shadowOf(fader);
        const int32_t value =
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
        // On the channel the switch copied over, with the value the copy wrote there: the console
        // takes the send as no change and runs no rule, and its backup word keeps whatever its
        // last fader rule wrote, which no question reads.
        if (channel != switchChannel &&
            value == e->GetIndParamCore(static_cast<uint32_t>(switchChannel), static_cast<uint32_t>(param))) {
            doubtUnknowable(fader);
            continue;
        }
        QVector<TCrossingGuard::Key> shadows{shadow};
        for (TCrossingGuard::Key partner : map.partnersOf(fader)) {
            int pe = 0, pp = 0, pc = 0;
            TCrossingGuard::address(partner, &pe, &pp, &pc);
            if (pe == element && pp == param && pc == (channel ^ 1) &&
                (!linkedHere || e->GetIndParamCore(static_cast<uint32_t>(pc), static_cast<uint32_t>(pp)) == value))
                shadows.append(TLinkMap::shadowOf(partner));
        }
        for (TCrossingGuard::Key key : shadows) {
            int se = 0, sp = 0, sc = 0;
            TCrossingGuard::address(key, &se, &sp, &sc);
            CElement* backup = mApi.elementObject(se);
            if (!backup ||
                backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)) == value)
                continue;
            backup->SetIndParamCoreComp(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp), value,
                                        displayPlanes);
            backup->SetIndParamDirtyCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp), displayPlanes);
            mApi.notifyTaskObject(se, false);
            if (task)
                task->alertProxy(se, sp, sc);
        }
    }
}

int32_t MemAPIWritePath::wordNow(quint64 key) {
    int element = 0, param = 0, channel = 0;
    TCrossingGuard::address(key, &element, &param, &channel);
    const CElement* e = ToralIMemAPI::validAddress(element, param, channel) ? mApi.elementObject(element) : nullptr;
    return e && static_cast<uint32_t>(channel) < e->GetNumChannels() &&
                   static_cast<uint32_t>(param) < e->GetNumParams()
               ? e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param))
               : 0;
}

bool MemAPIWritePath::switchedOn(quint64 key) {
    const TLinkMap map(mApi.memory());
    for (TCrossingGuard::Key s : map.switchesOf(key))
        if (wordNow(s) != 0)
            return true;
    return false;
}

bool MemAPIWritePath::markedToSend(quint64 key) {
    int element = 0, param = 0, channel = 0;
    TCrossingGuard::address(key, &element, &param, &channel);
    CElement* e = ToralIMemAPI::validAddress(element, param, channel) ? mApi.elementObject(element) : nullptr;
    return e && static_cast<uint32_t>(channel) < e->GetNumChannels() &&
           static_cast<uint32_t>(param) < e->GetNumParams() &&
           e->GetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param),
                               ToralIMemAPI::kSendPlane, false);
}

bool MemAPIWritePath::crossesOwnWrite(int element, int param, int channel, const QVector<quint64>& spread,
                                      const std::function<bool(quint64)>& pending, bool* askedOut) {
    TCrossingGuard& crossings = mApi.crossings();
    // A user's value still to be sent (here or where this change's rules reach) goes out after the
    // console's change and is the later one: the console's rules carry it to the rest, and the
    // desk's own value is never sent back.
    QVector<TCrossingGuard::Key> ask;
    TLinkMap map(mApi.memory());
    // Input channels whose link group word is on its way: the console may group them otherwise.
    QVector<int> groupsInMotion;
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    for (int c = 0; c < TLinkMap::groupChannels(); ++c) {
        const TCrossingGuard::Key word =
            TCrossingGuard::key(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c);
        if (crossings.inFlight(word, nowMs) || (pending && pending(word)))
            groupsInMotion.append(c);
    }
    map.setGroupsInMotion(groupsInMotion);
    TCrossingGuard::Links links;
    links.isSwitch = &TLinkMap::isSwitch;
    links.switchesOf = [&map](TCrossingGuard::Key key) { return map.switchesOf(key); };
    links.partnersOf = [&map](TCrossingGuard::Key key) { return map.partnersOf(key); };
    links.isShadow = &TLinkMap::isShadow;
    links.shadowOf = &TLinkMap::shadowOf;
    bool linkUnknown = false;
    const TCrossingGuard::Key changed = TCrossingGuard::key(element, param, channel);
    const bool answer = crossings.asking(changed);
    // A rack's effect word asked for before the user's remount left: the remount resets it at the
    // console after the answer was read.
    const bool rackWord = element == elem::kGEQ || element == elem::kEffect;
    bool remountSinceAsked = false;
    if (answer && rackWord)
        if (const CElement* racks = mApi.elementObject(elem::kRackMount))
            for (uint32_t c = 0; c < racks->GetNumChannels(); ++c)
                remountSinceAsked = remountSinceAsked ||
                                    crossings.sentSinceAsked(changed, TCrossingGuard::key(elem::kRackMount, 0,
                                                                                          static_cast<int>(c)));
    const TCrossingGuard::Verdict verdict =
        crossings.judge(changed, spread, pending, nowMs, &ask, links, &linkUnknown);
    // A desk's change of a word a link ties, within a round trip of a desk's change of that link's
    // switch that the editor did not take as it came: which link state the console ran it on (and
    // so what it moved beside it there) no message tells; its partners are asked for.
    if (!answer) {
        if (TLinkMap::isSwitch(changed)) {
            if (verdict != TCrossingGuard::Verdict::Store)
                mDeskSwitchAt.insert(changed, nowMs);
        } else {
            bool nearSwitch = false;
            for (TCrossingGuard::Key s : map.switchesOf(changed)) {
                const auto at = mDeskSwitchAt.constFind(s);
                nearSwitch = nearSwitch || (at != mDeskSwitchAt.constEnd() &&
                                            nowMs - at.value() <= TCrossingGuard::kRoundTripMs);
            }
            if (nearSwitch)
                for (TCrossingGuard::Key k : map.partnersOf(changed))
                    if (k != changed && !TLinkMap::isShadow(k) && !ask.contains(k) && !crossings.asking(k))
                        ask.append(k);
        }
    }
    // (A switch word the editor already holds, such as the partner's that the switch's rule moved,
    // made no link here; unless the user's own same switch is on its way, which the desk's beat.)
    // Taken as it came too (as the answer about the desk's earlier switch): the user's faders in
    // flight met its copy at the console in an order no message tells.
    if ((verdict == TCrossingGuard::Verdict::Ask || verdict == TCrossingGuard::Verdict::Store) &&
        TLinkMap::isSwitch(changed) &&
        (spread.contains(changed) || crossings.allInFlight(nowMs, true).contains(changed)))
        doubtCopiedShadows(changed, map, nowMs);
    // A desk's link switch taken back here: what its rule copied or cleared is asked for too, as the
    // console's rule moved it there whatever the switch's answer says now (the desk may have
    // switched it back since, which copies nothing back).
    // What it copies from a word still in question (or on its way) is asked for as well: the copy
    // here used the editor's word, the console's its own.
    if (verdict == TCrossingGuard::Verdict::Ask && TLinkMap::isSwitch(changed) && spread.contains(changed)) {
        QVector<TCrossingGuard::Key> copied = spread;
        for (TCrossingGuard::Key key : crossings.openKeys() + crossings.allInFlight(nowMs))
            if (!TLinkMap::isSwitch(key) && map.switchesOf(key).contains(changed))
                copied += map.partnersOf(key);
        for (TCrossingGuard::Key key : copied)
            if (key != changed && !TLinkMap::isShadow(key) && !TLinkMap::isSwitch(key) && !ask.contains(key)) {
                ask.append(key);
                mCopyAsked.insert(key);
            }
    }
    // A remount crossing the other side's: the console reset the rack's words from the module it
    // held then, which the answer about the mount does not tell.
    if (verdict == TCrossingGuard::Verdict::Ask && element == elem::kRackMount)
        doubtUnknowable(changed);
    // An input's link group word and an input fader crossed: the group's rule keeps each member's
    // fader reference word from the faders as it met them, which no question reads.
    if (verdict == TCrossingGuard::Verdict::Ask && (element == elem::kInputFader || element == elem::kGroupID_Input)) {
        const int other = element == elem::kInputFader ? elem::kGroupID_Input : elem::kInputFader;
        for (TCrossingGuard::Key key : crossings.allInFlight(nowMs, true)) {
            int e = 0, p = 0, c = 0;
            TCrossingGuard::address(key, &e, &p, &c);
            linkUnknown = linkUnknown || e == other;
        }
    }
    // Which link state the console ran the change on no question tells: the user is told.
    if (linkUnknown && !mLinkUnknownTold) {
        mLinkUnknownTold = true;
        mToldUnsettled = true;
        mApi.stepWatch().answerLost();
        if (!mApi.closingDown())
            mApi.recallController().offerResynchronize();
    }
    // Which of the two the console took last only the console can say.
    bool asked = false;
    // The desk's own fader (or pan) crossed the user's: which came last decides the backup word
    // beside it, which the answer tells only while no link rule or recall has copied over it since.
    if (verdict == TCrossingGuard::Verdict::Ask && TLinkMap::isShadow(TLinkMap::shadowOf(changed)))
        mDisputedFaders.insert(changed, crossings.recalls());
    for (TCrossingGuard::Key key : ask) {
        // A backup fader word beside the change is asked for through its fader.
        if (key != changed && TLinkMap::isShadow(key))
            continue;
        int e = 0, p = 0, c = 0;
        TCrossingGuard::address(key, &e, &p, &c);
        asked = mApi.askCrossed(static_cast<short>(e), static_cast<short>(p), static_cast<short>(c)) == kOk ||
                asked;
    }
    if (crossings.openQuestions() == 0)
        mLinkUnknownTold = false;
    // The desk made or removed a link that the user's values still to be sent reach: the console
    // runs them on its link, here they ran on the editor's. What they reach there is asked for
    // once they have gone.
    if ((verdict == TCrossingGuard::Verdict::Store || verdict == TCrossingGuard::Verdict::Keep) &&
        TLinkMap::isSwitch(changed)) {
        QVector<TCrossingGuard::Key> waitFor, keys;
        for (const TSendOrder::Address& a : mApi.sendOrder().waiting()) {
            const TCrossingGuard::Key k = TCrossingGuard::key(a.element, a.param, a.channel);
            if (k == changed || TLinkMap::isSwitch(k) || !map.switchesOf(k).contains(changed))
                continue;
            waitFor.append(k);
            for (TCrossingGuard::Key tied : QVector<TCrossingGuard::Key>{k} + map.partnersOf(k))
                if (!keys.contains(tied))
                    keys.append(tied);
        }
        crossings.askOnceSent(waitFor, keys);
    }
    // A desk's own fader, in flight as the user's switch copied over it, ran its rule there before
    // the copy, writing the backup word beside it; a word the desk's switch copied there wrote
    // none. No message tells the two apart: where the word beside it differs from the fader's
    // (moved by a store taken back, or untouched by a store of the value held), it is unknowable.
    const TCrossingGuard::Key shadow = TLinkMap::shadowOf(changed);
    if (!answer && TLinkMap::isFaderShadow(shadow) &&
        (((verdict == TCrossingGuard::Verdict::Follow || verdict == TCrossingGuard::Verdict::Ask) &&
          spread.contains(shadow)) ||
         (!spread.contains(changed) && wordNow(shadow) != wordNow(changed)))) {
        const QVector<TCrossingGuard::Key> sent = crossings.allInFlight(nowMs, true);
        for (TCrossingGuard::Key s : map.switchesOf(changed))
            if (sent.contains(s)) {
                doubtUnknowable(changed);
                break;
            }
    }
    if (verdict == TCrossingGuard::Verdict::Store && remountSinceAsked &&
        mApi.askCrossed(static_cast<short>(element), static_cast<short>(param), static_cast<short>(channel)) ==
            kOk) {
        *askedOut = true;
        return true;
    }
    if (verdict == TCrossingGuard::Verdict::Store && rackWord) {
        // A remount of the user's still to be sent resets it at the console after this: the
        // editor's word stays, and the console's is asked for once the remount has gone.
        QVector<TCrossingGuard::Key> remounts;
        if (const CElement* racks = mApi.elementObject(elem::kRackMount))
            for (uint32_t c = 0; c < racks->GetNumChannels(); ++c)
                if (markedToSend(TCrossingGuard::key(elem::kRackMount, 0, static_cast<int>(c))))
                    remounts.append(TCrossingGuard::key(elem::kRackMount, 0, static_cast<int>(c)));
        if (!remounts.isEmpty()) {
            crossings.askOnceSent(remounts, {changed});
            *askedOut = false;
            return true;
        }
    }
    if (verdict == TCrossingGuard::Verdict::Store && rackWord && !answer) {
        // A remount of the user's on its way resets a rack's effect words at the console after
        // whatever the desk moved there: the desk's word is asked for, not stored (its answer is).
        bool remounting = false;
        for (TCrossingGuard::Key key : crossings.allInFlight(nowMs, true)) {
            int e = 0, p = 0, c = 0;
            TCrossingGuard::address(key, &e, &p, &c);
            remounting = remounting || e == elem::kRackMount;
        }

        if (remounting && mApi.askCrossed(static_cast<short>(element), static_cast<short>(param),
                                          static_cast<short>(channel)) == kOk) {
            *askedOut = true;
            return true;
        }
    }
    if (verdict == TCrossingGuard::Verdict::Store)
        return false;
    // A word a switch's rule may have moved tells nothing of the fader rule's word beside it.
    if (verdict == TCrossingGuard::Verdict::Follow) {
        *askedOut = false;
        return true;
    }
    // An answer or a desk change, which no one can tell yet: nothing says the console ran the
    // fader rule, and every word goes back.
    if (verdict == TCrossingGuard::Verdict::Wait) {
        *askedOut = false;
        return true;
    }
    *askedOut = verdict == TCrossingGuard::Verdict::Ask && asked;
    // Nothing could be asked: the change is all there is to go by.
    return verdict == TCrossingGuard::Verdict::Keep || asked;
}

int32_t MemAPIWritePath::storeAndDirty(CElement* e, int element, int param, int channel, int value,
                                       unsigned flags, const std::function<bool()>& kept) {
    value = mapSelectedChannel(element, param, value);
    // Effect words are stored through their display position, under the effect type's rules.
    auto* fxEngine = dynamic_cast<EffectEngineDisplay*>(&mApi.effectDisplay());
    bool shownTwice = false;
    int16_t result = 0;
    if (fxEngine && element == elem::kEffect && param >= param::kEffect::kEffectParam1 &&
        param <= param::kEffect::kEffectParam32) {
        if (fxEngine->storeFxParamAndDirty(param, channel, value, flags, &shownTwice) != 0)
            return kNoEffectPosition;
    } else {
        result = e->SetIndParamAndDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), value,
                                        flags, 0);
        if (result != 0 && result != kMemSameParam)
            return result;
    }
    if (isActionParameter(element, param) && !(flags & ToralIMemAPI::kSendPlane))
        e->ResetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param),
                              ToralIMemAPI::kSendPlane);
    // Nothing is told (nor sent with the group and pair spread) of a store that is taken back.
    if (kept && !kept())
        return result;
    MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
    if (mApi.getGroupPairEnable()) {
        mApi.notifyTaskObject(element, true);
    } else if (CElement* library = mApi.elementObject(elem::kBackupLibrary)) {
        const auto editFlag = static_cast<uint32_t>(param::kBackupLibrary::kLibEditFlag);
        if (library->GetIndParamDirty(0, editFlag, ToralIMemAPI::kDisplayPlane, true) && task)
            task->alertProxy(elem::kBackupLibrary, param::kBackupLibrary::kLibEditFlag, 0);
    }
    if (task) {
        task->alertProxy(element, param, channel);
        if (shownTwice && param < param::kEffect::kEffectParam32)
            task->alertProxy(element, param + 1, channel);
    }
    return result;
}

int32_t MemAPIWritePath::setIndString(short element, short firstParam, short lastParam, short channel,
                                      QString text, unsigned flags, IMemAPI::EPostAction postAction) {
    MemAPILockGuard lock(mApi);
    mApi.MAPI_suspendNotifications(true);
    for (int group = 0; firstParam + group <= lastParam; ++group)
        mApi.MAPI_setIndParam(element, static_cast<short>(firstParam + group), channel,
                              TNameObserver::packWord(text, group * 4, false), flags, postAction);
    mApi.MAPI_suspendNotifications(false);
    return kOk;
}

QString MemAPIWritePath::getIndString(short element, short firstParam, short lastParam, short channel,
                                      int* code) {
    MemAPILockGuard lock(mApi);
    QString text;
    for (int p = firstParam; p <= lastParam; ++p)
        text += TNameObserver::unpackWord(
            mApi.MAPI_getIndParam(element, static_cast<short>(p), channel, false, nullptr));
    if (code)
        *code = kOk;
    return text;
}
