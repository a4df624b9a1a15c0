#include "ConsoleReader.h"

#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "SyncTables.h"

using namespace NS_SyncUtil;

namespace {

constexpr quint32 kUserOnline = 1;
// Function byte, four time bytes and F7.
constexpr int kTimeCodeMinimum = 6;
// A whole-element change names this channel.
constexpr int kAllChannels = 126;
// Bytes of a parameter change from the function byte on: function, three numbers, F7, and five
// per value.
constexpr int kParamChangeFixed = 8;
constexpr int kValueSize = 5;

class TargetLock {
public:
    explicit TargetLock(ConsoleReader::Target& target) : mTarget(target) { mTarget.lock(); }
    ~TargetLock() { mTarget.unlock(); }
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

private:
    ConsoleReader::Target& mTarget;
};

} // namespace

void ConsoleReader::read(const quint8* bytes, int length, bool first, bool skip) {
    if (skip || !bytes || length < 1)
        return;
    const quint8* d = bytes;
    int size = length;
    if (!first) {
        ++d;
        --size;
    }
    // A complete message: at least the header, ended by F7, with nothing but data bytes before
    // it. Anything else is dropped whole before a field is read.
    if (size < 5 || d[size - 1] != kEndOfSysEx || !allDataBytes(d, static_cast<std::size_t>(size - 1)))
        return;
    if (d[0] != kManufacturer || d[2] != kGroup)
        return;
    const quint8 device = mTarget.deviceNumber();
    const bool header = d[1] == (kKindChange | device) && d[3] == kModel;
    const quint8* p = d + 4;
    const int n = size - 4;

    // Taken before the memory lock: a presence is timed when it arrives, not when the editor is
    // free to handle it.
    if (header && n == 2 && p[0] == kFnPresence) {
        mTarget.consolePresent();
        return;
    }
    TargetLock lock(mTarget);
    if (!(mTarget.online() & kUserOnline)) {
        if (header && (p[0] == kFnParam || p[0] == kFnNamed))
            mTarget.changeMissedOffline();
        return;
    }
    if (header) {
        switch (p[0]) {
        case kFnNamed:
            mTarget.answer(p, n);
            mTarget.namedFunction(p, n);
            break;
        case kFnParam:
            processParamChngMsg(p, n);
            break;
        case kFnMeter:
            mTarget.meter(d);
            break;
        case kFnTimeCode:
            // Hours, minutes, seconds and frames at least, so the time display reads no further.
            if (n >= kTimeCodeMinimum)
                mTarget.timeCode(p + 1);
            break;
        case kFnSoftwareVersion:
            mTarget.answer(p, n);
            processSoftwareVersionMsg(p, n);
            break;
        case kFnMemoryVersion:
            if (n == 5)
                mTarget.memoryVersion((static_cast<quint32>(p[1]) << 14) | (p[2] << 7) | p[3]);
            break;
        default:
            break;
        }
        return;
    }
    // Bulk data carries the plain device number and its count where the model byte would be.
    if (d[1] == device)
        mTarget.answer(d + 4, size - 4);
}

int ConsoleReader::processParamChngMsg(const quint8* p, int length) {
    if (!p || length < kParamChangeFixed + kValueSize || p[0] != kFnParam)
        return 0;
    int element = 0;
    int param = 0;
    int channel = 0;
    const quint8* values = NS_SyncUtil::read(p + 1, &element, &param, &channel);
    // The address is checked here, once; the values are stored without a second check.
    if (element < 1 || element >= mTarget.numElements())
        return 1;
    const int elementChannels = mTarget.elementChannels(element);
    if (elementChannels < 1 || param >= mTarget.numParams(element))
        return 1;
    int firstChannel = channel;
    int count = 1;
    const int channels = mTarget.numChannels(element);
    if (channel == kAllChannels && channels <= kAllChannels) {
        firstChannel = 0;
        count = channels;
        if (element == elem::kSetupCueInput)
            count += NS_SyncTables::kCueInputExtraChannels;
        if (count > elementChannels)
            return 1;
    } else if (channel >= elementChannels) {
        return 1;
    }
    // Exactly one value per channel, then F7.
    if (length != kParamChangeFixed + kValueSize * count)
        return 1;
    if (count > 0 && mTarget.takesParamChange(element, param))
        mTarget.storeParamChange(element, param, firstChannel, count, values);
    mTarget.answer(element, param, channel);
    return 1;
}

int ConsoleReader::processSoftwareVersionMsg(const quint8* p, int length) {
    // Function, unit, eight characters, one further byte, F7.
    if (!p || length != 12 || p[0] != kFnSoftwareVersion)
        return 0;
    QString text;
    for (int i = 2; i < 10 && p[i] != 0; ++i)
        text += QChar(p[i]);
    return mTarget.softwareVersion(p[1], text) ? 1 : 0;
}
