#include "TStepWatch.h"

#include "IMemAPI.h"

bool TStepWatch::onlineChanged(quint32 old, quint32 now) {
    const bool was = IMemAPI::onlineBothWays(old);
    const bool is = IMemAPI::onlineBothWays(now);
    if (was || !is)
        return false;
    return mBeenOnline.exchange(true) && mayDiffer();
}

void TStepWatch::consoleFellSilent() {
    if (mBeenOnline.load())
        raise(Reason::ConsoleSilent);
}

void TStepWatch::sessionChanged(quint32 online) {
    if (!mBeenOnline.load() || IMemAPI::onlineBothWays(online))
        return;
    raise(online & IMemAPI::kOnlineUser ? Reason::ConsoleSilent : Reason::OfflineEdit);
}

void TStepWatch::consoleChangeMissed() {
    if (mBeenOnline.load())
        raise(Reason::OfflineEdit);
}

void TStepWatch::answerLost() {
    if (mBeenOnline.load())
        raise(Reason::AnswerLost);
}

void TStepWatch::synchronised() {
    mReason.store(static_cast<int>(Reason::None));
}

void TStepWatch::raise(Reason reason) {
    // The stronger reason stays: a silent console says more than Offline Edit.
    int current = mReason.load();
    while (current < static_cast<int>(reason) &&
           !mReason.compare_exchange_weak(current, static_cast<int>(reason))) {
    }
}
