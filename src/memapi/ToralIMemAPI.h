#pragma once

#include "IEffectDisplay.h"
#include "NamedFunctions.h"
#include "StdIMemAPI.h"
#include "TConsoleProjection.h"
#include "TCrossingGuard.h"
#include "TSendOrder.h"
#include "TStepWatch.h"
#include "TUndoStores.h"
#include "UserKeys.h"
#include "WidgetBinder.h"

#include <QMutex>
#include <QPair>
#include <functional>

#include <atomic>
#include <memory>

class CElement;
class ConsoleModel;
class ConsoleProtocolLink;
class EditorOnlySettings;
class FirmVersionInfo;
class MemVersionInfo;
class ProtocolClock;
class WindowControl;
class ToralIMemAPIQObject;
class ValueDisplay;
class TMeterObserverProxy;
class CMixerMemory;
class MemoryBuffers;
class MemAPILibraries;
class UserKeyFileCodec;
class TRecallController;
class MemAPIEffects;
class MemAPIMeters;
class MemAPIConsoleActions;
class MemAPIUserKeys;
class MemAPIProtocolSide;
class MemAPITaskLink;
class MemAPIReads;
class MemAPIWritePath;

// The memory interface over the console memory: reads and writes parameters under the memory
// lock, marks what is to be sent and shown, drives the background task, keeps undo and redo and
// binds widgets by named address. The one operation the console offers nothing for,
// MAPI_sendWindowControl, answers kE_NOTIMPL (not implemented).
class ToralIMemAPI : public StdIMemAPI {
public:
    using EActionMode = WidgetBinder::EActionMode;

    // Value of every row of the alternative-default table.
    static constexpr int kAlternativeDefault = 823;
    // Planes of the dirty flags.
    static constexpr unsigned kAllPlanes = 2047;
    static constexpr unsigned kDisplayPlane = 2;
    static constexpr unsigned kSendPlane = 16;
    static constexpr int kMaxAllChannels = 84;

    // Codes of the console protocol.
    static constexpr int32_t kConsoleTimeout = 1460;
    static constexpr int32_t kUnspecifiedFailure = static_cast<int32_t>(0x80004005u);

    // What a named library function asks of a library; see fn_lib.
    using TLibAction = NamedFunctions::LibAction;

    ToralIMemAPI();
    ~ToralIMemAPI() override;

    // ---- Console protocol ----
    void setProtocolClock(std::shared_ptr<ProtocolClock> clock);
    ProtocolClock& protocolClock() const;
    // Held by the one question that waits for the console's answer.
    QMutex& questionLock();
    TResponseHandler* incomingHandler() const;
    // The reader's steps, each given the bytes from the function byte on and their number.
    int processParamChngMsg(const quint8* p, int length);
    int processSoftwareVersionMsg(const quint8* p, int length);
    int32_t process_otherdata(const quint8* p, int length);
    // A named function's action; f from the library (window, operation) name on.
    int32_t fn_lib(const quint8* f, int length, int code);
    bool windowCtrlMsg(const quint8* f, int length);
    bool chCopyPasteMsg(const quint8* f, int length);
    bool windowControlFromConsole();
    MemVersionInfo* memVersionInfo() const { return mMemVersion.get(); }
    FirmVersionInfo* firmVersionInfo() const { return mFirmVersion.get(); }
    // Sends the memory version request, starts its time-out and asks for the software versions.
    void askConsoleVersions();
    // Emits the library-attribute signal on the GUI thread.
    void libraryAttributeChanged(int kind, int index, int channel);
    static void libraryAttributeChanged_bridge(QObject* qself, int kind, int index, int channel);
    // Opens (or closes, when it is the active window) the editor the console asked for.
    void doOpenAnEditor(const QUuid& clsid, int subId);
    // True while a whole-console synchronisation runs; the console is not declared absent then.
    virtual bool synchronisationRunning() const;
    QMap<QString, QPair<QUuid, int>> windowControlRegistrations();

    // The model-name notifier: every change of the stored model, also by the console, runs
    // doModelNameChange.
    QObject* modelNameObserver();
    void doModelNameChange();
    // Applies the model type of the preferences, as after loading or at start.
    void reloadModel();
    // The mouse filter of bound widgets: Command-click resets to the default, a press takes an
    // undo snapshot.
    bool eventFilter(QObject* watched, QEvent* event);
    // The memory interface's own Qt object, or null once terminated.
    ToralIMemAPIQObject* qobject() const;
    void MAPI_cancelRecall() override;
    int32_t MAPI_totalRecall(void* context, bool upload, unsigned featureSet,
                             IMPClientProgressHandler* handler, int* abort) override;
    // Whole, partial, selective and initial synchronisation.
    TRecallController& recallController() const { return *mRecall; }
    // Whether the editor and the console may have come apart while not online together.
    TStepWatch& stepWatch() { return mStepWatch; }
    // Values sent lately and questions open about changes that crossed them on the link.
    TCrossingGuard& crossings() { return mCrossings; }
    // The order in which the user's writes still to be sent were applied.
    TSendOrder& sendOrder() { return mSendOrder; }
    // Asks the console for an address whose change crossed on the link.
    int32_t askCrossed(short element, short param, short channel);
    // Asks for each address in turn (MemAPIProtocolSide::askAll). Whether one was asked.
    bool askAll(const QVector<TAddress::Key>& keys, bool throughFaders = true, TAddress::Key own = 0);
    // Asks the console for every address the editor sent within the round trip: a recall at the
    // desk may have met them on the way.
    void askAllInFlight();
    // Every value in the send order has gone: asks what waited for values taken back before
    // they left. Under the lock.
    void sendsDone();
    // Parameter change messages of the console taken in so far (stored, or met by the crossing
    // guard): whoever waits for a burst of them to be through counts them.
    quint64 incomingChanges() const { return mIncomingChanges.load(); }
    // Every library entry object forgets its undo.
    void clearAllLibUndo();
    // Marks an entry for a selective synchronisation in one direction.
    void pushSelectiveRecall(int kind, int number, bool upload);
    int32_t MAPI_postInitialize() override;

    static int modelNameToModelType(quint32 code);
    static quint32 modelTypeToModelName(int type);

    static bool isSelectedPrmOrAlike(int element, int param);

    bool getGroupPairEnable();
    void setGroupPairEnable(bool on);
    void notifyTaskObject(int element, bool createHere);
    // While held (under the memory lock, as a whole Undo step), a write only wakes the task: nothing
    // is sent on the writer's thread before the step has put every address where it goes.
    void holdSendsHere(bool hold);
    static void notifyTaskObject_bridge(QObject* qself, int element);
    static void triggerMemAPITask_bridge(QObject* qself, int element, int param, int channel);
    // Adds to the undo store or to the redo store; false when an identical newest object was replaced.
    bool pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo, bool unused = false);
    TUndoStores& undoStores() { return mUndo; }
    // The console's memory as the sends of an Undo leave it (TUndoStores::performUndoRedo).
    TConsoleProjection& consoleProjection() { return *mProjection; }
    // Whether a word of the memory is marked to be sent. Under the lock.
    bool anyMarkedToSend() const;
    // A stored word put back without the rules, for undo and redo (MemAPIWritePath::restoreIndParam).
    int32_t restoreIndParam(short element, short param, short channel, int value, unsigned flags);
    void notifyRestored(short element, short param, short channel);
    // Whether undo or redo sends an address it restored: set only while a console wants changes.
    void setRestoredSendMark(short element, short param, short channel, bool send);
    // Sends now, in the order the user's writes were applied, what they left to send
    // (MemAPIWritePath::sendWaiting).
    void sendWaitingWrites();
    // A whole synchronisation succeeded (MemAPIWritePath::synchronised).
    void wholeSynchronised();
    // The next of the user's writes to send in turn (MemAPIWritePath::takeNextSend). Under the lock.
    bool takeNextSend(TSendOrder::Address* address);
    // What no answer tells about the address: the user is told the two may differ once the
    // questions are settled (MemAPICrossingJudge::doubtUnknowable).
    void doubtUnknowable(TAddress::Key key);
    // The same, told at once unless questions are still open (MemAPIWritePath::tellUnknowable).
    void tellUnknowable(TAddress::Key key);
    // A question about the address has left (MemAPICrossingJudge::askedAbout).
    void askedAbout(short element, short param, short channel);
    // A question about the address had no answer by its due time (MemAPIWritePath::questionUnanswered).
    void questionUnanswered(TAddress::Key key);
    // The overdue questions were asked again or given up (MemAPIWritePath::questionsChecked).
    void questionsChecked();
    CMixerMemory* memory() const { return mMemory.get(); }
    // The library side: entry objects, entry images, recalls and the library callback.
    MemAPILibraries* libraries() const { return mLibraries.get(); }
    // The user key document's file and password, created on first use.
    UserKeyFileCodec& userkey();
    // A password element's clear password, under the memory lock; 0 or kE_FAIL.
    int32_t readPassword(short element, PasswordText* out);
    int32_t writePassword(short element, const PasswordChars& password);
    // The windows' settings that live in the editor alone; the session's, kept in the editor file.
    EditorOnlySettings& editorOnlySettings() const { return *mEditorOnly; }
    // The effect engine as the display sees it; never null (shows nothing until one is set).
    IEffectDisplay& effectDisplay() const;
    // Installs the effect engine's display side; null puts back the one that shows nothing.
    void setEffectDisplay(std::unique_ptr<IEffectDisplay> display);
    // Effect-aware reads and writes of the effect element through the effect engine: true when the
    // engine shows the address (the caller then uses the engine's answer and writes nothing itself).
    bool getFxParam(FX_PRMINFO& info, int element, int param, int channel, quint32 flags);
    bool setFxParam(int element, int param, int channel, int value, quint32 mask);
    // True when a display position does not exist for the unit's effect type.
    bool isHiddenFxParam(int unit, int position);

    int32_t QueryInterface(const QUuid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t MAPI_forceRecursiveUpdate(QWidget* widget) override;
    int32_t MAPI_stringList(int list, QStringList* strings) override;
    int32_t MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                              short channel) override;
    const quint16* MAPI_meterTable(int id, int& count, int* code) override;
    int32_t MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) override;
    // The meter observer, made by the first request for a meter; null until then.
    TMeterObserverProxy* meterObserver() const;
    int32_t MAPI_translateErrorCode(int code, QString* text) override;
    QObject* MAPI_fsNotifier(int* code) override;
    int32_t MAPI_performUndoRedo(bool undo) override { return mUndo.performUndoRedo(undo); }
    int32_t MAPI_save4undo(TMemProxy* proxy) override { return mUndo.save4undo(proxy); }
    int32_t MAPI_pushUndoObject(QBuffer* buffer) override;
    int32_t MAPI_flushUndoBuffers() override { return mUndo.flush(); }
    int32_t MAPI_setOnline(quint32 word) override;
    int32_t MAPI_pairCopy(short element, int first, int second, bool flag) override;
    int32_t MAPI_pairBreak(short element, int first, int second) override;
    // Runs a pair operation of the element object under the memory lock, then alerts the task.
    int32_t
    pairOperation(short element, int first, int second,
                  const std::function<int16_t(CElement&, uint32_t, uint32_t, uint32_t, uint32_t)>& op);
    int MAPI_getNumElements(int* code) override;
    int MAPI_getNumParams(short element, int* code) override;
    int MAPI_getNumChannels(short element, int* code) override;
    int32_t MAPI_getLibData(bool fileSide, int kind, short entry, short part, void* buffer, int size,
                            int* produced) override;
    int32_t MAPI_setLibData(int kind, short entry, short part, const void* data, int size,
                            bool flag) override;
    int32_t MAPI_getLibInfo(int kind, short index, QObject** info, TLibData* data, bool fileSide,
                            quint8 flags) override;
    int MAPI_getIndParamDefault(short element, short param, short channel, bool alternative,
                                int* code) override;
    int MAPI_getIndParamMin(short element, short param, short channel, int* code) override;
    int MAPI_getIndParamMax(short element, short param, short channel, int* code) override;
    int MAPI_getIndParam(short element, short param, short channel, bool flag, int* code) override;
    int32_t MAPI_setIndParam(short element, short param, short channel, int value, unsigned flags,
                             EPostAction postAction) override;
    unsigned MAPI_dirtyAllFlags(int* code) override;
    unsigned MAPI_lcdFlags(int* code) override;
    unsigned MAPI_dwFlags(int* code) override;
    int32_t MAPI_parse(TCompleteAddress& address, const QString& namedAddress) override;
    int32_t MAPI_assignServerChannel(TMemProxy* proxy, int channel) override;
    int32_t MAPI_assignServer(QObject* root, int channel) override;
    int32_t MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) override;
    MemAPITask* MAPI_memApiTaskObject(int* code) override;
    // While set (a model change, a New Session), the writes wait to be sent; once cleared they go.
    int32_t MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    int32_t MAPI_writeMIDI(const void* bytes, int length) override;
    // As MAPI_writeMIDI; leftMs gets when the bytes left on the wire, on the protocol clock.
    int32_t writeMIDI(const void* bytes, int length, std::int64_t* leftMs);
    int32_t MAPI_readMIDI(const void* bytes, int length, bool first, bool second) override;
    int32_t MAPI_getIndParamDirectMemAPI(int& value, short element, short param, short channel) override;
    int32_t MAPI_getElementDirty(short element, unsigned flags) override;
    int32_t MAPI_getIndParamDirty(short element, short param, short channel, unsigned flags,
                                  bool clear) override;
    int MAPI_getIndFloatParam(int tableId, float number, int param) override;
    int32_t MAPI_getDisplayStringForValue(short channel, int tableId, QString* text, QPixmap* image,
                                          int value, int variant, short element, short param) override;
    int MAPI_frequency(int* code) override;
    int32_t MAPI_faderConvertLinearToNonLinear(int& io, short element, short param, int position) override;
    int32_t MAPI_faderConvertNonLinearToLinear(int& io, short element, short param, int value) override;
    IMemAPIxtnd* MAPI_xtndInterface(int* code) override;
    int32_t MAPI_translateSymbolicNames(TSymbolQuery* query) override;
    int MAPI_maxAllChannels(int* code) override;
    int32_t MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                       quint16 number) override;
    int32_t MAPI_sendWindowControl(const char* name, quint16 number) override;
    int32_t MAPI_postParamChangeMIDImsg(short element, short param, short channel, int value) override;
    bool MAPI_identicalElements(short element, short param, short otherParam, int* code) override;
    int32_t MAPI_serviceFrequentTasks() override;

    int MAPI_fxTypeName2Index(const QString& name, int* second, int* code) override;
    int32_t MAPI_effectTypeName(int unit, QString* name) override;
    int32_t MAPI_effectTypeName(QString* name, int type) override;
    int32_t MAPI_effectIOtype(QString* name, int type) override;
    int MAPI_getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                 TSingleBaseAddress* address, int* code) override;
    int32_t MAPI_setWK370FromInpatch(short element, short param, short channel, int value) override;
    int32_t MAPI_setIndParamAndDirty(short element, short param, short channel, int value,
                                     unsigned flags) override;
    int MAPI_selectedEffectUnit(int* code) override;
    int32_t MAPI_setCurrentEffectUnit(int unit) override;
    int32_t MAPI_recallEffect(int entry, int unit) override;
    int32_t MAPI_getParamName(int& kind, int& position, QString& name, short& element, short& param, int unit,
                              bool* valid) override;
    int32_t MAPI_setLevelMeter(bool on) override;
    int32_t MAPI_set48Model(bool on) override;
    bool MAPI_is48Model(int* code) override;
    int32_t MAPI_createUserKey(QWidget* parent) override;
    int32_t MAPI_setUserKeyPassword(short element, const QString& password, int which) override;
    QString MAPI_getUserKeyPassword(short element, int which, int* code) override;
    bool MAPI_isAdministrator(int* code) override;
    int32_t MAPI_setIndString(short element, short firstParam, short lastParam, short channel, QString text,
                              unsigned flags, EPostAction postAction) override;
    QString MAPI_getIndString(short element, short firstParam, short lastParam, short channel,
                              int* code) override;
    int32_t MAPI_recallLibrary(int kind, short entry, short channel, short variant,
                               EPostAction postAction) override;
    int32_t MAPI_recallDynamicsPreset(int type, short element, short channel) override;
    int32_t MAPI_setLibFileDirty(int kind, bool dirty) override;
    bool MAPI_libFileDirty(int kind, int* code) override;
    int32_t MAPI_setLibFileName(int kind, const QString& name) override;
    QString MAPI_libFileName(int kind, int* code) override;
    int32_t MAPI_totalRecallEx(void* context, bool upload, unsigned featureSet,
                               IMPClientProgressHandler* handler, int* abort,
                               QProgressDialog* dialog) override;
    int32_t MAPI_clearLibUndo(int kind) override;
    int32_t MAPI_getLibDataSize(int kind, unsigned* size) override;
    int32_t MAPI_convertLibData(int kind, const void* source, unsigned sourceSize, void* target,
                                unsigned targetSize) override;
    int32_t MAPI_setModelType(int type) override;
    int MAPI_getModelType(int* code) override;
    int32_t MAPI_swapHAParamsAndIOPatch(bool towardsStageBox) override;
    int32_t MAPI_setSelChLink(bool on) override;
    bool MAPI_isSelChLink(int* code) override;
    int32_t MAPI_delayTimeConvertStepToParam(int& io, int step, int unit) override;
    int32_t MAPI_delayTimeConvertParamToStep(int& io, int param, int unit) override;
    int32_t MAPI_delayTimeScale(float& scale, int unit) override;
    // The patch list's files (MemAPINameLists.cpp).
    int32_t MAPI_writeNameList(int kind, QByteArray* text, QString* problem) override;
    int32_t MAPI_readNameList(int kind, const QByteArray& text, TNameListReport* report) override;

    // ---- The editor document ----
    // The whole state (the editor file's body with the remembered ports) into or out of a stream.
    int32_t MAPI_saveViaStream(QDataStream& stream) override;
    int32_t MAPI_loadViaStream(QDataStream& stream) override;
    // What drops the modified library files; the question names it.
    enum class LibFileDrop { CloseProgram, OpenSession, NewSession };
    // Whether the modified library files may be dropped: true when none is modified or the user
    // agrees (their flags are then forgotten).
    bool canResetLibFile(QWidget* parent, LibFileDrop by = LibFileDrop::CloseProgram);
    // Takes the console memory down and, with rebuild, builds it again from its defaults.
    void reset2defaults(bool rebuild);
    // Applies the preferences' model type: kE_FAIL without preferences, else the model's answer.
    int32_t reloadModelFromPrefs();

protected:
    // Starts the initial synchronisation when the online word becomes 3; so far it asks the
    // console's versions.
    virtual void initialSync();
    // The address that stands for (element, param) of the converter feeding the channel's input patch:
    // false when no converter is found; found with no stand-in leaves the address at -1, -1, -1.
    bool resolveWK370FromInpatch(short element, short param, short channel, TSingleBaseAddress* address);
    // Converts one scene image in place between the head-amp and patch layouts of the stage box
    // and the console (the conversion is its own inverse); 0 when converted, -1 for an image that is
    // too short or of another data version.
    virtual int16_t swapSceneImage(uint8_t* image, uint32_t size, bool towardsStageBox);
    // Queues an entry for selective reception; filled in by the selective synchronisation.
    virtual void pushSelectiveRecall(int kind, int number);
    // The library operation of a console's named function; 0 or the memory's code.
    virtual int32_t libraryAction(const TLibAction& action);
    // A console's channel copy, paste, move or clear (operation 0 to 3) through the channel group
    // manager; 0 when it was done.
    virtual int32_t channelOperation(int operation, int selector, int a, int b, int c);

private:
    static bool validAddress(int element, int param, int channel) {
        return element >= 1 && param >= 0 && channel >= 0;
    }
    friend class ConsoleModel;
    friend class MemAPILibraries;
    friend class ConsoleProtocolLink;
    friend class SessionRebuild;
    friend class MemAPIMeters;
    friend class MemAPIReads;
    friend class MemAPITaskLink;
    friend class MemAPIWritePath;
    friend class MemAPICrossingJudge;
    // Bytes of one value in a parameter change from the console.
    static constexpr int kIncomingValueSize = 5;

    CElement* elementObject(int element) const;
    // A parameter change from the console, checked by the reader: count channels from
    // firstChannel, the values packed as they came.
    void storeIncoming(int element, int param, int firstChannel, int count, const quint8* values,
                       unsigned flags);
    void buildMemory();
    static void runRecursiveUpdate(QObject* target, QObject* argument, bool whole);

    std::atomic<uint32_t> mRefCount{1};
    std::atomic<int32_t> mPendingRecursiveUpdates{0};
    // Made first: the memory's construction installs the effect display.
    std::unique_ptr<MemAPIEffects> mEffects;
    std::unique_ptr<MemoryBuffers> mBuffers;
    std::unique_ptr<CMixerMemory> mMemory;
    TUndoStores mUndo;
    std::unique_ptr<TConsoleProjection> mProjection;
    std::atomic<quint64> mIncomingChanges{0};

    std::unique_ptr<ConsoleProtocolLink> mProtocolLink;
    std::unique_ptr<MemAPIProtocolSide> mProtocol;
    std::unique_ptr<NamedFunctions> mNamedFunctions;
    std::unique_ptr<WindowControl> mWindowControl;
    std::unique_ptr<MemAPIConsoleActions> mConsoleActions;
    TObserverProxy* mMeterObserver = nullptr;
    TObserverProxy* mTimeCodeObserver = nullptr;
    std::unique_ptr<MemVersionInfo> mMemVersion;
    std::unique_ptr<FirmVersionInfo> mFirmVersion;
    std::unique_ptr<ConsoleModel> mModel;
    std::unique_ptr<MemAPILibraries> mLibraries;
    std::unique_ptr<MemAPIUserKeys> mUserKeys;
    std::unique_ptr<MemAPIReads> mReads;
    std::unique_ptr<MemAPITaskLink> mTaskLink;
    std::unique_ptr<MemAPIWritePath> mWritePath;
    std::unique_ptr<ValueDisplay> mDisplay;
    std::unique_ptr<TRecallController> mRecall;
    std::unique_ptr<MemAPIMeters> mMeters;
    std::unique_ptr<EditorOnlySettings> mEditorOnly;
    TStepWatch mStepWatch;
    TCrossingGuard mCrossings;
    TSendOrder mSendOrder;
};
