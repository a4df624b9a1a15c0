/*
 * Holds the state that implementations of the memory interface share and gives fixed answers for
 * operations that need the console memory. A recursive lock guards the observer registry, the
 * editor associations and the suspend counter, while single flags are atomic and can be read
 * without it. The registry keeps one observer per key and records connections by proxy and key, so
 * either side can be torn down first. mQself owns the blink timer and stands for this object in
 * signal connections. Holds taken through MAPI_lock are counted, so that a thread can release and
 * restore them together.
 */
#include "StdIMemAPI.h"

#include "IMemAPIWidgetSide.h"
#include "IPrefsQuery.h"
#include "PreferenceIds.h"
#include "TMemProxy.h"
#include "TObserverProxy.h"

#include <QBuffer>
#include <QMetaType>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

using namespace NS_MemAPIResult;

const QUuid IMemAPI::kIID(0x276D36C7, 0xA738, 0x442A, 0xA2, 0xE4, 0xA5, 0x4D, 0x6C, 0x41, 0xE3, 0x04);
const QUuid IMemAPI::kIID_IUnknown(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x46);

namespace {

constexpr int kBlinkIntervalMs = 512;

// The separators keep neighbouring numbers apart: 1 and 23 give "1;23", 12 and 3 give "12;3".
QString associationKey(short element, short param, short channel, int kind) {
    return QStringLiteral("%1;%2;%3;%4").arg(element).arg(param).arg(channel).arg(kind);
}

} // namespace

StdIMemAPI::StdIMemAPI() {
    // Observers alert widgets across threads by queued delivery of this pointer.
    qRegisterMetaType<const quint8*>("const quint8*");
}

StdIMemAPI::~StdIMemAPI() {
    // Proxies that outlive the registry have nothing left to unregister.
    for (auto it = mConnections.cbegin(); it != mConnections.cend(); ++it)
        it.key()->mRegistry.store(nullptr);
    mConnections.clear();
    // Observers still in the table belong to it, including those handed in by callers.
    // Unregistering the meter observer takes it out of the table and so spares it here.
    qDeleteAll(mObservers);
    mObservers.clear();
    delete mWorkspaceGuard.data();
    delete mQself;
    mQself = nullptr;
}

// Resets the borrowed pointers, the counter and most flags, but leaves mQself, the closing-down
// flag, the observers and the associations as they are.
int32_t StdIMemAPI::initialize() {
    QMutexLocker locker(&mLock);
    mBlinkingTimer = nullptr;
    mIOProxy = nullptr;
    mPrefs = nullptr;
    mClientServices = nullptr;
    mDeviceNumber = 0;
    mIgnoreIntermediateChanges = false;
    mOnline = 1;
    mBlinkState = false;
    mSuspendCounter = 0;
    mWorkspace = nullptr;
    mWorkspaceGuard.clear();
    return kOk;
}

int32_t StdIMemAPI::terminate() {
    // This also deletes the blink timer, a child of mQself, so the timer pointer is only cleared
    // below. The null keeps the destructor from deleting mQself again.
    delete mQself;
    mQself = nullptr;
    mBlinkingTimer = nullptr;
    return kOk;
}

void StdIMemAPI::setQself(QObject* qself) {
    mQself = qself;
}

QObject* StdIMemAPI::MAPI_qself() {
    return mQself;
}

int32_t StdIMemAPI::MAPI_stringList(int, QStringList*) {
    return kNotImplemented;
}

// The cast shows a negative code as its 32-bit pattern: -1 gives "error code:0xffffffff".
int32_t StdIMemAPI::MAPI_translateErrorCode(int code, QString* text) {
    if (!text)
        return kFail;
    *text = QStringLiteral("error code:0x%1").arg(static_cast<quint32>(code), 0, 16);
    return kOk;
}

int32_t StdIMemAPI::MAPI_forceRecursiveUpdate(QWidget*) {
    return kNotImplemented;
}

int32_t StdIMemAPI::MAPI_associateEditor(short element, short param, short channel, int kind,
                                         const QUuid& clsid, int subId) {
    QMutexLocker locker(&mLock);
    mAssociations.insert(associationKey(element, param, channel, kind), qMakePair(clsid, subId));
    return kOk;
}

StdIMemAPI::Associations StdIMemAPI::associations() {
    QMutexLocker locker(&mLock);
    return mAssociations;
}

void StdIMemAPI::setAssociations(const Associations& associations) {
    QMutexLocker locker(&mLock);
    mAssociations = associations;
}

int32_t StdIMemAPI::MAPI_getAssociatedEditor(short element, short param, short channel, int kind,
                                             QUuid& clsid, int& subId) {
    QMutexLocker locker(&mLock);
    const auto found = mAssociations.constFind(associationKey(element, param, channel, kind));
    if (found == mAssociations.constEnd()) {
        // A missing association is no failure: the answer is still kOk, with a null clsid and
        // subId 0.
        clsid = QUuid();
        subId = 0;
    } else {
        clsid = found->first;
        subId = found->second;
    }
    return kOk;
}

int32_t StdIMemAPI::MAPI_registerWindowControl(const char*, const QUuid&, int, quint16) {
    return kNotImplemented;
}
int32_t StdIMemAPI::MAPI_sendWindowControl(const char*, quint16) {
    return kNotImplemented;
}
int32_t StdIMemAPI::MAPI_performUndoRedo(bool) {
    return kNotImplemented;
}
int32_t StdIMemAPI::MAPI_save4undo(TMemProxy*) {
    return kNotImplemented;
}
int32_t StdIMemAPI::MAPI_pushUndoObject(QBuffer*) {
    return kNotImplemented;
}
int32_t StdIMemAPI::MAPI_flushUndoBuffers() {
    return kNotImplemented;
}

// The caller owns the buffer; nothing here keeps a pointer to it.
QBuffer* StdIMemAPI::MAPI_createUndoObject() {
    return new QBuffer;
}

int32_t StdIMemAPI::MAPI_totalRecall(void*, bool, unsigned, IMPClientProgressHandler*, int*) {
    return kFail;
}

int32_t StdIMemAPI::MAPI_recallFeatureSet(unsigned*, unsigned short**, unsigned*, bool*, unsigned*) {
    return kNotImplemented;
}

int32_t StdIMemAPI::MAPI_ignoreIntermediateChanges() {
    return mIgnoreIntermediateChanges.load() ? kOk : kFail;
}

int32_t StdIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore) {
    mIgnoreIntermediateChanges.store(ignore);
    return kOk;
}

// True sets the flag, and nothing here clears it again; false only asks, with kOk meaning closing
// down. The lock makes the setting wait for a registration in progress.
int32_t StdIMemAPI::MAPI_closingDown(bool set) {
    QMutexLocker locker(&mLock);
    if (set) {
        mClosingDown.store(true);
        return kOk;
    }
    return mClosingDown.load() ? kOk : kFail;
}

int32_t StdIMemAPI::MAPI_setOnline(quint32 word) {
    mOnline.store(word);
    return kOk;
}

int32_t StdIMemAPI::MAPI_registerObserver(TMemProxyBasic* proxy, quint32 key, TObserverProxy* observer) {
    QMutexLocker locker(&mLock);
    if (mClosingDown.load())
        return kOk;
    // The first observer of a key stays: one passed in later for the same key is ignored and not
    // taken over.
    TObserverProxy* registered = mObservers.value(key, nullptr);
    if (!registered) {
        registered = observer ? observer : new TObserverProxy;
        mObservers.insert(key, registered);
    }
    // The leading 2 and 1 are what Qt's SIGNAL and SLOT macros put before a signature. The direct
    // connection runs process in the thread that raises the alert, before trigger returns.
    if (auto* object = dynamic_cast<QObject*>(proxy)) {
        // A proxy bound twice to the same key still gets one refresh per alert.
        const QMetaObject::Connection connection = QObject::connect(
            registered, "2trigger(const quint8*,int,quint32)", object, "1process(const quint8*,int,quint32)",
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
        // A repeated bind yields an invalid connection, so the handle stored by the first one
        // stays.
        if (connection) {
            mConnections[proxy].insert(key, connection);
            proxy->mRegistry.store(this);
        }
    }
    return kOk;
}

void StdIMemAPI::dropConnection(TMemProxyBasic* proxy, quint32 key) {
    auto found = mConnections.find(proxy);
    if (found == mConnections.end())
        return;
    auto connection = found->find(key);
    if (connection != found->end()) {
        QObject::disconnect(*connection);
        found->erase(connection);
    }
    // The destructor writes to the proxies in this table, so one without connections must leave it
    // before it is destroyed.
    if (found->isEmpty()) {
        mConnections.erase(found);
        proxy->mRegistry.store(nullptr);
    }
}

int32_t StdIMemAPI::MAPI_unregisterObserver(TMemProxyBasic* proxy, quint32 key) {
    QMutexLocker locker(&mLock);
    // The loop below runs over a copied key list, because dropConnection erases from the table
    // meanwhile.
    if (key == kEveryObserverKey) {
        // Taken under the lock that every alert holds while it calls proxies: once this returns, no
        // alert reaches the proxy any more.
        if (proxy)
            for (quint32 each : mConnections.value(proxy).keys())
                dropConnection(proxy, each);
        return kOk;
    }
    if (proxy)
        dropConnection(proxy, key);
    // A null proxy gets this far too, so the meter key can be unregistered without one.
    TObserverProxy* registered = mObservers.value(key, nullptr);
    if (!registered)
        return kOk;
    if (auto* object = dynamic_cast<QObject*>(proxy))
        QObject::disconnect(registered, "2trigger(const quint8*,int,quint32)", object,
                            "1process(const quint8*,int,quint32)");
    // The meter observer stays the memory interface's own; only its registration goes.
    if (key == kMeterObserverKey)
        mObservers.remove(key);
    return kOk;
}

int StdIMemAPI::connectedObserverCount() {
    QMutexLocker locker(&mLock);
    int count = 0;
    for (const auto& keys : qAsConst(mConnections))
        count += keys.size();
    return count;
}

TObserverProxy* StdIMemAPI::MAPI_findObserver(quint32 key, int* code) {
    if (code)
        *code = kOk;
    QMutexLocker locker(&mLock);
    return mObservers.value(key, nullptr);
}

// Owner and depth change only while the mutex is held: after locking and before unlocking, since
// another thread may write its own values once the mutex is free. Two locks give depth 2; the
// first release leaves 1, the second gives 0 and clears the owner. The thread that locked must
// also release.
int32_t StdIMemAPI::MAPI_lock(bool lock) {
    if (lock) {
        mLock.lock();
        if (mLockOwner.load() == QThread::currentThreadId()) {
            ++mLockDepth;
        } else {
            mLockOwner.store(QThread::currentThreadId());
            mLockDepth = 1;
        }
    } else {
        if (mLockOwner.load() == QThread::currentThreadId() && --mLockDepth <= 0) {
            mLockDepth = 0;
            mLockOwner.store(nullptr);
        }
        mLock.unlock();
    }
    return kOk;
}

// Does not wait: after kFail there is nothing to release, after kOk the caller must call
// MAPI_lock(false).
int32_t StdIMemAPI::MAPI_tryLock() {
    if (!mLock.try_lock())
        return kFail;
    if (mLockOwner.load() == QThread::currentThreadId()) {
        ++mLockDepth;
    } else {
        mLockOwner.store(QThread::currentThreadId());
        mLockDepth = 1;
    }
    return kOk;
}

// Covers holds taken through MAPI_lock or MAPI_tryLock, not those of a QMutexLocker.
int StdIMemAPI::releaseLockFully() {
    if (mLockOwner.load() != QThread::currentThreadId())
        return 0;
    // Copied first, because each release lowers mLockDepth: from depth 3, a loop bounded by the
    // member would stop after two.
    const int depth = mLockDepth;
    for (int i = 0; i < depth; ++i)
        MAPI_lock(false);
    return depth;
}

void StdIMemAPI::restoreLock(int depth) {
    for (int i = 0; i < depth; ++i)
        MAPI_lock(true);
}

// Suspends nest: two of them need two resumes before the counter is back at 0.
int32_t StdIMemAPI::MAPI_suspendNotifications(bool suspend) {
    QMutexLocker locker(&mLock);
    mSuspendCounter += suspend ? 1 : -1;
    return kOk;
}

int32_t StdIMemAPI::MAPI_suspended() {
    QMutexLocker locker(&mLock);
    return mSuspendCounter >= 1 ? kOk : kFail;
}

// The pointers are borrowed: nothing here deletes them, so they must stay valid while they are
// set.
int32_t StdIMemAPI::MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int index,
                                   IClientServices* services) {
    if (index != 0)
        return kInvalidArgument;
    QMutexLocker locker(&mLock);
    mIOProxy = proxy;
    mPrefs = prefs;
    mClientServices = services;
    quint8 device = 0;
    if (prefs) {
        device = static_cast<quint8>(prefs->getProperty(NS_Prefs::kDeviceNumber).toInt());
        // A number out of range falls back to the first device: 7 is kept, 8 becomes 0.
        if (device >= 8)
            device = 0;
    }
    mDeviceNumber.store(device);
    return kOk;
}

int32_t StdIMemAPI::MAPI_setWorkspace(QMdiArea* workspace) {
    // Without a widget side there are no windows, so no workspace either.
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    mWorkspaceGuard = side && workspace ? side->object(workspace) : nullptr;
    mWorkspace = mWorkspaceGuard ? workspace : nullptr;
    return kOk;
}

QMdiArea* StdIMemAPI::MAPI_workspace(int* code) {
    // The guard turns null when the window is destroyed, while mWorkspace keeps the old address,
    // so the guard decides.
    QMdiArea* workspace = mWorkspaceGuard ? mWorkspace : nullptr;
    if (code)
        *code = workspace ? kOk : kFail;
    return workspace;
}

// The timer is made by the first call that finds mQself set; until then the answer is null, though
// code says kOk. As a child of mQself it must be created in that object's thread.
QTimer* StdIMemAPI::MAPI_blinkingTimer(bool* state, int* code) {
    if (!mBlinkingTimer && mQself) {
        mBlinkingTimer = new QTimer(mQself);
        QObject::connect(mBlinkingTimer, SIGNAL(timeout()), mQself, SLOT(toggleBlinkOnOffState()));
        mBlinkingTimer->start(kBlinkIntervalMs);
    }
    if (state)
        *state = mBlinkState.load();
    if (code)
        *code = kOk;
    return mBlinkingTimer;
}

// Connects a signal of the MAPI_qself object to the receiver, or undoes that. The strings need the
// form that SIGNAL and SLOT produce, and undoing a connection that does not exist gives kFail.
int32_t StdIMemAPI::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) {
    QMutexLocker locker(&mLock);
    QObject* self = MAPI_qself();
    if (!self || !receiver || !signal || !slot)
        return kFail;
    const bool done = connect ? bool(QObject::connect(self, signal, receiver, slot))
                              : QObject::disconnect(self, signal, receiver, slot);
    return done ? kOk : kFail;
}

// The opposite direction of MAPI_signalSlot: here the sender's signal runs a slot of the
// MAPI_qself object.
int32_t StdIMemAPI::MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) {
    QMutexLocker locker(&mLock);
    QObject* self = MAPI_qself();
    if (!self || !sender || !signal || !slot)
        return kFail;
    const bool done = connect ? bool(QObject::connect(sender, signal, self, slot))
                              : QObject::disconnect(sender, signal, self, slot);
    return done ? kOk : kFail;
}

// Both outputs are set despite kFail, so a caller that ignores the code sees an editable
// parameter.
int32_t StdIMemAPI::MAPI_getIndParamEditState(short, short, short, bool& visible, bool& enabled) {
    visible = true;
    enabled = true;
    return kFail;
}

int32_t StdIMemAPI::MAPI_readMIDIFromPort(int, const void* bytes, int length, bool first, bool second) {
    return MAPI_readMIDI(bytes, length, first, second);
}

// Only code is written; notFound and address stay as the caller left them, and the 0 is no real
// value.
int StdIMemAPI::MAPI_getWK370FromInpatch(short, short, short, bool*, TSingleBaseAddress*, int* code) {
    if (code)
        *code = kNotImplemented;
    return 0;
}

int32_t StdIMemAPI::MAPI_setWK370FromInpatch(short, short, short, int) {
    return kNotImplemented;
}

int32_t StdIMemAPI::MAPI_reqMeterData(bool, TMemProxyBasic*, short, short, short) {
    return kNotImplemented;
}

// The count stays untouched beside the null table, so check the pointer or code before reading it.
const quint16* StdIMemAPI::MAPI_meterTable(int, int&, int* code) {
    if (code)
        *code = kNotImplemented;
    return nullptr;
}

int32_t StdIMemAPI::MAPI_reqTimeCodeCounter(bool, TMemProxyBasic*) {
    return kNotImplemented;
}

QObject* StdIMemAPI::MAPI_fsNotifier(int* code) {
    if (code)
        *code = kNotImplemented;
    return nullptr;
}
