#pragma once

#include "IMemAPI.h"
#include "MemAPIResult.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>

#include <atomic>

// The machinery that every implementation of the memory interface shares: the memory lock, the
// observer registry, the online word, the notification counters, the editor association table
// and the references to the workspace, the I/O proxy, the preferences and the client services.
// Operations that need the console memory are left to the implementation.
class StdIMemAPI : public IMemAPIxtnd {
public:
    StdIMemAPI();
    ~StdIMemAPI() override;

    int32_t MAPI_stringList(int list, QStringList* strings) override;
    int32_t MAPI_translateErrorCode(int code, QString* text) override;
    int32_t MAPI_forceRecursiveUpdate(QWidget* widget) override;
    int32_t MAPI_associateEditor(short element, short param, short channel, int kind, const QUuid& clsid,
                                 int subId) override;
    int32_t MAPI_getAssociatedEditor(short element, short param, short channel, int kind, QUuid& clsid,
                                     int& subId) override;
    int32_t MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                       quint16 extra) override;
    int32_t MAPI_sendWindowControl(const char* name, quint16 extra) override;
    int32_t MAPI_performUndoRedo(bool undo) override;
    int32_t MAPI_save4undo(TMemProxy* proxy) override;
    int32_t MAPI_pushUndoObject(QBuffer* buffer) override;
    int32_t MAPI_flushUndoBuffers() override;
    QBuffer* MAPI_createUndoObject() override;
    int32_t MAPI_totalRecall(void* context, bool upload, unsigned featureSet,
                             IMPClientProgressHandler* handler, int* abort) override;
    int32_t MAPI_recallFeatureSet(unsigned*, unsigned short**, unsigned*, bool*, unsigned*) override;
    void MAPI_cancelRecall() override {}
    int32_t MAPI_ignoreIntermediateChanges() override;
    int32_t MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    int32_t MAPI_closingDown(bool set) override;
    QObject* MAPI_qself() override;
    quint32 MAPI_online() override { return mOnline.load(); }
    int32_t MAPI_setOnline(quint32 word) override;
    int32_t MAPI_registerObserver(TMemProxyBasic* proxy, quint32 key, TObserverProxy* observer) override;
    int32_t MAPI_unregisterObserver(TMemProxyBasic* proxy, quint32 key) override;
    TObserverProxy* MAPI_findObserver(quint32 key, int* code) override;
    int32_t MAPI_lock(bool lock) override;
    int32_t MAPI_tryLock() override;
    int32_t MAPI_suspendNotifications(bool suspend) override;
    int32_t MAPI_blocked() override { return MAPI_suspended(); }
    int32_t MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int index,
                           IClientServices* services) override;
    int32_t MAPI_setWorkspace(QMdiArea* workspace) override;
    QMdiArea* MAPI_workspace(int* code) override;
    TMIDIProxyInOut* MAPI_ioProxy(int index) override { return index == 0 ? mIOProxy : nullptr; }
    int MAPI_proxiesNeeded() override { return 1; }
    IClientServices* MAPI_cs() override { return mClientServices; }
    IPrefsQuery* MAPI_prefs() override { return mPrefs; }
    QTimer* MAPI_blinkingTimer(bool* state, int* code) override;
    int32_t MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) override;
    int32_t MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) override;
    int32_t MAPI_serviceFrequentTasks() override { return NS_MemAPIResult::kOk; }
    int32_t MAPI_MPNotify(tagMPMSG&) override { return 1; }
    int32_t MAPI_saveViaStream(QDataStream&) override { return NS_MemAPIResult::kFail; }
    int32_t MAPI_loadViaStream(QDataStream&) override { return NS_MemAPIResult::kFail; }
    int32_t MAPI_getIndParamEditState(short element, short param, short channel, bool& visible,
                                      bool& enabled) override;
    int32_t MAPI_saveIStream(IStream*) override { return NS_MemAPIResult::kNotImplemented; }
    int32_t MAPI_loadIStream(IStream*) override { return NS_MemAPIResult::kNotImplemented; }
    int32_t MAPI_readMIDIFromPort(int port, const void* bytes, int length, bool first, bool second) override;
    int32_t MAPI_setPortsFromPreferences() override { return NS_MemAPIResult::kOk; }
    int MAPI_getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                 TSingleBaseAddress* address, int* code) override;
    int32_t MAPI_setWK370FromInpatch(short element, short param, short channel, int value) override;
    int32_t MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                              short channel) override;
    const quint16* MAPI_meterTable(int id, int& count, int* code) override;
    int32_t MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) override;
    QObject* MAPI_fsNotifier(int* code) override;
    int32_t MAPI_postInitialize() override { return NS_MemAPIResult::kOk; }
    int32_t MAPI_suspended() override;
    int32_t initialize() override;
    int32_t terminate() override;

    // The editors filed for parameters, all at once: what a session saves and puts back.
    using Associations = QMap<QString, QPair<QUuid, int>>;
    Associations associations();
    void setAssociations(const Associations& associations);

    // Device number of the console, 0 to 7, used in every message.
    quint8 deviceNumber() const { return mDeviceNumber.load(); }
    bool blinkState() const { return mBlinkState.load(); }
    void toggleBlinkState() { mBlinkState.store(!mBlinkState.load()); }
    bool closingDown() const { return mClosingDown.load(); }

    // How many observer connections proxies hold, one per proxy and key: a closed window leaves none
    // of its own. The per-key observers themselves stay registered.
    int connectedObserverCount();

    // Lets go of every hold the calling thread has on the memory lock and answers how many there
    // were (0 when it held none); restoreLock takes them again.
    int releaseLockFully();
    void restoreLock(int depth);

protected:
    // Takes over the implementation's own Qt object, which its construction makes; deleted at
    // termination.
    void setQself(QObject* qself);
    // Under the lock: disconnects the proxy from the observer of the key and forgets it.
    void dropConnection(TMemProxyBasic* proxy, quint32 key);
    QObject* qself() const { return mQself; }

    QRecursiveMutex mLock;
    QObject* mQself = nullptr;
    QTimer* mBlinkingTimer = nullptr;
    MemAPITask* mTask = nullptr;
    TMIDIProxyInOut* mIOProxy = nullptr;
    IPrefsQuery* mPrefs = nullptr;
    IClientServices* mClientServices = nullptr;
    QHash<quint32, TObserverProxy*> mObservers;
    // The connections from observers to proxies' process slots, by proxy and key: a proxy that is
    // being destroyed can no longer be cast to its QObject, yet must be disconnected.
    QHash<TMemProxyBasic*, QHash<quint32, QMetaObject::Connection>> mConnections;
    // The workspace, valid while its guard (the same window as a plain object) lives.
    QMdiArea* mWorkspace = nullptr;
    QPointer<QObject> mWorkspaceGuard;
    QMap<QString, QPair<QUuid, int>> mAssociations;
    std::atomic<quint8> mDeviceNumber{0};
    std::atomic<bool> mClosingDown{false};
    std::atomic<bool> mIgnoreIntermediateChanges{false};
    std::atomic<quint32> mOnline{1};
    std::atomic<bool> mBlinkState{false};
    int mSuspendCounter = 0;
    // The thread holding the memory lock through MAPI_lock and how often it took it.
    std::atomic<Qt::HANDLE> mLockOwner{nullptr};
    int mLockDepth = 0;
};
