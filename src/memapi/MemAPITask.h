#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "TSendOrder.h"

class IMemAPI;

// The background task that sends the parameters marked in the send plane to the console and
// alerts the observers of the parameters marked in the send or display plane. Each wake makes two
// passes over all elements; the memory lock is taken by polling, one parameter at a time, so the
// GUI thread is never stalled by a long element.
class MemAPITask : public QThread {
    Q_OBJECT
public:
    // A cell as parameter and channel.
    using Cell = std::pair<short, short>;
    // Lists an element's cells marked in the given planes, parameter by parameter and channels
    // ascending; false when it cannot, and every cell is then tested.
    using DirtyCellFinder = std::function<bool(short element, unsigned planes, std::vector<Cell>& cells)>;
    // The addresses the editor's writes marked to be sent, in the order it applied them: take the
    // oldest (false when none waits), and ask whether one still waits its turn. Taken under the
    // memory lock and sent under the same hold.
    using Address = TSendOrder::Address;
    // idle, where given, says cheaply (without the memory lock) that nothing waits to be sent and
    // nothing waits for the sends: next would find none and have nothing to settle.
    struct SendOrder {
        std::function<bool(Address*)> next;
        std::function<bool(const Address&)> waiting;
        std::function<bool()> idle;
        explicit operator bool() const { return next && waiting; }
    };

    // The wait is bounded only so that a termination request is noticed in time.
    static constexpr unsigned long kWaitMs = 750;
    // How soon changes held back while notifications were suspended are looked at again.
    static constexpr unsigned long kHeldBackRetryMs = 10;

    explicit MemAPITask(IMemAPI* memAPI, DirtyCellFinder findDirtyCells = {}, SendOrder sendOrder = {});
    ~MemAPITask() override;

    void alert();
    virtual void requestTermination();
    virtual void processSingleElement(int element);
    // Activates the observer of the address unless notifications are suspended; true when done.
    bool alertProxy(int element, int param, int channel);

    bool terminating() const { return mTerminate.load(); }

    // Sends an address taken in its turn: the value held for it goes out as it was (a pair switched
    // on and off again goes out both ways), else the word it holds now. True when its send mark
    // stays: a later write of the address still waits (laterWaits), and goes out as its own.
    static bool sendInTurn(IMemAPI& api, short element, short param, short channel, const std::int32_t* held,
                           bool laterWaits);

protected:
    void run() override;

private:
    bool lockPolling();
    // Sends what the editor's writes marked, in the order they were applied; false when the task
    // ends first.
    bool processSendOrder(unsigned sendPlane, unsigned displayPlane);
    // Sends and shows one cell if it is still marked; false when the task ends first.
    // A cell that waits its turn in the send order is left to the pass that sends the order, unless
    // this is that pass (inTurn).
    // held: the value that goes out in place of the word the cell holds now.
    bool processCell(short element, short param, short channel, unsigned sendPlane, unsigned displayPlane,
                     bool inTurn = false, const std::int32_t* held = nullptr);

    IMemAPI* mMemAPI;
    const DirtyCellFinder mFindDirtyCells;
    const SendOrder mSendOrder;
    QWaitCondition mWait;
    QMutex mWaitMutex;
    std::atomic<bool> mTerminate{false};
    std::atomic<int32_t> mAlertCount{0};
    // A change to show was left marked because notifications were suspended.
    std::atomic<bool> mHeldBack{false};
};
