/*
 * Binds one parameter of the memory API to Qt signals. Create() sets the address and connects the
 * slot, connectMemAPI() registers the object as an observer, and process() turns a notification
 * into a value for setValue(), which writes a changed value back if canWrite() allows and emits
 * the signals. When mainThreadRunning() is false, process() posts an event instead and setValue()
 * does nothing.
 */
#include "CSimpleNotifier.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "MemAPIResult.h"
#include "TParamInfo.h"

#include <cstring>

CSimpleNotifier::CSimpleNotifier(QObject* parent, const QString& name) : QObject(parent) {
    if (!name.isEmpty())
        setObjectName(name);
}

namespace {

CSimpleNotifier* prepare(QObject*& receiver, const char* slot, CSimpleNotifier* notifier, void* userData) {
    // A new notifier becomes a child of the receiver, which then deletes it. An existing one given
    // without a receiver uses its own parent; with neither, it is returned unconnected.
    if (!notifier)
        notifier = new CSimpleNotifier(receiver);
    if (!receiver)
        receiver = notifier->parent();
    if (!receiver)
        return notifier;
    notifier->setUserData(userData);
    if (slot) {
        // The slot's signature text picks the signal: SLOT(changed(int)) gets valueChanged,
        // SLOT(changed(int, CSimpleNotifier*)) gets valueChangedObj.
        if (std::strstr(slot, "CSimpleNotifier"))
            QObject::connect(notifier, SIGNAL(valueChangedObj(int, CSimpleNotifier*)), receiver, slot);
        else
            QObject::connect(notifier, SIGNAL(valueChanged(int)), receiver, slot);
    }
    return notifier;
}

} // namespace

CSimpleNotifier* CSimpleNotifier::Create(IMemAPI& memAPI, QObject* receiver, const QString& namedAddress,
                                         int channel, const char* slot, CSimpleNotifier* notifier,
                                         void* userData) {
    notifier = prepare(receiver, slot, notifier, userData);
    if (!receiver)
        return notifier;
    notifier->setNamedAddress(namedAddress);
    if (channel >= 0)
        memAPI.MAPI_assignServer(notifier, channel);
    return notifier;
}

CSimpleNotifier* CSimpleNotifier::Create(IMemAPI& memAPI, QObject* receiver,
                                         const IMemAPI::TSingleBaseAddress& address, int channel,
                                         const char* slot, CSimpleNotifier* notifier, void* userData) {
    notifier = prepare(receiver, slot, notifier, userData);
    notifier->setMemAPIaddress(address.element, address.param, address.channel);
    if (receiver && channel >= 0)
        memAPI.MAPI_assignServer(notifier, channel);
    return notifier;
}

void CSimpleNotifier::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    // Any process() call made during registration runs with mSilent raised.
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    --mSilent;
}

void CSimpleNotifier::process(const quint8* rawData, int operation, quint32) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        // Neither the stream nor the operation is handed over with the event.
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    if (!inActiveMode())
        return;
    int value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    // The byte pointer is really a QDataStream in disguise, so a caller must pass a stream here,
    // not plain bytes.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(rawData));
    // Operation 1 takes the default, 2 takes the record's value if it is for this parameter, and 3
    // hands the current value to a writer on the stream; others keep the current value.
    switch (operation) {
    case 1:
        value = mMemAPI->MAPI_getIndParamDefault(element, param, channel, false, nullptr);
        break;
    case 2:
        if (stream) {
            TParamInfoReader record(stream);
            if (mMemAPI->MAPI_identicalElements(element, param, record.param, nullptr))
                value = record.value;
        }
        break;
    case 3:
        TParamInfoWriter(*this, value, stream);
        break;
    default:
        break;
    }
    TMemSilentHelper silence(mSilent, operation);
    setValue(clipWithinRange(value));
}

bool CSimpleNotifier::editStateChanged() {
    bool visible = true;
    bool enabled = true;
    // A failed query counts as no change and leaves the remembered state alone.
    if (mMemAPI->MAPI_getIndParamEditState(element, param, channel, visible, enabled) != NS_MemAPIResult::kOk)
        return false;
    if (visible == mLastVisible && enabled == mLastEnabled)
        return false;
    mLastVisible = visible;
    mLastEnabled = enabled;
    return true;
}

void CSimpleNotifier::setValue(int value) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (value != mValue) {
        // mValue is stored before the write, so if the write leads back here with the same value,
        // it is not written again.
        mValue = value;
        if (canWrite())
            mMemAPI->MAPI_setIndParam(element, param, channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
        triggerValueChanged();
        return;
    }
    if (canWrite() && editStateChanged()) {
        triggerValueChanged();
        return;
    }
    if (mAlwaysUpdate)
        triggerValueChanged();
}

bool CSimpleNotifier::visibilityChanged() {
    // Asking uses up the change: a second call returns false until the state changes again.
    return canWrite() && editStateChanged();
}

int CSimpleNotifier::getValue() {
    // The value is stored without a signal, so a later setValue() with the same number sees no
    // change.
    if (inActiveMode() && memAPIReady() && mMemAPI)
        mValue = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    return mValue;
}

void CSimpleNotifier::triggerValueChanged() {
    emit valueChanged(mValue);
    emit valueChangedObj(mValue, this);
}
