/*
 * Creates, wakes and stops the background send task, and gives it callbacks through which it reads
 * the memory interface's state. A notification sends the changed element on the calling thread
 * when a task exists and sends are not held, then wakes the task for the rest. With no task yet,
 * the work goes through a static bridge, called directly or posted as an event, which finds the
 * interface again from its QObject. The task pointer belongs to the interface and is cleared under
 * its lock before the task is stopped and deleted.
 */
#include "MemAPITaskLink.h"

#include "CElement.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QMutexLocker>

#include <algorithm>
#include <vector>

using namespace NS_MemAPIResult;

namespace {

// The cells of an element marked in any of the given planes, parameter by parameter and channels
// ascending, read from the planes' bytes. Plane 0 marks groups of parameters and is left to the
// cell-by-cell test.
bool collectDirtyCells(const CElement* e, unsigned planes, std::vector<MemAPITask::Cell>& cells) {
    cells.clear();
    // False makes the task test every cell itself, so a null element or a request including plane
    // 0 never passes for "nothing marked".
    if (!e || (planes & 1u))
        return false;
    const uint32_t params = e->GetNumParams();
    const uint32_t channels = e->GetNumChannels();
    const uint32_t total = channels * params;
    std::vector<uint32_t> keys;
    for (uint32_t n = 1; n < kNumPlanes; ++n) {
        const uint8_t* plane = (planes & (1u << n)) ? e->GetPlane(n) : nullptr;
        if (!plane)
            continue;
        // Rounded up to whole bytes, so the last byte can hold bits past the final cell; the bit <
        // total test below drops them.
        const uint32_t size = std::min<uint32_t>(e->GetPlaneSize(), (total + 7) / 8);
        for (uint32_t i = 0; i < size; ++i) {
            if (plane[i] == 0)
                continue;
            for (uint32_t b = 0; b < 8; ++b) {
                const uint32_t bit = i * 8 + b;
                // A plane bit is channel * params + param; the key orders by parameter first.
                if (((plane[i] >> b) & 1u) && bit < total)
                    keys.push_back(bit % params * channels + bit / params);
            }
        }
    }
    // A cell marked in two planes yields the same key twice; unique only removes neighbours, so
    // the sort must come first. With 3 parameters and 2 channels, bit 4 is channel 1, parameter 1:
    // key 1 * 2 + 1 = 3, which splits back into 3 / 2 = 1 and 3 % 2 = 1.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    cells.reserve(keys.size());
    for (const uint32_t key : keys)
        cells.emplace_back(static_cast<short>(key / channels), static_cast<short>(key % channels));
    return true;
}

} // namespace

void MemAPITaskLink::create() {
    if (mApi.mTask)
        return;
    ToralIMemAPI* api = &mApi;
    mApi.mTask = new MemAPITask(
        &mApi,
        [api](short element, unsigned planes, std::vector<MemAPITask::Cell>& cells) {
            // Held only while the list is built, so marks may change before the task reaches a
            // cell.
            MemAPILockGuard lock(*api);
            return collectDirtyCells(api->elementObject(element), planes, cells);
        },
        MemAPITask::SendOrder{
            [api](MemAPITask::Address* a) {
                if (!api->takeNextSend(a)) {
                    // Reached only once no address is left to take, so whatever waits for the
                    // sends is settled after the last of them.
                    api->sendsDone();
                    return false;
                }
                return true;
            },
            [api](const MemAPITask::Address& a) {
                return api->sendOrder().contains(a.element, a.param, a.channel);
            },
            [api] { return api->sendOrder().empty() && api->crossings().waitingQuestions() == 0; }});
    mApi.mTask->start(QThread::InheritPriority);
}

void MemAPITaskLink::destroy() {
    MemAPITask* task = nullptr;
    {
        // notify reads the pointer under the same lock, so once it is cleared no new notification
        // can reach the task being deleted.
        QMutexLocker locker(&mApi.mLock);
        task = mApi.mTask;
        mApi.mTask = nullptr;
    }
    if (!task)
        return;
    // The task polls the lock, so waiting here without holding it lets it finish its parameter.
    task->requestTermination();
    // A QThread must not be destroyed while it still runs.
    task->wait();
    delete task;
}

void MemAPITaskLink::notify(int element, bool createHere) {
    MemAPILockGuard lock(mApi);
    if (mApi.closingDown())
        return;
    if (mApi.mTask) {
        // A negative element names nothing to send, and a hold leaves the sending to the task's
        // own thread; the alert below follows in both cases.
        if (element >= 0 && mHeldHere == 0)
            mApi.mTask->processSingleElement(element);
        mApi.mTask->alert();
    } else if (createHere) {
        // The bridge takes the memory lock again while it is held here, so the guard has to nest
        // on one thread.
        notifyBridge(mApi.qself(), element);
        if (mApi.mTask) {
            if (element >= 0 && mHeldHere == 0)
                mApi.mTask->processSingleElement(element);
            mApi.mTask->alert();
        }
    } else {
        TMarshallEvent::post(new TMarshallEvent(mApi.qself(), &MemAPITaskLink::notifyBridge, element));
    }
}

void MemAPITaskLink::notifyBridge(QObject* qself, int element) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api)
        return;
    MemAPILockGuard lock(*api);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr)) {
        if (element >= 0 && api->mTaskLink->mHeldHere == 0)
            task->processSingleElement(element);
        task->alert();
    }
}

void MemAPITaskLink::triggerBridge(QObject* qself, int element, int param, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api || api->closingDown())
        return;
    api->notifyTaskObject(element, false);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

MemAPITask* MemAPITaskLink::taskObject(int* code) {
    MemAPILockGuard lock(mApi);
    // While closing down no task is made, but one that still exists is returned with kOk.
    if (!mApi.closingDown())
        create();
    if (code)
        *code = mApi.mTask ? kOk : kFail;
    return mApi.mTask;
}
