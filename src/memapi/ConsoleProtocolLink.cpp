/*
 * Passes what the console sends on to ToralIMemAPI and answers the readers' questions about its
 * size, online state and device number. Parameter changes go into the memory, replies go to the
 * handler of the waiting question, and meter and time code go to observers that are looked up on
 * first use. Library actions, channel operations and window requests are handed straight through.
 * The link keeps only a reference, so the memory interface has to outlive it.
 */
#include "ConsoleProtocolLink.h"

#include "CElement.h"
#include "ConsoleVersionInfo.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "ProtocolClock.h"
#include "TObserverProxy.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "WindowControl.h"

quint8 ConsoleProtocolLink::deviceNumber() {
    return mMemAPI.deviceNumber();
}

quint32 ConsoleProtocolLink::online() {
    return mMemAPI.MAPI_online();
}

void ConsoleProtocolLink::lock() {
    mMemAPI.MAPI_lock(true);
}

void ConsoleProtocolLink::unlock() {
    mMemAPI.MAPI_lock(false);
}

void ConsoleProtocolLink::consolePresent() {
    ToralIMemAPIQObject* object = mMemAPI.qobject();
    if (!object)
        return;
    // The time of arrival is noted before the data is announced, so that whatever the announcement
    // sets off finds the presence up to date.
    object->presenceArrived(mMemAPI.protocolClock().nowMs());
    object->incomingMidiData();
}

void ConsoleProtocolLink::changeMissedOffline() {
    mMemAPI.stepWatch().consoleChangeMissed();
}

int ConsoleProtocolLink::numElements() {
    return mMemAPI.MAPI_getNumElements(nullptr);
}

int ConsoleProtocolLink::numParams(int element) {
    return mMemAPI.MAPI_getNumParams(static_cast<short>(element), nullptr);
}

int ConsoleProtocolLink::numChannels(int element) {
    return mMemAPI.MAPI_getNumChannels(static_cast<short>(element), nullptr);
}

// An element number without an object gives 0 channels, which a caller can treat as nothing to
// store.
int ConsoleProtocolLink::elementChannels(int element) {
    CElement* e = mMemAPI.elementObject(element);
    return e ? static_cast<int>(e->GetNumChannels()) : 0;
}

// The preview parameter is refused whatever the settings. Parameters that follow the selected
// channel are refused only while the channel link is off, so that the console's selection does not
// move the one here.
bool ConsoleProtocolLink::takesParamChange(int element, int param) {
    if (element == elem::kBackupKeySelect && param == param::kBackupKeySelect::kKeySelectPreview)
        return false;
    return !(ToralIMemAPI::isSelectedPrmOrAlike(element, param) && !mMemAPI.MAPI_isSelChLink(nullptr));
}

void ConsoleProtocolLink::storeParamChange(int element, int param, int firstChannel, int count,
                                           const quint8* values) {
    // Every plane but the send plane: stored, shown, never echoed.
    const unsigned flags = mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr);
    mMemAPI.storeIncoming(element, param, firstChannel, count, values, flags);
}

// With no handler set, the reply is dropped without notice.
void ConsoleProtocolLink::answer(const quint8* bytes, int length) {
    if (TResponseHandler* handler = mMemAPI.incomingHandler())
        handler->match(bytes, length);
}

void ConsoleProtocolLink::answer(int element, int param, int channel) {
    if (TResponseHandler* handler = mMemAPI.incomingHandler())
        handler->match(element, param, channel);
}

void ConsoleProtocolLink::namedFunction(const quint8* bytes, int length) {
    mMemAPI.process_otherdata(bytes, length);
}

// The observer is kept after the first successful search. While none is registered, each meter
// message searches again, so one registered later is still found.
void ConsoleProtocolLink::meter(const quint8* message) {
    if (!mMemAPI.mMeterObserver)
        mMemAPI.mMeterObserver = mMemAPI.MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr);
    if (mMemAPI.mMeterObserver)
        mMemAPI.mMeterObserver->activate(message);
}

void ConsoleProtocolLink::timeCode(const quint8* data) {
    if (!mMemAPI.mTimeCodeObserver)
        mMemAPI.mTimeCodeObserver = mMemAPI.MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr);
    if (mMemAPI.mTimeCodeObserver)
        mMemAPI.mTimeCodeObserver->activate(data);
}

// False when there is no version record or when the record turns the text down.
bool ConsoleProtocolLink::softwareVersion(quint8 unit, const QString& text) {
    FirmVersionInfo* info = mMemAPI.firmVersionInfo();
    return info && info->setVersion(unit, text);
}

// Marks the answer to askConsoleVersions as received before the version is stored.
void ConsoleProtocolLink::memoryVersion(quint32 version) {
    if (MemVersionInfo* info = mMemAPI.memVersionInfo()) {
        info->setReceived(true);
        info->setVersion(version);
    }
}

qint32 ConsoleProtocolLink::libraryAction(const NamedFunctions::LibAction& action) {
    return mMemAPI.libraryAction(action);
}

void ConsoleProtocolLink::libraryAttributeChanged(int kind, int index, int channel) {
    mMemAPI.libraryAttributeChanged(kind, index, channel);
}

void ConsoleProtocolLink::pushSelectiveRecall(int kind, int number) {
    mMemAPI.pushSelectiveRecall(kind, number);
}

void ConsoleProtocolLink::alertTask() {
    if (MemAPITask* task = mMemAPI.MAPI_memApiTaskObject(nullptr))
        task->alert();
}

bool ConsoleProtocolLink::windowControlFromConsole() {
    return mMemAPI.windowControlFromConsole();
}

void ConsoleProtocolLink::openWindow(const QByteArray& name, int number) {
    mMemAPI.mWindowControl->open(name, number);
}

qint32 ConsoleProtocolLink::channelOperation(int operation, int selector, int a, int b, int c) {
    return mMemAPI.channelOperation(operation, selector, a, b, c);
}
