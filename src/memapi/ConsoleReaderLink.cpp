/*
 * Carries checked console messages into ToralIMemAPI: parameter changes to the memory, replies to
 * the waiting handler, meter and time code to their observers, versions to their records. The size
 * and state queries give the reader what it needs to judge a message against the memory. Nothing
 * is buffered here beyond the observer pointers, which are kept in the memory interface itself.
 */
#include "ConsoleReaderLink.h"

#include "CElement.h"
#include "ConsoleVersionInfo.h"
#include "MemIds.h"
#include "TObserverProxy.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

quint8 ConsoleReaderLink::deviceNumber() {
    return mMemAPI.deviceNumber();
}

quint32 ConsoleReaderLink::online() {
    return mMemAPI.MAPI_online();
}

void ConsoleReaderLink::lock() {
    mMemAPI.MAPI_lock(true);
}

void ConsoleReaderLink::unlock() {
    mMemAPI.MAPI_lock(false);
}

// Once the QObject is gone or not yet there, the sign of life is ignored.
void ConsoleReaderLink::consolePresent() {
    if (ToralIMemAPIQObject* object = mMemAPI.qobject())
        object->incomingMidiData();
}

int ConsoleReaderLink::numElements() {
    return mMemAPI.MAPI_getNumElements(nullptr);
}

int ConsoleReaderLink::numParams(int element) {
    return mMemAPI.MAPI_getNumParams(static_cast<short>(element), nullptr);
}

int ConsoleReaderLink::numChannels(int element) {
    return mMemAPI.MAPI_getNumChannels(static_cast<short>(element), nullptr);
}

int ConsoleReaderLink::elementChannels(int element) {
    CElement* e = mMemAPI.elementObject(element);
    return e ? static_cast<int>(e->GetNumChannels()) : 0;
}

// Two rules decide: the preview parameter is not taken at all, and a parameter tied to the
// selected channel is taken only with the channel link on.
bool ConsoleReaderLink::takesParamChange(int element, int param) {
    if (element == elem::kBackupKeySelect && param == param::kBackupKeySelect::kKeySelectPreview)
        return false;
    return !(ToralIMemAPI::isSelectedPrmOrAlike(element, param) && !mMemAPI.MAPI_isSelChLink(nullptr));
}

void ConsoleReaderLink::storeParamChange(int element, int param, int firstChannel, int count,
                                         const quint8* values) {
    // Every plane but the send plane: stored, shown, never echoed.
    const unsigned flags = mMemAPI.MAPI_dirtyAllFlags(nullptr) & ~mMemAPI.MAPI_dwFlags(nullptr);
    mMemAPI.storeIncoming(element, param, firstChannel, count, values, flags);
}

void ConsoleReaderLink::answer(const quint8* bytes, int length) {
    if (TResponseHandler* handler = mMemAPI.mHandler)
        handler->match(bytes, length);
}

// Matches by address, where the other overload matches by the raw bytes; both do nothing without a
// handler.
void ConsoleReaderLink::answer(int element, int param, int channel) {
    if (TResponseHandler* handler = mMemAPI.mHandler)
        handler->match(element, param, channel);
}

void ConsoleReaderLink::namedFunction(const quint8* bytes, int length) {
    mMemAPI.process_otherdata(bytes, length);
}

void ConsoleReaderLink::meter(const quint8* message) {
    if (!mMemAPI.mMeterObserver)
        mMemAPI.mMeterObserver = mMemAPI.MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr);
    if (mMemAPI.mMeterObserver)
        mMemAPI.mMeterObserver->activate(message);
}

// Searches for the observer until one is found and then reuses it, so time code arriving before
// registration is simply lost.
void ConsoleReaderLink::timeCode(const quint8* data) {
    if (!mMemAPI.mTimeCodeObserver)
        mMemAPI.mTimeCodeObserver = mMemAPI.MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr);
    if (mMemAPI.mTimeCodeObserver)
        mMemAPI.mTimeCodeObserver->activate(data);
}

bool ConsoleReaderLink::softwareVersion(quint8 unit, const QString& text) {
    FirmVersionInfo* info = mMemAPI.firmVersionInfo();
    return info && info->setVersion(unit, text);
}

// Without a version record the answer is ignored and no received mark is set.
void ConsoleReaderLink::memoryVersion(quint32 version) {
    if (MemVersionInfo* info = mMemAPI.memVersionInfo()) {
        info->setReceived(true);
        info->setVersion(version);
    }
}
