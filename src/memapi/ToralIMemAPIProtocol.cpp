// The memory interface's two roads to the console: MAPI_writeMIDI with its throttle, and
// MAPI_readMIDI, which checks every incoming message before it sorts it by its function byte.
#include "CElement.h"
#include "ConsoleVersionInfo.h"
#include "IPrefsQuery.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "SendThrottle.h"
#include "TMIDIProxyInOut.h"
#include "TObserverProxy.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QMutexLocker>

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

constexpr quint32 kUserOnline = 1;
constexpr quint32 kOnlineBoth = 3;
// A whole-element change names this channel.
constexpr int kAllChannels = 126;
// Bytes of a parameter change from the function byte on: function, three numbers, F7, and five
// per value.
constexpr int kParamChangeFixed = 8;
constexpr int kValueSize = 5;
// The cue-input element carries four channels more in a whole-element change than it shows.
constexpr int kCueInputExtraChannels = 4;

} // namespace

void ToralIMemAPI::setProtocolClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = clock ? std::move(clock) : ProtocolClock::system();
    mThrottle->setClock(mClock);
}

void ToralIMemAPI::MAPI_cancelRecall() {
    // A cancelled synchronisation ends the wait of its question at once.
    MemAPILockGuard lock(*this);
    if (mHandler)
        mHandler->msgReceived(kAborted);
}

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
    mThrottle->beforeSend();
    return port->write(length, static_cast<const unsigned char*>(bytes)) ? kOk : kFail;
}

int32_t ToralIMemAPI::MAPI_readMIDI(const void* bytes, int length, bool first, bool skip) {
    if (skip || !bytes || length < 1)
        return kOk;
    const auto* d = static_cast<const quint8*>(bytes);
    int size = length;
    if (!first) {
        ++d;
        --size;
    }
    // A complete message: at least the header, ended by F7, with nothing but data bytes before
    // it. Anything else is dropped whole before a field is read.
    if (size < 5 || d[size - 1] != kEndOfSysEx || !allDataBytes(d, static_cast<std::size_t>(size - 1)))
        return kOk;
    if (d[0] != kManufacturer || d[2] != kGroup)
        return kOk;
    const quint8 device = deviceNumber();
    const bool header = d[1] == (kKindChange | device) && d[3] == kModel;
    const quint8* p = d + 4;
    const int n = size - 4;

    MemAPILockGuard lock(*this);
    if (header && n == 2 && p[0] == kFnPresence) {
        if (ToralIMemAPIQObject* object = qobject())
            object->incomingMidiData();
        return kOk;
    }
    if (!(MAPI_online() & kUserOnline))
        return kOk;
    if (header) {
        switch (p[0]) {
        case kFnNamed:
            if (mHandler)
                mHandler->match(p, n);
            process_otherdata(p, n);
            break;
        case kFnParam:
            processParamChngMsg(p, n);
            break;
        case kFnMeter:
            if (!mMeterObserver)
                mMeterObserver = MAPI_findObserver(kMeterObserverKey, nullptr);
            if (mMeterObserver)
                mMeterObserver->activate(d);
            break;
        case kFnTimeCode:
            if (!mTimeCodeObserver)
                mTimeCodeObserver = MAPI_findObserver(kTimeCodeObserverKey, nullptr);
            if (mTimeCodeObserver)
                mTimeCodeObserver->activate(p + 1);
            break;
        case kFnSoftwareVersion:
            if (mHandler)
                mHandler->match(p, n);
            processSoftwareVersionMsg(p, n);
            break;
        case kFnMemoryVersion:
            if (n == 5 && mMemVersion) {
                mMemVersion->setReceived(true);
                mMemVersion->setVersion((static_cast<quint32>(p[1]) << 14) | (p[2] << 7) | p[3]);
            }
            break;
        default:
            break;
        }
        return kOk;
    }
    // Bulk data carries the plain device number and its count where the model byte would be.
    if (d[1] == device && mHandler)
        mHandler->match(d + 4, size - 4);
    return kOk;
}

int ToralIMemAPI::processParamChngMsg(const quint8* p, int length) {
    if (!p || length < kParamChangeFixed + kValueSize || p[0] != kFnParam)
        return 0;
    int element = 0;
    int param = 0;
    int channel = 0;
    const quint8* values = read(p + 1, &element, &param, &channel);
    if (element < 1 || element >= MAPI_getNumElements(nullptr))
        return 1;
    CElement* e = elementObject(element);
    if (!e || param >= MAPI_getNumParams(static_cast<short>(element), nullptr))
        return 1;
    const int elementChannels = static_cast<int>(e->GetNumChannels());
    int firstChannel = channel;
    int count = 1;
    if (channel == kAllChannels &&
        MAPI_getNumChannels(static_cast<short>(element), nullptr) <= kAllChannels) {
        firstChannel = 0;
        count = MAPI_getNumChannels(static_cast<short>(element), nullptr);
        if (element == elem::kSetupCueInput)
            count += kCueInputExtraChannels;
        if (count > elementChannels)
            return 1;
    } else if (channel >= elementChannels) {
        return 1;
    }
    // Exactly one value per channel, then F7.
    if (length != kParamChangeFixed + kValueSize * count)
        return 1;

    bool write = true;
    if (element == elem::kBackupKeySelect && param == param::kBackupKeySelect::kKeySelectPreview)
        write = false;
    else if (isSelectedPrmOrAlike(element, param) && !MAPI_isSelChLink(nullptr))
        write = false;
    if (write) {
        // Every plane but the send plane: stored, shown, never echoed.
        const unsigned flags = MAPI_dirtyAllFlags(nullptr) & ~MAPI_dwFlags(nullptr);
        for (int i = 0; i < count; ++i)
            MAPI_setIndParamAndDirty(static_cast<short>(element), static_cast<short>(param),
                                     static_cast<short>(firstChannel + i), read32(values + kValueSize * i),
                                     flags);
    }
    if (mHandler)
        mHandler->match(element, param, channel);
    return 1;
}

int ToralIMemAPI::processSoftwareVersionMsg(const quint8* p, int length) {
    // Function, unit, eight characters, one further byte, F7.
    if (!p || length != 12 || p[0] != kFnSoftwareVersion || !mFirmVersion)
        return 0;
    QString text;
    for (int i = 2; i < 10 && p[i] != 0; ++i)
        text += QChar(p[i]);
    return mFirmVersion->setVersion(p[1], text) ? 1 : 0;
}
