/*
 * Puts messages on the wire to the console and follows each parameter question until it is
 * answered or given up. Sends end in writeTimed, which passes the throttle and works out how long
 * the message still occupies the wire. postParamChange and askCrossed hand that time to the
 * crossing guard, which decides which addresses must be asked about and when an answer is overdue.
 * Open questions are watched by one chain of timed calls: watchQuestions starts it,
 * armQuestionWatch sets the next wake-up, and checkQuestions asks again and rearms.
 */
#include "MemAPIProtocolSide.h"

#include "CLibraryBase.h"
#include "ConsoleProtocolLink.h"
#include "ConsoleReader.h"
#include "MemAPILockGuard.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "SendThrottle.h"
#include "SyncTables.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TMIDIProxyInOut.h"
#include "TRecallController.h"
#include "TResponseHandler.h"
#include "TSendOrder.h"
#include "TStepWatch.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QPointer>

#include <cstring>

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

// A library recall or recall undo of the editor's: the console rewrites its current data with it.
// scene: the library is the scene, whose image is stored as it stands.
bool isRecallCommand(const quint8* m, int length, bool* scene) {
    constexpr int kNameAt = 6;
    constexpr int kLibraryAt = kNameAt + kNameSize;
    // The length test comes first, so the reads below stay inside the message. The low four bits
    // of byte 2 are masked off and may hold anything. On this return scene is left unset.
    if (length < kLibraryAt + kNameSize || m[0] != kSysEx || m[1] != kManufacturer ||
        (m[2] & 0xF0) != kKindChange || m[5] != kFnNamed)
        return false;
    const char* name = reinterpret_cast<const char*>(m + kNameAt);
    const char* sceneName = NS_SyncTables::transferName(CLibraryBase::kLibScene);
    *scene = sceneName && std::memcmp(m + kLibraryAt, sceneName, kNameSize) == 0;
    // The names are compared at fixed width, without a terminator. scene has been set by now even
    // if this is no recall, so it counts only when the result is true.
    return std::memcmp(name, "LibRcl__", kNameSize) == 0 || std::memcmp(name, "LibRclUd", kNameSize) == 0;
}

} // namespace

// The throttle is built from mClock, so mClock must stay declared before mThrottle in the class.
MemAPIProtocolSide::MemAPIProtocolSide(ToralIMemAPI& api, ConsoleProtocolLink& link)
    : mApi(api), mClock(ProtocolClock::system()), mThrottle(std::make_unique<SendThrottle>(mClock)),
      mReader(std::make_unique<ConsoleReader>(link)) {}

// Defined here, where SendThrottle and ConsoleReader are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
MemAPIProtocolSide::~MemAPIProtocolSide() = default;

void MemAPIProtocolSide::setClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = clock ? std::move(clock) : ProtocolClock::system();
    // The throttle must follow the same clock, or its wire times could not be compared with the
    // times taken here.
    mThrottle->setClock(mClock);
}

void MemAPIProtocolSide::abortQuestion() {
    MemAPILockGuard lock(mApi);
    // The waiting handler gets kAborted in place of an answer. With no handler set there is
    // nothing to end.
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
    std::int64_t leftMs = 0;
    const int32_t result = writeTimed(message, kParamChangeSize, &leftMs);
    // Questions that waited for the user's values to go leave after them.
    const QVector<TAddress::Key> ready =
        result == kOk ? mApi.crossings().sent(element, param, channel, leftMs, mClock->nowMs(),
                                              mApi.sendOrder().contains(element, param, channel))
                      : QVector<TAddress::Key>();
    // After a failed write the list is empty and nothing is asked.
    askReady(ready);
    // Kept until the console's next presence message shows it was there to take it.
    if (result == kOk)
        mApi.stepWatch().sent(element, param, channel, value, leftMs);
    return result;
}

int32_t MemAPIProtocolSide::askCrossed(short element, short param, short channel) {
    quint8 request[kParamRequestSize];
    buildParamRequest(request, mApi.deviceNumber(), element, param, channel);
    std::int64_t leftMs = 0;
    const TAddress::Key key = TAddress::key(element, param, channel);
    // Open before the request leaves: its answer may be taken before the write returns. What has
    // come in by now the console sent before it read the request.
    const TMIDIProxyInOut* port = mApi.MAPI_ioProxy(0);
    mApi.crossings().asked(key, mClock->nowMs(), port ? port->packetsArrived() : 0);
    mApi.askedAbout(element, param, channel);
    const int32_t result = writeTimed(request, kParamRequestSize, &leftMs);
    if (result != kOk) {
        // The question never left, so no answer can come; left open, it would be watched and asked
        // again.
        mApi.crossings().forget(key);
        return result;
    }
    mApi.crossings().left(key, leftMs);
    watchQuestions();
    return result;
}

bool MemAPIProtocolSide::askAll(const QVector<TAddress::Key>& keys, bool throughFaders, TAddress::Key own) {
    bool asked = false;
    // The list grows by the partners of the given keys only, not by partners of partners, and
    // leaves out partners already being asked about. If A is asked with B and C, and C is open, A
    // and B are asked.
    QVector<TAddress::Key> all = keys;
    for (TAddress::Key key : keys)
        for (TAddress::Key with : TLinkMap::askedWith(key))
            if (!all.contains(with) && !mApi.crossings().asking(with))
                all.append(with);
    for (TAddress::Key key : all) {
        if (throughFaders && key != own && TLinkMap::isShadow(key))
            continue;
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        // askCrossed stands left of the || so that it runs for every key; the other way round, the
        // first success would stop all later questions.
        asked =
            askCrossed(static_cast<short>(e), static_cast<short>(p), static_cast<short>(c)) == kOk || asked;
    }
    return asked;
}

void MemAPIProtocolSide::askReady(const QVector<quint64>& ready) {
    askAll(ready, true, ready.isEmpty() ? 0 : ready.first());
}

void MemAPIProtocolSide::sendsDone() {
    // Tells the guard whether an address still has a value to go: it is queued, or its send mark
    // is set. The false leaves that mark in place for the pass that sends the value.
    askReady(mApi.crossings().sendsDone([this](TAddress::Key key) {
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        return mApi.sendOrder().contains(e, p, c) ||
               mApi.MAPI_getIndParamDirty(static_cast<short>(e), static_cast<short>(p), static_cast<short>(c),
                                          ToralIMemAPI::kSendPlane, false) == kOk;
    }));
}

void MemAPIProtocolSide::askAllInFlight() {
    askAll(mApi.crossings().allInFlight(mClock->nowMs()));
}

void MemAPIProtocolSide::watchQuestions() {
    ToralIMemAPIQObject* object = mApi.qobject();
    // The exchange lets only one caller start the chain. The object is tested first, so that
    // without one the flag is not left set.
    if (!object || mWatching.exchange(true))
        return;
    QMetaObject::invokeMethod(
        object,
        [this, alive = std::weak_ptr<bool>(mAlive)] {
            if (alive.lock())
                armQuestionWatch();
        },
        Qt::QueuedConnection);
}

void MemAPIProtocolSide::armQuestionWatch() {
    const std::int64_t due = mApi.crossings().nextDue();
    ToralIMemAPIQObject* object = mApi.qobject();
    if (due < 0 || !object) {
        // Cleared before looking again: a question asked since the first look found the flag set
        // and started no watch, so it has to be picked up here.
        mWatching.store(false);
        if (mApi.crossings().nextDue() >= 0)
            watchQuestions(); // asked while this watch ended
        return;
    }
    // One millisecond past the due time, and at least one: due 1500 at 1200 waits 301, due 1500 at
    // 1600 waits 1.
    const std::int64_t wait = std::max<std::int64_t>(1, due - mClock->nowMs() + 1);
    // The wait is capped at one round trip. Waking early does no harm to the chain, as
    // checkQuestions rearms for what is still open.
    mClock->callLater(static_cast<int>(std::min<std::int64_t>(wait, TCrossingGuard::kRoundTripMs)), object,
                      [this, alive = std::weak_ptr<bool>(mAlive)] {
                          if (alive.lock())
                              checkQuestions();
                      });
}

void MemAPIProtocolSide::checkQuestions() {
    std::vector<TAddress::Key> lost;
    QVector<TAddress::Key> again;
    {
        MemAPILockGuard lock(mApi);
        again = mApi.crossings().overdue(mClock->nowMs(), &lost);
        for (TAddress::Key key : again)
            if (mApi.crossings().unanswered(key))
                mApi.questionUnanswered(key);
        // false, so that an overdue backup fader word is asked for itself instead of being
        // skipped.
        askAll(again, false);
        mApi.questionsChecked();
    }
    // Handled after the block above has given up its hold on the memory lock.
    if (!lost.empty()) {
        // What the console holds there is unknown: the two may differ until synchronised.
        mApi.stepWatch().answerLost(lost);
        if (!mApi.closingDown())
            mApi.recallController().offerResynchronize();
    }
    // mWatching has stayed set all along, so this carries on the same chain and no second one
    // starts beside it.
    armQuestionWatch();
}

int32_t MemAPIProtocolSide::write(const void* bytes, int length, std::int64_t* left) {
    std::int64_t leftMs = 0;
    const int32_t result = writeTimed(bytes, length, &leftMs);
    // Called even when the write failed. Single values are reported to the projection by the
    // sending task; raw bytes are not.
    mApi.consoleProjection().unfollowed();
    if (left)
        *left = leftMs;
    bool scene = false;
    if (result == kOk && isRecallCommand(static_cast<const quint8*>(bytes), length, &scene)) {
        // A fader still asked about: the recall wrote the backup word beside it from the fader as
        // the console held it, which the answer, read before or after, does not tell.
        for (TAddress::Key key : mApi.crossings().openKeys())
            if (TLinkMap::shadowOf(key) != 0) {
                mApi.doubtUnknowable(key);
            }
        mApi.crossings().recalled(leftMs, scene);
    }
    return result;
}

int32_t MemAPIProtocolSide::writeTimed(const void* bytes, int length, std::int64_t* leftMs) {
    if (!bytes || length < 1)
        return kFail;
    TMIDIProxyInOut* port = mApi.MAPI_ioProxy(0);
    if (!port)
        return kFail;
    // All refusals come before the throttle, so a message that cannot go never reaches beforeSend.
    // They also leave leftMs untouched, which is why callers start it at 0.
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return kFail;
    mThrottle->beforeSend();
    if (!port->write(length, static_cast<const unsigned char*>(bytes)))
        return kFail;
    const std::int64_t left = mThrottle->leftOnWireMs(length, port->dinLink());
    if (leftMs)
        *leftMs = left;
    return kOk;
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
