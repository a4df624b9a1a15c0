#include "ToralIMemAPI.h"

#include "EffectEngineDisplay.h"
#include "MemAPIConsoleActions.h"
#include "MemAPIEffects.h"
#include "MemAPILockGuard.h"
#include "MemAPIMeters.h"
#include "MemAPIProtocolSide.h"
#include "MemAPIUserKeys.h"
#include "MixerEffectStore.h"

#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "ConsoleModel.h"
#include "ConsoleProtocolLink.h"
#include "ConsoleReader.h"
#include "ConsoleVersionInfo.h"
#include "FaderTable.h"
#include "HeadAmpLookup.h"
#include "IMemAPIWidgetSide.h"
#include "MainThread.h"
#include "MemAPILibraries.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "NS_LookupUtility.h"
#include "NS_SyncUtil.h"
#include "NamedAddressParser.h"
#include "ProtocolClock.h"
#include "SceneImageSwap.h"
#include "SendThrottle.h"
#include "TMarshallEvent.h"
#include "TNameObserver.h"
#include "TRecallController.h"
#include "TResponseHandler.h"
#include "ToralIMemAPIQObject.h"
#include "UserKeyFileCodec.h"
#include "ValueDisplay.h"
#include "WindowControl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMutexLocker>

using namespace NS_MemAPIResult;

namespace {

bool isEqElement(int element) {
    return element == elem::kInputEQ || element == elem::kMixEQ || element == elem::kMatrixEQ ||
           element == elem::kStereoEQ;
}

bool isDynamicsElement(int element) {
    return element == elem::kInputDynamics1 || element == elem::kInputDynamics2 ||
           element == elem::kMixDynamics || element == elem::kMatrixDynamics ||
           element == elem::kStereoDynamics;
}

bool isFlattenParameter(int element, int param) {
    return isEqElement(element) && param == param::kInputEQ::kEQFlat;
}

// Action parameters: writes that only trigger something on the console and must not be echoed.
bool isActionParameter(int element, int param) {
    return isFlattenParameter(element, param) ||
           (element == elem::kGEQ && (param == param::kGEQ::kGEQFlatL || param == param::kGEQ::kGEQFlatR)) ||
           (element == elem::kPEQ && (param == param::kPEQ::kPEQLFlat || param == param::kPEQ::kPEQRFlat)) ||
           (element == elem::kSetupCue && param == param::kSetupCue::kClearCue) ||
           (element == elem::kBackupMixMinus && param == param::kBackupMixMinus::kDoMixMinus) ||
           (element == elem::kBackupOutTrimParam && param == param::kBackupOutTrimParam::kOutPortTrimInit);
}

bool isEffectPlayOrRecord(int element, int param) {
    return element == elem::kBackupEffect &&
           (param == param::kBackupEffect::kEffectPlayFlag || param == param::kBackupEffect::kEffectRecFlag);
}

// The alternative-default table: the faders, and the send levels to mixes and matrices.
bool hasAlternativeDefault(int element, int param) {
    switch (element) {
    case elem::kInputFader:
    case elem::kMixFader:
    case elem::kMatrixFader:
    case elem::kStereoFader:
    case elem::kDCAFader:
        return param == param::kInputFader::kFader;
    case elem::kInputToMix:
        return param >= param::kInputToMix::kMix1Level && param <= param::kInputToMix::kMix16Level &&
               (param - param::kInputToMix::kMix1Level) % 3 == 0;
    case elem::kInputToMatrix:
    case elem::kMixToMatrix:
    case elem::kStereoToMatrix:
        return param >= param::kInputToMatrix::kMatrix1Level &&
               param <= param::kInputToMatrix::kMatrix8Level &&
               (param - param::kInputToMatrix::kMatrix1Level) % 3 == 0;
    default:
        return false;
    }
}

// Bit 0: the user wants to be online; bit 1: the console answers.
constexpr quint32 kOnlineBoth = 3;
constexpr int kModel32 = 0;
// The console shows fewer cue-input channels than the element keeps.
constexpr int kSetupCueInputChannels = 56;
// Knee steps of the compressor types, and the VU adjustment range of the effect recorder.
constexpr int kDynamicsKneeMaximum = 5;
constexpr int kEffectVUAdjustMaximum = 20;
// An effect word stored without a display position under its unit's type.
constexpr int32_t kNoEffectPosition = -108;

} // namespace

ToralIMemAPI::ToralIMemAPI() : mEffects(std::make_unique<MemAPIEffects>(*this)), mUndo(*this) {
    mMeters = std::make_unique<MemAPIMeters>(*this);
    mUserKeys = std::make_unique<MemAPIUserKeys>(*this);
    initialize();
    NS_LookupUtility::AddRef();
    setQself(new ToralIMemAPIQObject(this));
    mProtocolLink = std::make_unique<ConsoleProtocolLink>(*this);
    mProtocol = std::make_unique<MemAPIProtocolSide>(*this, *mProtocolLink);
    mNamedFunctions = std::make_unique<NamedFunctions>(*mProtocolLink);
    mWindowControl = std::make_unique<WindowControl>(*this);
    mConsoleActions = std::make_unique<MemAPIConsoleActions>(*this);
    mModel = std::make_unique<ConsoleModel>(*this);
    mDisplay = std::make_unique<ValueDisplay>(*this);
    mMemVersion = std::make_unique<MemVersionInfo>(this);
    mFirmVersion = std::make_unique<FirmVersionInfo>(this);
    buildMemory();
    mLibraries = std::make_unique<MemAPILibraries>(*this);
    mDisplay->fsNotifier(nullptr);
    modelNameObserver();
    mRecall = std::make_unique<TRecallController>(*this);
}

ToralIMemAPI::~ToralIMemAPI() {
    MAPI_closingDown(true);
    // Marshalled calls hold this object by a plain pointer: run what is still queued now, while it
    // exists; closing down makes them do nothing.
    CMarshallDispatcher* dispatcher = CMarshallDispatcher::instance();
    if (dispatcher && NS_Utilities::mainThreadRunning())
        QCoreApplication::sendPostedEvents(dispatcher, 0);
    // A question still waiting on another thread ends now.
    MAPI_cancelRecall();
    mRecall.reset();
    destroyTask();
    mModel->releaseModelNameObserver();
    mDisplay->releaseFsNotifier();
    mMeters->destroyObserver();
    if (mMemVersion)
        mMemVersion->detach();
    mMemVersion.reset();
    mFirmVersion.reset();
    if (ToralIMemAPIQObject* object = qobject())
        object->terminate();
    mUndo.flush();
    // Entry objects reach into the memory's libraries: they go first.
    mLibraries.reset();
    setEffectDisplay(nullptr);
    mMemory.reset();
    mBuffers.reset();
    NS_LookupUtility::Release();
}

ToralIMemAPIQObject* ToralIMemAPI::qobject() const {
    return qobject_cast<ToralIMemAPIQObject*>(qself());
}

bool ToralIMemAPI::eventFilter(QObject* watched, QEvent* event) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    return side && side->filterMouse(*const_cast<ToralIMemAPI*>(this), watched, event);
}

void ToralIMemAPI::buildMemory() {
    mBuffers = std::make_unique<MemoryBuffers>();
    MemoryGlobal global = mBuffers->Global();
    auto memory = std::make_unique<CMixerMemory>();
    if (memory->Initialize(GetBuiltinTableGlobal(), global, 1, nullptr, nullptr) != 0)
        return;
    memory->PowerOnReset(true);
    if (CElement* first = memory->GetElement(0))
        first->SetFadDBTable(fad_p10dB);
    fx_comnInit(memory.get());
    // A fresh memory has nothing to send and nothing new to show.
    for (uint32_t e = memory->GetNumElements(); e-- > 0;) {
        if (CElement* element = memory->GetElement(e))
            element->ResetAllParamDirty(kSendPlane | kDisplayPlane);
    }
    mMemory = std::move(memory);
    setEffectDisplay(std::make_unique<EffectEngineDisplay>(mMemory.get(), *this));
}

void ToralIMemAPI::createTask() {
    if (mTask)
        return;
    mTask = new MemAPITask(this);
    mTask->start(QThread::InheritPriority);
}

void ToralIMemAPI::destroyTask() {
    MemAPITask* task = nullptr;
    {
        QMutexLocker locker(&mLock);
        task = mTask;
        mTask = nullptr;
    }
    if (!task)
        return;
    // The task polls the lock, so waiting here without holding it lets it finish its parameter.
    task->requestTermination();
    task->wait();
    delete task;
}

CElement* ToralIMemAPI::elementObject(int element) const {
    if (!mMemory || element < 0)
        return nullptr;
    return mMemory->GetElement(static_cast<uint32_t>(element));
}

bool ToralIMemAPI::isSelectedPrmOrAlike(int element, int param) {
    switch (element) {
    case elem::kSetupCueInput:
    case elem::kSetupCueMix:
    case elem::kSetupCueMatrix:
    case elem::kSetupCueStereo:
    case elem::kSetupCueKeyIn:
        return param == param::kSetupCueInput::kCueOn;
    case elem::kBackupKeySelect: {
        using namespace param::kBackupKeySelect;
        return (param >= kKeySelectEncMix && param <= kKeySelectFaderFlipSel) ||
               (param >= kKeySelectSelCh && param <= kKeySelectStereoIn4) || param == kKeySelectStereoA ||
               param == kKeySelectStereoB || param == kKeySelectNavigationKey ||
               param == kKeySelectNavigationLock;
    }
    default:
        return false;
    }
}

bool ToralIMemAPI::documentDirtyExempt(int element, int param) const {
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

void ToralIMemAPI::markDocumentDirty(int element, int param) {
    if (!documentDirtyExempt(element, param) && qobject())
        qobject()->DSL_setDocumentDirty(true);
}

int ToralIMemAPI::mapSelectedChannel(int element, int param, int value) {
    if (element != elem::kBackupKeySelect || param != param::kBackupKeySelect::kKeySelectSelCh)
        return value;
    if (MAPI_getModelType(nullptr) != kModel32)
        return value;
    if (value >= 32 && value <= 39)
        return 48;
    if (value >= 40 && value <= 47)
        return 31;
    return value;
}

bool ToralIMemAPI::getGroupPairEnable() {
    MemAPILockGuard lock(*this);
    CElement* e0 = elementObject(0);
    return e0 && e0->GetGroupPairEnable();
}

void ToralIMemAPI::setGroupPairEnable(bool on) {
    MemAPILockGuard lock(*this);
    if (CElement* e0 = elementObject(0))
        e0->SetGroupPairEnable(on, false);
}

// ---- COM -------------------------------------------------------------------------------------

int32_t ToralIMemAPI::QueryInterface(const QUuid& iid, void** out) {
    if (!out)
        return kNullPointer;
    if (iid == kIID || iid == kIID_IUnknown) {
        *out = static_cast<IMemAPI*>(this);
        AddRef();
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

uint32_t ToralIMemAPI::AddRef() {
    return ++mRefCount;
}

uint32_t ToralIMemAPI::Release() {
    const uint32_t count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

// ---- Counts, flags, reads --------------------------------------------------------------------

int ToralIMemAPI::MAPI_getNumElements(int* code) {
    if (code)
        *code = kOk;
    return mMemory ? static_cast<int16_t>(mMemory->GetNumElements()) : 0;
}

int ToralIMemAPI::MAPI_getNumParams(short element, int* code) {
    CElement* e = element >= 1 ? elementObject(element) : nullptr;
    if (!e) {
        if (code)
            *code = kFail;
        return 0;
    }
    if (code)
        *code = kOk;
    return static_cast<uint16_t>(e->GetNumParams());
}

int ToralIMemAPI::MAPI_getNumChannels(short element, int* code) {
    CElement* e = element >= 1 ? elementObject(element) : nullptr;
    if (!e) {
        if (code)
            *code = kFail;
        return 0;
    }
    if (code)
        *code = kOk;
    // The cue element keeps four channels the console does not show.
    if (element == elem::kSetupCueInput)
        return kSetupCueInputChannels;
    return static_cast<int16_t>(e->GetNumChannels());
}

unsigned ToralIMemAPI::MAPI_dirtyAllFlags(int* code) {
    if (code)
        *code = kOk;
    return kAllPlanes;
}

unsigned ToralIMemAPI::MAPI_lcdFlags(int* code) {
    if (code)
        *code = kOk;
    return kDisplayPlane;
}

unsigned ToralIMemAPI::MAPI_dwFlags(int* code) {
    if (code)
        *code = kOk;
    return kSendPlane;
}

int ToralIMemAPI::MAPI_maxAllChannels(int* code) {
    if (code)
        *code = kOk;
    return kMaxAllChannels;
}

int ToralIMemAPI::MAPI_getIndParam(short element, short param, short channel, bool, int* code) {
    if (!validAddress(element, param, channel))
        return 0;
    MemAPILockGuard lock(*this);
    if (code)
        *code = kOk;
    FX_PRMINFO info;
    if (element == elem::kEffect && getFxParam(info, element, param, channel, FX_PRMINFO::kFxValue))
        return info.value;
    CElement* e = elementObject(element);
    return e ? e->GetIndParam(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), false) : 0;
}

int32_t ToralIMemAPI::MAPI_getIndParamDirectMemAPI(int& value, short element, short param, short channel) {
    if (!validAddress(element, param, channel))
        return 0;
    MemAPILockGuard lock(*this);
    CElement* e = elementObject(element);
    value = e ? e->GetIndParam(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), false) : 0;
    return kOk;
}

int ToralIMemAPI::MAPI_getIndParamMin(short element, short param, short channel, int* code) {
    if (!validAddress(element, param, channel))
        return 0;
    if (code)
        *code = kOk;
    if (element == elem::kEffect) {
        // An effect word the engine does not show has no minimum of its own.
        FX_PRMINFO info;
        return getFxParam(info, element, param, channel, FX_PRMINFO::kFxMin) ? info.min : 0;
    }
    CElement* e = elementObject(element);
    return e ? e->GetIndParamMin(static_cast<uint32_t>(param), static_cast<uint32_t>(channel)) : 0;
}

int ToralIMemAPI::MAPI_getIndParamMax(short element, short param, short channel, int* code) {
    if (!validAddress(element, param, channel))
        return 0;
    CElement* e = elementObject(element);
    if (code)
        *code = kOk;
    if (!e)
        return 0;
    if (isDynamicsElement(element) && param == param::kInputDynamics1::kDynaKnee) {
        const int type =
            e->GetIndParam(static_cast<uint32_t>(channel), param::kInputDynamics1::kDynaType, false);
        if (type == 0 || type == 1)
            return kDynamicsKneeMaximum;
    }
    if (element == elem::kBackupEffect && param == param::kBackupEffect::kEffectVUAdjust)
        return kEffectVUAdjustMaximum;
    FX_PRMINFO info;
    if (element == elem::kEffect && getFxParam(info, element, param, channel, FX_PRMINFO::kFxMax))
        return info.max;
    return e->GetIndParamMax(static_cast<uint32_t>(param), static_cast<uint32_t>(channel));
}

int ToralIMemAPI::MAPI_getIndParamDefault(short element, short param, short channel, bool alternative,
                                          int* code) {
    if (!validAddress(element, param, channel)) {
        if (code)
            *code = kFail;
        return 0;
    }
    MemAPILockGuard lock(*this);
    if (alternative) {
        const bool found = hasAlternativeDefault(element, param);
        if (code)
            *code = found ? kOk : kFail;
        return found ? kAlternativeDefault : 0;
    }
    if (code)
        *code = kOk;
    if (element == elem::kMixFader || element == elem::kMatrixFader || element == elem::kDCAFader)
        return 0;
    FX_PRMINFO info;
    if (element == elem::kEffect && getFxParam(info, element, param, channel, FX_PRMINFO::kFxDefault))
        return info.defaultValue;
    CElement* e = elementObject(element);
    return e ? e->GetIndParamDefault(static_cast<uint32_t>(param)) : 0;
}

bool ToralIMemAPI::MAPI_identicalElements(short element, short param, short otherParam, int* code) {
    if (code)
        *code = kOk;
    if (param == otherParam)
        return true;
    if (element != elem::kGEQ)
        return false;
    auto inRange = [](int p, int first, int last) { return p >= first && p <= last; };
    using namespace param::kGEQ;
    return (inRange(param, kGEQGainL1, kGEQGainL31) && inRange(otherParam, kGEQGainL1, kGEQGainL31)) ||
           (inRange(param, kGEQGainR1, kGEQGainR31) && inRange(otherParam, kGEQGainR1, kGEQGainR31));
}

int32_t ToralIMemAPI::MAPI_getIndParamDirty(short element, short param, short channel, unsigned flags,
                                            bool clear) {
    if (!validAddress(element, param, channel))
        return kFail;
    MemAPILockGuard lock(*this);
    CElement* e = elementObject(element);
    if (!e)
        return kFail;
    bool dirty = false;
    // Each plane is tested on its own, so that any of the given planes counts.
    for (unsigned plane = 1; plane <= kAllPlanes; plane <<= 1) {
        if (!(flags & plane))
            continue;
        if (e->GetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), plane, clear))
            dirty = true;
    }
    return dirty ? kOk : 1;
}

int32_t ToralIMemAPI::MAPI_getElementDirty(short element, unsigned flags) {
    if (element < 1)
        return kFail;
    MemAPILockGuard lock(*this);
    CElement* e = elementObject(element);
    if (!e)
        return kFail;
    for (unsigned plane = 1; plane <= kAllPlanes; plane <<= 1) {
        if ((flags & plane) && e->GetElementDirty(plane))
            return kOk;
    }
    return kFail;
}

// ---- Write path ------------------------------------------------------------------------------

void ToralIMemAPI::notifyWrite(int element, int param, int channel) {
    if (MAPI_ignoreIntermediateChanges() == kOk)
        return;
    if (MAPI_suspended() == kOk) {
        TMarshallEvent::post(
            new TMarshallEvent(qself(), &ToralIMemAPI::triggerMemAPITask_bridge, element, param, channel));
        return;
    }
    if (closingDown())
        return;
    notifyTaskObject(element, false);
    if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

CElement* ToralIMemAPI::beginWrite(int element, int param, int channel) {
    if (!validAddress(element, param, channel))
        return nullptr;
    CElement* e = elementObject(element);
    // A flattening parameter ends what undo can step back over.
    if (e && isFlattenParameter(element, param))
        MAPI_flushUndoBuffers();
    return e;
}

int32_t ToralIMemAPI::MAPI_setIndParam(short element, short param, short channel, int value, unsigned flags,
                                       EPostAction postAction) {
    CElement* e = beginWrite(element, param, channel);
    if (!e)
        return kFail;
    MemAPILockGuard lock(*this);
    value = mapSelectedChannel(element, param, value);
    if (MAPI_getIndParam(element, param, channel, false, nullptr) == value)
        return kOk;
    // Effect words go through the effect engine, which applies the type's rules and sends the result.
    if (element == elem::kEffect && setFxParam(element, param, channel, value, flags | kSendPlane)) {
        markDocumentDirty(element, param);
        notifyWrite(element, param, channel);
        return kOk;
    }
    // Only a console that is there and wanted gets changes; going online synchronises the rest.
    const bool online = (MAPI_online() & kOnlineBoth) == kOnlineBoth;
    const bool send = online && (isSelectedPrmOrAlike(element, param) ? MAPI_isSelChLink(nullptr) : true);
    markDocumentDirty(element, param);
    int32_t result = kOk;
    if (!isEffectPlayOrRecord(element, param))
        result = e->SetIndParamAndDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), value,
                                        flags & ~kSendPlane, 0);
    if (postAction == ePostToConsole && send && !isEffectPlayOrRecord(element, param))
        e->SetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), flags | kSendPlane);
    notifyWrite(element, param, channel);
    return result;
}

bool ToralIMemAPI::resolveWK370FromInpatch(short element, short param, short channel,
                                           TSingleBaseAddress* address) {
    *address = TSingleBaseAddress{};
    CElement* patch = elementObject(elem::kPatchInInput);
    if (!patch || channel < 0 || static_cast<uint32_t>(channel) >= patch->GetNumChannels())
        return false;
    const int32_t source =
        patch->GetIndParamCore(static_cast<uint32_t>(channel), param::kPatchInInput::kPatchIn);
    WK370Params converter{};
    bool found = false;
    mem_FindWK370FromInpatch(mMemory->GetElements(), static_cast<uint16_t>(source), &converter, &found);
    if (!found)
        return false;
    if (converter.unit < kOwnHeadAmpUnit) {
        *address = TSingleBaseAddress{element, static_cast<qint16>(converter.unit),
                                      static_cast<qint16>(param + converter.channel)};
        return true;
    }
    // The channel's own head amp stands in for the converter's gain and phantom power; another
    // parameter has no stand-in and stays unresolved.
    if (param == param::kWK370::kWK370Gain1)
        *address = TSingleBaseAddress{elem::kInputHA, channel, param::kInputHA::kHAGain};
    else if (param == param::kWK370::kWK370Phantom1)
        *address = TSingleBaseAddress{elem::kInputHA, channel, param::kInputHA::kHAPhantom};
    return true;
}

int ToralIMemAPI::MAPI_getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                           TSingleBaseAddress* address, int* code) {
    MemAPILockGuard lock(*this);
    if (code)
        *code = kOk;
    TSingleBaseAddress resolved;
    const bool found = mMemory && resolveWK370FromInpatch(element, param, channel, &resolved);
    if (notFound && !found)
        *notFound = true;
    if (address)
        *address = resolved;
    if (resolved.element < 0)
        return 0;
    return MAPI_getIndParam(resolved.element, resolved.param, resolved.channel, false, nullptr);
}

int32_t ToralIMemAPI::MAPI_setWK370FromInpatch(short element, short param, short channel, int value) {
    MemAPILockGuard lock(*this);
    TSingleBaseAddress resolved;
    if (!mMemory || !resolveWK370FromInpatch(element, param, channel, &resolved) || resolved.element < 0)
        return kOk;
    return MAPI_setIndParam(resolved.element, resolved.param, resolved.channel, value, kAllPlanes,
                            ePostToConsole);
}

int32_t ToralIMemAPI::MAPI_setIndParamAndDirty(short element, short param, short channel, int value,
                                               unsigned flags) {
    CElement* e = beginWrite(element, param, channel);
    if (!e)
        return kFail;
    MemAPILockGuard lock(*this);
    markDocumentDirty(element, param);
    return storeAndDirty(e, element, param, channel, value, flags);
}

void ToralIMemAPI::storeIncoming(int element, int param, int firstChannel, int count, const quint8* values,
                                 unsigned flags) {
    // The reader checked the address and the channels; the prologue runs once for all of them.
    CElement* e = beginWrite(element, param, firstChannel);
    if (!e)
        return;
    MemAPILockGuard lock(*this);
    markDocumentDirty(element, param);
    for (int i = 0; i < count; ++i)
        storeAndDirty(e, element, param, firstChannel + i,
                      NS_SyncUtil::read32(values + kIncomingValueSize * i), flags);
}

int32_t ToralIMemAPI::storeAndDirty(CElement* e, int element, int param, int channel, int value,
                                    unsigned flags) {
    value = mapSelectedChannel(element, param, value);
    // Effect words are stored through their display position, under the effect type's rules.
    auto* fxEngine = dynamic_cast<EffectEngineDisplay*>(&effectDisplay());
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
    if (isActionParameter(element, param) && !(flags & kSendPlane))
        e->ResetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), kSendPlane);
    MemAPITask* task = MAPI_memApiTaskObject(nullptr);
    if (getGroupPairEnable()) {
        notifyTaskObject(element, true);
    } else if (CElement* library = elementObject(elem::kBackupLibrary)) {
        const auto editFlag = static_cast<uint32_t>(param::kBackupLibrary::kLibEditFlag);
        if (library->GetIndParamDirty(0, editFlag, kDisplayPlane, true) && task)
            task->alertProxy(elem::kBackupLibrary, param::kBackupLibrary::kLibEditFlag, 0);
    }
    if (task) {
        task->alertProxy(element, param, channel);
        if (shownTwice && param < param::kEffect::kEffectParam32)
            task->alertProxy(element, param + 1, channel);
    }
    return result;
}

void ToralIMemAPI::notifyTaskObject(int element, bool createHere) {
    MemAPILockGuard lock(*this);
    if (closingDown())
        return;
    if (mTask) {
        if (element >= 0)
            mTask->processSingleElement(element);
        mTask->alert();
    } else if (createHere) {
        notifyTaskObject_bridge(qself(), element);
        if (mTask) {
            if (element >= 0)
                mTask->processSingleElement(element);
            mTask->alert();
        }
    } else {
        TMarshallEvent::post(new TMarshallEvent(qself(), &ToralIMemAPI::notifyTaskObject_bridge, element));
    }
}

void ToralIMemAPI::notifyTaskObject_bridge(QObject* qself, int element) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api)
        return;
    MemAPILockGuard lock(*api);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr)) {
        if (element >= 0)
            task->processSingleElement(element);
        task->alert();
    }
}

void ToralIMemAPI::triggerMemAPITask_bridge(QObject* qself, int element, int param, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api || api->closingDown())
        return;
    api->notifyTaskObject(element, false);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

MemAPITask* ToralIMemAPI::MAPI_memApiTaskObject(int* code) {
    MemAPILockGuard lock(*this);
    if (!closingDown())
        createTask();
    if (code)
        *code = mTask ? kOk : kFail;
    return mTask;
}

int32_t ToralIMemAPI::MAPI_setOnline(quint32 word) {
    const quint32 old = mOnline.exchange(word);
    if ((word & kOnlineBoth) == kOnlineBoth && (old & kOnlineBoth) != kOnlineBoth)
        initialSync();
    return kOk;
}

int32_t ToralIMemAPI::MAPI_serviceFrequentTasks() {
    if (ToralIMemAPIQObject* object = qobject())
        emit object->frequentServiceEvent();
    return kOk;
}

int32_t ToralIMemAPI::MAPI_setIndString(short element, short firstParam, short lastParam, short channel,
                                        QString text, unsigned flags, EPostAction postAction) {
    MemAPILockGuard lock(*this);
    MAPI_suspendNotifications(true);
    for (int group = 0; firstParam + group <= lastParam; ++group)
        MAPI_setIndParam(element, static_cast<short>(firstParam + group), channel,
                         TNameObserver::packWord(text, group * 4, false), flags, postAction);
    MAPI_suspendNotifications(false);
    return kOk;
}

QString ToralIMemAPI::MAPI_getIndString(short element, short firstParam, short lastParam, short channel,
                                        int* code) {
    MemAPILockGuard lock(*this);
    QString text;
    for (int p = firstParam; p <= lastParam; ++p)
        text += TNameObserver::unpackWord(
            MAPI_getIndParam(element, static_cast<short>(p), channel, false, nullptr));
    if (code)
        *code = kOk;
    return text;
}

// ---- Undo, binding, names --------------------------------------------------------------------

bool ToralIMemAPI::pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo, bool) {
    return mUndo.pushUndoObject(buffer, toUndo, clearRedo);
}

int32_t ToralIMemAPI::MAPI_pushUndoObject(QBuffer* buffer) {
    mUndo.pushUndoObject(buffer, true, false);
    return kOk;
}

int32_t ToralIMemAPI::MAPI_parse(TCompleteAddress& address, const QString& namedAddress) {
    MemAPILockGuard lock(*this);
    return NamedAddressParser::parse(*this, address, namedAddress);
}

int32_t ToralIMemAPI::MAPI_assignServerChannel(TMemProxy* proxy, int channel) {
    return WidgetBinder::assignServerChannel(*this, proxy, channel);
}

int32_t ToralIMemAPI::MAPI_assignServer(QObject* root, int channel) {
    return WidgetBinder::assignServer(*this, root, channel);
}

int32_t ToralIMemAPI::MAPI_translateSymbolicNames(TSymbolQuery* query) {
    return NamedAddressParser::translateSymbolicNames(query);
}

void ToralIMemAPI::runRecursiveUpdate(QObject* target, QObject* argument, bool whole) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(target);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api)
        return;
    api->mPendingRecursiveUpdates.store(0);
    QObject* root = argument && argument->isWidgetType() ? argument : nullptr;
    // A widget that is gone by now has nothing left to refresh.
    if (root || whole)
        WidgetBinder::refresh(*api, root);
}

int32_t ToralIMemAPI::MAPI_forceRecursiveUpdate(QWidget* widget) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QObject* object = side && widget ? side->object(widget) : nullptr;
    // Without a widget side there is no widget to refresh.
    if (widget && !object)
        return kOk;
    if (mPendingRecursiveUpdates.fetch_add(1) != 0)
        return kOk;
    MemAPILockGuard lock(*this);
    if (object)
        TMarshallEvent::post(new TMarshallEvent(
            qself(), [](QObject* target, QObject* argument) { runRecursiveUpdate(target, argument, false); },
            object));
    else
        TMarshallEvent::post(
            new TMarshallEvent(qself(), [](QObject* target) { runRecursiveUpdate(target, nullptr, true); }));
    return kOk;
}

// ---- Operations that later parts of the program fill in ----------------------------------------

int32_t ToralIMemAPI::MAPI_pairCopy(short element, int first, int second, bool flag) {
    return pairOperation(element, first, second,
                         [flag](CElement& object, uint32_t e, uint32_t a, uint32_t c, uint32_t mask) {
                             return object.PairCopy(e, a, c, flag, mask);
                         });
}
int32_t ToralIMemAPI::MAPI_pairBreak(short element, int first, int second) {
    return pairOperation(element, first, second,
                         [](CElement& object, uint32_t e, uint32_t a, uint32_t c, uint32_t mask) {
                             return object.PairBreak(e, a, c, mask);
                         });
}
int32_t ToralIMemAPI::pairOperation(
    short element, int first, int second,
    const std::function<int16_t(CElement&, uint32_t, uint32_t, uint32_t, uint32_t)>& op) {
    int16_t code = kMemOutOfRange;
    {
        MemAPILockGuard lock(*this);
        CElement* object =
            mMemory && element >= 0 ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
        if (!object || first < 0 || second < 0)
            return kMemOutOfRange;
        code = op(*object, static_cast<uint32_t>(element), static_cast<uint32_t>(first),
                  static_cast<uint32_t>(second), MAPI_dirtyAllFlags(nullptr));
    }
    // The changed parameters are sent and shown by the background task.
    notifyTaskObject(-1, false);
    return code;
}
int32_t ToralIMemAPI::MAPI_getLibData(bool current, int kind, short entry, short, void* buffer, int size,
                                      int* produced) {
    return mLibraries ? mLibraries->getLibData(current, kind, entry, buffer, size, produced) : kFail;
}
int32_t ToralIMemAPI::MAPI_setLibData(int kind, short entry, short, const void* data, int size,
                                      bool noFilter) {
    return mLibraries ? mLibraries->setLibData(kind, entry, data, size, noFilter) : kMemNotAvailable;
}
int32_t ToralIMemAPI::MAPI_getLibInfo(int kind, short index, QObject** info, TLibData* data, bool fileSide,
                                      quint8) {
    return mLibraries ? mLibraries->getLibInfo(kind, index, info, data, fileSide) : kFail;
}

// ---- Value display, conversions and the sampling frequency ------------------------------------

int32_t ToralIMemAPI::MAPI_stringList(int list, QStringList* strings) {
    return mDisplay->stringList(list, strings);
}
int32_t ToralIMemAPI::MAPI_translateErrorCode(int code, QString* text) {
    return ValueDisplay::translateErrorCode(code, text);
}
int ToralIMemAPI::MAPI_getIndFloatParam(int tableId, float number, int param) {
    return mDisplay->floatParam(tableId, number, param);
}
int32_t ToralIMemAPI::MAPI_getDisplayStringForValue(short channel, int tableId, QString* text, QPixmap* image,
                                                    int value, int variant, short element, short param) {
    return mDisplay->displayString(channel, tableId, text, image, value, variant, element, param);
}
int ToralIMemAPI::MAPI_frequency(int* code) {
    return mDisplay->frequency(code);
}
QObject* ToralIMemAPI::MAPI_fsNotifier(int* code) {
    return mDisplay->fsNotifier(code);
}
int32_t ToralIMemAPI::MAPI_faderConvertLinearToNonLinear(int& io, short element, short, int position) {
    return ValueDisplay::positionToFader(io, element, position);
}
int32_t ToralIMemAPI::MAPI_faderConvertNonLinearToLinear(int& io, short element, short, int value) {
    return ValueDisplay::faderToPosition(io, element, value);
}
int32_t ToralIMemAPI::MAPI_getParamName(int& kind, int& position, QString& name, short& element, short& param,
                                        int unit, bool* valid) {
    return mDisplay->paramName(kind, position, name, element, param, unit, valid);
}
int32_t ToralIMemAPI::MAPI_delayTimeConvertStepToParam(int& io, int step, int unit) {
    return mDisplay->delayStepToParam(io, step, unit);
}
int32_t ToralIMemAPI::MAPI_delayTimeConvertParamToStep(int& io, int param, int unit) {
    return mDisplay->delayParamToStep(io, param, unit);
}
int32_t ToralIMemAPI::MAPI_delayTimeScale(float& scale, int unit) {
    return ValueDisplay::delayScale(scale, unit);
}

// ---- Operations that later parts of the program fill in ----------------------------------------
IMemAPIxtnd* ToralIMemAPI::MAPI_xtndInterface(int* code) {
    if (code)
        *code = kOk;
    return this;
}
int32_t ToralIMemAPI::MAPI_recallLibrary(int kind, short entry, short target, short sub, EPostAction post) {
    return mLibraries ? mLibraries->recallLibrary(kind, entry, target, sub, post) : kFail;
}
int32_t ToralIMemAPI::MAPI_recallDynamicsPreset(int preset, short target, short sub) {
    return mLibraries ? mLibraries->recallDynamicsPreset(preset, target, sub) : kFail;
}
int32_t ToralIMemAPI::MAPI_setLibFileDirty(int kind, bool dirty) {
    return mLibraries ? mLibraries->setLibFileDirty(kind, dirty) : kFail;
}
bool ToralIMemAPI::MAPI_libFileDirty(int kind, int* code) {
    return mLibraries && mLibraries->libFileDirty(kind, code);
}
int32_t ToralIMemAPI::MAPI_setLibFileName(int kind, const QString& name) {
    return mLibraries ? mLibraries->setLibFileName(kind, name) : kFail;
}
QString ToralIMemAPI::MAPI_libFileName(int kind, int* code) {
    return mLibraries ? mLibraries->libFileName(kind, code) : QString();
}
int32_t ToralIMemAPI::MAPI_totalRecallEx(void* context, bool upload, unsigned featureSet,
                                         IMPClientProgressHandler* handler, int* abort,
                                         QProgressDialog* dialog) {
    return mRecall ? mRecall->totalRecallEx(context, upload, featureSet, handler, abort, dialog) : kFail;
}
int32_t ToralIMemAPI::MAPI_clearLibUndo(int kind) {
    return mLibraries ? mLibraries->clearLibUndo(kind) : kOk;
}
int32_t ToralIMemAPI::MAPI_getLibDataSize(int kind, unsigned* size) {
    return mLibraries ? mLibraries->getLibDataSize(kind, size) : kFail;
}
int32_t ToralIMemAPI::MAPI_convertLibData(int kind, const void* source, unsigned sourceSize, void* target,
                                          unsigned targetSize) {
    return mLibraries ? mLibraries->convertLibData(kind, source, sourceSize, target, targetSize) : kFail;
}

// ---- The console model --------------------------------------------------------------------------

int ToralIMemAPI::modelNameToModelType(quint32 code) {
    return ConsoleModel::modelNameToModelType(code);
}

quint32 ToralIMemAPI::modelTypeToModelName(int type) {
    return ConsoleModel::modelTypeToModelName(type);
}

int ToralIMemAPI::MAPI_getModelType(int* code) {
    return mModel->modelType(code);
}

bool ToralIMemAPI::MAPI_is48Model(int* code) {
    return mModel->is48Model(code);
}

int32_t ToralIMemAPI::MAPI_set48Model(bool) {
    return MAPI_setModelType(1);
}

int32_t ToralIMemAPI::MAPI_setModelType(int type) {
    return mModel->setModelType(type);
}

QObject* ToralIMemAPI::modelNameObserver() {
    return mModel->modelNameObserver();
}

void ToralIMemAPI::doModelNameChange() {
    mModel->modelNameChanged();
}

void ToralIMemAPI::reloadModel() {
    mModel->reloadModel();
}

int32_t ToralIMemAPI::MAPI_postInitialize() {
    return mModel->postInitialize();
}

int32_t ToralIMemAPI::MAPI_setSelChLink(bool on) {
    return mModel->setSelChLink(on);
}

bool ToralIMemAPI::MAPI_isSelChLink(int* code) {
    return mModel->isSelChLink(code);
}

void ToralIMemAPI::initialSync() {
    if (mRecall)
        mRecall->initialSync();
}

void ToralIMemAPI::askConsoleVersions() {
    mModel->askConsoleVersions();
}

int16_t ToralIMemAPI::swapSceneImage(uint8_t* image, uint32_t size, bool towardsStageBox) {
    return mem_SwapHAParamsAndIOPatch(image, size, towardsStageBox);
}

int32_t ToralIMemAPI::MAPI_swapHAParamsAndIOPatch(bool towardsStageBox) {
    return mModel->swapHAParamsAndIOPatch(towardsStageBox);
}

// ---- Effects ------------------------------------------------------------------------------------

IEffectDisplay& ToralIMemAPI::effectDisplay() const {
    return mEffects->display();
}
void ToralIMemAPI::setEffectDisplay(std::unique_ptr<IEffectDisplay> display) {
    mEffects->setDisplay(std::move(display));
}
bool ToralIMemAPI::getFxParam(FX_PRMINFO& info, int element, int param, int channel, quint32 flags) {
    return mEffects->getFxParam(info, element, param, channel, flags);
}
bool ToralIMemAPI::setFxParam(int element, int param, int channel, int value, quint32 mask) {
    return mEffects->setFxParam(element, param, channel, value, mask);
}
bool ToralIMemAPI::isHiddenFxParam(int unit, int position) {
    return mEffects->isHiddenFxParam(unit, position);
}
int ToralIMemAPI::MAPI_fxTypeName2Index(const QString& name, int* io, int* code) {
    return MemAPIEffects::typeName2Index(name, io, code);
}
int32_t ToralIMemAPI::MAPI_effectTypeName(int unit, QString* name) {
    return mEffects->unitTypeName(unit, name);
}
int32_t ToralIMemAPI::MAPI_effectTypeName(QString* name, int type) {
    return MemAPIEffects::typeName(name, type);
}
int32_t ToralIMemAPI::MAPI_effectIOtype(QString* name, int type) {
    return mEffects->ioType(name, type);
}
int ToralIMemAPI::MAPI_selectedEffectUnit(int* code) {
    return mEffects->selectedUnit(code);
}
int32_t ToralIMemAPI::MAPI_setCurrentEffectUnit(int unit) {
    return mEffects->setCurrentUnit(unit);
}
int32_t ToralIMemAPI::MAPI_recallEffect(int entry, int unit) {
    return mEffects->recall(entry, unit);
}

// ---- Meters and time code -----------------------------------------------------------------------

int32_t ToralIMemAPI::MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                                        short channel) {
    return mMeters->reqMeterData(on, proxy, element, param, channel);
}
const quint16* ToralIMemAPI::MAPI_meterTable(int id, int& count, int* code) {
    return MemAPIMeters::meterTable(id, count, code);
}
int32_t ToralIMemAPI::MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) {
    return mMeters->reqTimeCodeCounter(on, proxy);
}
int32_t ToralIMemAPI::MAPI_setLevelMeter(bool on) {
    return mMeters->setLevelMeter(on);
}
TMeterObserverProxy* ToralIMemAPI::meterObserver() const {
    return mMeters->observer();
}

// ---- The console protocol -----------------------------------------------------------------------

void ToralIMemAPI::setProtocolClock(std::shared_ptr<ProtocolClock> clock) {
    mProtocol->setClock(std::move(clock));
}
ProtocolClock& ToralIMemAPI::protocolClock() const {
    return mProtocol->clock();
}
QMutex& ToralIMemAPI::questionLock() {
    return mProtocol->questionLock();
}
TResponseHandler* ToralIMemAPI::incomingHandler() const {
    return mProtocol->incomingHandler();
}
void ToralIMemAPI::MAPI_cancelRecall() {
    if (mRecall)
        mRecall->cancelRecall();
    // A cancelled synchronisation ends the wait of its question at once.
    mProtocol->abortQuestion();
}
int32_t ToralIMemAPI::MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) {
    return mProtocol->setIncomingHandler(handler);
}
int32_t ToralIMemAPI::MAPI_postParamChangeMIDImsg(short element, short param, short channel, int value) {
    return mProtocol->postParamChange(element, param, channel, value);
}
int32_t ToralIMemAPI::MAPI_writeMIDI(const void* bytes, int length) {
    return mProtocol->write(bytes, length);
}
int32_t ToralIMemAPI::MAPI_readMIDI(const void* bytes, int length, bool first, bool skip) {
    return mProtocol->read(bytes, length, first, skip);
}
int ToralIMemAPI::processParamChngMsg(const quint8* p, int length) {
    return mProtocol->processParamChngMsg(p, length);
}
int ToralIMemAPI::processSoftwareVersionMsg(const quint8* p, int length) {
    return mProtocol->processSoftwareVersionMsg(p, length);
}

// ---- User keys and passwords --------------------------------------------------------------------

UserKeyFileCodec& ToralIMemAPI::userkey() {
    return mUserKeys->userkey();
}
int32_t ToralIMemAPI::readPassword(short element, PasswordText* out) {
    return mUserKeys->readPassword(element, out);
}
int32_t ToralIMemAPI::writePassword(short element, const PasswordChars& password) {
    return mUserKeys->writePassword(element, password);
}
int32_t ToralIMemAPI::MAPI_createUserKey(QWidget* parent) {
    return mUserKeys->createUserKey(parent);
}
int32_t ToralIMemAPI::MAPI_setUserKeyPassword(short element, const QString& password, int which) {
    return mUserKeys->setUserKeyPassword(element, password, which);
}
QString ToralIMemAPI::MAPI_getUserKeyPassword(short element, int which, int* code) {
    return mUserKeys->getUserKeyPassword(element, which, code);
}
bool ToralIMemAPI::MAPI_isAdministrator(int* code) {
    return mUserKeys->isAdministrator(code);
}

// ---- The console's named functions and window control -------------------------------------------

int32_t ToralIMemAPI::process_otherdata(const quint8* p, int length) {
    return mNamedFunctions->process_otherdata(p, length);
}
int32_t ToralIMemAPI::fn_lib(const quint8* f, int length, int code) {
    return mNamedFunctions->fn_lib(f, length, code);
}
bool ToralIMemAPI::windowCtrlMsg(const quint8* f, int length) {
    return mNamedFunctions->windowCtrlMsg(f, length);
}
bool ToralIMemAPI::chCopyPasteMsg(const quint8* f, int length) {
    return mNamedFunctions->chCopyPasteMsg(f, length);
}
bool ToralIMemAPI::windowControlFromConsole() {
    return mWindowControl->fromConsole();
}
int32_t ToralIMemAPI::MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                                 quint16 number) {
    return mWindowControl->registerWindow(name, clsid, index, number) ? kOk : kFail;
}
int32_t ToralIMemAPI::MAPI_sendWindowControl(const char*, quint16) {
    return kNotImplemented;
}
QMap<QString, QPair<QUuid, int>> ToralIMemAPI::windowControlRegistrations() {
    return mWindowControl->registrations();
}
void ToralIMemAPI::doOpenAnEditor(const QUuid& clsid, int subId) {
    mWindowControl->openEditor(clsid, subId);
}
int32_t ToralIMemAPI::libraryAction(const TLibAction& action) {
    return mConsoleActions->libraryAction(action);
}
int32_t ToralIMemAPI::channelOperation(int operation, int selector, int a, int b, int c) {
    return mConsoleActions->channelOperation(operation, selector, a, b, c);
}
void ToralIMemAPI::libraryAttributeChanged(int kind, int index, int channel) {
    mConsoleActions->libraryAttributeChanged(kind, index, channel);
}
void ToralIMemAPI::libraryAttributeChanged_bridge(QObject* qself, int kind, int index, int channel) {
    MemAPIConsoleActions::libraryAttributeChangedBridge(qself, kind, index, channel);
}

// ---- Synchronisation, handed to the recall controller -------------------------------------------

bool ToralIMemAPI::synchronisationRunning() const {
    return mRecall && mRecall->running();
}
int32_t ToralIMemAPI::MAPI_totalRecall(void* context, bool upload, unsigned featureSet,
                                       IMPClientProgressHandler* handler, int* abort) {
    return MAPI_totalRecallEx(context, upload, featureSet, handler, abort, nullptr);
}
void ToralIMemAPI::clearAllLibUndo() {
    if (mRecall)
        mRecall->clearAllLibUndo();
}
void ToralIMemAPI::pushSelectiveRecall(int kind, int number, bool upload) {
    if (mRecall)
        mRecall->pushSelectiveRecall(kind, number, upload);
}
void ToralIMemAPI::pushSelectiveRecall(int kind, int number) {
    pushSelectiveRecall(kind, number, false);
}
