#include "MemAPITask.h"

#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "TObserverProxy.h"
#include "ToralIMemAPI.h"
#include "UndoEdit.h"

#include <QMutexLocker>

using namespace NS_MemAPIResult;

MemAPITask::MemAPITask(IMemAPI* memAPI, DirtyCellFinder findDirtyCells, SendOrder sendOrder)
    : mMemAPI(memAPI), mFindDirtyCells(std::move(findDirtyCells)), mSendOrder(std::move(sendOrder)) {}

MemAPITask::~MemAPITask() {
    // Never terminated forcibly: the loop notices the flag within one bounded wait.
    requestTermination();
    wait();
}

void MemAPITask::alert() {
    ++mAlertCount;
    // Taking the wait mutex closes the gap between the task's test of the counter and its wait,
    // so an alert is never left lying until the wait times out.
    QMutexLocker locker(&mWaitMutex);
    mWait.wakeAll();
}

void MemAPITask::requestTermination() {
    mTerminate.store(true);
    alert();
    alert();
}

void MemAPITask::run() {
    const int count = mMemAPI ? mMemAPI->MAPI_getNumElements(nullptr) : 0;
    while (!mTerminate.load()) {
        {
            QMutexLocker locker(&mWaitMutex);
            while (mAlertCount.load() <= 0 && !mTerminate.load())
                mWait.wait(&mWaitMutex, kWaitMs);
        }
        const int32_t taken = mAlertCount.load();
        if (taken <= 0)
            continue;
        mAlertCount -= taken;
        for (int pass = 0; pass < 2 && !mTerminate.load(); ++pass) {
            for (int element = 0; element < count && !mTerminate.load(); ++element)
                processSingleElement(element);
        }
        if (mHeldBack.exchange(false) && !mTerminate.load()) {
            // Shown once the suspension ends: look again shortly rather than wait for the next write.
            {
                QMutexLocker locker(&mWaitMutex);
                mWait.wait(&mWaitMutex, kHeldBackRetryMs);
            }
            ++mAlertCount;
        }
    }
}

bool MemAPITask::lockPolling() {
    while (!mTerminate.load()) {
        if (mMemAPI->MAPI_tryLock() == kOk)
            return true;
        QThread::msleep(1);
    }
    return false;
}

void MemAPITask::processSingleElement(int element) {
    if (!mMemAPI || mTerminate.load())
        return;
    const unsigned sendPlane = mMemAPI->MAPI_dwFlags(nullptr);
    const unsigned displayPlane = mMemAPI->MAPI_lcdFlags(nullptr);
    if (!processSendOrder(sendPlane, displayPlane))
        return;
    if (!lockPolling())
        return;
    const auto e = static_cast<short>(element);
    const bool dirty = mMemAPI->MAPI_getElementDirty(e, sendPlane | displayPlane) == kOk;
    // A write notifies its element at once, so a burst of single writes would walk the whole
    // element once per write: only the marked cells are visited, in the order a full walk meets
    // them. A cell marked after this listing is met by the pass its own notification starts.
    std::vector<Cell> cells;
    const bool listed = dirty && mFindDirtyCells && mFindDirtyCells(e, sendPlane | displayPlane, cells);
    const int params = dirty && !listed ? mMemAPI->MAPI_getNumParams(e, nullptr) : 0;
    const int channels = dirty && !listed ? mMemAPI->MAPI_getNumChannels(e, nullptr) : 0;
    mMemAPI->MAPI_lock(false);
    if (!dirty)
        return;
    if (listed) {
        for (const Cell& cell : cells)
            if (!processCell(e, cell.first, cell.second, sendPlane, displayPlane))
                return;
        return;
    }
    for (int p = 0; p < params; ++p)
        for (int c = 0; c < channels; ++c)
            if (!processCell(e, static_cast<short>(p), static_cast<short>(c), sendPlane, displayPlane))
                return;
}

bool MemAPITask::processSendOrder(unsigned sendPlane, unsigned displayPlane) {
    // Held while intermediate changes are ignored (a drag): a pass that runs meanwhile for another
    // reason leaves them to go together once it ends.
    if (!mSendOrder || mMemAPI->MAPI_ignoreIntermediateChanges() == kOk)
        return true;
    // Asked before every element of a pass: the memory lock only when there is something to send.
    if (mSendOrder.idle && mSendOrder.idle())
        return true;
    while (!mTerminate.load()) {
        // Taken and sent under one hold: no other pass sends a later write before it.
        if (!lockPolling())
            return false;
        // (A drag that began while this pass waited for the lock holds what it wrote meanwhile.)
        if (mMemAPI->MAPI_ignoreIntermediateChanges() == kOk) {
            mMemAPI->MAPI_lock(false);
            return true;
        }
        Address a{};
        if (!mSendOrder.next(&a)) {
            mMemAPI->MAPI_lock(false);
            return true;
        }
        const bool going = processCell(a.element, a.param, a.channel, sendPlane, displayPlane, true,
                                       a.held ? &a.value : nullptr);
        mMemAPI->MAPI_lock(false);
        if (!going)
            return false;
    }
    return false;
}

bool MemAPITask::processCell(short e, short pp, short cc, unsigned sendPlane, unsigned displayPlane,
                             bool inTurn, const std::int32_t* held) {
    while (mMemAPI->MAPI_tryLock() != kOk) {
        if (mTerminate.load())
            return false;
        QThread::msleep(1);
    }
    if (mTerminate.load()) {
        mMemAPI->MAPI_lock(false);
        return false;
    }
    if (!inTurn && mSendOrder && mSendOrder.waiting(Address{{e, pp, cc}})) {
        mMemAPI->MAPI_lock(false);
        return true;
    }
    // While notifications are suspended a change to show keeps its mark, so that its observer
    // still hears of it once they resume; clearing it here would lose the change for good.
    const bool suspended = mMemAPI->MAPI_blocked() == kOk;
    const bool send = mMemAPI->MAPI_getIndParamDirty(e, pp, cc, sendPlane, false) == kOk;
    const bool show = mMemAPI->MAPI_getIndParamDirty(e, pp, cc, displayPlane, !suspended) == kOk;
    if (show && suspended && !mHeldBack.exchange(true))
        ++mAlertCount; // a scan from outside the task's loop still gets the task to come back
    if (send || show) {
        if (send && !mTerminate.load() &&
            sendInTurn(*mMemAPI, e, pp, cc, held,
                       held && mSendOrder && mSendOrder.waiting(Address{{e, pp, cc}}))) {
            mMemAPI->MAPI_lock(false);
            return true;
        }
        mMemAPI->MAPI_getIndParamDirty(e, pp, cc, sendPlane, true);
        if (!suspended)
            alertProxy(e, pp, cc);
    }
    mMemAPI->MAPI_lock(false);
    return true;
}

bool MemAPITask::sendInTurn(IMemAPI& api, short element, short param, short channel, const std::int32_t* held,
                            bool laterWaits) {
    int value = 0;
    if (held)
        value = *held;
    else
        api.MAPI_getIndParamDirectMemAPI(value, element, param, channel);
    api.MAPI_postParamChangeMIDImsg(element, param, channel, value);
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(&api))
        toral->consoleProjection().sent(element, param, channel, value);
    return held && laterWaits;
}

bool MemAPITask::alertProxy(int element, int param, int channel) {
    if (!mMemAPI)
        return false;
    mMemAPI->MAPI_lock(true);
    bool done = false;
    TObserverProxy* observer =
        mMemAPI->MAPI_findObserver(IMemAPI::observerKey(element, param, channel), nullptr);
    if (observer && mMemAPI->MAPI_blocked() != kOk) {
        const ObserversTold told;
        observer->activate(nullptr);
        done = true;
    }
    mMemAPI->MAPI_lock(false);
    return done;
}
