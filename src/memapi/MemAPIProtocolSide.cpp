#include "MemAPIProtocolSide.h"

#include "ConsoleProtocolLink.h"
#include "ConsoleReader.h"
#include "MemAPILockGuard.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "SendThrottle.h"
#include "TMIDIProxyInOut.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {} // namespace

MemAPIProtocolSide::MemAPIProtocolSide(ToralIMemAPI& api, ConsoleProtocolLink& link)
    : mApi(api), mClock(ProtocolClock::system()), mThrottle(std::make_unique<SendThrottle>(mClock)),
      mReader(std::make_unique<ConsoleReader>(link)) {}

MemAPIProtocolSide::~MemAPIProtocolSide() = default;

void MemAPIProtocolSide::setClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = clock ? std::move(clock) : ProtocolClock::system();
    mThrottle->setClock(mClock);
}

void MemAPIProtocolSide::abortQuestion() {
    MemAPILockGuard lock(mApi);
    if (mHandler)
        mHandler->msgReceived(kAborted);
}

int32_t MemAPIProtocolSide::setIncomingHandler(TResponseHandler* handler) {
    MemAPILockGuard lock(mApi);
    mHandler = handler;
    return kOk;
}

int32_t MemAPIProtocolSide::postParamChange(short element, short param, short channel, int value) {
    quint8 message[kParamChangeSize];
    buildParamChange(message, mApi.deviceNumber(), element, param, channel, value);
    const int32_t result = mApi.MAPI_writeMIDI(message, kParamChangeSize);
    if (result == kOk)
        mApi.crossings().sent(element, param, channel, mApi.protocolClock().nowMs());
    // Kept until the console's next presence message shows it was there to take it.
    if (result == kOk)
        mApi.stepWatch().sent(element, param, channel, value);
    return result;
}

int32_t MemAPIProtocolSide::write(const void* bytes, int length) {
    if (!bytes || length < 1)
        return kFail;
    TMIDIProxyInOut* port = mApi.MAPI_ioProxy(0);
    if (!port)
        return kFail;
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return kFail;
    mThrottle->beforeSend();
    return port->write(length, static_cast<const unsigned char*>(bytes)) ? kOk : kFail;
}

int32_t MemAPIProtocolSide::read(const void* bytes, int length, bool first, bool skip) {
    mReader->read(static_cast<const quint8*>(bytes), length, first, skip);
    return kOk;
}

int MemAPIProtocolSide::processParamChngMsg(const quint8* p, int length) {
    return mReader->processParamChngMsg(p, length);
}

int MemAPIProtocolSide::processSoftwareVersionMsg(const quint8* p, int length) {
    return mReader->processSoftwareVersionMsg(p, length);
}
