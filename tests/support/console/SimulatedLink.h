// The simulated console wired to a memory interface over the virtual MIDI backend, with a
// protocol clock that moves only by what happens on the link: pauses, DIN-mode wire time and the
// time-outs of questions that the quiet link will not answer. Nothing depends on real timing.
#pragma once

#include "IMemAPI.h"
#include "ProtocolClock.h"
#include "SimulatedConsole.h"
#include "TMIDIProxyInOut.h"
#include "VirtualMidiSystem.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class IMemAPI;

namespace k9::console {

class SimulatedClock : public ProtocolClock {
public:
    std::int64_t nowMs() override { return mMicros.load() / 1000; }
    std::int64_t nowMicros() const { return mMicros.load(); }
    void sleepMs(int milliseconds) override {
        mMicros += static_cast<std::int64_t>(milliseconds) * 1000;
        mSlept += milliseconds;
    }
    void advanceMicros(std::int64_t micros) {
        mMicros += micros;
        fireDueTimers();
    }
    // With timers held, a call made later on this clock waits until the clock has passed its time,
    // however long that takes in real time; otherwise it runs on a timer of the event loop.
    void holdTimers(bool hold) { mHoldTimers.store(hold); }
    int heldTimers() const {
        QMutexLocker lock(&mTimerLock);
        return static_cast<int>(mTimers.size());
    }
    void callLater(int milliseconds, QObject* context, std::function<void()> call) override {
        if (!mHoldTimers.load()) {
            ProtocolClock::callLater(milliseconds, context, std::move(call));
            return;
        }
        {
            QMutexLocker lock(&mTimerLock);
            mTimers.push_back(Timer{mMicros.load() + static_cast<std::int64_t>(milliseconds) * 1000, context,
                                    std::move(call)});
        }
        fireDueTimers();
    }
    // Waits until done; once the link is quiet and done still fails, the time-out has passed.
    bool wait(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
              const std::function<bool()>& done) override {
        const std::int64_t deadline = mMicros.load() + static_cast<std::int64_t>(timeoutMs) * 1000;
        QDeadlineTimer safety(120000);
        while (!done() && !safety.hasExpired()) {
            if (mMicros.load() >= deadline)
                break;
            if (quiet && quiet()) {
                if (done())
                    break;
                std::int64_t now = mMicros.load();
                while (now < deadline && !mMicros.compare_exchange_weak(now, deadline)) {
                }
                ++timeOuts;
                break;
            }
            condition.wait(&mutex, 1);
        }
        return done();
    }
    // A wait for the GUI thread: real time for the GUI to act, until done or until the test has
    // moved this clock past the deadline.
    bool waitForGui(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
                    const std::function<bool()>& done) override {
        const std::int64_t deadline = mMicros.load() + static_cast<std::int64_t>(timeoutMs) * 1000;
        ++guiWaits;
        QDeadlineTimer safety(120000);
        while (!done() && mMicros.load() < deadline && !safety.hasExpired())
            condition.wait(&mutex, 1);
        return done();
    }
    std::int64_t slept() const { return mSlept.load(); }

    std::function<bool()> quiet;
    std::atomic<int> timeOuts{0};
    std::atomic<int> guiWaits{0};

private:
    struct Timer {
        std::int64_t dueMicros;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    // Due calls run on their context's thread, never on the thread that moved the clock.
    void fireDueTimers() {
        std::vector<Timer> due;
        {
            QMutexLocker lock(&mTimerLock);
            for (auto it = mTimers.begin(); it != mTimers.end();) {
                if (it->dueMicros <= mMicros.load()) {
                    due.push_back(std::move(*it));
                    it = mTimers.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (Timer& timer : due)
            if (QObject* context = timer.context.data())
                QMetaObject::invokeMethod(context, std::move(timer.call), Qt::QueuedConnection);
    }

    std::atomic<std::int64_t> mMicros{1000000};
    std::atomic<std::int64_t> mSlept{0};
    std::atomic<bool> mHoldTimers{false};
    mutable QMutex mTimerLock;
    std::vector<Timer> mTimers; // under mTimerLock
};

// The editor's port onto the virtual system, and the console behind it.
class SimulatedLink : public TMIDIProxyInOut {
public:
    SimulatedLink()
        : mSystem({{QStringLiteral("K9RX"), QStringLiteral("K9RX Port1")}},
                  {{QStringLiteral("K9RX"), QStringLiteral("K9RX Port1")}}) {
        mOutput = mSystem.openOutput(0);
        console = std::make_unique<SimulatedConsole>(mSystem.source(0), mSystem.destination(0));
        clock = std::make_shared<SimulatedClock>();
        clock->quiet = [this] { return console->quiet(); };
    }
    ~SimulatedLink() override {
        mInput.reset();
        console.reset();
    }
    // Messages from the console reach the memory interface from now on.
    void connect(IMemAPI* api) {
        mInput = mSystem.openInput(0, [api](const std::uint8_t* bytes, std::size_t length, std::uint64_t) {
            api->MAPI_readMIDI(bytes, static_cast<int>(length), false, false);
        });
    }
    void disconnect() { mInput.reset(); }
    bool write(int length, const unsigned char* bytes) override {
        return mOutput && mOutput->send(bytes, static_cast<std::size_t>(length));
    }
    // The editor counts wire time as over a DIN cable unless the link is set fast.
    bool dinLink() const override { return !mFast.load(); }
    std::uint64_t packetsArrived() const override { return mSystem.source(0).arrivedPackets(); }
    std::uint64_t packetInHand() const override { return mSystem.source(0).packetInHand(); }
    void setFastLink(bool fast) { mFast.store(fast); }
    // DIN mode: every message occupies the clock for its wire time.
    void setDinMode(bool on) {
        if (on)
            console->setDinMode([this](std::int64_t micros) { clock->advanceMicros(micros); });
        else
            console->setDinMode(nullptr);
    }

    std::unique_ptr<SimulatedConsole> console;
    std::shared_ptr<SimulatedClock> clock;

private:
    k9::platform::VirtualMidiSystem mSystem;
    std::unique_ptr<k9::platform::MidiOutputConnection> mOutput;
    std::unique_ptr<k9::platform::MidiInputConnection> mInput;
    std::atomic<bool> mFast{false};
};

} // namespace k9::console
