// The memory interface's two roads to the console: MAPI_writeMIDI with its throttle, and
// MAPI_readMIDI, which hands every incoming message to the console reader.
#include "ConsoleReader.h"
#include "MemAPILockGuard.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "SendThrottle.h"
#include "TMIDIProxyInOut.h"
#include "TRecallController.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

constexpr quint32 kOnlineBoth = 3;

} // namespace

void ToralIMemAPI::setProtocolClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = clock ? std::move(clock) : ProtocolClock::system();
    // The argument may have been moved from by now, so the member is passed on; a null clock has
    // already become the system clock.
    mThrottle->setClock(mClock);
}

void ToralIMemAPI::MAPI_cancelRecall() {
    if (mRecall)
        mRecall->cancelRecall();
    // A cancelled synchronisation ends the wait of its question at once.
    MemAPILockGuard lock(*this);
    // The handler is set under this same lock, so it cannot be replaced between the test and the
    // call. The recall itself is cancelled before the lock is taken.
    if (mHandler)
        mHandler->msgReceived(kAborted);
}

// Passing null detaches the handler, a state MAPI_cancelRecall allows for.
int32_t ToralIMemAPI::MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) {
    MemAPILockGuard lock(*this);
    mHandler = handler;
    return kOk;
}

int32_t ToralIMemAPI::MAPI_postParamChangeMIDImsg(short element, short param, short channel, int value) {
    quint8 message[kParamChangeSize];
    buildParamChange(message, deviceNumber(), element, param, channel, value);
    return MAPI_writeMIDI(message, kParamChangeSize);
}

int32_t ToralIMemAPI::MAPI_writeMIDI(const void* bytes, int length) {
    if (!bytes || length < 1)
        return kFail;
    TMIDIProxyInOut* port = MAPI_ioProxy(0);
    if (!port)
        return kFail;
    if ((MAPI_online() & kOnlineBoth) != kOnlineBoth)
        return kFail;
    // The throttle comes after all the refusals, so a message turned away for its length, a
    // missing port or the online state does not count as a send.
    mThrottle->beforeSend();
    return port->write(length, static_cast<const unsigned char*>(bytes)) ? kOk : kFail;
}

// The result is kOk whatever the reader makes of the bytes, so it does not mean that the message
// was understood.
int32_t ToralIMemAPI::MAPI_readMIDI(const void* bytes, int length, bool first, bool skip) {
    mReader->read(static_cast<const quint8*>(bytes), length, first, skip);
    return kOk;
}

int ToralIMemAPI::processParamChngMsg(const quint8* p, int length) {
    return mReader->processParamChngMsg(p, length);
}

int ToralIMemAPI::processSoftwareVersionMsg(const quint8* p, int length) {
    return mReader->processSoftwareVersionMsg(p, length);
}
