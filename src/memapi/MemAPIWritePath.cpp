#include "MemAPIWritePath.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "EffectEngineDisplay.h"
#include "FxVocabulary.h"
#include "HeadAmpLookup.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TMIDIProxyInOut.h"
#include "TMarshallEvent.h"
#include "TNameObserver.h"
#include "TRecallController.h"
#include "TSendOrder.h"
#include "TStepWatch.h"
#include "TStoreSpread.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"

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

TSendOrder::Words MemAPIWritePath::shadowsBefore(TAddress::Key fader, const TStoreSpread& spread) {
    TSendOrder::Words words;
    if (TLinkMap::shadowOf(fader) == 0)
        return words;
    for (TAddress::Key k : QVector<TAddress::Key>{fader} + TLinkMap(mApi.memory()).partnersOf(fader)) {
        const TAddress::Key shadow = TLinkMap::shadowOf(k);
        int se = 0, sp = 0, sc = 0;
        TAddress::split(shadow, &se, &sp, &sc);
        const CElement* backup = shadow != 0 ? mApi.elementObject(se) : nullptr;
        if (!backup || static_cast<uint32_t>(sc) >= backup->GetNumChannels() ||
            static_cast<uint32_t>(sp) >= backup->GetNumParams())
            continue;
        words.append({shadow, spread.seen(shadow) ? spread.wordBefore(shadow)
                                                  : backup->GetIndParamCore(static_cast<uint32_t>(sc),
                                                                            static_cast<uint32_t>(sp))});
    }
    return words;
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
    if (element == elem::kEffect && param == param::kEffect::kEffectType)
        mJudge.typeHeld(channel, mApi.MAPI_getIndParam(element, param, channel, false, nullptr), value);
    if (postAction == IMemAPI::ePostToConsole)
        mApi.undoStores().noteUserChange(element, param);
    // Effect words go through the effect engine, which applies the type's rules and sends the result.
    if (element == elem::kEffect &&
        mApi.setFxParam(element, param, channel, value, flags | ToralIMemAPI::kSendPlane)) {
        markDocumentDirty(element, param);
        // (In its turn among the writes, as any other: before what a step writes after it.)
        if (postAction == IMemAPI::ePostToConsole && IMemAPI::onlineBothWays(mApi.MAPI_online()) &&
            e->GetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param),
                                ToralIMemAPI::kSendPlane, false))
            mApi.sendOrder().marked(element, param, channel);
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
    const TAddress::Key self = TAddress::key(element, param, channel);
    for (TAddress::Key key : spread.moved()) {
        int movedElement = 0, movedParam = 0, movedChannel = 0;
        TAddress::split(key, &movedElement, &movedParam, &movedChannel);
        if (key != self && spread.wasMarked(key))
            mApi.sendOrder().movedWhileWaiting(movedElement, movedParam, movedChannel,
                                               spread.wordBefore(key));
        else if (key != self)
            mApi.sendOrder().movedBeforeSent(movedElement, movedParam, movedChannel, spread.wordBefore(key),
                                             element, param, channel);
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
        mJudge.userCopiedOverDisputed(self, spread.moved());
        mJudge.userLinkedOverAsked(self);
        // A link switch's rules ran on the value still waiting: it goes out too, before this one.
        // So does a value still waiting under a link switch written after it: the console runs it
        // on the link as it was, as the editor did.
        if (TLinkMap::isSwitch(self)) {
            mApi.sendOrder().keepInPlace(element, param, channel, before);
        } else if (mApi.sendOrder().contains(element, param, channel)) {
            for (TAddress::Key s : TLinkMap(mApi.memory()).switchesOf(self)) {
                if (mApi.sendOrder().waitsBefore(TAddress{element, param, channel}, TAddress::of(s))) {
                    mApi.sendOrder().keepInPlace(element, param, channel, before);
                    break;
                }
            }
        }
        e->SetIndParamDirty(ch, p, flags | ToralIMemAPI::kSendPlane);
        const bool waited = mApi.sendOrder().contains(element, param, channel);
        mApi.sendOrder().writing(element, param, channel, before, shadowsBefore(self, spread));
        mApi.sendOrder().marked(element, param, channel);
        if (waited)
            heldFaderWrittenAgain(self, element, param, channel, e->GetIndParamCore(ch, p));
        // A remount over the desk's, still asked for: the console resets the rack's words from
        // the module the desk mounted, which no answer about the mount tells.
        if (element == elem::kRackMount && mApi.crossings().asking(self))
            mJudge.doubtUnknowable(self);
    }
    notifyWrite(element, param, channel);
    if (result == kOk && element == elem::kRackMount && param == param::kRackMount::kRackMountType)
        settleEffectUtility();
    return result;
}

void MemAPIWritePath::heldFaderWrittenAgain(TAddress::Key fader, int element, int param, int channel,
                                            int32_t value) {
    if (TLinkMap::shadowOf(fader) == 0)
        return;
    // The console holds the desk's value or the one a recall stored over it: whether this send
    // runs the fader's rule there, and so what the backup words beside it hold, no answer tells.
    if (mApi.sendOrder().unsure(element, param, channel)) {
        tellUnknowable(fader);
        return;
    }
    // Nothing goes out: the send would be no change there, and a desk's change crossing it would
    // be judged against a rule that never ran. The editor's rule wrote the backup words with each
    // value on the way; the console's keep what it held before them.
    // A pair switched on ahead of it leaves it at this value there before it arrives, whatever the
    // console held.
    const bool copied = copiedOverAhead(fader, element, param, channel, value);
    std::int32_t console = 0;
    TSendOrder::Words shadows;
    if (!copied && (!mApi.sendOrder().consoleWord(element, param, channel, &console) || console != value))
        return;
    const bool shadowsKnown = mApi.sendOrder().consoleShadows(element, param, channel, &shadows);
    if (!shadowsKnown && !copied)
        return;
    // (Not where an earlier value of it goes out first, nor where a partner or a link switch of it
    // waits too: the console runs their rules on the values on the way. A copy runs none.)
    const TLinkMap map(mApi.memory());
    const QVector<TAddress::Key> tied =
        map.partnersOf(fader) + (copied ? QVector<TAddress::Key>() : map.switchesOf(fader));
    for (const TSendOrder::Address& a : mApi.sendOrder().waiting()) {
        const TAddress::Key k = TAddress::key(a.element, a.param, a.channel);
        if (k == fader ? a.held : tied.contains(k))
            return;
    }
    // The backup words the console holds are not known (a desk's move since wrote them there): the
    // editor's rule wrote them with this value, the console's runs on nothing.
    if (!shadowsKnown) {
        tellUnknowable(fader);
        return;
    }
    mApi.sendOrder().notGoing(element, param, channel);
    setRestoredSendMark(element, param, channel, false);
    for (const auto& shadow : qAsConst(shadows)) {
        int se = 0, sp = 0, sc = 0;
        TAddress::split(shadow.first, &se, &sp, &sc);
        const CElement* backup = mApi.elementObject(se);
        if (!backup || static_cast<uint32_t>(sc) >= backup->GetNumChannels() ||
            static_cast<uint32_t>(sp) >= backup->GetNumParams() ||
            backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)) == shadow.second)
            continue;
        restoreIndParam(short(se), short(sp), short(sc), shadow.second, mApi.MAPI_dirtyAllFlags(nullptr));
        setRestoredSendMark(se, sp, sc, false);
    }
}

bool MemAPIWritePath::copiedOverAhead(TAddress::Key fader, int element, int param, int channel,
                                      int32_t value) {
    const int source = channel ^ 1;
    const CElement* e = mApi.elementObject(element);
    if ((channel & 1) == 0 || !e || static_cast<uint32_t>(channel) >= e->GetNumChannels() ||
        mApi.sendOrder().contains(element, param, source) ||
        mApi.crossings().asking(TAddress::key(element, param, source)))
        return false;
    // The copy reads the partner's word there: the one a waiting write (this fader's, on the pair
    // here) moved it from, or else the editor's.
    std::int32_t copied = e->GetIndParamCore(static_cast<uint32_t>(source), static_cast<uint32_t>(param));
    mApi.sendOrder().heldThere(element, param, source, &copied);
    if (copied != value)
        return false;
    const QVector<TSendOrder::Address> waiting = mApi.sendOrder().waiting();
    const TLinkMap map(mApi.memory());
    for (TAddress::Key s : map.switchesOf(fader)) {
        int se = 0, sp = 0, sc = 0;
        TAddress::split(s, &se, &sp, &sc);
        const CElement* pair = mApi.elementObject(se);
        if (!map.copiesOnto(s, fader) || !pair || static_cast<uint32_t>(sc) >= pair->GetNumChannels())
            continue;
        const std::int32_t now = pair->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp));
        for (const TSendOrder::Address& a : waiting)
            if (TAddress::key(a.element, a.param, a.channel) == s && (a.held ? a.value : now) != 0)
                return true;
    }
    return false;
}

bool MemAPIWritePath::partnerShadowApart(TAddress::Key fader, int32_t value, const TStoreSpread& spread) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(fader, &element, &param, &channel);
    const TAddress::Key partner = TAddress::key(element, param, channel ^ 1);
    const TAddress::Key shadow = TLinkMap::shadowOf(partner);
    // (Only where the recall switched the pair: else the console's pair was as here.)
    const TLinkMap map(mApi.memory());
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    bool switched = false;
    for (TAddress::Key s : map.switchesOf(fader))
        switched = switched || mApi.crossings().switchedByRecall(s, nowMs);
    if (shadow == 0 || !switched || !map.partnersOf(fader).contains(partner))
        return false;
    int se = 0, sp = 0, sc = 0;
    TAddress::split(shadow, &se, &sp, &sc);
    const CElement* backup = mApi.elementObject(se);
    if (!backup || static_cast<uint32_t>(sc) >= backup->GetNumChannels())
        return false;
    const int32_t before =
        spread.moved().contains(shadow)
            ? spread.wordBefore(shadow)
            : backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp));
    return before != value;
}

bool MemAPIWritePath::pairOffBothSides(TAddress::Key changed) {
    const QVector<TAddress::Key> switches = TLinkMap(mApi.memory()).switchesOf(changed);
    if (switches.isEmpty())
        return false;
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    for (TAddress::Key s : switches) {
        int se = 0, sp = 0, sc = 0;
        TAddress::split(s, &se, &sp, &sc);
        const CElement* e = mApi.elementObject(se);
        if (se == elem::kGroupID_Input || se == elem::kGroupSelectorMask || !e ||
            static_cast<uint32_t>(sc) >= e->GetNumChannels() ||
            e->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)) != 0 ||
            mJudge.markedToSend(s) || mApi.sendOrder().contains(se, sp, sc) ||
            mApi.crossings().inFlight(s, nowMs) || mApi.crossings().asking(s))
            return false;
    }
    return true;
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
        mApi.crossings().notSent(element, param, channel);
        return;
    }
    if (IMemAPI::onlineBothWays(mApi.MAPI_online()) &&
        (ToralIMemAPI::isSelectedPrmOrAlike(element, param) ? mApi.MAPI_isSelChLink(nullptr) : true)) {
        e->SetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane);
        mApi.sendOrder().marked(element, param, channel);
    }
}

void MemAPIWritePath::synchronised() {
    // Under the lock, as every change from the console is judged: none meets half of it.
    MemAPILockGuard lock(mApi);
    mApi.stepWatch().synchronised();
    mApi.crossings().clear();
    mJudge.reset();
    if (MemAPILibraries* libraries = mApi.libraries())
        libraries->crossing().reset();
}

void MemAPIWritePath::doubtUnknowable(TAddress::Key key) {
    MemAPILockGuard lock(mApi);
    mJudge.doubtUnknowable(key);
}

void MemAPIWritePath::tellUnknowable(TAddress::Key key) {
    MemAPILockGuard lock(mApi);
    mJudge.doubtUnknowable(key);
    mJudge.settleShadowDoubts();
}

void MemAPIWritePath::questionUnanswered(TAddress::Key key) {
    MemAPILockGuard lock(mApi);
    mJudge.closureLost(key);
}

void MemAPIWritePath::questionsChecked() {
    MemAPILockGuard lock(mApi);
    mJudge.askQuietClosures();
}

void MemAPIWritePath::askedAbout(int element, int param, int channel) {
    MemAPILockGuard lock(mApi);
    mJudge.askedAbout(TAddress::key(element, param, channel));
}

void MemAPIWritePath::sendWaiting() {
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return;
    MemAPILockGuard lock(mApi);
    TSendOrder::Address a{};
    while (takeNextSend(&a)) {
        CElement* e = mApi.elementObject(a.element);
        const auto ch = static_cast<uint32_t>(a.channel);
        const auto p = static_cast<uint32_t>(a.param);
        if (!e || !e->GetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane, false))
            continue;
        // (As the task sends them.)
        if (!MemAPITask::sendInTurn(mApi, a.element, a.param, a.channel, a.held ? &a.value : nullptr,
                                    a.held && mApi.sendOrder().contains(a.element, a.param, a.channel)))
            e->ResetIndParamDirty(ch, p, ToralIMemAPI::kSendPlane);
    }
}

bool MemAPIWritePath::takeNextSend(TSendOrder::Address* a) {
    if (!mApi.sendOrder().next(a))
        return false;
    if (mJudge.markedToSend(TAddress::key(a->element, a->param, a->channel))) {
        mApi.stepWatch().leaving(a->element, a->param, a->channel, a->consoleKnown ? &a->console : nullptr);
    } else {
        mApi.stepWatch().leaving(a->element, a->param, a->channel, nullptr);
        mApi.crossings().notSent(a->element, a->param, a->channel);
    }
    return true;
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
    const TMIDIProxyInOut* port = mApi.MAPI_ioProxy(0);
    const std::uint64_t inHand = port ? port->packetInHand() : 0;
    for (int i = 0; i < count; ++i) {
        const int channel = firstChannel + i;
        const int value = NS_SyncUtil::read32(values + ToralIMemAPI::kIncomingValueSize * i);
        if (!settle) {
            storeAndDirty(e, element, param, channel, value, flags);
            continue;
        }
        // Come in before the question about the word left, or the answer to a request that left
        // before something of the word's closure was sent while a later request is on its way: the
        // console's word from before, judged as a desk's change. The question stays open for the
        // answer still to come (or is asked again once due).
        const TAddress::Key word = TAddress::key(element, param, channel);
        if (mApi.crossings().asking(word)) {
            const TLinkMap map(mApi.memory());
            mApi.crossings().notTheAnswer(
                word, inHand, QVector<TAddress::Key>{word} + map.partnersOf(word) + map.switchesOf(word));
        }
        // The answer to a question after a late presence: a console that holds an older value of the
        // editor's missed the last, and gets it again; one that holds what it held before the send
        // keeps it, and the editor its own, as the user was told they may differ.
        const TStepWatch::Answer answer = mApi.stepWatch().answered(
            element, param, channel, value,
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param)),
            mApi.protocolClock().nowMs());
        if (answer == TStepWatch::Answer::Missed || answer == TStepWatch::Answer::Unsure) {
            mApi.crossings().forget(TAddress::key(element, param, channel));
            if (answer == TStepWatch::Answer::Unsure)
                continue;
            setRestoredSendMark(element, param, channel, true);
            mApi.notifyTaskObject(element, false);
            continue;
        }
        TStoreSpread spread(mApi.memory(), ToralIMemAPI::kSendPlane);
        // Marked to be sent beforehand: the store may clear that mark.
        const bool markedBefore = e->GetIndParamDirty(
            static_cast<uint32_t>(channel), static_cast<uint32_t>(param), ToralIMemAPI::kSendPlane, false);
        const auto pending = [&](TAddress::Key key) {
            if (key == TAddress::key(element, param, channel))
                return markedBefore || spread.wasMarked(key);
            if (spread.seen(key))
                return spread.wasMarked(key);
            // Outside what the change moved (a link switch): as it is marked now.
            return mJudge.markedToSend(key);
        };
        mJudge.heardOfDoubted(TAddress::key(element, param, channel), value);
        // The word the console held there already: no rule of it ran there.
        std::int32_t there = 0;
        const bool noChangeThere =
            mApi.sendOrder().heldThere(element, param, channel, &there) && there == value;
        mApi.sendOrder().consoleTold(element, param, channel, value);
        if (!noChangeThere && TLinkMap::shadowOf(TAddress::key(element, param, channel)) != 0)
            mApi.sendOrder().shadowWritten(TLinkMap::shadowOf(TAddress::key(element, param, channel)));
        // The editor's recalls on their way as the change came.
        const std::int64_t nowMs = mApi.protocolClock().nowMs();
        bool rawRecall = false, rulesRecall = false;
        mApi.crossings().recallsInFlight(nowMs, &rawRecall, &rulesRecall);
        if (rawRecall || rulesRecall)
            mApi.sendOrder().consoleUnsure(element, param, channel);
        // The desk's pair switch and the editor's recall crossed: the switch's copy writes no
        // backup fader word, the recall's rules and the desk's faders do, and in which order they
        // ran there no answer tells.
        if ((rawRecall || rulesRecall) && TLinkMap::isSwitch(TAddress::key(element, param, channel)) &&
            !mApi.crossings().asking(TAddress::key(element, param, channel)))
            mJudge.doubtUnknowable(TAddress::key(element, param, channel));
        bool dropped = false;
        bool asked = false;
        // Taken before the store: the switch's rules may take the mark with them.
        const QVector<TAddress::Key> held =
            value != 0 && TLinkMap::isSwitch(TAddress::key(element, param, channel))
                ? mJudge.heldFadersTiedBy(TAddress::key(element, param, channel))
                : QVector<TAddress::Key>();
        const QVector<TAddress::Key> heldUnlinked =
            value == 0 && TLinkMap::isSwitch(TAddress::key(element, param, channel))
                ? mJudge.heldFadersTiedBy(TAddress::key(element, param, channel))
                : QVector<TAddress::Key>();
        if (value == 0)
            mJudge.sentFadersRanOnTheLink(TAddress::key(element, param, channel));
        // An answer read before the user's write of the fader (or of a partner its rule reaches)
        // went out: that write's rule came later at the console and wrote the backup word beside it.
        const bool answered = mApi.crossings().asking(TAddress::key(element, param, channel));
        bool answerBeforeUsersWrite = false;
        if (answered)
            for (TAddress::Key k :
                 QVector<TAddress::Key>{TAddress::key(element, param, channel)} +
                     TLinkMap(mApi.memory()).partnersOf(TAddress::key(element, param, channel)))
                answerBeforeUsersWrite =
                    answerBeforeUsersWrite ||
                    mApi.crossings().sentSinceAsked(TAddress::key(element, param, channel), k);
        bool afterSwitch = false;
        const bool behindSwitch =
            mApi.crossings().asking(TAddress::key(element, param, channel), &afterSwitch) && afterSwitch;
        // An effect word its unit's type shows nowhere is stored nowhere: its answer settles its
        // question all the same.
        const bool storedNowhere =
            element == elem::kEffect &&
            fx::storedNowhere(e->GetIndParamCore(static_cast<uint32_t>(channel),
                                                 static_cast<uint32_t>(param::kEffect::kEffectType)),
                              element, param);
        bool judged = false;
        QVector<TAddress::Key> askAgain;
        // (An answer the console's one-sided rules left is taken as read; so is a link word the
        // console cleared, which may be its remount's one-sided clear rather than an unlink; and an
        // equaliser's link or type from the console while its pair is being reconciled: a link's copy
        // there may have written it, which ran no rule of it (a type's remount), and its rule here
        // would run on words the console may hold otherwise. What its rule writes is asked for.)
        const bool equaliserWord =
            element == elem::kGEQ && (param == param::kGEQ::kGEQLink || param == param::kGEQ::kGEQType);
        const bool asRead =
            TLinkMap::readAsItStands(word) && (answered || (param == param::kGEQ::kGEQLink && value == 0) ||
                                               (equaliserWord && mJudge.equaliserPairInQuestion(channel)));
        const std::int32_t heldBefore =
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
        const auto judge = [&] {
            judged = true;
            spread.close();
            // An answer that remounts a rack here (its mount, or its equaliser's type) over an
            // equaliser word the user sent once the question was first asked: the desk's remount that
            // raised the question came before, so there that word came after it, and stands.
            const auto remounts = [&](TAddress::Key key) {
                const TAddress at = TAddress::of(key);
                return (at.element == elem::kGEQ || at.element == elem::kPEQ) &&
                       (TLinkMap::mountsOf(key).contains(word) ||
                        word == TAddress::key(elem::kGEQ, param::kGEQ::kGEQType, at.channel));
            };
            QVector<TAddress::Key> sentAfterRemount;
            if (answered)
                for (TAddress::Key key : spread.moved())
                    if (key != word && remounts(key) && mApi.crossings().sentItselfSinceFirstAsked(word, key))
                        sentAfterRemount.append(key);
            dropped = mJudge.crossesOwnWrite(element, param, channel, value,
                                             spread.seen(word) ? spread.wordBefore(word) : value,
                                             spread.moved(), pending, &asked);
            if (!dropped)
                for (TAddress::Key key : sentAfterRemount) {
                    spread.putBack(key, flags & ~ToralIMemAPI::kSendPlane);
                    // (A band's gain there counted among the bands a 15-band unit has left on its
                    // side, which the remount here reset: asked for.)
                    const TAddress at = TAddress::of(key);
                    if (at.element == elem::kGEQ && at.param >= param::kGEQ::kGEQGainL1 &&
                        at.param <= param::kGEQ::kGEQGainR31)
                        askAgain.append(TAddress::key(elem::kGEQ,
                                                      at.param < param::kGEQ::kGEQGainR1
                                                          ? param::kGEQ::kAvailableBandsL
                                                          : param::kGEQ::kAvailableBandsR,
                                                      at.channel));
                }
            // Nor does an answer's rule here set a word read as it stands beside it (the bands a 15-band
            // unit has left): the console ran no rule for the answer. That word is asked for.
            if (!dropped && answered)
                for (TAddress::Key key : spread.moved())
                    if (key != word && TLinkMap::readAsItStands(key)) {
                        spread.putBack(key, flags & ~ToralIMemAPI::kSendPlane);
                        if (!askAgain.contains(key))
                            askAgain.append(key);
                    }
            // An answer's link rules here do not rewrite what a partner's answer of its round told:
            // the partner keeps it and is asked again, as a desk's change may have come between the
            // two readings there. (One still to come is stored as it comes: where the link rule
            // moved it there, no backup word beside it was written.) A partner that will not
            // settle is said to differ.
            if (!dropped && answered && !TLinkMap::isSwitch(word)) {
                const QVector<TAddress::Key> partners = TLinkMap(mApi.memory()).partnersOf(word);
                for (TAddress::Key key : spread.moved()) {
                    const int told =
                        key != word && partners.contains(key) ? mApi.crossings().toldInRound(key) : 0;
                    if (told == 0)
                        continue;
                    spread.putBack(key, flags & ~ToralIMemAPI::kSendPlane);
                    if (const TAddress::Key shadow = TLinkMap::shadowOf(key); shadow != 0) {
                        // (A rule that moved it without the backup word beside it: its copy.)
                        if (!spread.moved().contains(shadow))
                            mJudge.askedAsCopied(key);
                        spread.putBack(shadow, flags & ~ToralIMemAPI::kSendPlane);
                    }
                    if (told < TCrossingGuard::kMaxRounds)
                        askAgain.append(key);
                    else
                        mJudge.doubtUnknowable(key);
                }
            }
            mJudge.closureCrossed(TAddress::key(element, param, channel), answered, !dropped, spread.moved());
            if (!dropped)
                mJudge.partnersRanAlone(element, param, channel, spread, pending,
                                        flags & ~ToralIMemAPI::kSendPlane);
            if (answered)
                mJudge.answerAboutLinkedPartner(TAddress::key(element, param, channel), value);
            if (!dropped && answered)
                mJudge.answerDecidesShadow(TAddress::key(element, param, channel), value, spread.moved(),
                                           flags & ~ToralIMemAPI::kSendPlane);
            // An answer tells what a fader holds, not which rule put it there: where a link
            // switch's copy crossed it, which fader rule wrote the backup words beside it no
            // answer tells.
            if (!dropped)
                mJudge.copyCrossedStore(TAddress::key(element, param, channel), spread,
                                        flags & ~ToralIMemAPI::kSendPlane);
            if (!dropped && behindSwitch && mJudge.switchedOn(TAddress::key(element, param, channel)))
                for (TAddress::Key key : spread.moved())
                    if (TLinkMap::isFaderShadow(key))
                        spread.putBack(key, flags & ~ToralIMemAPI::kSendPlane);
            return !dropped;
        };
        // An answer the editor's rules refuse here is a word the console's rules wrote there past
        // them (a link's copy onto a unit whose rack mounts no equaliser): it is what the console
        // holds, and taken as read.
        if (storeAndDirty(e, element, param, channel, value, flags, asRead, judge) == kMemNotAvailable &&
            !judged && answered && !asRead)
            storeAndDirty(e, element, param, channel, value, flags, true, judge);
        // The words the word's rule writes there whatever they held: a rack's mount resets what it
        // holds; a graphic equaliser's link (or its type, which remounts) copies the leading unit
        // over; a bus type rewrites the sends to it.
        const auto rewrittenThere = [&] {
            if (element == elem::kRackMount && param == param::kRackMount::kRackMountType)
                return TLinkMap::readAsItStandsUnder(word);
            QVector<TAddress::Key> words =
                TLinkMap(mApi.memory())
                    .rewrittenBy(equaliserWord ? TAddress::key(elem::kGEQ, param::kGEQ::kGEQLink, channel)
                                               : word);
            // (A type remounts its rack.)
            if (element == elem::kGEQ && param == param::kGEQ::kGEQType)
                words.append(TAddress::key(elem::kRackMount, param::kRackMount::kRackMountType, channel));
            return words;
        };
        // Such an answer that moved the word ran none of the rules here that it ran there (the
        // link's copy, the type's remount): every word of the two linked units is asked for.
        // So does a desk's link or type stored while a mount of the two racks is being reconciled:
        // its copy ran here on what the console may hold otherwise.
        if ((asRead || (element == elem::kGEQ && mJudge.equaliserPairInQuestion(channel))) && judged &&
            !dropped && equaliserWord &&
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param)) != heldBefore)
            for (TAddress::Key key : rewrittenThere())
                if (!askAgain.contains(key) && !mApi.crossings().asking(key))
                    askAgain.append(key);
        // Such a word taken with another value than the console's last message of it not taken
        // here: the console changed it since, and its rule ran there from that word, here from the
        // editor's (or not at all, where the word held it here already). What it writes is asked for.
        // So is a desk's link made there that holds here already: the console's word moved, and its
        // copy ran there alone. (Not a word the console reports as its rule moved it, which ran here
        // too: a type set by a mount.)
        const bool ranThereAlone = judged && !dropped && !answered && value == heldBefore &&
                                   element == elem::kGEQ && param == param::kGEQ::kGEQLink && value != 0;
        if (judged && dropped)
            mJudge.heardNotTaken(word, value);
        else if (ranThereAlone || (judged && mJudge.movedSinceNotTaken(word, value)))
            for (TAddress::Key key : rewrittenThere())
                if (key != word && !askAgain.contains(key) && !mApi.crossings().asking(key))
                    askAgain.append(key);
        if (!askAgain.isEmpty())
            mApi.askAll(askAgain, false);
        // Refused by the editor's rules: the console's links stand otherwise than here, as where a
        // switch tying the word is asked about. Not taken, it is judged as a word not taken.
        if (!judged)
            mJudge.closureCrossed(TAddress::key(element, param, channel), answered, false, {});
        if (storedNowhere) {
            mApi.crossings().forget(TAddress::key(element, param, channel));
            continue;
        }
        // (What it moved: a word that holds what it held is the same in either side's entry. Not
        // taken, the desk's word met the user's here, which may have come after the store read it.)
        if (MemAPILibraries* libraries = mApi.libraries())
            libraries->crossing().deskChanged(
                dropped ? spread.moved() + QVector<TAddress::Key>{TAddress::key(element, param, channel)}
                        : spread.moved());
        // (What its rules moved there, here or, over the console's links, there: not a pair's
        // partner where that pair is off on both sides.)
        const bool pairOff = pairOffBothSides(TAddress::key(element, param, channel));
        for (TAddress::Key key :
             spread.moved() + TLinkMap(mApi.memory()).partnersOf(TAddress::key(element, param, channel)))
            if (key != TAddress::key(element, param, channel) && !noChangeThere &&
                !(pairOff && !spread.moved().contains(key))) {
                int movedElement = 0, movedParam = 0, movedChannel = 0;
                TAddress::split(key, &movedElement, &movedParam, &movedChannel);
                if (TLinkMap::isSwitch(TAddress::key(element, param, channel)))
                    mApi.sendOrder().consoleCopied(movedElement, movedParam, movedChannel);
                else
                    mApi.sendOrder().consoleMoved(movedElement, movedParam, movedChannel);
            }
        // (Taken back here or not: at the console the switch came first. Taken back for the user's
        // own switch, sent before the fader: that one is what the fader's rule meets there, as here.
        // Taken back, once every word the copy moved here holds again what goes out.)
        const auto meetsDesksSwitch = [&](const QVector<TAddress::Key>& faders) {
            QVector<TAddress::Key> out;
            for (TAddress::Key fader : faders) {
                if (!dropped ||
                    !mApi.sendOrder().waitsBefore(TAddress::of(TAddress::key(element, param, channel)),
                                                  TAddress::of(fader)))
                    out.append(fader);
            }
            return out;
        };
        const auto heldMeetTheSwitch = [&] {
            if (const auto faders = meetsDesksSwitch(held); !faders.isEmpty())
                mJudge.heldFadersRunOnTheLink(faders, TAddress::key(element, param, channel), !dropped,
                                              flags & ~ToralIMemAPI::kSendPlane);
            if (const auto faders = meetsDesksSwitch(heldUnlinked); !faders.isEmpty())
                mJudge.heldFadersRunOffTheLink(faders, flags & ~ToralIMemAPI::kSendPlane);
        };
        if (!dropped)
            heldMeetTheSwitch();
        if (!dropped)
            mJudge.copiedOverDisputed(TAddress::key(element, param, channel), spread.moved());
        if (!dropped) {
            if (mApi.crossings().doubtConfirmed(TAddress::key(element, param, channel), value))
                mApi.recallController().offerResynchronize(TStepWatch::Reason::AnswerLost,
                                                           {TAddress::key(element, param, channel)});
            continue;
        }
        // Not kept: every client sees again what it held.
        MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
        // The desk's fader ran its own rule at the console whichever came first: the word beside
        // it that no answer can tell keeps the desk's value, unless the editor's sends moved it
        // (or a user's value still to be sent will).
        const TAddress::Key shadow = TLinkMap::shadowOf(TAddress::key(element, param, channel));
        // A recall in flight that ran the rules at the console wrote the backup words from what it
        // stored there, which the answers bring; one that stored its image as it stands left every
        // backup word the desk's change moved (unless the editor's sends moved it since). With
        // both, the answer tells: the desk's own value says the change came after them, and
        // another that it came before, when no one can tell what the console left there.
        const TAddress::Key changed = TAddress::key(element, param, channel);
        bool shadowsMoved = false;
        // (The backup word beside the change holds another value here than the desk's.)
        bool shadowApart = false;
        if (shadow != 0) {
            int shadowElement = 0, shadowParam = 0, shadowChannel = 0;
            TAddress::split(shadow, &shadowElement, &shadowParam, &shadowChannel);
            const CElement* backup = mApi.elementObject(shadowElement);
            shadowApart = backup && backup->GetIndParamCore(static_cast<uint32_t>(shadowChannel),
                                                            static_cast<uint32_t>(shadowParam)) != value;
        }
        // The editor's sends before the recall moved the change's own backup word to another value
        // than the desk's.
        bool shadowsCrossed = shadowApart && mApi.crossings().inFlightBeforeRecall(shadow, nowMs);
        for (TAddress::Key moved : spread.moved())
            if (TLinkMap::isShadow(moved)) {
                shadowsMoved = true;
                shadowsCrossed = shadowsCrossed || mApi.crossings().inFlightBeforeRecall(moved, nowMs);
            }
        // A link partner's message of the same value came just before, not taken here: this one may
        // be the copy that partner's rule made over the link there, which writes no backup word; or the
        // desk's own move, which does. No answer tells which: the word is kept as it was here, and
        // told where the desk's would differ.
        bool mayBeLinksCopy = false;
        if (asked && shadow != 0)
            for (TAddress::Key partner : TLinkMap(mApi.memory()).partnersOf(changed))
                mayBeLinksCopy = mayBeLinksCopy || (!TLinkMap::isShadow(partner) &&
                                                    mJudge.lastNotTakenCameWith(partner, value));
        if (mayBeLinksCopy && (spread.seen(shadow) ? spread.wordBefore(shadow) != value : shadowApart))
            mJudge.doubtUnknowable(changed);
        const bool shadowKept = asked && shadow != 0 && !mApi.crossings().inFlight(shadow, nowMs) &&
                                !rulesRecall && !answerBeforeUsersWrite && !mayBeLinksCopy;
        const bool shadowsKept = asked && rawRecall && !rulesRecall;
        // The desk's value is the one the editor's recall, storing its image as it stands, put
        // here, so storing it moved nothing. There it came before that recall, whose image left the
        // backup word its rule wrote (as it is written here, where no recall running the rules was
        // on its way too), or after it as no change, which ran no rule and left the backup word the
        // recalls left: which, no message tells.
        if (asked && rawRecall && shadow != 0 && !spread.moved().contains(changed)) {
            if (shadowApart)
                mJudge.doubtUnknowable(changed);
            if (shadowKept)
                mJudge.deskRuleWroteShadow(changed, value, flags & ~ToralIMemAPI::kSendPlane);
        }
        // Come before that recall, the desk's fader ran on the pair as the console had it then,
        // which the recall may have switched: whether its rule wrote the backup word beside the
        // partner there no answer tells.
        if (shadowsKept && shadow != 0 && partnerShadowApart(changed, value, spread))
            mApi.crossings().doubt(changed, value);
        // (Moved here or not: the editor's word beside it came from its own recalls, the console's
        // from the same and the desk's fader in some order.)
        if (asked && (shadowsMoved || shadow != 0) && rawRecall && rulesRecall)
            mApi.crossings().doubt(changed, value);
        // The editor's sends moved such a word too, and the recall has since rewritten what the
        // answers could tell the order by: the console alone knows which came last.
        if (asked && shadowsCrossed && rawRecall && !rulesRecall)
            mApi.recallController().offerResynchronize(TStepWatch::Reason::AnswerLost, {changed});
        const auto keep = [&](TAddress::Key moved) {
            return (shadowKept && moved == shadow) ||
                   (shadowsKept && TLinkMap::isShadow(moved) && !mApi.crossings().inFlight(moved, nowMs));
        };
        for (TAddress::Key key :
             spread.takeBack(flags & ~ToralIMemAPI::kSendPlane, ToralIMemAPI::kSendPlane, keep)) {
            int backElement = 0, backParam = 0, backChannel = 0;
            TAddress::split(key, &backElement, &backParam, &backChannel);
            mApi.notifyTaskObject(backElement, false);
            if (task)
                task->alertProxy(backElement, backParam, backChannel);
        }
        heldMeetTheSwitch();
    }
    if (settle) {
        mJudge.askQuietClosures();
        mJudge.settleShadowDoubts();
    }
}

int32_t MemAPIWritePath::storeAndDirty(CElement* e, int element, int param, int channel, int value,
                                       unsigned flags, bool asRead, const std::function<bool()>& kept) {
    value = mapSelectedChannel(element, param, value);
    // Effect words are stored through their display position, under the effect type's rules.
    auto* fxEngine = dynamic_cast<EffectEngineDisplay*>(&mApi.effectDisplay());
    bool shownTwice = false;
    int16_t result = 0;
    if (fxEngine && element == elem::kEffect && param >= param::kEffect::kEffectParam1 &&
        param <= param::kEffect::kEffectParam32) {
        if (const int stored = fxEngine->storeFxParamAndDirty(param, channel, value, flags, &shownTwice))
            return stored;
    } else if (asRead) {
        result = e->SetIndParamCoreComp(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), value,
                                        flags);
        if (result != 0 && result != kMemSameParam)
            return result;
        if (result == 0)
            e->SetIndParamDirtyCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), flags);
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
