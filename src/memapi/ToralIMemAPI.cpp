/*
 * Implements the memory interface as a front for a set of helper objects, each owned here and most
 * of them given a reference back to it. Calls pass straight to a helper: reads, writes, effects,
 * meters, libraries, protocol and synchronisation each have one. What stays here is the life of
 * the parameter memory and its buffers, the reference count, the online word, the pair operations
 * and the merging of refresh requests. The constructor and destructor fix the order in which
 * helpers and memory come and go, and several members test for a null memory, library or recall
 * helper because of it.
 */
#include "ToralIMemAPI.h"

#include "EffectEngineDisplay.h"
#include "MemAPIConsoleActions.h"
#include "MemAPIEffects.h"
#include "MemAPILockGuard.h"
#include "MemAPIMeters.h"
#include "MemAPIProtocolSide.h"
#include "MemAPIReads.h"
#include "MemAPITaskLink.h"
#include "MemAPIUserKeys.h"
#include "MemAPIWritePath.h"
#include "MixerEffectStore.h"

#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "ConsoleModel.h"
#include "ConsoleProtocolLink.h"
#include "ConsoleReader.h"
#include "ConsoleVersionInfo.h"
#include "EditorOnlySettings.h"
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

#include <algorithm>

using namespace NS_MemAPIResult;

namespace {

// Bit 0: the user wants to be online; bit 1: the console answers.

} // namespace

// The undo stores are built from *this before the body runs, which works because their constructor
// only keeps the reference. The body then creates the other helpers in an order that matters: a
// helper may be handed to a later one, and the memory comes after the helpers that do not need it
// at construction. Check both ends of such a dependency before moving a line.
ToralIMemAPI::ToralIMemAPI()
    : mEffects(std::make_unique<MemAPIEffects>(*this)), mUndo(*this),
      mProjection(std::make_unique<TConsoleProjection>()) {
    mMeters = std::make_unique<MemAPIMeters>(*this);
    mEditorOnly = std::make_unique<EditorOnlySettings>();
    mTaskLink = std::make_unique<MemAPITaskLink>(*this);
    mUserKeys = std::make_unique<MemAPIUserKeys>(*this);
    mReads = std::make_unique<MemAPIReads>(*this);
    mWritePath = std::make_unique<MemAPIWritePath>(*this);
    initialize();
    // Balanced by the Release at the end of the destructor.
    NS_LookupUtility::AddRef();
    // From here on qobject() finds the QObject side of this object, which carries signals and is
    // the target of marshalled calls. Before this line it has none to find, which is one reason
    // its users test the result for null.
    setQself(new ToralIMemAPIQObject(this));
    // The settings object is sender and context at once, so the connection ends with it. The
    // lambda looks the QObject side up on every signal instead of keeping a pointer, and a change
    // that arrives when there is none is dropped.
    QObject::connect(mEditorOnly.get(), &EditorOnlySettings::changedByUser, mEditorOnly.get(), [this] {
        if (ToralIMemAPIQObject* q = qobject())
            q->editorOnlySettingChanged();
    });
    // The link has to exist first: the protocol side and the named functions on the next lines
    // both take a reference to it.
    mProtocolLink = std::make_unique<ConsoleProtocolLink>(*this);
    mProtocol = std::make_unique<MemAPIProtocolSide>(*this, *mProtocolLink);
    mNamedFunctions = std::make_unique<NamedFunctions>(*mProtocolLink);
    mWindowControl = std::make_unique<WindowControl>(*this);
    mConsoleActions = std::make_unique<MemAPIConsoleActions>(*this);
    mModel = std::make_unique<ConsoleModel>(*this);
    mDisplay = std::make_unique<ValueDisplay>(*this);
    mMemVersion = std::make_unique<MemVersionInfo>(this);
    mFirmVersion = std::make_unique<FirmVersionInfo>(this);
    // When the memory cannot be initialised mMemory stays null and construction still goes on.
    // That is why elementObject, anyMarkedToSend and pairOperation test for it.
    buildMemory();
    mLibraries = std::make_unique<MemAPILibraries>(*this);
    // The results of this call and the next are dropped; they are made for what they set up. The
    // destructor has the counterparts, releaseFsNotifier and releaseModelNameObserver.
    mDisplay->fsNotifier(nullptr);
    modelNameObserver();
    // Created last, so everything the recall controller could reach through this object is in
    // place. Until then mRecall is null, and members such as initialSync and MAPI_cancelRecall
    // leave it out.
    mRecall = std::make_unique<TRecallController>(*this);
}

// Takes the object apart by hand, because the order matters: queued calls run first, then the
// waiting question ends, then the users of the memory let go, and only then do the memory and
// finally its buffers go. Leaving this to the members' own destruction would make it depend on the
// order of their declarations.
ToralIMemAPI::~ToralIMemAPI() {
    MAPI_closingDown(true);
    // Marshalled calls hold this object by a plain pointer: run what is still queued now, while it
    // exists; closing down makes them do nothing.
    CMarshallDispatcher* dispatcher = CMarshallDispatcher::instance();
    // An event type of 0 makes Qt deliver the posted events of every type for this receiver. Qt
    // allows this only on the thread the receiver lives on, hence the test for the main thread.
    if (dispatcher && NS_Utilities::mainThreadRunning())
        QCoreApplication::sendPostedEvents(dispatcher, 0);
    // A question still waiting on another thread ends now.
    MAPI_cancelRecall();
    // Goes after MAPI_cancelRecall, which still needs it. From here on the members that test
    // mRecall skip it: initialSync does nothing and synchronisationRunning answers false.
    mRecall.reset();
    mTaskLink->destroy();
    mModel->releaseModelNameObserver();
    mDisplay->releaseFsNotifier();
    mMeters->destroyObserver();
    if (mMemVersion)
        mMemVersion->detach();
    mMemVersion.reset();
    mFirmVersion.reset();
    if (ToralIMemAPIQObject* object = qobject())
        object->terminate();
    // Both steps need the memory alive: the stores are emptied first, then the memory is told to
    // stop reporting its stores to them. Were the memory to go before detach, the stores would be
    // left attached to something that no longer exists.
    mUndo.flush();
    mUndo.detach();
    // Entry objects reach into the memory's libraries: they go first.
    mLibraries.reset();
    // The display was built with the bare pointer mMemory.get(), so it has to be dropped before
    // the memory it points to.
    setEffectDisplay(nullptr);
    // The memory was initialised on the tables of mBuffers, so it goes before them.
    mMemory.reset();
    mBuffers.reset();
    NS_LookupUtility::Release();
}

// The cast gives null both when no QObject side is set and when it is of another type. Callers
// therefore test the result and treat null as nobody to tell.
ToralIMemAPIQObject* ToralIMemAPI::qobject() const {
    return qobject_cast<ToralIMemAPIQObject*>(qself());
}

// Mouse handling belongs to the widget side. Where none is installed the answer is false, which in
// Qt lets the event go on to the watched object.
bool ToralIMemAPI::eventFilter(QObject* watched, QEvent* event) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    return side && side->filterMouse(*const_cast<ToralIMemAPI*>(this), watched, event);
}

// Builds the memory in a local pointer and hands it to mMemory only when it is complete, so code
// that tests mMemory never finds one half set up. The buffers are made first because the memory's
// global tables come from them.
void ToralIMemAPI::buildMemory() {
    mBuffers = std::make_unique<MemoryBuffers>();
    MemoryGlobal global = mBuffers->Global();
    auto memory = std::make_unique<CMixerMemory>();
    // Anything but 0 is a failure: the new memory is destroyed on return and no effect display is
    // made for it.
    if (memory->Initialize(GetBuiltinTableGlobal(), global, 1, nullptr, nullptr) != 0)
        return;
    memory->PowerOnReset(true);
    if (CElement* first = memory->GetElement(0))
        first->SetFadDBTable(fad_p10dB);
    // The effect code is given the bare pointer. It stays valid after the move into mMemory below,
    // since moving a unique_ptr does not move the object.
    fx_comnInit(memory.get());
    // A fresh memory has nothing to send and nothing new to show.
    for (uint32_t e = memory->GetNumElements(); e-- > 0;) {
        // The loop tests the index before lowering it, so with 3 elements it visits 2, 1 and 0 and
        // stops without the unsigned index wrapping round. The reset follows PowerOnReset because
        // the power-on values would otherwise stand marked as changes.
        if (CElement* element = memory->GetElement(e))
            element->ResetAllParamDirty(kSendPlane | kDisplayPlane);
    }
    mMemory = std::move(memory);
    // Has to follow the move: the display takes its pointer from mMemory, which is null until
    // then.
    setEffectDisplay(std::make_unique<EffectEngineDisplay>(mMemory.get(), *this));
}

// Answers whether any parameter still waits to go to the console, and false when there is no
// memory. It goes from coarse to fine, the element's own flag first and then the bytes of its send
// plane, and stops at the first mark. It takes no lock itself.
bool ToralIMemAPI::anyMarkedToSend() const {
    if (!mMemory)
        return false;
    // The send marks are one plane of bits a parameter: a byte of it that is not zero is a mark. (Read
    // whole, not word by word: an Undo and the tests' waits look at all of them.)
    static_assert(kSendPlane != 0 && (kSendPlane & (kSendPlane - 1)) == 0, "the send marks are one plane");
    // Turns the one-bit mask into the index of its plane: a mask of 4 fails for 0 and 1 and ends
    // at 2. The assertion above is what guarantees an end, as a mask of zero or of several bits
    // would never match.
    std::uint32_t plane = 0;
    while ((1u << plane) != kSendPlane)
        ++plane;
    for (std::uint32_t e = 0; e < mMemory->GetNumElements(); ++e) {
        const CElement* element = mMemory->GetElement(e);
        // The element's flag spares reading the plane of an element with nothing marked. This
        // relies on the flag being set whenever a bit of the plane is; a mark made without it
        // would be passed over here.
        if (!element || !element->HasStorage() || !element->GetElementDirty(kSendPlane))
            continue;
        // A set flag is not taken as proof. Only a byte that is not zero counts, so an element
        // whose flag is set over an empty plane does not make the answer true.
        const std::uint8_t* marks = element->GetPlane(plane);
        if (marks &&
            std::any_of(marks, marks + element->GetPlaneSize(), [](std::uint8_t b) { return b != 0; }))
            return true;
    }
    return false;
}

// Gives null for a negative number or without a memory; the upper end is left to GetElement. The
// sign is tested before the cast, since -1 would otherwise become a huge unsigned index. It takes
// no lock: the pair switches below take the memory lock before they call it and keep it while they
// use the pointer.
CElement* ToralIMemAPI::elementObject(int element) const {
    if (!mMemory || element < 0)
        return nullptr;
    return mMemory->GetElement(static_cast<uint32_t>(element));
}

// Picks out cue switches and the key selections of the backup element. Everything else, an unknown
// element included, answers false.
bool ToralIMemAPI::isSelectedPrmOrAlike(int element, int param) {
    switch (element) {
    case elem::kSetupCueInput:
    case elem::kSetupCueMix:
    case elem::kSetupCueMatrix:
    case elem::kSetupCueStereo:
    case elem::kSetupCueKeyIn:
        // The one constant serves all five cue elements, so their cue switch has to keep the same
        // parameter number in each. If one of them were laid out differently it would need a case
        // of its own.
        return param == param::kSetupCueInput::kCueOn;
    case elem::kBackupKeySelect: {
        using namespace param::kBackupKeySelect;
        // Both ranges include their ends and depend on the order of the enumerators. A parameter
        // inserted between the first and last name of a range counts as a selection at once,
        // without a change here.
        return (param >= kKeySelectEncMix && param <= kKeySelectFaderFlipSel) ||
               (param >= kKeySelectSelCh && param <= kKeySelectStereoIn4) || param == kKeySelectStereoA ||
               param == kKeySelectStereoB || param == kKeySelectNavigationKey ||
               param == kKeySelectNavigationLock;
    }
    default:
        return false;
    }
}

// The switch is read, and below written, through element 0. Without a memory it reads as off, and
// setting it does nothing.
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
    // COM rules apply: a null target is refused before anything is written, and an unknown
    // interface leaves null in *out and takes no reference.
    if (!out)
        return kNullPointer;
    // Both identifiers are answered with the same IMemAPI pointer, so asking for either gives one
    // identity for the object.
    if (iid == kIID || iid == kIID_IUnknown) {
        *out = static_cast<IMemAPI*>(this);
        // The reference belongs to the caller, who has to give it back with Release.
        AddRef();
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

uint32_t ToralIMemAPI::AddRef() {
    return ++mRefCount;
}

// The Release that brings the count to 0 destroys the object, and with it runs the whole teardown
// of the destructor. The caller must not touch the pointer after an answer of 0.
uint32_t ToralIMemAPI::Release() {
    // The new count is kept in a local because mRefCount no longer exists once the object has
    // deleted itself.
    const uint32_t count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

// ---- Counts and flags -----------------------------------------------------------------------

unsigned ToralIMemAPI::MAPI_dirtyAllFlags(int* code) {
    // The result code is optional here and in the getters below: pairOperation passes null and
    // uses only the mask.
    if (code)
        *code = kOk;
    return kAllPlanes;
}

unsigned ToralIMemAPI::MAPI_lcdFlags(int* code) {
    if (code)
        *code = kOk;
    return kDisplayPlane;
}

// The plane whose bits anyMarkedToSend looks for, offered as a mask to callers that mark or ask
// through the interface.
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

// Acts on the change between the old and the new word, not on the word itself. Coming online both
// ways clears the crossings and starts the initial requests; leaving that state only clears the
// crossings; a call that does not change it does neither.
int32_t ToralIMemAPI::MAPI_setOnline(quint32 word) {
    // The exchange sets the new word and fetches the old one together, so every comparison below
    // is made against the state this very call replaced.
    const quint32 old = mOnline.exchange(word);
    // The step watch hears of every call, even one that changes nothing. It has to be asked before
    // the initial requests go out, and its answer is used only after them.
    const bool apart = mStepWatch.onlineChanged(old, word);
    // Whatever was in flight has landed or is lost.
    if (IMemAPI::onlineBothWays(word) != IMemAPI::onlineBothWays(old))
        mCrossings.clear();
    // Only the step from not online to online starts a synchronisation, so repeating the same word
    // does not send the requests again.
    if (IMemAPI::onlineBothWays(word) && !IMemAPI::onlineBothWays(old))
        initialSync();
    // The initial requests leave alone what differs: the user is told and may synchronise.
    if (apart && mRecall)
        mRecall->offerResynchronize();
    return kOk;
}

// Passes the tick on as a signal. Without a QObject side there is nobody to receive it and the
// call still reports success.
int32_t ToralIMemAPI::MAPI_serviceFrequentTasks() {
    if (ToralIMemAPIQObject* object = qobject())
        emit object->frequentServiceEvent();
    return kOk;
}

// ---- Undo, binding, names --------------------------------------------------------------------

bool ToralIMemAPI::pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo, bool) {
    // The stores take the buffer over, so the caller must not use or free it afterwards. The last
    // argument has no effect.
    return mUndo.pushUndoObject(buffer, toUndo, clearRedo);
}

// Puts the buffer on the undo store and empties the redo store. The stores answer false when the
// buffer replaced an identical newest step; that is no error, so the answer is dropped and the
// caller gets kOk.
int32_t ToralIMemAPI::MAPI_pushUndoObject(QBuffer* buffer) {
    // An editor's own step is a new edit.
    mUndo.pushUndoObject(buffer, true, true);
    return kOk;
}

int32_t ToralIMemAPI::MAPI_parse(TCompleteAddress& address, const QString& namedAddress) {
    // Held for the whole parse, so the address is worked out against one state of the memory.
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

// The receiving end of MAPI_forceRecursiveUpdate, run from a marshalled event. It finds the
// interface again through the target object, and does nothing when that is of another type or
// leads to no such interface.
void ToralIMemAPI::runRecursiveUpdate(QObject* target, QObject* argument, bool whole) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(target);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api)
        return;
    // Cleared before the refresh, not after it: a request made while the widgets are being
    // refreshed finds 0 and posts an event of its own. Clearing it afterwards would lose that
    // request.
    api->mPendingRecursiveUpdates.store(0);
    // A null root has two meanings, which is why there is a flag beside it: with whole set it
    // means refresh everything, without it the one widget asked for is no longer there.
    QObject* root = argument && argument->isWidgetType() ? argument : nullptr;
    // A widget that is gone by now has nothing left to refresh.
    if (root || whole)
        WidgetBinder::refresh(*api, root);
}

// Posts a refresh of one widget, or of everything when the widget is null, and returns without
// waiting for it.
int32_t ToralIMemAPI::MAPI_forceRecursiveUpdate(QWidget* widget) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QObject* object = side && widget ? side->object(widget) : nullptr;
    // Without a widget side there is no widget to refresh.
    if (widget && !object)
        return kOk;
    // Merges requests: only the call that finds the counter at 0 posts. Three calls before the
    // event runs take it from 0 to 3 and leave one event queued, and runRecursiveUpdate then sets
    // it back to 0.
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

// ---- Pairs and library data ----------------------------------------------------------------------

int32_t ToralIMemAPI::MAPI_pairCopy(short element, int first, int second, bool flag) {
    // The copy and the break below share the checks, the lock and the notification in
    // pairOperation and differ only in the element call they hand over. The flag is captured by
    // value for that call.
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
// Runs one pair operation on an element under the memory lock, then wakes the background task. The
// return value is the operation's own code, or kMemOutOfRange when it was never started.
int32_t ToralIMemAPI::pairOperation(
    short element, int first, int second,
    const std::function<int16_t(CElement&, uint32_t, uint32_t, uint32_t, uint32_t)>& op) {
    int16_t code = kMemOutOfRange;
    {
        MemAPILockGuard lock(*this);
        // All three numbers are signed on the way in and unsigned for the element, so negative
        // ones have to be stopped before the casts. Upper limits are left to GetElement and the
        // operation.
        CElement* object =
            mMemory && element >= 0 ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
        // Leaves without waking the task, since nothing was touched.
        if (!object || first < 0 || second < 0)
            return kMemOutOfRange;
        // The mask covers all planes, so what the operation changes is marked for sending as well
        // as for display. Those marks are what the task goes by afterwards.
        code = op(*object, static_cast<uint32_t>(element), static_cast<uint32_t>(first),
                  static_cast<uint32_t>(second), MAPI_dirtyAllFlags(nullptr));
    }
    // The changed parameters are sent and shown by the background task.
    notifyTaskObject(-1, false);
    // The task was woken whatever this code is, so an operation that reports an error has still
    // had its marks looked at.
    return code;
}
// The libraries exist only between the end of buildMemory and their reset in the destructor.
// Outside that time the library calls answer with a failure code of their own instead of reaching
// through a null pointer. The unnamed short is not used.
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
// This conversion and its counterpart below depend on the element and the value alone; the channel
// is accepted and ignored. The result comes back through io, and the return value is only the
// code.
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

// ---- The extension interface, library recall and library files ---------------------------------
IMemAPIxtnd* ToralIMemAPI::MAPI_xtndInterface(int* code) {
    // The extension interface is another base of this same object. Unlike QueryInterface this adds
    // no reference, so the caller has none to release and may use the pointer only while it holds
    // the object some other way.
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
// Without libraries the answer is false, and code is then left as the caller set it.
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
// The one library call that reports success without libraries: with none there is no undo data
// left to clear, so the wish is already met.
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

// The argument is not used: either value asks for model type 1.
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

// Called by MAPI_setOnline when the connection comes up. The test matters because the recall
// controller is the last helper to be made and the first to go.
void ToralIMemAPI::initialSync() {
    if (mRecall)
        mRecall->initialSync();
}

void ToralIMemAPI::askConsoleVersions() {
    mModel->askConsoleVersions();
}

// Works on the image the caller passes in, given with its size, while MAPI_swapHAParamsAndIOPatch
// below goes through the console model.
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
// Ownership of the display passes to the effects helper. buildMemory hands over a new one for each
// memory it builds, and the destructor passes null to drop it before the memory.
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
// Told apart from the overload above only by the order of its arguments: with the name first the
// number is an effect type, with the number first it is a unit.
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
// The recall is told before the question is ended, so whoever was waiting for the answer wakes to
// a recall that is already cancelled. The question is ended even when there is no recall
// controller.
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
int32_t ToralIMemAPI::askCrossed(short element, short param, short channel) {
    return mProtocol->askCrossed(element, param, channel);
}
bool ToralIMemAPI::askAll(const QVector<TAddress::Key>& keys, bool throughFaders, TAddress::Key own) {
    return mProtocol->askAll(keys, throughFaders, own);
}
void ToralIMemAPI::askAllInFlight() {
    mProtocol->askAllInFlight();
}

void ToralIMemAPI::sendsDone() {
    mProtocol->sendsDone();
}
int32_t ToralIMemAPI::MAPI_writeMIDI(const void* bytes, int length) {
    return mProtocol->write(bytes, length);
}
// The same write as MAPI_writeMIDI, with leftMs as an extra output for callers inside the program.
int32_t ToralIMemAPI::writeMIDI(const void* bytes, int length, std::int64_t* leftMs) {
    return mProtocol->write(bytes, length, leftMs);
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
// The registration answers with a bool, turned here into the result code the interface uses.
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
// Static and given the QObject side instead of this, the form a marshalled call needs. The two
// bridges to the background task further down are built the same way.
void ToralIMemAPI::libraryAttributeChanged_bridge(QObject* qself, int kind, int index, int channel) {
    MemAPIConsoleActions::libraryAttributeChangedBridge(qself, kind, index, channel);
}

// ---- Synchronisation, handed to the recall controller -------------------------------------------

bool ToralIMemAPI::synchronisationRunning() const {
    return mRecall && mRecall->running();
}
// The extended call without a progress dialog; a change to the recall belongs in
// MAPI_totalRecallEx, which serves both.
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
// The short form stands for upload set to false.
void ToralIMemAPI::pushSelectiveRecall(int kind, int number) {
    pushSelectiveRecall(kind, number, false);
}

// ---- The write path -----------------------------------------------------------------------------

int32_t ToralIMemAPI::MAPI_setIndParam(short element, short param, short channel, int value, unsigned flags,
                                       EPostAction postAction) {
    return mWritePath->setIndParam(element, param, channel, value, flags, postAction);
}
int32_t ToralIMemAPI::MAPI_setIndParamAndDirty(short element, short param, short channel, int value,
                                               unsigned flags) {
    return mWritePath->setIndParamAndDirty(element, param, channel, value, flags);
}
// Takes a run of values for consecutive channels in one call, starting at firstChannel.
void ToralIMemAPI::storeIncoming(int element, int param, int firstChannel, int count, const quint8* values,
                                 unsigned flags) {
    mWritePath->storeIncoming(element, param, firstChannel, count, values, flags);
    // Counted after the store and once a call, not once a value: 16 channels in one message raise
    // it by 1. Moving it before the store would announce a change that is not in the memory yet.
    ++mIncomingChanges;
}
bool ToralIMemAPI::resolveWK370FromInpatch(short element, short param, short channel,
                                           TSingleBaseAddress* address) {
    return mWritePath->resolveWK370FromInpatch(element, param, channel, address);
}
int ToralIMemAPI::MAPI_getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                           TSingleBaseAddress* address, int* code) {
    return mWritePath->getWK370FromInpatch(element, param, channel, notFound, address, code);
}
int32_t ToralIMemAPI::MAPI_setWK370FromInpatch(short element, short param, short channel, int value) {
    return mWritePath->setWK370FromInpatch(element, param, channel, value);
}
int32_t ToralIMemAPI::MAPI_setIndString(short element, short firstParam, short lastParam, short channel,
                                        QString text, unsigned flags, EPostAction postAction) {
    return mWritePath->setIndString(element, firstParam, lastParam, channel, text, flags, postAction);
}
QString ToralIMemAPI::MAPI_getIndString(short element, short firstParam, short lastParam, short channel,
                                        int* code) {
    return mWritePath->getIndString(element, firstParam, lastParam, channel, code);
}

// ---- Reads --------------------------------------------------------------------------------------

int ToralIMemAPI::MAPI_getNumElements(int* code) {
    return mReads->numElements(code);
}
int ToralIMemAPI::MAPI_getNumParams(short element, int* code) {
    return mReads->numParams(element, code);
}
int ToralIMemAPI::MAPI_getNumChannels(short element, int* code) {
    return mReads->numChannels(element, code);
}
// Unlike setIndParam this takes no post action. The send mark and the notification are separate
// calls, setRestoredSendMark and notifyRestored, so a caller putting back several words can decide
// about each of them on its own.
int32_t ToralIMemAPI::restoreIndParam(short element, short param, short channel, int value, unsigned flags) {
    return mWritePath->restoreIndParam(element, param, channel, value, flags);
}
void ToralIMemAPI::setRestoredSendMark(short element, short param, short channel, bool send) {
    mWritePath->setRestoredSendMark(element, param, channel, send);
}
void ToralIMemAPI::notifyRestored(short element, short param, short channel) {
    mWritePath->notifyRestored(element, param, channel);
}
void ToralIMemAPI::sendWaitingWrites() {
    mWritePath->sendWaiting();
}
void ToralIMemAPI::wholeSynchronised() {
    mWritePath->synchronised();
}
bool ToralIMemAPI::takeNextSend(TSendOrder::Address* address) {
    return mWritePath->takeNextSend(address);
}
void ToralIMemAPI::doubtUnknowable(TAddress::Key key) {
    mWritePath->doubtUnknowable(key);
}
void ToralIMemAPI::tellUnknowable(TAddress::Key key) {
    mWritePath->tellUnknowable(key);
}
void ToralIMemAPI::askedAbout(short element, short param, short channel) {
    mWritePath->askedAbout(element, param, channel);
}

void ToralIMemAPI::questionUnanswered(TAddress::Key key) {
    mWritePath->questionUnanswered(key);
}

void ToralIMemAPI::questionsChecked() {
    mWritePath->questionsChecked();
}
int ToralIMemAPI::MAPI_getIndParam(short element, short param, short channel, bool flag, int* code) {
    return mReads->indParam(element, param, channel, flag, code);
}
// The roles are the other way round from MAPI_getIndParam: the value comes back through the
// reference and the return value is the code.
int32_t ToralIMemAPI::MAPI_getIndParamDirectMemAPI(int& value, short element, short param, short channel) {
    return mReads->indParamDirect(value, element, param, channel);
}
int ToralIMemAPI::MAPI_getIndParamMin(short element, short param, short channel, int* code) {
    return mReads->indParamMin(element, param, channel, code);
}
int ToralIMemAPI::MAPI_getIndParamMax(short element, short param, short channel, int* code) {
    return mReads->indParamMax(element, param, channel, code);
}
int ToralIMemAPI::MAPI_getIndParamDefault(short element, short param, short channel, bool alternative,
                                          int* code) {
    return mReads->indParamDefault(element, param, channel, alternative, code);
}
bool ToralIMemAPI::MAPI_identicalElements(short element, short param, short otherParam, int* code) {
    return mReads->identicalElements(element, param, otherParam, code);
}
int32_t ToralIMemAPI::MAPI_getIndParamDirty(short element, short param, short channel, unsigned flags,
                                            bool clear) {
    return mReads->indParamDirty(element, param, channel, flags, clear);
}
int32_t ToralIMemAPI::MAPI_getElementDirty(short element, unsigned flags) {
    return mReads->elementDirty(element, flags);
}

// ---- The background task ------------------------------------------------------------------------

void ToralIMemAPI::notifyTaskObject(int element, bool createHere) {
    mTaskLink->notify(element, createHere);
}
void ToralIMemAPI::holdSendsHere(bool hold) {
    mTaskLink->holdSendsHere(hold);
}
void ToralIMemAPI::notifyTaskObject_bridge(QObject* qself, int element) {
    MemAPITaskLink::notifyBridge(qself, element);
}
void ToralIMemAPI::triggerMemAPITask_bridge(QObject* qself, int element, int param, int channel) {
    MemAPITaskLink::triggerBridge(qself, element, param, channel);
}
// Wakes the background task when ignoring ends, so that what was held back meanwhile is taken up
// at once and not at some later occasion. Switching it on, or repeating the present setting, wakes
// nobody.
int32_t ToralIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore) {
    // The getter answers with a result code, where kOk means that changes are being ignored. It
    // has to be read before the base class call on the next line overwrites the setting.
    const bool was = MAPI_ignoreIntermediateChanges() == kOk;
    StdIMemAPI::MAPI_setIgnoreIntermediateChanges(ignore);
    // Only the change from on to off gets through. The task may not exist, in which case there is
    // nobody to wake and the new setting stands all the same.
    if (was && !ignore)
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alert();
    return kOk;
}

MemAPITask* ToralIMemAPI::MAPI_memApiTaskObject(int* code) {
    return mTaskLink->taskObject(code);
}
